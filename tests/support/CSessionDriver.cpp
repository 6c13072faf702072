/*
 * Drives a check session without a window. Startup comes first: it sets the counter's day, starts
 * the context and starts the save command's day. After that, OpenFile or Load puts loaded records
 * into the arrangement, and Save writes it through the save command. Each step passes to the
 * caller's sink the messages the window would show, with a record line or 0.
 */
#include "support/CSessionDriver.h"

#include "session/CDirectoryAge.h"

#include <cstdint>
#include <ctime>
#include <utility>

namespace {

// Noon, local time, of day nDay of January of this year: a month that has every day.
std::int64_t NoonOfDay(int nDay) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // The month stays 0 (January), so nDay 31 gives January 31; mktime with tm_isdst -1 works out
    // the zone's offset itself.
    std::tm day{};
    day.tm_year = local.tm_year;
    day.tm_mday = nDay;
    day.tm_hour = 12;
    day.tm_isdst = -1;
    return std::mktime(&day);
}

}  // namespace

// The save clock reads m_nToday on each call, so a test can change the day after construction.
CSessionDriver::CSessionDriver(std::function<void(CSaveCommand::EStep)> onStep)
    : m_save(m_context, [this] { return NoonOfDay(m_nToday); }, std::move(onStep)) {}

CSessionDriver::CSessionDriver(IProfileStore& profile, std::function<void(CSaveCommand::EStep)> onStep)
    : m_arrangement(profile), m_save(m_context, [this] { return NoonOfDay(m_nToday); }, std::move(onStep)) {}

void CSessionDriver::Startup(const std::string& strStartDir, int nToday, const Sink& sink) {
    m_nToday = nToday;
    m_context.Start(strStartDir, LocalDay(std::time(nullptr)));
    m_save.StartDay(m_pLockWait);
    for (const CMessage& msg : m_context.StartupWarnings()) {
        sink(msg, 0);
    }
}

bool CSessionDriver::OpenFile(const std::string& strPath, const Sink& sink) {
    if (!Load(strPath, sink)) {
        return false;
    }
    // PathOut is learned only after a successful load, from the folder of the file just loaded.
    m_context.LearnPathOut(m_arrangement.Loaded().Folder());
    return true;
}

bool CSessionDriver::Load(const std::string& strPath, const Sink& sink) {
    CRecordLoad load(strPath, ERecordKeeping::Keep);
    return Load(load, sink);
}

bool CSessionDriver::Load(CRecordLoad& load, const Sink& sink) {
    CLoadResult result = m_context.Load(load);
    if (result.m_failure) {
        sink(*result.m_failure, 0);
        return false;
    }
    m_arrangement.Load(std::move(result));
    for (const CLineMessage& message : LoadMessages(m_arrangement.Loaded())) {
        sink(message.m_msg, message.m_nLine);
    }
    return true;
}

CSaveCommand::EResult CSessionDriver::Save(const Sink& sink) {
    const CSaveCommand::COutcome outcome = m_save.Save(m_arrangement, m_pLockWait);
    for (const CMessage& msg : outcome.m_vMessages) {
        sink(msg, 0);
    }
    return outcome.m_nResult;
}
