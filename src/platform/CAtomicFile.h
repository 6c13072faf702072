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
// followed; a folder, a FIFO or a device there is refused at Open. Every operation gives the
// failed call and its reason, empty on success.
class CAtomicFile {
public:
    explicit CAtomicFile(std::filesystem::path target);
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
    // The new file takes the old one's mode, and its owner where this user may give it: a failed
    // change of owner is ignored, the file then stays this user's.
    CSystemError Commit();

    const std::filesystem::path& Target() const { return m_target; }

private:
    CSystemError LinkUnnamed(const std::filesystem::path& name) const;
    CSystemError ReplaceTarget(const std::filesystem::path& temp) const;
    void RemoveLeftovers() const;

    std::filesystem::path m_target;
    std::filesystem::path m_temp;  // empty while the file has no name
    std::optional<CFile> m_file;
    std::size_t m_nWritten = 0;
    bool m_bCommitted = false;
};
