#pragma once

#include <QDialog>

// The question before the save: "Да" accepts (the default button), "Нет" and Esc reject.
// It has no close box.
class CConfirmDlg : public QDialog {
    Q_OBJECT
public:
    explicit CConfirmDlg(QWidget* pParent = nullptr);
};
