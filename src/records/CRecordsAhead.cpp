/*
 * Finds CR-then-LF records in held bytes and keeps up to nine of them in a ring. Each Next finds
 * one more record, then hands out the oldest, together with the one kAhead places later while the
 * ring is full. The views point into the caller's bytes, which must outlive the object.
 */
#include "records/CRecordsAhead.h"

#include <cstring>

std::size_t RecordLength(std::string_view bytes) {
    const void* pCr = bytes.empty() ? nullptr : std::memchr(bytes.data(), '\r', bytes.size());
    if (pCr == nullptr) {
        return 0;
    }
    const std::size_t nAfterCr = static_cast<std::size_t>(static_cast<const char*>(pCr) - bytes.data()) + 1;
    const void* pLf = std::memchr(bytes.data() + nAfterCr, '\n', bytes.size() - nAfterCr);
    return pLf == nullptr ? 0 : static_cast<std::size_t>(static_cast<const char*>(pLf) - bytes.data()) + 1;
}

CRecordsAhead::CRecordsAhead(std::string_view bytes) : m_bytes(bytes) {
    for (std::size_t i = 0; i < kAhead; ++i) {
        FindOneMore();
    }
}

void CRecordsAhead::FindOneMore() {
    const std::size_t nLength = RecordLength(m_bytes.substr(m_nFound));
    if (nLength == 0) {
        return;
    }
    // m_nFound only grows by whole record lengths, so it never passes the end of m_bytes and the
    // substr above stays in range.
    m_found[(m_nFirst + m_nCount++) % m_found.size()] = m_bytes.substr(m_nFound, nLength);
    m_nFound += nLength;
}

bool CRecordsAhead::Next(std::string_view& record, std::string_view& ahead) {
    FindOneMore();
    if (m_nCount == 0) {
        return false;
    }
    record = m_found[m_nFirst];
    ahead = m_nCount > kAhead ? m_found[(m_nFirst + kAhead) % m_found.size()] : std::string_view();
    m_nFirst = (m_nFirst + 1) % m_found.size();
    --m_nCount;
    m_nConsumed += record.size();
    return true;
}
