#include "session/CRecordStream.h"

#include "records/CRecordReader.h"

#include <cstring>
#include <deque>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// A run of whole records just read, the line number of its first, and where its checks go.
struct CRun {
    std::string_view m_bytes;
    int m_nFirstLine;
    CRunCheck* m_pResult;
};

// The file read in runs of whole records by whichever thread asks next, each into the asking
// thread's buffer after the bytes the run before left over (the start of a record the read cut).
// One thread checks its run while the other reads the next.
class CRunReader {
public:
    CRunReader(CRegularFile& file, std::size_t nPiece) : m_file(file), m_nPiece(nPiece) {}

    // The next run, read into buffer; none at the end or once a read has failed.
    std::optional<CRun> Next(CByteBlock& buffer) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bEnd) {
            return std::nullopt;
        }
        TakeLeftOver(buffer);
        for (;;) {
            const std::optional<std::size_t> nRead = m_file.Read(buffer.Spare(), buffer.SpareSize());
            if (!nRead) {
                m_bEnd = m_bFailed = true;
                return std::nullopt;
            }
            buffer.Commit(*nRead);
            m_bEnd = *nRead == 0;
            if (m_bEnd || buffer.SpareSize() == 0) {
                if (std::optional<CRun> run = WholeRecords(buffer.View()); run || m_bEnd) {
                    return run;
                }
                buffer.Reserve(2 * buffer.Size());  // a record longer than the buffer
            }
        }
    }

    // The checks of the runs joined in file order.
    EReadResult Finish(CStreamCheck& check) {
        if (m_bFailed) {
            return EReadResult::ReadFailed;
        }
        CRunCheck& joined = check.m_run;
        for (CRunCheck& run : m_results) {
            joined.m_vMessages.insert(joined.m_vMessages.end(), std::make_move_iterator(run.m_vMessages.begin()),
                                      std::make_move_iterator(run.m_vMessages.end()));
            joined.m_total.Add(run.m_total);
            joined.m_nRecords += run.m_nRecords;
            joined.m_nFailed += run.m_nFailed;
        }
        check.m_bUnterminated = !m_leftOver.empty();
        return EReadResult::Read;
    }

private:
    // Puts the bytes left over at the start of buffer, with room for a piece after them. They may
    // lie in this buffer or in the other thread's, which is not written while this one holds the
    // lock.
    void TakeLeftOver(CByteBlock& buffer) {
        const std::string_view leftOver = std::exchange(m_leftOver, {});
        const std::less<const char*> before;
        const bool bInBuffer = !before(leftOver.data(), buffer.Data()) && before(leftOver.data(), buffer.Data() + buffer.Size());
        buffer.Clear();
        if (!bInBuffer) {
            buffer.Reserve(leftOver.size() + m_nPiece);
        }
        if (!leftOver.empty()) {
            std::memmove(buffer.Data(), leftOver.data(), leftOver.size());
            buffer.Commit(leftOver.size());
        }
        buffer.Reserve(leftOver.size() + m_nPiece);
    }

    // The whole records at the start of bytes as the next run, the rest left over; none when bytes
    // hold no whole record.
    std::optional<CRun> WholeRecords(std::string_view bytes) {
        std::size_t nEnd = 0;
        int nRecords = 0;
        for (std::size_t nLength; (nLength = RecordLength(bytes.substr(nEnd))) != 0; nEnd += nLength) {
            ++nRecords;
        }
        m_leftOver = bytes.substr(nEnd);
        if (nRecords == 0) {
            return std::nullopt;
        }
        const CRun run{bytes.substr(0, nEnd), m_nNextLine, &m_results.emplace_back()};
        m_nNextLine += nRecords;
        return run;
    }

    std::mutex m_mutex;  // guards all below
    CRegularFile& m_file;
    const std::size_t m_nPiece;
    std::string_view m_leftOver;
    int m_nNextLine = 1;
    bool m_bEnd = false;
    bool m_bFailed = false;
    std::deque<CRunCheck> m_results;  // by run; a deque keeps each in place as runs are added
};

void CheckRuns(CRunReader& reader, const CRecordChecks& checks) {
    CByteBlock buffer;
    while (const std::optional<CRun> run = reader.Next(buffer)) {
        *run->m_pResult = CheckRun(checks, run->m_bytes, run->m_nFirstLine);
    }
}

}  // namespace

EReadResult CheckStream(const std::string& strPath, const CRecordChecks& checks, CStreamCheck& check,
                        std::size_t nPiece) {
    CRegularFile file(strPath);
    if (!file.IsOpen()) {
        return EReadResult::OpenFailed;
    }
    CRunReader reader(file, nPiece);
    std::thread second;
    if (file.SizeAtOpen() > nPiece) {
        try {
            second = std::thread([&] { CheckRuns(reader, checks); });
        } catch (const std::system_error&) {
            // This thread reads and checks every run.
        }
    }
    CheckRuns(reader, checks);
    if (second.joinable()) {
        second.join();
    }
    return reader.Finish(check);
}
