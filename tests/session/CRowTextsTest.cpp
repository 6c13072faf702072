// The texts about one row: why it is marked, and the number dialog's caption; over a file loaded
// through the session, so that the messages are the load's own.
#include "session/CRowTexts.h"

#include "reference/CAccountKey.h"
#include "records/CRecordLayout.h"
#include "support/CMemoryProfileStore.h"
#include "support/CDocumentSetRecords.h"
#include "support/CTempFolder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace {

constexpr const char* kBic = "044525225";
constexpr const char* kCorrAccount = "30101810400000000225";

std::string Record(std::initializer_list<std::pair<EField, std::string>> fields,
                   std::size_t nLength = kShortRecordLength) {
    std::string strRecord(nLength - 2, ' ');
    for (const auto& [field, strValue] : fields) {
        strRecord.replace(FieldSpan(field).m_nFirst - 1, strValue.size(), strValue);
    }
    return strRecord + "\r\n";
}

// A payee the BIC directory knows, so that only the checks a case is about fail.
std::string KnownPayee(std::initializer_list<std::pair<EField, std::string>> fields) {
    std::string strRecord = Record(fields);
    strRecord.replace(FieldSpan(EField::PayeeBic).m_nFirst - 1, 9, kBic);
    strRecord.replace(FieldSpan(EField::PayeeCorrAccount).m_nFirst - 1, 20, kCorrAccount);
    return strRecord;
}

// A tax payment: the payee is a treasury account at a treasury body the BIC directory knows.
constexpr const char* kTreasuryBic = "004525988";
constexpr const char* kTreasuryCorrAccount = "40102810545370000003";

std::string TaxPayment(std::initializer_list<std::pair<EField, std::string>> fields) {
    std::string strRecord = Record({{EField::PayeeBic, kTreasuryBic},
                                    {EField::PayeeCorrAccount, kTreasuryCorrAccount},
                                    {EField::PayeeAccount, "03232643459520007300"}});
    for (const auto& [field, strValue] : fields) {
        strRecord.replace(FieldSpan(field).m_nFirst - 1, strValue.size(), strValue);
    }
    return strRecord;
}

// The BIC directory is the only one: the other checks are off, their paths being empty.
class RowTexts : public testing::Test {
protected:
    void SetUp() override {
        CTempFolder::Write(m_folder.File("BIC20.NSI"), std::string(kBic) + " " + kCorrAccount + " 0\r\n" +
                                                           kTreasuryBic + " " + kTreasuryCorrAccount + " 0\r\n");
        CTempFolder::Write(m_folder.File("Dolmant.ini"), "[NSI]\r\nBIK=" + m_folder.File("BIC20.NSI") + "\r\n");
        m_session.Startup(m_folder.Path().string() + "/", 14, [](const CMessage&, int) {});
        const std::string strFile =
            KnownPayee({{EField::DocNumber, "001"}}) +
            KnownPayee({{EField::DocNumber, "003"},
                        {EField::PayeeAccount, "40702810000000000001"},               // right key 2
                        {EField::PayerBic, "041234567"},
                        {EField::PayerAccount, "40702810400000000001"}}) +          // right key 5
            "\r\n" +                                                                  // blank line
            KnownPayee({{EField::DocNumber, " 7 "}, {EField::PayeeAccount, "4070281000000000001"}}) +
            TaxPayment({}) +                                                          // line 5
            TaxPayment({{EField::PayerBic, "041234567"},
                        {EField::PayerAccount, "40702810400000000001"}}) +          // right key 5
            TaxPayment({{EField::PayerBic, kTreasuryBic},
                        {EField::PayerAccount, "03100643000000017300"}}) +          // both treasury
            TaxPayment({{EField::PayeeAccount, "03100643X00000017300"}});           // a letter: no treasury account
        const std::string strPath = m_folder.File("0412.out");
        CTempFolder::Write(strPath, strFile);
        ASSERT_TRUE(m_session.Load(strPath, [](const CMessage&, int) {}));
    }

    std::string Explanation(int nRow) const {
        return RowExplanation(m_session.Documents(), m_session.LoadMessages(), nRow);
    }

    CTempFolder m_folder;
    CMemoryProfileStore m_profile;
    CArrangeSession m_session{m_profile};
};

// The messages in the order of the checks, each wrong key followed by the digit that makes it
// right; the CR LF inside a message becomes a line feed.
TEST_F(RowTexts, ExplanationListsTheRowsMessagesInOrder) {
    EXPECT_EQ(Explanation(0), "");
    EXPECT_EQ(Explanation(1),
              "Неверный ключ в счете получателя ! Строка № 2\nПравильный ключ: 2\n\n"
              "Неверный ключ в счете плательщика ! Строка № 2\nПравильный ключ: 5");
    EXPECT_EQ(Explanation(2),
              "Неверная длина строки !\n       Строка № 3\n\n"
              "БИК банка получателя отсутствует в справочнике БИК!\nСтрока № 3");
    // A 19-character account has no right key.
    EXPECT_EQ(Explanation(3), "Неверный ключ в счете получателя ! Строка № 4");
    EXPECT_TRUE(CheckAccountKey("40702810200000000001", kBic));
    EXPECT_TRUE(CheckAccountKey("40702810500000000001", "041234567"));
}

// A row with a treasury account says once, after whatever else it says, that the account has no
// key; an account beginning 03 with a letter in it is no treasury account and gets the key check's
// words.
TEST_F(RowTexts, TreasuryAccountHasNoKey) {
    const std::string strNote = "\n\nКазначейский счет: контрольного ключа нет";
    const CDocumentSet& documents = m_session.Documents();
    EXPECT_EQ(Explanation(4), "");
    EXPECT_EQ(RowPassedText(documents, 4), "Строка № 5 прошла все проверки." + strNote);
    EXPECT_EQ(Explanation(5), "Неверный ключ в счете плательщика ! Строка № 6\nПравильный ключ: 5" + strNote);
    EXPECT_EQ(Explanation(6), "");
    EXPECT_EQ(RowPassedText(documents, 6), "Строка № 7 прошла все проверки." + strNote);
    EXPECT_EQ(Explanation(7), "Неверный ключ в счете получателя ! Строка № 8\n"
                              "Счет содержит символы, которые не являются цифрами");
}

// The explanation goes with the record, wherever moves and deletions put it.
TEST_F(RowTexts, ExplanationFollowsTheRecord) {
    const std::string strLine3 = Explanation(2);
    ASSERT_TRUE(m_session.MoveRow(2, 0));
    EXPECT_EQ(Explanation(0), strLine3);
    ASSERT_TRUE(m_session.DeleteRow(0));
    EXPECT_EQ(Explanation(0), "");
    EXPECT_EQ(Explanation(1).rfind("Неверный ключ в счете получателя ! Строка № 2\n", 0), 0u);
    EXPECT_EQ(Explanation(-1), "");
    EXPECT_EQ(Explanation(m_session.Documents().RowCount()), "");
}

TEST_F(RowTexts, PassedTextAndMoveCaption) {
    EXPECT_EQ(RowPassedText(m_session.Documents(), 0), "Строка № 1 прошла все проверки.");
    EXPECT_EQ(MoveCaption(m_session.Documents(), 1), "Перемещение документа № 003 (строка 2)");
    // The number as the record holds it, blanks kept.
    EXPECT_EQ(MoveCaption(m_session.Documents(), 3), "Перемещение документа №  7  (строка 4)");
    // A record too short for a document number.
    EXPECT_EQ(MoveCaption(m_session.Documents(), 2), "Перемещение документа №  (строка 3)");
}

// "№ " and the number of a record whose document number holds Cyrillic letters (code page 866).
TEST(MoveCaption, DecodesTheDocumentNumber) {
    CDocumentSet set;
    LoadRecords(set, {Record({{EField::DocNumber, "\xAD\xAE" "1"}})});
    EXPECT_EQ(MoveCaption(set, 0), "Перемещение документа № но1 (строка 1)");
}

}  // namespace
