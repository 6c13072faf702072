#include "reference/CDirectories.h"
#include "support/CDirectoryList.h"
#include "support/CDirectoryScan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Keys a directory line can never hold (a BIC over 9 characters, an account over 20) and keys at
// those bounds, against lines that fill both fields.
const char* const kFullLines =
    "044525225 40702810000000000001 01.02.03\r\n"
    "044525225 30101810400000000225 5\r\n"
    "04452522  30101810400000000226 6\r\n"
    "044525225 7070281000000000000  09.09.09\r\n";

struct CBoundCase {
    std::string m_strBic;
    std::string m_strAccount;
    std::string m_strNote;
    int m_nBicCode;
};

class LookupBounds : public testing::TestWithParam<CBoundCase> {
protected:
    void SetUp() override {
        LoadFromBytes(m_directories, EDirectory::ClosedAccounts, kFullLines);
        LoadFromBytes(m_directories, EDirectory::BicDirectory, kFullLines);
    }
    CDirectories m_directories;
};

TEST_P(LookupBounds, KeysAtAndOverTheFieldLengths) {
    const CBoundCase& c = GetParam();
    EXPECT_EQ(m_directories.FindClosedAccount(c.m_strBic, c.m_strAccount), c.m_strNote);
    EXPECT_EQ(ScanFindClosedAccount(m_directories, c.m_strBic, c.m_strAccount), c.m_strNote);
    EXPECT_EQ(m_directories.FindBic(c.m_strBic, c.m_strAccount), c.m_nBicCode);
    EXPECT_EQ(ScanFindBic(m_directories, c.m_strBic, c.m_strAccount), c.m_nBicCode);
}

INSTANTIATE_TEST_SUITE_P(Cases, LookupBounds, testing::Values(
        CBoundCase{"044525225", "40702810000000000001", "01.02.03", 0},
        CBoundCase{"044525225", "407028100000000000011", "", 3},
        CBoundCase{"044525225", "740702810000000000001", "", 3},
        CBoundCase{"0445252250", "40702810000000000001", "", 2},
        CBoundCase{"044525225", "30101810400000000225", "5", 5},
        CBoundCase{"044525225", "030101810400000000225", "", 5},     // 21 characters, a zero in front
        CBoundCase{"044525225", "0000030101810400000000225", "", 5},
        CBoundCase{"04452522", "30101810400000000226", "", 2},       // the BIC field is 9 characters, blank included
        CBoundCase{"04452522 ", "30101810400000000226", "6", 6},
        CBoundCase{"044525225", "7070281000000000000", "09.09.09", 0},
        CBoundCase{"04452522", "57070281000000000000", "", 2}));  // the same characters, run together

// Entries of every length are whole keys; a query of another length never equals one.
TEST(WholeEntryLookups, EntriesOfOddLengths) {
    CDirectories directories;
    LoadFromBytes(directories, EDirectory::CurrencyCodes, "8\r\n81\r\n810\r\n8100\r\n840 \r\n978978978978\r\n\r\n");
    LoadFromBytes(directories, EDirectory::BalanceAccounts, "4070\r\n40702\r\n407021\r\n30101 x\r\n");
    for (const char* pszQuery : {"", "8", "81", "810", "8100", "81000", "840", "840 ", "978978978978", "978", "9"}) {
        EXPECT_EQ(directories.HasCurrencyCode(pszQuery),
                  ScanHasCurrencyCode(directories, pszQuery)) << "[" << pszQuery << "]";
    }
    for (const char* pszQuery : {"4070", "40702", "407021", "30101", "30101 x", "", "0"}) {
        EXPECT_EQ(directories.HasBalanceAccount(pszQuery),
                  ScanHasBalanceAccount(directories, pszQuery)) << "[" << pszQuery << "]";
    }
    EXPECT_TRUE(directories.HasCurrencyCode("978978978978"));
    EXPECT_FALSE(directories.HasCurrencyCode("978"));
    EXPECT_TRUE(directories.HasBalanceAccount("40702"));
    EXPECT_FALSE(directories.HasBalanceAccount("407021"));  // loading keeps 5 characters of a line
}

// Directories of thousands of lines whose keys repeat, with the first line of a key deciding,
// correspondent accounts with and without leading zeros, and lines padded or cut short.
class CLargeDirectory {
public:
    explicit CLargeDirectory(unsigned nSeed) : m_random(nSeed) {}

    std::string Bic() { return "0445" + Digits(5, 40); }
    std::string Account() { return Pick(4) == 0 ? "000" + Digits(17, 30) : "30101810" + Digits(12, 300); }

    std::string Lines(int nCount) {
        std::string bytes;
        for (int i = 0; i < nCount; ++i) {
            switch (Pick(12)) {
            case 0: bytes += "\r\n"; break;
            case 1: bytes += Bic() + "\r\n"; break;
            case 2: bytes += "  " + Bic() + " " + Account().substr(0, 15) + "\r\n"; break;
            default: bytes += Bic() + " " + Account() + " " + Note() + "\r\n"; break;
            }
        }
        return bytes;
    }

    int Pick(int nCount) { return std::uniform_int_distribution<int>(0, nCount - 1)(m_random); }

private:
    // nWidth digits of a number below nRange, zeros in front.
    std::string Digits(std::size_t nWidth, int nRange) {
        std::string digits = std::to_string(Pick(nRange));
        return std::string(nWidth - digits.size(), '0') + digits;
    }
    std::string Note() {
        return Pick(3) == 0 ? "044525999 40702810900000000002" : std::to_string(Pick(10)) + "1.02.03";
    }

    std::mt19937 m_random;
};

TEST(LargeDirectories, IndexedLookupsGiveWhatTheScansGive) {
    CLargeDirectory gen(11);
    CDirectories directories;
    LoadFromBytes(directories, EDirectory::ClosedAccounts, gen.Lines(8000));
    LoadFromBytes(directories, EDirectory::BicDirectory, gen.Lines(4000));
    int nFound = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string bic = gen.Bic();
        const std::string account = gen.Pick(5) == 0 ? "00" + gen.Account() : gen.Account();
        const std::string note = ScanFindClosedAccount(directories, bic, account);
        ASSERT_EQ(directories.FindClosedAccount(bic, account), note) << bic << " " << account;
        const int nCode = ScanFindBic(directories, bic, account);
        ASSERT_EQ(directories.FindBic(bic, account), nCode) << bic << " " << account;
        nFound += note.empty() ? 0 : 1;
        nFound += nCode != 2 && nCode != 3 ? 1 : 0;
    }
    EXPECT_GT(nFound, 100);  // the queries reach lines, not only misses
}

}  // namespace
