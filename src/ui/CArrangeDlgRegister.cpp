// The main window's register commands: the documents as they stand, in a PDF file or on paper,
// drawn on a thread of their own under a progress dialog.

#include "ui/CArrangeDlg.h"

#include "ui/services/IClock.h"
#include "ui/services/IDialogRunner.h"
#include "ui/services/IFileChooser.h"
#include "ui/services/IMessageBoxService.h"
#include "ui/CRegisterJob.h"
#include "ui/CRegisterPrinter.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

namespace {

const char* const kRegisterCaption = "Печать реестра";

// The payment file's name with ".pdf" in place of its extension, in the payment file's folder.
QString ProposedPdfPath(const QString& strPayFile) {
    const QFileInfo info(strPayFile);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".pdf");
}

}  // namespace

// The payment file now loaded; none, with the operator told so, before the first load.
std::optional<QString> CArrangeDlg::RegisterPayFile() {
    const QString strPayFile = QString::fromStdString(m_arrangement.Loaded().m_strPath);
    if (!strPayFile.isEmpty())
        return strPayFile;
    m_services.m_messageBoxes.Show(
        this, {"Файл отправки не загружен", kRegisterCaption, EMessageIcon::Information, EMessageButtons::Ok});
    return std::nullopt;
}

void CArrangeDlg::OnRegisterPdf() {
    const std::optional<QString> strPayFile = RegisterPayFile();
    if (!strPayFile)
        return;
    const QStringList filters{QString::fromUtf8("Файлы PDF (*.pdf)"), QString::fromUtf8("Все файлы (*)")};
    const std::optional<QString> strPath =
        m_services.m_fileChooser.ChooseFileToSave(this, ProposedPdfPath(*strPayFile), filters);
    if (!strPath)
        return;
    const CRegisterPrinter registerPrinter(m_arrangement.Documents(), *strPayFile, m_services.m_clock.Today());
    const CRegisterPrinter::EResult result = CRegisterJob::Run(
        this, registerPrinter.RowCount(),
        [&](const CRegisterPrinter::Progress& progress) { return registerPrinter.WritePdf(*strPath, progress); });
    if (result == CRegisterPrinter::EResult::Failed)
        m_services.m_messageBoxes.Show(this, CannotOpenMessage(QFileInfo(*strPath).fileName().toStdString()));
}

// The print dialog's output to a file proposes the name the PDF command does.
void CArrangeDlg::OnPrintRegister() {
    const std::optional<QString> strPayFile = RegisterPayFile();
    if (!strPayFile)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(*strPayFile).completeBaseName());
    printer.setOutputFileName(ProposedPdfPath(*strPayFile));
    printer.setOutputFormat(QPrinter::NativeFormat);
    QPrintDialog dlgPrint(&printer, this);
    if (m_services.m_dialogs.Run(dlgPrint) != QDialog::Accepted)
        return;
    const CRegisterPrinter registerPrinter(m_arrangement.Documents(), *strPayFile, m_services.m_clock.Today());
    const CRegisterPrinter::EResult result = CRegisterJob::Run(
        this, registerPrinter.RowCount(),
        [&](const CRegisterPrinter::Progress& progress) { return registerPrinter.Print(printer, progress); });
    if (result == CRegisterPrinter::EResult::Failed)
        m_services.m_messageBoxes.Show(
            this, {"Не могу напечатать реестр", kRegisterCaption, EMessageIcon::Error, EMessageButtons::Ok});
}
