#include "directories/CByteBlock.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

namespace {

// Blocks from a quarter of a huge page on are aligned to huge pages and the kernel is asked to back
// them so: a file of tens of megabytes then costs tens of page faults instead of thousands, which
// on a virtual machine is most of the cost of reading it. Below that the waste would outweigh it.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kHugePageFrom = std::size_t{256} << 10;

}  // namespace

void* AllocateBlockMemory(std::size_t nBytes) {
    if (nBytes < kHugePageFrom) {
        return std::malloc(nBytes);
    }
    const std::size_t nRounded = (nBytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, nRounded);
    if (p != nullptr) {
        ::madvise(p, nRounded, MADV_HUGEPAGE);
    }
    return p;
}

void FreeBlockMemory(void* p) {
    std::free(p);
}

void CByteBlock::CFree::operator()(char* p) const {
    FreeBlockMemory(p);
}

void CByteBlock::Append(std::string_view bytes) {
    if (m_nSize + bytes.size() > m_nCapacity) {
        Reserve(std::max(m_nSize + bytes.size(), 2 * m_nCapacity));
    }
    if (!bytes.empty()) {
        std::memcpy(m_pBytes.get() + m_nSize, bytes.data(), bytes.size());
    }
    m_nSize += bytes.size();
}

void CByteBlock::Reserve(std::size_t nCapacity) {
    if (nCapacity <= m_nCapacity) {
        return;
    }
    std::unique_ptr<char, CFree> pBytes(static_cast<char*>(AllocateBlockMemory(nCapacity)));
    if (!pBytes) {
        throw std::bad_alloc();
    }
    if (m_nSize > 0) {
        std::memcpy(pBytes.get(), m_pBytes.get(), m_nSize);
    }
    m_pBytes = std::move(pBytes);
    m_nCapacity = nCapacity;
}

// Opened without waiting, so that a FIFO with no writer fails here at once instead of blocking.
CRegularFile::CRegularFile(const std::string& strPath) : m_nFd(::open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    struct stat status {};
    if (m_nFd >= 0 && ::fstat(m_nFd, &status) == 0 && S_ISREG(status.st_mode)) {
        m_nSize = static_cast<std::size_t>(status.st_size);
        return;
    }
    if (m_nFd >= 0) {
        ::close(m_nFd);
    }
    m_nFd = -1;
}

CRegularFile::~CRegularFile() {
    if (m_nFd >= 0) {
        ::close(m_nFd);
    }
}

std::optional<std::size_t> CRegularFile::Read(char* pInto, std::size_t nMost) {
    for (;;) {
        const ssize_t nRead = ::read(m_nFd, pInto, nMost);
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
