#pragma once

#include "records/CMessage.h"

#include <optional>
#include <string>
#include <vector>

// The full path of "send.exe": in strStartDir, else in the first folder of strPathVariable (the
// PATH value) that holds it; empty when none does. Only a regular file that may be run counts, so
// a file of that name that cannot be run does not hide the program further along.
std::string FindSendExe(const std::string& strStartDir, const std::string& strPathVariable);

// The warning shown instead of starting the program at strPath when a user other than root and
// the operator could change what it runs: the file, a folder on its path or a link on the way
// owned by another user, or writable by group or others where no sticky bit keeps them to their
// own entries (OnlyOwnersMayChange). Nothing when it may be started.
std::optional<CMessage> SendExeWarning(const std::string& strPath);

// The program and arguments that tell SendUser that the dispatch is formed: send.exe at
// strSendExePath with "Внимание! Отправка сформирована." and every word of SendUser, read afresh
// from the settings file at strIniPath. None when the program was not found or SendUser is blank.
struct CNotification {
    std::string m_strProgram;
    std::vector<std::string> m_vArgs;
    std::optional<CMessage> m_warning;  // when set, shown instead of starting the program
};
std::optional<CNotification> Notification(const std::string& strIniPath, const std::string& strSendExePath);
