#pragma once

#include "platform/CAtomicFile.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The arranged file while it is written: the stamped records in a file that takes the target's
// name only at Commit (see CAtomicFile), with the SHA-256 of its bytes. It replaces only the
// user's own file: a link or another user's file under its name is refused, so that no one can
// have the operator's file take his owner and mode, or be written through his link. Every
// operation gives the failed call and its reason, empty on success.
class CArrangedFile {
public:
    explicit CArrangedFile(std::filesystem::path target)
        : m_file(std::move(target), CAtomicFile::EExisting::OwnFileOnly) {}

    CSystemError Open() { return m_file.Open(); }
    // Writes every record stamped with nFirstNumber, nFirstNumber + 1, ... and flushes them. The
    // numbers stay within an int: the counter reserves six digits at most.
    CSystemError Write(const std::vector<std::string_view>& records, int nFirstNumber);
    // Gives the file the target's name, replacing the user's file of that name and taking its mode
    // and group, and flushes the folder.
    CSystemError Commit() { return m_file.Commit(); }

    const std::filesystem::path& Target() const { return m_file.Target(); }
    // The SHA-256 of the bytes written, in hexadecimal.
    const std::string& Sha256() const { return m_strSha256; }

private:
    CAtomicFile m_file;
    std::string m_strSha256;
};
