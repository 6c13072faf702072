#include "CInputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

CInputFile::~CInputFile() {
    if (m_nFd >= 0)
        ::close(m_nFd);
}

// O_NONBLOCK makes a FIFO without a writer fail here instead of blocking; it means nothing for the
// regular file that is kept.
std::string CInputFile::Open(const std::string& strPath) {
    m_nFd = ::open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_nFd < 0)
        return std::string("не могу открыть файл: ") + std::strerror(errno);
    struct stat info {};
    if (::fstat(m_nFd, &info) == 0 && S_ISREG(info.st_mode))
        return "";
    ::close(m_nFd);
    m_nFd = -1;
    return "не могу открыть файл: это не обычный файл";
}

std::optional<std::size_t> CInputFile::Read(char* pInto, std::size_t nMost) {
    for (;;) {
        const ssize_t nRead = ::read(m_nFd, pInto, nMost);
        if (nRead >= 0)
            return static_cast<std::size_t>(nRead);
        if (errno != EINTR)
            return std::nullopt;
    }
}
