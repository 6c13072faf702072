#include "ui/CDocumentListView.h"

#include "documents/CDocumentSet.h"
#include "ui/CDocumentListModel.h"
#include "ui/CRowDelegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// A file holds up to 65,535 records: the "№" and "№ п/п" columns show five digits whole from the
// start.
constexpr int kInitialDigits = 5;

}  // namespace

CDocumentListView::CDocumentListView(CDocumentListModel& model, QWidget* pParent)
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
    // The widths as drawn up, widened where this font needs more for the header's text or for
    // the column's widest text.
    for (int nColumn = 0; nColumn < static_cast<int>(EDocumentColumn::Count); ++nColumn) {
        const auto column = static_cast<EDocumentColumn>(nColumn);
        pHeader->resizeSection(nColumn, std::max({CDocumentListModel::InitialWidth(column),
                                                  pHeader->sectionSizeHint(nColumn), WidestCell(column)}));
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
    FitDigits(nDigits);
}

int CDocumentListView::WidestCell(EDocumentColumn column) const {
    switch (column) {
    case EDocumentColumn::LineNumber:
    case EDocumentColumn::Position: return m_pDelegate->NumberCellWidth(kInitialDigits);
    case EDocumentColumn::DocNumber: return m_pDelegate->NumberCellWidth(3);
    case EDocumentColumn::PayeeBic: return m_pDelegate->NumberCellWidth(9);
    case EDocumentColumn::PayerAccount: return m_pDelegate->NumberCellWidth(20);
    case EDocumentColumn::Amount: return m_pDelegate->AmountCellWidth();
    case EDocumentColumn::Priority: return m_pDelegate->NumberCellWidth(1);
    case EDocumentColumn::Count: break;
    }
    return 0;
}

void CDocumentListView::FitDigits(int nDigits) {
    constexpr int kLineColumn = static_cast<int>(EDocumentColumn::LineNumber);
    const int nWidth = m_pDelegate->NumberCellWidth(nDigits);
    if (columnWidth(kLineColumn) < nWidth)
        setColumnWidth(kLineColumn, nWidth);
}

int CDocumentListView::WidthThroughAmount() const {
    constexpr int kAmount = static_cast<int>(EDocumentColumn::Amount);
    return horizontalHeader()->sectionPosition(kAmount) + columnWidth(kAmount) + 2 * frameWidth() +
           verticalScrollBar()->sizeHint().width();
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
