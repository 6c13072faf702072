#pragma once

#include "platform/CFile.h"
#include "platform/CSystemError.h"
#include "platform/ILockWait.h"

#include <optional>
#include <string>

// An exclusive advisory lock (flock) on a regular file itself, held from Take until the object
// goes. The lock belongs to the file, not to its path: every symbolic or hard link to it is the
// same lock, and a file that another program replaces or removes while this one waits is opened
// afresh, so that the lock always sits on the file the path names. The file is opened for reading
// and writing, and all writes go through File() in place: a rename over it would hand the next
// copy another file and so another lock. The descriptor is not inherited by programs started
// later. Two holders in one process exclude each other as two processes do.
//
// Without a wait policy Take waits for as long as the holder keeps the lock. With one it asks
// quietly for ILockWait::kPatience, then tells the policy who holds the lock (from /proc/locks and
// the holder's process) and leaves to it whether to go on waiting.
class CFileLock {
public:
    // How Take treats a path that names no file.
    enum class EMissing { Fail, Create };

    // Waits for the lock on strPath; with EMissing::Create a missing file is created empty first.
    // A wait that pWait gives up fails with ECANCELED, the lock not held.
    CSystemError Take(const std::string& strPath, EMissing missing, ILockWait* pWait = nullptr);
    // Removes the file while the lock is held, so that a file this holder created and could not
    // fill leaves nothing behind; a copy waiting for it then opens the path afresh.
    void RemoveFile();
    // Lets the lock go.
    void Release() { m_file.reset(); }

    // The locked file, while the lock is held.
    CFile& File() { return *m_file; }
    bool Held() const { return m_file.has_value(); }
    // Whether Take created the file.
    bool Created() const { return m_bCreated; }
    // The file's own path, every link resolved.
    const std::string& ResolvedPath() const { return m_strResolved; }

private:
    std::optional<CFile> m_file;
    bool m_bCreated = false;
    std::string m_strResolved;
};
