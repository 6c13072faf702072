/*
 * Grows a byte block by taking a larger region of block memory, copying the content into it and
 * letting the old region go; Append reserves only when the new bytes would not fit.
 */
#include "platform/CByteBlock.h"

#include "platform/CBlockAllocator.h"

#include <algorithm>
#include <cstring>
#include <new>

void CByteBlock::CFree::operator()(char* p) const {
    FreeBlockMemory(p);
}

void CByteBlock::Append(std::string_view bytes) {
    if (m_nSize + bytes.size() > m_nCapacity) {
        // Doubling keeps a run of appends linear: 6 bytes held of 8, appending 5 asks for max(11,
        // 16) = 16.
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
        // The throw comes before anything changes, so the old bytes and capacity stay as they
        // were.
        throw std::bad_alloc();
    }
    if (m_nSize > 0) {
        std::memcpy(pBytes.get(), m_pBytes.get(), m_nSize);
    }
    m_pBytes = std::move(pBytes);
    m_nCapacity = nCapacity;
}
