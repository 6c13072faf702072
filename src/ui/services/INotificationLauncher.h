#pragma once

#include <QString>
#include <QStringList>

// Starts the notification program and does not wait for it; the result is ignored.
class INotificationLauncher {
public:
    virtual ~INotificationLauncher() = default;

    // strProgram gets args as they are, one argument each, never through a shell.
    virtual void StartDetached(const QString& strProgram, const QStringList& args) = 0;
};
