#pragma once

#include "documents/CDocumentSet.h"

#include <QTableView>

#include <cstdint>

class CDocumentListModel;
class CRowDelegate;

// The document list: whole rows, one at a time, painted by CRowDelegate, with the seven columns at
// widths that show their headers and five-digit line numbers whole, resizable with the header.
// Tab leaves the list for the next control.
// It tells of every key pressed in it and of every double click, wherever in the list it lands.
class CDocumentListView : public QTableView {
    Q_OBJECT
public:
    CDocumentListView(CDocumentListModel& model, QWidget* pParent);

    // The row the operator has selected, or -1.
    int SelectedRow() const;
    // The current (focused) row, or -1.
    int FocusedRow() const;
    // Scrolls row nRow into view and makes it the selected and current row.
    void SelectRow(int nRow);
    // The width the list needs to show its columns up to the amount whole, beside its vertical
    // scroll bar.
    int WidthThroughAmount() const;

signals:
    // A key pressed in the list, before the list itself acts on it; the list ignores Space.
    void keyDown(int nKey);
    // A double click of the left button anywhere in the list, on a row or below the last one.
    void listDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    // Home and End go to the first and the last row, as in a Windows list, and stay in the
    // current column, so that a list wider than its window does not scroll sideways.
    QModelIndex moveCursor(CursorAction nAction, Qt::KeyboardModifiers modifiers) override;

private:
    // Widens the "№" column, never narrows it, so that it shows the line numbers of rows nFirst to
    // nLast whole; the width follows the number of digits of the largest line number.
    void FitLineNumbers(int nFirst, int nLast);
    // Widens the "№" column to show every number of nDigits digits whole.
    void FitDigits(int nDigits);
    // The width of the widest text column shows, the line numbers and positions of five digits.
    int WidestCell(EDocumentColumn column) const;

    CDocumentListModel& m_model;
    CRowDelegate* m_pDelegate;
    // The smallest line number with more digits than any the column was fitted to.
    std::uint64_t m_nWiderLine = 1;
};
