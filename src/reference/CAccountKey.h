#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// An account begins with its balance account (characters 1-5) and its currency code (6-8).
inline constexpr std::size_t kBalanceLength = 5;
inline constexpr std::size_t kCurrencyEnd = 8;

// A treasury account: 20 digits beginning with "03". The Federal Treasury numbers these itself,
// and their ninth digit is part of a territory code, not a control key.
bool IsTreasuryAccount(std::string_view account);

// True when a 20-character account and the 9-character BIC of the institution that keeps it agree
// under the Bank of Russia control-key rule; false for a wrong key or any other length.
// Characters are not required to be digits: each counts as its signed 8-bit code minus '0'.
// A treasury account has no key and agrees with any BIC of 9 characters.
bool CheckAccountKey(std::string_view account, std::string_view bic);

// The digit that, as the account's ninth character (its control key), makes the account agree
// with the BIC under the rule; none when a length is not the expected one, and none for a
// treasury account. The other characters count as they stand, digits or not.
std::optional<char> ControlKeyDigit(std::string_view account, std::string_view bic);
