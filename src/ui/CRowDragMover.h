#pragma once

#include <QObject>
#include <QPoint>

class QMouseEvent;
class QRubberBand;
class QTableView;

// Moving a row of a list with the mouse: the left button pressed on a row and dragged at least
// the platform's drag distance takes that row along, a line shows where it will land, and the
// release on another row asks for the move. The list itself neither selects nor scrolls with the
// drag; dragging above or below the list scrolls it a row at a time. Releasing on the row itself
// moves nothing.
class CRowDragMover : public QObject {
    Q_OBJECT
public:
    // Watches the list's viewport; it goes with the list.
    explicit CRowDragMover(QTableView& list);

signals:
    // The row at nFrom is to end at index nTo (nFrom != nTo).
    void rowDragged(int nFrom, int nTo);

private:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    bool OnPress(const QMouseEvent& event);
    bool OnMove(const QMouseEvent& event);
    bool OnRelease(const QMouseEvent& event);
    // The row a drop at ptAt lands on: the row there, the first one shown above the list, the
    // last one below its rows; -1 for an empty list.
    int TargetRow(const QPoint& ptAt) const;
    void ShowIndicator(int nTarget);
    void EndDrag();

    QTableView& m_list;
    QRubberBand* m_pIndicator;
    int m_nFrom = -1;  // the row pressed on, -1 while the left button is up
    QPoint m_ptPress;
    bool m_bDragging = false;
};
