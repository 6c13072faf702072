#pragma once

#include "reference/CTextTrim.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Where the fields of a closed-account or BIC directory line stand: characters 1-9 the BIC,
// 11-30 the account, 32 on the note or, in the BIC directory, the status.
inline constexpr std::size_t kBicLength = 9;
inline constexpr std::size_t kAccountAt = 10;
inline constexpr std::size_t kAccountLength = 20;
inline constexpr std::size_t kTailAt = 31;

// A closed-account or BIC directory line, trimmed at both ends, its account's trailing white
// space ignored.
struct CKeyedLine {
    std::string_view m_bic;
    std::string_view m_account;
    std::string_view m_tail;
};

// Nothing for a line that is blank; such lines never match.
inline std::optional<CKeyedLine> ReadKeyedLine(std::string_view entry) {
    const std::string_view line = TrimText(entry);
    if (line.empty()) {
        return std::nullopt;
    }
    return CKeyedLine{TextPart(line, 0, kBicLength), TrimTextEnd(TextPart(line, kAccountAt, kAccountLength)),
                      TextPart(line, kTailAt)};
}

inline std::string ClosureNote(const CKeyedLine& line) {
    return std::string(TrimText(line.m_tail));
}

// A digit in character 32 is the status; anything else, or no character, counts as 0.
inline int BicStatus(const CKeyedLine& line) {
    const char c = line.m_tail.empty() ? ' ' : line.m_tail.front();
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// The BIC directory's correspondent accounts never begin with the zeros a record may carry.
inline std::string_view WithoutLeadingZeros(std::string_view account) {
    return account.substr(std::min(account.find_first_not_of('0'), account.size()));
}
