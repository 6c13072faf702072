#include "session/CSendExe.h"

#include "platform/CFileIo.h"
#include "platform/CPathOwners.h"

#include <sstream>

std::string FindSendExe(const std::string& strStartDir, const std::string& strPathVariable) {
    constexpr const char* kName = "send.exe";
    constexpr std::size_t kMaxPath = 260;
    if (IsExecutableFile(strStartDir + kName)) {
        return AbsolutePath(strStartDir + kName);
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
            return AbsolutePath(strCandidate);
        }
    }
    return {};
}

std::optional<CMessage> SendExeWarning(const std::string& strPath) {
    if (OnlyThisUserMayChange(strPath)) {
        return std::nullopt;
    }
    return CMessage{"Программа " + strPath +
                        " не запущена: её или её папку может изменить любой пользователь! Сообщение о "
                        "сформированном рейсе не отправлено.",
                    "", EMessageIcon::Warning, EMessageButtons::Ok};
}
