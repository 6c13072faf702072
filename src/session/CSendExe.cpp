#include "session/CSendExe.h"

#include <filesystem>
#include <sstream>

#ifndef _WIN32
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

bool HasPerms(const fs::path& path, fs::perms perms) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    return !error && (status.permissions() & perms) != fs::perms::none;
}

// Another user could replace a file in the folder: one writable by others without the sticky bit,
// which would keep them to their own files.
bool OthersMayReplaceIn(const fs::path& folder) {
    return HasPerms(folder, fs::perms::others_write) && !HasPerms(folder, fs::perms::sticky_bit);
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

// A link counts with its own folder and with the folder of the file it leads to.
std::optional<CMessage> SendExeWarning(const std::string& strPath) {
    std::error_code error;
    const fs::path path = fs::absolute(strPath, error);
    const fs::path target = fs::canonical(path, error);
    const bool bUnsafe = HasPerms(path, fs::perms::others_write) || OthersMayReplaceIn(path.parent_path()) ||
                         (!error && OthersMayReplaceIn(target.parent_path()));
    if (!bUnsafe) {
        return std::nullopt;
    }
    return CMessage{"Программа " + strPath +
                        " не запущена: её или её папку может изменить любой пользователь! Сообщение о "
                        "сформированном рейсе не отправлено.",
                    "", EMessageIcon::Warning, EMessageButtons::Ok};
}
