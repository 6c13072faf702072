#pragma once

#include <chrono>
#include <functional>
#include <string>

// Who holds the lock on a file, as far as the system tells: the process number (0 when unknown)
// and the name of the user it runs as (empty when unknown).
struct CLockHolder {
    std::string m_strPath;
    long m_nPid = 0;
    std::string m_strUser;
};

// What to do while another program holds a lock that CFileLock waits for. The lock is asked for
// quietly for kPatience first; only then is Wait called, once for each open of the file.
class ILockWait {
public:
    static constexpr std::chrono::milliseconds kPatience{2000};

    virtual ~ILockWait() = default;

    // The lock is still held by holder. tryTake asks for it once without waiting and tells whether
    // it is now this process's. Returns true once tryTake has granted it, false to give up.
    virtual bool Wait(const CLockHolder& holder, const std::function<bool()>& tryTake) = 0;
};
