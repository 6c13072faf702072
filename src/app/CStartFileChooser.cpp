/*
 * Wraps another file chooser so that the first open request returns the start file without showing
 * a dialog; every save request, and every open after the first, goes to the wrapped chooser
 * unchanged.
 */
#include "app/CStartFileChooser.h"

#include <utility>

CStartFileChooser::CStartFileChooser(IFileChooser& chooser, QString strStartFile)
    : m_chooser(chooser), m_strStartFile(std::move(strStartFile)) {}

std::optional<QString> CStartFileChooser::ChooseFileToSave(QWidget* pOwner, const QString& strProposedPath,
                                                           const QStringList& filters) {
    return m_chooser.ChooseFileToSave(pOwner, strProposedPath, filters);
}

std::optional<QString> CStartFileChooser::ChooseFileToOpen(QWidget* pOwner, const QString& strFolder,
                                                           const QStringList& filters,
                                                           const QString& strDefaultSuffix) {
    // std::exchange hands back the stored path and leaves nothing behind, so only one open request
    // ever gets it.
    if (m_strStartFile)
        return std::exchange(m_strStartFile, std::nullopt);
    return m_chooser.ChooseFileToOpen(pOwner, strFolder, filters, strDefaultSuffix);
}
