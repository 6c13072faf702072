/*
 * Sums kopeck fields exactly, with no limit on the total's size. A field of up to 18 significant
 * digits is added to a 64-bit pending word. That word is moved into a decimal digit string before
 * it could overflow. Longer fields go straight into the string. Text and adding another total fold
 * the pending word in through the same digit addition.
 */
#include "records/CAmountTotal.h"

#include <algorithm>

namespace {

constexpr std::size_t kWordDigits = 18;
constexpr std::uint64_t kWordLimit = 1'000'000'000'000'000'000ULL;  // 10^18

}  // namespace

void CAmountTotal::Add(std::string_view field) {
    std::uint64_t nValue = 0;
    std::size_t nDigits = 0;
    // A blank field, or none at all in a short line, is no amount of zero either.
    if (field.find_first_of("0123456789") == std::string_view::npos) {
        ++m_nSkipped;
        return;
    }
    for (const char c : field) {
        if (c >= '0' && c <= '9') {
            // Leading zeros are not counted, so "000123" counts 3 digits. Past 18 digits nValue
            // stops growing, and the field takes the digit-string path below.
            nDigits += nValue != 0 || c != '0' ? 1 : 0;
            nValue = nDigits <= kWordDigits ? nValue * 10 + static_cast<std::uint64_t>(c - '0') : nValue;
        } else if (c != ' ') {
            ++m_nSkipped;
            return;
        }
    }
    if (nDigits > kWordDigits) {
        // The spaces are stripped here, while the leading zeros are left for AddDigits to trim.
        std::string digits;
        for (const char c : field) {
            if (c != ' ') {
                digits += c;
            }
        }
        AddDigits(digits);
        return;
    }
    // Both below 10^19, so the sum fits 64 bits when the pending part is below 10^18.
    if (m_nPending >= kWordLimit) {
        FlushPending();
    }
    m_nPending += nValue;
}

void CAmountTotal::Add(const CAmountTotal& other) {
    // The other total's pending word is added as digits, leaving this total's pending word
    // untouched.
    AddDigits(other.m_strKopecks);
    AddDigits(std::to_string(other.m_nPending));
    m_nSkipped += other.m_nSkipped;
}

void CAmountTotal::FlushPending() {
    AddDigits(std::to_string(m_nPending));
    m_nPending = 0;
}

void CAmountTotal::AddDigits(std::string_view digits) {
    std::string sum;
    int nCarry = 0;
    auto a = m_strKopecks.rbegin();
    auto b = digits.rbegin();
    while (a != m_strKopecks.rend() || b != digits.rend() || nCarry != 0) {
        // Adds digit by digit from the least significant end with a carry; the shorter operand
        // counts as 0 once it runs out.
        const int nDigit = (a != m_strKopecks.rend() ? *a++ - '0' : 0) + (b != digits.rend() ? *b++ - '0' : 0) + nCarry;
        sum += static_cast<char>('0' + nDigit % 10);
        nCarry = nDigit / 10;
    }
    // sum is least significant first, so its trailing zeros are the leading zeros of the result;
    // one digit always stays, so a zero total is "0".
    while (sum.size() > 1 && sum.back() == '0') {
        sum.pop_back();
    }
    std::reverse(sum.begin(), sum.end());
    m_strKopecks = sum;
}

std::string CAmountTotal::Text() const {
    // A copy, so that Text can flush while staying const.
    CAmountTotal whole = *this;
    whole.FlushPending();
    const std::string& strKopecks = whole.m_strKopecks;
    // Padding to three digits leaves at least one rouble digit: "5" becomes "005", which shows as
    // "0.05".
    const std::string padded = std::string(strKopecks.size() < 3 ? 3 - strKopecks.size() : 0, '0') + strKopecks;
    const std::string roubles = padded.substr(0, padded.size() - 2);
    std::string text;
    for (std::size_t i = 0; i < roubles.size(); ++i) {
        // A mark goes before each digit that has a multiple of three digits from it to the end:
        // "1234" gives "1'234".
        if (i > 0 && (roubles.size() - i) % 3 == 0) {
            text += '\'';
        }
        text += roubles[i];
    }
    return text + "." + padded.substr(padded.size() - 2);
}
