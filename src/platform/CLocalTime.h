#pragma once

#include <cstdint>

// A moment as the clock on the wall shows it here, in the zone the process runs in.
struct CLocalTime {
    int m_nYear;
    int m_nMonth;  // 1-12
    int m_nDay;    // 1-31
    int m_nHour;
    int m_nMinute;
    int m_nSecond;
    int m_nUtcOffsetMinutes;  // east of UTC
};

// Seconds since 1970-01-01 00:00 UTC, now.
std::int64_t SecondsNow();

// The local time of a moment given in seconds since 1970-01-01 00:00 UTC.
CLocalTime LocalTimeAt(std::int64_t nSeconds);
