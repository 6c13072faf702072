#pragma once

#include "ui/services/INotificationLauncher.h"

// Starts the program as a detached QProcess.
class CQtNotificationLauncher : public INotificationLauncher {
public:
    void StartDetached(const QString& strProgram, const QStringList& args) override;
};
