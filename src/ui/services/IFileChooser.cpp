#include "ui/services/IFileChooser.h"

#include <QDir>
#include <QFileInfo>

std::optional<QString> IFileChooser::ChooseFileToOpen(QWidget* pOwner, const QString& strFolder,
                                                      const QStringList& filters) {
    std::optional<QString> strPath = DoChooseFileToOpen(pOwner, strFolder, filters);
    if (strPath)
        QDir::setCurrent(QFileInfo(*strPath).absolutePath());
    return strPath;
}
