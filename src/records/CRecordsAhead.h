#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The length of the first line of bytes: a line runs up to its first CR and on to the next LF
// after it, both included. 0 when bytes hold no complete line.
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
