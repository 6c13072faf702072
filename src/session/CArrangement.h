#pragma once

#include "documents/CDocumentSet.h"
#include "documents/CReplayPlan.h"
#include "session/CDirectoryAge.h"
#include "session/CLoadResult.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IProfileStore;

// What a replay would do to the rows as they stand: the rows it deletes, by their index now and
// in the order it deletes them, and the number of its moves.
struct CReplayEffect {
    std::vector<int> m_vDeletedRows;
    int m_nMoves = 0;

    bool operator==(const CReplayEffect&) const = default;
};

// The operator's arrangement of the payment file loaded last: its rows in the order they will be
// saved, with the file's findings, the verbs that change the order or the records, and the
// arrangement stored at the last save. Row indices are 0-based.
class CArrangement {
public:
    // The day a save stores beside the arrangement.
    using Today = std::function<std::chrono::year_month_day()>;

    // Without a profile store no arrangement is stored, and none is there to replay.
    CArrangement() = default;
    explicit CArrangement(IProfileStore& profile, Today today = LocalToday)
        : m_pProfile(&profile), m_today(std::move(today)) {}

    // Replaces the rows with the records of a load that succeeded and keeps what its checks found;
    // the first row is current, and nothing is unsaved.
    void Load(CLoadResult result);
    const CDocumentSet& Documents() const { return m_documents; }
    // The payment file now loaded, its findings and counts; empty before the first load.
    const CLoadedFile& Loaded() const { return m_loaded; }

    // Moves and deletions are logged, so that Undo takes them back one at a time; each is false,
    // and nothing changed, when an index is not a row. A deletion makes the row that took the
    // deleted one's place current.
    bool MoveRow(int nFrom, int nTo) { return m_documents.MoveRow(nFrom, nTo, true); }
    bool DeleteRow(int nRow) { return m_documents.DeleteRow(nRow); }
    bool Undo() { return m_documents.Undo(); }
    void SetCurRow(int nRow) { m_documents.SetCurRow(nRow); }
    // Writes the date text (DDMMYYYY) into the entry date of every record; no undo takes it back.
    void SetEntryDate(std::string_view strDate);

    // The arrangement stored at the last save, checked against the rows now loaded: the pairs to
    // replay, or the warning to show instead. A stored text with the right count can only have
    // failed on its pairs, which says that the arrangement does not fit this file.
    CReplayPlan LastArrangement() const;
    // What the plan's pairs would do to the rows now; nothing for a plan that does not fit them.
    CReplayEffect ReplayEffect(const CReplayPlan& plan) const;
    // The question before the plan is replayed, "Нет" its default: the file and day the arrangement
    // was saved from (or that they are unknown, in a profile of an earlier version), every document
    // it would delete with its number, entry date and amount as the list shows them, and the
    // number of its moves. A replay made on another file of the same size shows there.
    CMessage ReplayQuestion(const CReplayPlan& plan) const;
    // Applies the plan's pairs as logged moves and deletions; nothing at all when one does not fit.
    bool ReplayLast(const CReplayPlan& plan) { return m_documents.Replay(plan.m_pairs); }
    // Stores the action log, the loaded row count, the file's name and today's date as the last
    // arrangement, after a save; false when the profile did not keep them all. True without a
    // profile.
    bool StoreAsLast();

    // The line the save's confirmation adds when rows are marked or amounts are not numbers:
    // "Отмечено документов: N. Суммы, которые не являются числами: M."; empty when there are none.
    std::string SaveNote() const;

    // The rows differ from the file as loaded: a move, deletion or replay not undone, or the date.
    bool HasUnsavedChanges() const { return m_documents.ActionCount() != 0 || m_bDateChanged; }

    // A view of the rows hears of every change through these.
    void AddObserver(IDocumentSetObserver* pObserver) { m_documents.AddObserver(pObserver); }
    void RemoveObserver(IDocumentSetObserver* pObserver) { m_documents.RemoveObserver(pObserver); }

private:
    int LoadedCount() const { return static_cast<int>(m_loaded.m_check.m_nRecords); }
    // "Прошлая расстановка сохранена DD.MM.YYYY для файла NAME", from the profile.
    std::string LastOrigin() const;
    // "№ 001 от 12.04.2026, сумма 281'056.63" for row nRow.
    std::string DocumentLine(int nRow) const;

    IProfileStore* m_pProfile = nullptr;  // the operator's profile: the last arrangement
    Today m_today = LocalToday;
    CDocumentSet m_documents;
    CLoadedFile m_loaded;
    bool m_bDateChanged = false;
};
