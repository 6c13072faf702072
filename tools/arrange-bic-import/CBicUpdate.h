#pragma once

#include "CBicImport.h"
#include "CSpoolFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The entries of a change file, as its import gives them, with their lines in changeLines.
class CBicChanges {
public:
    // Keeps an entry; a later entry for the same BIC takes the place of an earlier one.
    void Add(const CEd807EntryLines& entry);
    std::size_t Size() const { return m_vEntries.size(); }

private:
    friend class CBicUpdate;
    struct CEntry {
        std::string m_strBic;
        EChangeType m_eChange;
        std::uint64_t m_nOffset;
        std::uint64_t m_nSize;
        bool m_bLast = true;      // no later entry for its BIC
        bool m_bWritten = false;  // its lines are in the new directory
    };
    std::vector<CEntry> m_vEntries;
    std::unordered_map<std::string, std::size_t> m_lastByBic;  // index of the last entry of each BIC
};

struct CBicUpdateResult {
    bool m_bOk = false;
    std::size_t m_nLinesBefore = 0;
    std::size_t m_nLinesAfter = 0;
    std::size_t m_nReplaced = 0;  // BICs whose lines were replaced
    std::size_t m_nAdded = 0;     // BICs added at the end
    std::size_t m_nDeleted = 0;   // BICs whose lines were removed
    std::string m_strError;       // UTF-8; empty when m_bOk
    int m_nErrorLine = 0;         // the line of the current directory it went wrong on
};

// Applies the changes to the BIC directory that this program wrote (strCurrentPath) and writes
// the whole new directory to out: every line of a BIC that no change names is kept byte for byte
// and in its place; the lines of an added or changed entry take the place of its BIC's first line,
// or go to the end, in the change file's order, when the BIC was not there; a deleted entry's BIC
// loses its lines; an unchanged one keeps them. A line that is not of this program's form, or an
// empty result, is an error.
class CBicUpdate {
public:
    CBicUpdate(CBicChanges& changes, CSpoolFile& changeLines, CSpoolFile& out)
        : m_changes(changes), m_changeLines(changeLines), m_out(out) {}
    CBicUpdateResult Apply(const std::string& strCurrentPath);

private:
    bool ReadCurrent(const std::string& strCurrentPath);
    bool TakeLine(std::string_view line);
    void WriteEntry(CBicChanges::CEntry& entry);
    void WriteAdded();
    bool Finish();
    bool Fail(std::string strError);

    CBicChanges& m_changes;
    CSpoolFile& m_changeLines;
    CSpoolFile& m_out;
    CBicUpdateResult m_result;
};
