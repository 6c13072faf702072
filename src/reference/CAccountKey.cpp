#include "reference/CAccountKey.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr std::size_t kBicLength = 9;
constexpr std::size_t kAccountLength = 20;
constexpr std::array<int, 3> kWeights{7, 1, 3};
// The weights of the account's characters, which follow the three of the institution number.
constexpr std::array<int, kAccountLength> kAccountWeights{7, 1, 3, 7, 1, 3, 7, 1, 3, 7, 1, 3, 7, 1, 3, 7, 1, 3, 7, 1};

// Three characters that stand for the institution: a settlement centre of the Bank of Russia
// (characters 7-8 of the BIC are "00") is 0 and characters 5-6, any other bank characters 7-9.
std::array<char, 3> InstitutionNumber(std::string_view bic) {
    if (bic.substr(6, 2) == "00") {
        return {'0', bic[4], bic[5]};
    }
    return {bic[6], bic[7], bic[8]};
}

// The character's code read as a signed byte, so that a code above 127 counts below zero.
int CharValue(char c) {
    return static_cast<signed char>(c) - '0';
}

bool HasKeyLengths(std::string_view account, std::string_view bic) {
    return bic.size() == kBicLength && account.size() == kAccountLength;
}

// The Bank of Russia rule itself, on texts of the right lengths.
bool KeyRuleHolds(std::string_view account, std::string_view bic) {
    // The weights 7, 1, 3 run over the institution number followed by the account, 23 characters;
    // spelled out per place, the loop has no branch and no division.
    const std::array<char, 3> institution = InstitutionNumber(bic);
    int nSum = 0;
    for (std::size_t i = 0; i < institution.size(); ++i) {
        nSum += kWeights[i] * CharValue(institution[i]);
    }
    for (std::size_t i = 0; i < kAccountLength; ++i) {
        nSum += kAccountWeights[i] * CharValue(account[i]);
    }
    return nSum % 10 == 0;
}

}  // namespace

bool IsTreasuryAccount(std::string_view account) {
    return account.size() == kAccountLength && account.substr(0, 2) == "03" &&
           std::all_of(account.begin(), account.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool CheckAccountKey(std::string_view account, std::string_view bic) {
    return HasKeyLengths(account, bic) && (IsTreasuryAccount(account) || KeyRuleHolds(account, bic));
}

// The key has the weight 3, which has no factor in common with 10, so exactly one of the ten
// digits gives a sum divisible by 10.
std::optional<char> ControlKeyDigit(std::string_view account, std::string_view bic) {
    constexpr std::size_t kKeyIndex = 8;
    if (!HasKeyLengths(account, bic) || IsTreasuryAccount(account)) {
        return std::nullopt;
    }
    std::string candidate(account);
    for (char cDigit = '0'; cDigit <= '9'; ++cDigit) {
        candidate[kKeyIndex] = cDigit;
        if (KeyRuleHolds(candidate, bic)) {
            return cDigit;
        }
    }
    return std::nullopt;
}
