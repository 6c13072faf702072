/*
 * Implements the session's start-up, payment-file loads, settings and operator messages. Startup
 * reads the settings file, turns off checks whose directory has no path, starts the day counter
 * and loads each directory, so the check flags exist before any load. Every load and check builds
 * its record checks afresh from the loaded directories and the two flags, and hands them to a
 * CRecordLoad. Load replaces the document set and the load's messages only after the read
 * succeeds, while Check reports without keeping anything. The free functions at the end build the
 * message texts shared with the save and the window.
 */
#include "session/CArrangeSession.h"

#include "session/CDirectoryAge.h"
#include "session/CRecordLoad.h"
#include "settings/CElectrCounter.h"
#include "settings/CSettingsKeys.h"
#include "settings/IProfileStore.h"
#include "records/CRecordWriter.h"

#include <filesystem>
#include <utility>

namespace {

// The caption of every empty-path warning sent by WarnEmptyPaths.
constexpr const char* kNoPathCaption = "Не указан путь у файлу";

// Ties one directory to its two texts, so the warning loop and the load loop can look up the same
// wording.
struct CDirectorySetting {
    EDirectory m_nDirectory;
    const char* m_szNoPathText;     // the warning when its path is empty
    const char* m_szCannotLoadText; // the message when its file cannot be opened
};

// In the order of the start-up warnings: currency codes, balance accounts, BIC, closed accounts.
constexpr CDirectorySetting kWarningOrder[] = {
    {EDirectory::CurrencyCodes, "Файл со списком валют не указан! Проверка на код валюты будет отключена.",
     "Не могу загрузить файл кодов валют! Файл: "},
    {EDirectory::BalanceAccounts,
     "Файл со списком балансовых счетов 2-го порядка не указан! Проверка на балансовые счета будет отключена.",
     "Не могу загрузить файл балансовый счетов! Файл: "},
    {EDirectory::BicDirectory, "Файл со списком БИКов не указан! Проверка на БИК будет отключена.",
     "Не могу загрузить файл с БИКами! Файл: "},
    {EDirectory::ClosedAccounts,
     "Файл со списком закртытых счетов не указан! Проверка на закрытые счета будет отключена.",
     "Не могу загрузить файл закрытых счетов! Файл: "},
};

// The order in which the directories load.
constexpr EDirectory kLoadOrder[] = {EDirectory::CurrencyCodes, EDirectory::BalanceAccounts,
                                     EDirectory::ClosedAccounts, EDirectory::BicDirectory};

// The warning about the bytes after the last of nRecords whole records, when there are any.
std::optional<CLineMessage> UnterminatedLineAfter(int nRecords, bool bUnterminated) {
    // A file that ends with CR LF, or has no bytes after the last record, gets no warning.
    if (!bUnterminated) {
        return std::nullopt;
    }
    return CLineMessage{nRecords + 1, UnterminatedLineMessage(nRecords + 1)};
}

// Each of the four EDirectory values has an entry in kWarningOrder, so the loop finds it; the
// return after the loop only gives every path a result.
const CDirectorySetting& SettingOf(EDirectory directory) {
    for (const CDirectorySetting& setting : kWarningOrder) {
        if (setting.m_nDirectory == directory) {
            return setting;
        }
    }
    return kWarningOrder[0];
}

// The same six bytes IsTrimSpace treats as white space, so SendUser splits on what the lookups
// trim.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Splits on runs of blanks and never yields an empty word: "  u1\tu2 " gives "u1" and "u2".
std::vector<std::string> Words(const std::string& strText) {
    std::vector<std::string> words;
    std::string word;
    // The appended space ends the last word, which would otherwise never be pushed.
    for (const char c : strText + ' ') {
        if (!IsBlank(c)) {
            word += c;
        } else if (!word.empty()) {
            // Moves the word out and leaves it empty for the next one.
            words.push_back(std::exchange(word, {}));
        }
    }
    return words;
}

// The folder part of a path, its separator kept.
std::string FolderOf(const std::string& strPath) {
    // Only '/' is looked for, so a path without one gives an empty folder; "/data/pay/a.txt" gives
    // "/data/pay/".
    const std::size_t nSlash = strPath.find_last_of('/');
    return nSlash == std::string::npos ? std::string() : strPath.substr(0, nSlash + 1);
}

}  // namespace

// The order matters: WarnEmptyPaths sets the check flags from the paths ReadSettings read, and
// LoadDirectories then skips those same empty paths.
void CArrangeSession::Startup(const std::string& strStartDir, int nTodayDay, const MessageSink& sink) {
    ReadSettings(strStartDir);
    WarnEmptyPaths(sink);
    m_counter.StartDay(nTodayDay);
    LoadDirectories(sink);
}

// The counter and the startup values are read from the same settings file, at strStartDir plus its
// fixed name.
void CArrangeSession::ReadSettings(const std::string& strStartDir) {
    m_strStartDir = strStartDir;
    m_settings = CPrivateProfile(strStartDir + kSettingsFileName);
    m_counter = CElectrCounter(m_settings.Path());
    m_values = ReadStartupSettings(m_settings);
}

const std::string& CArrangeSession::DirectoryPath(EDirectory directory) const {
    // BicDirectory breaks out of the switch, so the return after it gives every path a result.
    switch (directory) {
        case EDirectory::CurrencyCodes: return m_values.m_strPathCodVal;
        case EDirectory::BalanceAccounts: return m_values.m_strPathBS20;
        case EDirectory::ClosedAccounts: return m_values.m_strPathZAKS;
        case EDirectory::BicDirectory: break;
    }
    return m_values.m_strPathBIK;
}

// A directory that cannot be used turns its check off; the closed accounts and the BIC directory
// need no flag, their checks skip an empty list.
void CArrangeSession::TurnCheckOff(EDirectory directory) {
    // Only currency codes and balance accounts have a flag; the other two need none.
    if (directory == EDirectory::CurrencyCodes) {
        m_bNoCurrencyCheck = true;
    } else if (directory == EDirectory::BalanceAccounts) {
        m_bNoBalanceCheck = true;
    }
}

void CArrangeSession::WarnEmptyPaths(const MessageSink& sink) {
    for (const CDirectorySetting& setting : kWarningOrder) {
        // Warnings follow kWarningOrder (BIC before closed accounts), while loading follows
        // kLoadOrder, so the operator sees them in the order of the start-up warnings.
        if (DirectoryPath(setting.m_nDirectory).empty()) {
            TurnCheckOff(setting.m_nDirectory);
            sink({setting.m_szNoPathText, kNoPathCaption, EMessageIcon::Warning, EMessageButtons::Ok}, 0);
        }
    }
}

void CArrangeSession::LoadDirectories(const MessageSink& sink) {
    for (const EDirectory directory : kLoadOrder) {
        const std::string& strPath = DirectoryPath(directory);
        if (strPath.empty()) {
            continue;
        }
        // Dated before it is read: a file renewed meanwhile never shows a later day than its content.
        const auto fileDay = directory == EDirectory::BicDirectory ? FileDay(strPath) : std::nullopt;
        if (m_directories.Load(directory, strPath)) {
            if (directory == EDirectory::BicDirectory) {
                // The day is stored only on this branch, so after a load that fails
                // BicDirectoryDay stays empty and WarnOldBicDirectory says nothing.
                m_bicDirectoryDay = fileDay;
            }
            continue;
        }
        // Directories::Load leaves a failed list as it was, so the closed-account and BIC checks
        // see an empty list, while the two flagged checks are turned off here.
        TurnCheckOff(directory);
        // The message is the directory's own text followed by the path, with no caption or icon.
        sink({SettingOf(directory).m_szCannotLoadText + strPath, "", EMessageIcon::None, EMessageButtons::Ok}, 0);
    }
}

void CArrangeSession::WarnOldBicDirectory(std::chrono::year_month_day today, const MessageSink& sink) const {
    // Nothing to compare when the BIC file did not load or its time could not be read.
    if (!m_bicDirectoryDay) {
        return;
    }
    if (const std::optional<CMessage> warning = OldBicDirectoryWarning(m_values.m_strPathBIK, *m_bicDirectoryDay, today)) {
        sink(*warning, 0);
    }
}

std::string CArrangeSession::LoadFolder() const {
    // The load dialog opens in the start folder until PathOut has a value.
    return m_values.m_strPathOut.empty() ? m_strStartDir : m_values.m_strPathOut;
}

std::string CArrangeSession::LoadFilterDescription() const {
    return "Файлы отправки (*." + m_values.m_strExtFromRs + ")";
}

bool CArrangeSession::OpenFile(const std::string& strPath, const MessageSink& sink) {
    // PathOut is learned only after a load that succeeded, so a file that could not be read never
    // becomes the output folder.
    if (!Load(strPath, sink)) {
        return false;
    }
    LearnPathOut();
    return true;
}

CRecordChecks CArrangeSession::Checks() const {
    return CRecordChecks(m_directories, m_bNoCurrencyCheck, m_bNoBalanceCheck);
}

bool CArrangeSession::Load(const std::string& strPath, const MessageSink& sink) {
    // Keep makes the load hold its records, which this session then takes into the document set.
    CRecordLoad load(strPath, ERecordKeeping::Keep);
    return Load(load, sink);
}

// The file is read whole into one block and every record checked where it lies; the set then
// keeps the block. A record adds to the heap only when it fails a check.
bool CArrangeSession::Load(CRecordLoad& load, const MessageSink& sink) {
    // Messages are gathered here, not passed on at once, so a load that fails leaves the previous
    // file's messages and set untouched.
    std::vector<CLineMessage> messages;
    CFileCheck check;
    const auto collect = [&messages](const CMessage& msg, int nLine) { messages.push_back({nLine, msg}); };
    if (load.Check(Checks(), collect, check) != EReadResult::Read) {
        sink(CannotOpenMessage(load.Path()), 0);
        return false;
    }
    // Reached only after a full read; from here every field of the session is replaced by the new
    // file.
    m_strOutBase = FileTitle(load.Path());
    std::error_code error;
    // The error_code overload does not throw; on error it gives an empty path, and the output
    // folder is then empty too.
    m_strPayPath = std::filesystem::absolute(load.Path(), error).string();
    m_strOutDir = FolderOf(m_strPayPath);
    // The set takes the records, then the first row becomes current.
    m_documents.Load(load.TakeRecords());
    m_documents.SetCurRow(0);
    m_nLoadedCount = m_documents.RowCount();
    m_vLoadMessages = std::move(messages);
    // The loaded row count numbers the leftover bytes, so they come after the last record shown.
    m_unterminatedLine = UnterminatedLineAfter(m_nLoadedCount, check.m_bUnterminated);
    m_loadTotal = check.m_total;
    // Check messages go out first, in record order, and the unterminated-line warning last.
    for (const CLineMessage& message : m_vLoadMessages) {
        sink(message.m_msg, message.m_nLine);
    }
    if (m_unterminatedLine) {
        sink(m_unterminatedLine->m_msg, m_unterminatedLine->m_nLine);
    }
    return true;
}

std::optional<CFileCheck> CArrangeSession::Check(CRecordLoad& load, const MessageSink& onRecordMessage,
                                                     const MessageSink& sink) const {
    // Nothing is loaded into the set here, so the record count is taken from the check itself.
    CFileCheck check;
    if (load.Check(Checks(), onRecordMessage, check) != EReadResult::Read) {
        sink(CannotOpenMessage(load.Path()), 0);
        return std::nullopt;
    }
    if (const std::optional<CLineMessage> unterminated =
            UnterminatedLineAfter(static_cast<int>(check.m_nRecords), check.m_bUnterminated)) {
        // The unterminated warning goes through onRecordMessage, after the record messages, not
        // through sink.
        onRecordMessage(unterminated->m_msg, unterminated->m_nLine);
    }
    return check;
}

// The folder of payment files is learned from the first file loaded while the setting is empty.
void CArrangeSession::LearnPathOut() {
    // A folder the operator has already set is never overwritten.
    if (!m_values.m_strPathOut.empty()) {
        return;
    }
    m_values.m_strPathOut = m_strOutDir;
    WriteSetting(m_settings, kKeyPathOut, m_values.m_strPathOut);
}

bool CArrangeSession::MoveRow(int nFrom, int nTo) {
    return m_documents.MoveRow(nFrom, nTo, true);
}

bool CArrangeSession::DeleteRow(int nRow) {
    return m_documents.DeleteRow(nRow);
}

bool CArrangeSession::Undo() {
    return m_documents.Undo();
}

CReplayPlan CArrangeSession::LastArrangement() const {
    // Without a profile store the text is empty and the count 0, and Make decides what the plan
    // says.
    const std::string strLastActions =
        m_pProfile ? m_pProfile->GetString(kProfileSection, kProfileLastActions, "") : std::string();
    const int nLastNumDocs = m_pProfile ? m_pProfile->GetInt(kProfileSection, kProfileLastNumDocs, 0) : 0;
    CReplayPlan plan = CReplayPlan::Make(strLastActions, nLastNumDocs, m_documents);
    // With a stored text and the same row count, say 40 stored and 40 loaded, only the pairs can
    // have failed, so Make's warning gives way to this one.
    if (plan.m_warning && !strLastActions.empty() && nLastNumDocs == m_documents.RowCount()) {
        plan.m_warning = CMessage{"Прошлая расстановка не подходит к этому файлу!", "Предупреждение",
                                  EMessageIcon::Warning, EMessageButtons::Ok};
    }
    return plan;
}

CSettingsValues CArrangeSession::SettingsValues() const {
    return ReadSettingsValues(m_settings.Path(), m_strStartDir);
}

bool CArrangeSession::ApplySettings(const CSettingsValues& values, const MessageSink& sink) {
    // The values take effect in memory before the file write, so they hold even when StoreSettings
    // fails.
    m_values.m_strPathOut = values.Text(kKeyPathOut);
    m_values.m_strExtToKonva = values.Text(kKeyExtToKonva);
    m_values.m_strExtFromRs = values.Text(kKeyExtFromRs);
    m_values.m_bCheckMessagesAsList = values.m_bCheckMessagesAsList;
    const std::optional<CMessage> failure = StoreSettings(m_settings.Path(), values);
    if (failure) {
        sink(*failure, 0);
    }
    return !failure;
}

std::string CArrangeSession::OutputPath() const {
    return m_strOutDir + OutputFileName(m_strOutBase, m_values.m_strExtToKonva);
}

std::optional<CArrangeSession::CNotification> CArrangeSession::Notification(const std::string& strSendExePath) const {
    const std::string strSendUser = ReadSetting(m_settings, kKeySendUser, kDialogBufferSize);
    // SendUser is read afresh, at most kDialogBufferSize long, and split into separate arguments.
    const std::vector<std::string> words = Words(strSendUser);
    if (words.empty() || strSendExePath.empty()) {
        return std::nullopt;
    }
    // The fixed notice is the first argument, followed by the words: SendUser "u1 u2" gives the
    // notice, "u1", "u2".
    CNotification notification{strSendExePath, {"Внимание! Отправка сформирована."}, SendExeWarning(strSendExePath)};
    notification.m_vArgs.insert(notification.m_vArgs.end(), words.begin(), words.end());
    return notification;
}

CMessage UnterminatedLineMessage(int nLine) {
    return {"Строка № " + std::to_string(nLine) + " не завершена символами CR LF и не загружена!", "Ошибка",
            EMessageIcon::Warning, EMessageButtons::Ok};
}

CMessage CannotOpenMessage(const std::string& strName) {
    return {"Не могу открыть файл " + strName, "Ошибка", EMessageIcon::Error, EMessageButtons::Ok};
}

CMessage CannotWriteOutputMessage(const std::string& strName, const std::string& strPath, const std::error_code& error) {
    // Built on CannotOpenMessage so its first line matches the load's wording.
    CMessage msg = CannotOpenMessage(strName);
    msg.m_strText += "\n" + strPath + ": " + error.message();
    return msg;
}

CMessage CannotWriteFileMessage(const std::string& strPath, const std::error_code& error) {
    return {"Не могу записать файл " + strPath + "\n" + error.message(), "Ошибка", EMessageIcon::Error,
            EMessageButtons::Ok};
}

std::optional<CMessage> StoreSettings(const std::string& strIniPath, const CSettingsValues& values) {
    // Only a nonzero error_code counts as a failure.
    if (const std::error_code error = WriteSettingsValues(strIniPath, values)) {
        return CannotWriteFileMessage(strIniPath, error);
    }
    return std::nullopt;
}

CMessage NumbersExhaustedMessage(std::size_t nCount) {
    // Shows how many documents did not fit and the last number CElectrCounter allows.
    return {"Электронные номера на сегодня исчерпаны: " + std::to_string(nCount) + " документов не помещаются до " +
                std::to_string(CElectrCounter::kLastNumber) + ".",
            "Ошибка", EMessageIcon::Error, EMessageButtons::Ok};
}

std::vector<std::string_view> RecordsInOrder(const CDocumentSet& documents) {
    std::vector<std::string_view> records;
    // One view per row, in the set's current order, reserved up front from the row count.
    records.reserve(static_cast<std::size_t>(documents.RowCount()));
    for (int nRow = 0; nRow < documents.RowCount(); ++nRow) {
        records.emplace_back(documents.Record(nRow));
    }
    return records;
}
