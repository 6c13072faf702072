#include "ui/services/CQtNotificationLauncher.h"

#include <QProcess>

void CQtNotificationLauncher::StartDetached(const QString& strProgram, const QStringList& args) {
    // A failed start is not reported to the operator.
    QProcess::startDetached(strProgram, args);
}
