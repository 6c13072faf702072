#include "records/CRecordReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(CRecordReader& reader, CRecordReader::EStatus* pLast = nullptr) {
    std::vector<std::string> lines;
    std::string line;
    CRecordReader::EStatus status;
    while ((status = reader.ReadRecord(line)) == CRecordReader::EStatus::Record) {
        lines.push_back(line);
    }
    if (pLast != nullptr) {
        *pLast = status;
    }
    return lines;
}

struct CSplitCase {
    const char* m_szName;
    std::string m_strBytes;
    std::vector<std::string> m_vLines;
};

class RecordReaderSplit : public testing::TestWithParam<CSplitCase> {};

TEST_P(RecordReaderSplit, FindsTheLineBoundaries) {
    CRecordReader reader(GetParam().m_strBytes);
    CRecordReader::EStatus last;
    EXPECT_EQ(Lines(reader, &last), GetParam().m_vLines);
    EXPECT_EQ(last, CRecordReader::EStatus::End);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordReaderSplit,
    testing::Values(
        CSplitCase{"Empty", "", {}},
        CSplitCase{"CrLfLines", "ab\r\ncd\r\n", {"ab\r\n", "cd\r\n"}},
        CSplitCase{"LastLineWithoutEndIsDropped", "ab\r\ncd", {"ab\r\n"}},
        CSplitCase{"LastLineWithCrOnlyIsDropped", "ab\r\ncd\r", {"ab\r\n"}},
        CSplitCase{"LfOnlyGivesNothing", "ab\ncd\n", {}},
        CSplitCase{"LfBeforeTheCrBelongsToTheLine", "a\nb\r\nc\r\n", {"a\nb\r\n", "c\r\n"}},
        CSplitCase{"CrWithoutLfRunsOnToTheNextLf", "ab\rcd\r\nef\r\n", {"ab\rcd\r\n", "ef\r\n"}},
        CSplitCase{"BytesBetweenCrAndLf", "ab\rxyz\n", {"ab\rxyz\n"}},
        CSplitCase{"BlankLine", "\r\n\r\n", {"\r\n", "\r\n"}},
        CSplitCase{"NulBytesAreKept", std::string("a\0b\r\n", 5), {std::string("a\0b\r\n", 5)}}),
    [](const testing::TestParamInfo<CSplitCase>& p) { return std::string(p.param.m_szName); });

class RecordReaderFile : public testing::Test {
protected:
    void SetUp() override {
        m_path = std::filesystem::temp_directory_path() /
                 ("reader-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { std::filesystem::remove(m_path); }
    std::filesystem::path m_path;
};

TEST_F(RecordReaderFile, LinesAcrossReadChunksAndLongerThanAnyBuffer) {
    std::vector<std::string> expected;
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
        std::string line(i % 3 == 0 ? 906 : (i % 3 == 1 ? 214 : 5000), static_cast<char>('a' + i % 26));
        line += "\r\n";
        expected.push_back(line);
        bytes += line;
    }
    std::FILE* pOut = std::fopen(m_path.c_str(), "wb");
    ASSERT_NE(pOut, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), pOut);
    std::fclose(pOut);

    std::FILE* pIn = std::fopen(m_path.c_str(), "rb");
    ASSERT_NE(pIn, nullptr);
    CRecordReader reader(pIn);
    CRecordReader::EStatus last;
    EXPECT_EQ(Lines(reader, &last), expected);
    EXPECT_EQ(last, CRecordReader::EStatus::End);
    std::fclose(pIn);
}

TEST(RecordReaderErrors, AFileThatCannotBeReadIsAnErrorNotAnEnd) {
    // A folder opens as a stream here but every read of it fails.
    std::FILE* pIn = std::fopen(std::filesystem::temp_directory_path().c_str(), "rb");
    ASSERT_NE(pIn, nullptr);
    CRecordReader reader(pIn);
    CRecordReader::EStatus last;
    EXPECT_TRUE(Lines(reader, &last).empty());
    EXPECT_EQ(last, CRecordReader::EStatus::ReadError);
    std::fclose(pIn);
}

}  // namespace
