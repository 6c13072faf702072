#include "ui/services/CQtFileChooser.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// Runs a dialog that takes any typed name (one that does not exist too: the program says itself
// what it cannot open); the chosen path, or nothing when the operator cancels.
std::optional<QString> RunFileDialog(QWidget* pOwner, const QString& strStart, QFileDialog::AcceptMode mode,
                                     const QStringList& filters, const QString& strDefaultSuffix) {
    QFileDialog dlg(pOwner, QString(), strStart);
    dlg.setAcceptMode(mode);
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

}  // namespace

std::optional<QString> CQtFileChooser::ChooseFileToOpen(QWidget* pOwner, const QString& strFolder,
                                                        const QStringList& filters, const QString& strDefaultSuffix) {
    return RunFileDialog(pOwner, strFolder, QFileDialog::AcceptOpen, filters, strDefaultSuffix);
}

// The suffix of the proposed name is added to a name typed without one.
std::optional<QString> CQtFileChooser::ChooseFileToSave(QWidget* pOwner, const QString& strProposedPath,
                                                        const QStringList& filters) {
    return RunFileDialog(pOwner, strProposedPath, QFileDialog::AcceptSave, filters,
                         QFileInfo(strProposedPath).suffix());
}
