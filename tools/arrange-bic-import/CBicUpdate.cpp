#include "CBicUpdate.h"

#include "CInputFile.h"
#include "QuotedValue.h"

#include <unistd.h>

namespace {

constexpr std::size_t kLineLength = 34;  // BIC, space, account, space, status, CR LF
constexpr std::size_t kLinesAtOnce = 32 * 1024;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A line as the import writes it: 9 digits, a space, 1-20 digits left-aligned in 20 characters
// (or 20 spaces), a space, the status digit 0 or 2, CR LF.
bool IsDirectoryLine(std::string_view line) {
    if (line.size() != kLineLength || line.substr(32) != "\r\n" || line[9] != ' ' || line[30] != ' ' ||
        (line[31] != '0' && line[31] != '2'))
        return false;
    for (std::size_t i = 0; i < 9; ++i) {
        if (!IsDigit(line[i]))
            return false;
    }
    const std::string_view account = line.substr(10, 20);
    const std::size_t nDigits = account.find(' ');
    const std::size_t nEnd = nDigits == std::string_view::npos ? account.size() : nDigits;
    for (std::size_t i = 0; i < account.size(); ++i) {
        if (i < nEnd ? !IsDigit(account[i]) : account[i] != ' ')
            return false;
    }
    return true;
}

}  // namespace

void CBicChanges::Add(const CEd807EntryLines& entry) {
    const auto [it, bNew] = m_lastByBic.try_emplace(std::string(entry.m_strBic), m_vEntries.size());
    if (!bNew) {
        m_vEntries[it->second].m_bLast = false;
        it->second = m_vEntries.size();
    }
    m_vEntries.push_back({std::string(entry.m_strBic), entry.m_eChange, entry.m_nOffset, entry.m_nSize});
}

CBicUpdateResult CBicUpdate::Apply(const std::string& strCurrentPath) {
    m_result.m_bOk = ReadCurrent(strCurrentPath) && Finish();
    return m_result;
}

bool CBicUpdate::ReadCurrent(const std::string& strCurrentPath) {
    CInputFile file;
    if (std::string strError = file.Open(strCurrentPath); !strError.empty())
        return Fail(std::move(strError));
    std::string buffer(kLineLength * kLinesAtOnce, '\0');
    std::size_t nHeld = 0;  // bytes of a line cut by the end of a read
    for (;;) {
        const std::optional<std::size_t> nRead = file.Read(buffer.data() + nHeld, buffer.size() - nHeld);
        if (!nRead)
            return Fail("не удалось прочитать файл");
        if (*nRead == 0)
            break;
        nHeld += *nRead;
        const std::size_t nWhole = nHeld - nHeld % kLineLength;
        for (std::size_t i = 0; i < nWhole; i += kLineLength) {
            if (!TakeLine(std::string_view(buffer).substr(i, kLineLength)))
                return false;
        }
        buffer.replace(0, nHeld - nWhole, buffer, nWhole, nHeld - nWhole);
        nHeld -= nWhole;
    }
    if (nHeld > 0) {
        ++m_result.m_nLinesBefore;
        return Fail("не строка справочника БИК этой программы: " + QuotedValue(std::string_view(buffer).substr(0, nHeld)));
    }
    if (m_result.m_nLinesBefore == 0)
        return Fail("файл пуст: это не справочник БИК");
    return true;
}

bool CBicUpdate::Finish() {
    WriteAdded();
    if (m_result.m_nLinesAfter == 0)
        return Fail("после изменений в справочнике не осталось ни одной строки");
    if (!m_out.Ok() || !m_changeLines.Ok())
        return Fail(!m_out.Ok() ? m_out.Error() : m_changeLines.Error());
    return true;
}

// A line of a BIC that no change names is kept; the first line of a changed BIC gives way to the
// entry's lines and its other lines go.
bool CBicUpdate::TakeLine(std::string_view line) {
    ++m_result.m_nLinesBefore;
    if (!IsDirectoryLine(line))
        return Fail("не строка справочника БИК этой программы: " + QuotedValue(line.substr(0, line.size() - 2)));
    const auto it = m_changes.m_lastByBic.find(std::string(line.substr(0, 9)));
    CBicChanges::CEntry* pEntry = it == m_changes.m_lastByBic.end() ? nullptr : &m_changes.m_vEntries[it->second];
    if (pEntry == nullptr || pEntry->m_eChange == EChangeType::Unchanged) {
        m_out.Append(line);
        ++m_result.m_nLinesAfter;
    } else if (!pEntry->m_bWritten && pEntry->m_eChange == EChangeType::Deleted) {
        pEntry->m_bWritten = true;
        ++m_result.m_nDeleted;
    } else if (!pEntry->m_bWritten && pEntry->m_eChange != EChangeType::Deleted) {
        WriteEntry(*pEntry);
        ++m_result.m_nReplaced;
    }
    return true;
}

void CBicUpdate::WriteEntry(CBicChanges::CEntry& entry) {
    m_out.AppendFrom(m_changeLines, entry.m_nOffset, entry.m_nSize);
    m_result.m_nLinesAfter += static_cast<std::size_t>(entry.m_nSize / kLineLength);
    entry.m_bWritten = true;
}

// Added or changed entries whose BIC was not in the directory, in the change file's order.
void CBicUpdate::WriteAdded() {
    for (CBicChanges::CEntry& entry : m_changes.m_vEntries) {
        if (entry.m_bLast && !entry.m_bWritten && (entry.m_eChange == EChangeType::Added || entry.m_eChange == EChangeType::Changed)) {
            WriteEntry(entry);
            ++m_result.m_nAdded;
        }
    }
}

bool CBicUpdate::Fail(std::string strError) {
    m_result.m_strError = std::move(strError);
    m_result.m_nErrorLine = static_cast<int>(m_result.m_nLinesBefore);
    return false;
}
