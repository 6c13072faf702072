/*
 * Keeps three parallel vectors, holding the records, their file line numbers and their failure
 * flags, and three deletion stacks beside them; every change updates each group together. Moves
 * and deletions append a target and source word pair to the action log, which Undo reads back;
 * Replay applies saved pairs through the same methods, so those pairs are logged again. Observers
 * get begin and end notices around each structural change, followed by notices of which row texts
 * changed.
 */
#include "arrange/CDocumentSet.h"

#include "records/CRecordLayout.h"

#include <algorithm>

namespace {

// The element at nFrom ends at nTo; the elements between shift one place towards nFrom.
template <typename T>
void MoveElement(std::vector<T>& values, int nFrom, int nTo) {
    // For example, on a,b,c,d,e a move from 1 to 3 gives a,c,d,b,e, and a move from 3 to 1 gives
    // a,d,b,c,e. Both indices must lie inside the vector.
    const auto itFrom = values.begin() + nFrom;
    const auto itTo = values.begin() + nTo;
    if (nTo < nFrom) {
        std::rotate(itTo, itFrom, itFrom + 1);
    } else {
        std::rotate(itFrom, itFrom + 1, itTo + 1);
    }
}

template <typename T>
T PopBack(std::vector<T>& values) {
    // The last element is moved out before pop_back destroys it, so the vector must not be empty.
    T value = std::move(values.back());
    values.pop_back();
    return value;
}

}  // namespace

template <typename TCall>
void CDocumentSet::Notify(TCall call) {
    // Observers are called in the order they were added; one added twice hears every change twice.
    for (IDocumentSetObserver* pObserver : m_observers) {
        call(*pObserver);
    }
}

void CDocumentSet::AddObserver(IDocumentSetObserver* pObserver) {
    m_observers.push_back(pObserver);
}

void CDocumentSet::RemoveObserver(IDocumentSetObserver* pObserver) {
    std::erase(m_observers, pObserver);
}

void CDocumentSet::Clear() {
    // The reset notices bracket the whole emptying, so observers see one reset rather than one
    // removal per row.
    Notify([](IDocumentSetObserver& o) { o.OnBeginReset(); });
    m_records.clear();
    m_rowNumbers.clear();
    m_errorFlags.clear();
    m_actionLog.clear();
    m_nActionCount = 0;
    m_deletedRecords.clear();
    m_deletedNumbers.clear();
    m_deletedFlags.clear();
    m_nCurRow = -1;
    Notify([](IDocumentSetObserver& o) { o.OnEndReset(); });
    Notify([](IDocumentSetObserver& o) { o.OnActionsChanged(0); });
}

void CDocumentSet::AppendRecord(std::string strRecord, std::uint32_t nLineNumber, bool bFailed) {
    const int nRow = RowCount();
    // The new row's index is the old count, and the notice goes out before any vector grows.
    Notify([nRow](IDocumentSetObserver& o) { o.OnBeginInsertRow(nRow); });
    m_errorFlags.push_back(bFailed ? 1 : 0);
    m_rowNumbers.push_back(nLineNumber);
    m_records.push_back(std::move(strRecord));
    Notify([](IDocumentSetObserver& o) { o.OnEndInsertRow(); });
}

bool CDocumentSet::MoveRow(int nFrom, int nTo, bool bLog) {
    if (!IsRow(nFrom) || !IsRow(nTo)) {
        return false;
    }
    // An equal pair would read as a deletion in the log, so equal indices skip both the move and
    // the logging but still report that row's text.
    if (nFrom != nTo) {
        Notify([=](IDocumentSetObserver& o) { o.OnBeginMoveRow(nFrom, nTo); });
        MoveElement(m_records, nFrom, nTo);
        MoveElement(m_rowNumbers, nFrom, nTo);
        MoveElement(m_errorFlags, nFrom, nTo);
        Notify([](IDocumentSetObserver& o) { o.OnEndMoveRow(); });
        if (bLog) {
            // The pair is logged as (nTo, nFrom), so Undo moves the row from nTo back to nFrom.
            AppendAction(nTo, nFrom);
        }
    }
    // Every row between the two indices gets a new position; for example, a move from 4 to 1
    // renumbers rows 1 to 4.
    const int nFirst = std::min(nFrom, nTo);
    const int nLast = std::max(nFrom, nTo);
    Notify([=](IDocumentSetObserver& o) { o.OnRowTextsChanged(nFirst, nLast); });
    return true;
}

bool CDocumentSet::DeleteRow(int nRow) {
    if (!IsRow(nRow)) {
        return false;
    }
    const std::size_t i = Index(nRow);
    Notify([nRow](IDocumentSetObserver& o) { o.OnBeginRemoveRow(nRow); });
    // The record is moved onto the stack before its slot is erased. The three stacks grow
    // together, so their tops always describe the same row.
    m_deletedRecords.push_back(std::move(m_records[i]));
    m_deletedNumbers.push_back(m_rowNumbers[i]);
    m_deletedFlags.push_back(m_errorFlags[i]);
    m_records.erase(m_records.begin() + nRow);
    m_rowNumbers.erase(m_rowNumbers.begin() + nRow);
    m_errorFlags.erase(m_errorFlags.begin() + nRow);
    Notify([](IDocumentSetObserver& o) { o.OnEndRemoveRow(); });
    // Each row after the removed one moves up one position.
    NotifyTextsFrom(nRow);
    // The row that took the deleted one's place becomes current, or the new last row.
    m_nCurRow = nRow < RowCount() ? nRow : nRow - 1;
    // Deleting row 2 of three makes row 1 current; deleting the only row leaves -1, and that is
    // also what OnSelectRow receives.
    const int nCurRow = m_nCurRow;
    Notify([nCurRow](IDocumentSetObserver& o) { o.OnSelectRow(nCurRow); });
    // An equal pair marks a deletion in the log.
    AppendAction(nRow, nRow);
    return true;
}

bool CDocumentSet::RestoreRow(int nRow) {
    // nRow may equal the row count, which puts the row back as the last one.
    if (m_deletedRecords.empty() || nRow < 0 || nRow > RowCount()) {
        return false;
    }
    Notify([nRow](IDocumentSetObserver& o) { o.OnBeginInsertRow(nRow); });
    m_records.insert(m_records.begin() + nRow, PopBack(m_deletedRecords));
    m_rowNumbers.insert(m_rowNumbers.begin() + nRow, PopBack(m_deletedNumbers));
    m_errorFlags.insert(m_errorFlags.begin() + nRow, PopBack(m_deletedFlags));
    Notify([](IDocumentSetObserver& o) { o.OnEndInsertRow(); });
    // The restored row's own text arrives with its insertion notice; only the rows after it change
    // position.
    NotifyTextsFrom(nRow + 1);
    return true;
}

bool CDocumentSet::CanReplay(const std::vector<CActionPair>& pairs) const {
    // Simulates the row count through the pairs. For example, with 3 rows, a deletion followed by
    // a move that names row 2 fails, because only 2 rows remain by then.
    std::uint64_t nCount = m_records.size();
    for (const CActionPair& pair : pairs) {
        if (pair.m_nTarget >= nCount || pair.m_nSource >= nCount) {
            return false;
        }
        if (pair.IsDeletion()) {
            --nCount;
        }
    }
    return true;
}

bool CDocumentSet::Replay(const std::vector<CActionPair>& pairs) {
    if (!CanReplay(pairs)) {
        return false;
    }
    // Every index is below the row count, so it fits an int.
    for (const CActionPair& pair : pairs) {
        const int nTarget = static_cast<int>(pair.m_nTarget);
        const int nSource = static_cast<int>(pair.m_nSource);
        // Each step logs itself, so the replayed pairs are appended to the action log as well.
        if (pair.IsDeletion()) {
            DeleteRow(nSource);
        } else {
            MoveRow(nSource, nTarget, true);
        }
    }
    return true;
}

bool CDocumentSet::Undo() {
    // The count is in words, two per pair, so a count below 2 means the log has no pair.
    if (m_nActionCount < 2) {
        return false;
    }
    const std::size_t n = m_actionLog.size();
    const CActionPair last{m_actionLog[n - 2], m_actionLog[n - 1]};
    const int nTarget = static_cast<int>(last.m_nTarget);
    const int nSource = static_cast<int>(last.m_nSource);
    // A deletion is undone by putting the top of the stack back at its index. When the stack is
    // empty, the equal pair goes to MoveRow instead, which moves nothing, and the pair is still
    // dropped.
    if (last.IsDeletion() && !m_deletedRecords.empty()) {
        RestoreRow(nTarget);
    } else {
        // A logged move (nTo, nFrom) sends the row back from nTo to nFrom, without logging.
        MoveRow(nTarget, nSource, false);
    }
    DropLastAction();
    return true;
}

void CDocumentSet::SetEntryDate(std::string_view strDate) {
    const CFieldSpan span = FieldSpan(EField::EntryDate);
    const std::size_t nLength = std::min(span.m_nLength, strDate.size());
    for (std::string& strRecord : m_records) {
        // A record of a wrong length may end inside the date; its line end stays, or the written
        // file would run this line into the next.
        const std::size_t nEnd = std::min(strRecord.rfind('\r'), strRecord.size());
        // m_nFirst is 1-based. With the field at characters 8-15, a record whose CR sits at index
        // 10 gets only date characters 1-3, written at indices 7-9. With no CR, rfind gives npos
        // and the record's whole length counts.
        for (std::size_t k = 0; k < nLength && span.m_nFirst - 1 + k < nEnd; ++k) {
            strRecord[span.m_nFirst - 1 + k] = strDate[k];
        }
    }
    // An empty set sends nothing, since the last row would be -1.
    if (!m_records.empty()) {
        const int nLast = RowCount() - 1;
        Notify([nLast](IDocumentSetObserver& o) { o.OnRowTextsChanged(0, nLast); });
    }
}

std::string CDocumentSet::ClipboardText() const {
    std::string strText;
    for (const std::string& strRecord : m_records) {
        strText += FormatAmountPlain(FieldText(strRecord, EField::Amount));
        // Each amount ends with a CR alone, not CR LF.
        strText += '\r';
    }
    return strText;
}

int CDocumentSet::RowCount() const {
    return static_cast<int>(m_records.size());
}

std::string CDocumentSet::RowText(int nRow, EDocumentColumn column) const {
    // Record indexes without a check, so nRow must be a row.
    const std::string& strRecord = Record(nRow);
    switch (column) {
    case EDocumentColumn::LineNumber: return std::to_string(RowNumber(nRow));
    case EDocumentColumn::DocNumber: return std::string(FieldText(strRecord, EField::DocNumber));
    case EDocumentColumn::PayeeBic: return std::string(FieldText(strRecord, EField::PayeeBic));
    case EDocumentColumn::PayerAccount: return std::string(FieldText(strRecord, EField::PayerAccount));
    case EDocumentColumn::Amount: return FormatAmount(FieldText(strRecord, EField::Amount));
    case EDocumentColumn::Priority: return std::string(FieldText(strRecord, EField::Priority));
    case EDocumentColumn::Position: return std::to_string(nRow + 1);
    // Count is not a column; it, and any other value, gives an empty text.
    case EDocumentColumn::Count: break;
    }
    return {};
}

int CDocumentSet::DeletedCount() const {
    return static_cast<int>(m_deletedRecords.size());
}

void CDocumentSet::AppendAction(int nTarget, int nSource) {
    // The log holds plain words, target first and then source. m_nActionCount counts words, so
    // observers are told twice the number of pairs.
    m_actionLog.push_back(static_cast<std::uint32_t>(nTarget));
    m_actionLog.push_back(static_cast<std::uint32_t>(nSource));
    m_nActionCount += 2;
    const int nCount = m_nActionCount;
    Notify([nCount](IDocumentSetObserver& o) { o.OnActionsChanged(nCount); });
}

void CDocumentSet::DropLastAction() {
    // Undo checks that there are at least two words before this is called.
    for (int k = 0; k < 2; ++k) {
        --m_nActionCount;
        m_actionLog.pop_back();
    }
    const int nCount = m_nActionCount;
    Notify([nCount](IDocumentSetObserver& o) { o.OnActionsChanged(nCount); });
}

void CDocumentSet::NotifyTextsFrom(int nFirst) {
    const int nLast = RowCount() - 1;
    // Nothing is sent when nFirst is past the last row, as happens after the last row is deleted.
    if (nFirst <= nLast) {
        Notify([=](IDocumentSetObserver& o) { o.OnRowTextsChanged(nFirst, nLast); });
    }
}
