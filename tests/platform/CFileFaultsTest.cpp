// What the files of platform/ leave behind when the disk fails at one call: every kind of
// failure injected through the file seam, at each call where it matters.

#include "platform/CAtomicFile.h"
#include "platform/CFileIo.h"
#include "support/CFailingCall.h"
#include "support/CTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace {

struct CFaultCase {
    const char* m_szName;
    EFileOp m_eOp;
    int m_nFrom;
    int m_nErrno;
    const char* m_szAfter;  // the target's content after the attempt
};

std::string PrintCase(const testing::TestParamInfo<CFaultCase>& info) {
    return info.param.m_szName;
}

std::vector<std::string> SortedNames(const CTempFolder& folder) {
    std::vector<std::string> names = folder.Names();
    std::sort(names.begin(), names.end());
    return names;
}

// Writes "new" over "old" the way every output of the package is written; the first failure.
CSystemError ReplaceWithNew(const std::string& strTarget) {
    CAtomicFile file(strTarget);
    CSystemError error = file.Open();
    if (!error) {
        error = file.Append("new");
    }
    if (!error) {
        error = file.Flush();
    }
    return error ? error : file.Commit();
}

class AtomicFileFaultTest : public testing::TestWithParam<CFaultCase> {};

// Until the name is given, a failure leaves the old file whole and no other name; after it, the
// new file stands and the failed folder flush is still reported.
TEST_P(AtomicFileFaultTest, OldFileStaysWholeUntilTheNewOneIsNamed) {
    const CFaultCase& c = GetParam();
    const CTempFolder folder;
    const std::string strTarget = folder.File("0412.ban");
    CTempFolder::Write(strTarget, "old");
    CSystemError error;
    {
        const CFailingCall faults(c.m_eOp, c.m_nFrom, c.m_nErrno);
        error = ReplaceWithNew(strTarget);
    }
    EXPECT_EQ(error.m_error, std::error_code(c.m_nErrno, std::system_category())) << error.Text();
    EXPECT_EQ(CTempFolder::Read(strTarget), c.m_szAfter);
    EXPECT_EQ(SortedNames(folder), std::vector<std::string>{"0412.ban"});
    EXPECT_FALSE(ReplaceWithNew(strTarget)) << "the disk works again";
    EXPECT_EQ(CTempFolder::Read(strTarget), "new");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AtomicFileFaultTest,
    testing::Values(CFaultCase{"OpenReadOnly", EFileOp::Open, 1, EROFS, "old"},
                    CFaultCase{"WriteDiskFull", EFileOp::Write, 1, ENOSPC, "old"},
                    CFaultCase{"WriteBroken", EFileOp::Write, 1, EIO, "old"},
                    CFaultCase{"FileFlushBroken", EFileOp::Flush, 1, EIO, "old"},
                    CFaultCase{"NamingDiskFull", EFileOp::Rename, 1, ENOSPC, "old"},
                    CFaultCase{"FolderFlushBroken", EFileOp::Flush, 2, EIO, "new"}),
    PrintCase);

class DurableWriteFaultTest : public testing::TestWithParam<CFaultCase> {};

// An append that fails is cut back to the old content; the pending file that cannot be written
// whole is not left behind.
TEST_P(DurableWriteFaultTest, AppendKeepsTheOldLinesAndAWholeWriteLeavesNothing) {
    const CFaultCase& c = GetParam();
    const CTempFolder folder;
    const std::string strJournal = folder.File("arrange-journal.log");
    CTempFolder::Write(strJournal, "line 1\n");
    const CFailingCall faults(c.m_eOp, c.m_nFrom, c.m_nErrno);

    const CSystemError appended = AppendDurably(strJournal, "line 2\n");
    EXPECT_EQ(appended.m_error, std::error_code(c.m_nErrno, std::system_category())) << appended.Text();
    EXPECT_EQ(CTempFolder::Read(strJournal), c.m_szAfter);
    const CSystemError written = WriteDurably(folder.File("pending"), "line 2\n");
    EXPECT_EQ(written.m_error, std::error_code(c.m_nErrno, std::system_category())) << written.Text();
    EXPECT_EQ(SortedNames(folder), std::vector<std::string>{"arrange-journal.log"});
}

INSTANTIATE_TEST_SUITE_P(Faults, DurableWriteFaultTest,
                         testing::Values(CFaultCase{"DiskFull", EFileOp::Write, 1, ENOSPC, "line 1\n"},
                                         CFaultCase{"WriteBroken", EFileOp::Write, 1, EIO, "line 1\n"},
                                         // The bytes may be in the file; the caller is told they may not last.
                                         CFaultCase{"FlushBroken", EFileOp::Flush, 1, EIO, "line 1\nline 2\n"}),
                         PrintCase);

// Without faults installed nothing is in the way: the seam costs the programs no behaviour.
TEST(FileFaults, RemovedFaultsLetEveryCallThrough) {
    const CTempFolder folder;
    {
        const CFailingCall faults(EFileOp::Write, 1, ENOSPC);
        EXPECT_TRUE(WriteDurably(folder.File("a"), "x"));
        EXPECT_EQ(faults.Seen(), 1);
    }
    EXPECT_FALSE(WriteDurably(folder.File("a"), "x"));
    EXPECT_EQ(CTempFolder::Read(folder.File("a")), "x");
}

}  // namespace
