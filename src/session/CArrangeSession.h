#pragma once

#include "records/CAmountTotal.h"
#include "records/CMessage.h"
#include "records/CRecordChecks.h"
#include "session/CFileCheck.h"
#include "session/CLineMessage.h"
#include "session/CSendExe.h"
#include "settings/CElectrCounter.h"
#include "settings/CPrivateProfile.h"
#include "settings/CSettingsValues.h"
#include "settings/CStartupSettings.h"
#include "documents/CDocumentSet.h"
#include "documents/CReplayPlan.h"
#include "reference/CDirectories.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

class CArrangedFile;
class CRecordLoad;
class IProfileStore;

// Everything the main window holds that needs no window: the settings read at start, the
// directories and check flags, the document set, the counters, and the load and save commands.
// The window asks it what to do and shows what it decides; the command-line checker uses the
// same reads and checks without writing anything.
class CArrangeSession {
public:
    // A message for the operator; nLine is the record's line number, 0 for other messages.
    using MessageSink = LineMessageSink;
    // A check message of the last load with the line number of its record.
    using CLineMessage = ::CLineMessage;

    // Without a profile store the session only loads and checks: no arrangement is stored at a
    // save, and none is there to replay.
    CArrangeSession() = default;
    explicit CArrangeSession(IProfileStore& profile) : m_pProfile(&profile) {}

    // What the window and the command-line checker can ask it to do.

    // Start-up, in the order the window runs it: the settings of strStartDir + "Dolmant.ini"
    // (strStartDir ends with a separator), a warning for every directory without a path, the day
    // counter for today's day of the month (1-31), then the directories themselves; the window
    // ends it with WarnOldBicDirectory. The checker, which numbers nothing, runs the steps but the
    // day counter itself.
    void Startup(const std::string& strStartDir, int nTodayDay, const MessageSink& sink);
    void ReadSettings(const std::string& strStartDir);
    void WarnEmptyPaths(const MessageSink& sink);
    void LoadDirectories(const MessageSink& sink);
    // The warning that the BIC directory loaded is more than 7 days older than today (the local
    // day of its file's modification time); nothing when it is not, or none was loaded.
    void WarnOldBicDirectory(std::chrono::year_month_day today, const MessageSink& sink) const;

    // Reads and checks a whole payment file, replaces the document set with it and names the
    // arranged file after it; then sink gets the check messages in record order, so each stands
    // over the rows it speaks of, and last the warning about bytes after the last CR LF, which
    // form no record, with the line number they would have had. Only a regular file is read.
    // When the file cannot be opened or read to its end, sink gets only
    // "Не могу открыть файл ..." and the set, its log, the messages and the output name stay as
    // they were. Writes nothing.
    bool Load(const std::string& strPath, const MessageSink& sink);
    // The same for a load made earlier, which keeps the records; waits for it to be read.
    bool Load(CRecordLoad& load, const MessageSink& sink);
    // Checks the file of a streamed load as Load does, but keeps none of its records and
    // changes nothing: for a caller that only reports. onRecordMessage gets the check messages in
    // record order as the file streams past, from either of the load's threads, then the warning
    // about bytes after the last whole record; the file's size costs no memory. When the file
    // cannot be opened or read to its end, sink gets only "Не могу открыть файл ..." and nothing
    // is given back (a read that fails part way does so after the messages of the records before).
    std::optional<CFileCheck> Check(CRecordLoad& load, const MessageSink& onRecordMessage,
                                    const MessageSink& sink) const;
    // The open command: Load, and the first folder loaded from becomes PathOut while that
    // setting is empty.
    bool OpenFile(const std::string& strPath, const MessageSink& sink);

    // The operator's arranging of the loaded rows (row indices 0-based). Moves and deletions are
    // logged, so that Undo takes them back one at a time; each is false, and nothing changed, when an
    // index is not a row. A deletion makes the row that took the deleted one's place current.
    bool MoveRow(int nFrom, int nTo);
    bool DeleteRow(int nRow);
    bool Undo();
    void SetCurRow(int nRow) { m_documents.SetCurRow(nRow); }
    // Writes the date text (DDMMYYYY) into the entry date of every record.
    void SetEntryDate(std::string_view strDate) { m_documents.SetEntryDate(strDate); }
    // Applies the pairs of LastArrangement's plan as logged moves and deletions; nothing at all when
    // one does not fit.
    bool ReplayLast(const CReplayPlan& plan) { return m_documents.Replay(plan.m_pairs); }
    // A view of the rows hears of every change through these.
    void AddObserver(IDocumentSetObserver* pObserver) { m_documents.AddObserver(pObserver); }
    void RemoveObserver(IDocumentSetObserver* pObserver) { m_documents.RemoveObserver(pObserver); }

    // The save, once the operator has confirmed it. Under the lock on the settings file itself
    // (CElectrCounter) it finishes what a killed save left in the journal, decides the day by the
    // day clock and reads the counter afresh, refuses a save whose numbers would pass 999999,
    // writes the arranged file beside the loaded one without a name yet, stores the number after
    // the last one used with the day (flushed), writes the journal line as pending, only then
    // gives the file its name and adds the line to the journal; then LastActions and LastNumDocs
    // go to the profile, when it has one. A name the folder cannot hold is refused before the lock
    // is taken.
    // Numbers once stored are never used again: a failure after that leaves a gap. On failure
    // sink gets why, the window's arrangement stays as it was, and nothing more is stored; a
    // failed journal line or profile write is a warning after a save that holds. sink is called
    // only once the lock is let go.
    enum class ESaveResult { Saved, NothingToSave, OutputFailed, CounterFailed };
    ESaveResult Save(const MessageSink& sink);
    // The steps of the save, each just done; a test may stop or kill the process there.
    enum class ESaveStep { Locked, FileWritten, NumbersReserved, JournalPending, FileCommitted, JournalWritten };
    void ObserveSaveSteps(std::function<void(ESaveStep)> observer) { m_saveStepObserver = std::move(observer); }
    // Today's day of the month (1-31) whenever the save asks. Without one the session keeps the day
    // it was started for.
    void SetDayClock(std::function<int()> dayOfMonth) { m_dayClock = std::move(dayOfMonth); }

    // The settings dialog's values, accepted: stored in the settings file, and the folder, the two
    // extensions and the way check messages are shown take effect at once, even when the file cannot
    // be written (sink then gets why). The directory paths serve from the next start, since the
    // directories are loaded only then. False when the file was not written.
    bool ApplySettings(const CSettingsValues& values, const MessageSink& sink);

    // What they can read of it.

    // The folder and the extension the load dialog opens on, and its first filter's description.
    std::string LoadFolder() const;
    const std::string& ExtFromRs() const { return m_values.m_strExtFromRs; }
    std::string LoadFilterDescription() const;

    // The arranged file's full path.
    std::string OutputPath() const;
    // The arranged file's name and full path as the save would use them, and why the folder cannot
    // hold that name (empty when it can). Reserves and writes nothing.
    struct CArrangedName {
        std::string m_strName;
        std::string m_strPath;
        std::error_code m_error;
    };
    CArrangedName ArrangedName() const;
    // The payment file now loaded, as a full path; empty before the first load.
    const std::string& LoadedPath() const { return m_strPayPath; }
    // The check messages of the file now loaded, in record order.
    const std::vector<CLineMessage>& LoadMessages() const { return m_vLoadMessages; }
    // The warning about an unterminated last line of the file now loaded, if it had one.
    const std::optional<CLineMessage>& UnterminatedLine() const { return m_unterminatedLine; }
    // The total of the amounts of the file now loaded, in file order.
    const CAmountTotal& LoadTotal() const { return m_loadTotal; }

    // The program and arguments that tell SendUser that the dispatch is formed; none when the
    // program was not found or SendUser is blank. SendUser is read afresh from the settings file.
    struct CNotification {
        std::string m_strProgram;
        std::vector<std::string> m_vArgs;
        std::optional<CMessage> m_warning;  // when set, shown instead of starting the program
    };
    std::optional<CNotification> Notification(const std::string& strSendExePath) const;

    // The values of the settings file as the settings dialog shows them, read afresh.
    CSettingsValues SettingsValues() const;
    // The arrangement stored at the last save, checked against the rows now loaded: the pairs to
    // replay, or the warning to show instead. A stored text with the right count can only have
    // failed on its pairs, which says that the arrangement does not fit this file.
    CReplayPlan LastArrangement() const;

    const CDocumentSet& Documents() const { return m_documents; }
    const CDirectories& Directories() const { return m_directories; }
    const std::string& StartDir() const { return m_strStartDir; }
    const std::string& PathOut() const { return m_values.m_strPathOut; }
    const std::string& ExtToKonva() const { return m_values.m_strExtToKonva; }
    int ElectrNumber() const { return m_counter.Next(); }
    int LoadedCount() const { return m_nLoadedCount; }
    bool NoCurrencyCheck() const { return m_bNoCurrencyCheck; }
    bool NoBalanceCheck() const { return m_bNoBalanceCheck; }
    // The local day the BIC directory's file was last modified, taken when it loaded; none when
    // it was not loaded or its time could not be read.
    const std::optional<std::chrono::year_month_day>& BicDirectoryDay() const { return m_bicDirectoryDay; }
    // The record checks of a load go to the check report rather than to message boxes.
    bool CheckMessagesAsList() const { return m_values.m_bCheckMessagesAsList; }

private:
    const std::string& DirectoryPath(EDirectory directory) const;
    void TurnCheckOff(EDirectory directory);
    CRecordChecks Checks() const;
    void LearnPathOut();
    int Today() const;
    ESaveResult SaveUnderLock(const std::vector<std::string_view>& records, std::vector<CMessage>& messages);
    std::string JournalLine(const CArrangedFile& file, const std::vector<std::string_view>& records,
                            int nFirstNumber, int nLastNumber) const;
    void AddToJournal(const std::string& strLine, std::vector<CMessage>& messages) const;
    void StoreLastArrangement(std::vector<CMessage>& messages);
    void PassSaveStep(ESaveStep step) const;

    IProfileStore* m_pProfile = nullptr;  // the operator's profile: the last arrangement
    CPrivateProfile m_settings{""};
    std::string m_strStartDir;
    CStartupSettings m_values;  // the folder, the extensions and the directory paths
    bool m_bNoCurrencyCheck = false;
    bool m_bNoBalanceCheck = false;
    CElectrCounter m_counter{""};  // on the settings file; the number the next save begins with
    std::function<int()> m_dayClock;
    CDirectories m_directories;
    std::optional<std::chrono::year_month_day> m_bicDirectoryDay;
    CDocumentSet m_documents;
    std::string m_strOutBase;
    std::string m_strOutDir;
    std::string m_strPayPath;  // the payment file loaded last, as a full path
    int m_nLoadedCount = 0;
    std::vector<CLineMessage> m_vLoadMessages;
    std::function<void(ESaveStep)> m_saveStepObserver;
    std::optional<CLineMessage> m_unterminatedLine;
    CAmountTotal m_loadTotal;
};

// The records of the set in their order, as they stand.
std::vector<std::string_view> RecordsInOrder(const CDocumentSet& documents);

// The warning that the bytes of line nLine, after the last CR LF, were not loaded.
CMessage UnterminatedLineMessage(int nLine);

// "Не могу открыть файл " and the file's name, as the load and the save report it.
CMessage CannotOpenMessage(const std::string& strName);
// The save's: the same, then a line with the full path and the system's reason.
CMessage CannotWriteOutputMessage(const std::string& strName, const std::string& strPath, const std::error_code& error);
// "Не могу записать файл ", the settings file's full path, and a line with the system's reason.
CMessage CannotWriteFileMessage(const std::string& strPath, const std::error_code& error);
// Stores values in the settings file at strIniPath; on failure CannotWriteFileMessage's words.
std::optional<CMessage> StoreSettings(const std::string& strIniPath, const CSettingsValues& values);
// The save of nCount documents would stamp a number above the six digits of CElectrCounter::kLastNumber.
CMessage NumbersExhaustedMessage(std::size_t nCount);
