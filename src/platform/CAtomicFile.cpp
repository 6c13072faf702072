#include "platform/CAtomicFile.h"

#include "platform/CFileIo.h"
#include "platform/CSystemCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// "<name>.<16 hexadecimal digits>.tmp" where the name ends in strSuffix (".ban") and has more before
// it: a temporary of a file of that kind, whichever name it was for.
bool IsTemporaryOfKind(const std::string& strName, const std::string& strSuffix) {
    const std::string strTail = ".tmp";
    const std::size_t nDigitsAt = strName.size() - std::min(strName.size(), strTail.size() + kTempDigits);
    return nDigitsAt > strSuffix.size() + 1 && strName.ends_with(strTail) && strName[nDigitsAt - 1] == '.' &&
           strName.compare(nDigitsAt - 1 - strSuffix.size(), strSuffix.size(), strSuffix) == 0 &&
           strName.find_first_not_of("0123456789abcdef", nDigitsAt) == strName.size() - strTail.size();
}

// Calls make with fresh temporary names beside target until one is not taken; the name made.
// make answers why it could not make the name, nothing when it did.
template <typename TMake>
CSystemError MakeUnique(const fs::path& target, fs::path& made, TMake make) {
    CSystemError error;
    for (int nTry = 0; nTry < 100; ++nTry) {
        made = TemporaryPath(target);
        error = make(made);
        if (!error || error.m_error != std::errc::file_exists) {
            return error;
        }
    }
    return error;
}

// The mode and group of this user's file being replaced; a failed change of group is ignored.
void TakeOwnerAndMode(int fd, const fs::path& target) {
    struct stat old {};
    if (::lstat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || old.st_uid != ::geteuid()) {
        return;
    }
    if (old.st_gid != ::getegid()) {
        [[maybe_unused]] const int nIgnored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    [[maybe_unused]] const int nIgnored = ::fchmod(fd, old.st_mode & 07777);
}

}  // namespace

CAtomicFile::CAtomicFile(std::filesystem::path target, EExisting existing)
    : m_target(std::move(target)), m_existing(existing) {}

CAtomicFile::~CAtomicFile() {
    m_file.reset();
    if (!m_bCommitted && !m_temp.empty()) {
        sys::Unlink(m_temp.string());
    }
}

// What killed writes of files of the target's kind (its extension) left in its folder under
// temporary names: only this user's files, so that no one can have another user's removed.
void CAtomicFile::RemoveLeftovers() const {
    const std::string strSuffix = m_target.extension().string();
    RemoveOwnFilesIn(FolderOf(m_target).string(),
                     [&strSuffix](const std::string& strName) { return IsTemporaryOfKind(strName, strSuffix); });
}

// A folder under the target's name would stop only the commit, after everything was written; a
// FIFO or a device there is not a file to replace. A link is replaced, never followed, where any
// file may be.
CSystemError CAtomicFile::CheckExisting() const {
    struct stat existing {};
    if (::lstat(m_target.c_str(), &existing) != 0) {
        return {};
    }
    if (!S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
        return CSystemError::Of("open", m_target.string(),
                                S_ISDIR(existing.st_mode) ? std::errc::is_a_directory : std::errc::invalid_argument);
    }
    if (m_existing == EExisting::AnyFile) {
        return {};
    }
    if (S_ISLNK(existing.st_mode)) {
        return CSystemError::Of("open", m_target.string(), EFileRefusal::SymbolicLink);
    }
    return existing.st_uid != ::geteuid() ? CSystemError::Of("open", m_target.string(), EFileRefusal::OtherOwner)
                                          : CSystemError();
}

CSystemError CAtomicFile::Open() {
    if (CSystemError error = CheckExisting()) {
        return error;
    }
    RemoveLeftovers();
    CSystemResult<CFile> unnamed = CFile::OpenUnnamed(FolderOf(m_target).string());
    if (unnamed) {
        m_file = std::move(*unnamed);
        return {};
    }
    return MakeUnique(m_target, m_temp, [this](const fs::path& temp) -> CSystemError {
        CSystemResult<CFile> named = CFile::Open(temp.string(), CFile::EOpen::CreateNew);
        if (!named) {
            return named.Error();
        }
        m_file = std::move(*named);
        return {};
    });
}

CSystemError CAtomicFile::Append(std::string_view bytes) {
    if (CSystemError error = m_file->WriteAt(bytes, m_nWritten)) {
        return error;
    }
    m_nWritten += bytes.size();
    return {};
}

CSystemError CAtomicFile::Flush() {
    return m_file->Sync();
}

// Links the unnamed file in under name: through /proc, or without it where this process may.
CSystemError CAtomicFile::LinkUnnamed(const fs::path& name) const {
    if (sys::LinkAt(m_file->Fd(), "", name.string(), AT_EMPTY_PATH) == 0) {
        return {};
    }
    const std::string strProcPath = "/proc/self/fd/" + std::to_string(m_file->Fd());
    if (sys::LinkAt(AT_FDCWD, strProcPath.c_str(), name.string(), AT_SYMLINK_FOLLOW) == 0) {
        return {};
    }
    return CSystemError::Last("linkat", name.string());
}

CSystemError CAtomicFile::ReplaceTarget(const fs::path& temp) const {
    if (sys::Rename(temp.string(), m_target.string()) == 0) {
        return {};
    }
    const CSystemError error = CSystemError::Last("rename", m_target.string());
    sys::Unlink(temp.string());
    return error;
}

// The name is checked again: another file may have been put there since Open.
CSystemError CAtomicFile::Commit() {
    CSystemError error = CheckExisting();
    if (error) {
        return error;
    }
    TakeOwnerAndMode(m_file->Fd(), m_target);
    if (!m_temp.empty()) {
        error = ReplaceTarget(m_temp);
    } else if ((error = LinkUnnamed(m_target)).m_error == std::errc::file_exists) {
        // A file of that name is replaced through a linked name of its own, in one rename.
        fs::path linked;
        error = MakeUnique(m_target, linked, [this](const fs::path& temp) { return LinkUnnamed(temp); });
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
