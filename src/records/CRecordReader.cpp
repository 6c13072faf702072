/*
 * Splits input into lines that end at a CR and the next LF, taken from bytes the caller holds or
 * read from a file 256 KiB at a time, and copies each line into the caller's string. m_strPending
 * views either the caller's bytes or m_vBuffer. Refill overwrites that buffer, so a line that runs
 * across a chunk boundary is gathered in m_strPartial before the next chunk arrives. The file also
 * finds records in held bytes for CRecordsAhead.
 */
#include "records/CRecordReader.h"

#include <cstring>

namespace {
constexpr std::size_t kChunkSize = 1 << 18;
}

std::size_t RecordLength(std::string_view bytes) {
    // For example, "ab\rc\n" has its CR at 2 and its LF at 4, giving length 5. A CR with no LF
    // after it gives 0.
    const void* pCr = bytes.empty() ? nullptr : std::memchr(bytes.data(), '\r', bytes.size());
    if (pCr == nullptr) {
        return 0;
    }
    const std::size_t nAfterCr = static_cast<std::size_t>(static_cast<const char*>(pCr) - bytes.data()) + 1;
    // The LF is searched only after the CR. An LF that comes before the CR stays inside the line,
    // so "\n\r\n" is one 3-byte line.
    const void* pLf = std::memchr(bytes.data() + nAfterCr, '\n', bytes.size() - nAfterCr);
    return pLf == nullptr ? 0 : static_cast<std::size_t>(static_cast<const char*>(pLf) - bytes.data()) + 1;
}

CRecordsAhead::CRecordsAhead(std::string_view bytes) : m_bytes(bytes) {
    // Finding kAhead records first means the FindOneMore call in each Next can fill the ring to
    // its kAhead + 1 slots.
    for (std::size_t i = 0; i < kAhead; ++i) {
        FindOneMore();
    }
}

void CRecordsAhead::FindOneMore() {
    const std::size_t nLength = RecordLength(m_bytes.substr(m_nFound));
    if (nLength == 0) {
        return;
    }
    // The count never exceeds the ring's size, because each Next adds at most one record and
    // always removes one.
    m_found[(m_nFirst + m_nCount++) % m_found.size()] = m_bytes.substr(m_nFound, nLength);
    m_nFound += nLength;
}

bool CRecordsAhead::Next(std::string_view& record, std::string_view& ahead) {
    FindOneMore();
    if (m_nCount == 0) {
        return false;
    }
    record = m_found[m_nFirst];
    // The record kAhead places later exists only while the ring is full.
    ahead = m_nCount > kAhead ? m_found[(m_nFirst + kAhead) % m_found.size()] : std::string_view();
    m_nFirst = (m_nFirst + 1) % m_found.size();
    --m_nCount;
    m_nConsumed += record.size();
    return true;
}

CRecordReader::CRecordReader(std::string_view bytes) : m_strPending(bytes) {}

CRecordReader::CRecordReader(std::FILE* pFile) : m_pFile(pFile), m_vBuffer(kChunkSize) {}

bool CRecordReader::Refill() {
    // A reader over held bytes has no file, so it ends once its pending bytes run out. After a
    // read error, no further reads are made.
    if (m_pFile == nullptr || m_bError) {
        return false;
    }
    const std::size_t nRead = std::fread(m_vBuffer.data(), 1, m_vBuffer.size(), m_pFile);
    // A short or empty read at end of file is not an error; only ferror marks one.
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
        // A chunk without cStop is appended whole, and the loop refills to go on looking.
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
    // If the input ends before the CR or the LF, the gathered bytes are dropped and strLine is
    // cleared.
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
