#pragma once

#include "platform/CFile.h"

#include <optional>
#include <string>

// The file at strPath opened for reading. Only a regular file is opened: a folder, a FIFO or a
// device is refused at once, and opening never waits for a writer. None when it cannot be, with
// why not in strError (UTF-8).
std::optional<CFile> OpenInput(const std::string& strPath, std::string& strError);
