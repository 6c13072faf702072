#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

// White space as the checks and lookups see it: space, tab, LF, VT, FF and CR. Bytes of the upper
// half (Cyrillic letters in code page 866) are never white space.
constexpr bool IsTrimSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr std::string_view TrimTextEnd(std::string_view text) {
    while (!text.empty() && IsTrimSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

constexpr std::string_view TrimText(std::string_view text) {
    while (!text.empty() && IsTrimSpace(text.front())) {
        text.remove_prefix(1);
    }
    return TrimTextEnd(text);
}

// Whether text is white space only (or empty), as TrimText(text).empty() but stopping at the
// first other character.
constexpr bool IsBlankText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), IsTrimSpace);
}

// Characters [nFirst, nFirst + nCount) of text, 0-based, as many of them as exist (possibly none).
constexpr std::string_view TextPart(std::string_view text, std::size_t nFirst,
                                    std::size_t nCount = std::string_view::npos) {
    return nFirst >= text.size() ? std::string_view{} : text.substr(nFirst, nCount);
}
