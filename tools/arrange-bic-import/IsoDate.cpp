/*
 * Turns a YYYY-MM-DD string into a checked calendar date, or none.
 */
#include "IsoDate.h"


namespace {

// Digits only; a sign or a space gives none. The pieces are at most four digits, so int never
// overflows.
std::optional<int> Number(std::string_view str) {
    int nValue = 0;
    for (const char c : str) {
        if (c < '0' || c > '9')
            return std::nullopt;
        nValue = nValue * 10 + (c - '0');
    }
    return nValue;
}

}  // namespace

std::optional<std::chrono::year_month_day> ParseIsoDate(std::string_view str) {
    if (str.size() != 10 || str[4] != '-' || str[7] != '-')
        return std::nullopt;
    const std::optional<int> nYear = Number(str.substr(0, 4));
    const std::optional<int> nMonth = Number(str.substr(5, 2));
    const std::optional<int> nDay = Number(str.substr(8, 2));
    if (!nYear || !nMonth || !nDay)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*nYear), std::chrono::month(static_cast<unsigned>(*nMonth)),
                                           std::chrono::day(static_cast<unsigned>(*nDay))};
    // Fields that parse can still name no day: 2023-02-30 or month 00 gives none.
    if (!date.ok())
        return std::nullopt;
    return date;
}
