/*
 * Checks how records are stamped and saved. StampRecord writes a six-digit running number into a
 * record and replaces three byte values. File names come from a title, and SHA-256 digests are
 * computed. WriteRecords saves stamped records through CArrangedFile, which writes under a
 * temporary name and shows the target only on commit. An earlier file keeps its mode and group,
 * one owned by another user is refused, and the caller's number changes only on success.
 */
#include "records/CArrangedFile.h"
#include "records/CRecordWriter.h"
#include "records/CSha256.h"
#include "support/CWriteRecords.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// The number is padded with zeros to six digits and only its first six characters fit, so 1234567
// gives 123456.
TEST(StampRecord, NumberGoesIntoCharactersTwoToSeven) {
    const std::string record = "X999999" "01032006" "rest\r\n";
    EXPECT_EQ(StampRecord(record, 41), "X000041" "01032006" "rest\r\n");
    EXPECT_EQ(StampRecord(record, 1234567), "X123456" "01032006" "rest\r\n");
    EXPECT_EQ(StampRecord(record, 0), "X000000" "01032006" "rest\r\n");
}

TEST(StampRecord, ThreeLettersAreReplacedEverywhere) {
    // The test expects the bytes \xFC, \xF1 and \xF0 to become N, e and E wherever they stand,
    // while other bytes such as \xE0\xAE pass unchanged.
    const std::string record = "\xFC" "000000" "\xF1\xF0\xFC" "\xE0\xAE" "\xF0\r\n";
    EXPECT_EQ(StampRecord(record, 7), "N000007" "eEN" "\xE0\xAE" "E\r\n");
}

// Stamping stops at the record's end: "\r\n" has room for only the first "0" of "000042".
TEST(StampRecord, ShortRecordIsStampedAsFarAsItReaches) {
    EXPECT_EQ(StampRecord("\r\n", 42), "\r0");
    EXPECT_EQ(StampRecord("abcd", 123456), "a123");
    EXPECT_EQ(StampRecord("", 5), "");
}

// Only "/" separates folders here: a backslash is a character of the name.
TEST(FileNames, TitleAndOutputName) {
    struct CCase { const char* m_szPath; const char* m_szOutput; };
    for (const CCase& c : {CCase{"D:\\PAY\\0412.out", "D:\\PAY\\0412.ban"}, CCase{"/pay/a\\x.out", "a\\x.ban"},
                           CCase{"/pay/0412.out", "0412.ban"}, CCase{"/pay/0412", "0412.ban"}, CCase{"a.b.out", "a.b.ban"},
                           CCase{"/pay.d/plain", "plain.ban"}}) {
        // The part after the last dot of the name is replaced, or ".ban" is added when there is
        // none; a dot in a folder, as in "/pay.d/plain", is no extension.
        EXPECT_EQ(OutputFileName(FileTitle(c.m_szPath), "ban"), c.m_szOutput) << c.m_szPath;
    }
}

// The expected values are the digests of the empty input, of "abc" given in two parts, and of a
// million 'a' alone, so HexDigest must start a fresh hash after each report.
TEST(Sha256, KnownDigests) {
    CSha256 sha256;
    EXPECT_EQ(sha256.HexDigest(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    sha256.Add("a");
    sha256.Add("bc");
    EXPECT_EQ(sha256.HexDigest(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    sha256.Add(std::string(1000000, 'a'));
    EXPECT_EQ(sha256.HexDigest(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// The views point into records, which must outlive them.
std::vector<std::string_view> Views(const std::vector<std::string>& records) {
    return {records.begin(), records.end()};
}

class WriteRecordsTest : public testing::Test {
protected:
    // Leftovers of an earlier run are cleared so Names sees only what this test creates.
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("writer-test-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_dir)) {
            names.push_back(entry.path().filename().string());
        }
        // Sorted so comparisons do not depend on directory order.
        std::sort(names.begin(), names.end());
        return names;
    }
    bool Write(const std::string& strName, const std::vector<std::string>& records, int& nNumber) const {
        return WriteRecords(m_dir / strName, Views(records), nNumber);
    }
    fs::path m_dir;
};

TEST_F(WriteRecordsTest, WritesStampedRecordsInOrderAndAdvancesTheNumber) {
    const std::vector<std::string> records = {"A......x\xFC\r\n", "B......y\r\n", "C......z\xF1\r\n"};
    int nNumber = 41;
    ASSERT_TRUE(Write("0412.ban", records, nNumber));
    EXPECT_EQ(nNumber, 44);
    EXPECT_EQ(ReadFile(m_dir / "0412.ban"), "A000041xN\r\nB000042y\r\nC000043ze\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"0412.ban"});
    // Stamping leaves the caller's own records unchanged.
    EXPECT_EQ(records[0], "A......x\xFC\r\n");
}

// The user's own earlier file passes on its mode and group; another user's is not replaced.
TEST_F(WriteRecordsTest, ReplacesOnlyAnEarlierFileOfTheUsersKeepingItsModeAndGroup) {
    std::ofstream(m_dir / "out.ban") << "old contents that are longer than the new ones\r\n";
    fs::permissions(m_dir / "out.ban", fs::perms::owner_read | fs::perms::owner_write);
    // Giving the file to group 4322 needs root; without it only contents and mode are checked.
    const bool bMayGiveAway = ::geteuid() == 0 && ::chown((m_dir / "out.ban").c_str(), ::geteuid(), 4322) == 0;
    int nNumber = 1;
    ASSERT_TRUE(Write("out.ban", {"R......\r\n"}, nNumber));
    EXPECT_EQ(ReadFile(m_dir / "out.ban"), "R000001\r\n");
    struct stat after {};
    ASSERT_EQ(::stat((m_dir / "out.ban").c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_EQ(Names(), std::vector<std::string>{"out.ban"});
    if (!bMayGiveAway) {
        return;
    }
    EXPECT_EQ(after.st_gid, 4322u);
    ASSERT_EQ(::chown((m_dir / "out.ban").c_str(), 4321, 4322), 0);
    // Once another user owns the file the save is refused, its contents stay, and the number keeps
    // the 2 it reached after the first save.
    EXPECT_FALSE(Write("out.ban", {"S......\r\n"}, nNumber));
    EXPECT_EQ(ReadFile(m_dir / "out.ban"), "R000001\r\n");
    EXPECT_EQ(nNumber, 2);
}

TEST_F(WriteRecordsTest, EmptySetWritesAnEmptyFile) {
    int nNumber = 9;
    ASSERT_TRUE(Write("out.ban", {}, nNumber));
    EXPECT_EQ(nNumber, 9);
    EXPECT_EQ(ReadFile(m_dir / "out.ban"), "");
}

TEST_F(WriteRecordsTest, FailureLeavesNoFileAndTheNumberAsItWas) {
    int nNumber = 5;
    EXPECT_FALSE(Write("missing-folder/out.ban", {"R......\r\n"}, nNumber));
    EXPECT_EQ(nNumber, 5);
    EXPECT_TRUE(Names().empty());
}

TEST_F(WriteRecordsTest, FailedRenameLeavesTheTargetAndNoTemporaryFile) {
    // A folder stands where the file should go: the rename over it fails.
    fs::create_directory(m_dir / "out.ban");
    std::ofstream(m_dir / "out.ban" / "keep") << "kept";
    int nNumber = 5;
    EXPECT_FALSE(Write("out.ban", {"R......\r\n"}, nNumber));
    EXPECT_EQ(nNumber, 5);
    // Only the folder remains, so no temporary file outlives the failed rename.
    EXPECT_EQ(Names(), std::vector<std::string>{"out.ban"});
    EXPECT_EQ(ReadFile(m_dir / "out.ban" / "keep"), "kept");
}

// Until it is committed the file has no name beside the earlier one, and dropped it leaves nothing.
TEST_F(WriteRecordsTest, UncommittedFileIsNeverSeen) {
    std::ofstream(m_dir / "out.ban") << "earlier";
    const std::vector<std::string> records(3000, std::string(212, 'r') + "\r\n");
    {
        CArrangedFile file(m_dir / "out.ban");
        // Open, Write and Commit return false on success, hence ASSERT_FALSE.
        ASSERT_FALSE(file.Open());
        ASSERT_FALSE(file.Write(Views(records), 1));
        EXPECT_EQ(Names(), std::vector<std::string>{"out.ban"});
        EXPECT_EQ(ReadFile(m_dir / "out.ban"), "earlier");
    }
    // Leaving the block destroys the file without Commit, and only the earlier file is left.
    EXPECT_EQ(Names(), std::vector<std::string>{"out.ban"});
    EXPECT_EQ(ReadFile(m_dir / "out.ban"), "earlier");
}

TEST_F(WriteRecordsTest, CommittedFileCarriesTheDigestOfItsBytes) {
    const std::vector<std::string> records = {"A......\r\n", "B......\r\n"};
    CArrangedFile file(m_dir / "out.ban");
    ASSERT_FALSE(file.Open());
    ASSERT_FALSE(file.Write(Views(records), 7));
    ASSERT_FALSE(file.Commit());
    CSha256 sha256;
    sha256.Add(ReadFile(m_dir / "out.ban"));
    // The reported digest must equal one taken over the file read back.
    EXPECT_EQ(file.Sha256(), sha256.HexDigest());
    EXPECT_EQ(ReadFile(m_dir / "out.ban"), "A000007\r\nB000008\r\n");
}

// What killed saves of arranged files left under temporary names goes with the next save into
// their folder; names of another form stay.
TEST_F(WriteRecordsTest, NextSaveRemovesTheTemporaryFilesOfArrangedFiles) {
    // Only names made of the target name, a dot, sixteen hexadecimal digits and ".tmp" are
    // removed. "keep" is no such tag, the "g" makes the last name not hexadecimal, and "other.ban"
    // belongs to another target.
    for (const char* szName : {"out.ban.0123456789abcdef.tmp", "out.ban.fedcba9876543210.tmp", "out.ban.keep.tmp",
                               "other.ban.0123456789abcdef.tmp", "out.ban.0123456789abcdeg.tmp"}) {
        std::ofstream(m_dir / szName) << "part of a file";
    }
    int nNumber = 1;
    ASSERT_TRUE(Write("out.ban", {"R......\r\n"}, nNumber));
    EXPECT_EQ(Names(), (std::vector<std::string>{"out.ban", "out.ban.0123456789abcdeg.tmp", "out.ban.keep.tmp"}));
}

}  // namespace
