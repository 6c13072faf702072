#include "ui/services/CQtFileChooser.h"

#include <QFileDialog>
#include <QFileInfo>

std::optional<QString> CQtFileChooser::DoChooseFileToOpen(QWidget* pOwner, const QString& strFolder,
                                                          const QStringList& filters,
                                                          const QString& strDefaultSuffix) {
    QFileDialog dlg(pOwner, QString(), strFolder);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // Any name is taken, one that does not exist too: the program says itself what it cannot open.
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(strDefaultSuffix);
    dlg.setNameFilters(filters);
#ifndef Q_OS_WIN
    // Qt's own dialog speaks the loaded Russian translation; a desktop's native one need not.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
#endif
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().constFirst();
}

// The suffix of the proposed name is added to a name typed without one.
std::optional<QString> CQtFileChooser::ChooseFileToSave(QWidget* pOwner, const QString& strProposedPath,
                                                        const QStringList& filters) {
    QFileDialog dlg(pOwner, QString(), strProposedPath);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters(filters);
    dlg.setDefaultSuffix(QFileInfo(strProposedPath).suffix());
#ifndef Q_OS_WIN
    dlg.setOption(QFileDialog::DontUseNativeDialog);
#endif
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().constFirst();
}
