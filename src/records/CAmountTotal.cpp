#include "records/CAmountTotal.h"

#include <algorithm>

void CAmountTotal::Add(std::string_view field) {
    std::string digits;
    for (const char c : field) {
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c != ' ') {
            ++m_nSkipped;
            return;
        }
    }
    std::string sum;
    int nCarry = 0;
    auto a = m_strKopecks.rbegin();
    auto b = digits.rbegin();
    while (a != m_strKopecks.rend() || b != digits.rend() || nCarry != 0) {
        const int nDigit = (a != m_strKopecks.rend() ? *a++ - '0' : 0) + (b != digits.rend() ? *b++ - '0' : 0) + nCarry;
        sum += static_cast<char>('0' + nDigit % 10);
        nCarry = nDigit / 10;
    }
    while (sum.size() > 1 && sum.back() == '0') {
        sum.pop_back();
    }
    std::reverse(sum.begin(), sum.end());
    m_strKopecks = sum;
}

std::string CAmountTotal::Text() const {
    const std::string padded = std::string(m_strKopecks.size() < 3 ? 3 - m_strKopecks.size() : 0, '0') + m_strKopecks;
    const std::string roubles = padded.substr(0, padded.size() - 2);
    std::string text;
    for (std::size_t i = 0; i < roubles.size(); ++i) {
        if (i > 0 && (roubles.size() - i) % 3 == 0) {
            text += '\'';
        }
        text += roubles[i];
    }
    return text + "." + padded.substr(padded.size() - 2);
}
