#pragma once

#include <string>

// The login name of the user this process runs as: from the user database, else from LOGNAME or
// USER, else the user's number.
std::string LoginName();
