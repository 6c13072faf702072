/*
 * Tests how directory text becomes entries: SplitLines cuts bytes into lines, LoadFromBytes
 * appends them to the list of one EDirectory, and CDirectories::Load reads a file, returning false
 * on success and true on failure. List reads a stored list back for comparison. The LoadFile
 * fixture gives each test its own temporary folder, named after the test and removed before and
 * after it.
 */
#include "reference/CDirectories.h"
#include "support/CDirectoryList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using CLines = std::vector<std::string>;

// m_strName becomes the suffix of the test name, so it holds only letters and digits.
struct CSplitCase {
    std::string m_strName;
    std::string m_strBytes;
    CLines m_lines;
};

class SplitLines : public testing::TestWithParam<CSplitCase> {};

TEST_P(SplitLines, GivesTheLinesOfATextFile) {
    // The global qualifier is needed because inside the test the name SplitLines refers to the
    // fixture class.
    EXPECT_EQ(::SplitLines(GetParam().m_strBytes), GetParam().m_lines);
}

// Only a CR directly before LF is dropped, and a final line end adds no empty line:
// "\n\r\n810\n\n" gives "", "", "810", "". Ctrl-Z ends the file even mid-line, keeping "84"; the
// literal is split so "\x1A" does not swallow the "0".
INSTANTIATE_TEST_SUITE_P(Cases, SplitLines, testing::Values(
    CSplitCase{"Empty", "", {}},
    CSplitCase{"LineFeeds", "810\n840\n", {"810", "840"}},
    CSplitCase{"CrLf", "810\r\n840\r\n", {"810", "840"}},
    CSplitCase{"LastLineWithoutEnd", "810\r\n840", {"810", "840"}},
    CSplitCase{"BlankLinesKept", "\n\r\n810\n\n", {"", "", "810", ""}},
    CSplitCase{"CrNotBeforeLfKept", "8\r10\r\n840\r", {"8\r10", "840\r"}},
    CSplitCase{"OnlyOneCrDropped", "810\r\r\n", {"810\r"}},
    CSplitCase{"CtrlZEndsTheFile", "810\r\n84\x1A" "0\r\n978\r\n", {"810", "84"}},
    CSplitCase{"CtrlZAtLineStart", "810\n\x1A" "840\n", {"810"}},
    CSplitCase{"BytesUntouched", "\x80\xFF \t\v\n", {"\x80\xFF \t\v"}}),
    [](const testing::TestParamInfo<CSplitCase>& caseInfo) { return caseInfo.param.m_strName; });

TEST(SplitLines, NulBytesStayInsideALine) {
    // The length argument keeps the NUL byte, which would end a C string.
    const std::string bytes("a\0b\nc", 5);
    EXPECT_EQ(::SplitLines(bytes), (CLines{std::string("a\0b", 3), "c"}));
}

// Lines shorter than 5 bytes ("4070", "", "1234") are dropped and longer ones cut to 5, a leading
// blank counting as one of them; the Cyrillic text after "40817" is cut away.
TEST(LoadFromBytes, BalanceAccountsTakeTheFirstFiveCharactersOfLongEnoughLines) {
    CDirectories directories;
    LoadFromBytes(directories, EDirectory::BalanceAccounts,
                              "4070\n40702\n40817 Счета физлиц\r\n 3010\n\n30102\r\n1234\r\n");
    EXPECT_EQ(List(directories, EDirectory::BalanceAccounts), (CLines{"40702", "40817", " 3010", "30102"}));
}

// Blank lines and blanks around the text are kept whole, and each load touches only the list of
// its own directory.
TEST(LoadFromBytes, OtherDirectoriesKeepWholeLinesAndFillOnlyTheirOwnList) {
    const std::string bytes = "810\r\n 840 \r\n\r\n643 Рубль\r\n";
    const CLines whole{"810", " 840 ", "", "643 Рубль"};
    for (EDirectory directory : {EDirectory::CurrencyCodes, EDirectory::ClosedAccounts, EDirectory::BicDirectory}) {
        CDirectories directories;
        LoadFromBytes(directories, directory, bytes);
        for (EDirectory other : {EDirectory::CurrencyCodes, EDirectory::BalanceAccounts, EDirectory::ClosedAccounts,
                                 EDirectory::BicDirectory}) {
            EXPECT_EQ(List(directories, other), other == directory ? whole : CLines{})
                << "loaded " << static_cast<int>(directory) << ", list " << static_cast<int>(other);
        }
    }
}

// A second load appends, and the duplicate "810" stays.
TEST(LoadFromBytes, LoadingTwiceAppendsTwice) {
    CDirectories directories;
    LoadFromBytes(directories, EDirectory::CurrencyCodes, "810\n");
    LoadFromBytes(directories, EDirectory::CurrencyCodes, "810\n840");
    EXPECT_EQ(List(directories, EDirectory::CurrencyCodes), (CLines{"810", "810", "840"}));
    EXPECT_TRUE(directories.HasCurrencyCode("840"));
}

class LoadFile : public testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::path(testing::TempDir())
                / ("directories_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Write(const std::string& strName, const std::string& bytes) const {
        const std::filesystem::path path = m_dir / strName;
        // Binary mode writes "\r\n" as given, with no translation of line ends.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::filesystem::path m_dir;
    CDirectories m_directories;
};

TEST_F(LoadFile, EachOperationFillsItsOwnList) {
    EXPECT_FALSE(m_directories.Load(EDirectory::CurrencyCodes, Write("CODVAL.NSI", "810\r\n840\r\n")));
    EXPECT_FALSE(m_directories.Load(EDirectory::BalanceAccounts, Write("BS20.NSI", "40702 Коммерческие\r\n")));
    EXPECT_FALSE(m_directories.Load(EDirectory::ClosedAccounts, Write("ZAKS20.NSI", "044525225 40702810000000012345 01012020\n")));
    EXPECT_FALSE(m_directories.Load(EDirectory::BicDirectory, Write("BIC20.NSI", "044525225 30101810400000000225 0")));
    EXPECT_EQ(List(m_directories, EDirectory::CurrencyCodes), (CLines{"810", "840"}));
    EXPECT_EQ(List(m_directories, EDirectory::BalanceAccounts), (CLines{"40702"}));
    EXPECT_EQ(List(m_directories, EDirectory::ClosedAccounts), (CLines{"044525225 40702810000000012345 01012020"}));
    EXPECT_EQ(List(m_directories, EDirectory::BicDirectory), (CLines{"044525225 30101810400000000225 0"}));
}

TEST_F(LoadFile, CrLfAndLfFilesGiveTheSameEntries) {
    CDirectories lf;
    // ASSERT stops the test if the LF file fails to load, since comparing with an empty list would
    // prove nothing.
    ASSERT_FALSE(lf.Load(EDirectory::BicDirectory, Write("lf.NSI", "a\nb\n\nc")));
    ASSERT_FALSE(m_directories.Load(EDirectory::BicDirectory, Write("crlf.NSI", "a\r\nb\r\n\r\nc\r\n")));
    EXPECT_EQ(List(m_directories, EDirectory::BicDirectory), List(lf, EDirectory::BicDirectory));
}

TEST_F(LoadFile, MissingFileOrFolderFailsAndLeavesTheListEmpty) {
    // A missing file, a folder and an empty path are all failures.
    EXPECT_TRUE(m_directories.Load(EDirectory::CurrencyCodes, (m_dir / "missing.NSI").string()));
    EXPECT_TRUE(m_directories.Load(EDirectory::BalanceAccounts, m_dir.string()));
    EXPECT_TRUE(m_directories.Load(EDirectory::ClosedAccounts, ""));
    EXPECT_TRUE(List(m_directories, EDirectory::CurrencyCodes).empty());
    EXPECT_TRUE(List(m_directories, EDirectory::BalanceAccounts).empty());
    EXPECT_TRUE(List(m_directories, EDirectory::ClosedAccounts).empty());
}

TEST_F(LoadFile, EmptyFileLoadsWithAnEmptyList) {
    EXPECT_FALSE(m_directories.Load(EDirectory::BicDirectory, Write("BIC20.NSI", "")));
    EXPECT_TRUE(List(m_directories, EDirectory::BicDirectory).empty());
    // An empty list makes FindBic return -1.
    EXPECT_EQ(m_directories.FindBic("044525225", ""), -1);
}

TEST_F(LoadFile, RelativePathIsResolvedAgainstTheCurrentDirectory) {
    Write("CODVAL.NSI", "978\n");
    const std::filesystem::path previous = std::filesystem::current_path();
    // The working directory is restored before any expectation runs, so a failure cannot leave it
    // changed for later tests.
    std::filesystem::current_path(m_dir);
    const bool bLoaded = !m_directories.Load(EDirectory::CurrencyCodes, "CODVAL.NSI");
    std::filesystem::current_path(previous);
    EXPECT_TRUE(bLoaded);
    EXPECT_EQ(List(m_directories, EDirectory::CurrencyCodes), (CLines{"978"}));
}

// A file that opens but cannot be read to its end is not loaded: a directory cut short would mark
// correct records.
TEST_F(LoadFile, ReadErrorAfterOpenIsAFailureAndKeepsTheList) {
    const std::string strPath = "/proc/self/mem";  // opens, but reading at offset 0 fails
    if (!std::filesystem::exists(strPath)) {
        GTEST_SKIP() << "no " << strPath << " on this system";
    }
    // Loading "810" first shows that the failed load leaves the list as it was, neither cleared
    // nor appended to.
    LoadFromBytes(m_directories, EDirectory::CurrencyCodes, "810\n");
    EXPECT_TRUE(m_directories.Load(EDirectory::CurrencyCodes, strPath));
    EXPECT_EQ(List(m_directories, EDirectory::CurrencyCodes), (CLines{"810"}));
}

}  // namespace
