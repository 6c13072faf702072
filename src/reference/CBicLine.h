#pragma once

#include "reference/CKeyedLine.h"

#include <cstddef>
#include <string>
#include <string_view>

// The BIC directory's lines as this package writes them: the BIC (9 digits), a space, the
// correspondent account (1 to 20 digits) left-aligned in 20 characters or 20 spaces for none, a
// space, the status digit ('0', or '2' for a participant whose payments fail check 10), CR LF.
// ReadKeyedLine reads them.
inline constexpr std::size_t kBicLineLength = kTailAt + 3;
// Where the status digit stands in such a line.
inline constexpr std::size_t kBicStatusAt = kTailAt;

// The line of a BIC, an account of at most kAccountLength characters (empty for none) and a status.
std::string BicLine(std::string_view bic, std::string_view account, char cStatus);

// Whether line (CR LF included) is one that BicLine makes from digits and a status '0' or '2'.
bool IsBicLine(std::string_view line);
