#include "platform/CBlockAllocator.h"

#include <sys/mman.h>

#include <cstdlib>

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
