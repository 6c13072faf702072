#include "settings/CPrivateProfile.h"

#include "settings/CProfileText.h"
#include "settings/CSettingsLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Names given by the caller lose their outer spaces, but not tabs or other blanks.
std::string_view TrimSpaces(std::string_view str) {
    const std::size_t nFirst = str.find_first_not_of(' ');
    if (nFirst == std::string_view::npos) {
        return {};
    }
    return str.substr(nFirst, str.find_last_not_of(' ') - nFirst + 1);
}

std::string_view TrimTrailingSpaces(std::string_view str) {
    return str.substr(0, str.find_last_not_of(' ') + 1);
}

bool HoldsLineBreakOrNul(std::string_view str) {
    return str.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Hex and octal prefixes mean nothing: "0x1A" reads as 0 and "010" as 10.
int ParseProfileInt(std::string_view str) {
    std::size_t i = 0;
    while (i < str.size() && static_cast<unsigned char>(str[i]) - 1u < 0x20u) {
        ++i;  // bytes 0x01-0x20 before the sign
    }
    const bool bNegative = i < str.size() && str[i] == '-';
    if (i < str.size() && (str[i] == '-' || str[i] == '+')) {
        ++i;
    }
    std::uint32_t nValue = 0;
    for (; i < str.size() && str[i] >= '0' && str[i] <= '9'; ++i) {
        nValue = nValue * 10u + static_cast<std::uint32_t>(str[i] - '0');
    }
    return static_cast<int>(bNegative ? 0u - nValue : nValue);
}

std::error_code LastError() {
    return {errno, std::system_category()};
}

// A descriptor closed with the object.
class CFile {
public:
    explicit CFile(int fd) : m_fd(fd) {}
    ~CFile() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    int Fd() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Everything from the start of an open file; none when it cannot be read.
std::optional<std::string> ReadAll(int fd) {
    std::string strBytes;
    char buffer[4096];
    ssize_t nRead;
    while ((nRead = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(strBytes.size()))) != 0) {
        if (nRead < 0 && errno != EINTR) {
            return std::nullopt;
        }
        strBytes.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(nRead, 0)));
    }
    return strBytes;
}

// Opens path only when it is a regular file: a FIFO, a device or a folder fails at once (EINVAL
// for one that exists), so no read waits for a peer or runs on without end.
int OpenRegular(const fs::path& path, int nFlags) {
    const int fd = ::open(path.c_str(), nFlags | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// The whole file; none when it is missing, not a regular file or cannot be read.
std::optional<std::string> ReadFileBytes(const fs::path& path) {
    const CFile file(OpenRegular(path, O_RDONLY));
    return file ? ReadAll(file.Fd()) : std::nullopt;
}

bool WriteAllAt(int fd, std::string_view bytes, std::size_t nOffset) {
    while (!bytes.empty()) {
        const ssize_t nWritten = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(nOffset));
        if (nWritten < 0 && errno == EINTR) {
            continue;
        }
        if (nWritten <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(nWritten));
        nOffset += static_cast<std::size_t>(nWritten);
    }
    return true;
}

// Makes a rename or a new name in the folder of path survive a crash.
std::error_code SyncFolder(const fs::path& path) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const CFile dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir && ::fsync(dir.Fd()) == 0 ? std::error_code() : LastError();
}

fs::path TempPathBeside(const fs::path& path) {
    static std::mt19937_64 random{std::random_device{}()};
    return path.parent_path() / (path.filename().string() + "." + std::to_string(random()) + ".tmp");
}

// Gives a replacement the owner and mode of the file it replaces; false when the owner cannot be
// given (the file would change hands).
bool TakeOwnerAndMode(int fd, const struct stat& old) {
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Writes strBytes to a new file beside path, flushed, and renames it over path, so that path holds
// either the old or the new content, never a part of it. None when the new file could not be made
// and written (path is untouched then); else how flushing the folder went.
std::optional<std::error_code> ReplaceFile(const fs::path& path, std::string_view bytes, const struct stat* pOld) {
    fs::path temp;
    int fd = -1;
    for (int nTry = 0; nTry < 16 && fd < 0; ++nTry) {
        temp = TempPathBeside(path);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return std::nullopt;
        }
    }
    const CFile file(fd);
    if (!file || !WriteAllAt(fd, bytes, 0) || (pOld && !TakeOwnerAndMode(fd, *pOld)) || ::fsync(fd) != 0 ||
        ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return std::nullopt;
    }
    return SyncFolder(path);
}

// Rewrites an open file of nOldSize bytes with strBytes in place and flushes it. The part past the
// old end goes first: when the disk cannot hold it, the file is cut back and keeps its old content.
std::error_code RewriteInPlace(int fd, std::size_t nOldSize, std::string_view bytes) {
    if (bytes.size() > nOldSize && !WriteAllAt(fd, bytes.substr(nOldSize), nOldSize)) {
        const std::error_code error = LastError();
        [[maybe_unused]] const int nIgnored = ::ftruncate(fd, static_cast<off_t>(nOldSize));
        return error;
    }
    if (!WriteAllAt(fd, bytes.substr(0, std::min(bytes.size(), nOldSize)), 0) ||
        ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0) {
        return LastError();
    }
    return {};
}

// A file that did not exist: made beside and renamed in where the folder allows it, else created
// under its name; a failed write leaves no file.
std::error_code CreateFile(const fs::path& path, std::string_view bytes) {
    if (const std::optional<std::error_code> replaced = ReplaceFile(path, bytes, nullptr)) {
        return *replaced;
    }
    const CFile file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file) {
        return LastError();
    }
    if (!WriteAllAt(file.Fd(), bytes, 0) || ::fsync(file.Fd()) != 0) {
        const std::error_code error = LastError();
        ::unlink(path.c_str());
        return error;
    }
    return SyncFolder(path);
}

// The file's bytes with one value set; the names lose their outer spaces.
std::string Edited(std::string strBytes, std::string_view strSection, std::string_view strKey,
                   std::string_view strValue) {
    CProfileText text(std::move(strBytes));
    text.Set(TrimSpaces(strSection), TrimSpaces(strKey), strValue);
    return text.Bytes();
}

}  // namespace

CPrivateProfile::CPrivateProfile(std::string strPath) : m_strPath(std::move(strPath)) {}

std::optional<std::string> CPrivateProfile::Find(std::string_view strSection, std::string_view strKey) const {
    const std::optional<std::string> strBytes = ReadFileBytes(m_strPath);
    if (!strBytes) {
        return std::nullopt;
    }
    return CProfileText(*strBytes).Find(TrimSpaces(strSection), TrimSpaces(strKey));
}

std::string CPrivateProfile::GetString(std::string_view strSection, std::string_view strKey,
                                       std::string_view strDefault, std::size_t nSize) const {
    if (nSize == 0) {
        return {};
    }
    std::string strValue = Find(strSection, strKey).value_or(std::string(TrimTrailingSpaces(strDefault)));
    if (strValue.size() > nSize - 1) {
        strValue.resize(nSize - 1);
    }
    return strValue;
}

int CPrivateProfile::GetInt(std::string_view strSection, std::string_view strKey, int nDefault) const {
    const std::optional<std::string> strValue = Find(strSection, strKey);
    return strValue ? ParseProfileInt(*strValue) : nDefault;
}

bool CPrivateProfile::WriteString(std::string_view strSection, std::string_view strKey, std::string_view strValue) {
    return !Write(strSection, strKey, strValue);
}

std::error_code CPrivateProfile::Write(std::string_view strSection, std::string_view strKey,
                                       std::string_view strValue) {
    if (HoldsLineBreakOrNul(strSection) || HoldsLineBreakOrNul(strKey) || HoldsLineBreakOrNul(strValue)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    // Where no lock can be had the write still goes ahead, as it would on Windows.
    const CSettingsLock lock(m_strPath);
    std::error_code error;
    fs::path path = m_strPath;
    if (fs::is_symlink(path, error)) {
        path = fs::canonical(path, error);  // edit the file the link points to, keep the link
        if (error) {
            return error;
        }
    }
    // A file that may not be written stays as it is, as it would on Windows.
    const CFile file(OpenRegular(path, O_RDWR));
    if (!file) {
        return errno == ENOENT ? CreateFile(path, Edited("", strSection, strKey, strValue)) : LastError();
    }
    struct stat old {};
    const std::optional<std::string> strOld = ReadAll(file.Fd());
    if (!strOld || ::fstat(file.Fd(), &old) != 0) {
        return LastError();
    }
    const std::string strNew = Edited(*strOld, strSection, strKey, strValue);
    if (old.st_nlink == 1) {
        if (const std::optional<std::error_code> replaced = ReplaceFile(path, strNew, &old)) {
            return *replaced;
        }
    }
    return RewriteInPlace(file.Fd(), strOld->size(), strNew);
}
