#pragma once

#include <string>
#include <system_error>

// The exclusive lock that every copy of the program takes on a settings file before it reads and
// changes it, so that two copies started from one folder never both take the same counter value
// and a write never brings back a value that another copy replaced meanwhile. It is an advisory
// lock (flock) on "<settings file>.lock" beside the file; where that file can be neither opened
// nor created (a folder without write access) the settings file itself carries the lock, which
// is then never replaced, since every write to it there goes in place.
//
// The constructor waits until the lock is granted; the destructor lets it go. Within one process
// the lock is re-entrant: a lock on a path this process already holds is granted at once, so the
// save can hold it across several settings writes that each take it too. It does not keep the
// threads of one process apart, and a child forked while it is held shares it.
class CSettingsLock {
public:
    explicit CSettingsLock(std::string strSettingsPath);
    ~CSettingsLock();
    CSettingsLock(const CSettingsLock&) = delete;
    CSettingsLock& operator=(const CSettingsLock&) = delete;

    // Why the lock could not be taken; empty when it is held.
    const std::error_code& Error() const { return m_error; }

    // The name of the lock file of a settings file.
    static std::string LockPath(const std::string& strSettingsPath);

private:
    std::string m_strPath;
    std::error_code m_error;
};
