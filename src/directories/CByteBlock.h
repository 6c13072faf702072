#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

// Bytes held in one block of memory that grows by doubling and is never filled with zeros first:
// the content of a payment or directory file read whole, then read through views into it.
// Moving a block keeps its bytes where they are, so views into it stay valid.
class CByteBlock {
public:
    const char* Data() const { return m_pBytes.get(); }
    char* Data() { return m_pBytes.get(); }
    std::size_t Size() const { return m_nSize; }
    std::string_view View() const { return {m_pBytes.get(), m_nSize}; }

    void Append(std::string_view bytes);
    // Makes room for at least nCapacity bytes in all, keeping the content.
    void Reserve(std::size_t nCapacity);
    // The room after the content, to be written into and then added with Commit.
    char* Spare() { return m_pBytes.get() + m_nSize; }
    std::size_t SpareSize() const { return m_nCapacity - m_nSize; }
    void Commit(std::size_t nBytes) { m_nSize += nBytes; }
    // Drops the content and keeps the memory, to be filled again.
    void Clear() { m_nSize = 0; }

private:
    struct CFree {
        void operator()(char* p) const;
    };
    std::unique_ptr<char, CFree> m_pBytes;
    std::size_t m_nSize = 0;
    std::size_t m_nCapacity = 0;
};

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

enum class EReadResult { Read, OpenFailed, ReadFailed };

// A regular file open for reading; not open when the path names anything else (a folder, a FIFO, a
// device) or cannot be opened, and opening never waits for a writer.
class CRegularFile {
public:
    explicit CRegularFile(const std::string& strPath);
    ~CRegularFile();
    CRegularFile(const CRegularFile&) = delete;
    CRegularFile& operator=(const CRegularFile&) = delete;

    bool IsOpen() const { return m_nFd >= 0; }
    std::size_t SizeAtOpen() const { return m_nSize; }
    // The next bytes, at most nMost, into pInto: how many, 0 at the end; none when the read failed.
    std::optional<std::size_t> Read(char* pInto, std::size_t nMost);

private:
    int m_nFd;
    std::size_t m_nSize = 0;
};

// Appends the whole content of the file at strPath to block. Only a regular file is read: a folder,
// a FIFO or a device is OpenFailed at once, and opening never waits for a writer. ReadFailed when a
// read failed part way; the bytes read before it stay in the block. The bytes are a snapshot: a
// later change of the file on disk never shows through.
EReadResult ReadRegularFile(const std::string& strPath, CByteBlock& block);
