/*
 * Tests for reading files into a growing CByteBlock. A regular file is read whole and appended
 * after whatever the block already held. Anything that is not a regular file fails at "open" and
 * leaves the block empty. A file that would push the block past kWholeReadBound is refused with
 * TooLarge before a byte lands. Each fixture test works in its own temporary folder, which is
 * removed afterwards, and the last test checks Append across many growths and that a move keeps
 * the buffer.
 */
#include "platform/CFileIo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

class ByteBlockFile : public testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // A random suffix stops concurrent runs from sharing, or removing, each other's folder.
        m_dir = fs::temp_directory_path() / ("byte-block-" + std::to_string(random()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    // Writes in binary so every byte, NUL included, lands as given, and returns the path in the
    // string form ReadRegularFile takes.
    std::string Write(const std::string& strName, const std::string& strBytes) const {
        std::ofstream((m_dir / strName), std::ios::binary) << strBytes;
        return (m_dir / strName).string();
    }
    fs::path m_dir;
};

TEST_F(ByteBlockFile, ReadsARegularFileWholeAfterWhatTheBlockHeld) {
    // Three MiB of seeded pseudo-random bytes, zeros among them, so a read that stopped at a NUL
    // or after one buffer would not match; seed 7 makes a failure repeat.
    std::string strBytes(3 << 20, '\0');
    std::mt19937 random(7);
    for (char& c : strBytes) {
        c = static_cast<char>(random());
    }
    CByteBlock block;
    block.Append("head");
    EXPECT_FALSE(ReadRegularFile(Write("big", strBytes), block));
    EXPECT_EQ(block.View(), "head" + strBytes);
    // An empty file is no error and adds nothing.
    CByteBlock empty;
    EXPECT_FALSE(ReadRegularFile(Write("empty", ""), empty));
    EXPECT_EQ(empty.Size(), 0u);
}

// None of these may block or run on for ever; each fails as a file that cannot be opened.
TEST_F(ByteBlockFile, RefusesAnythingButARegularFile) {
    const std::string strFifo = (m_dir / "fifo").string();
    // Opening a FIFO for reading waits for a writer and /dev/zero never ends, so a plain
    // open-and-read loop would hang on these; the folder and the missing path must fail the same
    // way.
    ASSERT_EQ(::mkfifo(strFifo.c_str(), 0600), 0);
    for (const std::string& strPath : {strFifo, std::string("/dev/zero"), std::string("/dev/null"), m_dir.string(),
                                       (m_dir / "missing").string()}) {
        CByteBlock block;
        EXPECT_EQ(ReadRegularFile(strPath, block).m_strCall, "open") << strPath;
        EXPECT_EQ(block.Size(), 0u) << strPath;
    }
}

// A file read whole that would hold more than the bound is refused before anything is read or
// reserved, counting what the block held already; the files are sparse.
TEST_F(ByteBlockFile, WholeReadsPastTheBoundAreRefused) {
    const std::string strHuge = Write("huge", "x");
    // resize_file leaves a hole, so the file claims kWholeReadBound + 1 bytes without the disk
    // holding them.
    fs::resize_file(strHuge, kWholeReadBound + 1);
    CByteBlock block;
    EXPECT_EQ(ReadRegularFile(strHuge, block).m_error, EFileRefusal::TooLarge);
    EXPECT_EQ(block.Size(), 0u);
    EXPECT_EQ(ReadWholeFile(strHuge).Error().m_error, EFileRefusal::TooLarge);

    // The file alone fits, but (kWholeReadBound - 3) plus the 4 bytes of "head" is one over the
    // bound.
    fs::resize_file(strHuge, kWholeReadBound - 3);
    CByteBlock held;
    held.Append("head");
    EXPECT_EQ(ReadRegularFile(strHuge, held).m_error, EFileRefusal::TooLarge);
    EXPECT_EQ(held.View(), "head");
    EXPECT_EQ(std::error_code(EFileRefusal::TooLarge).message(), "файл слишком велик");
}

TEST(ByteBlock, AppendKeepsEveryByteThroughGrowth) {
    CByteBlock block;
    std::string strExpected;
    for (int i = 0; i < 5000; ++i) {
        const std::string strPiece = std::to_string(i) + std::string(static_cast<std::size_t>(i % 700), 'x') + '\0';
        block.Append(strPiece);
        strExpected += strPiece;
    }
    EXPECT_EQ(block.View(), strExpected);
    const char* pBefore = block.Data();
    // Moving a block must hand over its buffer, not copy it, so the data pointer stays the same.
    const CByteBlock moved = std::move(block);
    EXPECT_EQ(moved.Data(), pBefore) << "a moved block keeps its bytes where they were";
}

}  // namespace
