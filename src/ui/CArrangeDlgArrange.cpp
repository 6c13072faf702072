// The main window's arranging commands: moving the current row to a typed position, and
// replaying the arrangement stored at the last save.

#include "ui/CArrangeDlg.h"

#include "ui/services/IMessageBoxService.h"
#include "settings/IProfileStore.h"
#include "arrange/CReplayPlan.h"
#include "session/CRowTexts.h"
#include "ui/CDocumentListModel.h"
#include "ui/CNumberDlg.h"

void CArrangeDlg::OnKeydownList(int nKey) {
    if (nKey == Qt::Key_Space)
        MoveCurrentRow();
}

void CArrangeDlg::OnDblclkList() {
    MoveCurrentRow();
}

// The selection stays on the old index afterwards, on the row that took the moved one's place.
void CArrangeDlg::MoveCurrentRow() {
    CDocumentSet& documents = m_session.Documents();
    const int nCurRow = GetCurrentRow();
    documents.SetCurRow(nCurRow);
    if (nCurRow < 0)
        return;
    const std::optional<int> nNumber = m_numberDlg->AskNumber(
        m_services.m_dialogs, documents.RowCount(), QString::fromStdString(MoveCaption(documents, nCurRow)));
    if (!nNumber)
        return;
    MoveRowTo(nCurRow, *nNumber - 1);
}

void CArrangeDlg::MoveRowTo(int nFrom, int nTo) {
    if (nTo != nFrom)
        m_session.Documents().MoveRow(nFrom, nTo, true);
    ShowCurrentRow();
}

// The stored text is checked whole against the rows before anything moves; the replayed pairs are
// logged again, so undo takes them back one by one. The button offers one replay per loaded file,
// the menu item any number. The list hears of the replay as a whole; afterwards the current row,
// where the last deletion left it, is selected.
void CArrangeDlg::OnArrangeLast() {
    const std::string strLastActions =
        m_services.m_profile.GetString(kProfileSection, kProfileLastActions, "");
    const int nLastNumDocs = m_services.m_profile.GetInt(kProfileSection, kProfileLastNumDocs, 0);
    const CReplayPlan plan = CReplayPlan::Make(strLastActions, nLastNumDocs, m_session.Documents());
    if (plan.m_warning) {
        m_services.m_messageBoxes.Show(this, *plan.m_warning);
        return;
    }
    if (m_services.m_messageBoxes.Show(this, ReplayQuestion()) != EMessageAnswer::Yes)
        return;
    CDocumentSet& documents = m_session.Documents();
    m_pModel->BeginBatch();
    documents.Replay(plan.m_pairs);
    m_pModel->EndBatch();
    m_bArrangeLastEnabled = false;
    if (documents.RowCount() == 0)
        m_bDeleteEnabled = false;
    ShowCurrentRow();
}
