#include "records/CRecordWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StampRecord, NumberGoesIntoCharactersTwoToSeven) {
    const std::string record = "X999999" "01032006" "rest\r\n";
    EXPECT_EQ(StampRecord(record, 41), "X000041" "01032006" "rest\r\n");
    EXPECT_EQ(StampRecord(record, 1234567), "X123456" "01032006" "rest\r\n");
    EXPECT_EQ(StampRecord(record, 0), "X000000" "01032006" "rest\r\n");
}

TEST(StampRecord, ThreeLettersAreReplacedEverywhere) {
    const std::string record = "\xFC" "000000" "\xF1\xF0\xFC" "\xE0\xAE" "\xF0\r\n";
    EXPECT_EQ(StampRecord(record, 7), "N000007" "eEN" "\xE0\xAE" "E\r\n");
}

TEST(StampRecord, ShortRecordIsStampedAsFarAsItReaches) {
    EXPECT_EQ(StampRecord("\r\n", 42), "\r0");
    EXPECT_EQ(StampRecord("abcd", 123456), "a123");
    EXPECT_EQ(StampRecord("", 5), "");
}

TEST(FileNames, TitleAndOutputName) {
    struct CCase { const char* m_szPath; const char* m_szOutput; };
    for (const CCase& c : {CCase{"D:\\PAY\\0412.out", "0412.ban"}, CCase{"/pay/0412.out", "0412.ban"},
                           CCase{"/pay/0412", "0412.ban"}, CCase{"a.b.out", "a.b.ban"},
                           CCase{"/pay.d/plain", "plain.ban"}}) {
        EXPECT_EQ(OutputFileName(FileTitle(c.m_szPath), "ban"), c.m_szOutput) << c.m_szPath;
    }
}

class WriteRecordsTest : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("writer-test-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::vector<fs::path> Files() const {
        return {fs::directory_iterator(m_dir), fs::directory_iterator()};
    }
    fs::path m_dir;
};

TEST_F(WriteRecordsTest, WritesStampedRecordsInOrderAndAdvancesTheNumber) {
    const std::vector<std::string> records = {"A......x\xFC\r\n", "B......y\r\n", "C......z\xF1\r\n"};
    int nNumber = 41;
    ASSERT_TRUE(WriteRecords(m_dir / "0412.ban", records, nNumber));
    EXPECT_EQ(nNumber, 44);
    EXPECT_EQ(ReadFile(m_dir / "0412.ban"), "A000041xN\r\nB000042y\r\nC000043ze\r\n");
    EXPECT_EQ(Files().size(), 1u);
    EXPECT_EQ(records[0], "A......x\xFC\r\n");
}

TEST_F(WriteRecordsTest, ReplacesAnEarlierFile) {
    std::ofstream(m_dir / "out.ban") << "old contents that are longer than the new ones\r\n";
    int nNumber = 1;
    ASSERT_TRUE(WriteRecords(m_dir / "out.ban", {"R......\r\n"}, nNumber));
    EXPECT_EQ(ReadFile(m_dir / "out.ban"), "R000001\r\n");
}

TEST_F(WriteRecordsTest, EmptySetWritesAnEmptyFile) {
    int nNumber = 9;
    ASSERT_TRUE(WriteRecords(m_dir / "out.ban", {}, nNumber));
    EXPECT_EQ(nNumber, 9);
    EXPECT_EQ(ReadFile(m_dir / "out.ban"), "");
}

TEST_F(WriteRecordsTest, FailureLeavesNoFileAndTheNumberAsItWas) {
    int nNumber = 5;
    EXPECT_FALSE(WriteRecords(m_dir / "missing-folder" / "out.ban", {"R......\r\n"}, nNumber));
    EXPECT_EQ(nNumber, 5);
    EXPECT_TRUE(Files().empty());
}

TEST_F(WriteRecordsTest, FailedRenameLeavesTheTargetAndNoTemporaryFile) {
    // A folder stands where the file should go: the rename over it fails.
    fs::create_directory(m_dir / "out.ban");
    std::ofstream(m_dir / "out.ban" / "keep") << "kept";
    int nNumber = 5;
    EXPECT_FALSE(WriteRecords(m_dir / "out.ban", {"R......\r\n"}, nNumber));
    EXPECT_EQ(nNumber, 5);
    EXPECT_EQ(Files().size(), 1u);
    EXPECT_EQ(ReadFile(m_dir / "out.ban" / "keep"), "kept");
}

}  // namespace
