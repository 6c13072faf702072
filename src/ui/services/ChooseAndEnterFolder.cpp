/*
 * Runs the chooser's open-file dialog and, when a file is chosen, makes that file's absolute
 * folder the process's current directory; a cancel returns nothing and changes nothing.
 */
#include "ui/services/ChooseAndEnterFolder.h"

#include "ui/services/IFileChooser.h"

#include <QDir>
#include <QFileInfo>

std::optional<QString> ChooseAndEnterFolder(IFileChooser& chooser, QWidget* pOwner, const QString& strFolder,
                                            const QStringList& filters, const QString& strDefaultSuffix) {
    std::optional<QString> strPath = chooser.ChooseFileToOpen(pOwner, strFolder, filters, strDefaultSuffix);
    if (strPath)
        QDir::setCurrent(QFileInfo(*strPath).absolutePath());
    return strPath;
}
