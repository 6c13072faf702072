#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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
