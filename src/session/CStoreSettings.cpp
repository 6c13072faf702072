/*
 * Writes settings values to the settings file, turning a failed write into an error message that
 * names the file and gives the system's reason.
 */
#include "session/CStoreSettings.h"

CMessage CannotWriteFileMessage(const std::string& strPath, const std::error_code& error) {
    return {"Не могу записать файл " + strPath + "\n" + error.message(), "Ошибка", EMessageIcon::Error,
            EMessageButtons::Ok};
}

std::optional<CMessage> StoreSettings(const std::string& strIniPath, const CSettingsValues& values) {
    if (const std::error_code error = WriteSettingsValues(strIniPath, values)) {
        return CannotWriteFileMessage(strIniPath, error);
    }
    return std::nullopt;
}
