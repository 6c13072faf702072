// The main window's commands: load, delete, undo and save, and the current row.

#include "ui/CArrangeDlg.h"

#include "ui/services/IDialogRunner.h"
#include "ui/services/ChooseAndEnterFolder.h"
#include "ui/services/IMessageBoxService.h"
#include "ui/CConfirmDlg.h"
#include "ui/CDocumentListView.h"
#include "ui/CLockWaitDlg.h"
#include "ui/CWindowPlacement.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QGuiApplication>

#include <algorithm>
#include <vector>

// Another file replaces the rows and the undo history: one that differs from its file is dropped
// only when the operator says so, as when leaving.
void CArrangeDlg::OnLoadNewFile() {
    if (!MayDropArrangement())
        return;
    const QStringList filters{QString::fromStdString(m_context.LoadFilterDescription()),
                              QString::fromUtf8("Все файлы (*)")};
    const std::optional<QString> strPath = ChooseAndEnterFolder(
        m_services.m_fileChooser, this, QString::fromStdString(m_context.LoadFolder()), filters,
        QString::fromStdString(m_context.Settings().m_strExtFromRs));
    if (!strPath) {
        // The rows stay on screen, but neither replay nor delete is offered for them.
        m_bArrangeLastEnabled = false;
        m_bDeleteEnabled = false;
        UpdateButtons();
        return;
    }
    m_bLoadToReport = m_context.Settings().m_bCheckMessagesAsList;
    CLoadResult loaded = m_context.Load(strPath->toStdString(), ERecordKeeping::Keep);
    if (loaded.m_failure) {
        m_services.m_messageBoxes.Show(this, *loaded.m_failure);
        return;
    }
    m_arrangement.Load(std::move(loaded));
    ShowLoadMessages();
    m_context.LearnPathOut(m_arrangement.Loaded().Folder());
    m_bArrangeLastEnabled = true;
    ShowCurrentRow();
    UpdateCheckReport();
}

void CArrangeDlg::ShowCurrentRow() {
    // No current row (-1) is what undoing the deletion of the only row leaves: that row is the one
    // to select.
    m_list->SelectRow(std::max(m_arrangement.Documents().CurRow(), 0));
    UpdateButtons();
}

int CArrangeDlg::GetCurrentRow() const {
    const int nSelected = m_list->SelectedRow();
    const int nFocused = m_list->FocusedRow();
    if (nSelected < 0 || nFocused < 0)
        return std::max(nSelected, nFocused);
    return std::min(nSelected, nFocused);
}

void CArrangeDlg::OnDeleteRow() {
    const int nRow = m_list->SelectedRow();
    if (nRow < 0)
        return;
    const CMessage question{"Вы уверены, что хотите удалить выделенный документ ?", "Удаление",
                            EMessageIcon::Question, EMessageButtons::YesNoCancel};
    if (m_services.m_messageBoxes.Show(this, question) == EMessageAnswer::Yes)
        m_arrangement.DeleteRow(nRow);
}

void CArrangeDlg::OnUndo() {
    if (!m_arrangement.Undo())
        return;
    ShowCurrentRow();
    m_list->viewport()->update();
}

// The save may wait for another copy of the program that is saving from the same folder: the busy
// cursor shows it, and the messages wait until it is over. A lock held longer is waited for in
// plain sight, and the operator may give the save up there. A failed save keeps the window open
// with the arrangement, so that the operator can clear the fault and save again.
void CArrangeDlg::OnOK() {
    CConfirmDlg dlgConfirm(QString::fromStdString(m_arrangement.SaveNote()));
    if (m_services.m_dialogs.Run(dlgConfirm) == QDialog::Rejected || !MayReplaceOutput())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    CLockWaitDlg lockWait(this);
    const CSaveCommand::COutcome outcome = m_save.Save(m_arrangement, &lockWait);
    QGuiApplication::restoreOverrideCursor();
    ShowMessages(outcome.m_vMessages);
    m_bSaveFailed = outcome.m_nResult == CSaveCommand::EResult::OutputFailed ||
                    outcome.m_nResult == CSaveCommand::EResult::CounterFailed;
    if (!m_bSaveFailed)
        accept();
}

// Asked before the save reserves its numbers, so that "Нет" spends none. A folder of that name is
// no file to replace: the save reports that it cannot write there.
bool CArrangeDlg::MayReplaceOutput() {
    const QFileInfo output(QString::fromStdString(m_save.ArrangedName(m_arrangement).m_strPath));
    if (m_arrangement.Documents().RowCount() == 0 || !output.exists() || output.isDir())
        return true;
    const CMessage question{"Файл " + output.fileName().toStdString() + " уже существует. Заменить его?", "",
                            EMessageIcon::Question, EMessageButtons::YesNoDefaultNo};
    return m_services.m_messageBoxes.Show(this, question) == EMessageAnswer::Yes;
}

bool CArrangeDlg::MayDropArrangement() {
    const CMessage question{"Расстановка не сохранена. Выйти без сохранения?", "", EMessageIcon::Question,
                            EMessageButtons::YesNoDefaultNo};
    return !m_arrangement.HasUnsavedChanges() || m_services.m_messageBoxes.Show(this, question) == EMessageAnswer::Yes;
}

void CArrangeDlg::reject() {
    if (MayDropArrangement())
        QDialog::reject();
}

// Leaving after a failed save, without a save that held, ends the run as a failed output.
void CArrangeDlg::done(int nResult) {
    CWindowPlacement::Store(*this, *m_list->horizontalHeader(), m_services.m_profile);
    QDialog::done(nResult == QDialog::Rejected && m_bSaveFailed ? kResultOutputFailed : nResult);
}
