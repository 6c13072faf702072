/*
 * Turns user numbers into names through the reentrant user-database lookup, falling back to the
 * login environment variables or the number itself.
 */
#include "platform/CProcessUser.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// No name (nullopt) when the entry is missing, the lookup fails or the entry does not fit the 16
// KiB buffer.
std::optional<std::string> FindUser(uid_t nUid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* pFound = nullptr;
    if (::getpwuid_r(nUid, &entry, buffer.data(), buffer.size(), &pFound) == 0 && pFound) {
        return pFound->pw_name;
    }
    return std::nullopt;
}

}  // namespace

std::string LoginName() {
    // The real user id, not the effective one.
    if (std::optional<std::string> strName = FindUser(::getuid())) {
        return *strName;
    }
    for (const char* szName : {"LOGNAME", "USER"}) {
        if (const char* szValue = std::getenv(szName); szValue && *szValue) {
            return szValue;
        }
    }
    return std::to_string(::getuid());
}

std::string UserName(unsigned nUid) {
    return FindUser(static_cast<uid_t>(nUid)).value_or(std::to_string(nUid));
}
