#pragma once

#include "platform/CFile.h"
#include "platform/CSystemError.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

// A file that replaces its target in one step: written with no name in the target's folder
// (O_TMPFILE), or where the file system has no such files, under an unpredictable temporary name
// that the next file of the same target removes. Only Commit gives it the target's name, so that
// no failure, crash or kill at any moment leaves a part of it under any name; an earlier file of
// that name stays as it was until then. A symbolic link under the target's name is replaced, never
// followed, or refused with another user's file where only the user's own file may be replaced; a
// folder, a FIFO or a device there is refused at Open. Every operation gives the failed call and
// its reason, empty on success.
class CAtomicFile {
public:
    // What may stand under the target's name to be replaced.
    enum class EExisting {
        AnyFile,     // any regular file, or a link
        OwnFileOnly, // only a regular file of this user (EFileRefusal::SymbolicLink, OtherOwner)
    };

    explicit CAtomicFile(std::filesystem::path target, EExisting existing = EExisting::AnyFile);
    // An uncommitted file goes with the object.
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    CSystemError Open();
    // Adds bytes after those written so far.
    CSystemError Append(std::string_view bytes);
    // Makes what is written survive a crash.
    CSystemError Flush();
    // Gives the file the target's name, replacing a file of that name, and flushes the folder.
    // The new file takes the mode and group of a file of this user's that it replaces; another
    // user's file gives it neither, so that a file planted open to all passes nothing on.
    CSystemError Commit();

    const std::filesystem::path& Target() const { return m_target; }

private:
    CSystemError LinkUnnamed(const std::filesystem::path& name) const;
    CSystemError ReplaceTarget(const std::filesystem::path& temp) const;
    void RemoveLeftovers() const;
    CSystemError CheckExisting() const;

    std::filesystem::path m_target;
    EExisting m_existing;
    std::filesystem::path m_temp;  // empty while the file has no name
    std::optional<CFile> m_file;
    std::size_t m_nWritten = 0;
    bool m_bCommitted = false;
};
