#pragma once

#include "platform/CSystemError.h"
#include "records/CMessage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The journal of saves: one line for each arranged file saved from a start-up folder, in the file
// "arrange-journal.log" of that folder.
inline constexpr char kJournalFileName[] = "arrange-journal.log";

struct CJournalEntry {
    std::int64_t m_nTime;           // seconds since 1970-01-01 00:00 UTC
    std::string m_strUser;
    std::string m_strPayFile;       // the loaded payment file
    std::string m_strArrangedFile;  // the file saved
    std::size_t m_nDocuments;
    int m_nFirstNumber;             // the first and the last electronic number stamped
    int m_nLastNumber;
    std::string m_strTotal;         // the total amount as CAmountTotal writes it
    std::string m_strSha256;        // of the arranged file, hexadecimal
};

// The entry's line: the local time in ISO 8601 with its offset from UTC, then the other fields in
// their order, separated by tabs and ended by LF. A backslash, tab, CR or LF inside a field is
// written as \\, \t, \r or \n, so that every line keeps its nine fields.
std::string FormatJournalLine(const CJournalEntry& entry);

// Adds strLine at the end of the journal strPath, creating it, in one write, flushed to disk.
CSystemError AppendJournalLine(const std::string& strPath, std::string_view strLine);

// The largest last electronic number of the journal's lines written on the local day of nTime
// (seconds since 1970-01-01 00:00 UTC); 0 when there is none. The journal is read backwards from
// its end, a block at a time, only while its lines are of that day, so that the days before cost
// nothing: a line of another day, or that is no journal line, ends the reading, as does one longer
// than any journal line. A last line without its LF (cut short) and a line of the day whose last
// number is not a number are passed over.
int LastNumberOfDay(const std::string& strPath, std::int64_t nTime);

// A save's line waits in "<journal>.pending" while its arranged file is given its name, so that a
// kill between naming the file and adding the line loses nothing. All three run under the lock on
// the settings file that the save holds.
//
// Writes strLine, flushed, as the one line of a new pending file of the journal strPath, in
// place of whatever stood under its name.
CSystemError WritePendingLine(const std::string& strPath, std::string_view strLine);
// Drops the pending file once its line is in the journal, or when its file was never named.
void DropPendingLine(const std::string& strPath);
// What a killed save, or a save whose line the journal did not take, left: when the arranged file
// of the pending line stands under its name with the digest the line gives, the line goes into the
// journal unless it is already its last one; then the pending file goes, unless the journal
// refused the line. Only a regular file of this user of at most one line is a pending line, and
// only a regular file of this user no larger than an arranged file can be is looked at: anything
// else under the pending name goes with a warning, which is given back. Nothing when there is none.
std::optional<CMessage> ReconcileJournal(const std::string& strPath);
