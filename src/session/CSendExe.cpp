/*
 * Finds send.exe, judges whether anyone but root and the operator could change it, and builds the
 * command that tells SendUser a dispatch is formed. The path FindSendExe gives feeds both
 * SendExeWarning and Notification, which reads SendUser afresh on every call.
 */
#include "session/CSendExe.h"

#include "platform/CFileIo.h"
#include "platform/CPathOwners.h"
#include "settings/CPrivateProfile.h"
#include "settings/CSettingsKeys.h"

#include <sstream>
#include <utility>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Splits on the six blank characters; the appended space flushes the last word, so " a\tb " gives
// {"a", "b"} and an all-blank text gives none.
std::vector<std::string> Words(const std::string& strText) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : strText + ' ') {
        if (!IsBlank(c)) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(std::exchange(word, {}));
        }
    }
    return words;
}

}  // namespace

std::string FindSendExe(const std::string& strStartDir, const std::string& strPathVariable) {
    constexpr const char* kName = "send.exe";
    constexpr std::size_t kMaxPath = 260;
    // strStartDir is joined as it stands, so it must already end in a separator.
    if (IsExecutableFile(strStartDir + kName)) {
        return AbsolutePath(strStartDir + kName);
    }
    std::istringstream folders(strPathVariable);
    std::string strFolder;
    while (std::getline(folders, strFolder, ':')) {
        // An empty PATH entry is skipped rather than taken as the current folder.
        if (strFolder.empty()) {
            continue;
        }
        const char cLast = strFolder.back();
        const std::string strCandidate = strFolder + (cLast == '/' ? "" : "/") + kName;
        // A candidate longer than 260 bytes is passed over.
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

std::optional<CNotification> Notification(const std::string& strIniPath, const std::string& strSendExePath) {
    const std::string strSendUser = ReadSetting(CPrivateProfile(strIniPath), kKeySendUser, kDialogBufferSize);
    const std::vector<std::string> words = Words(strSendUser);
    if (words.empty() || strSendExePath.empty()) {
        return std::nullopt;
    }
    // The warning rides inside the notification, so the caller shows it in place of running the
    // program.
    CNotification notification{strSendExePath, {"Внимание! Отправка сформирована."}, SendExeWarning(strSendExePath)};
    notification.m_vArgs.insert(notification.m_vArgs.end(), words.begin(), words.end());
    return notification;
}
