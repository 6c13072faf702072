// The main window's register command: the documents as they stand, in a PDF file or on paper.

#include "ui/CArrangeDlg.h"

#include "ui/services/IClock.h"
#include "ui/services/IDialogRunner.h"
#include "ui/services/IFileChooser.h"
#include "ui/services/IMessageBoxService.h"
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

void SaveRegisterPdf(QWidget* pOwner, const CServices& services, const CRegisterPrinter& registerPrinter,
                     const QString& strPayFile) {
    const QStringList filters{QString::fromUtf8("Файлы PDF (*.pdf)"), QString::fromUtf8("Все файлы (*)")};
    const std::optional<QString> strPath =
        services.m_fileChooser.ChooseFileToSave(pOwner, ProposedPdfPath(strPayFile), filters);
    if (strPath && !registerPrinter.WritePdf(*strPath))
        services.m_messageBoxes.Show(pOwner, CannotOpenMessage(QFileInfo(*strPath).fileName().toStdString()));
}

void PrintRegister(QWidget* pOwner, const CServices& services, const CRegisterPrinter& registerPrinter) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dlgPrint(&printer, pOwner);
    if (services.m_dialogs.Run(dlgPrint) != QDialog::Accepted)
        return;
    if (!registerPrinter.Print(printer))
        services.m_messageBoxes.Show(
            pOwner, {"Не могу напечатать реестр", kRegisterCaption, EMessageIcon::Error, EMessageButtons::Ok});
}

}  // namespace

void CArrangeDlg::OnPrintRegister() {
    const QString strPayFile = QString::fromStdString(m_session.LoadedPath());
    if (strPayFile.isEmpty()) {
        m_services.m_messageBoxes.Show(
            this, {"Файл отправки не загружен", kRegisterCaption, EMessageIcon::Information, EMessageButtons::Ok});
        return;
    }
    const CRegisterPrinter registerPrinter(m_session.Documents(), strPayFile, m_services.m_clock.Today());
    const CMessage question{"Записать реестр в файл PDF?\nДа - в файл PDF, Нет - на принтер.", kRegisterCaption,
                            EMessageIcon::Question, EMessageButtons::YesNoCancel};
    const EMessageAnswer nAnswer = m_services.m_messageBoxes.Show(this, question);
    if (nAnswer == EMessageAnswer::Yes)
        SaveRegisterPdf(this, m_services, registerPrinter, strPayFile);
    else if (nAnswer == EMessageAnswer::No)
        PrintRegister(this, m_services, registerPrinter);
}
