#include "records/CRecordReader.h"

#include <cstring>

namespace {
constexpr std::size_t kChunkSize = 1 << 16;
}

CRecordReader::CRecordReader(std::string_view bytes) : m_strPending(bytes) {}

CRecordReader::CRecordReader(std::FILE* pFile) : m_pFile(pFile), m_vBuffer(kChunkSize) {}

bool CRecordReader::Refill() {
    if (m_pFile == nullptr || m_bError) {
        return false;
    }
    const std::size_t nRead = std::fread(m_vBuffer.data(), 1, m_vBuffer.size(), m_pFile);
    if (nRead == 0 && std::ferror(m_pFile) != 0) {
        m_bError = true;
    }
    m_strPending = std::string_view(m_vBuffer.data(), nRead);
    return nRead > 0;
}

// Moves bytes from the input to strLine up to and including cStop; false at the end of the input.
bool CRecordReader::ReadUpTo(char cStop, std::string& strLine) {
    for (;;) {
        if (m_strPending.empty() && !Refill()) {
            return false;
        }
        const void* pStop = std::memchr(m_strPending.data(), cStop, m_strPending.size());
        const std::size_t nTake = pStop == nullptr
            ? m_strPending.size()
            : static_cast<std::size_t>(static_cast<const char*>(pStop) - m_strPending.data()) + 1;
        strLine.append(m_strPending.substr(0, nTake));
        m_strPending.remove_prefix(nTake);
        if (pStop != nullptr) {
            return true;
        }
    }
}

CRecordReader::EStatus CRecordReader::ReadRecord(std::string& strLine) {
    strLine.clear();
    if (ReadUpTo('\r', strLine) && ReadUpTo('\n', strLine)) {
        return EStatus::Record;
    }
    return m_bError ? EStatus::ReadError : EStatus::End;
}
