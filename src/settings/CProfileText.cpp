#include "settings/CProfileText.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// What an editor that saves UTF-8 may put before the first line. Windows would glue it to that line
// and so lose the section it opens; here it is read past, and kept where it is.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v';
}

std::string_view TrimBlanks(std::string_view str) {
    while (!str.empty() && IsBlank(str.front())) {
        str.remove_prefix(1);
    }
    while (!str.empty() && IsBlank(str.back())) {
        str.remove_suffix(1);
    }
    return str;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// One pair of outer quotes goes when both ends hold the same quote character; a lone quote stays.
std::string_view Unquote(std::string_view str) {
    if (str.size() >= 2 && (str.front() == '"' || str.front() == '\'') && str.back() == str.front()) {
        return str.substr(1, str.size() - 2);
    }
    return str;
}

}  // namespace

CProfileText::CProfileText(std::string strBytes) : m_strBytes(std::move(strBytes)) {}

std::vector<CProfileText::CLine> CProfileText::Lines() const {
    std::vector<CLine> vLines;
    const std::string_view bytes = m_strBytes;
    std::size_t nPos = bytes.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    while (nPos < bytes.size()) {
        CLine line;
        line.m_nBegin = nPos;
        line.m_nEnd = std::min(bytes.find_first_of("\r\n", nPos), bytes.size());
        line.m_nNext = line.m_nEnd;
        if (line.m_nNext < bytes.size()) {
            line.m_nNext += bytes.compare(line.m_nNext, 2, "\r\n") == 0 ? 2 : 1;
        }
        // The Windows functions see C strings: a NUL ends what a line says (it is still kept on writes).
        std::string_view text = bytes.substr(line.m_nBegin, line.m_nEnd - line.m_nBegin);
        text = text.substr(0, text.find('\0'));
        const std::size_t nFirst = text.find_first_not_of(" \t\v");
        const std::size_t nEqual = text.find('=');
        if (nFirst == std::string_view::npos) {
            line.m_nKind = ELineKind::Blank;
        } else if (text[nFirst] == ';') {
            line.m_nKind = ELineKind::Comment;
        } else if (text[nFirst] == '[') {
            line.m_nKind = ELineKind::Section;
            const std::string_view name = text.substr(nFirst + 1);
            line.m_strName = TrimBlanks(name.substr(0, name.find(']')));
        } else if (nEqual != std::string_view::npos) {
            line.m_nKind = ELineKind::Entry;
            line.m_strName = TrimBlanks(text.substr(0, nEqual));
            line.m_strValue = text.substr(nEqual + 1);
            line.m_nValue = line.m_nBegin + nEqual + 1;
        } else {
            line.m_nKind = ELineKind::Text;
        }
        vLines.push_back(line);
        nPos = line.m_nNext;
    }
    return vLines;
}

// Only the first section of a name counts, as on Windows: keys of a later duplicate are never found.
std::optional<CProfileText::CSection> CProfileText::FindSection(const std::vector<CLine>& vLines,
                                                              std::string_view strName) {
    const auto isHeader = [](const CLine& line) { return line.m_nKind == ELineKind::Section; };
    const auto header = std::ranges::find_if(vLines, [&](const CLine& line) {
        return isHeader(line) && EqualNoCase(line.m_strName, strName);
    });
    if (header == vLines.end()) {
        return std::nullopt;
    }
    const auto end = std::find_if(header + 1, vLines.end(), isHeader);
    return CSection{static_cast<std::size_t>(header - vLines.begin()), static_cast<std::size_t>(end - vLines.begin())};
}

std::optional<std::string> CProfileText::Find(std::string_view strSection, std::string_view strKey) const {
    const std::vector<CLine> vLines = Lines();
    const std::optional<CSection> section = FindSection(vLines, strSection);
    if (!section) {
        return std::nullopt;
    }
    for (std::size_t i = section->m_nHeader + 1; i < section->m_nEndLine; ++i) {
        const CLine& line = vLines[i];
        if (line.m_nKind == ELineKind::Entry && EqualNoCase(line.m_strName, strKey)) {
            return std::string(Unquote(TrimBlanks(line.m_strValue)));
        }
    }
    return std::nullopt;
}

void CProfileText::Set(std::string_view strSection, std::string_view strKey, std::string_view strValue) {
    const std::vector<CLine> vLines = Lines();
    const std::optional<CSection> section = FindSection(vLines, strSection);
    if (!section) {
        Append("[" + std::string(strSection) + "]\r\n" + std::string(strKey) + "=" + std::string(strValue) + "\r\n");
        return;
    }
    std::size_t nLast = section->m_nHeader;
    for (std::size_t i = section->m_nHeader + 1; i < section->m_nEndLine; ++i) {
        const CLine& line = vLines[i];
        if (line.m_nKind == ELineKind::Entry && EqualNoCase(line.m_strName, strKey)) {
            m_strBytes.replace(line.m_nValue, line.m_nNext - line.m_nValue, std::string(strValue) + "\r\n");
            return;
        }
        if (line.m_nKind == ELineKind::Entry || line.m_nKind == ELineKind::Text) {
            nLast = i;
        }
    }
    InsertAfter(vLines[nLast], std::string(strKey) + "=" + std::string(strValue) + "\r\n");
}

void CProfileText::InsertAfter(const CLine& line, std::string strText) {
    if (line.m_nNext == line.m_nEnd) {
        strText.insert(0, "\r\n");  // the file's last line had no line end
    }
    m_strBytes.insert(line.m_nNext, strText);
}

void CProfileText::Append(std::string strText) {
    if (!m_strBytes.empty() && m_strBytes.back() != '\n' && m_strBytes.back() != '\r') {
        strText.insert(0, "\r\n");
    }
    m_strBytes += strText;
}

// Hex and octal prefixes mean nothing: "0x1A" reads as 0 and "010" as 10.
int CProfileText::ParseInt(std::string_view str) {
    std::size_t i = 0;
    while (i < str.size() && static_cast<unsigned char>(str[i]) - 1u < 0x20u) {
        ++i;  // bytes 0x01-0x20 before the sign
    }
    const bool bNegative = i < str.size() && str[i] == '-';
    if (i < str.size() && (str[i] == '-' || str[i] == '+')) {
        ++i;
    }
    std::uint32_t nValue = 0;
    for (; i < str.size() && str[i] >= '0' && str[i] <= '9'; ++i) {
        nValue = nValue * 10u + static_cast<std::uint32_t>(str[i] - '0');
    }
    return static_cast<int>(bNegative ? 0u - nValue : nValue);
}
