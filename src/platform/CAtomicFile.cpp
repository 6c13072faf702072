#include "platform/CAtomicFile.h"

#include "platform/CFileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTempDigits = 16;

fs::path FolderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// "<target name>.<16 hexadecimal digits>.tmp": a name no one can foresee.
fs::path TemporaryPath(const fs::path& target) {
    static std::mt19937_64 random{std::random_device{}()};
    char szDigits[kTempDigits + 1];
    std::snprintf(szDigits, sizeof szDigits, "%016llx", static_cast<unsigned long long>(random()));
    fs::path temp = target;
    temp += std::string(".") + szDigits + ".tmp";
    return temp;
}

bool IsTemporaryOf(const std::string& strName, const std::string& strTarget) {
    const std::size_t nLength = strTarget.size() + 1 + kTempDigits + 4;
    return strName.size() == nLength && strName.compare(0, strTarget.size() + 1, strTarget + ".") == 0 &&
           strName.compare(nLength - 4, 4, ".tmp") == 0 &&
           strName.find_first_not_of("0123456789abcdef", strTarget.size() + 1) == nLength - 4;
}

// Calls make with fresh temporary names beside target until one is not taken; the name made.
template <typename TMake>
std::error_code MakeUnique(const fs::path& target, fs::path& made, TMake make) {
    for (int nTry = 0; nTry < 100; ++nTry) {
        made = TemporaryPath(target);
        if (make(made)) {
            return {};
        }
        if (errno != EEXIST) {
            return LastError();
        }
    }
    return LastError();
}

// The mode of the file being replaced, and its owner where this user may give it.
void TakeOwnerAndMode(int fd, const fs::path& target) {
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
        return;
    }
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        [[maybe_unused]] const int nIgnored = ::fchown(fd, old.st_uid, old.st_gid);
    }
    [[maybe_unused]] const int nIgnored = ::fchmod(fd, old.st_mode & 07777);
}

}  // namespace

CAtomicFile::CAtomicFile(std::filesystem::path target) : m_target(std::move(target)) {}

CAtomicFile::~CAtomicFile() {
    m_fd.Reset();
    if (!m_bCommitted && !m_temp.empty()) {
        ::unlink(m_temp.c_str());
    }
}

// What a killed write of the same name may have left under a temporary name.
void CAtomicFile::RemoveLeftovers() const {
    std::error_code error;
    const std::string strTarget = m_target.filename().string();
    for (fs::directory_iterator it(FolderOf(m_target), error), end; !error && it != end; it.increment(error)) {
        if (IsTemporaryOf(it->path().filename().string(), strTarget)) {
            fs::remove(it->path(), error);
        }
    }
}

std::error_code CAtomicFile::Open() {
    // A folder under the target's name would stop only the commit, after everything was written.
    struct stat existing {};
    if (::stat(m_target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    RemoveLeftovers();
    m_fd.Reset(::open(FolderOf(m_target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (m_fd) {
        return {};
    }
    return MakeUnique(m_target, m_temp, [this](const fs::path& temp) {
        m_fd.Reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        return static_cast<bool>(m_fd);
    });
}

std::error_code CAtomicFile::Append(std::string_view bytes) {
    if (!WriteAllAt(m_fd.Fd(), bytes, m_nWritten)) {
        return LastError();
    }
    m_nWritten += bytes.size();
    return {};
}

std::error_code CAtomicFile::Flush() {
    return SyncFile(m_fd.Fd());
}

// Links the unnamed file in under name: through /proc, or without it where this process may.
std::error_code CAtomicFile::LinkUnnamed(const fs::path& name) const {
    if (::linkat(m_fd.Fd(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
        return {};
    }
    const std::string strProcPath = "/proc/self/fd/" + std::to_string(m_fd.Fd());
    if (::linkat(AT_FDCWD, strProcPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return {};
    }
    return LastError();
}

std::error_code CAtomicFile::ReplaceTarget(const fs::path& temp) const {
    if (::rename(temp.c_str(), m_target.c_str()) == 0) {
        return {};
    }
    const std::error_code error = LastError();
    ::unlink(temp.c_str());
    return error;
}

std::error_code CAtomicFile::Commit() {
    TakeOwnerAndMode(m_fd.Fd(), m_target);
    std::error_code error;
    if (!m_temp.empty()) {
        error = ReplaceTarget(m_temp);
    } else if ((error = LinkUnnamed(m_target)) == std::errc::file_exists) {
        // A file of that name is replaced through a linked name of its own, in one rename.
        fs::path linked;
        error = MakeUnique(m_target, linked, [this](const fs::path& temp) { return !LinkUnnamed(temp); });
        if (!error) {
            error = ReplaceTarget(linked);
        }
    }
    if (error) {
        return error;
    }
    m_bCommitted = true;
    return SyncFolderOf(m_target.string());
}
