#include "reference/CDirectories.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

const char* LookupName(ELookup lookup) {
    return lookup == ELookup::Indexed ? "Indexed" : "Scan";
}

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

struct CClosedCase {
    std::string m_strBic;
    std::string m_strAccount;
    std::string m_strNote;
};

class FindClosedAccount : public testing::TestWithParam<std::tuple<ELookup, CClosedCase>> {
protected:
    void SetUp() override { m_directories.LoadFromBytes(EDirectory::ClosedAccounts, kClosedAccounts); }
    CDirectories m_directories;
};

TEST_P(FindClosedAccount, ReturnsTheNoteOfTheFirstMatchingLine) {
    const auto& [lookup, c] = GetParam();
    EXPECT_EQ(m_directories.FindClosedAccount(c.m_strBic, c.m_strAccount, lookup), c.m_strNote)
        << LookupName(lookup) << " bic [" << c.m_strBic << "] account [" << c.m_strAccount << "]";
}

INSTANTIATE_TEST_SUITE_P(Cases, FindClosedAccount, testing::Combine(
    testing::Values(ELookup::Indexed, ELookup::Scan),
    testing::Values(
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
        CClosedCase{"", "", ""})));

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

struct CBicCase {
    std::string m_strBic;
    std::string m_strCorrAccount;
    int m_nCode;
};

class FindBic : public testing::TestWithParam<std::tuple<ELookup, CBicCase>> {
protected:
    void SetUp() override { m_directories.LoadFromBytes(EDirectory::BicDirectory, kBicDirectory); }
    CDirectories m_directories;
};

TEST_P(FindBic, GivesTheCodeOfTheLookup) {
    const auto& [lookup, c] = GetParam();
    EXPECT_EQ(m_directories.FindBic(c.m_strBic, c.m_strCorrAccount, lookup), c.m_nCode)
        << LookupName(lookup) << " bic [" << c.m_strBic << "] corr [" << c.m_strCorrAccount << "]";
}

INSTANTIATE_TEST_SUITE_P(Cases, FindBic, testing::Combine(
    testing::Values(ELookup::Indexed, ELookup::Scan),
    testing::Values(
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
        CBicCase{"044525307", "30101810500000000327", 3})));

TEST(FindBicEmpty, EmptyDirectoryGivesMinusOneAndBlankLinesAreNotEmpty) {
    CDirectories directories;
    EXPECT_EQ(directories.FindBic("044525225", "", ELookup::Indexed), -1);
    EXPECT_EQ(directories.FindBic("044525225", "", ELookup::Scan), -1);
    directories.LoadFromBytes(EDirectory::BicDirectory, "\r\n  \r\n");
    EXPECT_EQ(directories.FindBic("044525225", "", ELookup::Indexed), 2);
    EXPECT_EQ(directories.FindBic("044525225", "", ELookup::Scan), 2);
}

// Currency codes and balance accounts match only an entry equal as a whole.
TEST(DirectoryMembership, WholeEntriesOnly) {
    CDirectories directories;
    directories.LoadFromBytes(EDirectory::CurrencyCodes, "810\r\n840 \r\n978 Евро\r\n\r\n");
    directories.LoadFromBytes(EDirectory::BalanceAccounts, "40702\r\n 4081\r\n");
    for (ELookup lookup : {ELookup::Indexed, ELookup::Scan}) {
        SCOPED_TRACE(LookupName(lookup));
        EXPECT_TRUE(directories.HasCurrencyCode("810", lookup));
        EXPECT_FALSE(directories.HasCurrencyCode("840", lookup));
        EXPECT_FALSE(directories.HasCurrencyCode("978", lookup));
        EXPECT_TRUE(directories.HasCurrencyCode("", lookup));  // the blank line is an entry
        EXPECT_TRUE(directories.HasBalanceAccount("40702", lookup));
        EXPECT_TRUE(directories.HasBalanceAccount(" 4081", lookup));
        EXPECT_FALSE(directories.HasBalanceAccount("4081", lookup));
        EXPECT_FALSE(directories.HasBalanceAccount("40817", lookup));
    }
}

}  // namespace
