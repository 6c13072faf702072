#include "platform/CFileLock.h"

#include "platform/CProcessUser.h"
#include "platform/CSystemCalls.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Opens an existing file, or with bCreate makes it where none is; bCreated tells which.
CSystemResult<CFile> OpenOrCreate(const std::string& strPath, bool bCreate, bool& bCreated) {
    bCreated = false;
    for (;;) {
        CSystemResult<CFile> file = CFile::Open(strPath, CFile::EOpen::ReadWrite);
        if (file || file.Error().m_error != std::errc::no_such_file_or_directory || !bCreate) {
            return file;
        }
        CSystemResult<CFile> made = CFile::Open(strPath, CFile::EOpen::CreateNew);
        if (made || made.Error().m_error != std::errc::file_exists) {
            bCreated = static_cast<bool>(made);
            return made;
        }
        // An exclusive create never follows a link: a link to a file not made yet gets its target
        // made through it, as for a settings file shared by a link before its first write.
        struct stat link {};
        if (::lstat(strPath.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            CSystemResult<CFile> target = CFile::Open(strPath, CFile::EOpen::Create);
            bCreated = static_cast<bool>(target);
            return target;
        }
    }
}

bool LockExclusive(int fd, int nHow = 0) {
    int nResult;
    while ((nResult = ::flock(fd, LOCK_EX | nHow)) != 0 && errno == EINTR) {
    }
    return nResult == 0;
}

// One ask without waiting: whether it is granted; error tells why it failed when it could not be
// asked at all (anything but another holder).
bool TryLock(const CFile& file, int fd, CSystemError& error) {
    if (LockExclusive(fd, LOCK_NB)) {
        return true;
    }
    if (errno != EWOULDBLOCK) {
        error = CSystemError::Last("flock", file.Path());
    }
    return false;
}

// Asks again and again for up to ILockWait::kPatience, at first often, as a holder that saves
// lets go within milliseconds.
bool TryLockPatiently(const CFile& file, int fd, CSystemError& error) {
    const auto deadline = std::chrono::steady_clock::now() + ILockWait::kPatience;
    std::chrono::milliseconds pause{1};
    while (!TryLock(file, fd, error) && !error) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds{32});
    }
    return !error;
}

// The device and inode of /proc/locks ("fe:00:10952763") for the open file.
std::string LockedInode(int fd) {
    struct stat open {};
    if (::fstat(fd, &open) != 0) {
        return {};
    }
    char szInode[64];
    std::snprintf(szInode, sizeof szInode, "%02x:%02x:%llu", ::major(open.st_dev), ::minor(open.st_dev),
                  static_cast<unsigned long long>(open.st_ino));
    return szInode;
}

// The process that holds a flock on the inode: a line "1: FLOCK  ADVISORY  WRITE 4242 fe:00:1234 0 EOF"
// of /proc/locks; the lines of waiters ("1: -> FLOCK ...") do not count. 0 when none is told.
long FlockHolder(const std::string& strInode) {
    std::ifstream locks("/proc/locks");
    std::string strLine;
    while (std::getline(locks, strLine)) {
        std::istringstream fields(strLine);
        std::string strNumber, strKind, strMode, strAccess, strInodeOf;
        long nPid = 0;
        fields >> strNumber >> strKind >> strMode >> strAccess >> nPid >> strInodeOf;
        if (fields && strKind == "FLOCK" && strInodeOf == strInode) {
            return nPid;
        }
    }
    return 0;
}

CLockHolder HolderOf(const CFile& file, int fd) {
    CLockHolder holder{file.Path(), 0, {}};
    const std::string strInode = LockedInode(fd);
    holder.m_nPid = strInode.empty() ? 0 : FlockHolder(strInode);
    struct stat process {};
    if (holder.m_nPid > 0 && ::stat(("/proc/" + std::to_string(holder.m_nPid)).c_str(), &process) == 0) {
        holder.m_strUser = UserName(process.st_uid);
    }
    return holder;
}

// Takes the lock on the open file: without pWait however long it takes, with it as pWait decides.
CSystemError LockFile(const CFile& file, int fd, ILockWait* pWait) {
    if (pWait == nullptr) {
        return LockExclusive(fd) ? CSystemError{} : CSystemError::Last("flock", file.Path());
    }
    CSystemError error;
    if (TryLockPatiently(file, fd, error) || error) {
        return error;
    }
    const auto tryTake = [&] { return TryLock(file, fd, error) || error; };
    if (!pWait->Wait(HolderOf(file, fd), tryTake)) {
        return CSystemError::Of("flock", file.Path(), std::errc::operation_canceled);
    }
    return error;
}

// Whether the path still names the open file: another program may have replaced or removed it
// while this one waited for its lock.
bool PathNamesFile(const std::string& strPath, int fd) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(strPath.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

std::string Resolved(const std::string& strPath) {
    char szResolved[PATH_MAX];
    return ::realpath(strPath.c_str(), szResolved) ? std::string(szResolved) : strPath;
}

}  // namespace

CSystemError CFileLock::Take(const std::string& strPath, EMissing missing, ILockWait* pWait) {
    m_file.reset();
    for (;;) {
        CSystemResult<CFile> file = OpenOrCreate(strPath, missing == EMissing::Create, m_bCreated);
        if (!file) {
            return file.Error();
        }
        if (CSystemError error = LockFile(*file, file->Fd(), pWait)) {
            return error;
        }
        if (PathNamesFile(strPath, file->Fd())) {
            m_file = std::move(*file);
            m_strResolved = Resolved(strPath);
            return {};
        }
    }
}

void CFileLock::RemoveFile() {
    sys::Unlink(m_strResolved);
    m_bCreated = false;
}
