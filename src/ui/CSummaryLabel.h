#pragma once

#include <QLabel>

class CDocumentSet;
class QAbstractItemModel;

// The summary line at the foot of the main window (DocumentSummary of the set). It follows the
// list model: a reset, or rows that arrive or leave, bring the text up to date once control
// returns to the event loop, so that a load of many rows counts the set once, not once a row.
// A move changes nothing the line shows.
class CSummaryLabel : public QLabel {
    Q_OBJECT
public:
    CSummaryLabel(const CDocumentSet& documents, const QAbstractItemModel& model, QWidget* pParent);

    // Brings the text up to date at once.
    void Refresh();

private:
    void ScheduleRefresh();

    const CDocumentSet& m_documents;
    bool m_bRefreshPending = false;
};
