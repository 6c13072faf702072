#include "directories/CAccountKey.h"

#include <array>
#include <string>

namespace {

constexpr std::size_t kBicLength = 9;
constexpr std::size_t kAccountLength = 20;
constexpr std::array<int, 3> kWeights{7, 1, 3};

// Three characters that stand for the institution: a settlement centre of the Bank of Russia
// (characters 7-8 of the BIC are "00") is 0 and characters 5-6, any other bank characters 7-9.
std::string InstitutionNumber(std::string_view bic) {
    if (bic.substr(6, 2) == "00") {
        return "0" + std::string(bic.substr(4, 2));
    }
    return std::string(bic.substr(6, 3));
}

// The character's code read as a signed byte, so that a code above 127 counts below zero.
int CharValue(char c) {
    return static_cast<signed char>(c) - '0';
}

}  // namespace

bool CheckAccountKey(std::string_view account, std::string_view bic) {
    if (bic.size() != kBicLength || account.size() != kAccountLength) {
        return false;
    }
    const std::string text = InstitutionNumber(bic) + std::string(account);
    int nSum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        nSum += kWeights[i % kWeights.size()] * CharValue(text[i]);
    }
    return nSum % 10 == 0;
}
