#include "session/CRecordScan.h"

#include "records/CRecordLayout.h"
#include "records/CRecordReader.h"

#include <cstdint>
#include <string_view>
#include <system_error>
#include <thread>

// A run of records checked in order, from m_nEnd on.
struct CRecordScanner::CPart {
    std::size_t m_nEnd = 0;                 // where the last record checked ends
    std::vector<std::size_t> m_vEnds;       // where each record ends
    std::vector<std::uint8_t> m_vFailed;
    std::vector<CLineMessage> m_vMessages;  // kept only when the line numbers are known
    CAmountTotal m_total;
};

namespace {

// Starting the second thread and waking its core costs about a tenth of a millisecond; below a few
// megabytes that is more than it saves.
constexpr std::size_t kSplitBytes = std::size_t{4} << 20;

using CPart = CRecordScanner::CPart;

// Checks the records from part.m_nEnd on until one ends at or past nStop or no whole record is
// left. nFirstLine is the line of the first of them; 0 when it is not known yet, and then only the
// flags say which records failed.
void CheckPart(const CRecordChecks& checks, std::string_view bytes, std::size_t nStop, int nFirstLine, CPart& part) {
    const std::size_t nFrom = part.m_nEnd;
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
        part.m_vEnds.push_back(nFrom + walk.Consumed());
        part.m_vFailed.push_back(messages.empty() ? 0 : 1);
    }
    part.m_nEnd = nFrom + walk.Consumed();
}

// The records of the second part follow those of the first; the messages of its failed records
// are made again now that their line numbers are known.
void AppendPart(const CRecordChecks& checks, std::string_view bytes, const CPart& second, CPart& first) {
    for (std::size_t i = 0; i < second.m_vEnds.size(); ++i) {
        const std::size_t nStart = first.m_nEnd;
        first.m_nEnd = second.m_vEnds[i];
        first.m_vEnds.push_back(first.m_nEnd);
        first.m_vFailed.push_back(second.m_vFailed[i]);
        if (second.m_vFailed[i] == 0) {
            continue;
        }
        const int nLine = static_cast<int>(first.m_vFailed.size());
        for (CMessage& msg : checks.Check(bytes.substr(nStart, first.m_nEnd - nStart), nLine)) {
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
    CPart second;
    second.m_nEnd = nBoundary;
    std::thread thread;
    try {
        thread = std::thread([&] { CheckPart(checks, bytes, kScanWhole, 0, second); });
    } catch (const std::system_error&) {
        CheckPart(checks, bytes, kScanWhole, 1, first);
        return;
    }
    CheckPart(checks, bytes, nBoundary, 1, first);
    thread.join();
    if (first.m_nEnd == nBoundary) {
        AppendPart(checks, bytes, second, first);
    } else {
        CheckPart(checks, bytes, kScanWhole, 1, first);
    }
}

// Hands the checked records over to the set's lists.
CRecordScan Filled(CLoadedRecords& records, CPart& part) {
    records.m_vStarts.insert(records.m_vStarts.end(), part.m_vEnds.begin(), part.m_vEnds.end());
    records.m_vFailed = std::move(part.m_vFailed);
    return {std::move(part.m_vMessages), part.m_total, part.m_nEnd};
}

}  // namespace

CRecordScan ScanRecords(const CRecordChecks& checks, CLoadedRecords& records, std::size_t nSplitFrom) {
    CPart part;
    CheckParts(checks, records.m_bytes.View(), nSplitFrom, part);
    return Filled(records, part);
}

std::size_t SplitPoint(std::size_t nFrom, std::size_t nBytes) {
    return nBytes >= nFrom + kSplitBytes ? nFrom + (nBytes - nFrom) / 2 : kScanWhole;
}

CRecordScanner::CRecordScanner(const CRecordChecks& checks) : m_checks(checks), m_pPart(std::make_unique<CPart>()) {}

CRecordScanner::~CRecordScanner() = default;

std::size_t CRecordScanner::CheckArrived(std::string_view arrived, std::size_t nMostBytes) {
    const std::size_t nStop = nMostBytes >= arrived.size() ? kScanWhole : m_pPart->m_nEnd + nMostBytes;
    CheckPart(m_checks, arrived, nStop, 1, *m_pPart);
    return m_pPart->m_nEnd >= nStop ? m_pPart->m_nEnd : arrived.size();
}

CRecordScan CRecordScanner::Finish(CLoadedRecords& records) {
    const std::string_view bytes = records.m_bytes.View();
    CheckParts(m_checks, bytes, SplitPoint(m_pPart->m_nEnd, bytes.size()), *m_pPart);
    return Filled(records, *m_pPart);
}
