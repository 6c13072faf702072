#pragma once

#include "records/CMessage.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

// How old the BIC directory is. A directory file that nobody has renewed for a while (its update
// job failing unnoticed) still loads, and its checks then pass banks that are gone and miss new
// ones; the operator is told its date.

// The calendar day of a moment in local time.
std::chrono::year_month_day LocalDay(std::time_t time);

// The local day of the last modification of the file at strPath; none when it cannot be examined.
std::optional<std::chrono::year_month_day> FileDay(const std::string& strPath);

// A day as the operator reads it: "17.04.2026".
std::string DayText(std::chrono::year_month_day day);

// The start-up warning that the BIC directory strPath, last changed on fileDay, is more than 7
// days older than today: "Справочник БИК не обновлялся N дней (файл ... от ...). Проверка БИК
// может пропустить ошибки."; none for a file of 7 days or younger, or dated after today.
std::optional<CMessage> OldBicDirectoryWarning(const std::string& strPath, std::chrono::year_month_day fileDay,
                                               std::chrono::year_month_day today);

// "Справочник БИК от 17.04.2026", for the foot of the window.
std::string BicDirectoryDateText(std::chrono::year_month_day fileDay);
