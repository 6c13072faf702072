// The main window's arranging commands: moving the current row to a typed position, and
// replaying the arrangement stored at the last save.

#include "ui/CArrangeDlg.h"

#include "ui/services/IMessageBoxService.h"
#include "documents/CReplayPlan.h"
#include "session/CRowTexts.h"
#include "ui/CDocumentListModel.h"
#include "ui/CNumberDlg.h"
#include "ui/CDocumentListView.h"

#include <QItemSelectionModel>

void CArrangeDlg::OnKeydownList(int nKey) {
    if (nKey != Qt::Key_Space)
        return;
    MoveCurrentRow();
    ReturnFocusToList();
}

void CArrangeDlg::OnDblclkList() {
    MoveCurrentRow();
    ReturnFocusToList();
}

// The selection stays on the old index afterwards, on the row that took the moved one's place.
void CArrangeDlg::MoveCurrentRow() {
    const CDocumentSet& documents = m_arrangement.Documents();
    const int nCurRow = GetCurrentRow();
    m_arrangement.SetCurRow(nCurRow);
    if (nCurRow < 0)
        return;
    // The dialog leaves the row it moves in sight.
    const QRect rcCell = m_list->visualRect(m_pModel->index(nCurRow, 0));
    const QRect rcRow(m_list->viewport()->mapToGlobal(QPoint(0, rcCell.top())),
                      QSize(m_list->viewport()->width(), rcCell.height()));
    const std::optional<int> nNumber =
        m_numberDlg->AskNumber(m_services.m_dialogs, documents.RowCount(),
                               QString::fromStdString(MoveCaption(documents, nCurRow)), rcRow);
    if (!nNumber)
        return;
    MoveRowTo(nCurRow, *nNumber - 1);
}

void CArrangeDlg::MoveRowTo(int nFrom, int nTo) {
    if (nTo != nFrom)
        m_arrangement.MoveRow(nFrom, nTo);
    ShowCurrentRow();
}

namespace {

// Follows a row of the list (the selected or the focused one; -1 for none) through the pairs as
// the list's item states follow it: a moved row arrives unselected and unfocused, the rows between
// shift, and a deletion selects and focuses the row that took the deleted one's place, or the new
// last row.
int FollowRow(int nRow, int nRowCount, const std::vector<CActionPair>& pairs) {
    for (const CActionPair& pair : pairs) {
        const int nTarget = static_cast<int>(pair.m_nTarget);
        const int nSource = static_cast<int>(pair.m_nSource);
        if (pair.IsDeletion()) {
            --nRowCount;
            nRow = nSource < nRowCount ? nSource : nSource - 1;
        } else if (nRow == nSource) {
            nRow = -1;
        } else if (nSource < nRow && nRow <= nTarget) {
            --nRow;
        } else if (nTarget <= nRow && nRow < nSource) {
            ++nRow;
        }
    }
    return nRow;
}

}  // namespace

// The stored text is checked whole against the rows before anything moves, and the operator sees
// what it would delete and from which file it came before saying yes; the replayed pairs are
// logged again, so undo takes them back one by one. The button offers one replay per loaded file,
// the menu item any number. The list hears of the replay as a whole, which drops its selection:
// the selected and the focused row are put back where the replay took them.
void CArrangeDlg::OnArrangeLast() {
    const CReplayPlan plan = m_arrangement.LastArrangement();
    if (plan.m_warning) {
        m_services.m_messageBoxes.Show(this, *plan.m_warning);
        return;
    }
    if (m_services.m_messageBoxes.Show(this, m_arrangement.ReplayQuestion(plan)) != EMessageAnswer::Yes)
        return;
    const CDocumentSet& documents = m_arrangement.Documents();
    const int nSelected = FollowRow(m_list->SelectedRow(), documents.RowCount(), plan.m_pairs);
    const int nFocused = FollowRow(m_list->FocusedRow(), documents.RowCount(), plan.m_pairs);
    m_pModel->BeginBatch();
    m_arrangement.ReplayLast(plan);
    m_pModel->EndBatch();
    m_bArrangeLastEnabled = false;
    if (documents.RowCount() == 0)
        m_bDeleteEnabled = false;
    QItemSelectionModel* pSelection = m_list->selectionModel();
    if (nFocused >= 0)
        pSelection->setCurrentIndex(m_pModel->index(nFocused, 0), QItemSelectionModel::NoUpdate);
    if (nSelected >= 0)
        pSelection->select(m_pModel->index(nSelected, 0),
                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    UpdateButtons();
}
