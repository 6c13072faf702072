#include "ui/CDocumentListView.h"

#include "documents/CDocumentSet.h"
#include "ui/CDialogUnits.h"
#include "ui/CDocumentListModel.h"
#include "ui/CRowDelegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

CDocumentListView::CDocumentListView(CDocumentListModel& model, const CDialogUnits& units,
                                     QWidget* pParent)
    : QTableView(pParent), m_model(model), m_pDelegate(new CRowDelegate(this)) {
    setModel(&model);
    setItemDelegate(m_pDelegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(false);  // the delegate draws the grid
    setWordWrap(false);
    setCornerButtonEnabled(false);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(m_pDelegate->RowHeight());

    QHeaderView* pHeader = horizontalHeader();
    pHeader->setSectionResizeMode(QHeaderView::Interactive);
    pHeader->setStretchLastSection(false);
    pHeader->setHighlightSections(false);
    pHeader->setSectionsMovable(false);
    pHeader->setMinimumSectionSize(0);
    for (int nColumn = 0; nColumn < static_cast<int>(EDocumentColumn::Count); ++nColumn) {
        const auto column = static_cast<EDocumentColumn>(nColumn);
        pHeader->resizeSection(nColumn, units.DesignPixels(CDocumentListModel::InitialWidth(column)));
    }
    connect(&model, &QAbstractItemModel::modelReset, this, [this] {
        m_nWiderLine = 1;
        FitLineNumbers(0, m_model.rowCount() - 1);
    });
    connect(&model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int nFirst, int nLast) { FitLineNumbers(nFirst, nLast); });
}

void CDocumentListView::FitLineNumbers(int nFirst, int nLast) {
    std::uint32_t nLargest = 0;
    for (int nRow = nFirst; nRow <= nLast; ++nRow)
        nLargest = std::max(nLargest, m_model.LineNumber(nRow));
    if (nLargest < m_nWiderLine)
        return;
    int nDigits = 1;
    for (m_nWiderLine = 10; m_nWiderLine <= nLargest; m_nWiderLine *= 10)
        ++nDigits;
    constexpr int kLineColumn = static_cast<int>(EDocumentColumn::LineNumber);
    const int nWidth = m_pDelegate->NumberCellWidth(nDigits);
    if (columnWidth(kLineColumn) < nWidth)
        setColumnWidth(kLineColumn, nWidth);
}

int CDocumentListView::SelectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

int CDocumentListView::FocusedRow() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void CDocumentListView::SelectRow(int nRow) {
    const QModelIndex index = model()->index(nRow, 0);
    if (!index.isValid())
        return;
    scrollTo(index);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
}

void CDocumentListView::keyPressEvent(QKeyEvent* pEvent) {
    emit keyDown(pEvent->key());
    // Space is the number dialog's key: the view would otherwise select with it and then search
    // for a cell starting with a blank, moving the selection away from the row just handled.
    if (pEvent->key() == Qt::Key_Space) {
        pEvent->accept();
        return;
    }
    QTableView::keyPressEvent(pEvent);
}

QModelIndex CDocumentListView::moveCursor(CursorAction nAction, Qt::KeyboardModifiers modifiers) {
    // The first or the last row in the current column: a list wider than its window does not
    // scroll sideways to the row's last cell.
    if (nAction == MoveHome || nAction == MoveEnd)
        return model()->index(nAction == MoveHome ? 0 : model()->rowCount() - 1, std::max(currentIndex().column(), 0));
    return QTableView::moveCursor(nAction, modifiers);
}

void CDocumentListView::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    QTableView::mouseDoubleClickEvent(pEvent);
    if (pEvent->button() == Qt::LeftButton)
        emit listDoubleClicked();
}
