#pragma once

#include <QDialog>

#include <optional>

class IDialogRunner;
class QLineEdit;

// "Найти": asks for the text to look for in the document numbers, payee BICs and payer accounts,
// with "Найти" (default) and "Отменить".
class CFindDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFindDlg(QWidget* pParent = nullptr);

    // Opens the dialog through runner with strLast in the edit, all of it selected; the text that
    // "Найти" accepted, or nothing when the operator cancels or leaves the edit empty.
    std::optional<QString> AskText(IDialogRunner& runner, const QString& strLast);

private:
    QLineEdit* m_editText;
};
