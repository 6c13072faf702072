/*
 * Shows the document set's summary as a right-aligned plain-text label. It is filled at once on
 * construction, then rebuilt by a single queued call after any burst of model resets, insertions
 * or removals.
 */
#include "ui/CSummaryLabel.h"

#include "documents/CDocumentSummary.h"

#include <QAbstractItemModel>

CSummaryLabel::CSummaryLabel(const CDocumentSet& documents, const QAbstractItemModel& model,
                             QWidget* pParent)
    : QLabel(pParent), m_documents(documents) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A long line is cut, never widens the window: its smallest width does not depend on the file.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    connect(&model, &QAbstractItemModel::modelReset, this, &CSummaryLabel::ScheduleRefresh);
    connect(&model, &QAbstractItemModel::rowsInserted, this, &CSummaryLabel::ScheduleRefresh);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, &CSummaryLabel::ScheduleRefresh);
    Refresh();
}

void CSummaryLabel::Refresh() {
    // Cleared before the text is built, so a change that arrives after this call queues a fresh
    // refresh.
    m_bRefreshPending = false;
    setText(QString::fromStdString(DocumentSummary(m_documents)));
    setToolTip(text());
}

void CSummaryLabel::ScheduleRefresh() {
    // A refresh already queued reads the set as it stands when it runs, so further signals add
    // nothing.
    if (m_bRefreshPending)
        return;
    m_bRefreshPending = true;
    QMetaObject::invokeMethod(this, &CSummaryLabel::Refresh, Qt::QueuedConnection);
}
