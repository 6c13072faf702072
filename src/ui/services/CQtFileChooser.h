#pragma once

#include "ui/services/IFileChooser.h"

// The open-file dialog of Qt.
class CQtFileChooser : public IFileChooser {
protected:
    std::optional<QString> DoChooseFileToOpen(QWidget* pOwner, const QString& strFolder,
                                              const QStringList& filters,
                                              const QString& strDefaultSuffix) override;
};
