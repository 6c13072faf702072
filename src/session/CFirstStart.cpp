#include "session/CFirstStart.h"

#include "settings/CSettingsKeys.h"

#include <filesystem>
#include <system_error>

std::optional<CMessage> FirstStartQuestion(const std::string& strStartDir) {
    // A settings file that is there but cannot be read is not a first start: its reads report it.
    std::error_code error;
    const std::filesystem::file_status status =
        std::filesystem::symlink_status(strStartDir + kSettingsFileName, error);
    if (std::filesystem::exists(status))
        return std::nullopt;
    std::string strFolder = strStartDir;
    if (strFolder.size() > 1 && strFolder.back() == '/')
        strFolder.pop_back();
    return CMessage{"В папке запуска\n" + strFolder + "\nнет файла настроек " + kSettingsFileName +
                        ".\n\nБез него не указаны справочники, и проверки по ним будут отключены. "
                        "Открыть настройки?\n«Нет» — выйти из программы.",
                    "Нет файла настроек", EMessageIcon::Question, EMessageButtons::YesNo};
}
