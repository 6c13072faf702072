#pragma once

#include "records/CMessage.h"

#include <optional>
#include <string>

// The full path of "send.exe": in strStartDir, else in the first folder of strPathVariable (the
// PATH value) that holds it; empty when none does. Only a regular file that may be run counts, so
// a file of that name that cannot be run does not hide the program further along.
std::string FindSendExe(const std::string& strStartDir, const std::string& strPathVariable);

// The warning shown instead of starting the program at strPath when any user may change it: the
// file, or its folder without the sticky bit, writable by others. Nothing when it may be started;
// writable by the group is allowed, since operators share their folders.
std::optional<CMessage> SendExeWarning(const std::string& strPath);
