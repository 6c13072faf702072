#include "session/CCheckContext.h"

#include "session/CDirectoryAge.h"
#include "session/CStoreSettings.h"
#include "settings/CSettingsKeys.h"
#include "platform/CFileIo.h"

#include <utility>

namespace {

constexpr const char* kNoPathCaption = "Не указан путь у файлу";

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

const CDirectorySetting& SettingOf(EDirectory directory) {
    for (const CDirectorySetting& setting : kWarningOrder) {
        if (setting.m_nDirectory == directory) {
            return setting;
        }
    }
    return kWarningOrder[0];
}

}  // namespace

void CCheckContext::Start(const std::string& strStartDir, std::chrono::year_month_day today) {
    m_strStartDir = strStartDir;
    m_settings = CPrivateProfile(strStartDir + kSettingsFileName);
    m_values = ReadStartupSettings(m_settings);
    WarnHardLinkedSettings();
    WarnEmptyPaths();
    LoadDirectories();
    WarnOldBicDirectory(today);
}

const std::string& CCheckContext::DirectoryPath(EDirectory directory) const {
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
void CCheckContext::TurnCheckOff(EDirectory directory) {
    if (directory == EDirectory::CurrencyCodes) {
        m_bNoCurrencyCheck = true;
    } else if (directory == EDirectory::BalanceAccounts) {
        m_bNoBalanceCheck = true;
    }
}

// An editor saves a new file under the name, so a hard link shared by two folders splits at the
// first edit and each folder then counts its numbers alone; a symbolic link follows the name.
void CCheckContext::WarnHardLinkedSettings() {
    const CSystemResult<std::uint64_t> nLinks = LinkCount(m_settings.Path());
    if (nLinks && *nLinks > 1) {
        m_vWarnings.push_back({"Файл " + m_settings.Path() +
                                   " связан жесткой ссылкой с другим файлом: редактор, сохраняя его, разорвет связь, и "
                                   "нумерация в папках разойдется. Используйте символическую ссылку.",
                               "Предупреждение", EMessageIcon::Warning, EMessageButtons::Ok});
    }
}

void CCheckContext::WarnEmptyPaths() {
    for (const CDirectorySetting& setting : kWarningOrder) {
        if (DirectoryPath(setting.m_nDirectory).empty()) {
            TurnCheckOff(setting.m_nDirectory);
            m_vWarnings.push_back({setting.m_szNoPathText, kNoPathCaption, EMessageIcon::Warning, EMessageButtons::Ok});
        }
    }
}

void CCheckContext::LoadDirectories() {
    for (const EDirectory directory : kLoadOrder) {
        const std::string& strPath = DirectoryPath(directory);
        if (strPath.empty()) {
            continue;
        }
        // Dated before it is read: a file renewed meanwhile never shows a later day than its content.
        const auto fileDay = directory == EDirectory::BicDirectory ? FileDay(strPath) : std::nullopt;
        const CSystemError error = m_directories.Load(directory, strPath);
        if (!error) {
            if (directory == EDirectory::BicDirectory) {
                m_bicDirectoryDay = fileDay;
            }
            continue;
        }
        TurnCheckOff(directory);
        const CMessage cannotLoad{SettingOf(directory).m_szCannotLoadText + strPath, "", EMessageIcon::None,
                                  EMessageButtons::Ok};
        m_vWarnings.push_back(error.m_error == EFileRefusal::TooLarge ? TooLargeMessage(cannotLoad) : cannotLoad);
    }
}

void CCheckContext::WarnOldBicDirectory(std::chrono::year_month_day today) {
    if (!m_bicDirectoryDay) {
        return;
    }
    if (const std::optional<CMessage> warning = OldBicDirectoryWarning(m_values.m_strPathBIK, *m_bicDirectoryDay, today)) {
        m_vWarnings.push_back(*warning);
    }
}

CRecordChecks CCheckContext::Checks() const {
    return CRecordChecks(m_directories, m_bNoCurrencyCheck, m_bNoBalanceCheck);
}

CLoadResult CCheckContext::Load(const std::string& strPath, ERecordKeeping keeping, const FindingSink& onFinding) const {
    CRecordLoad load(strPath, keeping);
    return Load(load, onFinding);
}

// The file is read whole into one block and every record checked where it lies; a kept load's
// records are views into that block. A record adds to the heap only when it fails a check.
CLoadResult CCheckContext::Load(CRecordLoad& load, const FindingSink& onFinding) const {
    CLoadResult result;
    const FindingSink keep = [&result](CLineFinding finding) { result.m_file.m_vFindings.push_back(std::move(finding)); };
    const EReadResult read = load.Check(Checks(), onFinding ? onFinding : keep, result.m_file.m_check);
    if (read == EReadResult::TooLarge) {
        return {TooLargeMessage(CannotOpenMessage(load.Path())), {}, {}};
    }
    if (read != EReadResult::Read) {
        return {CannotOpenMessage(load.Path()), {}, {}};
    }
    result.m_file.m_strPath = AbsolutePath(load.Path());
    result.m_records = load.TakeRecords();
    return result;
}

std::string CCheckContext::LoadFolder() const {
    return m_values.m_strPathOut.empty() ? m_strStartDir : m_values.m_strPathOut;
}

std::string CCheckContext::LoadFilterDescription() const {
    return "Файлы отправки (*." + m_values.m_strExtFromRs + ")";
}

std::optional<CMessage> CCheckContext::ApplySettings(const CSettingsValues& values) {
    m_values.m_strPathOut = values.Text(kKeyPathOut);
    m_values.m_strExtToKonva = values.Text(kKeyExtToKonva);
    m_values.m_strExtFromRs = values.Text(kKeyExtFromRs);
    m_values.m_bCheckMessagesAsList = values.m_bCheckMessagesAsList;
    return StoreSettings(m_settings.Path(), values);
}

void CCheckContext::LearnPathOut(const std::string& strFolder) {
    if (!m_values.m_strPathOut.empty()) {
        return;
    }
    m_values.m_strPathOut = strFolder;
    WriteSetting(m_settings, kKeyPathOut, m_values.m_strPathOut);
}
