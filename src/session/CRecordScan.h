#pragma once

#include "records/CAmountTotal.h"
#include "records/CMessage.h"
#include "records/CRecordChecks.h"
#include "arrange/CDocumentSet.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

// A check message of a load with the line number of its record.
struct CLineMessage {
    int m_nLine;
    CMessage m_msg;
};

// What the checks of a loaded file's records found, in record order.
struct CRecordScan {
    std::vector<CLineMessage> m_vMessages;
    CAmountTotal m_total;
    std::size_t m_nEnd = 0;  // where the last whole record ends: the bytes after it form no record
};

// What a report needs of the checks of a run of records, with no list of an entry per record.
struct CRunCheck {
    std::vector<CLineMessage> m_vMessages;
    CAmountTotal m_total;
    std::size_t m_nRecords = 0;
    std::size_t m_nFailed = 0;
};

// Checks the whole records of bytes in order, the first of them from line nFirstLine.
CRunCheck CheckRun(const CRecordChecks& checks, std::string_view bytes, int nFirstLine);

// No second thread: the records are checked one after another from the first.
constexpr std::size_t kScanWhole = std::string::npos;

// Splits records.m_bytes into its records (see RecordLength), checks each where it lies and
// fills records.m_vStarts and m_vFailed. With nSplitFrom inside the bytes, the records after the
// first line end found from there are checked on a second thread while this one checks those
// before; the result is the same as checking them all in order, whatever the bytes.
CRecordScan ScanRecords(const CRecordChecks& checks, CLoadedRecords& records, std::size_t nSplitFrom);

// What CheckArrived checks at most at a time: about a thousand records, under a millisecond.
constexpr std::size_t kCheckPiece = std::size_t{1} << 20;

// Where a scan that has checked the records up to nFrom should split the rest of a file of nBytes:
// its middle when it is big enough for a second thread to pay for itself, otherwise kScanWhole.
std::size_t SplitPoint(std::size_t nFrom, std::size_t nBytes);

// The records of a file checked in order while its bytes are still arriving, then the rest once it
// is whole, as ScanRecords checks them.
class CRecordScanner {
public:
    // nExpectedBytes, the size the file is expected to have, sizes the lists once.
    explicit CRecordScanner(const CRecordChecks& checks, std::size_t nExpectedBytes = 0);
    ~CRecordScanner();
    CRecordScanner(const CRecordScanner&) = delete;
    CRecordScanner& operator=(const CRecordScanner&) = delete;

    // Checks the whole records of arrived not checked yet, up to the first that ends nMostBytes or
    // more past where the checks stood; arrived is a beginning of the file, never shorter than at
    // the call before. Gives how far arrived is taken up: where the checks stopped, or its end once
    // no whole record is left unchecked in it. Checked a piece at a time, a file whose read ends
    // meanwhile has its rest split over two threads soon after.
    std::size_t CheckArrived(std::string_view arrived, std::size_t nMostBytes = kCheckPiece);
    // Checks the records left in records.m_bytes, the whole file, split as SplitPoint says, and
    // fills records.m_vStarts and m_vFailed. Call it once.
    CRecordScan Finish(CLoadedRecords& records);

    struct CPart;

private:
    const CRecordChecks& m_checks;
    std::unique_ptr<CPart> m_pPart;
};
