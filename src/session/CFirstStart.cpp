#include "session/CFirstStart.h"

#include "settings/CSettingsKeys.h"
#include "platform/CFileIo.h"

std::optional<CMessage> FirstStartQuestion(const std::string& strStartDir) {
    // A settings file that is there but cannot be read is not a first start: its reads report it.
    if (PathExists(strStartDir + kSettingsFileName))
        return std::nullopt;
    std::string strFolder = strStartDir;
    if (strFolder.size() > 1 && strFolder.back() == '/')
        strFolder.pop_back();
    return CMessage{"В папке запуска\n" + strFolder + "\nнет файла настроек " + kSettingsFileName +
                        ".\n\nБез него не указаны справочники, и проверки по ним будут отключены. "
                        "Открыть настройки?\n«Нет» — выйти из программы.",
                    "Нет файла настроек", EMessageIcon::Question, EMessageButtons::YesNo};
}
