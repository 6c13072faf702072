#pragma once

#include "ui/services/IFileChooser.h"

// The file chooser of a run started with a payment file: the first file to open is that one,
// without asking; every later choice, and every file to save, is the operator's through the
// chooser it stands in for.
class CStartFileChooser : public IFileChooser {
public:
    // strStartFile is a full path.
    CStartFileChooser(IFileChooser& chooser, QString strStartFile);

    std::optional<QString> ChooseFileToOpen(QWidget* pOwner, const QString& strFolder, const QStringList& filters,
                                            const QString& strDefaultSuffix) override;
    std::optional<QString> ChooseFileToSave(QWidget* pOwner, const QString& strProposedPath,
                                            const QStringList& filters) override;

private:
    IFileChooser& m_chooser;
    std::optional<QString> m_strStartFile;  // until the first choice
};
