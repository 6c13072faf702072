#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A value from the file as a message shows it: cut after 40 characters (UTF-8) with "...", so that
// a hostile megabyte never lands whole on the operator's screen.
inline std::string CutValue(std::string_view str) {
    constexpr std::size_t kMostCharacters = 40;
    std::size_t nCharacters = 0;
    for (std::size_t i = 0; i < str.size(); ++i) {
        const bool bStartsCharacter = (static_cast<unsigned char>(str[i]) & 0xC0) != 0x80;
        if (bStartsCharacter && nCharacters++ == kMostCharacters)
            return std::string(str.substr(0, i)) + "...";
    }
    return std::string(str);
}

// The same in double quotes.
inline std::string QuotedValue(std::string_view str) {
    return "\"" + CutValue(str) + "\"";
}
