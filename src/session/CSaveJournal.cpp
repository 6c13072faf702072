#include "session/CSaveJournal.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::string EscapedField(std::string_view str) {
    std::string strField;
    for (const char c : str) {
        switch (c) {
            case '\\': strField += "\\\\"; break;
            case '\t': strField += "\\t"; break;
            case '\r': strField += "\\r"; break;
            case '\n': strField += "\\n"; break;
            default: strField += c;
        }
    }
    return strField;
}

// 2026-12-14T10:17:23+03:00
std::string IsoLocalTime(std::time_t time) {
    std::tm local{};
    ::localtime_r(&time, &local);
    char szTime[24];
    std::strftime(szTime, sizeof szTime, "%Y-%m-%dT%H:%M:%S", &local);
    const long nOffset = local.tm_gmtoff / 60;  // minutes east of UTC
    char szOffset[32];
    std::snprintf(szOffset, sizeof szOffset, "%c%02ld:%02ld", nOffset < 0 ? '-' : '+', std::labs(nOffset) / 60,
                  std::labs(nOffset) % 60);
    return std::string(szTime) + szOffset;
}

}  // namespace

std::string FormatJournalLine(const CJournalEntry& entry) {
    const std::vector<std::string> fields = {
        IsoLocalTime(entry.m_time),
        EscapedField(entry.m_strUser),
        EscapedField(entry.m_strPayFile),
        EscapedField(entry.m_strArrangedFile),
        std::to_string(entry.m_nDocuments),
        std::to_string(entry.m_nFirstNumber),
        std::to_string(entry.m_nLastNumber),
        EscapedField(entry.m_strTotal),
        entry.m_strSha256,
    };
    std::string strLine;
    for (const std::string& field : fields) {
        strLine += (strLine.empty() ? "" : "\t") + field;
    }
    return strLine + "\n";
}

std::error_code AppendJournalLine(const std::string& strPath, std::string_view strLine) {
    const int fd = ::open(strPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        return {errno, std::system_category()};
    }
    struct stat before {};
    std::error_code error;
    if (::fstat(fd, &before) != 0) {
        error = {errno, std::system_category()};
    }
    while (!error && !strLine.empty()) {
        const ssize_t nWritten = ::write(fd, strLine.data(), strLine.size());
        if (nWritten > 0) {
            strLine.remove_prefix(static_cast<std::size_t>(nWritten));
        } else if (nWritten == 0 || errno != EINTR) {
            error = {nWritten == 0 ? ENOSPC : errno, std::system_category()};
            // Part of a line would join the next one: the journal goes back to its last whole line.
            [[maybe_unused]] const int nIgnored = ::ftruncate(fd, before.st_size);
        }
    }
    if (!error && ::fsync(fd) != 0) {
        error = {errno, std::system_category()};
    }
    ::close(fd);
    return error;
}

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
