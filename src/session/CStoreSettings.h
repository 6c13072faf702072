#pragma once

#include "records/CMessage.h"
#include "settings/CSettingsValues.h"

#include <optional>
#include <string>
#include <system_error>

// "Не могу записать файл ", the file's full path, and a line with the system's reason.
CMessage CannotWriteFileMessage(const std::string& strPath, const std::error_code& error);
// Stores values in the settings file at strIniPath; on failure CannotWriteFileMessage's words.
std::optional<CMessage> StoreSettings(const std::string& strIniPath, const CSettingsValues& values);
