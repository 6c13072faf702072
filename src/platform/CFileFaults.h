#pragma once

#include <cstdint>
#include <string>

// The seam through which tests make the disk fail: every write, flush, truncation, rename,
// removal and opening for writing that platform/ makes is first put to the faults installed here,
// which may make it fail with an errno of their choice (ENOSPC, EIO, EROFS, ...) instead of
// running. Nothing is installed in the programs; a check of one pointer is all it costs them.

enum class EFileOp { Open, Write, Flush, Truncate, Rename, Remove };

// One operation as the faults see it. Open: a file opened for writing or created; Rename: a
// rename or a new link (m_strPath is the new name); Flush of a folder names the folder. For
// Write and Truncate the file's size before and after; for Remove the size of the file removed.
struct CFileCall {
    EFileOp m_eOp;
    const std::string& m_strPath;
    std::uint64_t m_nSizeBefore = 0;
    std::uint64_t m_nSizeAfter = 0;
};

class IFileFaults {
public:
    virtual ~IFileFaults() = default;
    // The errno the operation fails with; 0 lets it run.
    virtual int Fault(const CFileCall& call) = 0;
};

// Installs faults for every file operation of the process from now on; nullptr removes them.
void SetFileFaults(IFileFaults* pFaults);
