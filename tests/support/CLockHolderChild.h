#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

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

// Lets the holder go once the bound has passed unless stopped first, so that a wait that is never
// shown or asked about still ends, and its test fails instead of hanging.
class CLockWatchdog {
public:
    CLockWatchdog(CLockHolderChild& holder, std::chrono::milliseconds bound)
        : m_thread([this, &holder, bound] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_stopped.wait_for(lock, bound, [this] { return m_bStop; })) {
                  holder.Release();
              }
          }) {}
    ~CLockWatchdog() { Stop(); }
    CLockWatchdog(const CLockWatchdog&) = delete;
    CLockWatchdog& operator=(const CLockWatchdog&) = delete;

    // Returns once the watchdog can no longer let the holder go.
    void Stop() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_bStop = true;
        }
        m_stopped.notify_all();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_bStop = false;
    std::thread m_thread;
};
