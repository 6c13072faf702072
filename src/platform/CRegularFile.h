#pragma once

#include "platform/CByteBlock.h"
#include "platform/CUniqueFd.h"

#include <cstddef>
#include <optional>
#include <string>

enum class EReadResult { Read, OpenFailed, ReadFailed };

// A regular file open for reading; not open when the path names anything else (a folder, a FIFO, a
// device) or cannot be opened, and opening never waits for a writer.
class CRegularFile {
public:
    explicit CRegularFile(const std::string& strPath);

    bool IsOpen() const { return static_cast<bool>(m_fd); }
    std::size_t SizeAtOpen() const { return m_nSize; }
    // The next bytes, at most nMost, into pInto: how many, 0 at the end; none when the read failed.
    std::optional<std::size_t> Read(char* pInto, std::size_t nMost);

private:
    CUniqueFd m_fd;
    std::size_t m_nSize = 0;
};

// Appends the whole content of the file at strPath to block. Only a regular file is read: a folder,
// a FIFO or a device is OpenFailed at once, and opening never waits for a writer. ReadFailed when a
// read failed part way; the bytes read before it stay in the block. The bytes are a snapshot: a
// later change of the file on disk never shows through.
EReadResult ReadRegularFile(const std::string& strPath, CByteBlock& block);
