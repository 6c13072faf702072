#pragma once

#include "records/CAmountTotal.h"
#include "records/CCheckFinding.h"

#include <cstddef>
#include <functional>

// What the checks of a payment file's records found, beside the findings given on the way.
struct CFileCheck {
    std::size_t m_nRecords = 0;
    std::size_t m_nFailed = 0;  // records that failed at least one check
    CAmountTotal m_total;       // of the amounts, in file order
    bool m_bUnterminated = false;  // bytes after the last whole record form no record
};

// A finding of a record's checks with the line number of the record in its file.
struct CLineFinding {
    int m_nLine = 0;
    CCheckFinding m_finding;

    bool operator==(const CLineFinding&) const = default;
};

// Takes the findings of a file's records one by one, in record order.
using FindingSink = std::function<void(CLineFinding)>;
