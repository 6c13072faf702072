#pragma once

#include <string>

// The login name of the user this process runs as: from the user database, else from LOGNAME or
// USER, else the user's number.
std::string LoginName();
// The name of the user with the number nUid in the user database, else that number.
std::string UserName(unsigned nUid);
