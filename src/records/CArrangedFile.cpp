#include "records/CArrangedFile.h"

#include "records/CRecordWriter.h"
#include "records/CSha256.h"

namespace {

constexpr std::size_t kChunkSize = 1u << 20;

}  // namespace

CSystemError CArrangedFile::Write(const std::vector<std::string_view>& records, int nFirstNumber) {
    CSha256 sha256;
    // One buffer for every chunk: made afresh each time, it would grow by copying and fault in new
    // pages for every megabyte written.
    std::string chunk;
    chunk.reserve(kChunkSize + (records.empty() ? 0 : records.front().size()));
    int nNumber = nFirstNumber;
    for (std::size_t i = 0; i < records.size(); ++i) {
        chunk += StampRecord(records[i], nNumber++);
        if (chunk.size() >= kChunkSize || i + 1 == records.size()) {
            sha256.Add(chunk);
            if (CSystemError error = m_file.Append(chunk)) {
                return error;
            }
            chunk.clear();
        }
    }
    m_strSha256 = sha256.HexDigest();
    return m_file.Flush();
}
