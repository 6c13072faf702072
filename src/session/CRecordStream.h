#pragma once

#include "directories/CByteBlock.h"
#include "session/CRecordScan.h"

#include <cstddef>
#include <memory>
#include <string>

// What checking a payment file as it streams past found: the messages in record order, the
// amount total, the counts, and whether bytes after the last whole record form no record.
struct CStreamCheck {
    CRunCheck m_run;
    bool m_bUnterminated = false;
};

// What a stream reads at once: small against a big file, large against a call and a lock.
constexpr std::size_t kStreamPiece = std::size_t{1} << 20;

// The records of a regular file checked in runs of about nPiece bytes, each read into a buffer
// that is used again, on the calling thread and a second one: the file is never held whole, so
// its size costs no memory. The second thread starts when the stream is made, for a file of more
// than a piece, and reads its first run while the caller still gets the checks ready.
class CRecordStream {
public:
    explicit CRecordStream(std::string strPath, std::size_t nPiece = kStreamPiece);
    ~CRecordStream();
    CRecordStream(const CRecordStream&) = delete;
    CRecordStream& operator=(const CRecordStream&) = delete;

    const std::string& Path() const;
    // Checks every record; the result is that of checking them all in order. OpenFailed for
    // anything but a regular file; ReadFailed when a read failed part way (the result then says
    // nothing). Call it once.
    EReadResult Check(const CRecordChecks& checks, CStreamCheck& check);

    struct CState;

private:
    std::unique_ptr<CState> m_pState;
};
