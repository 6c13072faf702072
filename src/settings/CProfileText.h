#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The bytes of a private-profile (INI) file, read and edited the way the Windows private-profile
// functions do it, so that a file written there or by hand reads the same here and back.
//
// Lines end in CR LF, CR or LF. A line whose first character after blanks (space, tab, VT) is '['
// opens a section: the name runs to the first ']' (or to the end of the line when there is none)
// and is trimmed of blanks. A line whose first character after blanks is ';' is a comment. Inside
// a section a line with '=' is an entry: the key before the first '=' and the value after it,
// both trimmed of blanks; a line without '=' names no key. Lines before the first section cannot
// be read. A UTF-8 byte-order mark at the start of the file is read past and kept by every edit.
// Section and key names compare without regard to ASCII letter case; bytes above 0x7F
// compare exactly.
class CProfileText {
public:
    explicit CProfileText(std::string strBytes);

    const std::string& Bytes() const { return m_strBytes; }

    // The value of the first key strKey in the first section strSection, blanks trimmed and then one
    // pair of matching outer quotes (" or ') removed; none when the section or the key is missing.
    // A key present with an empty value gives the empty text.
    std::optional<std::string> Find(std::string_view strSection, std::string_view strKey) const;

    // Sets the value of strKey in strSection, changing no other byte: an existing entry keeps its
    // text up to '=' and gets the value verbatim and CR LF; a new key goes after the section's last
    // line that is neither blank nor a comment; a new section goes at the end. CR LF is added to a
    // last line that has no line end before anything is written after it.
    void Set(std::string_view strSection, std::string_view strKey, std::string_view strValue);

    // The decimal number at the start of a value: blanks, one optional sign, then the digits up to
    // the first non-digit, wrapped modulo 2^32 as Windows does; 0 when there is no digit.
    static int ParseInt(std::string_view str);

private:
    enum class ELineKind { Blank, Comment, Section, Entry, Text };

    struct CLine {
        std::size_t m_nBegin = 0;
        std::size_t m_nEnd = 0;    // where the line end (CR LF, CR or LF) begins
        std::size_t m_nNext = 0;   // where the next line begins
        ELineKind m_nKind = ELineKind::Blank;
        std::string_view m_strName;  // section name or key
        std::string_view m_strValue; // entry value as it stands, blanks included
        std::size_t m_nValue = 0;    // where the entry value begins (just after '=')
    };

    // A section's lines: the header and the lines up to the next header.
    struct CSection {
        std::size_t m_nHeader;
        std::size_t m_nEndLine;
    };

    std::vector<CLine> Lines() const;
    static std::optional<CSection> FindSection(const std::vector<CLine>& vLines, std::string_view strName);
    void InsertAfter(const CLine& line, std::string strText);
    void Append(std::string strText);

    std::string m_strBytes;
};
