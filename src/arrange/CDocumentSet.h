#pragma once

#include "arrange/CActionLogText.h"
#include "arrange/IDocumentSetObserver.h"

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
class CDocumentSet {
public:
    void AddObserver(IDocumentSetObserver* pObserver);
    void RemoveObserver(IDocumentSetObserver* pObserver);

    // Empties the records, the action log and the deletion stack; no row is current.
    void Clear();
    // Adds a record read from the file (CR LF included) as the last row.
    void AppendRecord(std::string strRecord, std::uint32_t nLineNumber, bool bFailed);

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
    const std::vector<std::string>& Records() const { return m_records; }
    const std::string& Record(int nRow) const { return m_records[Index(nRow)]; }
    std::uint32_t RowNumber(int nRow) const { return m_rowNumbers[Index(nRow)]; }
    bool IsFailed(int nRow) const { return m_errorFlags[Index(nRow)] != 0; }
    // The text of one cell: numbers in decimal, record fields as the raw bytes, untrimmed.
    std::string RowText(int nRow, EDocumentColumn column) const;

    const std::vector<std::uint32_t>& ActionLog() const { return m_actionLog; }
    int ActionCount() const { return m_nActionCount; }
    int DeletedCount() const;
    int CurRow() const { return m_nCurRow; }
    void SetCurRow(int nRow) { m_nCurRow = nRow; }

private:
    static std::size_t Index(int nRow) { return static_cast<std::size_t>(nRow); }
    bool IsRow(int nRow) const { return nRow >= 0 && nRow < RowCount(); }
    void AppendAction(int nTarget, int nSource);
    void DropLastAction();
    // Tells the observers that the position column of rows nFirst to the last row changed.
    void NotifyTextsFrom(int nFirst);
    template <typename TCall> void Notify(TCall call);

    std::vector<std::uint32_t> m_rowNumbers;
    int m_nActionCount = 0;
    std::vector<std::uint32_t> m_actionLog;
    std::vector<std::uint8_t> m_errorFlags;
    int m_nCurRow = -1;
    std::vector<std::string> m_records;
    std::vector<std::string> m_deletedRecords;
    std::vector<std::uint32_t> m_deletedNumbers;
    std::vector<std::uint8_t> m_deletedFlags;
    std::vector<IDocumentSetObserver*> m_observers;
};
