/*
 * Test helpers that fill a CDocumentSet from strings, copy its rows back out, and put its deleted
 * records back at the end.
 */
#include "support/CDocumentSetRecords.h"

void LoadRecords(CDocumentSet& set, const std::vector<std::string>& records, const std::set<std::uint32_t>& failedLines) {
    CLoadedRecords loaded;
    for (std::uint32_t nLine = 1; nLine <= records.size(); ++nLine) {
        loaded.m_bytes.Append(records[nLine - 1]);
        // The offset pushed is the byte size after this record is appended: records of 214 and 213
        // bytes push 214, then 427.
        loaded.m_vStarts.push_back(loaded.m_bytes.Size());
        loaded.m_vFailed.push_back(failedLines.count(nLine) != 0 ? 1 : 0);
    }
    set.Load(std::move(loaded));
}

std::vector<std::string> Records(const CDocumentSet& set) {
    std::vector<std::string> records;
    records.reserve(static_cast<std::size_t>(set.RowCount()));
    for (int nRow = 0; nRow < set.RowCount(); ++nRow) {
        records.emplace_back(set.Record(nRow));
    }
    return records;
}

int TakeBackDeleted(CDocumentSet& set) {
    int nCount = 0;
    // RowCount grows by one with each restore, so every record goes after the current last row;
    // the loop stops when RestoreRow returns false.
    while (set.RestoreRow(set.RowCount())) {
        ++nCount;
    }
    return nCount;
}
