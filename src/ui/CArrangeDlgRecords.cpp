// The main window's commands over all records at once: today's date, the amounts on the
// clipboard, and the settings dialog whose folder and extensions the next load and save use.

#include "ui/CArrangeDlg.h"

#include "ui/services/IClipboard.h"
#include "ui/services/IClock.h"
#include "ui/services/IDialogRunner.h"
#include "ui/services/IMessageBoxService.h"
#include "records/CCodePage866.h"
#include "ui/CSettingsDlg.h"

void CArrangeDlg::OnSetCurrentDate() {
    const CMessage question{
        "Вы действительно хотите изменить дату ввода операции в систему расчетов на текущую ?",
        "Изменение даты", EMessageIcon::Question, EMessageButtons::YesNoCancel};
    if (m_services.m_messageBoxes.Show(this, question) != EMessageAnswer::Yes)
        return;
    const QString strDate = m_services.m_clock.Today().toString(QStringLiteral("ddMMyyyy"));
    m_session.Documents().SetEntryDate(strDate.toStdString());
    m_bDateChanged = true;
}

// An empty list leaves the clipboard with what it held.
void CArrangeDlg::OnCopyToClipboard() {
    const CDocumentSet& documents = m_session.Documents();
    if (documents.RowCount() == 0)
        return;
    m_services.m_clipboard.SetText(QString::fromStdString(Cp866ToUtf8(documents.ClipboardText())));
}

// Only the folder and the two extensions are taken over; a directory file picked in the dialog
// serves from the next start, since the directories are loaded only then.
void CArrangeDlg::OnSettings() {
    CSettingsDlg dlgSettings(m_session.Settings().Path(), m_session.StartDir(),
                             m_services.m_messageBoxes, m_services.m_fileChooser, this);
    if (m_services.m_dialogs.Run(dlgSettings) != QDialog::Accepted)
        return;
    m_session.SetPathOut(dlgSettings.PathOut());
    m_session.SetExtToKonva(dlgSettings.ExtToKonva());
    m_session.SetExtFromRs(dlgSettings.ExtFromRs());
    m_session.SetCheckMessagesAsList(dlgSettings.CheckMessagesAsList());
}
