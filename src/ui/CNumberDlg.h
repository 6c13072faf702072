#pragma once

#include <QDialog>

#include <optional>

class IDialogRunner;
class IMessageBoxService;
class QLineEdit;

// Asks for the new 1-based position of the current row: an edit with up-down arrows under the
// question, "Применить" and "Отменить"; the caption names the document, and the dialog is wide
// enough for the whole caption. Every opening places the dialog at the top left of its owner's
// client area, or just below the row it moves (above it near the screen's foot) where it would
// cover that row, with 1 in the edit. "Применить" checks the edit as the framework's data
// exchange does (integer, 1 to 32767), then against the row count; a failed check shows its
// message and the dialog stays open. The number that the exchange stored last is kept from one
// opening to the next, which decides the messages of an empty edit.
class CNumberDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNumberDlg(IMessageBoxService& messageBoxes, QWidget* pOwner = nullptr);

    // Opens the dialog through runner for a list of nMaxNumber rows, with strCaption naming the
    // document it moves, clear of rcRow (global coordinates) where it can be; the position
    // chosen (1 to nMaxNumber), or nothing when the operator cancels.
    std::optional<int> AskNumber(IDialogRunner& runner, int nMaxNumber, const QString& strCaption = QString(),
                                 const QRect& rcRow = QRect());

private:
    void CreateControls();
    QWidget* CreateSpin(QWidget* pParent);
    void OnInitDialog(const QRect& rcRow);
    // As wide as the designed dialog, or as its caption needs in a title bar.
    void FitCaption(const QString& strCaption);
    void OnOK();
    // Controls to m_nNumber with the framework's checks; false, after the message, when one fails.
    bool UpdateData();
    void FailOnEdit(const char* szMessage);
    // One step of the up-down arrows, wrapping at both ends of the range.
    void StepNumber(int nDelta);
    void SetSpinPos(int nPos);
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

    IMessageBoxService& m_messageBoxes;
    int m_nMaxNumber = 0;
    QWidget* m_spinNumber = nullptr;
    QLineEdit* m_editNumber = nullptr;
    int m_nNumber = 0;
    int m_nSpinPos = 1;
    int m_nSpinMax = 1;
    int m_nDesignedWidth = 0;
};
