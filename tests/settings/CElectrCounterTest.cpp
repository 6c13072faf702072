#include "settings/CElectrCounter.h"
#include "settings/CSettingsKeys.h"

#include "support/CTempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

namespace {

class ElectrCounter : public testing::Test {
protected:
    CTempFolder m_folder;

    std::string Path() const { return m_folder.File(kSettingsFileName); }
    void Given(const std::string& strBytes) const { CTempFolder::Write(Path(), strBytes); }
    std::optional<std::string> FileBytes() const { return CTempFolder::Read(Path()); }
};

// A settings file that cannot be read whole (here past the bound of whole reads, sparse) is left
// as it stands by the start-up reset, not written over as if it were empty.
TEST_F(ElectrCounter, UnreadableFileIsNotResetOverItsContent) {
    const std::string strHead = "[Dolmant]\r\nDay=5\r\nElectrNumber=14\r\n";
    Given(strHead);
    const std::uintmax_t nSize = (std::uintmax_t{1} << 30) + 1;
    std::filesystem::resize_file(Path(), nSize);
    EXPECT_EQ(CElectrCounter(Path()).StartDay(6), 1);
    EXPECT_EQ(std::filesystem::file_size(Path()), nSize);
    std::ifstream file(Path(), std::ios::binary);
    std::string strRead(strHead.size(), '\0');
    file.read(strRead.data(), static_cast<std::streamsize>(strRead.size()));
    EXPECT_EQ(strRead, strHead);
}

// The day counter: the stored Day against today's day of the month.
struct CDayCase {
    const char* m_szName;
    std::string m_strBefore;
    int m_nToday;
    int m_nNumber;
    std::string m_strAfter;
};

void PrintTo(const CDayCase& c, std::ostream* os) {
    *os << c.m_szName;
}

class DayCounter : public ElectrCounter, public testing::WithParamInterface<CDayCase> {};

TEST_P(DayCounter, RestartsTheNumberOnANewDay) {
    const CDayCase& c = GetParam();
    Given(c.m_strBefore);
    EXPECT_EQ(CElectrCounter(Path()).StartDay(c.m_nToday), c.m_nNumber);
    EXPECT_EQ(FileBytes(), c.m_strAfter);
}

INSTANTIATE_TEST_SUITE_P(Days, DayCounter, testing::Values(
    // The same day of the month, whatever the month: the numbering goes on.
    CDayCase{"SameDay", "[Dolmant]\r\nDay=5\r\nElectrNumber=14\r\n", 5, 14, "[Dolmant]\r\nDay=5\r\nElectrNumber=14\r\n"},
    CDayCase{"NextDay", "[Dolmant]\r\nDay=5\r\nElectrNumber=14\r\n", 6, 1, "[Dolmant]\r\nDay=6\r\nElectrNumber=1\r\n"},
    CDayCase{"StoredWithLeadingZero", "[Dolmant]\r\nDay=05\r\nElectrNumber=14\r\n", 5, 14,
             "[Dolmant]\r\nDay=05\r\nElectrNumber=14\r\n"},
    CDayCase{"MissingDay", "[Dolmant]\r\nElectrNumber=14\r\n", 31, 1, "[Dolmant]\r\nElectrNumber=1\r\nDay=31\r\n"},
    CDayCase{"NonNumericDay", "[Dolmant]\r\nDay=x\r\nElectrNumber=14\r\n", 5, 1, "[Dolmant]\r\nDay=5\r\nElectrNumber=1\r\n"},
    CDayCase{"MissingNumberSameDay", "[Dolmant]\r\nDay=5\r\n", 5, 1, "[Dolmant]\r\nDay=5\r\n"},
    CDayCase{"NonNumericNumberSameDay", "[Dolmant]\r\nDay=5\r\nElectrNumber=x\r\n", 5, 0,
             "[Dolmant]\r\nDay=5\r\nElectrNumber=x\r\n"},
    CDayCase{"ByteOrderMarkFirst", "\xEF\xBB\xBF[Dolmant]\r\nDay=5\r\nElectrNumber=14\r\n", 5, 14,
             "\xEF\xBB\xBF[Dolmant]\r\nDay=5\r\nElectrNumber=14\r\n"},
    CDayCase{"ByteOrderMarkKeptByTheReset", "\xEF\xBB\xBF[Dolmant]\r\nDay=4\r\nElectrNumber=14\r\n", 5, 1,
             "\xEF\xBB\xBF[Dolmant]\r\nDay=5\r\nElectrNumber=1\r\n"},
    CDayCase{"OtherLinesKept", "; counter\r\n[NSI]\r\nBIK=/b\r\n[Dolmant]\r\nDay=4\r\n", 5, 1,
             "; counter\r\n[NSI]\r\nBIK=/b\r\n[Dolmant]\r\nDay=5\r\nElectrNumber=1\r\n"}));

// Each save stores the number after its last one; every start of the same day goes on from there.
TEST_F(ElectrCounter, NumberingRunsOnOverTheSavesOfADay) {
    const auto save = [&](int nToday, int nCount) {
        CElectrCounter counter(Path());
        CElectrCounter::CReservation numbers = counter.Reserve(static_cast<std::size_t>(nCount), nToday);
        EXPECT_FALSE(numbers.Refusal());
        EXPECT_EQ(numbers.Next(), numbers.First() + nCount);
        EXPECT_FALSE(numbers.Store());
        return numbers.First();
    };
    EXPECT_EQ(CElectrCounter(Path()).StartDay(5), 1);
    EXPECT_FALSE(FileBytes()) << "the start-up reset made the file";
    EXPECT_EQ(save(5, 3), 1);
    EXPECT_EQ(FileBytes(), "[Dolmant]\r\nDay=5\r\nElectrNumber=4\r\n");
    EXPECT_EQ(CElectrCounter(Path()).StartDay(5), 4);
    EXPECT_EQ(save(5, 4), 4);
    EXPECT_EQ(CElectrCounter(Path()).StartDay(5), 8);
    EXPECT_EQ(FileBytes(), "[Dolmant]\r\nDay=5\r\nElectrNumber=8\r\n");
    EXPECT_EQ(save(6, 2), 1) << "a save on the next day starts it, whatever the start-up saw";
    EXPECT_EQ(FileBytes(), "[Dolmant]\r\nDay=6\r\nElectrNumber=3\r\n");
}

// Set back by hand on the same day, the counter never hands out the numbers this process used:
// the floor is the start-up number, then the number after each save's last.
TEST_F(ElectrCounter, FloorOfTheSameDayCounts) {
    struct CCase {
        int m_nFloorDay;  // the day the counter started with 10
        int m_nSaveDay;
        int m_nFirst;
    };
    // A file set back to an earlier day (6 to 5) does not restart the numbers of this process's day.
    for (const CCase& c : {CCase{5, 5, 10}, CCase{4, 5, 3}, CCase{6, 6, 10}}) {
        Given("[Dolmant]\r\nDay=" + std::to_string(c.m_nFloorDay) + "\r\nElectrNumber=10\r\n");
        CElectrCounter counter(Path());
        ASSERT_EQ(counter.StartDay(c.m_nFloorDay), 10);
        Given("[Dolmant]\r\nDay=5\r\nElectrNumber=3\r\n");
        EXPECT_EQ(counter.Reserve(1, c.m_nSaveDay).First(), c.m_nFirst) << c.m_nFloorDay << " " << c.m_nSaveDay;
    }

    CElectrCounter counter(Path());
    counter.StartDay(5);
    ASSERT_FALSE(counter.Reserve(4, 5).Store());
    EXPECT_EQ(counter.Next(), 7);
    Given("[Dolmant]\r\nDay=5\r\nElectrNumber=3\r\n");
    EXPECT_EQ(counter.Reserve(1, 5).First(), 7) << "the numbers of the last save";
}

TEST_F(ElectrCounter, UnwritableFileStillStartsAtOne) {
    std::filesystem::create_directory(Path());
    EXPECT_EQ(CElectrCounter(Path()).StartDay(5), 1);
    CElectrCounter counter(Path());
    const CElectrCounter::CReservation numbers = counter.Reserve(1, 5);
    ASSERT_TRUE(numbers.Refusal());
    EXPECT_EQ(numbers.Refusal()->m_error.m_error, std::errc::is_a_directory);
    EXPECT_EQ(numbers.Refusal()->m_error.m_strPath, Path());
}

TEST(ElectrCounterLimit, SixDigitsAtMost) {
    struct CCase {
        int m_nFirst;
        std::size_t m_nCount;
        bool m_bFits;
    };
    for (const CCase& c : {CCase{1, 999999, true}, CCase{1, 1000000, false}, CCase{999999, 1, true},
                           CCase{999999, 2, false}, CCase{1000000, 0, true}, CCase{2147483647, 1, false}}) {
        EXPECT_EQ(FitsTheDay(c.m_nFirst, c.m_nCount), c.m_bFits) << c.m_nFirst << " + " << c.m_nCount;
    }
}

// Whether another holder could take the lock on the settings file now.
bool LockIsFree(const std::string& strPath) {
    const int fd = ::open(strPath.c_str(), O_RDONLY);
    const bool bFree = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return bFree;
}

// The lock is held from the reservation until it goes, so that what the numbers stamp is written
// under the same hold; a refusal lets it go at once and stores nothing.
TEST_F(ElectrCounter, ReservationHoldsTheLockUntilItGoes) {
    Given("[Dolmant]\r\nDay=5\r\nElectrNumber=999997\r\n");
    CElectrCounter counter(Path());
    {
        const CElectrCounter::CReservation numbers = counter.Reserve(3, 5);
        ASSERT_FALSE(numbers.Refusal());
        EXPECT_EQ(numbers.First(), 999997);
        EXPECT_EQ(numbers.Next(), 1000000);
        EXPECT_FALSE(LockIsFree(Path()));
    }
    EXPECT_TRUE(LockIsFree(Path()));
    EXPECT_EQ(FileBytes(), "[Dolmant]\r\nDay=5\r\nElectrNumber=999997\r\n") << "reserved, not stored";

    const CElectrCounter::CReservation numbers = counter.Reserve(4, 5);
    ASSERT_TRUE(numbers.Refusal());
    EXPECT_FALSE(numbers.Refusal()->m_error);
    EXPECT_EQ(numbers.Refusal()->m_nCount, 4u);
    EXPECT_TRUE(LockIsFree(Path()));
    EXPECT_EQ(FileBytes(), "[Dolmant]\r\nDay=5\r\nElectrNumber=999997\r\n");
}

// A copy holding the counter keeps out a copy that reaches the same file through a symbolic or a
// hard link, until it lets go.
TEST_F(ElectrCounter, LinksToTheFileShareItsLock) {
    Given("[Dolmant]\r\nDay=5\r\nElectrNumber=7\r\n");
    const std::filesystem::path symbolic = m_folder.Path() / "linked.ini";
    const std::filesystem::path hard = m_folder.Path() / "hard.ini";
    std::filesystem::create_symlink(Path(), symbolic);
    std::filesystem::create_hard_link(Path(), hard);
    for (const std::filesystem::path& link : {symbolic, hard}) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            CElectrCounter counter(link.string());
            CElectrCounter::CReservation numbers = counter.Reserve(1, 5);
            char c = numbers.Refusal() ? 'f' : 'x';
            [[maybe_unused]] const ssize_t n = ::write(fds[1], &c, 1);
            ::usleep(300 * 1000);
            ::_exit(numbers.Store() ? 1 : 0);
        }
        char c = 0;
        ASSERT_EQ(::read(fds[0], &c, 1), 1);
        ASSERT_EQ(c, 'x');
        CElectrCounter counter(Path());
        const CElectrCounter::CReservation numbers = counter.Reserve(1, 5);
        ASSERT_FALSE(numbers.Refusal());
        EXPECT_EQ(numbers.First(), link == symbolic ? 8 : 9) << "went on before the copy let go";
        int nStatus = 0;
        ::waitpid(pid, &nStatus, 0);
        EXPECT_EQ(nStatus, 0);
        ::close(fds[0]);
        ::close(fds[1]);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(symbolic));
    EXPECT_EQ(std::filesystem::hard_link_count(Path()), 2u);
}


}  // namespace
