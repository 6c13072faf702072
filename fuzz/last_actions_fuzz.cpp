// A stored LastActions text, read back and replayed on small document sets, then undone. Whatever
// the text, the set stays consistent: the same records, each with its line number and flag, in
// some order, none duplicated or lost except one per logged deletion.
#include "FuzzCheck.h"

#include "documents/CActionLogText.h"
#include "documents/CDocumentSet.h"
#include "documents/CReplayPlan.h"
#include "support/CDocumentSetRecords.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kLargestSet = 8;

std::string RecordOf(std::uint32_t nLine) {
    return "record " + std::to_string(nLine) + "\r\n";
}

bool FailedOf(std::uint32_t nLine) {
    return nLine % 3 == 0;
}

// Keeps its own copy of the records from the notifications alone, as the list's model does.
class CMirror : public IDocumentSetObserver {
public:
    explicit CMirror(const CDocumentSet& set) : m_set(set), m_records(::Records(set)) {}

    const std::vector<std::string>& Records() const { return m_records; }

    // A reset (a load, a replay) is heard after the change: the rows are taken anew.
    void OnEndReset() override { m_records = ::Records(m_set); }
    void OnBeginInsertRow(int nRow) override { m_nPending = nRow; }
    void OnEndInsertRow() override {
        m_records.insert(m_records.begin() + m_nPending, std::string(m_set.Record(m_nPending)));
    }
    void OnBeginRemoveRow(int nRow) override { m_records.erase(m_records.begin() + nRow); }
    void OnBeginMoveRow(int nFrom, int nTo) override {
        FUZZ_CHECK(nFrom != nTo);
        std::string strMoved = m_records[static_cast<std::size_t>(nFrom)];
        m_records.erase(m_records.begin() + nFrom);
        m_records.insert(m_records.begin() + nTo, std::move(strMoved));
    }
    void OnActionsChanged(int nActionCount) override { FUZZ_CHECK(nActionCount == m_set.ActionCount()); }
    void OnSelectRow(int nRow) override { FUZZ_CHECK(nRow >= -1 && nRow < m_set.RowCount()); }

private:
    const CDocumentSet& m_set;
    std::vector<std::string> m_records;
    int m_nPending = 0;
};

void Load(CDocumentSet& set, int nRows) {
    std::vector<std::string> records;
    std::set<std::uint32_t> failedLines;
    for (std::uint32_t nLine = 1; nLine <= static_cast<std::uint32_t>(nRows); ++nLine) {
        records.push_back(RecordOf(nLine));
        if (FailedOf(nLine)) {
            failedLines.insert(nLine);
        }
    }
    LoadRecords(set, records, failedLines);
}

std::vector<std::uint32_t> Flatten(const std::vector<CActionPair>& pairs) {
    std::vector<std::uint32_t> values;
    for (const CActionPair& pair : pairs) {
        values.insert(values.end(), {pair.m_nTarget, pair.m_nSource});
    }
    return values;
}

// Every row keeps its own line number and flag, and no record is there twice.
void CheckRows(const CDocumentSet& set, int nRows, int nDeleted) {
    FUZZ_CHECK(set.RowCount() == nRows - nDeleted);
    std::vector<std::uint32_t> lines;
    for (int i = 0; i < set.RowCount(); ++i) {
        const std::uint32_t nLine = set.RowNumber(i);
        FUZZ_CHECK(nLine >= 1 && nLine <= static_cast<std::uint32_t>(nRows));
        FUZZ_CHECK(set.Record(i) == RecordOf(nLine) && set.IsFailed(i) == FailedOf(nLine));
        lines.push_back(nLine);
    }
    std::sort(lines.begin(), lines.end());
    FUZZ_CHECK(std::adjacent_find(lines.begin(), lines.end()) == lines.end());
}

void CheckReplay(std::string_view strText, int nRows) {
    CDocumentSet set;
    Load(set, nRows);
    const std::vector<std::string> original = Records(set);
    CMirror mirror(set);
    set.AddObserver(&mirror);
    FUZZ_CHECK(CReplayPlan::Make(strText, nRows + 1, set).m_warning);
    const CReplayPlan plan = CReplayPlan::Make(strText, nRows, set);
    const std::optional<std::vector<CActionPair>> parsed = ParseLastActions(strText);
    if (plan.m_warning) {
        FUZZ_CHECK(plan.m_pairs.empty());
        // What the plan refuses, the set refuses too, and stays as it was.
        FUZZ_CHECK(!parsed || strText.empty() || !set.Replay(*parsed));
        FUZZ_CHECK(Records(set) == original && set.ActionCount() == 0);
        return;
    }
    FUZZ_CHECK(parsed && plan.m_pairs == *parsed);
    FUZZ_CHECK(set.Replay(plan.m_pairs));
    const int nDeleted = static_cast<int>(std::count_if(plan.m_pairs.begin(), plan.m_pairs.end(),
                                                        [](const CActionPair& pair) { return pair.IsDeletion(); }));
    CheckRows(set, nRows, nDeleted);
    FUZZ_CHECK(mirror.Records() == Records(set));
    // One record waits on the deletion stack for each deletion; counting them takes them back, so a
    // twin replayed alike is counted.
    CDocumentSet twin;
    Load(twin, nRows);
    FUZZ_CHECK(twin.Replay(plan.m_pairs) && TakeBackDeleted(twin) == nDeleted);
    // The log holds the pairs as they were replayed; stored again, it reads back the same.
    FUZZ_CHECK(set.ActionLog() == Flatten(plan.m_pairs));
    FUZZ_CHECK(ParseLastActions(FormatLastActions(set.ActionLog())) == plan.m_pairs);
    // Undo takes every pair back, one at a time, to the loaded order.
    std::size_t nUndone = 0;
    while (set.Undo()) {
        ++nUndone;
    }
    FUZZ_CHECK(nUndone == plan.m_pairs.size());
    FUZZ_CHECK(Records(set) == original && set.ActionLog().empty() && TakeBackDeleted(set) == 0);
    FUZZ_CHECK(mirror.Records() == original);
    set.RemoveObserver(&mirror);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::string_view strText(reinterpret_cast<const char*>(pData), nSize);
    if (const std::optional<std::vector<CActionPair>> pairs = ParseLastActions(strText)) {
        FUZZ_CHECK(ParseLastActions(FormatLastActions(Flatten(*pairs))) == *pairs);
    }
    for (int nRows = 0; nRows <= kLargestSet; ++nRows) {
        CheckReplay(strText, nRows);
    }
    return 0;
}
