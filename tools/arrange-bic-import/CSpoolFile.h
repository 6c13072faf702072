#pragma once

#include "platform/CFile.h"
#include "platform/CSystemError.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Bytes gathered in an unnamed temporary file (it goes with the process), so that memory stays
// the same however much is written. Writes are buffered; a failure is kept and reported by Ok.
class CSpoolFile {
public:
    CSpoolFile();

    // False when the file could not be made or a write failed; Error says why.
    bool Ok() const { return m_strError.empty(); }
    const std::string& Error() const { return m_strError; }

    std::uint64_t Size() const { return m_nWritten + m_strBuffer.size(); }
    void Append(std::string_view bytes);
    // Replaces the byte at nOffset, which must already have been appended.
    void Patch(std::uint64_t nOffset, char cByte);
    // Appends nSize bytes of source from nOffset.
    void AppendFrom(CSpoolFile& source, std::uint64_t nOffset, std::uint64_t nSize);
    // Hands everything to write, piece by piece in order; false when a piece could not be read
    // or write failed.
    bool CopyTo(const std::function<CSystemError(std::string_view)>& write);

private:
    bool Flush();
    bool ReadAt(std::uint64_t nOffset, char* pInto, std::size_t nSize);
    void Fail(const char* szWhat, const CSystemError& error);
    // Keeps the first failure only.
    void Fail(const std::string& strError);

    std::optional<CFile> m_file;
    std::uint64_t m_nWritten = 0;  // bytes in the file; the buffer's bytes follow them
    std::string m_strBuffer;
    std::string m_strError;
};
