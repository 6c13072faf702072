/*
 * Wraps one POSIX file descriptor with the opening modes, the reads and writes that retry through
 * interruptions, and the whole-file reads the program uses; every failure comes back as a
 * CSystemError naming the call and the path. Open accepts only a regular file, OpenUnnamed and
 * Temporary make files with no name in a folder, and StandardOutput borrows descriptor 1 without
 * owning it. A move hands the descriptor over and leaves -1 behind, so one object alone closes it.
 * The whole-file reads stop with EFileRefusal::TooLarge once the content passes kWholeReadBound.
 */
#include "platform/CFile.h"

#include "platform/CSystemCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace {

int Flags(CFile::EOpen how) {
    switch (how) {
        case CFile::EOpen::Read: return O_RDONLY;
        case CFile::EOpen::ReadWrite: return O_RDWR;
        case CFile::EOpen::Create: return O_RDWR | O_CREAT;
        case CFile::EOpen::CreateNew: return O_RDWR | O_CREAT | O_EXCL;
        case CFile::EOpen::Replace: return O_WRONLY | O_CREAT | O_TRUNC;
    }
    // Reached only for a value outside the enumeration; it then opens for reading.
    return O_RDONLY;
}

// The folder for temporary files: TMPDIR when it is set, else /tmp.
std::string TemporaryFolder() {
    const char* szFolder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return szFolder != nullptr && *szFolder != '\0' ? szFolder : "/tmp";
}

// Writes all of bytes through write(rest, done), which may write less than it is given, through
// interruptions; a write that takes nothing is a full disk.
template <typename TWrite>
CSystemError WriteWhole(std::string_view bytes, const std::string& strPath, TWrite write) {
    std::uint64_t nDone = 0;
    while (nDone < bytes.size()) {
        // The callback gets the bytes still to go and how many went, so a positioned write can add
        // nDone to its start offset.
        const ssize_t nWritten = write(bytes.substr(nDone), nDone);
        // An interrupted call wrote nothing and is tried again.
        if (nWritten < 0 && errno == EINTR) {
            continue;
        }
        if (nWritten < 0) {
            return CSystemError::Last("write", strPath);
        }
        if (nWritten == 0) {
            return CSystemError::Of("write", strPath, std::errc::no_space_on_device);
        }
        nDone += static_cast<std::uint64_t>(nWritten);
    }
    return {};
}

}  // namespace

// O_NONBLOCK makes a FIFO without a writer fail at once instead of waiting; it means nothing for
// the regular file that is kept. O_NOFOLLOW answers a link under the name with ELOOP.
CSystemResult<CFile> CFile::Open(const std::string& strPath, EOpen how, ELinks links) {
    const int nNoFollow = links == ELinks::Refuse ? O_NOFOLLOW : 0;
    const int fd = sys::Open(strPath, Flags(how) | nNoFollow | O_NONBLOCK | O_CLOEXEC);
    // ELOOP means a link only when O_NOFOLLOW was asked for; otherwise it is reported as the
    // failure it is.
    if (fd < 0 && nNoFollow != 0 && errno == ELOOP) {
        return CSystemError::Of("open", strPath, EFileRefusal::SymbolicLink);
    }
    if (fd < 0) {
        return CSystemError::Last("open", strPath);
    }
    // The CFile is made before fstat so that any return after this closes the descriptor through
    // its destructor.
    CFile file(fd, strPath);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return CSystemError::Last("fstat", strPath);
    }
    // A folder, FIFO or device opened under the name is refused here, and its descriptor closes
    // with file.
    if (!S_ISREG(info.st_mode)) {
        return CSystemError::Of("open", strPath, std::errc::invalid_argument);
    }
    return file;
}

CSystemResult<CFile> CFile::OpenUnnamed(const std::string& strFolder) {
    // Fails where the folder's file system has no O_TMPFILE, which lets a caller fall back to a
    // named file.
    const int fd = sys::Open(strFolder, O_TMPFILE | O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return CSystemError::Last("open", strFolder);
    }
    return CFile(fd, strFolder);
}

CSystemResult<CFile> CFile::Temporary() {
    const std::string strFolder = TemporaryFolder();
    const int fd = sys::Open(strFolder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        return CFile(fd, strFolder);
    }
    // Without O_TMPFILE, mkostemp makes a unique file readable only by this user, and unlinking it
    // at once leaves it alive only through the descriptor.
    std::string strTemplate = strFolder + "/arrange.XXXXXX";
    const int fdNamed = ::mkostemp(strTemplate.data(), O_CLOEXEC);
    if (fdNamed < 0) {
        return CSystemError::Last("mkostemp", strTemplate);
    }
    ::unlink(strTemplate.c_str());
    return CFile(fdNamed, strFolder);
}

CFile CFile::StandardOutput() {
    // Not owned: Close only forgets descriptor 1 and leaves it open.
    return CFile(STDOUT_FILENO, "standard output", false);
}

CFile::CFile(CFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_strPath(std::move(other.m_strPath)), m_bOwned(other.m_bOwned) {}

CFile& CFile::operator=(CFile&& other) noexcept {
    if (this != &other) {
        // The descriptor held before is closed first; the self-check keeps a self-move from
        // closing its own.
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_strPath = std::move(other.m_strPath);
        m_bOwned = other.m_bOwned;
    }
    return *this;
}

CFile::~CFile() {
    Close();
}

void CFile::Close() {
    if (m_fd >= 0 && m_bOwned) {
        ::close(m_fd);
    }
    // Reset even when not owned, so a later Close or the destructor does nothing.
    m_fd = -1;
}

CSystemResult<std::uint64_t> CFile::Size() const {
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        return CSystemError::Last("fstat", m_strPath);
    }
    return static_cast<std::uint64_t>(info.st_size);
}

CSystemResult<bool> CFile::OwnedByUser() const {
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        return CSystemError::Last("fstat", m_strPath);
    }
    return info.st_uid == ::geteuid();
}

CSystemError CFile::CheckWholeRead(std::uint64_t nBytes) const {
    return nBytes > kWholeReadBound ? CSystemError::Of("read", m_strPath, EFileRefusal::TooLarge) : CSystemError();
}

CSystemResult<std::size_t> CFile::Read(char* pInto, std::size_t nMost) {
    for (;;) {
        // A short count is returned as it is; 0 means the end of the file.
        const ssize_t nRead = ::read(m_fd, pInto, nMost);
        if (nRead >= 0) {
            return static_cast<std::size_t>(nRead);
        }
        if (errno != EINTR) {
            return CSystemError::Last("read", m_strPath);
        }
    }
}

CSystemError CFile::ReadAt(std::uint64_t nOffset, char* pInto, std::size_t nSize) const {
    while (nSize > 0) {
        const ssize_t nRead = ::pread(m_fd, pInto, nSize, static_cast<off_t>(nOffset));
        if (nRead < 0 && errno == EINTR) {
            continue;
        }
        if (nRead < 0) {
            return CSystemError::Last("read", m_strPath);
        }
        // The file ended before all nSize bytes came, which is reported as an I/O error.
        if (nRead == 0) {
            return CSystemError::Of("read", m_strPath, std::errc::io_error);
        }
        pInto += nRead;
        nOffset += static_cast<std::uint64_t>(nRead);
        nSize -= static_cast<std::size_t>(nRead);
    }
    return {};
}

CSystemResult<std::string> CFile::ReadAll() const {
    std::string strBytes;
    char buffer[4096];
    // A failed Size counts as 0, so the bound is still checked as the bytes arrive.
    if (CSystemError error = CheckWholeRead(Size().ValueOr(0))) {
        return error;
    }
    for (;;) {
        if (CSystemError error = CheckWholeRead(strBytes.size())) {
            return error;  // it grew while it was read
        }
        // pread at strBytes.size() leaves the descriptor's position untouched; the loop ends on
        // the read that returns 0.
        const ssize_t nRead = ::pread(m_fd, buffer, sizeof buffer, static_cast<off_t>(strBytes.size()));
        if (nRead == 0) {
            return strBytes;
        }
        if (nRead < 0 && errno != EINTR) {
            return CSystemError::Last("read", m_strPath);
        }
        // An interrupted read appends nothing and goes round again.
        strBytes.append(buffer, static_cast<std::size_t>(nRead < 0 ? 0 : nRead));
    }
}

// The block is sized from the file's size once; one byte more lets the read that finds the end
// see room. A file that grows meanwhile is read on to its end all the same.
CSystemError CFile::ReadRestInto(CByteBlock& block) {
    const std::uint64_t nSize = Size().ValueOr(0);
    if (CSystemError error = CheckWholeRead(block.Size() + nSize)) {
        return error;
    }
    block.Reserve(block.Size() + nSize + 1);
    for (;;) {
        if (CSystemError error = CheckWholeRead(block.Size())) {
            return error;
        }
        if (block.SpareSize() == 0) {
            // With a reported size of 1000 the block holds 1001; after 1000 bytes one spare byte
            // is left, and only when the file grew does that fill and the block double to 2002.
            block.Reserve(2 * block.Size());
        }
        const CSystemResult<std::size_t> nRead = Read(block.Spare(), block.SpareSize());
        if (!nRead) {
            return nRead.Error();
        }
        if (*nRead == 0) {
            return {};
        }
        block.Commit(*nRead);
    }
}

CSystemError CFile::Write(std::string_view bytes) {
    return WriteWhole(bytes, m_strPath, [this](std::string_view rest, std::uint64_t) {
        // A plain write moves the descriptor's position on itself, so the count already written is
        // not needed.
        return sys::Write(m_fd, rest.data(), rest.size(), m_strPath);
    });
}

CSystemError CFile::WriteAt(std::string_view bytes, std::uint64_t nOffset) {
    return WriteWhole(bytes, m_strPath, [this, nOffset](std::string_view rest, std::uint64_t nDone) {
        // Each call writes at nOffset + nDone, so a short write resumes exactly where the last one
        // stopped.
        return sys::WriteAt(m_fd, rest.data(), rest.size(), static_cast<off_t>(nOffset + nDone), m_strPath);
    });
}

CSystemError CFile::Truncate(std::uint64_t nSize) {
    if (sys::Truncate(m_fd, static_cast<off_t>(nSize), m_strPath) != 0) {
        return CSystemError::Last("ftruncate", m_strPath);
    }
    return {};
}

CSystemError CFile::Sync() {
    if (sys::Sync(m_fd, m_strPath) != 0) {
        return CSystemError::Last("fsync", m_strPath);
    }
    return {};
}
