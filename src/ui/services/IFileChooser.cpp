/*
 * ChooseFileToOpen forwards to DoChooseFileToOpen, then makes the chosen file's absolute folder
 * the process's current directory; a cancelled choice returns nothing and leaves the directory
 * unchanged.
 */
#include "ui/services/IFileChooser.h"

#include <QDir>
#include <QFileInfo>

std::optional<QString> IFileChooser::ChooseFileToOpen(QWidget* pOwner, const QString& strFolder,
                                                      const QStringList& filters,
                                                      const QString& strDefaultSuffix) {
    std::optional<QString> strPath = DoChooseFileToOpen(pOwner, strFolder, filters, strDefaultSuffix);
    if (strPath)
        QDir::setCurrent(QFileInfo(*strPath).absolutePath());
    return strPath;
}
