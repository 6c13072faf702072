#pragma once

#include "records/CMessage.h"
#include "settings/CElectrCounter.h"

#include <cstddef>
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
// and reserves numbers on the counter read afresh, refuses a save whose numbers would pass the six digits, writes the
// arranged file beside the loaded one without a name yet, stores the number after the last one
// used with the day (flushed), writes the journal line as pending, only then gives the file its
// name and adds the line to the journal; then the arrangement is stored as the last one. A name
// the folder cannot hold is refused before the lock is taken. Numbers once stored are never used
// again: a failure after that leaves a gap. On failure the arrangement stays as it was and nothing
// more is stored; a failed journal line or profile write is a warning after a save that holds.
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

    // Saves with the settings file, the journal and the output extension of context; today gives
    // the day of the month (1-31) whenever the save asks. onStep hears of every step just done, so
    // that a test may stop or kill the process there; the program passes none.
    CSaveCommand(const CCheckContext& context, std::function<int()> today,
                 std::function<void(EStep)> onStep = {});

    // The start-up reset of the day's counter, after the context has started; the number it gives
    // is the floor of this process's saves.
    void StartDay();
    // Reserves and writes nothing.
    CArrangedName ArrangedName(const CArrangement& arrangement) const;
    // The messages are given once the lock is let go.
    COutcome Save(CArrangement& arrangement);

private:
    EResult SaveUnderLock(const CArrangement& arrangement, const CArrangedName& name, std::vector<CMessage>& messages);
    EResult NameAndJournal(CArrangedFile& file, const CArrangedName& name, const std::string& strLine,
                           std::vector<CMessage>& messages);
    std::string JournalLine(const CArrangedFile& file, const CArrangement& arrangement, std::size_t nCount,
                            const CElectrCounter::CReservation& numbers) const;
    // Whether the journal took the line; a warning when it did not.
    bool AddToJournal(const std::string& strLine, std::vector<CMessage>& messages) const;
    std::string JournalPath() const;
    void PassStep(EStep step) const;

    const CCheckContext& m_context;
    std::function<int()> m_today;
    std::function<void(EStep)> m_onStep;
    CElectrCounter m_counter{""};  // on the settings file once the day is started
};

// The save's "Не могу открыть файл": the name, then a line with the full path and the system's reason.
CMessage CannotWriteOutputMessage(const std::string& strName, const std::string& strPath, const std::error_code& error);
// The save of nCount documents would stamp a number above CElectrCounter::kLastNumber.
CMessage NumbersExhaustedMessage(std::size_t nCount);
