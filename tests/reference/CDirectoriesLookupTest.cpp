/*
 * Table tests of the lookup rules on hand-written directories: the note FindClosedAccount finds
 * for a BIC and account, the status code FindBic gives, and whole-entry membership for currency
 * codes and balance accounts. Every case is checked against both the indexed CDirectories method
 * and the matching Scan function, so both must give the written expectation. Each fixture loads
 * its directory afresh in SetUp.
 */
#include "reference/CDirectories.h"
#include "support/CDirectoryList.h"
#include "support/CDirectoryScan.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// A closed-account directory: BIC, a separator, the account, a separator, the note.
const char* const kClosedAccounts =
    "044525225 40702810000000000001 01.02.03\r\n"
    "044525225 40702810000000000002 044525999 40702810900000000002\r\n"
    "\r\n"
    "   \t\r\n"
    "   044525225 40702810000000000003  \t\r\n"                  // first match, no note
    "044525225 40702810000000000003 15.05.20\r\n"                // never read
    "044525225 4070281000000000004      31.12.99  \r\n"          // short account, padded note
    "044525225 40702810000000000006 044525111\r\n"               // note of 9 characters
    "044525225 00000000000000000005 Z1\r\n"
    "044525225 4070281000000000000A 10.10.10\r\n"
    "044525226 40702810000000000001 02.02.02\r\n";

// An empty m_strNote is expected both when no line matches and when the matching line carries no
// note.
struct CClosedCase {
    std::string m_strBic;
    std::string m_strAccount;
    std::string m_strNote;
};

class FindClosedAccount : public testing::TestWithParam<CClosedCase> {
protected:
    void SetUp() override { LoadFromBytes(m_directories, EDirectory::ClosedAccounts, kClosedAccounts); }
    CDirectories m_directories;
};

// SCOPED_TRACE names the keys in every failure from either lookup.
TEST_P(FindClosedAccount, ReturnsTheNoteOfTheFirstMatchingLine) {
    const CClosedCase& c = GetParam();
    SCOPED_TRACE("bic [" + c.m_strBic + "] account [" + c.m_strAccount + "]");
    EXPECT_EQ(m_directories.FindClosedAccount(c.m_strBic, c.m_strAccount), c.m_strNote);
    EXPECT_EQ(ScanFindClosedAccount(m_directories, c.m_strBic, c.m_strAccount), c.m_strNote);
}

// The account ending 0003 matches the line with leading blanks and no note, so the answer is ""
// although a later line has "15.05.20". The padded 19-character account gives "31.12.99" without
// its trailing blanks, and a note with an inner blank comes back whole.
INSTANTIATE_TEST_SUITE_P(Cases, FindClosedAccount, testing::Values(
        CClosedCase{"044525225", "40702810000000000001", "01.02.03"},
        CClosedCase{"044525225", "40702810000000000002", "044525999 40702810900000000002"},
        CClosedCase{"044525225", "40702810000000000003", ""},
        CClosedCase{"044525225", "4070281000000000004", "31.12.99"},
        CClosedCase{"044525225", "40702810000000000006", "044525111"},
        CClosedCase{"044525225", "00000000000000000005", "Z1"},
        CClosedCase{"044525225", "5", ""},  // no zeros are removed here
        CClosedCase{"044525225", "4070281000000000000a", ""},  // case counts
        CClosedCase{"044525226", "40702810000000000001", "02.02.02"},
        CClosedCase{"044525227", "40702810000000000001", ""},
        CClosedCase{"04452522", "40702810000000000001", ""},
        CClosedCase{"04452522", "540702810000000000001", ""},  // BIC and account are not run together
        CClosedCase{"0445252250", "40702810000000000001", ""},
        CClosedCase{"", "", ""}));

// A BIC directory: BIC, a separator, the correspondent account, a separator, the status digit.
const char* const kBicDirectory =
    "044525225 30101810400000000225 0\r\n"
    "044525225 30101810400000000999 7\r\n"
    "044525225 30101810400000000225 9\r\n"   // never read
    "044525300 30101810500000000300 2\r\n"
    "044525301 30101810500000000301 3\r\n"
    "044525302 30101810500000000302 X\r\n"
    "044525303 30101810500000000303\r\n"
    "\r\n"
    "   044525304 30101810500000000304 5  \r\n"
    "044525305                      4\r\n"
    "044525306 01234567890123456789 1\r\n"
    "044525307 30101810500000000307 1\r\n"
    "044525307 30101810500000000317 6\r\n";

// m_nCode is the value FindBic and ScanFindBic must return.
struct CBicCase {
    std::string m_strBic;
    std::string m_strCorrAccount;
    int m_nCode;
};

class FindBic : public testing::TestWithParam<CBicCase> {
protected:
    void SetUp() override { LoadFromBytes(m_directories, EDirectory::BicDirectory, kBicDirectory); }
    CDirectories m_directories;
};

TEST_P(FindBic, GivesTheCodeOfTheLookup) {
    const CBicCase& c = GetParam();
    SCOPED_TRACE("bic [" + c.m_strBic + "] corr [" + c.m_strCorrAccount + "]");
    EXPECT_EQ(m_directories.FindBic(c.m_strBic, c.m_strCorrAccount), c.m_nCode);
    EXPECT_EQ(ScanFindBic(m_directories, c.m_strBic, c.m_strCorrAccount), c.m_nCode);
}

// Worked codes: a match gives the line's status digit, or 0 when the status is not a digit or the
// line is too short; a known BIC with an unmatched account gives 3, an unknown BIC 2. For
// "044525305" the blank field answers 4 to an empty or all-zero query; "0012...225" matches after
// its zeros go, yet "0123...89" never matches its own field.
INSTANTIATE_TEST_SUITE_P(Cases, FindBic, testing::Values(
        CBicCase{"044525225", "30101810400000000225", 0},
        CBicCase{"044525225", "0030101810400000000225", 0},  // leading zeros removed
        CBicCase{"044525225", "30101810400000000999", 7},
        CBicCase{"044525225", "30101810400000000000", 3},
        CBicCase{"044525225", "", 3},
        CBicCase{"044525226", "30101810400000000225", 2},
        CBicCase{"04452522", "30101810400000000225", 2},
        CBicCase{"", "", 2},
        CBicCase{"044525300", "30101810500000000300", 2},   // status digits 2 and 3 come back as such
        CBicCase{"044525301", "30101810500000000301", 3},
        CBicCase{"044525302", "30101810500000000302", 0},   // not a digit
        CBicCase{"044525303", "30101810500000000303", 0},   // shorter than 32 characters
        CBicCase{"044525304", "30101810500000000304", 5},   // leading blanks
        CBicCase{"044525305", "", 4},                       // blank field: empty or all zeros
        CBicCase{"044525305", "00000000000000000000", 4},
        CBicCase{"044525305", "30101810500000000305", 3},
        CBicCase{"044525306", "01234567890123456789", 3},   // a field with a leading zero never matches
        CBicCase{"044525307", "30101810500000000317", 6},   // the line with the account decides
        CBicCase{"044525307", "30101810500000000327", 3}));

// A list of only blank lines is not empty, so the answer is 2 (BIC not found) rather than -1.
TEST(FindBicEmpty, EmptyDirectoryGivesMinusOneAndBlankLinesAreNotEmpty) {
    CDirectories directories;
    EXPECT_EQ(directories.FindBic("044525225", ""), -1);
    EXPECT_EQ(ScanFindBic(directories, "044525225", ""), -1);
    LoadFromBytes(directories, EDirectory::BicDirectory, "\r\n  \r\n");
    EXPECT_EQ(directories.FindBic("044525225", ""), 2);
    EXPECT_EQ(ScanFindBic(directories, "044525225", ""), 2);
}

// Currency codes and balance accounts match only an entry equal as a whole.
TEST(DirectoryMembership, WholeEntriesOnly) {
    CDirectories directories;
    LoadFromBytes(directories, EDirectory::CurrencyCodes, "810\r\n840 \r\n978 Евро\r\n\r\n");
    LoadFromBytes(directories, EDirectory::BalanceAccounts, "40702\r\n 4081\r\n");
    // Function pointers let one set of assertions run against both lookups; the captureless
    // lambdas convert to them.
    struct CLookups {
        const char* m_pszName;
        bool (*m_hasCurrencyCode)(const CDirectories&, std::string_view);
        bool (*m_hasBalanceAccount)(const CDirectories&, std::string_view);
    };
    const CLookups indexed{"Indexed", [](const CDirectories& d, std::string_view code) { return d.HasCurrencyCode(code); },
                           [](const CDirectories& d, std::string_view balance) { return d.HasBalanceAccount(balance); }};
    for (const CLookups& lookups : {indexed, CLookups{"Scan", ScanHasCurrencyCode, ScanHasBalanceAccount}}) {
        SCOPED_TRACE(lookups.m_pszName);
        EXPECT_TRUE(lookups.m_hasCurrencyCode(directories, "810"));
        // "840 " was stored with its trailing blank, so "840" is not an equal entry.
        EXPECT_FALSE(lookups.m_hasCurrencyCode(directories, "840"));
        EXPECT_FALSE(lookups.m_hasCurrencyCode(directories, "978"));
        EXPECT_TRUE(lookups.m_hasCurrencyCode(directories, ""));  // the blank line is an entry
        EXPECT_TRUE(lookups.m_hasBalanceAccount(directories, "40702"));
        // The leading blank is part of the five characters kept, so " 4081" is an entry and "4081"
        // is not.
        EXPECT_TRUE(lookups.m_hasBalanceAccount(directories, " 4081"));
        EXPECT_FALSE(lookups.m_hasBalanceAccount(directories, "4081"));
        EXPECT_FALSE(lookups.m_hasBalanceAccount(directories, "40817"));
    }
}

}  // namespace
