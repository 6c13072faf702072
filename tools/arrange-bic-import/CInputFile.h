#pragma once

#include <cstddef>
#include <optional>
#include <string>

// A regular file open for reading. A folder, a FIFO or a device is refused at once: opening never
// waits for a writer.
class CInputFile {
public:
    CInputFile() = default;
    ~CInputFile();
    CInputFile(const CInputFile&) = delete;
    CInputFile& operator=(const CInputFile&) = delete;

    // Empty when open; else why not, UTF-8.
    std::string Open(const std::string& strPath);
    // The next bytes, at most nMost: how many, 0 at the end; none when the read failed.
    std::optional<std::size_t> Read(char* pInto, std::size_t nMost);

private:
    int m_nFd = -1;
};
