#include "platform/CFileIo.h"

#include "platform/CUniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

std::error_code LastError() {
    return {errno, std::system_category()};
}

int OpenRegular(const std::string& strPath, int nFlags) {
    const int fd = ::open(strPath.c_str(), nFlags | O_NONBLOCK | O_CLOEXEC, 0666);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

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

std::optional<std::string> ReadWholeFile(const std::string& strPath) {
    const CUniqueFd file(OpenRegular(strPath, O_RDONLY));
    return file ? ReadAll(file.Fd()) : std::nullopt;
}

std::optional<std::string> ReadFileTail(const std::string& strPath, std::size_t nBytes) {
    const CUniqueFd file(OpenRegular(strPath, O_RDONLY));
    struct stat info {};
    if (!file || ::fstat(file.Fd(), &info) != 0 || static_cast<std::size_t>(info.st_size) < nBytes) {
        return std::nullopt;
    }
    std::string strTail(nBytes, '\0');
    const ssize_t nRead = ::pread(file.Fd(), strTail.data(), strTail.size(),
                                  static_cast<off_t>(static_cast<std::size_t>(info.st_size) - nBytes));
    return nRead == static_cast<ssize_t>(nBytes) ? std::optional<std::string>(strTail) : std::nullopt;
}

bool WriteAllAt(int fd, std::string_view bytes, std::size_t nOffset) {
    while (!bytes.empty()) {
        const ssize_t nWritten = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(nOffset));
        if (nWritten < 0 && errno == EINTR) {
            continue;
        }
        if (nWritten <= 0) {
            if (nWritten == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(nWritten));
        nOffset += static_cast<std::size_t>(nWritten);
    }
    return true;
}

namespace {

// Writes bytes after the nOldSize bytes of fd; a write that fails part way is cut back to them.
std::error_code AppendOrCutBack(int fd, std::size_t nOldSize, std::string_view bytes) {
    if (!WriteAllAt(fd, bytes, nOldSize)) {
        const std::error_code error = LastError();
        [[maybe_unused]] const int nIgnored = ::ftruncate(fd, static_cast<off_t>(nOldSize));
        return error;
    }
    return {};
}

}  // namespace

std::error_code RewriteInPlace(int fd, std::size_t nOldSize, std::string_view bytes) {
    if (bytes.size() > nOldSize) {
        if (const std::error_code error = AppendOrCutBack(fd, nOldSize, bytes.substr(nOldSize))) {
            return error;
        }
    }
    if (!WriteAllAt(fd, bytes.substr(0, std::min(bytes.size(), nOldSize)), 0) ||
        ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        return LastError();
    }
    return SyncFile(fd);
}

std::error_code AppendDurably(const std::string& strPath, std::string_view bytes) {
    const CUniqueFd file(OpenRegular(strPath, O_WRONLY | O_CREAT));
    struct stat before {};
    if (!file || ::fstat(file.Fd(), &before) != 0) {
        return LastError();
    }
    const std::error_code error = AppendOrCutBack(file.Fd(), static_cast<std::size_t>(before.st_size), bytes);
    return error ? error : SyncFile(file.Fd());
}

std::error_code WriteDurably(const std::string& strPath, std::string_view bytes) {
    const CUniqueFd file(OpenRegular(strPath, O_WRONLY | O_CREAT | O_TRUNC));
    if (!file) {
        return LastError();
    }
    if (!WriteAllAt(file.Fd(), bytes, 0) || ::fsync(file.Fd()) != 0) {
        const std::error_code error = LastError();
        ::unlink(strPath.c_str());
        return error;
    }
    return SyncFolderOf(strPath);
}

std::error_code SyncFile(int fd) {
    return ::fsync(fd) == 0 ? std::error_code() : LastError();
}

std::error_code SyncFolderOf(const std::string& strPath) {
    const std::size_t nSlash = strPath.find_last_of('/');
    const std::string strFolder = nSlash == std::string::npos ? "." : strPath.substr(0, std::max<std::size_t>(nSlash, 1));
    const CUniqueFd dir(::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir && ::fsync(dir.Fd()) == 0 ? std::error_code() : LastError();
}

bool IsExecutableFile(const std::string& strPath) {
    struct stat info {};
    return ::stat(strPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(strPath.c_str(), X_OK) == 0;
}

std::optional<std::time_t> ModificationTime(const std::string& strPath) {
    struct stat info {};
    if (::stat(strPath.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return info.st_mtime;
}

std::error_code CheckFileName(const std::string& strFolder, const std::string& strName) {
    if (strName.empty() || strName == "." || strName == ".." || strName.find('/') != std::string::npos) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    errno = 0;
    const long nMax = ::pathconf(strFolder.empty() ? "." : strFolder.c_str(), _PC_NAME_MAX);
    if (nMax < 0) {
        return errno != 0 ? LastError() : std::error_code();  // no limit
    }
    return strName.size() > static_cast<std::size_t>(nMax) ? std::make_error_code(std::errc::filename_too_long)
                                                           : std::error_code();
}
