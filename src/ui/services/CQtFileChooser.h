/*
 * IFileChooser over Qt's QFileDialog: each method runs one modal dialog that accepts any typed
 * name and returns the chosen path, or nothing when cancelled.
 */
#pragma once

#include "ui/services/IFileChooser.h"

// The open-file and save-file dialogs of Qt.
class CQtFileChooser : public IFileChooser {
public:
    std::optional<QString> ChooseFileToOpen(QWidget* pOwner, const QString& strFolder, const QStringList& filters,
                                            const QString& strDefaultSuffix) override;
    std::optional<QString> ChooseFileToSave(QWidget* pOwner, const QString& strProposedPath,
                                            const QStringList& filters) override;
};
