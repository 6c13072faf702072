#include "session/CRecordScan.h"

#include "records/CRecordLayout.h"
#include "records/CRecordReader.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <thread>

// A run of records checked in order. Its lists are sized once from the bytes it may span: a fresh
// page costs a fault, and a list grown by doubling touches twice the pages it keeps.
struct CRecordScanner::CPart {
    CPart(std::size_t nStart, std::size_t nBytes) : m_vStarts{nStart} {
        const std::size_t nRecords = nBytes / kShortRecordLength + 1;
        m_vStarts.reserve(nRecords + 1);
        m_vFailed.reserve(nRecords);
    }
    std::size_t End() const { return m_vStarts.back(); }

    CRecordList<std::size_t> m_vStarts;     // where its first record starts, then where each ends
    CRecordList<std::uint8_t> m_vFailed;
    std::vector<CLineMessage> m_vMessages;  // kept only when the line numbers are known
    CAmountTotal m_total;
};

namespace {

// Starting the second thread and waking its core costs about a tenth of a millisecond; below a few
// megabytes that is more than it saves.
constexpr std::size_t kSplitBytes = std::size_t{4} << 20;

using CPart = CRecordScanner::CPart;

// Checks the records from part.End() on until one ends at or past nStop or no whole record is
// left. nFirstLine is the line of the first of them; 0 when it is not known yet, and then only the
// flags say which records failed.
void CheckPart(const CRecordChecks& checks, std::string_view bytes, std::size_t nStop, int nFirstLine, CPart& part) {
    const std::size_t nFrom = part.End();
    CRecordsAhead walk(bytes.substr(nFrom));
    std::string_view record;
    std::string_view ahead;
    while (nFrom + walk.Consumed() < nStop && walk.Next(record, ahead)) {
        checks.Prefetch(ahead);
        const int nLine = nFirstLine == 0 ? 0 : nFirstLine + static_cast<int>(part.m_vFailed.size());
        const std::vector<CMessage> messages = checks.Check(record, nLine);
        if (nFirstLine != 0) {
            for (const CMessage& msg : messages) {
                part.m_vMessages.push_back({nLine, msg});
            }
        }
        part.m_total.Add(FieldText(record, EField::Amount));
        part.m_vStarts.push_back(nFrom + walk.Consumed());
        part.m_vFailed.push_back(messages.empty() ? 0 : 1);
    }
}

// The records of the second part follow those of the first; the messages of its failed records
// are made again now that their line numbers are known.
void AppendPart(const CRecordChecks& checks, std::string_view bytes, const CPart& second, CPart& first) {
    const std::size_t nBefore = first.m_vFailed.size();
    first.m_vStarts.insert(first.m_vStarts.end(), second.m_vStarts.begin() + 1, second.m_vStarts.end());
    first.m_vFailed.insert(first.m_vFailed.end(), second.m_vFailed.begin(), second.m_vFailed.end());
    for (std::size_t i = 0; i < second.m_vFailed.size(); ++i) {
        if (second.m_vFailed[i] == 0) {
            continue;
        }
        const int nLine = static_cast<int>(nBefore + i + 1);
        const std::size_t nStart = second.m_vStarts[i];
        for (CMessage& msg : checks.Check(bytes.substr(nStart, second.m_vStarts[i + 1] - nStart), nLine)) {
            first.m_vMessages.push_back({nLine, std::move(msg)});
        }
    }
    first.m_total.Add(second.m_total);
}

// The second thread starts at the first line end after a CR found from nSplitFrom. That is the end
// of a record in any file: the record running over nSplitFrom ends there, or ends before that CR
// and the next one ends there. The first part's own scan must end on it too before the halves are
// joined; should it not, the second thread's work is dropped and the first part goes on alone.
void CheckParts(const CRecordChecks& checks, std::string_view bytes, std::size_t nSplitFrom, CPart& first) {
    const std::size_t nBoundary =
        nSplitFrom < bytes.size() ? nSplitFrom + RecordLength(bytes.substr(nSplitFrom)) : bytes.size();
    if (nBoundary == nSplitFrom || nBoundary >= bytes.size()) {
        CheckPart(checks, bytes, kScanWhole, 1, first);
        return;
    }
    CPart second(nBoundary, bytes.size() - nBoundary);
    std::thread thread;
    try {
        thread = std::thread([&] { CheckPart(checks, bytes, kScanWhole, 0, second); });
    } catch (const std::system_error&) {
        CheckPart(checks, bytes, kScanWhole, 1, first);
        return;
    }
    CheckPart(checks, bytes, nBoundary, 1, first);
    thread.join();
    if (first.End() == nBoundary) {
        AppendPart(checks, bytes, second, first);
    } else {
        CheckPart(checks, bytes, kScanWhole, 1, first);
    }
}

// Hands the checked records over to the set's lists.
CRecordScan Filled(CLoadedRecords& records, CPart& part) {
    const std::size_t nEnd = part.End();
    records.m_vStarts = std::move(part.m_vStarts);
    records.m_vFailed = std::move(part.m_vFailed);
    return {std::move(part.m_vMessages), part.m_total, nEnd};
}

}  // namespace

CRecordScan ScanRecords(const CRecordChecks& checks, CLoadedRecords& records, std::size_t nSplitFrom) {
    CPart part(0, records.m_bytes.Size());
    CheckParts(checks, records.m_bytes.View(), nSplitFrom, part);
    return Filled(records, part);
}

CRunCheck CheckRun(const CRecordChecks& checks, std::string_view bytes, int nFirstLine) {
    CPart part(0, bytes.size());
    CheckPart(checks, bytes, kScanWhole, nFirstLine, part);
    const auto nFailed = static_cast<std::size_t>(std::count(part.m_vFailed.begin(), part.m_vFailed.end(), 1));
    return {std::move(part.m_vMessages), part.m_total, part.m_vFailed.size(), nFailed};
}

std::size_t SplitPoint(std::size_t nFrom, std::size_t nBytes) {
    return nBytes >= nFrom + kSplitBytes ? nFrom + (nBytes - nFrom) / 2 : kScanWhole;
}

CRecordScanner::CRecordScanner(const CRecordChecks& checks, std::size_t nExpectedBytes)
    : m_checks(checks), m_pPart(std::make_unique<CPart>(0, nExpectedBytes)) {}

CRecordScanner::~CRecordScanner() = default;

std::size_t CRecordScanner::CheckArrived(std::string_view arrived, std::size_t nMostBytes) {
    const std::size_t nStop = nMostBytes >= arrived.size() ? kScanWhole : m_pPart->End() + nMostBytes;
    CheckPart(m_checks, arrived, nStop, 1, *m_pPart);
    return m_pPart->End() >= nStop ? m_pPart->End() : arrived.size();
}

CRecordScan CRecordScanner::Finish(CLoadedRecords& records) {
    const std::string_view bytes = records.m_bytes.View();
    CheckParts(m_checks, bytes, SplitPoint(m_pPart->End(), bytes.size()), *m_pPart);
    return Filled(records, *m_pPart);
}
