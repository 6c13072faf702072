#pragma once

#include "documents/CDocumentSet.h"
#include "records/CRecordChecks.h"
#include "session/CFileCheck.h"
#include "platform/CFile.h"

#include <cstddef>
#include <memory>
#include <string>

// Whether a load keeps the file's records (for the window and for a report of every record) or
// only checks them as they stream past (for a report of the messages), which costs memory for no
// more than a few runs of records whatever the file's size.
enum class ERecordKeeping { Keep, Stream };

// How a load's reading ended.
enum class EReadResult { Read, OpenFailed, ReadFailed, TooLarge };

// What a load reads at once: small against a big file, large against a call and a lock.
constexpr std::size_t kRunBytes = std::size_t{256} << 10;

// A regular file read and checked in runs of whole records, on the calling thread and a second
// one: each takes the next run, reads it if it is not read yet, checks it and hands its findings
// on, in file order as each run's turn comes, with their line numbers. The
// second thread starts when the load is made, for a file of more than a few runs, and reads ahead
// while the caller still gets the checks ready: a kept file as far as it goes, a streamed one its
// first run.
class CRecordLoad {
public:
    CRecordLoad(std::string strPath, ERecordKeeping keeping, std::size_t nRunBytes = kRunBytes);
    ~CRecordLoad();
    CRecordLoad(const CRecordLoad&) = delete;
    CRecordLoad& operator=(const CRecordLoad&) = delete;

    const std::string& Path() const;
    // Checks every record and fills check. onFinding gets every finding with its line, in record
    // order, a run's as soon as the runs before it are done; on either thread, one call at a time.
    // OpenFailed for anything but a regular file; TooLarge for a kept file larger than a file read
    // whole may be (kWholeReadBound), before or while it is read; ReadFailed when a read failed part
    // way (the findings of the runs before it have been given, check says nothing). Call it once.
    EReadResult Check(const CRecordChecks& checks, const FindingSink& onFinding, CFileCheck& check);
    // The records checked, with the bytes after the last whole record, once Check has read them
    // all; a streamed load gives no record.
    CLoadedRecords TakeRecords();

    struct CState;

private:
    std::unique_ptr<CState> m_pState;
};
