#include "support/CRecordReader.h"

#include "records/CRecordsAhead.h"

#include <cstring>

namespace {
constexpr std::size_t kChunkSize = 1 << 18;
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

// A line that lies whole in the bytes read so far is copied once, at its exact size; one that
// runs over the end of a chunk is gathered first, so that it too is copied at its size.
CRecordReader::EStatus CRecordReader::ReadRecord(std::string& strLine) {
    if (TakeWholeLine(strLine)) {
        return EStatus::Record;
    }
    m_strPartial.clear();
    if (ReadUpTo('\r', m_strPartial) && ReadUpTo('\n', m_strPartial)) {
        strLine.assign(m_strPartial);
        return EStatus::Record;
    }
    strLine.clear();
    return m_bError ? EStatus::ReadError : EStatus::End;
}

bool CRecordReader::TakeWholeLine(std::string& strLine) {
    const std::size_t nLength = RecordLength(m_strPending);
    if (nLength == 0) {
        return false;
    }
    strLine.assign(m_strPending.substr(0, nLength));
    m_strPending.remove_prefix(nLength);
    return true;
}
