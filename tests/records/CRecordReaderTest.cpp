/*
 * Checks how records are split from bytes: a record ends at the first LF that follows a CR in it,
 * and bytes left without such an end are dropped. Each case runs through CRecordReader and through
 * CRecordsAhead. CRecordReader reads from memory or from a FILE*. CRecordsAhead walks bytes held
 * in memory and also hands out the record kAhead places later. File tests add records of several
 * lengths and a stream whose reads fail.
 */
#include "records/CRecordsAhead.h"
#include "support/CRecordReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Reads until the status is no longer Record and reports that last status, so a caller can tell a
// clean End from a ReadError.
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

// Every case must finish with End rather than ReadError, even when trailing bytes are dropped.
TEST_P(RecordReaderSplit, FindsTheLineBoundaries) {
    CRecordReader reader(GetParam().m_strBytes);
    CRecordReader::EStatus last;
    EXPECT_EQ(Lines(reader, &last), GetParam().m_vLines);
    EXPECT_EQ(last, CRecordReader::EStatus::End);
}

// The walk over bytes held in memory finds the same records, consumes exactly their bytes, and
// hands out with each the record kAhead places later.
TEST_P(RecordReaderSplit, WalkAheadFindsTheSameRecords) {
    CRecordsAhead walk(GetParam().m_strBytes);
    std::vector<std::string> records;
    std::vector<std::string> aheads;
    std::string_view record;
    std::string_view ahead;
    while (walk.Next(record, ahead)) {
        records.emplace_back(record);
        aheads.emplace_back(ahead);
    }
    EXPECT_EQ(records, GetParam().m_vLines);
    std::size_t nBytes = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        nBytes += records[i].size();
        // For the last kAhead records nothing lies that far ahead, and the walk gives an empty
        // view.
        EXPECT_EQ(aheads[i], i + CRecordsAhead::kAhead < records.size() ? records[i + CRecordsAhead::kAhead] : "");
    }
    // Consumed counts only the bytes of records handed out, so a dropped tail such as "tail" stays
    // unconsumed.
    EXPECT_EQ(walk.Consumed(), nBytes);
}

// An LF before any CR does not end a record, as in "a\nb\r\n". After a CR, every byte up to the
// next LF stays in the record, as in "ab\rxyz\n". A lone CR at the very end does not finish the
// last line.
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
        CSplitCase{"NulBytesAreKept", std::string("a\0b\r\n", 5), {std::string("a\0b\r\n", 5)}},
        CSplitCase{"MoreLinesThanTheWalkLooksAhead",
                   "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\ntail",
                   {"1\r\n", "2\r\n", "3\r\n", "4\r\n", "5\r\n", "6\r\n", "7\r\n", "8\r\n", "9\r\n", "10\r\n",
                    "11\r\n", "12\r\n"}}),
    [](const testing::TestParamInfo<CSplitCase>& p) { return std::string(p.param.m_szName); });

class RecordReaderFile : public testing::Test {
protected:
    void SetUp() override {
        // The random seed and test name keep the path apart for each test and run, and TearDown
        // removes it.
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
        // Lengths of 906, 214 and 5000 come in turn, each line filled with one letter, so a record
        // split or joined wrongly changes some line.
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
