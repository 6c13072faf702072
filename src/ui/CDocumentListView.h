#pragma once

#include <QTableView>

class CDialogUnits;
class CDocumentListModel;
class CRowDelegate;

// The document list: whole rows, one at a time, painted by CRowDelegate, with the seven columns
// at their initial widths, resizable with the header. Tab leaves the list for the next control.
// It tells of every key pressed in it and of every double click, wherever in the list it lands.
class CDocumentListView : public QTableView {
    Q_OBJECT
public:
    // The initial widths grow with the window's font as its dialog units do.
    CDocumentListView(CDocumentListModel& model, const CDialogUnits& units, QWidget* pParent);

    // The row the operator has selected, or -1.
    int SelectedRow() const;
    // The current (focused) row, or -1.
    int FocusedRow() const;
    // Scrolls row nRow into view and makes it the selected and current row.
    void SelectRow(int nRow);

signals:
    // A key pressed in the list, before the list itself acts on it; the list ignores Space.
    void keyDown(int nKey);
    // A double click of the left button anywhere in the list, on a row or below the last one.
    void listDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;

private:
    CRowDelegate* m_pDelegate;
};
