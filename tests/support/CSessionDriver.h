#pragma once

// The check context, the arrangement and the save command put together as the window puts them,
// for the tests that start, load, arrange and save without a window.

#include "session/CArrangement.h"
#include "session/CCheckContext.h"
#include "session/CSaveCommand.h"

#include <functional>
#include <string>

class IProfileStore;

class CSessionDriver {
public:
    // Takes the messages the window would show, in its order: nLine is the line of the record a
    // message is about, 0 for the others.
    using Sink = std::function<void(const CMessage& msg, int nLine)>;

    explicit CSessionDriver(std::function<void(CSaveCommand::EStep)> onStep = {});
    explicit CSessionDriver(IProfileStore& profile, std::function<void(CSaveCommand::EStep)> onStep = {});

    // Start-up in strStartDir with the counter's day nToday (the directories' age is taken from the
    // real date): the context's start and warnings, the counter's day.
    void Startup(const std::string& strStartDir, int nToday, const Sink& sink);
    // The window's load command: the load, its messages, then PathOut learned from its folder.
    bool OpenFile(const std::string& strPath, const Sink& sink);
    // The load alone, PathOut left as it is; the second for a load made earlier.
    bool Load(const std::string& strPath, const Sink& sink);
    bool Load(CRecordLoad& load, const Sink& sink);
    // The save, its messages given to sink.
    CSaveCommand::EResult Save(const Sink& sink);

    CCheckContext m_context;
    CArrangement m_arrangement;
    int m_nToday = 0;  // the day the save command's clock shows: of January of this year, at noon
    ILockWait* m_pLockWait = nullptr;  // how the start-up reset and the save wait for a held lock
    CSaveCommand m_save;
};
