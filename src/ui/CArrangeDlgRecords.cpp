// The main window's commands over all records at once: today's date and the amounts on the
// clipboard.

#include "ui/CArrangeDlg.h"

#include "ui/services/IClipboard.h"
#include "ui/services/IClock.h"
#include "ui/services/IMessageBoxService.h"
#include "records/CCodePage866.h"

void CArrangeDlg::OnSetCurrentDate() {
    const CMessage question{
        "Вы действительно хотите изменить дату ввода операции в систему расчетов на текущую ?",
        "Изменение даты", EMessageIcon::Question, EMessageButtons::YesNoCancel};
    if (m_services.m_messageBoxes.Show(this, question) != EMessageAnswer::Yes)
        return;
    const QString strDate = m_services.m_clock.Today().toString(QStringLiteral("ddMMyyyy"));
    m_arrangement.SetEntryDate(strDate.toStdString());
}

// An empty list leaves the clipboard with what it held. Each amount ends its line as text does
// on this system, with LF: the CR of the Windows clipboard alone would paste as one line.
void CArrangeDlg::OnCopyToClipboard() {
    const CDocumentSet& documents = m_arrangement.Documents();
    if (documents.RowCount() == 0)
        return;
    QString strText = QString::fromStdString(Cp866ToUtf8(documents.ClipboardText()));
    strText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_services.m_clipboard.SetText(strText);
}
