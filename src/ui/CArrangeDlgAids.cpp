// The main window's aids to the operator: why a row is marked, the summary line at the foot, the
// check report of the last load, finding a row, and moving a row with the mouse.

#include "ui/CArrangeDlg.h"

#include "ui/services/IMessageBoxService.h"
#include "documents/CRowSearch.h"
#include "session/CDirectoryAge.h"
#include "session/CRowTexts.h"
#include "ui/CCheckReportDlg.h"
#include "ui/CDocumentListModel.h"
#include "ui/CDocumentListView.h"
#include "ui/CFindDlg.h"
#include "ui/CRowDragMover.h"
#include "ui/CSummaryLabel.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>

namespace {

constexpr const char* kExplainText = "Почему строка отмечена?";

}  // namespace

// The summary line stands right of the contact label and takes the rest of the foot.
void CArrangeDlg::CreateAids(QBoxLayout* pFoot) {
    m_labelSummary = new CSummaryLabel(m_session.Documents(), *m_pModel, this);
    m_labelSummary->setObjectName(QStringLiteral("m_labelSummary"));
    pFoot->addWidget(m_labelSummary, 1);
    m_labelBicDate = new QLabel(this);
    m_labelBicDate->setObjectName(QStringLiteral("m_labelBicDate"));
    pFoot->addWidget(m_labelBicDate);

    m_pModel->SetLoadMessages(m_session.LoadMessages());
    m_actExplainRow = new QAction(QString::fromUtf8("&Почему строка отмечена?"), m_list);
    m_actExplainRow->setObjectName(QStringLiteral("m_actExplainRow"));
    m_actExplainRow->setShortcut(Qt::Key_F2);
    m_actExplainRow->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_list->addAction(m_actExplainRow);
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);

    m_pDragMover = new CRowDragMover(*m_list);
    m_pCheckReport = new CCheckReportDlg(this);
}

void CArrangeDlg::ShowBicDirectoryDay() {
    const std::optional<std::chrono::year_month_day>& day = m_session.BicDirectoryDay();
    m_labelBicDate->setText(day ? QString::fromStdString(BicDirectoryDateText(*day)) : QString());
}

// A marked row gets its check messages; any other row the word that it passed them.
void CArrangeDlg::OnExplainRow() {
    const int nRow = GetCurrentRow();
    if (nRow < 0)
        return;
    const CDocumentSet& documents = m_session.Documents();
    const std::string strWhy = RowExplanation(documents, m_session.LoadMessages(), nRow);
    const CMessage answer = strWhy.empty()
        ? CMessage{RowPassedText(documents, nRow), kExplainText, EMessageIcon::Information, EMessageButtons::Ok}
        : CMessage{strWhy, kExplainText, EMessageIcon::Warning, EMessageButtons::Ok};
    m_services.m_messageBoxes.Show(this, answer);
}

void CArrangeDlg::OnCheckReport() {
    m_pCheckReport->SetMessages(ReportMessages());
    m_pCheckReport->ShowBeside(*this);
}

std::vector<CArrangeSession::CLineMessage> CArrangeDlg::ReportMessages() const {
    std::vector<CArrangeSession::CLineMessage> messages = m_session.LoadMessages();
    if (m_session.UnterminatedLine())
        messages.push_back(*m_session.UnterminatedLine());
    return messages;
}

// The report opens by itself when the load's messages went to it rather than to boxes.
void CArrangeDlg::UpdateCheckReport() {
    if (m_bLoadToReport && (!m_session.LoadMessages().empty() || m_session.UnterminatedLine()))
        OnCheckReport();
    else if (m_pCheckReport->isVisible())
        m_pCheckReport->SetMessages(ReportMessages());
}

// The record may have been deleted since the load; the operator is told so. The unterminated last
// line was never a row.
void CArrangeDlg::OnReportLineActivated(int nLine) {
    if (nLine > m_session.LoadedCount())
        return;
    const int nRow = RowOfLine(m_session.Documents(), static_cast<std::uint32_t>(nLine));
    if (nRow < 0) {
        m_services.m_messageBoxes.Show(
            m_pCheckReport, CMessage{"Строка № " + std::to_string(nLine) + " удалена из списка.", "",
                                     EMessageIcon::Information, EMessageButtons::Ok});
        return;
    }
    m_list->SelectRow(nRow);
}

void CArrangeDlg::OnFind() {
    CFindDlg dlgFind(this);
    const std::optional<QString> strText = dlgFind.AskText(m_services.m_dialogs, m_strFindText);
    if (!strText)
        return;
    m_strFindText = *strText;
    OnFindNext();
}

// Without a text to look for, "Найти далее" asks for one first.
void CArrangeDlg::OnFindNext() {
    if (m_strFindText.isEmpty()) {
        OnFind();
        return;
    }
    const int nRow = FindNextRow(m_session.Documents(), m_strFindText.toStdString(), GetCurrentRow());
    if (nRow < 0) {
        m_services.m_messageBoxes.Show(this, CMessage{"Не найдено", "", EMessageIcon::Information, EMessageButtons::Ok});
        return;
    }
    m_list->SelectRow(nRow);
}

// Unlike the number dialog, which leaves the selection at the old index, a row dropped with the
// mouse stays selected where it landed.
void CArrangeDlg::OnRowDragged(int nFrom, int nTo) {
    m_session.SetCurRow(nTo);
    MoveRowTo(nFrom, nTo);
}
