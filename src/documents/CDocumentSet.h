#pragma once

#include "documents/CActionLogText.h"
#include "documents/IDocumentSetObserver.h"
#include "documents/CLoadedRecords.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The columns of the document list, in display order.
enum class EDocumentColumn {
    LineNumber,    // "№": the line number in the loaded file
    DocNumber,     // "Номер документа": characters 75-77
    PayeeBic,      // "БИК получателя": characters 88-96
    PayerAccount,  // "Л/С плательщика": characters 35-54
    Amount,        // "Сумма": the amount display text of characters 137-154
    Priority,      // "Очередность платежа": character 155
    Position,      // "№ п/п": the row's index + 1
    Count
};

// The loaded payment file as the operator arranges it: the records in the order in which they will
// be written, each with its line number and check-failure flag, the action log of moves and
// deletions and the deletion stack. Row indices are 0-based. Observers hear of every change.
// The records are held once, in one block of bytes in file order; rows and the deletion stack are
// record numbers, so arranging rows never copies a record.
class CDocumentSet {
public:
    void AddObserver(IDocumentSetObserver* pObserver);
    void RemoveObserver(IDocumentSetObserver* pObserver);

    // Empties the records, the action log and the deletion stack; no row is current.
    void Clear();
    // Replaces the whole set with the records read from a file, in file order, as one reset;
    // no row is current.
    void Load(CLoadedRecords records);

    // The row at nFrom ends at index nTo, the rows between shift one place towards nFrom; with
    // bLog the pair (nTo, nFrom) is appended to the action log. Equal indices move nothing and log
    // nothing, since an equal pair in the log is a deletion. The current row is not touched.
    // False, and nothing changed, when an index is not a row.
    bool MoveRow(int nFrom, int nTo, bool bLog);
    // Removes the row onto the deletion stack, logs the pair (nRow, nRow) and makes nRow current,
    // or nRow - 1 when the last row went (-1 once the set is empty). False when nRow is not a row.
    bool DeleteRow(int nRow);
    // Puts the top of the deletion stack back at nRow (0 to the row count) and pops it; the log
    // and the current row are not touched. False when the stack is empty or nRow out of range.
    bool RestoreRow(int nRow);

    // Whether every pair names existing rows when it comes to be applied in order: a move needs
    // both indices below the row count, a deletion its index, and lowers the count by one.
    bool CanReplay(const std::vector<CActionPair>& pairs) const;
    // Applies the pairs in order as logged moves and deletions; nothing at all unless CanReplay.
    // Observers hear of it as one reset, then of the action count, and of the current row when a
    // pair deleted one.
    bool Replay(const std::vector<CActionPair>& pairs);
    // Takes back the last pair of the action log and drops it. False when the log is empty.
    bool Undo();

    // Writes the date text (DDMMYYYY) into the entry date, characters 8-15, of every record; a
    // record whose text (before its last CR) ends earlier takes only what fits there and keeps its
    // length and line end.
    void SetEntryDate(std::string_view strDate);
    // The amount plain text of every row followed by a CR, in row order; empty for an empty set.
    std::string ClipboardText() const;

    int RowCount() const;
    // The record's bytes, valid until the next Load or Clear.
    std::string_view Record(int nRow) const { return Bytes(m_vRows[Index(nRow)]); }
    // Record i is line i + 1 of the file.
    std::uint32_t RowNumber(int nRow) const { return m_vRows[Index(nRow)] + 1; }
    bool IsFailed(int nRow) const { return m_records.m_vFailed[m_vRows[Index(nRow)]] != 0; }
    // The text of one cell: numbers in decimal, record fields as the raw bytes, untrimmed.
    std::string RowText(int nRow, EDocumentColumn column) const;

    const std::vector<std::uint32_t>& ActionLog() const { return m_actionLog; }
    int ActionCount() const { return m_nActionCount; }
    int CurRow() const { return m_nCurRow; }
    void SetCurRow(int nRow) { m_nCurRow = nRow; }

private:
    static std::size_t Index(int nRow) { return static_cast<std::size_t>(nRow); }
    bool IsRow(int nRow) const { return nRow >= 0 && nRow < RowCount(); }
    std::string_view Bytes(std::uint32_t nRecord) const;
    // The changes themselves, without a word to the observers.
    void MoveRecord(int nFrom, int nTo);
    void RemoveRow(int nRow);
    void LogAction(int nTarget, int nSource);
    void AppendAction(int nTarget, int nSource);
    void DropLastAction();
    // Tells the observers that the position column of rows nFirst to the last row changed.
    void NotifyTextsFrom(int nFirst);
    template <typename TCall> void Notify(TCall call);

    CLoadedRecords m_records;           // by record number, in file order
    CRecordList<std::uint32_t> m_vRows;  // the record number of every row
    int m_nActionCount = 0;
    std::vector<std::uint32_t> m_actionLog;
    int m_nCurRow = -1;
    std::vector<std::uint32_t> m_vDeleted;  // the deletion stack: record numbers
    std::vector<IDocumentSetObserver*> m_observers;
};

// The entry at nFrom ends at index nTo and the entries between shift one place towards nFrom: a
// row move, done on any list that follows the rows. Both indices must be in the list.
template <typename TList>
void MoveEntry(TList& list, int nFrom, int nTo) {
    const auto itFrom = list.begin() + nFrom;
    const auto itTo = list.begin() + nTo;
    if (nTo < nFrom) {
        std::rotate(itTo, itFrom, itFrom + 1);
    } else {
        std::rotate(itFrom, itFrom + 1, itTo + 1);
    }
}

// The records of the set in their order, as they stand.
std::vector<std::string_view> RecordsInOrder(const CDocumentSet& documents);
