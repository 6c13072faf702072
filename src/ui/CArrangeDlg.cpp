#include "ui/CArrangeDlg.h"

#include "ui/services/IClock.h"
#include "ui/services/IMessageBoxService.h"
#include "ui/CAppIcon.h"
#include "ui/CCheckReportDlg.h"
#include "ui/CDocumentListModel.h"
#include "ui/CDocumentListView.h"
#include "ui/CLockWaitDlg.h"
#include "ui/CNumberDlg.h"
#include "ui/CRowDragMover.h"
#include "ui/CWindowPlacement.h"

#include <QAction>
#include <QDateTime>
#include <QHeaderView>
#include <QDir>
#include <QItemSelectionModel>
#include <QPushButton>

#include <chrono>

namespace {

std::chrono::year_month_day CalendarDay(const QDate& date) {
    return {std::chrono::year(date.year()), std::chrono::month(static_cast<unsigned>(date.month())),
            std::chrono::day(static_cast<unsigned>(date.day()))};
}

}  // namespace

CArrangeDlg::CArrangeDlg(const CServices& services, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      m_services(services),
      m_arrangement(services.m_profile, [this] { return CalendarDay(m_services.m_clock.Today()); }),
      m_save(m_context,
             [this] { return QDateTime(m_services.m_clock.Today(), QTime::currentTime()).toSecsSinceEpoch(); }),
      m_pModel(std::make_unique<CDocumentListModel>(m_arrangement.Documents(), ObserveThrough(m_arrangement))) {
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
    // A button and a menu item of the same command run the same handler; after it the keyboard
    // is the list's again, so that the next key works on the rows, not on the button that was
    // pressed.
    const auto bind = [this](QPushButton* pButton, QAction* pAction, void (CArrangeDlg::*pHandler)()) {
        const auto command = [this, pHandler] {
            (this->*pHandler)();
            ReturnFocusToList();
        };
        if (pButton != nullptr)
            connect(pButton, &QPushButton::clicked, this, command);
        if (pAction != nullptr)
            connect(pAction, &QAction::triggered, this, command);
    };
    bind(m_btnLoadNewFile, m_actLoadNewFile, &CArrangeDlg::OnLoadNewFile);
    bind(m_btnSettings, m_actSettings, &CArrangeDlg::OnSettings);
    bind(m_btnArrangeLast, m_actArrangeLast, &CArrangeDlg::OnArrangeLast);
    bind(m_btnDelete, m_actDelete, &CArrangeDlg::OnDeleteRow);
    bind(m_btnSetDate, m_actSetDate, &CArrangeDlg::OnSetCurrentDate);
    bind(m_btnCopy, m_actCopy, &CArrangeDlg::OnCopyToClipboard);
    bind(m_btnOK, m_actSave, &CArrangeDlg::OnOK);
    bind(m_btnCancel, m_actCancel, &CArrangeDlg::reject);
    bind(m_btnUndo, nullptr, &CArrangeDlg::OnUndo);
    bind(nullptr, m_actUndo, &CArrangeDlg::OnMenuUndo);
    bind(nullptr, m_actExplainRow, &CArrangeDlg::OnExplainRow);
    bind(nullptr, m_actFind, &CArrangeDlg::OnFind);
    bind(nullptr, m_actFindNext, &CArrangeDlg::OnFindNext);

    connect(m_list, &CDocumentListView::keyDown, this, &CArrangeDlg::OnKeydownList);
    connect(m_list, &CDocumentListView::listDoubleClicked, this, &CArrangeDlg::OnDblclkList);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CArrangeDlg::OnItemchangedList);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CArrangeDlg::OnItemchangedList);
    connect(m_pModel.get(), &CDocumentListModel::actionsChanged, this, &CArrangeDlg::UpdateButtons);
    connect(m_pModel.get(), &CDocumentListModel::selectRowRequested, this,
            &CArrangeDlg::OnSelectRowRequested);

    connect(m_actCheckReport, &QAction::triggered, this, &CArrangeDlg::OnCheckReport);
    connect(m_pCheckReport, &CCheckReportDlg::lineActivated, this, &CArrangeDlg::OnReportLineActivated);
    connect(m_pDragMover, &CRowDragMover::rowDragged, this, &CArrangeDlg::OnRowDragged);
}

bool CArrangeDlg::OnInitDialog() {
    QString strStartDir = QDir::currentPath();
    if (!strStartDir.endsWith(QLatin1Char('/')))
        strStartDir += QLatin1Char('/');
    m_context.Start(strStartDir.toStdString(), CalendarDay(m_services.m_clock.Today()));
    CLockWaitDlg lockWait(this);
    m_save.StartDay(&lockWait);
    ShowMessages(m_context.StartupWarnings());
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
    m_btnUndo->setEnabled(OnUpdateUndo());
}

bool CArrangeDlg::OnUpdateUndo() const {
    return m_arrangement.Documents().ActionCount() != 0;
}

void CArrangeDlg::OnMenuUndo() {
    if (OnUpdateUndo())
        OnUndo();
}

// A window that a command ended keeps its focus where it was.
void CArrangeDlg::ReturnFocusToList() {
    if (isVisible())
        m_list->setFocus();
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

void CArrangeDlg::ShowMessages(const std::vector<CMessage>& messages) {
    for (const CMessage& msg : messages)
        m_services.m_messageBoxes.Show(this, msg);
}

// A check message of a load comes once the file has replaced the list, and stands over its
// record's row. Every message of the load (the record checks, then the warning about an
// unterminated last line) goes to the check report instead of a box in list mode, or once the
// operator has sent the rest there.
void CArrangeDlg::ShowLoadMessages() {
    const CLoadedFile& loaded = m_arrangement.Loaded();
    for (const CLineFinding& finding : loaded.m_vFindings) {
        if (m_bLoadToReport)
            return;
        ScrollToLine(finding.m_nLine);
        CMessage check = FindingMessage(finding.m_finding, finding.m_nLine);
        check.m_nButtons = EMessageButtons::OkOrRestToReport;
        m_bLoadToReport = m_services.m_messageBoxes.Show(this, check) == EMessageAnswer::RestToReport;
    }
    if (const std::optional<int> nLine = loaded.UnterminatedLine(); nLine && !m_bLoadToReport)
        m_services.m_messageBoxes.Show(this, UnterminatedLineMessage(*nLine));
}

// Row nLine - 1 of the file just loaded.
void CArrangeDlg::ScrollToLine(int nLine) {
    if (nLine > m_pModel->rowCount() || m_pModel->LineNumber(nLine - 1) != static_cast<std::uint32_t>(nLine))
        return;
    // The list lays its rows out lazily; the scroll range must know the new rows first.
    m_list->doItemsLayout();
    m_list->scrollTo(m_pModel->index(nLine - 1, 0));
}
