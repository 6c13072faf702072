#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Bytes gathered in an unnamed temporary file (it goes with the process), so that memory stays
// the same however much is written. Writes are buffered; a failure is kept and reported by Ok.
class CSpoolFile {
public:
    CSpoolFile();
    ~CSpoolFile();
    CSpoolFile(const CSpoolFile&) = delete;
    CSpoolFile& operator=(const CSpoolFile&) = delete;

    // False when the file could not be made or a write failed; Error says why.
    bool Ok() const { return m_strError.empty(); }
    const std::string& Error() const { return m_strError; }

    std::uint64_t Size() const { return m_nWritten + m_strBuffer.size(); }
    void Append(std::string_view bytes);
    // Replaces the byte at nOffset, which must already have been appended.
    void Patch(std::uint64_t nOffset, char cByte);
    // Appends nSize bytes of source from nOffset.
    void AppendFrom(CSpoolFile& source, std::uint64_t nOffset, std::uint64_t nSize);
    // Writes everything to the descriptor fd from its current position; false on a failed write.
    bool CopyTo(int fd);

private:
    bool Flush();
    bool ReadAt(std::uint64_t nOffset, char* pInto, std::size_t nSize);
    void Fail(const char* szWhat);

    int m_nFd = -1;
    std::uint64_t m_nWritten = 0;  // bytes in the file; the buffer's bytes follow them
    std::string m_strBuffer;
    std::string m_strError;
};
