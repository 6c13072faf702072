#include "CSpoolFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kBufferSize = 1 << 20;

bool WriteAll(int fd, const char* pBytes, std::size_t nSize) {
    while (nSize > 0) {
        const ssize_t nWritten = ::write(fd, pBytes, nSize);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return false;
        pBytes += nWritten;
        nSize -= static_cast<std::size_t>(nWritten);
    }
    return true;
}

// In TMPDIR (else /tmp), without a name where the file system allows it, else named and unlinked
// at once.
int MakeUnnamedFile() {
    const char* szDir = std::getenv("TMPDIR");
    const std::string strDir = szDir != nullptr && *szDir != '\0' ? szDir : "/tmp";
    const int fd = ::open(strDir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    std::string strTemplate = strDir + "/arrange-bic-import.XXXXXX";
    const int fdNamed = ::mkostemp(strTemplate.data(), O_CLOEXEC);
    if (fdNamed >= 0)
        ::unlink(strTemplate.c_str());
    return fdNamed;
}

}  // namespace

CSpoolFile::CSpoolFile() : m_nFd(MakeUnnamedFile()) {
    if (m_nFd < 0)
        Fail("не могу создать временный файл");
    m_strBuffer.reserve(kBufferSize);
}

CSpoolFile::~CSpoolFile() {
    if (m_nFd >= 0)
        ::close(m_nFd);
}

void CSpoolFile::Fail(const char* szWhat) {
    if (m_strError.empty())
        m_strError = std::string(szWhat) + ": " + std::strerror(errno);
}

bool CSpoolFile::Flush() {
    if (!Ok())
        return false;
    if (!WriteAll(m_nFd, m_strBuffer.data(), m_strBuffer.size())) {
        Fail("не могу записать временный файл");
        return false;
    }
    m_nWritten += m_strBuffer.size();
    m_strBuffer.clear();
    return true;
}

void CSpoolFile::Append(std::string_view bytes) {
    if (m_strBuffer.size() + bytes.size() > kBufferSize && !Flush())
        return;
    if (bytes.size() >= kBufferSize) {
        if (!WriteAll(m_nFd, bytes.data(), bytes.size()))
            return Fail("не могу записать временный файл");
        m_nWritten += bytes.size();
        return;
    }
    m_strBuffer.append(bytes);
}

void CSpoolFile::Patch(std::uint64_t nOffset, char cByte) {
    if (nOffset >= m_nWritten) {
        m_strBuffer[static_cast<std::size_t>(nOffset - m_nWritten)] = cByte;
        return;
    }
    if (Ok() && ::pwrite(m_nFd, &cByte, 1, static_cast<off_t>(nOffset)) != 1)
        Fail("не могу записать временный файл");
}

bool CSpoolFile::ReadAt(std::uint64_t nOffset, char* pInto, std::size_t nSize) {
    while (nSize > 0) {
        const ssize_t nRead = ::pread(m_nFd, pInto, nSize, static_cast<off_t>(nOffset));
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead <= 0) {
            if (nRead == 0)
                errno = EIO;  // the file is shorter than what was written to it
            Fail("не могу прочитать временный файл");
            return false;
        }
        pInto += nRead;
        nOffset += static_cast<std::uint64_t>(nRead);
        nSize -= static_cast<std::size_t>(nRead);
    }
    return true;
}

void CSpoolFile::AppendFrom(CSpoolFile& source, std::uint64_t nOffset, std::uint64_t nSize) {
    if (!source.Flush())
        return Fail("не могу прочитать временный файл");
    std::vector<char> piece(static_cast<std::size_t>(std::min<std::uint64_t>(nSize, kBufferSize)));
    while (nSize > 0 && Ok()) {
        const std::size_t nPiece = static_cast<std::size_t>(std::min<std::uint64_t>(nSize, piece.size()));
        if (!source.ReadAt(nOffset, piece.data(), nPiece))
            return Fail("не могу прочитать временный файл");
        Append({piece.data(), nPiece});
        nOffset += nPiece;
        nSize -= nPiece;
    }
}

bool CSpoolFile::CopyTo(int fd) {
    if (!Flush())
        return false;
    std::vector<char> piece(kBufferSize);
    for (std::uint64_t nOffset = 0; nOffset < m_nWritten;) {
        const std::size_t nPiece = static_cast<std::size_t>(std::min<std::uint64_t>(m_nWritten - nOffset, piece.size()));
        if (!ReadAt(nOffset, piece.data(), nPiece) || !WriteAll(fd, piece.data(), nPiece))
            return false;
        nOffset += nPiece;
    }
    return true;
}
