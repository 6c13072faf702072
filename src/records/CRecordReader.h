#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The length of the first line of bytes, as the reader below finds it (its first CR and the next
// LF after it included); 0 when bytes hold no complete line.
std::size_t RecordLength(std::string_view bytes);

// The records of bytes in file order, each handed out with the one kAhead places after it (or an
// empty view near the end), so that a caller can start fetching what that later record will need.
// Every record is found once.
class CRecordsAhead {
public:
    static constexpr std::size_t kAhead = 8;

    explicit CRecordsAhead(std::string_view bytes);
    // False at the end: no complete record is left.
    bool Next(std::string_view& record, std::string_view& ahead);
    // The bytes of the records handed out so far.
    std::size_t Consumed() const { return m_nConsumed; }

private:
    void FindOneMore();

    std::string_view m_bytes;
    std::size_t m_nFound = 0;     // bytes of the records found
    std::size_t m_nConsumed = 0;  // bytes of the records handed out
    std::array<std::string_view, kAhead + 1> m_found{};  // a ring of the records found, not handed out
    std::size_t m_nFirst = 0;
    std::size_t m_nCount = 0;
};

// Splits a payment file into its lines: a line runs up to its first CR and on to the next LF
// after it, both included. A last line without that CR and LF is dropped without a word; a file
// whose lines end in LF alone therefore holds no line. A line of any length is kept whole.
class CRecordReader {
public:
    enum class EStatus { Record, End, ReadError };

    // Reads from bytes held by the caller, which must outlive the reader.
    explicit CRecordReader(std::string_view bytes);
    // Reads from an open file that the caller owns and closes.
    explicit CRecordReader(std::FILE* pFile);

    // The next line into strLine. End when no complete line is left; ReadError when the file
    // failed before its end (strLine then holds nothing useful).
    EStatus ReadRecord(std::string& strLine);

private:
    bool Refill();
    bool TakeWholeLine(std::string& strLine);
    bool ReadUpTo(char cStop, std::string& strLine);

    std::FILE* m_pFile = nullptr;
    std::vector<char> m_vBuffer;
    std::string_view m_strPending;  // bytes read but not yet handed out
    std::string m_strPartial;       // a line being gathered across chunks
    bool m_bError = false;
};
