#pragma once

#include "CSpoolFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

// Which ED807 is expected: the whole directory (InfoTypeCode "FIRR") or its changes ("SIRR").
enum class EEd807Kind { Full, Changes };

// What a change file says of an entry (ChangeType); None in a full directory.
enum class EChangeType { None, Added, Changed, Deleted, Unchanged };

// One entry's lines as they stand in the lines' spool.
struct CEd807EntryLines {
    std::string_view m_strBic;
    EChangeType m_eChange;
    std::uint64_t m_nOffset;
    std::uint64_t m_nSize;
};

// Where the reading puts what it makes: the directory's lines, the list of restrictions (tab
// separated, one line each; left out when null), and each entry as it ends (may be empty).
struct CBicImportTarget {
    CSpoolFile& m_lines;
    CSpoolFile* m_pRestrictions = nullptr;
    std::function<void(const CEd807EntryLines&)> m_onEntry;
};

// The BIC directory as the checks read it ("BIC20.NSI"), made from the Bank of Russia's ED807 file:
// for each BICDirectoryEntry, in document order, one CR LF line per account of type "CRSA" or
// "UTRA" that is neither deleted nor closed by the business day, holding the BIC, a space, the
// account left-aligned in 20 characters, a space and the status digit ('2' for a deleted
// participant or one whose licence is revoked, else '0'); an entry without such an account gets
// one line with 20 spaces for the account.
struct CBicImportResult {
    bool m_bOk = false;
    std::size_t m_nEntries = 0;
    std::size_t m_nLines = 0;
    std::size_t m_nAccountsLeftOut = 0;  // Accounts elements that gave no line, closed ones included
    std::size_t m_nAccountsClosed = 0;   // closed (CLRS) on or before the business day
    std::string m_strInfoTypeCode;
    std::string m_strBusinessDay;
    std::map<std::string, std::size_t> m_restrictions;  // how many of each code, participants' and accounts'
    std::size_t m_nOtherRestrictions = 0;               // of codes beyond the first few different ones
    std::string m_strError;                             // what went wrong, UTF-8; empty when m_bOk
    int m_nErrorLine = 0;                               // the line of the file it went wrong on
};

// Reads the ED807 file at strPath as a stream; only a regular file is read.
CBicImportResult ImportBicDirectory(const std::string& strPath, EEd807Kind eKind, const CBicImportTarget& target);
// The same over a whole file's bytes held in memory.
CBicImportResult ImportBicDirectoryFromBytes(std::string_view bytes, EEd807Kind eKind, const CBicImportTarget& target);
