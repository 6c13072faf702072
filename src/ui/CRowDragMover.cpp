#include "ui/CRowDragMover.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>
#include <QTableView>

namespace {

constexpr int kIndicatorHeight = 2;

}  // namespace

CRowDragMover::CRowDragMover(QTableView& list)
    : QObject(&list), m_list(list), m_pIndicator(new QRubberBand(QRubberBand::Line, list.viewport())) {
    m_list.viewport()->installEventFilter(this);
}

bool CRowDragMover::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched != m_list.viewport())
        return false;
    switch (pEvent->type()) {
    case QEvent::MouseButtonPress: return OnPress(*static_cast<QMouseEvent*>(pEvent));
    case QEvent::MouseMove: return OnMove(*static_cast<QMouseEvent*>(pEvent));
    case QEvent::MouseButtonRelease: return OnRelease(*static_cast<QMouseEvent*>(pEvent));
    default: return false;
    }
}

// The press goes on to the list, which selects the row as usual.
bool CRowDragMover::OnPress(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton)
        return false;
    EndDrag();
    m_nFrom = m_list.rowAt(event.position().toPoint().y());
    m_ptPress = event.position().toPoint();
    return false;
}

// While the button is down over a row, the list does not follow the mouse with its selection.
bool CRowDragMover::OnMove(const QMouseEvent& event) {
    if (m_nFrom < 0 || !(event.buttons() & Qt::LeftButton))
        return false;
    const QPoint ptAt = event.position().toPoint();
    if (!m_bDragging && (ptAt - m_ptPress).manhattanLength() < QApplication::startDragDistance())
        return true;
    m_bDragging = true;
    QScrollBar* pScroll = m_list.verticalScrollBar();
    if (ptAt.y() < 0)
        pScroll->setValue(pScroll->value() - pScroll->singleStep());
    else if (ptAt.y() >= m_list.viewport()->height())
        pScroll->setValue(pScroll->value() + pScroll->singleStep());
    ShowIndicator(TargetRow(ptAt));
    return true;
}

bool CRowDragMover::OnRelease(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton || m_nFrom < 0)
        return false;
    const int nFrom = m_nFrom;
    const bool bDragged = m_bDragging;
    EndDrag();
    if (!bDragged)
        return false;
    const int nTo = TargetRow(event.position().toPoint());
    if (nTo >= 0 && nTo != nFrom)
        emit rowDragged(nFrom, nTo);
    return true;
}

int CRowDragMover::TargetRow(const QPoint& ptAt) const {
    const int nCount = m_list.model()->rowCount();
    if (nCount == 0)
        return -1;
    if (ptAt.y() < 0)
        return std::max(m_list.rowAt(0), 0);
    const int nRow = m_list.rowAt(ptAt.y());
    return nRow >= 0 ? nRow : nCount - 1;
}

// A line on the edge of the target row where the dragged row will stand: above it when the row
// goes up, below it when it goes down.
void CRowDragMover::ShowIndicator(int nTarget) {
    if (nTarget < 0 || nTarget == m_nFrom) {
        m_pIndicator->hide();
        return;
    }
    const int nTop = m_list.rowViewportPosition(nTarget);
    const int nY = nTarget < m_nFrom ? nTop : nTop + m_list.rowHeight(nTarget) - kIndicatorHeight;
    m_pIndicator->setGeometry(0, nY, m_list.viewport()->width(), kIndicatorHeight);
    m_pIndicator->show();
}

void CRowDragMover::EndDrag() {
    m_nFrom = -1;
    m_bDragging = false;
    m_pIndicator->hide();
}
