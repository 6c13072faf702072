#include "documents/CActionLogText.h"

#include <charconv>

namespace {

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Reads the run of digits that starts at nPos and moves nPos past the character that ends it.
// nPos may already stand past the end (the previous run ended the text): the run is then empty.
std::optional<std::uint32_t> ReadNumber(std::string_view strText, std::size_t& nPos) {
    const std::size_t nStart = nPos;
    while (nPos < strText.size() && IsDigit(strText[nPos])) {
        ++nPos;
    }
    std::uint32_t nValue = 0;
    if (nPos > nStart) {
        const char* pFirst = strText.data() + nStart;
        const char* pLast = strText.data() + nPos;
        if (std::from_chars(pFirst, pLast, nValue).ec != std::errc{}) {
            return std::nullopt;
        }
    }
    ++nPos;
    return nValue;
}

}  // namespace

std::string FormatLastActions(const std::vector<std::uint32_t>& actionLog) {
    std::string strText;
    for (std::uint32_t nValue : actionLog) {
        strText += std::to_string(nValue);
        strText += ',';
    }
    if (!strText.empty()) {
        strText.back() = ' ';
    }
    return strText;
}

std::optional<std::vector<CActionPair>> ParseLastActions(std::string_view strText) {
    std::vector<CActionPair> pairs;
    std::size_t nPos = 0;
    while (nPos < strText.size()) {
        const std::optional<std::uint32_t> nTarget = ReadNumber(strText, nPos);
        const std::optional<std::uint32_t> nSource = ReadNumber(strText, nPos);
        if (!nTarget || !nSource) {
            return std::nullopt;
        }
        pairs.push_back({*nTarget, *nSource});
    }
    return pairs;
}
