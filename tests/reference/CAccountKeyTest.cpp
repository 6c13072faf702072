#include "reference/CAccountKey.h"
#include "support/CTreasuryPairs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct CKeyCase {
    std::string m_strAccount;
    std::string m_strBic;
    bool m_bValid;
};

void PrintTo(const CKeyCase& c, std::ostream* os) {
    *os << "account [" << c.m_strAccount << "] bic [" << c.m_strBic << "]";
}

class AccountKey : public testing::TestWithParam<CKeyCase> {};

TEST_P(AccountKey, AgreesWithTheRule) {
    const CKeyCase& c = GetParam();
    EXPECT_EQ(CheckAccountKey(c.m_strAccount, c.m_strBic), c.m_bValid);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, AccountKey, testing::Values(
    CKeyCase{"40702810500000000001", "041234567", true},   // institution 567, sum 160
    CKeyCase{"40702810400000000001", "041234567", false},  // ninth character 4, sum 157
    CKeyCase{"40102810800000000001", "045678001", true})); // institution 078, sum 120

// Each account passes only with the institution number the rule picks; the other candidate
// (characters 5-6 after a 0, or characters 7-9) gives another remainder.
INSTANTIATE_TEST_SUITE_P(InstitutionNumber, AccountKey, testing::Values(
    CKeyCase{"40702810200000012345", "045678009", true},   // 00 in 7-8: 078, not 009
    CKeyCase{"40702810200000012345", "045678001", true},   // 078, not 001
    CKeyCase{"40702810000000012345", "045678100", true},   // 100, not 078
    CKeyCase{"40702810200000012345", "045699010", true},   // 010, not 099
    CKeyCase{"40702810300000012345", "045600123", true},   // 123, not 000
    CKeyCase{"40702810200000012345", "045678100", false},
    CKeyCase{"40702810000000012345", "045699010", false}));

INSTANTIATE_TEST_SUITE_P(Lengths, AccountKey, testing::Values(
    CKeyCase{"40702810500000000001", "04123456", false},
    CKeyCase{"40702810500000000001", "0412345670", false},
    CKeyCase{"4070281050000000001", "041234567", false},
    CKeyCase{"407028105000000000010", "041234567", false},
    CKeyCase{"", "", false}));

// Characters are not required to be digits: a space counts -16, "A" 17, and a byte above 127
// its code minus 304. A wrong weight for any of them changes the remainder.
INSTANTIATE_TEST_SUITE_P(NonDigits, AccountKey, testing::Values(
    CKeyCase{"4070281 400000012345", "044525225", true},   // sum 160
    CKeyCase{"4070281 500000012345", "044525225", false},
    CKeyCase{"A0702810500000012345", "044525225", true},   // sum 270
    CKeyCase{"4070281050000001234\xA0", "044525225", true},  // sum 30; unsigned would be 286
    CKeyCase{"4070281040000001234\xA0", "044525225", false}));

// Treasury accounts (20 digits beginning with 03) carry no key: the real ones below fail the rule
// with their treasury body's BIC all but by chance. Anything else that begins with 03, and every
// other account at such a BIC, keeps the rule.
INSTANTIATE_TEST_SUITE_P(TreasuryAccounts, AccountKey, testing::Values(
    CKeyCase{"03100643000000017300", "004525988", true},
    CKeyCase{"03100643000000017300", "044525225", true},    // any BIC of 9 characters
    CKeyCase{"03100643000000017300", "00452598", false},    // but not of another length
    CKeyCase{"03100643000000017300", "0045259880", false},
    CKeyCase{"0310064300000001730", "004525988", false},
    CKeyCase{"031006430000000173000", "004525988", false},
    CKeyCase{"03100643X00000017300", "004525988", false},   // a letter: the rule, which fails
    CKeyCase{"0310064300000001730A", "004525988", true},    // the rule, which passes by chance
    CKeyCase{"0310064300000001730A", "024501901", false},
    CKeyCase{"04100643000000017300", "004525988", false},   // 0 first, then not 3
    CKeyCase{"30100643000000017300", "004525988", false},
    CKeyCase{"00310064300000001730", "004525988", false},
    CKeyCase{"40702810000000012345", "004525988", false},   // wrong key at a treasury body
    CKeyCase{"40702810400000012345", "004525988", true}));

TEST(AccountKey, RealTreasuryPaymentDetailsPass) {
    const std::vector<CTreasuryPair> pairs = TreasuryPairs();
    ASSERT_FALSE(pairs.empty());
    for (const CTreasuryPair& pair : pairs) {
        EXPECT_TRUE(CheckAccountKey(pair.m_strAccount, pair.m_strBic)) << pair.m_strBic << " " << pair.m_strAccount;
        EXPECT_EQ(ControlKeyDigit(pair.m_strAccount, pair.m_strBic), std::nullopt) << pair.m_strAccount;
    }
}

TEST(AccountKey, NegativeMultipleOfTenPasses) {
    // Institution 000 adds nothing; "$\"(" and seventeen spaces sum to -1130, ")" in place of
    // "(" to -1127.
    std::string account = "$\"(" + std::string(17, ' ');
    EXPECT_TRUE(CheckAccountKey(account, "000000000"));
    account[2] = ')';
    EXPECT_FALSE(CheckAccountKey(account, "000000000"));
}

// The digit is the one of the worked examples, whatever stands in the key's place, and it is the
// only digit there that passes; characters other than digits elsewhere count as the check counts
// them.
TEST(ControlKeyDigit, IsTheOnlyDigitThatPasses) {
    const std::pair<std::string, std::string> cases[] = {
        {"40702810400000000001", "041234567"},  // right key 5
        {"40102810000000000001", "045678001"},  // right key 8
        {"40702810X00000012345", "045678100"},  // right key 0
        {"4070281 000000012345", "044525225"},  // a space before the key: right key 4
        {"4070281000000001234\xA0", "044525225"},
    };
    const char expected[] = {'5', '8', '0', '4', '5'};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& [account, bic] = cases[i];
        SCOPED_TRACE("account [" + account + "] bic [" + bic + "]");
        EXPECT_EQ(ControlKeyDigit(account, bic), std::optional<char>(expected[i]));
        for (char cDigit = '0'; cDigit <= '9'; ++cDigit) {
            std::string candidate = account;
            candidate[8] = cDigit;
            EXPECT_EQ(CheckAccountKey(candidate, bic), cDigit == expected[i]) << cDigit;
        }
    }
}

// A treasury-looking account with a letter in the key's place gets the rule's digit, the only one
// the rule accepts, though with any digit there the account would be a treasury account.
TEST(ControlKeyDigit, TreasuryLookingAccountWithALetterGetsTheRulesDigit) {
    EXPECT_EQ(ControlKeyDigit("03100643X00000017300", "004525988"), std::optional<char>('9'));
}

TEST(ControlKeyDigit, NoneForWrongLengths) {
    EXPECT_EQ(ControlKeyDigit("4070281050000000001", "041234567"), std::nullopt);
    EXPECT_EQ(ControlKeyDigit("407028105000000000010", "041234567"), std::nullopt);
    EXPECT_EQ(ControlKeyDigit("40702810500000000001", "04123456"), std::nullopt);
    EXPECT_EQ(ControlKeyDigit("", ""), std::nullopt);
}

}  // namespace
