#include "ui/CArrangeDlg.h"

#include "app/IClock.h"
#include "app/IMessageBoxService.h"
#include "ui/CAppIcon.h"
#include "ui/CDocumentListModel.h"
#include "ui/CDocumentListView.h"

#include <QAction>
#include <QDir>
#include <QItemSelectionModel>
#include <QPushButton>

CArrangeDlg::CArrangeDlg(const CServices& services, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      m_services(services),
      m_session(services.m_profile),
      m_pModel(std::make_unique<CDocumentListModel>(m_session.Documents())) {
    setWindowTitle(QString::fromUtf8("Расстановка документов"));
    setWindowIcon(CAppIcon::Icon());
    CreateControls();
    ConnectCommands();
}

// The list and its model must not call this window's handlers while the window goes.
CArrangeDlg::~CArrangeDlg() {
    disconnect(m_list->selectionModel(), nullptr, this, nullptr);
    disconnect(m_pModel.get(), nullptr, this, nullptr);
}

void CArrangeDlg::ConnectCommands() {
    connect(m_btnLoadNewFile, &QPushButton::clicked, this, &CArrangeDlg::OnLoadNewFile);
    connect(m_actLoadNewFile, &QAction::triggered, this, &CArrangeDlg::OnLoadNewFile);
    connect(m_btnUndo, &QPushButton::clicked, this, &CArrangeDlg::OnUndo);
    connect(m_actUndo, &QAction::triggered, this, [this] {
        if (OnUpdateUndo())
            OnUndo();
    });
    connect(m_btnDelete, &QPushButton::clicked, this, &CArrangeDlg::OnDeleteRow);
    connect(m_actDelete, &QAction::triggered, this, &CArrangeDlg::OnDeleteRow);
    connect(m_btnOK, &QPushButton::clicked, this, &CArrangeDlg::OnOK);
    connect(m_actSave, &QAction::triggered, this, &CArrangeDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_actCancel, &QAction::triggered, this, &QDialog::reject);

    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CArrangeDlg::OnItemchangedList);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CArrangeDlg::OnItemchangedList);
    connect(m_pModel.get(), &CDocumentListModel::actionsChanged, this, &CArrangeDlg::UpdateButtons);
    connect(m_pModel.get(), &CDocumentListModel::selectRowRequested, this,
            &CArrangeDlg::OnSelectRowRequested);
}

bool CArrangeDlg::OnInitDialog() {
    QString strStartDir = QDir::currentPath();
    if (!strStartDir.endsWith(QLatin1Char('/')))
        strStartDir += QLatin1Char('/');
    m_session.Startup(strStartDir.toStdString(), m_services.m_clock.Today().day(), MessageSink());
    UpdateButtons();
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

CArrangeSession::MessageSink CArrangeDlg::MessageSink() {
    return [this](const CMessage& msg, int /*nLine*/) { m_services.m_messageBoxes.Show(this, msg); };
}
