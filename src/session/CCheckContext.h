#pragma once

#include "records/CMessage.h"
#include "records/CRecordChecks.h"
#include "reference/CDirectories.h"
#include "session/CLoadResult.h"
#include "session/CRecordLoad.h"
#include "settings/CSettingsValues.h"
#include "settings/CStartupSettings.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// What checking a payment file needs and where the program works: the settings of the start-up
// folder's "Dolmant.ini", the four directories and which checks they leave on. The window and the
// command-line checker load files through it; it writes nothing but the settings the operator
// gives or the folder it learns.
class CCheckContext {
public:
    // Start-up in strStartDir (ending with a separator) on the local day today: reads its settings
    // file, warns when it has another hard link, warns of every directory without a path, then loads the directories, warning of each
    // that cannot be loaded, and last warns when the BIC directory is more than 7 days older than
    // today. A directory without a path or that did not load turns its check off. Run once, before
    // anything else.
    void Start(const std::string& strStartDir, std::chrono::year_month_day today);
    // The warnings of Start, in the order the operator is to see them.
    const std::vector<CMessage>& StartupWarnings() const { return m_vWarnings; }

    // Reads and checks a whole payment file; only a regular file is read. A kept load gives the
    // records; a streamed one, for a report, gives none and costs no memory for the file's size.
    // The findings go to onFinding when one is given, in record order as the file streams past
    // (from either of the load's threads), else into the result. When the file cannot be opened
    // or read to its end the result holds only "Не могу открыть файл ..." (a read that fails part
    // way does so after the findings of the records before). Writes nothing.
    CLoadResult Load(const std::string& strPath, ERecordKeeping keeping, const FindingSink& onFinding = {}) const;
    // The same for a load made earlier, which may have read ahead meanwhile; waits for its end.
    CLoadResult Load(CRecordLoad& load, const FindingSink& onFinding = {}) const;

    // The local day the BIC directory's file was last modified, taken when it loaded; none when it
    // was not loaded or its time could not be read.
    const std::optional<std::chrono::year_month_day>& BicDirectoryDay() const { return m_bicDirectoryDay; }

    const std::string& StartDir() const { return m_strStartDir; }
    const std::string& SettingsPath() const { return m_settings.Path(); }
    // The folder, the extensions and the way check messages are shown, as they stand.
    const CStartupSettings& Settings() const { return m_values; }
    // The folder and the first filter's description of the load dialog.
    std::string LoadFolder() const;
    std::string LoadFilterDescription() const;

    // The settings dialog's values, accepted: stored in the settings file, and the folder, the two
    // extensions and the way check messages are shown take effect at once, even when the file
    // cannot be written (the message then says why). The directory paths serve from the next
    // start, since the directories are loaded only then.
    std::optional<CMessage> ApplySettings(const CSettingsValues& values);
    // The folder of the first payment file loaded becomes PathOut while that setting is empty.
    void LearnPathOut(const std::string& strFolder);

private:
    void WarnHardLinkedSettings();
    void WarnEmptyPaths();
    void LoadDirectories();
    void WarnOldBicDirectory(std::chrono::year_month_day today);
    const std::string& DirectoryPath(EDirectory directory) const;
    void TurnCheckOff(EDirectory directory);
    CRecordChecks Checks() const;

    CPrivateProfile m_settings{""};
    std::string m_strStartDir;
    CStartupSettings m_values;  // the folder, the extensions and the directory paths
    bool m_bNoCurrencyCheck = false;
    bool m_bNoBalanceCheck = false;
    CDirectories m_directories;
    std::optional<std::chrono::year_month_day> m_bicDirectoryDay;
    std::vector<CMessage> m_vWarnings;
};
