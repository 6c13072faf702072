/*
 * Rewrites this program's fixed-width BIC directory with a change file's entries. CBicChanges::Add
 * must see every entry first: it keeps them in file order and maps each BIC to its last entry.
 * Apply streams the current directory in whole lines through TakeLine, which keeps, drops or
 * replaces each line. Finish then appends the entries whose BIC never turned up. These steps share
 * the entries' m_bWritten flags and m_result.
 */
#include "CBicUpdate.h"

#include "OpenInput.h"
#include "QuotedValue.h"
#include "reference/CBicLine.h"

namespace {

constexpr std::size_t kLinesAtOnce = 32 * 1024;

}  // namespace

void CBicChanges::Add(const CEd807EntryLines& entry) {
    // A new BIC maps to the index this entry is about to get. For a repeated BIC, the earlier
    // entry stops being last and the map moves on: X at 0 and then X at 3 leave entry 0 with
    // m_bLast false and X mapped to 3.
    const auto [it, bNew] = m_lastByBic.try_emplace(std::string(entry.m_strBic), m_vEntries.size());
    if (!bNew) {
        m_vEntries[it->second].m_bLast = false;
        it->second = m_vEntries.size();
    }
    m_vEntries.push_back({std::string(entry.m_strBic), entry.m_eChange, entry.m_nOffset, entry.m_nSize});
}

CBicUpdateResult CBicUpdate::Apply(const std::string& strCurrentPath) {
    // Finish, and with it WriteAdded, runs only when the whole current directory was read.
    m_result.m_bOk = ReadCurrent(strCurrentPath) && Finish();
    return m_result;
}

bool CBicUpdate::ReadCurrent(const std::string& strCurrentPath) {
    std::string strError;
    std::optional<CFile> file = OpenInput(strCurrentPath, strError);
    if (!file)
        return Fail(std::move(strError));
    std::string buffer(kBicLineLength * kLinesAtOnce, '\0');
    std::size_t nHeld = 0;  // bytes of a line cut by the end of a read
    for (;;) {
        const CSystemResult<std::size_t> nRead = file->Read(buffer.data() + nHeld, buffer.size() - nHeld);
        if (!nRead)
            return Fail("не удалось прочитать файл");
        if (*nRead == 0)
            break;
        nHeld += *nRead;
        // Only whole lines are handed on: with nHeld at three lines and 5 bytes, three lines go to
        // TakeLine and the 5 bytes move to the buffer's start to meet the next read.
        const std::size_t nWhole = nHeld - nHeld % kBicLineLength;
        for (std::size_t i = 0; i < nWhole; i += kBicLineLength) {
            if (!TakeLine(std::string_view(buffer).substr(i, kBicLineLength)))
                return false;
        }
        buffer.replace(0, nHeld - nWhole, buffer, nWhole, nHeld - nWhole);
        nHeld -= nWhole;
    }
    // A tail shorter than a line at the end of the file is counted as a line, so the error names
    // it.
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
    // A spool keeps a failure to itself instead of reporting it, so failures are looked for only
    // here, after the last write.
    if (!m_out.Ok() || !m_changeLines.Ok())
        return Fail(!m_out.Ok() ? m_out.Error() : m_changeLines.Error());
    return true;
}

// A line of a BIC that no change names is kept; the first line of a changed BIC gives way to the
// entry's lines and its other lines go.
bool CBicUpdate::TakeLine(std::string_view line) {
    // Counted first, so that Fail gives this line's number, starting at 1.
    ++m_result.m_nLinesBefore;
    if (!IsBicLine(line))
        return Fail("не строка справочника БИК этой программы: " + QuotedValue(line.substr(0, line.size() - 2)));
    const auto it = m_changes.m_lastByBic.find(std::string(line.substr(0, kBicLength)));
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
    m_result.m_nLinesAfter += static_cast<std::size_t>(entry.m_nSize / kBicLineLength);
    entry.m_bWritten = true;
}

// Added or changed entries whose BIC was not in the directory, in the change file's order.
void CBicUpdate::WriteAdded() {
    for (CBicChanges::CEntry& entry : m_changes.m_vEntries) {
        // Only a BIC's last entry, and only when no directory line took it; a deleted entry for an
        // absent BIC writes nothing.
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
