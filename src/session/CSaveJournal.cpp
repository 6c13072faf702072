#include "session/CSaveJournal.h"

#include "records/CRecordLayout.h"
#include "records/CSha256.h"
#include "platform/CFileIo.h"
#include "platform/CLocalTime.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace {

std::string EscapedField(std::string_view str) {
    std::string strField;
    for (const char c : str) {
        switch (c) {
            case '\\': strField += "\\\\"; break;
            case '\t': strField += "\\t"; break;
            case '\r': strField += "\\r"; break;
            case '\n': strField += "\\n"; break;
            default: strField += c;
        }
    }
    return strField;
}

std::string UnescapedField(std::string_view str) {
    std::string strField;
    for (std::size_t i = 0; i < str.size(); ++i) {
        if (str[i] != '\\' || i + 1 == str.size()) {
            strField += str[i];
            continue;
        }
        switch (str[++i]) {
            case 't': strField += '\t'; break;
            case 'r': strField += '\r'; break;
            case 'n': strField += '\n'; break;
            default: strField += str[i];
        }
    }
    return strField;
}

// The tab-separated field nIndex of a journal line; empty when it has fewer.
std::string_view Field(std::string_view strLine, std::size_t nIndex) {
    for (; nIndex > 0; --nIndex) {
        const std::size_t nTab = strLine.find('\t');
        if (nTab == std::string_view::npos) {
            return {};
        }
        strLine.remove_prefix(nTab + 1);
    }
    return strLine.substr(0, strLine.find_first_of("\t\n"));
}

// The most a pending file holds: one line, whatever its fields.
constexpr std::uint64_t kMostPendingBytes = 4096;
// The largest arranged file: 65,535 full-format records.
constexpr std::uint64_t kMostArrangedBytes = std::uint64_t{65535} * kFullRecordLength;

// Whether file is a file of this user of at most nMost bytes.
bool IsOwnAndAtMost(const CFile& file, std::uint64_t nMost) {
    return file.OwnedByUser().ValueOr(false) && file.Size().ValueOr(nMost + 1) <= nMost;
}

// The digest of this user's arranged file at strPath, read a megabyte at a time; empty when it
// cannot be read, is not this user's regular file or is larger than an arranged file can be, so
// that no one can have a huge file hashed while the lock is held.
std::string FileSha256(const std::string& strPath) {
    CSystemResult<CFile> file = CFile::Open(strPath, CFile::EOpen::Read, CFile::ELinks::Refuse);
    if (!file || !IsOwnAndAtMost(*file, kMostArrangedBytes)) {
        return {};
    }
    CSha256 sha256;
    std::string buffer(1u << 20, '\0');
    CSystemResult<std::size_t> nRead = std::size_t{0};
    while (!(nRead = file->Read(buffer.data(), buffer.size())) || *nRead != 0) {
        if (!nRead) {
            return {};
        }
        sha256.Add(std::string_view(buffer.data(), *nRead));
    }
    return sha256.HexDigest();
}

bool JournalEndsWith(const std::string& strPath, std::string_view strLine) {
    const CSystemResult<std::string> strTail = ReadFileTail(strPath, strLine.size());
    return strTail && *strTail == strLine;
}

std::string PendingPath(const std::string& strPath) {
    return strPath + ".pending";
}

// The bytes of the pending file strPending; none when something else than this user's regular
// file of at most one line stands under its name.
std::optional<std::string> ReadPendingFile(const std::string& strPending) {
    const CSystemResult<CFile> file = CFile::Open(strPending, CFile::EOpen::Read, CFile::ELinks::Refuse);
    if (!file || !IsOwnAndAtMost(*file, kMostPendingBytes)) {
        return std::nullopt;
    }
    std::string strBytes(static_cast<std::size_t>(file->Size().ValueOr(0)), '\0');
    if (file->ReadAt(0, strBytes.data(), strBytes.size())) {
        return std::nullopt;
    }
    return strBytes;
}

CMessage PendingIgnoredMessage(const std::string& strPending) {
    return {"Файл " + strPending + " пропущен: это не обычный файл текущего пользователя или в нём больше одной "
                                   "строки. В журнал сохранений из него ничего не записано.",
            "Предупреждение", EMessageIcon::Warning, EMessageButtons::Ok};
}

// 2026-12-14T10:17:23+03:00
std::string IsoLocalTime(std::int64_t nTime) {
    const CLocalTime local = LocalTimeAt(nTime);
    const int nOffset = std::abs(local.m_nUtcOffsetMinutes);
    char szTime[48];
    std::snprintf(szTime, sizeof szTime, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", local.m_nYear, local.m_nMonth,
                  local.m_nDay, local.m_nHour, local.m_nMinute, local.m_nSecond,
                  local.m_nUtcOffsetMinutes < 0 ? '-' : '+', nOffset / 60, nOffset % 60);
    return szTime;
}

// Gives a file's lines from its end backwards, reading it a block at a time.
class CLinesFromEnd {
public:
    // A line past kLongestLine is no journal line (a path holds at most 4096 bytes).
    static constexpr std::size_t kLongestLine = 64u << 10;

    CLinesFromEnd(const CFile& file, std::uint64_t nSize) : m_file(file), m_nStart(nSize) {}

    // The line before those given so far, without its LF; none at the start of the file, when a
    // read fails or when a line is longer than kLongestLine.
    std::optional<std::string> Previous() {
        for (;;) {
            const std::size_t nLf = m_strBuffer.rfind('\n');
            if (nLf != std::string::npos || (m_nStart == 0 && !m_bDone)) {
                const std::size_t nBegin = nLf == std::string::npos ? 0 : nLf + 1;
                std::string strLine = m_strBuffer.substr(nBegin);
                m_strBuffer.resize(nLf == std::string::npos ? 0 : nLf);
                m_bDone = nLf == std::string::npos;
                return strLine;
            }
            if (m_nStart == 0 || m_strBuffer.size() > kLongestLine || !ReadBlock()) {
                return std::nullopt;
            }
        }
    }

private:
    static constexpr std::size_t kBlock = 16u << 10;

    bool ReadBlock() {
        const std::size_t nRead = static_cast<std::size_t>(std::min<std::uint64_t>(m_nStart, kBlock));
        std::string strBlock(nRead, '\0');
        if (m_file.ReadAt(m_nStart - nRead, strBlock.data(), nRead)) {
            return false;
        }
        m_nStart -= nRead;
        m_strBuffer.insert(0, strBlock);
        return true;
    }

    const CFile& m_file;
    std::uint64_t m_nStart;    // where in the file the buffer begins
    std::string m_strBuffer;   // the bytes from m_nStart up to the end of the lines not given yet
    bool m_bDone = false;      // the first line of the file was given
};

// The last number of a journal line (its seventh field); none when it is not a number.
std::optional<int> LastNumberOf(std::string_view strLine) {
    const std::string_view strField = Field(strLine, 6);
    int nNumber = 0;
    const auto [pEnd, error] = std::from_chars(strField.data(), strField.data() + strField.size(), nNumber);
    if (error != std::errc() || pEnd != strField.data() + strField.size() || strField.empty() || nNumber < 0) {
        return std::nullopt;
    }
    return nNumber;
}

}  // namespace

std::string FormatJournalLine(const CJournalEntry& entry) {
    const std::vector<std::string> fields = {
        IsoLocalTime(entry.m_nTime),
        EscapedField(entry.m_strUser),
        EscapedField(entry.m_strPayFile),
        EscapedField(entry.m_strArrangedFile),
        std::to_string(entry.m_nDocuments),
        std::to_string(entry.m_nFirstNumber),
        std::to_string(entry.m_nLastNumber),
        EscapedField(entry.m_strTotal),
        entry.m_strSha256,
    };
    std::string strLine;
    for (const std::string& field : fields) {
        strLine += (strLine.empty() ? "" : "\t") + field;
    }
    return strLine + "\n";
}

// Written at the journal's end as found: only saves holding the settings lock write to it. Part
// of a line would join the next one, so a failed write leaves the journal at its last whole line.
CSystemError AppendJournalLine(const std::string& strPath, std::string_view strLine) {
    return AppendDurably(strPath, strLine);
}

// A new file, so that the line never goes into a file planted under the name, nor through a link.
CSystemError WritePendingLine(const std::string& strPath, std::string_view strLine) {
    const std::string strPending = PendingPath(strPath);
    [[maybe_unused]] const CSystemError ignored = RemoveFile(strPending);
    return WriteDurably(strPending, strLine, CFile::EOpen::CreateNew);
}

void DropPendingLine(const std::string& strPath) {
    const std::string strPending = PendingPath(strPath);
    if (!RemoveFile(strPending)) {
        SyncFolderOf(strPending);
    }
}

// A pending line cut short by a kill has no digest and so names no file: it was written before
// the file was named.
std::optional<CMessage> ReconcileJournal(const std::string& strPath) {
    const std::string strPending = PendingPath(strPath);
    if (!PathExists(strPending)) {
        return std::nullopt;
    }
    const std::optional<std::string> strLine = ReadPendingFile(strPending);
    if (!strLine) {
        DropPendingLine(strPath);
        return PendingIgnoredMessage(strPending);
    }
    const std::string_view strSha256 = Field(*strLine, 8);
    const bool bNamed = !strLine->empty() && strLine->back() == '\n' && strSha256.size() == 64 &&
                        FileSha256(UnescapedField(Field(*strLine, 3))) == strSha256;
    if (bNamed && !JournalEndsWith(strPath, *strLine) && AppendJournalLine(strPath, *strLine)) {
        return std::nullopt;  // the line stays pending until the journal takes it
    }
    DropPendingLine(strPath);
    return std::nullopt;
}

int LastNumberOfDay(const std::string& strPath, std::int64_t nTime) {
    const CSystemResult<CFile> file = CFile::Open(strPath, CFile::EOpen::Read);
    const CSystemResult<std::uint64_t> nSize = file ? file->Size() : CSystemResult<std::uint64_t>(file.Error());
    if (!nSize) {
        return 0;
    }
    const std::string strDay = IsoLocalTime(nTime).substr(0, 10) + "T";  // 2026-12-14T
    CLinesFromEnd lines(*file, *nSize);
    int nLast = 0;
    lines.Previous();  // what follows the last LF: nothing, or a line cut short
    std::optional<std::string> strLine;
    while ((strLine = lines.Previous()) && strLine->starts_with(strDay)) {
        nLast = std::max(nLast, LastNumberOf(*strLine).value_or(0));
    }
    return nLast;
}
