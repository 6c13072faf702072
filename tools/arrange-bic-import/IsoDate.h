#pragma once

#include <chrono>
#include <optional>
#include <string_view>

// A calendar date written YYYY-MM-DD, as ED807 writes its dates; none for anything else.
std::optional<std::chrono::year_month_day> ParseIsoDate(std::string_view str);
