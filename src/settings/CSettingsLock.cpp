#include "settings/CSettingsLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

namespace {

// The locks this process holds: the open descriptor that carries each and how many holders share it.
struct CHeldLock {
    int m_fd;
    int m_nHolders;
};

std::mutex& HeldMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, CHeldLock>& HeldLocks() {
    static std::map<std::string, CHeldLock> locks;
    return locks;
}

std::error_code LastError() {
    return {errno, std::system_category()};
}

// The lock file, opened for writing where this user may, else for reading (flock needs either);
// the settings file itself when the lock file cannot be had at all. Never waits for a FIFO's peer.
int OpenLockCarrier(const std::string& strSettingsPath) {
    const std::string strLockPath = CSettingsLock::LockPath(strSettingsPath);
    int fd = ::open(strLockPath.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        fd = ::open(strLockPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) {
        fd = ::open(strSettingsPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    return fd;
}

// Waits for the lock, through interruptions by signals.
bool LockExclusive(int fd) {
    int nResult;
    while ((nResult = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    return nResult == 0;
}

}  // namespace

std::string CSettingsLock::LockPath(const std::string& strSettingsPath) {
    return strSettingsPath + ".lock";
}

CSettingsLock::CSettingsLock(std::string strSettingsPath) : m_strPath(std::move(strSettingsPath)) {
    const std::lock_guard<std::mutex> guard(HeldMutex());
    if (const auto it = HeldLocks().find(m_strPath); it != HeldLocks().end()) {
        ++it->second.m_nHolders;
        return;
    }
    const int fd = OpenLockCarrier(m_strPath);
    if (fd < 0) {
        m_error = LastError();
        return;
    }
    if (!LockExclusive(fd)) {
        m_error = LastError();
        ::close(fd);
        return;
    }
    HeldLocks().emplace(m_strPath, CHeldLock{fd, 1});
}

CSettingsLock::~CSettingsLock() {
    if (m_error) {
        return;
    }
    const std::lock_guard<std::mutex> guard(HeldMutex());
    const auto it = HeldLocks().find(m_strPath);
    if (it != HeldLocks().end() && --it->second.m_nHolders == 0) {
        ::close(it->second.m_fd);  // closing the only descriptor lets the lock go
        HeldLocks().erase(it);
    }
}
