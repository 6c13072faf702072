/*
 * Keeps bytes in a memory buffer of up to kBufferSize and writes that buffer to the temporary file
 * at m_nWritten when the next append would not fit. Every reading path flushes first, so the file
 * then holds all the bytes. The first failure is kept, and each later write does nothing.
 */
#include "CSpoolFile.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
constexpr const char* kCannotWrite = "не могу записать временный файл";
constexpr const char* kCannotRead = "не могу прочитать временный файл";

}  // namespace

CSpoolFile::CSpoolFile() {
    CSystemResult<CFile> file = CFile::Temporary();
    // Without a file, m_file stays empty and Ok is false; each caller that reaches m_file checks
    // Ok first, directly or through Flush.
    if (!file) {
        Fail("не могу создать временный файл", file.Error());
        return;
    }
    m_file = std::move(*file);
    m_strBuffer.reserve(kBufferSize);
}

void CSpoolFile::Fail(const char* szWhat, const CSystemError& error) {
    Fail(std::string(szWhat) + ": " + error.m_error.message());
}

void CSpoolFile::Fail(const std::string& strError) {
    if (m_strError.empty())
        m_strError = strError;
}

bool CSpoolFile::Flush() {
    if (!Ok())
        return false;
    if (const CSystemError error = m_file->WriteAt(m_strBuffer, m_nWritten)) {
        Fail(kCannotWrite, error);
        return false;
    }
    m_nWritten += m_strBuffer.size();
    m_strBuffer.clear();
    return true;
}

void CSpoolFile::Append(std::string_view bytes) {
    if (m_strBuffer.size() + bytes.size() > kBufferSize && !Flush())
        return;
    // A piece of kBufferSize bytes or more bypasses the buffer. The flush above has emptied the
    // buffer whenever it held anything, so the order of bytes is kept.
    if (bytes.size() >= kBufferSize) {
        if (!Ok())
            return;
        if (const CSystemError error = m_file->WriteAt(bytes, m_nWritten))
            return Fail(kCannotWrite, error);
        m_nWritten += bytes.size();
        return;
    }
    m_strBuffer.append(bytes);
}

void CSpoolFile::Patch(std::uint64_t nOffset, char cByte) {
    // Offsets at or past m_nWritten are still in the buffer: with m_nWritten at 2097152, offset
    // 2097160 is buffer byte 8.
    if (nOffset >= m_nWritten) {
        m_strBuffer[static_cast<std::size_t>(nOffset - m_nWritten)] = cByte;
        return;
    }
    if (!Ok())
        return;
    if (const CSystemError error = m_file->WriteAt(std::string_view(&cByte, 1), nOffset))
        Fail(kCannotWrite, error);
}

bool CSpoolFile::ReadAt(std::uint64_t nOffset, char* pInto, std::size_t nSize) {
    if (const CSystemError error = m_file->ReadAt(nOffset, pInto, nSize)) {
        Fail(kCannotRead, error);
        return false;
    }
    return true;
}

void CSpoolFile::AppendFrom(CSpoolFile& source, std::uint64_t nOffset, std::uint64_t nSize) {
    // The source's buffered bytes must reach its file before ReadAt can see them.
    if (!source.Flush())
        return Fail(source.Error());
    // One piece of at most kBufferSize, smaller for a short copy: 300 bytes need a 300-byte piece.
    std::vector<char> piece(static_cast<std::size_t>(std::min<std::uint64_t>(nSize, kBufferSize)));
    while (nSize > 0 && Ok()) {
        const std::size_t nPiece = static_cast<std::size_t>(std::min<std::uint64_t>(nSize, piece.size()));
        if (!source.ReadAt(nOffset, piece.data(), nPiece))
            return Fail(source.Error());
        Append({piece.data(), nPiece});
        nOffset += nPiece;
        nSize -= nPiece;
    }
}

bool CSpoolFile::CopyTo(const std::function<CSystemError(std::string_view)>& write) {
    if (!Flush())
        return false;
    std::vector<char> piece(kBufferSize);
    for (std::uint64_t nOffset = 0; nOffset < m_nWritten;) {
        const std::size_t nPiece = static_cast<std::size_t>(std::min<std::uint64_t>(m_nWritten - nOffset, piece.size()));
        // An error returned by write ends the copy with false.
        if (!ReadAt(nOffset, piece.data(), nPiece) || write({piece.data(), nPiece}))
            return false;
        nOffset += nPiece;
    }
    return true;
}
