#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Asks the operator for an existing file to open, or for a file to write. The current directory
// stays as it is: ChooseAndEnterFolder moves it, as the Windows open-file dialog does.
class IFileChooser {
public:
    virtual ~IFileChooser() = default;

    // Opens in strFolder on the name filters (Qt form, "Описание (*.ext)"), the first one
    // selected; the full path of the chosen file, or nothing when the operator cancels. A typed
    // name without an extension gets strDefaultSuffix (none when empty). A typed name that does
    // not exist is given back as it is: the caller reports what it cannot open.
    virtual std::optional<QString> ChooseFileToOpen(QWidget* pOwner, const QString& strFolder,
                                                    const QStringList& filters,
                                                    const QString& strDefaultSuffix) = 0;

    // Proposes strProposedPath (folder and name) on the name filters, the first one selected, and
    // asks before an existing file is replaced; the full path to write, or nothing when the
    // operator cancels.
    virtual std::optional<QString> ChooseFileToSave(QWidget* pOwner, const QString& strProposedPath,
                                                    const QStringList& filters) = 0;
};
