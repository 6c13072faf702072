#include "session/CRecordStream.h"

#include "records/CRecordReader.h"

#include <condition_variable>
#include <algorithm>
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
        std::size_t nMessages = 0;
        for (const CRunCheck& run : m_results) {
            nMessages += run.m_vMessages.size();
        }
        // Sized once, and each run's list let go as soon as it is moved: a file whose every record
        // fails holds its messages about once, not twice.
        joined.m_vMessages.reserve(nMessages);
        for (CRunCheck& run : m_results) {
            std::move(run.m_vMessages.begin(), run.m_vMessages.end(), std::back_inserter(joined.m_vMessages));
            std::vector<CLineMessage>().swap(run.m_vMessages);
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

void CheckRuns(CRunReader& reader, const CRecordChecks& checks, CByteBlock& buffer, std::optional<CRun> run) {
    for (; run; run = reader.Next(buffer)) {
        *run->m_pResult = CheckRun(checks, run->m_bytes, run->m_nFirstLine);
    }
}

}  // namespace

struct CRecordStream::CState {
    CState(std::string strPath, std::size_t nPiece) : m_strPath(std::move(strPath)), m_file(m_strPath), m_reader(m_file, nPiece) {}

    // The second thread's share: its first run read at once, the checks awaited, then runs in turn
    // with the caller's thread; nothing more once the stream is dropped unchecked.
    void CheckOnceReady() {
        CByteBlock buffer;
        std::optional<CRun> run = m_reader.Next(buffer);
        const CRecordChecks* pChecks = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_ready.wait(lock, [this] { return m_pChecks != nullptr || m_bDropped; });
            pChecks = m_pChecks;
        }
        if (pChecks != nullptr) {
            CheckRuns(m_reader, *pChecks, buffer, std::move(run));
        }
    }

    std::string m_strPath;
    CRegularFile m_file;
    CRunReader m_reader;
    std::mutex m_mutex;  // guards the two below
    std::condition_variable m_ready;
    const CRecordChecks* m_pChecks = nullptr;
    bool m_bDropped = false;
    std::thread m_second;
};

CRecordStream::CRecordStream(std::string strPath, std::size_t nPiece)
    : m_pState(std::make_unique<CState>(std::move(strPath), nPiece)) {
    if (m_pState->m_file.IsOpen() && m_pState->m_file.SizeAtOpen() > nPiece) {
        try {
            m_pState->m_second = std::thread([this] { m_pState->CheckOnceReady(); });
        } catch (const std::system_error&) {
            // The caller's thread reads and checks every run.
        }
    }
}

CRecordStream::~CRecordStream() {
    if (m_pState->m_second.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(m_pState->m_mutex);
            m_pState->m_bDropped = true;
        }
        m_pState->m_ready.notify_all();
        m_pState->m_second.join();
    }
}

const std::string& CRecordStream::Path() const {
    return m_pState->m_strPath;
}

EReadResult CRecordStream::Check(const CRecordChecks& checks, CStreamCheck& check) {
    CState& state = *m_pState;
    if (!state.m_file.IsOpen()) {
        return EReadResult::OpenFailed;
    }
    {
        const std::lock_guard<std::mutex> lock(state.m_mutex);
        state.m_pChecks = &checks;
    }
    state.m_ready.notify_all();
    CByteBlock buffer;
    CheckRuns(state.m_reader, checks, buffer, state.m_reader.Next(buffer));
    if (state.m_second.joinable()) {
        state.m_second.join();
    }
    return state.m_reader.Finish(check);
}
