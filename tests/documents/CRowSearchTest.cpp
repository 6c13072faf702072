#include "documents/CRowSearch.h"

#include "documents/CDocumentSet.h"
#include "support/CDocumentSetRecords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A short record with the three searched fields; characters around them are digits, so that a
// search that looked outside the fields would find them.
std::string Record(const std::string& strDocNumber, const std::string& strPayeeBic,
                   const std::string& strPayerAccount) {
    std::string strRecord(212, '7');
    strRecord.replace(74, 3, strDocNumber);
    strRecord.replace(87, 9, strPayeeBic);
    strRecord.replace(34, 20, strPayerAccount);
    return strRecord + "\r\n";
}

class RowSearch : public testing::Test {
protected:
    void SetUp() override {
        // "\xAD\xAE" is "но" in code page 866.
        LoadRecords(m_set, {Record("101", "044525225", "40702810000000000001"),
                            Record("202", "044525999", "40702810000000000002"),
                            Record("\xAD\xAE" "3", "041234567", "40817810000000000003"),
                            Record("404", "044525225", "40702810000000000004")},
                    {3});
    }
    CDocumentSet m_set;
};

struct CFindCase {
    const char* m_szText;
    int m_nAfter;
    int m_nFound;
};

TEST_F(RowSearch, FindsTheNextMatchingRowAndWrapsAround) {
    const CFindCase cases[] = {
        {"044525225", -1, 0},  // payee BIC, from the start
        {"044525225", 0, 3},   // the next one after the current row
        {"044525225", 3, 0},   // past the last row the search starts again at the first
        {"202", 0, 1},         // document number
        {"40817", 0, 2},       // payer account, its beginning
        {"0004", 0, 3},        // payer account, its end
        {"25999", 3, 1},
        {"нo", 0, -1},         // a Latin "o": no match
        {"но", 0, 2},          // Cyrillic, matched against the decoded field
        {"101", 0, 0},         // only the current row matches: it is found last
        {"777", 0, -1},        // the characters around the fields are not searched
        {"999999", 0, -1},
        {"", 0, -1},
        {"101", 9, 0},         // a start beyond the rows is the start of the list
    };
    for (const CFindCase& c : cases) {
        SCOPED_TRACE(std::string("text [") + c.m_szText + "] after " + std::to_string(c.m_nAfter));
        EXPECT_EQ(FindNextRow(m_set, c.m_szText, c.m_nAfter), c.m_nFound);
    }
}

TEST_F(RowSearch, FollowsTheRowsWhereTheyNowStand) {
    ASSERT_TRUE(m_set.MoveRow(3, 0, true));
    EXPECT_EQ(FindNextRow(m_set, "404", -1), 0);
    EXPECT_EQ(RowOfLine(m_set, 4), 0);
    EXPECT_EQ(RowOfLine(m_set, 1), 1);
    ASSERT_TRUE(m_set.DeleteRow(1));
    EXPECT_EQ(RowOfLine(m_set, 1), -1);
    EXPECT_EQ(FindNextRow(m_set, "101", -1), -1);
    EXPECT_EQ(RowOfLine(m_set, 3), 2);
}

TEST(RowSearchEmpty, NothingInAnEmptySet) {
    const CDocumentSet set;
    EXPECT_EQ(FindNextRow(set, "1", -1), -1);
    EXPECT_EQ(RowOfLine(set, 1), -1);
}

}  // namespace
