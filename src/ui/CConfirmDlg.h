#pragma once

#include <QDialog>
#include <QString>

// The question before the save: "Да" accepts, "Нет" and Esc reject. It has no close box. With a
// note (what is about to go out that the operator may not mean to send) the note stands under the
// question and "Нет" is the default button; without one "Да" is.
class CConfirmDlg : public QDialog {
    Q_OBJECT
public:
    explicit CConfirmDlg(const QString& strNote = QString(), QWidget* pParent = nullptr);
};
