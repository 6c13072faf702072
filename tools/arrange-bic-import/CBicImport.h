#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The BIC directory as the checks read it ("BIC20.NSI"), made from the Bank of Russia's ED807 file:
// for each BICDirectoryEntry, in document order, one CR LF line per correspondent account (type
// "CRSA", not deleted) holding the BIC, a space, the account left-aligned in 20 characters, a
// space and the status digit ('2' for a deleted participant, else '0'); an entry without such an
// account gets one line with 20 spaces for the account.
struct CBicImportResult {
    bool m_bOk = false;
    std::string m_strLines;  // the directory's bytes; empty unless m_bOk
    std::size_t m_nEntries = 0;
    std::size_t m_nLines = 0;
    std::size_t m_nAccountsLeftOut = 0;  // Accounts elements that gave no line
    std::string m_strError;              // what went wrong, UTF-8; empty when m_bOk
    int m_nErrorLine = 0;                // the line of the file it went wrong on
};

// Reads the ED807 file at strPath as a stream, in the encoding its declaration names.
CBicImportResult ImportBicDirectory(const std::string& strPath);
// The same over a whole file's bytes held in memory.
CBicImportResult ImportBicDirectoryFromBytes(std::string_view bytes);
