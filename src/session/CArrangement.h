#pragma once

#include "documents/CDocumentSet.h"
#include "documents/CReplayPlan.h"
#include "session/CLoadResult.h"

#include <string_view>

class IProfileStore;

// The operator's arrangement of the payment file loaded last: its rows in the order they will be
// saved, with the file's findings, the verbs that change the order or the records, and the
// arrangement stored at the last save. Row indices are 0-based.
class CArrangement {
public:
    // Without a profile store no arrangement is stored, and none is there to replay.
    CArrangement() = default;
    explicit CArrangement(IProfileStore& profile) : m_pProfile(&profile) {}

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
    // Applies the plan's pairs as logged moves and deletions; nothing at all when one does not fit.
    bool ReplayLast(const CReplayPlan& plan) { return m_documents.Replay(plan.m_pairs); }
    // Stores the action log and the loaded row count as the last arrangement, after a save; false
    // when the profile did not keep them. True without a profile.
    bool StoreAsLast();

    // The rows differ from the file as loaded: a move, deletion or replay not undone, or the date.
    bool HasUnsavedChanges() const { return m_documents.ActionCount() != 0 || m_bDateChanged; }

    // A view of the rows hears of every change through these.
    void AddObserver(IDocumentSetObserver* pObserver) { m_documents.AddObserver(pObserver); }
    void RemoveObserver(IDocumentSetObserver* pObserver) { m_documents.RemoveObserver(pObserver); }

private:
    int LoadedCount() const { return static_cast<int>(m_loaded.m_check.m_nRecords); }

    IProfileStore* m_pProfile = nullptr;  // the operator's profile: the last arrangement
    CDocumentSet m_documents;
    CLoadedFile m_loaded;
    bool m_bDateChanged = false;
};
