#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class IFileChooser;
class QWidget;

// The open-file dialog as the program's file choices use it: chooser's answer, and a chosen file's
// folder becomes the current directory of the process, as the Windows dialog makes it (the
// payment file's and a directory file's alike). A cancelled choice leaves the directory as it was.
std::optional<QString> ChooseAndEnterFolder(IFileChooser& chooser, QWidget* pOwner, const QString& strFolder,
                                            const QStringList& filters, const QString& strDefaultSuffix);
