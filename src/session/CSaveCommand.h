#pragma once

#include "records/CMessage.h"
#include "settings/CElectrCounter.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

class CArrangedFile;
class CArrangement;
class CCheckContext;

// The save of an arrangement, once the operator has confirmed it. Under the lock on the settings
// file itself (CElectrCounter) it finishes what a killed save left in the journal, decides the day
// and reserves numbers on the counter read afresh, never below today's last journalled number,
// refuses a save whose numbers would pass the six digits, writes the arranged file beside the
// loaded one without a name yet, stores the number after the last one used with the day
// (flushed), writes the journal line as pending, only then gives the file its name and adds the
// line to the journal; then the arrangement is stored as the last one. A name the folder cannot
// hold is refused before the lock is taken. Numbers once stored are never used again: a failure
// after that leaves a gap. On failure the arrangement stays as it was and nothing more is stored;
// a failed journal line or profile write is a warning after a save that holds, and a settings
// file that had gone is made again with a warning.
class CSaveCommand {
public:
    enum class EResult { Saved, NothingToSave, OutputFailed, CounterFailed };
    // The steps of the save, each as it is done.
    enum class EStep { Locked, FileWritten, NumbersReserved, JournalPending, FileCommitted, JournalWritten };
    // How a save ended, and the messages for the operator, in order.
    struct COutcome {
        EResult m_nResult;
        std::vector<CMessage> m_vMessages;
    };
    // The arranged file's name and full path as the save would use them, and why the folder cannot
    // hold that name (empty when it can).
    struct CArrangedName {
        std::string m_strName;
        std::string m_strPath;
        std::error_code m_error;
    };

    // Saves with the settings file, the journal and the output extension of context; now gives the
    // time (seconds since 1970-01-01 00:00 UTC) whenever the save asks: its local day of the month
    // is the counter's day, and the journal's lines are dated with it, so that the two agree. onStep hears of every step just done, so
    // that a test may stop or kill the process there; the program passes none.
    CSaveCommand(const CCheckContext& context, std::function<std::int64_t()> now,
                 std::function<void(EStep)> onStep = {});

    // The start-up reset of the day's counter, after the context has started; the number it gives
    // is the floor of this process's saves. pWait decides whether to go on waiting for a settings
    // file that another program holds locked (none: wait as long as it takes); a reset given up
    // stores nothing and is tried again by the next start or save.
    void StartDay(ILockWait* pWait = nullptr);
    // Reserves and writes nothing.
    CArrangedName ArrangedName(const CArrangement& arrangement) const;
    // The messages are given once the lock is let go. A wait for the lock that pWait gives up
    // fails the save with nothing written, as a settings file that cannot be written does.
    COutcome Save(CArrangement& arrangement, ILockWait* pWait = nullptr);

private:
    EResult SaveUnderLock(const CArrangement& arrangement, const CArrangedName& name, ILockWait* pWait,
                          std::vector<CMessage>& messages);
    EResult NameAndJournal(CArrangedFile& file, const CArrangedName& name, const std::string& strLine,
                           std::vector<CMessage>& messages);
    std::string JournalLine(std::int64_t nNow, const CArrangedFile& file, const CArrangement& arrangement,
                            std::size_t nCount, const CElectrCounter::CReservation& numbers) const;
    // Whether the journal took the line; a warning when it did not.
    bool AddToJournal(const std::string& strLine, std::vector<CMessage>& messages) const;
    int JournalFloor(std::int64_t nNow, std::vector<CMessage>& messages) const;
    std::string JournalPath() const;
    void PassStep(EStep step) const;

    const CCheckContext& m_context;
    std::function<std::int64_t()> m_now;
    std::function<void(EStep)> m_onStep;
    CElectrCounter m_counter{""};  // on the settings file once the day is started
};

// The save's "Не могу открыть файл": the name, then a line with the full path and the system's reason.
CMessage CannotWriteOutputMessage(const std::string& strName, const std::string& strPath, const std::error_code& error);
// The settings file strPath had gone and the save made it again with the settings last seen.
CMessage SettingsRecreatedMessage(const std::string& strPath);
// The save of nCount documents would stamp a number above CElectrCounter::kLastNumber.
CMessage NumbersExhaustedMessage(std::size_t nCount);
