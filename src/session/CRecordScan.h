#pragma once

#include "records/CAmountTotal.h"
#include "records/CMessage.h"
#include "records/CRecordChecks.h"
#include "arrange/CDocumentSet.h"

#include <cstddef>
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

// No second thread: the records are checked one after another from the first.
constexpr std::size_t kScanWhole = std::string::npos;

// Splits records.m_bytes into its records (see RecordLength), checks each where it lies and
// fills records.m_vStarts and m_vFailed. With nSplitFrom inside the bytes, the records after the
// first line end found from there are checked on a second thread while this one checks those
// before; the result is the same as checking them all in order, whatever the bytes.
CRecordScan ScanRecords(const CRecordChecks& checks, CLoadedRecords& records, std::size_t nSplitFrom);

// Where ScanRecords should split a file of nBytes: the middle of one big enough for a second
// thread to pay for itself, otherwise kScanWhole.
std::size_t SplitPoint(std::size_t nBytes);
