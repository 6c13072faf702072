/*
 * Wraps the system calls that change files so that an installed fault hook may fail each call
 * before it runs. SetFileFaults publishes the hook through one atomic pointer. Each wrapper first
 * makes a cheap check that a hook is installed. It then describes its call (operation, path, and
 * sizes before and after where they apply) to Faulted. A nonzero errno from the hook becomes the
 * call's -1 result, and the real call is then never made.
 */
#include "platform/CSystemCalls.h"

#include "platform/CFileFaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace {

// Null means no faults. The release store in SetFileFaults pairs with the acquire load in Faulted,
// so the hook's state written before installing it is seen by the calls.
std::atomic<IFileFaults*> g_pFaults{nullptr};

// Zero when fstat fails.
std::uint64_t SizeOf(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

// Whether the installed faults fail the call; errno is then set.
bool Faulted(const CFileCall& call) {
    IFileFaults* pFaults = g_pFaults.load(std::memory_order_acquire);
    // The hook answers with the errno to fail with, or 0 to let the call run.
    const int nErrno = pFaults != nullptr ? pFaults->Fault(call) : 0;
    if (nErrno != 0) {
        errno = nErrno;
    }
    return nErrno != 0;
}

// A relaxed pre-check that keeps the common case free; Faulted loads the pointer again with
// acquire before using it.
bool FaultInstalled() {
    return g_pFaults.load(std::memory_order_relaxed) != nullptr;
}

// O_RDONLY is 0, so a read-only open never reaches the faults.
bool WritesTo(int nFlags) {
    return (nFlags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

// The call a write of nSize bytes at nEnd - nSize makes of the file's size.
bool WriteFaulted(int fd, std::uint64_t nEnd, const std::string& strPath) {
    if (!FaultInstalled()) {
        return false;
    }
    const std::uint64_t nBefore = SizeOf(fd);
    // The size after is the larger of before and the write's end: 10 bytes at offset 0 of a
    // 100-byte file leave 100, and 10 bytes at 95 give 105.
    return Faulted({EFileOp::Write, strPath, nBefore, std::max(nBefore, nEnd)});
}

}  // namespace

void SetFileFaults(IFileFaults* pFaults) {
    g_pFaults.store(pFaults, std::memory_order_release);
}

namespace sys {

int Open(const std::string& strPath, int nFlags, mode_t nMode) {
    if (WritesTo(nFlags) && FaultInstalled() && Faulted({EFileOp::Open, strPath})) {
        return -1;
    }
    return ::open(strPath.c_str(), nFlags, nMode);
}

ssize_t Write(int fd, const void* pBytes, std::size_t nSize, const std::string& strPath) {
    if (FaultInstalled()) {
        // lseek gives -1 on a descriptor that cannot seek; that is clamped to offset 0.
        const off_t nAt = ::lseek(fd, 0, SEEK_CUR);
        if (WriteFaulted(fd, static_cast<std::uint64_t>(std::max<off_t>(nAt, 0)) + nSize, strPath)) {
            return -1;
        }
    }
    return ::write(fd, pBytes, nSize);
}

ssize_t WriteAt(int fd, const void* pBytes, std::size_t nSize, off_t nOffset, const std::string& strPath) {
    // WriteFaulted makes the installed-hook check itself, so no pre-check is needed here.
    if (WriteFaulted(fd, static_cast<std::uint64_t>(nOffset) + nSize, strPath)) {
        return -1;
    }
    return ::pwrite(fd, pBytes, nSize, nOffset);
}

int Sync(int fd, const std::string& strPath) {
    if (FaultInstalled() && Faulted({EFileOp::Flush, strPath})) {
        return -1;
    }
    return ::fsync(fd);
}

int Truncate(int fd, off_t nSize, const std::string& strPath) {
    // Reported as a change from the current size to nSize.
    if (FaultInstalled() && Faulted({EFileOp::Truncate, strPath, SizeOf(fd), static_cast<std::uint64_t>(nSize)})) {
        return -1;
    }
    return ::ftruncate(fd, nSize);
}

int Rename(const std::string& strFrom, const std::string& strTo) {
    // Both renaming and linking put a file under strTo, so both are reported as Rename of that
    // path.
    if (FaultInstalled() && Faulted({EFileOp::Rename, strTo})) {
        return -1;
    }
    return ::rename(strFrom.c_str(), strTo.c_str());
}

int LinkAt(int fdFrom, const char* szFrom, const std::string& strTo, int nFlags) {
    if (FaultInstalled() && Faulted({EFileOp::Rename, strTo})) {
        return -1;
    }
    return ::linkat(fdFrom, szFrom, AT_FDCWD, strTo.c_str(), nFlags);
}

int Unlink(const std::string& strPath) {
    if (FaultInstalled()) {
        struct stat info {};
        // lstat gives a link's own size; a missing file counts as 0, and removal takes the size to
        // 0.
        const std::uint64_t nSize = ::lstat(strPath.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
        if (Faulted({EFileOp::Remove, strPath, nSize, 0})) {
            return -1;
        }
    }
    return ::unlink(strPath.c_str());
}

}  // namespace sys
