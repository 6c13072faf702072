#include "directories/CByteBlock.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Blocks from a quarter of a huge page on are aligned to huge pages and the kernel is asked to back
// them so: a file of tens of megabytes then costs tens of page faults instead of thousands, which
// on a virtual machine is most of the cost of reading it. Below that the waste would outweigh it.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kHugePageFrom = std::size_t{256} << 10;
// What a read taken up as it comes reads at once: small against a big file, large against a call.
constexpr std::size_t kReadPiece = std::size_t{1} << 20;

struct CDescriptor {
    int m_nFd;
    ~CDescriptor() {
        if (m_nFd >= 0) {
            ::close(m_nFd);
        }
    }
};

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

EReadResult ReadRegularFile(const std::string& strPath, CByteBlock& block) {
    return ReadRegularFile(strPath, block, nullptr);
}

// The block is sized from fstat once; one byte more lets the read that finds the end see room.
// A file that grows meanwhile is read on to its end all the same.
EReadResult ReadRegularFile(const std::string& strPath, CByteBlock& block,
                            const std::function<void(const CByteBlock&)>& onRead) {
    const CDescriptor file{::open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat status {};
    if (file.m_nFd < 0 || ::fstat(file.m_nFd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return EReadResult::OpenFailed;
    }
    block.Reserve(block.Size() + static_cast<std::size_t>(status.st_size) + 1);
    const std::size_t nMostAtOnce = onRead ? kReadPiece : std::numeric_limits<std::size_t>::max();
    for (;;) {
        if (block.SpareSize() == 0) {
            block.Reserve(2 * block.Size());
        }
        const ssize_t nRead = ::read(file.m_nFd, block.Spare(), std::min(block.SpareSize(), nMostAtOnce));
        if (nRead > 0) {
            block.Commit(static_cast<std::size_t>(nRead));
            if (onRead) {
                onRead(block);
            }
        } else if (nRead == 0) {
            return EReadResult::Read;
        } else if (errno != EINTR) {
            return EReadResult::ReadFailed;
        }
    }
}
