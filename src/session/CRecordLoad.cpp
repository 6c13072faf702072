#include "session/CRecordLoad.h"

#include "records/CRecordLayout.h"
#include "records/CRecordsAhead.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Runs taken and not yet given, one for each thread: a thread whose run is done waits for the
// other's before it takes another, so that findings wait for their turn no more than a run's worth.
constexpr std::size_t kMostRunsAhead = 2;
// A file of no more runs than these is read and checked on the caller's thread alone: starting a
// second thread and waking its core costs more than it saves there.
constexpr std::size_t kRunsForTwoThreads = 4;
// How far before the end of what is read a run's cut is looked for.
constexpr std::size_t kCutSearch = 4096;

// A run of whole records: its bytes, where they start in a kept file, and the bytes a stream left
// out of its first record past that record's head.
struct CRun {
    std::size_t m_nSequence;
    std::string_view m_bytes;
    std::size_t m_nStart;
    std::size_t m_nFirstLeftOut;
};

// What the checks of a run found; the record ends and flags only when the records are kept.
struct CRunResult {
    std::size_t m_nRecords = 0;
    std::size_t m_nFailed = 0;
    CAmountTotal m_total;
    std::vector<std::pair<std::size_t, CCheckFinding>> m_vFindings;  // with the record's index in the run
    std::vector<std::size_t> m_vEnds;
    std::vector<std::uint8_t> m_vFailed;
};

// A record end near the end of bytes (elsewhere when there is none there), 0 when bytes hold no
// whole record. The first line end found from any point is a record end: the record running over
// that point ends there, or ends before the line end's CR and a later record ends there.
std::size_t CutPoint(std::string_view bytes) {
    const std::size_t nFrom = bytes.size() > kCutSearch ? bytes.size() - kCutSearch : 0;
    if (const std::size_t nLength = RecordLength(bytes.substr(nFrom)); nLength != 0) {
        return nFrom + nLength;
    }
    std::size_t nEnd = 0;
    for (std::size_t nLength; nEnd < nFrom && (nLength = RecordLength(bytes.substr(nEnd))) != 0;) {
        nEnd += nLength;
    }
    return nEnd;
}

CRunResult CheckRun(const CRecordChecks& checks, const CRun& run, bool bKeep) {
    CRunResult result;
    if (bKeep) {
        result.m_vEnds.reserve(run.m_bytes.size() / kShortRecordLength + 1);
        result.m_vFailed.reserve(run.m_bytes.size() / kShortRecordLength + 1);
    }
    CRecordsAhead walk(run.m_bytes);
    std::string_view record;
    std::string_view ahead;
    std::size_t nLeftOut = run.m_nFirstLeftOut;
    while (walk.Next(record, ahead)) {
        checks.Prefetch(ahead);
        std::vector<CCheckFinding> findings = checks.Check(record, record.size() + std::exchange(nLeftOut, 0));
        result.m_total.Add(FieldText(record, EField::Amount));
        if (bKeep) {
            result.m_vEnds.push_back(run.m_nStart + walk.Consumed());
            result.m_vFailed.push_back(findings.empty() ? 0 : 1);
        }
        result.m_nFailed += findings.empty() ? 0 : 1;
        for (CCheckFinding& finding : findings) {
            result.m_vFindings.emplace_back(result.m_nRecords, std::move(finding));
        }
        ++result.m_nRecords;
    }
    return result;
}

}  // namespace

struct CRecordLoad::CState {
    CState(std::string strPath, ERecordKeeping keeping, std::size_t nRunBytes)
        : m_strPath(std::move(strPath)), m_file(CFile::Open(m_strPath, CFile::EOpen::Read)),
          m_nSizeAtOpen(m_file ? static_cast<std::size_t>(m_file->Size().ValueOr(0)) : 0), m_bKeep(keeping == ERecordKeeping::Keep),
          m_nRunBytes(std::max<std::size_t>(nRunBytes, 1)), m_nNeed(m_nRunBytes) {
        if (m_bKeep && m_file && m_file->CheckWholeRead(m_nSizeAtOpen)) {
            m_bTooLarge = true;
        } else if (m_bKeep && m_file) {
            m_kept.Reserve(m_nSizeAtOpen + 1);  // one byte more lets the read that finds the end see room
            m_records.m_vStarts.reserve(m_nSizeAtOpen / kShortRecordLength + 2);
            m_records.m_vFailed.reserve(m_nSizeAtOpen / kShortRecordLength + 1);
        }
    }

    std::optional<CRun> Next(std::unique_lock<std::mutex>& lock, CByteBlock& buffer);
    std::optional<CRun> NextKept(std::unique_lock<std::mutex>& lock);
    std::optional<CRun> NextStreamed(CByteBlock& buffer);
    void ReadKept(std::unique_lock<std::mutex>& lock);
    void Read(CByteBlock& buffer, std::size_t nMost);
    void MakeRoom(CByteBlock& buffer, std::size_t nBytes);
    void TakeLeftOver(CByteBlock& buffer);
    void LeaveOutLongRecord(CByteBlock& buffer);
    void CheckRuns(CByteBlock& buffer, std::optional<CRun> run);
    void Done(std::size_t nSequence, CRunResult result);
    void Emit(CRunResult& result);
    void Second();

    std::string m_strPath;
    CSystemResult<CFile> m_file;
    const std::size_t m_nSizeAtOpen;
    const bool m_bKeep;
    const std::size_t m_nRunBytes;

    std::mutex m_mutex;  // guards all below but what the one emitting thread touches
    std::condition_variable m_changed;
    const CRecordChecks* m_pChecks = nullptr;
    const FindingSink* m_pOnFinding = nullptr;
    bool m_bDropped = false;  // made and let go without a check
    bool m_bEnd = false;
    bool m_bFailed = false;
    bool m_bTooLarge = false;  // a kept file past the bound of a file read whole
    std::size_t m_nTaken = 0;     // runs handed out
    std::size_t m_nEmitted = 0;   // runs whose findings have been taken to be given
    std::size_t m_nChecking = 0;  // runs handed out and not done: a kept file's bytes stay put meanwhile
    std::deque<std::optional<CRunResult>> m_done;  // from run m_nEmitted on
    bool m_bEmitting = false;
    // A kept file: its bytes, where the next run starts, and how much must be read before a record
    // longer than a run is looked for again.
    CByteBlock m_kept;
    std::size_t m_nCut = 0;
    std::size_t m_nNeed;
    // A streamed file: the bytes after the last run, in one of the threads' buffers, and what was
    // left out of their first record.
    std::string_view m_leftOver;
    std::size_t m_nLeftOut = 0;

    // Each thread's buffer for a streamed file; they last as long as the load, since the bytes left
    // over after a thread's last run lie in its buffer.
    CByteBlock m_callerBuffer;
    CByteBlock m_secondBuffer;

    // Written by the one emitting thread.
    CFileCheck m_check;
    CLoadedRecords m_records;

    std::thread m_second;
};

std::optional<CRun> CRecordLoad::CState::Next(std::unique_lock<std::mutex>& lock, CByteBlock& buffer) {
    m_changed.wait(lock, [this] { return m_nTaken - m_nEmitted < kMostRunsAhead || m_bDropped; });
    std::optional<CRun> run = m_bDropped ? std::nullopt : m_bKeep ? NextKept(lock) : NextStreamed(buffer);
    if (run) {
        ++m_nTaken;
        ++m_nChecking;
    }
    return run;
}

// A run is the whole records of the next run's worth of bytes, or the next record alone when it is
// longer. Such a record is looked for again only once the bytes after the cut have doubled, so a
// file of one endless line is searched in linear time.
std::optional<CRun> CRecordLoad::CState::NextKept(std::unique_lock<std::mutex>& lock) {
    while (!m_bFailed) {
        const std::string_view pending = m_kept.View().substr(m_nCut);
        if (pending.size() >= m_nNeed || m_bEnd) {
            std::size_t nCut = CutPoint(pending.substr(0, m_nRunBytes));
            if (nCut == 0) {
                nCut = RecordLength(pending);
            }
            if (nCut != 0) {
                m_nNeed = m_nRunBytes;
                const CRun run{m_nTaken, pending.substr(0, nCut), m_nCut, 0};
                m_nCut += nCut;
                return run;
            }
            if (m_bEnd) {
                return std::nullopt;
            }
            m_nNeed = 2 * pending.size();
        }
        ReadKept(lock);
    }
    return std::nullopt;
}

// A full block grows only while no run is checked, since runs are views into it; it is sized from
// the file at first, so only a file that grows while it is read gets here.
void CRecordLoad::CState::ReadKept(std::unique_lock<std::mutex>& lock) {
    if (m_file->CheckWholeRead(m_kept.Size())) {
        m_bTooLarge = m_bFailed = m_bEnd = true;
        return;
    }
    if (m_kept.SpareSize() == 0) {
        m_changed.wait(lock, [this] { return m_nChecking == 0; });
        m_kept.Reserve(2 * m_kept.Size());
    }
    Read(m_kept, m_nRunBytes);
}

void CRecordLoad::CState::Read(CByteBlock& buffer, std::size_t nMost) {
    const CSystemResult<std::size_t> nRead = m_file->Read(buffer.Spare(), std::min(buffer.SpareSize(), nMost));
    m_bFailed = !nRead;
    m_bEnd = !nRead || *nRead == 0;
    buffer.Commit(nRead.ValueOr(0));
}

// The bytes left over go first into buffer, then a run's worth is read after them.
std::optional<CRun> CRecordLoad::CState::NextStreamed(CByteBlock& buffer) {
    TakeLeftOver(buffer);
    std::size_t nGoal = buffer.Size() + m_nRunBytes;
    while (!m_bFailed) {
        if (m_bEnd || buffer.Size() >= nGoal) {
            const std::size_t nCut = CutPoint(buffer.View());
            m_leftOver = buffer.View().substr(nCut);
            if (nCut != 0) {
                return CRun{m_nTaken, buffer.View().substr(0, nCut), 0, std::exchange(m_nLeftOut, 0)};
            }
            if (m_bEnd) {
                return std::nullopt;
            }
            LeaveOutLongRecord(buffer);
            nGoal = buffer.Size() + m_nRunBytes;
            MakeRoom(buffer, nGoal);
        }
        Read(buffer, nGoal - buffer.Size());
    }
    return std::nullopt;
}

// A buffer grows to twice what is asked, so that the bytes left over after a run seldom make it
// grow again: each new block costs its pages afresh.
void CRecordLoad::CState::MakeRoom(CByteBlock& buffer, std::size_t nBytes) {
    if (buffer.Size() + buffer.SpareSize() < nBytes) {
        buffer.Reserve(2 * nBytes);
    }
}

// Puts the bytes left over at the start of buffer, with room for a run after them. They may lie
// in this buffer or in the other thread's, which is not written while this one holds the lock.
void CRecordLoad::CState::TakeLeftOver(CByteBlock& buffer) {
    const std::string_view leftOver = std::exchange(m_leftOver, {});
    const std::less<const char*> before;
    const bool bInBuffer = !before(leftOver.data(), buffer.Data()) && before(leftOver.data(), buffer.Data() + buffer.Size());
    buffer.Clear();
    if (!bInBuffer) {
        MakeRoom(buffer, leftOver.size() + m_nRunBytes);
    }
    if (!leftOver.empty()) {
        std::memmove(buffer.Data(), leftOver.data(), leftOver.size());
        buffer.Commit(leftOver.size());
    }
    MakeRoom(buffer, leftOver.size() + m_nRunBytes);
}

// A record that fills the buffer keeps only the head the checks read, its other bytes counted: a
// line of any length costs a buffer. A CR left out is stood for by one after the head, so that the
// record's end is found where it lies.
void CRecordLoad::CState::LeaveOutLongRecord(CByteBlock& buffer) {
    const std::string_view bytes = buffer.View();
    if (bytes.size() <= kCheckedBytes + 1) {
        return;
    }
    const bool bCrLeftOut =
        bytes.substr(0, kCheckedBytes).find('\r') == std::string_view::npos && bytes.find('\r', kCheckedBytes) != std::string_view::npos;
    const std::size_t nKeep = kCheckedBytes + (bCrLeftOut ? 1 : 0);
    if (bCrLeftOut) {
        buffer.Data()[kCheckedBytes] = '\r';
    }
    m_nLeftOut += bytes.size() - nKeep;
    buffer.Clear();  // keeps the bytes in place: the head stays
    buffer.Commit(nKeep);
}

void CRecordLoad::CState::CheckRuns(CByteBlock& buffer, std::optional<CRun> run) {
    while (run) {
        Done(run->m_nSequence, CheckRun(*m_pChecks, *run, m_bKeep));
        std::unique_lock<std::mutex> lock(m_mutex);
        run = Next(lock, buffer);
    }
}

// The findings of the runs done are given in file order by one thread at a time, outside the
// lock; a run done meanwhile is given by the thread already giving.
void CRecordLoad::CState::Done(std::size_t nSequence, CRunResult result) {
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::size_t nIndex = nSequence - m_nEmitted;
    if (m_done.size() <= nIndex) {
        m_done.resize(nIndex + 1);
    }
    m_done[nIndex] = std::move(result);
    --m_nChecking;
    m_changed.notify_all();
    if (m_bEmitting) {
        return;
    }
    m_bEmitting = true;
    while (!m_done.empty() && m_done.front()) {
        CRunResult ready = std::move(*m_done.front());
        m_done.pop_front();
        ++m_nEmitted;
        m_changed.notify_all();
        lock.unlock();
        Emit(ready);
        lock.lock();
    }
    m_bEmitting = false;
}

void CRecordLoad::CState::Emit(CRunResult& result) {
    for (auto& [nRecord, finding] : result.m_vFindings) {
        (*m_pOnFinding)({static_cast<int>(m_check.m_nRecords + nRecord + 1), std::move(finding)});
    }
    if (m_bKeep) {
        m_records.m_vStarts.insert(m_records.m_vStarts.end(), result.m_vEnds.begin(), result.m_vEnds.end());
        m_records.m_vFailed.insert(m_records.m_vFailed.end(), result.m_vFailed.begin(), result.m_vFailed.end());
    }
    m_check.m_nRecords += result.m_nRecords;
    m_check.m_nFailed += result.m_nFailed;
    m_check.m_total.Add(result.m_total);
}

// The second thread's share: what it can read before the checks come, then runs in turn with the
// caller's thread; nothing more once the load is let go unchecked. A kept file is read on without
// taking a run, so that its block may still grow.
void CRecordLoad::CState::Second() {
    CByteBlock& buffer = m_secondBuffer;
    std::optional<CRun> run;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_bKeep) {
        run = Next(lock, buffer);
    }
    while (m_pChecks == nullptr && !m_bDropped) {
        if (m_bKeep && !m_bEnd) {
            ReadKept(lock);
        } else {
            m_changed.wait(lock);
        }
    }
    if (m_bDropped) {
        return;
    }
    if (m_bKeep) {
        run = Next(lock, buffer);
    }
    lock.unlock();
    CheckRuns(buffer, std::move(run));
}

CRecordLoad::CRecordLoad(std::string strPath, ERecordKeeping keeping, std::size_t nRunBytes)
    : m_pState(std::make_unique<CState>(std::move(strPath), keeping, nRunBytes)) {
    if (m_pState->m_file && !m_pState->m_bTooLarge && m_pState->m_nSizeAtOpen > kRunsForTwoThreads * m_pState->m_nRunBytes) {
        try {
            m_pState->m_second = std::thread([this] { m_pState->Second(); });
        } catch (const std::system_error&) {
            // The caller's thread reads and checks every run.
        }
    }
}

CRecordLoad::~CRecordLoad() {
    if (m_pState->m_second.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(m_pState->m_mutex);
            m_pState->m_bDropped = true;
        }
        m_pState->m_changed.notify_all();
        m_pState->m_second.join();
    }
}

const std::string& CRecordLoad::Path() const {
    return m_pState->m_strPath;
}

EReadResult CRecordLoad::Check(const CRecordChecks& checks, const FindingSink& onFinding, CFileCheck& check) {
    CState& state = *m_pState;
    if (!state.m_file) {
        return EReadResult::OpenFailed;
    }
    if (state.m_bTooLarge) {
        return EReadResult::TooLarge;
    }
    CByteBlock& buffer = state.m_callerBuffer;
    std::optional<CRun> run;
    {
        std::unique_lock<std::mutex> lock(state.m_mutex);
        state.m_pChecks = &checks;
        state.m_pOnFinding = &onFinding;
        state.m_changed.notify_all();
        run = state.Next(lock, buffer);
    }
    state.CheckRuns(buffer, std::move(run));
    if (state.m_second.joinable()) {
        state.m_second.join();
    }
    if (state.m_bFailed) {
        return state.m_bTooLarge ? EReadResult::TooLarge : EReadResult::ReadFailed;
    }
    check = std::move(state.m_check);
    check.m_bUnterminated = state.m_bKeep ? state.m_nCut < state.m_kept.Size() : !state.m_leftOver.empty();
    return EReadResult::Read;
}

CLoadedRecords CRecordLoad::TakeRecords() {
    CState& state = *m_pState;
    if (state.m_bKeep) {
        state.m_records.m_bytes = std::move(state.m_kept);
    }
    return std::move(state.m_records);
}
