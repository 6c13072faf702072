#pragma once

#include <cstddef>
#include <new>

// Memory for a block or a table: from 2 MiB on aligned to huge pages, which the kernel is asked to
// use. A fresh page costs a fault; a table of megabytes in huge pages costs few. Free with FreeBlockMemory.
void* AllocateBlockMemory(std::size_t nBytes);
void FreeBlockMemory(void* p);

// The same memory for the containers of directory entries, indexes and record lists.
template <typename T>
struct CBlockAllocator {
    using value_type = T;
    CBlockAllocator() = default;
    template <typename U>
    CBlockAllocator(const CBlockAllocator<U>&) {}
    T* allocate(std::size_t n) {
        void* p = AllocateBlockMemory(n * sizeof(T));
        if (p == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) { FreeBlockMemory(p); }
    template <typename U>
    bool operator==(const CBlockAllocator<U>&) const { return true; }
};
