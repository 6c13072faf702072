#pragma once

#include "session/CLineMessage.h"

#include <QDialog>

#include <vector>

class QLabel;
class QTreeWidget;

// "Протокол проверки": every check message of the last load, one entry each, in record order,
// with the record's line number, the caption and the text on one line. The window is not modal:
// the operator works in the list while it stays open. Activating an entry (double click or Enter)
// asks for its record's row.
class CCheckReportDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCheckReportDlg(QWidget* pParent);

    // Replaces the entries with messages; an empty caption shows as the application name. The
    // title gives their count; without any the report says "Ошибок нет".
    void SetMessages(const std::vector<CLineMessage>& messages);
    int EntryCount() const;
    // Shows the report beside the window main, right or left of it, or below or above it,
    // wherever its screen leaves the most room; the report shrinks to that room, so that it does
    // not cover main where the screen allows it.
    void ShowBeside(const QWidget& main);

signals:
    // The operator activated the entry of a message about line nLine of the loaded file.
    void lineActivated(int nLine);

private:
    QTreeWidget* m_pEntries;
    QLabel* m_pNoErrors;
};
