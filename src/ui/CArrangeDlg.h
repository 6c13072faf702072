#pragma once

#include "session/CArrangement.h"
#include "session/CCheckContext.h"
#include "session/CSaveCommand.h"
#include "ui/services/CServices.h"

#include <QDialog>

#include <memory>
#include <optional>

class CCheckReportDlg;
class CDocumentListModel;
class CDocumentListView;
class CNumberDlg;
class CRowDragMover;
class CSummaryLabel;
class QAction;
class QBoxLayout;
class QLabel;
class QMenuBar;
class QPushButton;

// The main window: the document list, the command buttons and the menu over the arrangement of
// one payment file at a time, checked and saved by the check context and the save command. It opens with the start-up messages and the load of a payment file (OnInitDialog), and
// ends accepted after a save, rejected when the operator leaves without changes, or with
// kResultOutputFailed when the operator leaves after a save that failed.
class CArrangeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResultOutputFailed = 2;

    explicit CArrangeDlg(const CServices& services, QWidget* pParent = nullptr);
    ~CArrangeDlg() override;

    // Start-up in the current directory, then shows the window and runs the load command.
    bool OnInitDialog();
    // OnInitDialog, then the window's modal loop; the result the window ended with.
    int DoModal();

    // Where the window works (the start-up folder and its settings) and what it shows.
    const CCheckContext& Context() const { return m_context; }
    const CArrangement& Arrangement() const { return m_arrangement; }
    void done(int nResult) override;
    // Esc, the close button, "Отменить" and "Выйти без изменений": with changes since the load the
    // operator confirms that they are to be thrown away.
    void reject() override;

    // The row that is focused or selected, whichever comes first in the list; -1 when none.
    int GetCurrentRow() const;

public slots:
    void OnLoadNewFile();
    void OnSettings();
    void OnDeleteRow();
    void OnUndo();
    void OnArrangeLast();
    void OnSetCurrentDate();
    void OnCopyToClipboard();
    void OnOK();
    // The operator's aids: why the current row is marked, the check report of the last load,
    // finding a row by its document number, payee BIC or payer account, and the next one.
    void OnExplainRow();
    void OnCheckReport();
    void OnFind();
    void OnFindNext();

    // The register of the documents as they stand, in a PDF file or on a printer.
    void OnRegisterPdf();
    void OnPrintRegister();

private:
    void CreateControls();
    QMenuBar* CreateMenu();
    void SetTabOrder();
    void ConnectCommands();

    // Space in the list, or a double click on it, moves the current row to a typed position.
    void OnKeydownList(int nKey);
    void OnDblclkList();
    void MoveCurrentRow();
    // The row at nFrom goes to nTo as a logged move (nothing when they are equal), then the current
    // row is shown: the one path of the number dialog and of a row dragged with the mouse.
    void MoveRowTo(int nFrom, int nTo);
    void OnRowDragged(int nFrom, int nTo);

    // Asks before the save replaces an arranged file of the same name; true to go on.
    bool MayReplaceOutput();
    // With changes since the load, asks whether they may be thrown away; true to go on. The one
    // question before leaving and before another file replaces the rows.
    bool MayDropArrangement();

    // Enables the three state-dependent buttons from the window's state.
    void UpdateButtons();
    // Scrolls to the current row, selects and focuses it, and sets the undo button.
    void ShowCurrentRow();
    // Undo from the menu is carried out only while the action log holds something.
    bool OnUpdateUndo() const;
    void OnMenuUndo();
    // After a command, and the dialog it may have opened, the keyboard goes back to the list.
    void ReturnFocusToList();
    void OnItemchangedList();
    void OnSelectRowRequested(int nRow);

    void ShowMessages(const std::vector<CMessage>& messages);
    // The messages of the load just made, each over its record's row.
    void ShowLoadMessages();
    void ScrollToLine(int nLine);
    // The payment file the register is about; none, the operator told so, before the first load.
    std::optional<QString> RegisterPayFile();

    // The summary line, the BIC directory's date, the list's explanation item, the mouse moves and
    // the (hidden) check report.
    void CreateAids(QBoxLayout* pFoot);
    // "Справочник БИК от DD.MM.YYYY" at the foot, once the directories are loaded; nothing when the
    // BIC directory was not.
    void ShowBicDirectoryDay();
    // After a load: the report opens by itself when the load's messages went to it (list mode,
    // or "Остальные списком"); an open report shows the new load's messages.
    void UpdateCheckReport();
    // The messages of the last load: the record checks and the unterminated-line warning.
    std::vector<CLineMessage> ReportMessages() const;
    void OnReportLineActivated(int nLine);

    CServices m_services;
    CCheckContext m_context;
    CArrangement m_arrangement;
    CSaveCommand m_save;
    // Goes before the arrangement it watches; the list lets go of it when it goes.
    std::unique_ptr<CDocumentListModel> m_pModel;
    bool m_bArrangeLastEnabled = true;
    bool m_bDeleteEnabled = true;
    bool m_bSaveFailed = false;  // the last save failed; leaving now ends with kResultOutputFailed
    // The messages of the load under way go to the check report rather than to boxes.
    bool m_bLoadToReport = false;
    // One number dialog for the window's life: it keeps the number it accepted last.
    CNumberDlg* m_numberDlg = nullptr;

    CDocumentListView* m_list = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnLoadNewFile = nullptr;
    QPushButton* m_btnUndo = nullptr;
    QPushButton* m_btnCopy = nullptr;
    QPushButton* m_btnSettings = nullptr;
    QPushButton* m_btnArrangeLast = nullptr;
    QPushButton* m_btnDelete = nullptr;
    QPushButton* m_btnSetDate = nullptr;

    QAction* m_actLoadNewFile = nullptr;
    QAction* m_actRegisterPdf = nullptr;
    QAction* m_actPrintRegister = nullptr;
    QAction* m_actSave = nullptr;
    QAction* m_actCancel = nullptr;
    QAction* m_actSettings = nullptr;
    QAction* m_actCopy = nullptr;
    QAction* m_actUndo = nullptr;
    QAction* m_actArrangeLast = nullptr;
    QAction* m_actSetDate = nullptr;
    QAction* m_actDelete = nullptr;

    CSummaryLabel* m_labelSummary = nullptr;
    QLabel* m_labelBicDate = nullptr;
    CRowDragMover* m_pDragMover = nullptr;
    CCheckReportDlg* m_pCheckReport = nullptr;
    QAction* m_actExplainRow = nullptr;
    QAction* m_actFind = nullptr;
    QAction* m_actFindNext = nullptr;
    QAction* m_actCheckReport = nullptr;
    QString m_strFindText;  // the text "Найти" accepted last
};
