/*
 * Turns a file's modification time into a local calendar day and compares it with today, giving
 * the stale BIC directory warning and the window's date line. FileDay takes the time from
 * ModificationTime, LocalDay converts it through localtime_r, and DayText writes it as dd.mm.yyyy.
 */
#include "session/CDirectoryAge.h"

#include "platform/CFileIo.h"

#include <cstdio>

namespace {

// A file exactly this many days old still counts as fresh; one day more warns.
constexpr int kFreshDays = 7;

}  // namespace

std::chrono::year_month_day LocalDay(std::time_t time) {
    std::tm local{};
    ::localtime_r(&time, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    return {std::chrono::year(local.tm_year + 1900), std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
            std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

std::optional<std::chrono::year_month_day> FileDay(const std::string& strPath) {
    const std::optional<std::time_t> time = ModificationTime(strPath);
    return time ? std::optional(LocalDay(*time)) : std::nullopt;
}

std::string DayText(std::chrono::year_month_day day) {
    char szText[16];
    std::snprintf(szText, sizeof szText, "%02u.%02u.%04d", static_cast<unsigned>(day.day()),
                  static_cast<unsigned>(day.month()), static_cast<int>(day.year()));
    return szText;
}

std::optional<CMessage> OldBicDirectoryWarning(const std::string& strPath, std::chrono::year_month_day fileDay,
                                               std::chrono::year_month_day today) {
    // The difference of sys_days counts whole days: a file from 10.04 gives 7 on 17.04 (no
    // warning) and 8 on 18.04 (warning). A file dated after today gives a negative count, which
    // also returns none.
    const auto nDays = (std::chrono::sys_days(today) - std::chrono::sys_days(fileDay)).count();
    if (nDays <= kFreshDays) {
        return std::nullopt;
    }
    return CMessage{"Справочник БИК не обновлялся " + std::to_string(nDays) + " дней (файл " + strPath + " от " +
                        DayText(fileDay) + "). Проверка БИК может пропустить ошибки.",
                    "Предупреждение", EMessageIcon::Warning, EMessageButtons::Ok};
}

std::string BicDirectoryDateText(std::chrono::year_month_day fileDay) {
    return "Справочник БИК от " + DayText(fileDay);
}
