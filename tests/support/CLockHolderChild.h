#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// Another process that holds an exclusive flock on a file, opened for reading only, until Release
// or the end of the object: what any local user who may read the file can do, and what a copy of
// the program stopped with Ctrl+Z in the middle of a save does.
class CLockHolderChild {
public:
    // Returns once the child holds the lock, or has failed to take it (Held tells which).
    explicit CLockHolderChild(const std::string& strPath) {
        int release[2];
        int held[2];
        if (::pipe2(release, O_CLOEXEC) != 0 || ::pipe2(held, O_CLOEXEC) != 0) {
            return;
        }
        m_nPid = ::fork();
        if (m_nPid == 0) {
            // Only calls that are safe after a fork of a process with threads.
            ::close(release[1]);
            ::close(held[0]);
            const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
            const char cHeld = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            (void)!::write(held[1], &cHeld, 1);
            char cAny;
            (void)!::read(release[0], &cAny, 1);  // returns when the parent closes its end
            ::_exit(0);
        }
        ::close(release[0]);
        ::close(held[1]);
        m_fdRelease = release[1];
        char cHeld = 'n';
        m_bHeld = m_nPid > 0 && ::read(held[0], &cHeld, 1) == 1 && cHeld == 'y';
        ::close(held[0]);
    }
    ~CLockHolderChild() { Release(); }
    CLockHolderChild(const CLockHolderChild&) = delete;
    CLockHolderChild& operator=(const CLockHolderChild&) = delete;

    bool Held() const { return m_bHeld; }
    pid_t Pid() const { return m_nPid; }

    // Ends the child, and with it the lock; returns once it is gone.
    void Release() {
        if (m_fdRelease >= 0) {
            ::close(m_fdRelease);
            m_fdRelease = -1;
        }
        if (m_nPid > 0 && !m_bReaped) {
            ::waitpid(m_nPid, nullptr, 0);
            m_bReaped = true;
        }
        m_bHeld = false;
    }

private:
    pid_t m_nPid = -1;
    int m_fdRelease = -1;
    bool m_bHeld = false;
    bool m_bReaped = false;
};
