// The ED807 import on any bytes: as a full directory from memory and from a file, and as a change
// file applied to a small directory. Every line it writes is a directory line (9 digits, a space,
// 1-20 digits left-aligned or 20 spaces, a space, the status 0 or 2, CR LF); reading from a file
// gives what reading from memory gives; every line of an update is one of the directory's or one
// the change file gave; the restrictions list has six fields a line.
#include "CScratchFolder.h"
#include "FuzzCheck.h"

#include "CBicImport.h"
#include "CBicUpdate.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kLineLength = 34;
constexpr std::string_view kCurrent =
    "044525101 30101810400000000101 0\r\n"
    "044525202                      2\r\n"
    "044525101 40102810545370000003 0\r\n";

std::string Contents(CSpoolFile& spool) {
    std::string strBytes;
    const bool bCopied = spool.CopyTo([&strBytes](std::string_view piece) {
        strBytes += piece;
        return CSystemError();
    });
    FUZZ_CHECK(bCopied);
    return strBytes;
}

bool IsDigits(std::string_view str) {
    return !str.empty() && str.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsDirectoryLine(std::string_view line) {
    const std::string_view account = line.substr(10, 20);
    const std::string_view digits = account.substr(0, account.find(' '));
    return line.size() == kLineLength && IsDigits(line.substr(0, 9)) && line[9] == ' ' && line[30] == ' ' &&
           (line[31] == '0' || line[31] == '2') && line.substr(32) == "\r\n" &&
           (digits.empty() || IsDigits(digits)) && account.find_first_not_of(' ', digits.size()) == std::string_view::npos;
}

// The directory's lines, each checked.
std::vector<std::string> CheckedLines(std::string_view bytes) {
    FUZZ_CHECK(bytes.size() % kLineLength == 0);
    std::vector<std::string> vLines;
    for (std::size_t i = 0; i < bytes.size(); i += kLineLength) {
        vLines.emplace_back(bytes.substr(i, kLineLength));
        FUZZ_CHECK(IsDirectoryLine(vLines.back()));
    }
    return vLines;
}

void CheckRestrictions(std::string_view list) {
    for (std::size_t nStart = 0; nStart < list.size();) {
        const std::size_t nEnd = list.find('\n', nStart);
        FUZZ_CHECK(nEnd != std::string_view::npos);
        const std::string_view line = list.substr(nStart, nEnd - nStart);
        FUZZ_CHECK(std::count(line.begin(), line.end(), '\t') == 5 && line.find('\r') == std::string_view::npos);
        nStart = nEnd + 1;
    }
}

void CheckFull(std::string_view bytes) {
    CSpoolFile lines;
    CSpoolFile restrictions;
    const CBicImportResult result = ImportBicDirectoryFromBytes(bytes, EEd807Kind::Full, {lines, &restrictions, nullptr});
    CSpoolFile fileLines;
    const CBicImportResult fromFile =
        ImportBicDirectory(CScratchFolder::WriteFile("ED807.xml", bytes), EEd807Kind::Full, {fileLines, nullptr, nullptr});
    FUZZ_CHECK(fromFile.m_bOk == result.m_bOk && fromFile.m_strError == result.m_strError &&
               fromFile.m_nErrorLine == result.m_nErrorLine);
    if (!result.m_bOk) {
        FUZZ_CHECK(!result.m_strError.empty());
        return;
    }
    const std::string strLines = Contents(lines);
    FUZZ_CHECK(Contents(fileLines) == strLines);
    FUZZ_CHECK(CheckedLines(strLines).size() == result.m_nLines && result.m_nEntries > 0 &&
               result.m_nEntries <= result.m_nLines);
    CheckRestrictions(Contents(restrictions));
}

void CheckUpdate(std::string_view bytes) {
    CSpoolFile changeLines;
    CBicChanges changes;
    const CBicImportResult result = ImportBicDirectoryFromBytes(
        bytes, EEd807Kind::Changes, {changeLines, nullptr, [&](const CEd807EntryLines& entry) { changes.Add(entry); }});
    if (!result.m_bOk)
        return;
    const std::vector<std::string> vChanged = CheckedLines(Contents(changeLines));
    CSpoolFile out;
    const CBicUpdateResult update =
        CBicUpdate(changes, changeLines, out).Apply(CScratchFolder::WriteFile("BIC20.NSI", kCurrent));
    if (!update.m_bOk)
        return;
    std::set<std::string> known(vChanged.begin(), vChanged.end());
    for (std::size_t i = 0; i < kCurrent.size(); i += kLineLength)
        known.emplace(kCurrent.substr(i, kLineLength));
    const std::vector<std::string> vLines = CheckedLines(Contents(out));
    FUZZ_CHECK(vLines.size() == update.m_nLinesAfter && !vLines.empty());
    for (const std::string& strLine : vLines)
        FUZZ_CHECK(known.count(strLine) == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::string_view bytes(reinterpret_cast<const char*>(pData), nSize);
    CheckFull(bytes);
    CheckUpdate(bytes);
    return 0;
}
