#pragma once

#include "documents/CDocumentSet.h"
#include "support/CDocumentSetRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

// Short records whose document number (characters 75-77) is their line number, so a record that
// parted from its line number shows in the rendering.
inline std::string DocNumberOf(std::uint32_t nLineNumber) {
    return std::to_string(1000 + nLineNumber).substr(1);
}

inline std::string MakeRecord(std::uint32_t nLineNumber) {
    std::string strRecord(212, '0');
    strRecord.replace(74, 3, DocNumberOf(nLineNumber));
    return strRecord + "\r\n";
}

// A set of nRows records with line numbers 1 to nRows; the lines in failedLines fail their checks.
inline void LoadSet(CDocumentSet& set, int nRows, const std::set<std::uint32_t>& failedLines = {}) {
    std::vector<std::string> records;
    for (std::uint32_t n = 1; n <= static_cast<std::uint32_t>(nRows); ++n) {
        records.push_back(MakeRecord(n));
    }
    LoadRecords(set, records, failedLines);
    set.SetCurRow(0);
}

// The rows as "line[*]" joined by spaces, * marking a failed check. A row whose record, line number
// column or position column disagree with each other renders as "?"; a record too short for a
// document number is taken as it is.
inline std::string Render(const CDocumentSet& set) {
    std::string strText;
    for (int i = 0; i < set.RowCount(); ++i) {
        const std::string strLine = set.RowText(i, EDocumentColumn::LineNumber);
        const std::string strDoc = set.RowText(i, EDocumentColumn::DocNumber);
        const bool bConsistent = (strDoc.empty() || strDoc == DocNumberOf(set.RowNumber(i))) &&
                                 strLine == std::to_string(set.RowNumber(i)) &&
                                 set.RowText(i, EDocumentColumn::Position) == std::to_string(i + 1);
        strText += strText.empty() ? "" : " ";
        strText += bConsistent ? strLine + (set.IsFailed(i) ? "*" : "") : "?";
    }
    return strText;
}

inline std::string RenderLog(const std::vector<std::uint32_t>& actionLog) {
    std::string strText;
    for (std::uint32_t nValue : actionLog) {
        strText += (strText.empty() ? "" : ",") + std::to_string(nValue);
    }
    return strText;
}

// Writes down every notification as a short text, for comparison in one assertion.
class CRecordingObserver : public IDocumentSetObserver {
public:
    std::string m_strEvents;

    void OnBeginReset() override { Add("reset("); }
    void OnEndReset() override { Add(")"); }
    void OnBeginInsertRow(int nRow) override { Add("insert(" + std::to_string(nRow)); }
    void OnEndInsertRow() override { Add(")"); }
    void OnBeginRemoveRow(int nRow) override { Add("remove(" + std::to_string(nRow)); }
    void OnEndRemoveRow() override { Add(")"); }
    void OnBeginMoveRow(int nFrom, int nTo) override {
        Add("move(" + std::to_string(nFrom) + "," + std::to_string(nTo));
    }
    void OnEndMoveRow() override { Add(")"); }
    void OnRowTextsChanged(int nFirst, int nLast) override {
        Add(" texts(" + std::to_string(nFirst) + "," + std::to_string(nLast) + ")");
    }
    void OnActionsChanged(int nActionCount) override { Add(" actions(" + std::to_string(nActionCount) + ")"); }
    void OnSelectRow(int nRow) override { Add(" select(" + std::to_string(nRow) + ")"); }

private:
    void Add(const std::string& strEvent) {
        m_strEvents += strEvent;
    }
};

// Keeps its own list of line numbers from the notifications alone, the way an item model's view
// would, and counts every moment at which that list and the set disagree: before a change the
// set must still read as the old list, after it as the new one.
class CMirrorObserver : public IDocumentSetObserver {
public:
    explicit CMirrorObserver(const CDocumentSet& set) : m_set(set), m_rows(Snapshot()) {}

    int m_nMismatches = 0;

    void OnBeginReset() override { Check(); }
    void OnEndReset() override {
        m_rows = Snapshot();
    }
    void OnBeginInsertRow(int nRow) override {
        Check();
        m_nPending = nRow;
    }
    void OnEndInsertRow() override {
        m_rows.insert(m_rows.begin() + m_nPending, m_set.RowNumber(m_nPending));
        Check();
    }
    void OnBeginRemoveRow(int nRow) override {
        Check();
        m_nPending = nRow;
    }
    void OnEndRemoveRow() override {
        m_rows.erase(m_rows.begin() + m_nPending);
        Check();
    }
    void OnBeginMoveRow(int nFrom, int nTo) override {
        Check();
        const std::uint32_t nMoved = m_rows[static_cast<std::size_t>(nFrom)];
        m_rows.erase(m_rows.begin() + nFrom);
        m_rows.insert(m_rows.begin() + nTo, nMoved);
    }
    void OnEndMoveRow() override { Check(); }

private:
    std::vector<std::uint32_t> Snapshot() const {
        std::vector<std::uint32_t> rows;
        for (int i = 0; i < m_set.RowCount(); ++i) {
            rows.push_back(m_set.RowNumber(i));
        }
        return rows;
    }
    void Check() {
        m_nMismatches += Snapshot() == m_rows ? 0 : 1;
    }

    const CDocumentSet& m_set;
    std::vector<std::uint32_t> m_rows;
    int m_nPending = 0;
};
