#pragma once

#include <cstddef>
#include <memory>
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
