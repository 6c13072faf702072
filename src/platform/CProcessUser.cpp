#include "platform/CProcessUser.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

std::string LoginName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* pFound = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &pFound) == 0 && pFound) {
        return pFound->pw_name;
    }
    for (const char* szName : {"LOGNAME", "USER"}) {
        if (const char* szValue = std::getenv(szName); szValue && *szValue) {
            return szValue;
        }
    }
    return std::to_string(::getuid());
}
