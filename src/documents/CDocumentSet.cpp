/*
 * Keeps a set of loaded records in a display order that the user can change, and tells registered
 * observers about each change. The record bytes never move: m_vRows holds one record number per
 * row, so a move or a deletion only shifts these numbers. Each user edit adds a (target, source)
 * pair to a flat log. Undo reads that log from its tail, and Replay feeds a stored log back in.
 * Deleted record numbers go onto a stack, so restores bring them back in reverse order of
 * deletion.
 */
#include "documents/CDocumentSet.h"

#include "records/CRecordLayout.h"

#include <algorithm>
#include <numeric>

template <typename TCall>
void CDocumentSet::Notify(TCall call) {
    // Observers are called in the order they were added. AddObserver does not check for
    // duplicates, so an observer added twice is called twice.
    for (IDocumentSetObserver* pObserver : m_observers) {
        call(*pObserver);
    }
}

void CDocumentSet::AddObserver(IDocumentSetObserver* pObserver) {
    m_observers.push_back(pObserver);
}

void CDocumentSet::RemoveObserver(IDocumentSetObserver* pObserver) {
    // std::erase removes every copy of the pointer, so one call undoes any number of adds.
    std::erase(m_observers, pObserver);
}

void CDocumentSet::Clear() {
    // Goes through the full Load path, so observers see a reset and an action count of 0.
    Load(CLoadedRecords());
}

void CDocumentSet::Load(CLoadedRecords records) {
    Notify([](IDocumentSetObserver& o) { o.OnBeginReset(); });
    m_records = std::move(records);
    m_vRows.resize(m_records.m_vFailed.size());
    // Row k shows record k, and the record count is taken from m_vFailed, which has one entry per
    // record.
    std::iota(m_vRows.begin(), m_vRows.end(), 0u);
    m_actionLog.clear();
    m_nActionCount = 0;
    m_vDeleted.clear();
    m_nCurRow = -1;
    Notify([](IDocumentSetObserver& o) { o.OnEndReset(); });
    Notify([](IDocumentSetObserver& o) { o.OnActionsChanged(0); });
}

std::string_view CDocumentSet::Bytes(std::uint32_t nRecord) const {
    const std::size_t nStart = m_records.m_vStarts[nRecord];
    // A record ends where the next one starts, so m_vStarts needs one more entry than there are
    // records.
    return {m_records.m_bytes.Data() + nStart, m_records.m_vStarts[nRecord + 1] - nStart};
}

void CDocumentSet::MoveRecord(int nFrom, int nTo) {
    MoveEntry(m_vRows, nFrom, nTo);
}

bool CDocumentSet::MoveRow(int nFrom, int nTo, bool bLog) {
    if (!IsRow(nFrom) || !IsRow(nTo)) {
        return false;
    }
    // When nFrom equals nTo nothing moves and nothing is logged, but the row's text is still
    // reported as changed.
    if (nFrom != nTo) {
        Notify([=](IDocumentSetObserver& o) { o.OnBeginMoveRow(nFrom, nTo); });
        MoveRecord(nFrom, nTo);
        Notify([](IDocumentSetObserver& o) { o.OnEndMoveRow(); });
        if (bLog) {
            // Logged as (nTo, nFrom), so Undo can move the row from the target back to the source.
            AppendAction(nTo, nFrom);
        }
    }
    const int nFirst = std::min(nFrom, nTo);
    const int nLast = std::max(nFrom, nTo);
    Notify([=](IDocumentSetObserver& o) { o.OnRowTextsChanged(nFirst, nLast); });
    return true;
}

// The row that took the deleted one's place becomes current, or the new last row.
void CDocumentSet::RemoveRow(int nRow) {
    m_vDeleted.push_back(m_vRows[Index(nRow)]);
    m_vRows.erase(m_vRows.begin() + nRow);
    // For example, with 3 rows, deleting row 2 leaves 2 rows and makes row 1 current. Deleting the
    // only row makes the current row -1.
    m_nCurRow = nRow < RowCount() ? nRow : nRow - 1;
}

bool CDocumentSet::DeleteRow(int nRow) {
    if (!IsRow(nRow)) {
        return false;
    }
    Notify([nRow](IDocumentSetObserver& o) { o.OnBeginRemoveRow(nRow); });
    RemoveRow(nRow);
    Notify([](IDocumentSetObserver& o) { o.OnEndRemoveRow(); });
    NotifyTextsFrom(nRow);
    const int nCurRow = m_nCurRow;
    Notify([nCurRow](IDocumentSetObserver& o) { o.OnSelectRow(nCurRow); });
    // A deletion is logged as a pair of equal indices, which CActionPair::IsDeletion recognises.
    AppendAction(nRow, nRow);
    return true;
}

bool CDocumentSet::RestoreRow(int nRow) {
    // nRow may equal RowCount(), which appends the row at the end. Nothing is logged here, because
    // Undo drops the action itself.
    if (m_vDeleted.empty() || nRow < 0 || nRow > RowCount()) {
        return false;
    }
    Notify([nRow](IDocumentSetObserver& o) { o.OnBeginInsertRow(nRow); });
    m_vRows.insert(m_vRows.begin() + nRow, m_vDeleted.back());
    m_vDeleted.pop_back();
    Notify([](IDocumentSetObserver& o) { o.OnEndInsertRow(); });
    // The inserted row is announced by the insert itself. Only the rows after it have shifted and
    // so show new texts.
    NotifyTextsFrom(nRow + 1);
    return true;
}

bool CDocumentSet::CanReplay(const std::vector<CActionPair>& pairs) const {
    std::uint64_t nCount = m_vRows.size();
    for (const CActionPair& pair : pairs) {
        // Each index is checked against the row count as it will be at that point. For example,
        // with 3 rows the log (2,2),(2,0) fails, because after the deletion only rows 0 and 1
        // remain.
        if (pair.m_nTarget >= nCount || pair.m_nSource >= nCount) {
            return false;
        }
        if (pair.IsDeletion()) {
            --nCount;
        }
    }
    return true;
}

// One reset for the whole batch: a view told of every move would redo its work over every row for
// each pair. A move is a shift of record numbers, so the batch costs about pairs x rows x 4 bytes
// of memory moves and nothing per record.
bool CDocumentSet::Replay(const std::vector<CActionPair>& pairs) {
    if (!CanReplay(pairs)) {
        return false;
    }
    if (pairs.empty()) {
        return true;
    }
    Notify([](IDocumentSetObserver& o) { o.OnBeginReset(); });
    bool bDeleted = false;
    // Every index is below the row count, so it fits an int.
    for (const CActionPair& pair : pairs) {
        const int nTarget = static_cast<int>(pair.m_nTarget);
        const int nSource = static_cast<int>(pair.m_nSource);
        if (pair.IsDeletion()) {
            RemoveRow(nSource);
            bDeleted = true;
        } else {
            MoveRecord(nSource, nTarget);
        }
        // LogAction rather than AppendAction, so observers get one action count after the reset
        // instead of one per pair.
        LogAction(nTarget, nSource);
    }
    Notify([](IDocumentSetObserver& o) { o.OnEndReset(); });
    const int nCount = m_nActionCount;
    Notify([nCount](IDocumentSetObserver& o) { o.OnActionsChanged(nCount); });
    if (bDeleted) {
        const int nCurRow = m_nCurRow;
        Notify([nCurRow](IDocumentSetObserver& o) { o.OnSelectRow(nCurRow); });
    }
    return true;
}

bool CDocumentSet::Undo() {
    // The count is in logged values, so fewer than 2 means there is no whole pair to undo.
    if (m_nActionCount < 2) {
        return false;
    }
    const std::size_t n = m_actionLog.size();
    const CActionPair last{m_actionLog[n - 2], m_actionLog[n - 1]};
    const int nTarget = static_cast<int>(last.m_nTarget);
    const int nSource = static_cast<int>(last.m_nSource);
    if (last.IsDeletion() && !m_vDeleted.empty()) {
        RestoreRow(nTarget);
    } else {
        MoveRow(nTarget, nSource, false);
    }
    DropLastAction();
    return true;
}

void CDocumentSet::SetEntryDate(std::string_view strDate) {
    // EntryDate is read the same way for every record, so one span serves all of them. The date is
    // cut to the field's length.
    const CFieldSpan span = FieldSpan(EField::EntryDate);
    const std::size_t nLength = std::min(span.m_nLength, strDate.size());
    // Every record has bytes of its own in the block, so the date is written there in place.
    for (std::uint32_t nRecord = 0; nRecord < m_records.m_vFailed.size(); ++nRecord) {
        const std::string_view record = Bytes(nRecord);
        char* pRecord = m_records.m_bytes.Data() + m_records.m_vStarts[nRecord];
        // A record of a wrong length may end inside the date; its line end stays, or the written
        // file would run this line into the next.
        const std::size_t nEnd = std::min(record.rfind('\r'), record.size());
        // m_nFirst is 1-based, which is why the write starts at m_nFirst - 1.
        for (std::size_t k = 0; k < nLength && span.m_nFirst - 1 + k < nEnd; ++k) {
            pRecord[span.m_nFirst - 1 + k] = strDate[k];
        }
    }
    if (!m_vRows.empty()) {
        const int nLast = RowCount() - 1;
        Notify([nLast](IDocumentSetObserver& o) { o.OnRowTextsChanged(0, nLast); });
    }
}

std::string CDocumentSet::ClipboardText() const {
    std::string strText;
    for (const std::uint32_t nRecord : m_vRows) {
        strText += FormatAmountPlain(FieldText(Bytes(nRecord), EField::Amount));
        // Each amount is followed by '\r', including the last one.
        strText += '\r';
    }
    return strText;
}

int CDocumentSet::RowCount() const {
    return static_cast<int>(m_vRows.size());
}

std::string CDocumentSet::RowText(int nRow, EDocumentColumn column) const {
    const std::string_view strRecord = Record(nRow);
    switch (column) {
    // LineNumber comes from RowNumber, while Position is simply the row's current 1-based place.
    case EDocumentColumn::LineNumber: return std::to_string(RowNumber(nRow));
    case EDocumentColumn::DocNumber: return std::string(FieldText(strRecord, EField::DocNumber));
    case EDocumentColumn::PayeeBic: return std::string(FieldText(strRecord, EField::PayeeBic));
    case EDocumentColumn::PayerAccount: return std::string(FieldText(strRecord, EField::PayerAccount));
    case EDocumentColumn::Amount: return FormatAmount(FieldText(strRecord, EField::Amount));
    case EDocumentColumn::Priority: return std::string(FieldText(strRecord, EField::Priority));
    case EDocumentColumn::Position: return std::to_string(nRow + 1);
    case EDocumentColumn::Count: break;
    }
    return {};
}

void CDocumentSet::LogAction(int nTarget, int nSource) {
    m_actionLog.push_back(static_cast<std::uint32_t>(nTarget));
    m_actionLog.push_back(static_cast<std::uint32_t>(nSource));
    // The count grows by 2 for each pair, so observers receive the number of logged values, not
    // the number of actions.
    m_nActionCount += 2;
}

void CDocumentSet::AppendAction(int nTarget, int nSource) {
    LogAction(nTarget, nSource);
    const int nCount = m_nActionCount;
    Notify([nCount](IDocumentSetObserver& o) { o.OnActionsChanged(nCount); });
}

void CDocumentSet::DropLastAction() {
    for (int k = 0; k < 2; ++k) {
        --m_nActionCount;
        m_actionLog.pop_back();
    }
    const int nCount = m_nActionCount;
    Notify([nCount](IDocumentSetObserver& o) { o.OnActionsChanged(nCount); });
}

void CDocumentSet::NotifyTextsFrom(int nFirst) {
    const int nLast = RowCount() - 1;
    // When the change is past the last row, for example after deleting the last row, no notice is
    // sent.
    if (nFirst <= nLast) {
        Notify([=](IDocumentSetObserver& o) { o.OnRowTextsChanged(nFirst, nLast); });
    }
}

std::vector<std::string_view> RecordsInOrder(const CDocumentSet& documents) {
    std::vector<std::string_view> records;
    // The vector is sized once, and the records come out in the current row order.
    records.reserve(static_cast<std::size_t>(documents.RowCount()));
    for (int nRow = 0; nRow < documents.RowCount(); ++nRow) {
        records.emplace_back(documents.Record(nRow));
    }
    return records;
}
