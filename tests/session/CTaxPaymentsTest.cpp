// Real tax and budget payments loaded through the session with directories that list the treasury
// kinds of account and the currency 643, as a bank sending such payments keeps them.
#include "session/CArrangeSession.h"
#include "records/CRecordLayout.h"
#include "support/CTempFolder.h"
#include "support/CTreasuryPairs.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds a short record of kShortRecordLength bytes counting the CRLF. It starts as blanks, and
// each value is placed from its field's 1-based first column, hence the - 1.
std::string Record(std::initializer_list<std::pair<EField, std::string>> fields) {
    std::string strRecord(kShortRecordLength - 2, ' ');
    for (const auto& [field, strValue] : fields) {
        strRecord.replace(FieldSpan(field).m_nFirst - 1, strValue.size(), strValue);
    }
    return strRecord + "\r\n";
}

class TaxPayments : public testing::Test {
protected:
    // Builds the four directories from the treasury pairs. Each BIC line holds a BIC and its
    // correspondent account, BS20 lists 40702 and the treasury kinds of account, CODVAL lists 810
    // and 643, and ZAKS is empty.
    void SetUp() override {
        m_pairs = TreasuryPairs();
        // An empty list would let the tests below pass without checking anything.
        ASSERT_FALSE(m_pairs.empty());
        std::string strBic;
        for (const CTreasuryPair& pair : m_pairs) {
            strBic += pair.m_strBic + " " + pair.m_strCorrAccount + "\r\n";
        }
        Write("BIC20.NSI", strBic);
        Write("BS20.NSI", "40702\r\n03100\r\n03212\r\n03214\r\n03221\r\n03224\r\n03232\r\n03234\r\n");
        Write("CODVAL.NSI", "810\r\n643\r\n");
        Write("ZAKS20.NSI", "");
        Write("Dolmant.ini", "[NSI]\r\nCodVal=" + m_folder.File("CODVAL.NSI") + "\r\nBS20=" + m_folder.File("BS20.NSI") +
                                 "\r\nZAKS=" + m_folder.File("ZAKS20.NSI") + "\r\nBIK=" + m_folder.File("BIC20.NSI") +
                                 "\r\n");
        // Any start-up message fails the test, so the directories written above must satisfy
        // start-up in full.
        m_session.Startup(m_folder.Path().string() + "/", 14, [](const CMessage& msg, int) {
            ADD_FAILURE() << "start-up: " << msg.m_strText;
        });
    }
    void Write(const std::string& strName, const std::string& strBytes) const {
        CTempFolder::Write(m_folder.File(strName), strBytes);
    }

    CTempFolder m_folder;
    CArrangeSession m_session;
    std::vector<CTreasuryPair> m_pairs;
};

// Each pair as the payee of a company's payment, and once as the payer of a refund.
TEST_F(TaxPayments, RealTreasuryPaymentDetailsLoadWithoutAMessage) {
    // Two records per pair: the pair as payee of a company's account, and the pair as payer to the
    // first pair.
    std::string strFile;
    for (const CTreasuryPair& pair : m_pairs) {
        strFile += Record({{EField::PayerBic, "044525225"},
                           {EField::PayerAccount, "40702810200000012345"},
                           {EField::PayeeBic, pair.m_strBic},
                           {EField::PayeeAccount, pair.m_strAccount},
                           {EField::PayeeCorrAccount, pair.m_strCorrAccount}});
        strFile += Record({{EField::PayerBic, pair.m_strBic},
                           {EField::PayerAccount, pair.m_strAccount},
                           {EField::PayeeBic, m_pairs.front().m_strBic},
                           {EField::PayeeAccount, m_pairs.front().m_strAccount},
                           {EField::PayeeCorrAccount, m_pairs.front().m_strCorrAccount}});
    }
    const std::string strPath = m_folder.File("0412.out");
    CTempFolder::Write(strPath, strFile);
    std::vector<std::string> texts;
    ASSERT_TRUE(m_session.Load(strPath, [&texts](const CMessage& msg, int) { texts.push_back(msg.m_strText); }));
    // Every record is loaded as a row, and the empty text list shows no message was given.
    EXPECT_EQ(m_session.Documents().RowCount(), static_cast<int>(2 * m_pairs.size()));
    EXPECT_EQ(texts, std::vector<std::string>());
}

// The same payee account with a letter in it is no treasury account: the key check has its say.
TEST_F(TaxPayments, TreasuryLookingAccountWithALetterFailsTheKey) {
    const CTreasuryPair& pair = m_pairs.front();
    std::string strAccount = pair.m_strAccount;
    // Replaces the eleventh character of the account with a letter, leaving the BIC and
    // correspondent account as they were.
    strAccount[10] = 'X';
    const std::string strPath = m_folder.File("0412.out");
    CTempFolder::Write(strPath, Record({{EField::PayeeBic, pair.m_strBic},
                                        {EField::PayeeAccount, strAccount},
                                        {EField::PayeeCorrAccount, pair.m_strCorrAccount}}));
    std::vector<std::string> texts;
    ASSERT_TRUE(m_session.Load(strPath, [&texts](const CMessage& msg, int) { texts.push_back(msg.m_strText); }));
    // Exactly one message is expected: the key error for the payee's account on record 1.
    EXPECT_EQ(texts, std::vector<std::string>{"Неверный ключ в счете получателя ! Строка № 1"});
}

}  // namespace
