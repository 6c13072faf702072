#include "platform/CRegularFile.h"

#include "platform/CFileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

CRegularFile::CRegularFile(const std::string& strPath) : m_fd(OpenRegular(strPath, O_RDONLY)) {
    struct stat status {};
    if (m_fd && ::fstat(m_fd.Fd(), &status) == 0) {
        m_nSize = static_cast<std::size_t>(status.st_size);
    }
}

std::optional<std::size_t> CRegularFile::Read(char* pInto, std::size_t nMost) {
    for (;;) {
        const ssize_t nRead = ::read(m_fd.Fd(), pInto, nMost);
        if (nRead >= 0) {
            return static_cast<std::size_t>(nRead);
        }
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
}

// The block is sized from fstat once; one byte more lets the read that finds the end see room.
// A file that grows meanwhile is read on to its end all the same.
EReadResult ReadRegularFile(const std::string& strPath, CByteBlock& block) {
    CRegularFile file(strPath);
    if (!file.IsOpen()) {
        return EReadResult::OpenFailed;
    }
    block.Reserve(block.Size() + file.SizeAtOpen() + 1);
    for (;;) {
        if (block.SpareSize() == 0) {
            block.Reserve(2 * block.Size());
        }
        const std::optional<std::size_t> nRead = file.Read(block.Spare(), block.SpareSize());
        if (!nRead) {
            return EReadResult::ReadFailed;
        }
        if (*nRead == 0) {
            return EReadResult::Read;
        }
        block.Commit(*nRead);
    }
}
