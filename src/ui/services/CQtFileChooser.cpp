#include "ui/services/CQtFileChooser.h"

#include <QFileDialog>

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
