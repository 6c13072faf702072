#include "ui/CArrangeDlg.h"

#include "ui/services/IClock.h"
#include "ui/services/IMessageBoxService.h"
#include "ui/CAppIcon.h"
#include "ui/CCheckReportDlg.h"
#include "ui/CDocumentListModel.h"
#include "ui/CDocumentListView.h"
#include "ui/CNumberDlg.h"
#include "ui/CRowDragMover.h"
#include "ui/CWindowPlacement.h"

#include <QAction>
#include <QHeaderView>
#include <QDir>
#include <QItemSelectionModel>
#include <QPushButton>

#include <chrono>

CArrangeDlg::CArrangeDlg(const CServices& services, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      m_services(services),
      m_session(services.m_profile),
      m_pModel(std::make_unique<CDocumentListModel>(m_session.Documents(), ObserveThrough(m_session))) {
    setWindowTitle(QString::fromUtf8("Расстановка документов"));
    setWindowIcon(CAppIcon::Icon());
    CreateControls();
    m_numberDlg = new CNumberDlg(m_services.m_messageBoxes, this);
    ConnectCommands();
}

// The list and its model must not call this window's handlers while the window goes.
CArrangeDlg::~CArrangeDlg() {
    disconnect(m_list->selectionModel(), nullptr, this, nullptr);
    disconnect(m_pModel.get(), nullptr, this, nullptr);
}

void CArrangeDlg::ConnectCommands() {
    // A button and a menu item of the same command run the same handler.
    const auto bind = [this](QPushButton* pButton, QAction* pAction, void (CArrangeDlg::*pHandler)()) {
        connect(pButton, &QPushButton::clicked, this, pHandler);
        connect(pAction, &QAction::triggered, this, pHandler);
    };
    bind(m_btnLoadNewFile, m_actLoadNewFile, &CArrangeDlg::OnLoadNewFile);
    bind(m_btnSettings, m_actSettings, &CArrangeDlg::OnSettings);
    bind(m_btnArrangeLast, m_actArrangeLast, &CArrangeDlg::OnArrangeLast);
    bind(m_btnDelete, m_actDelete, &CArrangeDlg::OnDeleteRow);
    bind(m_btnSetDate, m_actSetDate, &CArrangeDlg::OnSetCurrentDate);
    bind(m_btnCopy, m_actCopy, &CArrangeDlg::OnCopyToClipboard);
    bind(m_btnOK, m_actSave, &CArrangeDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_actCancel, &QAction::triggered, this, &QDialog::reject);
    connect(m_btnUndo, &QPushButton::clicked, this, &CArrangeDlg::OnUndo);
    connect(m_actUndo, &QAction::triggered, this, [this] {
        if (OnUpdateUndo())
            OnUndo();
    });

    connect(m_list, &CDocumentListView::keyDown, this, &CArrangeDlg::OnKeydownList);
    connect(m_list, &CDocumentListView::listDoubleClicked, this, &CArrangeDlg::OnDblclkList);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CArrangeDlg::OnItemchangedList);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CArrangeDlg::OnItemchangedList);
    connect(m_pModel.get(), &CDocumentListModel::actionsChanged, this, &CArrangeDlg::UpdateButtons);
    connect(m_pModel.get(), &CDocumentListModel::selectRowRequested, this,
            &CArrangeDlg::OnSelectRowRequested);

    connect(m_actExplainRow, &QAction::triggered, this, &CArrangeDlg::OnExplainRow);
    connect(m_actFind, &QAction::triggered, this, &CArrangeDlg::OnFind);
    connect(m_actFindNext, &QAction::triggered, this, &CArrangeDlg::OnFindNext);
    connect(m_actCheckReport, &QAction::triggered, this, &CArrangeDlg::OnCheckReport);
    connect(m_pCheckReport, &CCheckReportDlg::lineActivated, this, &CArrangeDlg::OnReportLineActivated);
    connect(m_pDragMover, &CRowDragMover::rowDragged, this, &CArrangeDlg::OnRowDragged);
}

bool CArrangeDlg::OnInitDialog() {
    QString strStartDir = QDir::currentPath();
    if (!strStartDir.endsWith(QLatin1Char('/')))
        strStartDir += QLatin1Char('/');
    m_session.SetDayClock([this] { return m_services.m_clock.Today().day(); });
    const QDate today = m_services.m_clock.Today();
    m_session.Startup(strStartDir.toStdString(), today.day(), MessageSink());
    m_session.WarnOldBicDirectory({std::chrono::year(today.year()), std::chrono::month(static_cast<unsigned>(today.month())),
                                   std::chrono::day(static_cast<unsigned>(today.day()))},
                                  MessageSink());
    ShowBicDirectoryDay();
    UpdateButtons();
    CWindowPlacement::Restore(*this, *m_list->horizontalHeader(), m_services.m_profile);
    show();
    OnLoadNewFile();
    return true;
}

int CArrangeDlg::DoModal() {
    OnInitDialog();
    return exec();
}

void CArrangeDlg::UpdateButtons() {
    m_btnArrangeLast->setEnabled(m_bArrangeLastEnabled);
    m_btnDelete->setEnabled(m_bDeleteEnabled);
    m_btnUndo->setEnabled(m_session.Documents().ActionCount() != 0);
}

bool CArrangeDlg::OnUpdateUndo() const {
    return m_session.Documents().ActionCount() != 0;
}

// Any selected row makes the delete button usable again; nothing here disables it.
void CArrangeDlg::OnItemchangedList() {
    if (m_list->SelectedRow() < 0)
        return;
    m_bDeleteEnabled = true;
    UpdateButtons();
}

// After a deletion: the row that took the deleted one's place, or none once the list is empty.
void CArrangeDlg::OnSelectRowRequested(int nRow) {
    if (nRow >= 0)
        m_list->SelectRow(nRow);
    else
        m_bDeleteEnabled = false;
    UpdateButtons();
}

// A check message of a load comes once the file has replaced the list, and stands over its
// record's row: row nLine - 1 of the file just loaded. Every message of the load (the record
// checks, then the warning about an unterminated last line, nLine above the records) goes to the
// check report instead of a box in list mode, or once the operator has sent the rest there.
CArrangeSession::MessageSink CArrangeDlg::MessageSink() {
    return [this](const CMessage& msg, int nLine) {
        if (nLine <= 0) {
            m_services.m_messageBoxes.Show(this, msg);
            return;
        }
        if (m_bLoadToReport)
            return;
        if (nLine <= m_pModel->rowCount() && m_pModel->LineNumber(nLine - 1) == static_cast<std::uint32_t>(nLine)) {
            // The list lays its rows out lazily; the scroll range must know the new rows first.
            m_list->doItemsLayout();
            m_list->scrollTo(m_pModel->index(nLine - 1, 0));
        }
        if (nLine > m_session.LoadedCount()) {
            m_services.m_messageBoxes.Show(this, msg);
            return;
        }
        CMessage check = msg;
        check.m_nButtons = EMessageButtons::OkOrRestToReport;
        m_bLoadToReport = m_services.m_messageBoxes.Show(this, check) == EMessageAnswer::RestToReport;
    };
}
