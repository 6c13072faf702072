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
    // Shows the report where it covers nothing of the window main: right or left of it or below
    // it, wherever its screen leaves the most room, the report shrinking to that room. Where the
    // screen has no room for it there, it opens where it stood last, or else over main's list,
    // never over the buttons and the summary under the list. The window system's frames count:
    // until the windows are framed the report takes main's frame for its own, and it places
    // itself again once both are on the screen.
    void ShowBeside(const QWidget& main, const QWidget& list);

signals:
    // The operator activated the entry of a message about line nLine of the loaded file.
    void lineActivated(int nLine);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    // Puts the report in its place beside m_pMain, its frame taken to be frame.
    void Place(const QMargins& frame);
    // The report's frame once it is framed, else main's.
    QMargins Frame() const;

    QTreeWidget* m_pEntries;
    QLabel* m_pNoErrors;
    // The windows the report is placed by, while it waits for them to be framed.
    const QWidget* m_pMain = nullptr;
    const QWidget* m_pList = nullptr;
    bool m_bFollowFrames = false;
    QRect m_rcLastPlace;  // the report's client area when it was last closed
};
