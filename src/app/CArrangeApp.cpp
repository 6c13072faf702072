#include "app/CArrangeApp.h"

#include "session/CArrangeSession.h"
#include "ui/services/IMessageBoxService.h"
#include "ui/services/INotificationLauncher.h"
#include "ui/CArrangeDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

CArrangeApp::CArrangeApp(const CServices& services) : m_services(services) {
    QCoreApplication::setOrganizationName(QString::fromLatin1(kProfileOrganisation));
    // File dialogs and context menus speak Russian as on the operator's Windows.
    if (m_translator.load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_translator);
}

int CArrangeApp::InitInstance() {
    CArrangeDlg dlg(m_services);
    m_strSendExePath = FindSendExe(QDir::currentPath().toStdString() + '/',
                                   qEnvironmentVariable("PATH").toStdString());
    const int nResult = dlg.DoModal();
    if (nResult == CArrangeDlg::kResultOutputFailed)
        return 1;
    if (nResult == QDialog::Accepted)
        SendNotification(dlg.Session());
    return 0;
}

void CArrangeApp::SendNotification(const CArrangeSession& session) const {
    const std::optional<CArrangeSession::CNotification> notification =
        session.Notification(m_strSendExePath);
    if (!notification)
        return;
    if (notification->m_warning) {
        m_services.m_messageBoxes.Show(nullptr, *notification->m_warning);
        return;
    }
    QStringList args;
    for (const std::string& strArg : notification->m_vArgs)
        args << QString::fromStdString(strArg);
    m_services.m_launcher.StartDetached(QString::fromStdString(notification->m_strProgram), args);
}
