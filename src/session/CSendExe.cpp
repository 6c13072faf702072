#include "session/CSendExe.h"

#include <filesystem>
#include <sstream>

#ifndef _WIN32
#include "platform/CPathOwners.h"

#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

bool IsExecutableFile(const std::string& strPath) {
    std::error_code error;
    if (!fs::is_regular_file(strPath, error)) {
        return false;
    }
#ifdef _WIN32
    return true;
#else
    return ::access(strPath.c_str(), X_OK) == 0;
#endif
}

}  // namespace

std::string FindSendExe(const std::string& strStartDir, const std::string& strPathVariable) {
    constexpr const char* kName = "send.exe";
    constexpr std::size_t kMaxPath = 260;
    std::error_code error;
    if (IsExecutableFile(strStartDir + kName)) {
        return fs::absolute(strStartDir + kName, error).string();
    }
    std::istringstream folders(strPathVariable);
    std::string strFolder;
    while (std::getline(folders, strFolder, ':')) {
        if (strFolder.empty()) {
            continue;
        }
        const char cLast = strFolder.back();
        const std::string strCandidate = strFolder + (cLast == '/' ? "" : "/") + kName;
        if (strCandidate.size() <= kMaxPath && IsExecutableFile(strCandidate)) {
            return fs::absolute(strCandidate, error).string();
        }
    }
    return {};
}

std::optional<CMessage> SendExeWarning(const std::string& strPath) {
#ifndef _WIN32
    if (OnlyOwnersMayChange(strPath, ::geteuid())) {
        return std::nullopt;
    }
#endif
    return CMessage{"Программа " + strPath +
                        " не запущена: её или её папку может изменить любой пользователь! Сообщение о "
                        "сформированном рейсе не отправлено.",
                    "", EMessageIcon::Warning, EMessageButtons::Ok};
}
