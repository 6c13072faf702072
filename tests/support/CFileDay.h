#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <string>

// Sets the modification time of the file at strPath to noon, local time, of day: its local day is
// then day whatever the clocks of the zone do at night. False when the time could not be set.
inline bool SetFileDay(const std::string& strPath, std::chrono::year_month_day day) {
    std::tm local{};
    local.tm_year = static_cast<int>(day.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(day.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(day.day()));
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const std::time_t noon = std::mktime(&local);
    const timespec times[2] = {{noon, 0}, {noon, 0}};
    return ::utimensat(AT_FDCWD, strPath.c_str(), times, 0) == 0;
}
