#pragma once

#include "records/CAmountTotal.h"

#include <cstddef>

// What the checks of a payment file's records found, beside the messages given on the way.
struct CFileCheck {
    std::size_t m_nRecords = 0;
    std::size_t m_nFailed = 0;  // records that failed at least one check
    CAmountTotal m_total;       // of the amounts, in file order
    bool m_bUnterminated = false;  // bytes after the last whole record form no record
};
