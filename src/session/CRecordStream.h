#pragma once

#include "directories/CByteBlock.h"
#include "session/CRecordScan.h"

#include <cstddef>
#include <string>

// What checking a payment file as it streams past found: the messages in record order, the
// amount total, the counts, and whether bytes after the last whole record form no record.
struct CStreamCheck {
    CRunCheck m_run;
    bool m_bUnterminated = false;
};

// What a stream reads at once: small against a big file, large against a call and a lock.
constexpr std::size_t kStreamPiece = std::size_t{1} << 20;

// Checks the records of a regular file in runs of about nPiece bytes, each read into a buffer that
// is used again, on this thread and a second one: the file is never held whole, so its size costs
// no memory. The result is that of checking all its records in order. OpenFailed for anything but
// a regular file; ReadFailed when a read failed part way (the result then says nothing).
EReadResult CheckStream(const std::string& strPath, const CRecordChecks& checks, CStreamCheck& check,
                        std::size_t nPiece = kStreamPiece);
