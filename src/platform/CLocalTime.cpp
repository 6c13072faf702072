/*
 * Reads the wall clock and breaks a moment into local calendar fields through localtime_r.
 */
#include "platform/CLocalTime.h"

#include <ctime>

std::int64_t SecondsNow() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

CLocalTime LocalTimeAt(std::int64_t nSeconds) {
    const std::time_t time = static_cast<std::time_t>(nSeconds);
    std::tm local{};
    ::localtime_r(&time, &local);
    // tm_year counts from 1900 and tm_mon from 0; tm_gmtoff seconds become minutes, 3600 giving
    // 60.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
            static_cast<int>(local.tm_gmtoff / 60)};
}
