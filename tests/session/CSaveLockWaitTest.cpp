// The save and the start-up reset while another process holds the settings file's lock.
#include "CSessionTest.h"
#include "platform/CProcessUser.h"
#include "platform/ILockWait.h"
#include "session/CStoreSettings.h"
#include "support/CLockHolderChild.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Hears every wait; gives it up at once, or with m_release lets the holder go and asks until the
// lock is granted (giving up only when it has not been within a bound). A wait that is never asked
// about ends when the watchdog lets the holder go.
class CScriptedLockWait : public ILockWait {
public:
    bool Wait(const CLockHolder& holder, const std::function<bool()>& tryTake) override {
        if (m_pWatchdog != nullptr) {
            m_pWatchdog->Stop();
        }
        m_vHolders.push_back(holder);
        if (!m_release) {
            return false;
        }
        m_release();
        for (const auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
            if (tryTake()) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    CLockWatchdog* m_pWatchdog = nullptr;
    std::function<void()> m_release;
    std::vector<CLockHolder> m_vHolders;
};

class SaveLockWait : public SessionTest {
protected:
    // Starts on nToday with the settings file written by WriteIniWithDirectories (Day=14,
    // ElectrNumber=41) and loads two records; the waits go through m_wait.
    void StartAndLoad(int nToday) {
        m_session.m_pLockWait = &m_wait;
        m_session.Startup(StartDir(), nToday, Sink());
        ASSERT_TRUE(m_session.OpenFile(WritePayments("0412.out", Record('a', "1") + Record('b', "2")), Sink()));
    }
    std::vector<std::string> SortedNames() const {
        std::vector<std::string> vNames = m_folder.Names();
        std::sort(vNames.begin(), vNames.end());
        return vNames;
    }
    // The wait was asked about once, about the settings file and the child that holds it.
    void ExpectAskedOnceAbout(const CLockHolderChild& holder) const {
        ASSERT_EQ(m_wait.m_vHolders.size(), 1u);
        EXPECT_EQ(m_wait.m_vHolders[0].m_strPath, Ini());
        EXPECT_EQ(m_wait.m_vHolders[0].m_nPid, holder.Pid());
        EXPECT_EQ(m_wait.m_vHolders[0].m_strUser, LoginName());
    }

    CScriptedLockWait m_wait;
};

TEST_F(SaveLockWait, SaveGivenUpWritesNothingAndKeepsTheArrangementForTheNextSave) {
    WriteIniWithDirectories();
    StartAndLoad(14);
    const std::vector<std::string> vNamesBefore = SortedNames();
    const std::optional<std::string> strIniBefore = CTempFolder::Read(Ini());
    CLockHolderChild holder(Ini());
    ASSERT_TRUE(holder.Held());
    CLockWatchdog watchdog(holder, 15s);
    m_wait.m_pWatchdog = &watchdog;

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::CounterFailed);
    EXPECT_GE(std::chrono::steady_clock::now() - start, ILockWait::kPatience) << "asked before the patience ran out";
    ExpectAskedOnceAbout(holder);
    EXPECT_EQ(CTempFolder::Read(Ini()), strIniBefore);
    EXPECT_EQ(SortedNames(), vNamesBefore) << "no arranged file, journal or pending line";
    EXPECT_EQ(m_profile.GetString("INI", "LastActions", "none"), "none");
    const std::vector<CSeen> expected = {
        {CannotWriteFileMessage(Ini(), std::make_error_code(std::errc::operation_canceled)), 0}};
    EXPECT_EQ(m_seen, expected);

    watchdog.Stop();
    holder.Release();
    m_seen.clear();
    EXPECT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
    EXPECT_EQ(CTempFolder::Read(m_folder.File("0412.ban")),
              StampRecord(Record('a', "1"), 41) + StampRecord(Record('b', "2"), 42));
    EXPECT_EQ(m_wait.m_vHolders.size(), 1u) << "a free lock is taken without asking";
    EXPECT_TRUE(m_seen.empty());
}

TEST_F(SaveLockWait, LockLetGoWhileWaitingLetsTheSaveFinish) {
    WriteIniWithDirectories();
    StartAndLoad(14);
    CLockHolderChild holder(Ini());
    ASSERT_TRUE(holder.Held());
    CLockWatchdog watchdog(holder, 15s);
    m_wait.m_pWatchdog = &watchdog;
    m_wait.m_release = [&] { holder.Release(); };

    EXPECT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
    EXPECT_EQ(m_wait.m_vHolders.size(), 1u);
    EXPECT_EQ(CTempFolder::Read(m_folder.File("0412.ban")),
              StampRecord(Record('a', "1"), 41) + StampRecord(Record('b', "2"), 42));
    EXPECT_EQ(CPrivateProfile(Ini()).GetInt("Dolmant", "ElectrNumber", -1), 43);
    EXPECT_TRUE(m_seen.empty());
}

// A new day whose reset was given up at start-up is reset by the save.
TEST_F(SaveLockWait, StartupResetGivenUpStoresNothingAndTheSaveResetsTheDay) {
    WriteIniWithDirectories();
    const std::optional<std::string> strIniBefore = CTempFolder::Read(Ini());
    CLockHolderChild holder(Ini());
    ASSERT_TRUE(holder.Held());
    CLockWatchdog watchdog(holder, 15s);
    m_wait.m_pWatchdog = &watchdog;
    m_session.m_pLockWait = &m_wait;
    m_session.Startup(StartDir(), 15, Sink());
    ExpectAskedOnceAbout(holder);
    EXPECT_EQ(CTempFolder::Read(Ini()), strIniBefore);

    watchdog.Stop();
    holder.Release();
    ASSERT_TRUE(m_session.OpenFile(WritePayments("0412.out", Record('a', "1") + Record('b', "2")), Sink()));
    EXPECT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
    EXPECT_EQ(CTempFolder::Read(m_folder.File("0412.ban")),
              StampRecord(Record('a', "1"), 1) + StampRecord(Record('b', "2"), 2));
    EXPECT_EQ(CPrivateProfile(Ini()).GetInt("Dolmant", "Day", -1), 15);
    EXPECT_EQ(CPrivateProfile(Ini()).GetInt("Dolmant", "ElectrNumber", -1), 3);
}

}  // namespace
