/*
 * Seeded property tests check that the indexed lookups of CDirectories give exactly what the Scan
 * functions give on the same randomly generated directories. CLineGenerator builds both the
 * directory bytes and the queries from the same small choice lists, so queries often land on
 * loaded lines and not only on misses. The second test checks the generator itself: over its 300
 * seeds the scans must reach codes 0, 2, 3, 7 and 9 and more than 100 notes. Each run builds its
 * own generator and directories, so the tests share no state.
 */
#include "reference/CDirectories.h"
#include "support/CDirectoryList.h"
#include "support/CDirectoryScan.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Generates directory lines and queries from small alphabets, so that BICs and accounts repeat,
// lines are blank, short, padded or carry leading blanks, and correspondent accounts begin with
// zeros: the cases where a careless index would part from the scan.
class CLineGenerator {
public:
    // The seed fixes every line and query that follow, so a failing seed reproduces the same
    // directories and queries.
    explicit CLineGenerator(unsigned nSeed) : m_random(nSeed) {}

    std::string Bic() { return Pick({"044525225", "044525000", "04452522", "0445252250", "", "044525 25", "04452522A"}); }

    std::string Account() {
        // One pick in five is empty; half of those are replaced, so an empty account still comes
        // out one time in ten.
        std::string account = Pick({"", "0", "00000000000000000000", "30101810400000000225", "030101810400000000225"});
        if (account.empty() && Chance(2)) {
            account = Pick({"3010181040000000022", "40702810000000000001", "4070281000000000000A", "30101"});
        }
        return account;
    }

    // Tabs, vertical tabs, form feeds and carriage returns appear around the fields, so the
    // lookups' idea of a blank is exercised on both sides.
    std::string Blanks() { return Pick({"", " ", "  ", "\t", " \v", "\f\r"}); }

    std::string Line() {
        // One line in eight holds only blanks, or nothing at all.
        if (Chance(8)) {
            return Blanks();
        }
        std::string line = Blanks() + Bic();
        if (Chance(6)) {
            return line;  // no account or note at all
        }
        // The separator may be missing, which runs BIC and account together into one field.
        line += Pick({" ", "|", ""}) + Account() + Blanks();
        // Half of the lines shorter than 31 characters are padded to 31, so the note that follows
        // starts where the status digit sits in a line like "044525225 30101810400000000225 0".
        line.resize(line.size() < 31 && Chance(2) ? 31 : line.size(), ' ');
        // Notes include status digits, a non-digit, one with a leading blank and one with a
        // trailing blank.
        line += Pick({"", "0", "3", "2", "7", "X", " 5", "01.02.03", "044525999 40702810900000000002", "9 "});
        // The optional "\r" before the "\n" of Lines gives both LF and CRLF endings.
        return line + Blanks() + Pick({"", "\r"});
    }

    std::string Lines(int nCount) {
        std::string bytes;
        for (int i = 0; i < nCount; ++i) {
            bytes += Line() + "\n";
        }
        return bytes;
    }

    // True once in nOneIn calls on average; Chance(1) is always true.
    bool Chance(int nOneIn) { return std::uniform_int_distribution<int>(1, nOneIn)(m_random) == 1; }

private:
    std::string Pick(std::initializer_list<const char*> choices) {
        // The index is drawn uniformly; every call site passes at least one choice.
        const auto nIndex = std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(m_random);
        return *(choices.begin() + nIndex);
    }

    std::mt19937 m_random;
};

class IndexedLookups : public testing::TestWithParam<unsigned> {};

TEST_P(IndexedLookups, GiveWhatTheScansGive) {
    CLineGenerator gen(GetParam());
    CDirectories directories;
    // Directory size follows the seed: seed 40 loads 1 line per directory, seed 39 loads 40.
    const int nLines = 1 + static_cast<int>(GetParam() % 40);
    LoadFromBytes(directories, EDirectory::ClosedAccounts, gen.Lines(nLines));
    LoadFromBytes(directories, EDirectory::BicDirectory, gen.Lines(nLines));
    LoadFromBytes(directories, EDirectory::CurrencyCodes, gen.Lines(nLines));
    LoadFromBytes(directories, EDirectory::BalanceAccounts, gen.Lines(nLines));
    for (int i = 0; i < 200; ++i) {
        const std::string bic = gen.Bic();
        const std::string account = gen.Account();
        ASSERT_EQ(directories.FindClosedAccount(bic, account),
                  ScanFindClosedAccount(directories, bic, account))
            << "bic [" << bic << "] account [" << account << "]";
        ASSERT_EQ(directories.FindBic(bic, account), ScanFindBic(directories, bic, account))
            << "bic [" << bic << "] corr [" << account << "]";
        // A generated line cut to 3 or 5 characters serves as the code, the lengths of currency
        // codes and balance accounts; a shorter line is taken whole.
        const std::string code = gen.Line().substr(0, gen.Chance(2) ? 3 : 5);
        ASSERT_EQ(directories.HasCurrencyCode(code), ScanHasCurrencyCode(directories, code))
            << "code [" << code << "]";
        ASSERT_EQ(directories.HasBalanceAccount(code),
                  ScanHasBalanceAccount(directories, code))
            << "balance [" << code << "]";
    }
}

// Seeds 1 to 300; the end of Range is excluded.
INSTANTIATE_TEST_SUITE_P(Seeds, IndexedLookups, testing::Range(1u, 301u));

// The generator is only useful if its queries reach every result of the lookups.
TEST(IndexedLookupsGenerator, ReachesEveryKindOfResult) {
    std::set<int> codes;
    int nNotes = 0;
    for (unsigned nSeed = 1; nSeed <= 300; ++nSeed) {
        CLineGenerator gen(nSeed);
        CDirectories directories;
        LoadFromBytes(directories, EDirectory::ClosedAccounts, gen.Lines(20));
        LoadFromBytes(directories, EDirectory::BicDirectory, gen.Lines(20));
        for (int i = 0; i < 50; ++i) {
            const std::string bic = gen.Bic();
            const std::string account = gen.Account();
            codes.insert(ScanFindBic(directories, bic, account));
            nNotes += ScanFindClosedAccount(directories, bic, account).empty() ? 0 : 1;
        }
    }
    // count is 1 only when the code is in the set.
    for (int nCode : {0, 2, 3, 7, 9}) {
        EXPECT_EQ(codes.count(nCode), 1u) << "code " << nCode;
    }
    EXPECT_GT(nNotes, 100);
}

}  // namespace
