/*
 * Sets up Qt and runs one session. The constructor names the organisation for the per-user profile
 * and installs Qt's Russian base translation when it loads. InitInstance takes the current
 * directory as the start-up directory and offers the settings first; only then does it look for
 * "send.exe" and run the main window. The notification goes out only after the window closes
 * accepted.
 */
#include "app/CArrangeApp.h"

#include "app/CStartFileChooser.h"
#include "session/CFirstStart.h"
#include "session/CSendExe.h"
#include "session/CStoreSettings.h"
#include "settings/CSettingsKeys.h"
#include "ui/services/IDialogRunner.h"
#include "ui/services/IMessageBoxService.h"
#include "ui/services/INotificationLauncher.h"
#include "ui/CArrangeDlg.h"
#include "ui/CSettingsDlg.h"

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
    // The trailing slash matters because OfferSettings builds the settings path by plain
    // concatenation: "/home/op" becomes "/home/op/", so the path is "/home/op/" +
    // kSettingsFileName.
    QString strStartDir = QDir::currentPath();
    if (!strStartDir.endsWith(QLatin1Char('/')))
        strStartDir += QLatin1Char('/');
    if (!OfferSettings(strStartDir.toStdString()))
        return 0;
    // The path found here is kept for SendNotification. The search is given the start-up directory
    // and PATH.
    m_strSendExePath = FindSendExe(strStartDir.toStdString(), qEnvironmentVariable("PATH").toStdString());
    if (m_strStartFile.isEmpty())
        return RunMainWindow(m_services);
    // The file given at start is the first load's choice; the loads after it ask as always.
    CStartFileChooser startChooser(m_services.m_fileChooser, QDir::current().absoluteFilePath(m_strStartFile));
    // These are the same services, except the file chooser is replaced by startChooser.
    // startChooser lives on this frame, which outlasts the dialog built inside RunMainWindow.
    return RunMainWindow({m_services.m_messageBoxes, startChooser, m_services.m_clipboard, m_services.m_clock,
                          m_services.m_launcher, m_services.m_profile, m_services.m_dialogs});
}

bool CArrangeApp::OfferSettings(const std::string& strStartDir) const {
    const std::optional<CMessage> question = FirstStartQuestion(strStartDir);
    // No question means there is nothing to offer, so the run goes on.
    if (!question)
        return true;
    // Any answer other than Yes leaves the program, and nothing is written.
    if (m_services.m_messageBoxes.Show(nullptr, *question) != EMessageAnswer::Yes)
        return false;
    const std::string strIniPath = strStartDir + kSettingsFileName;
    // The dialog starts from whatever ReadSettingsValues gets from the settings path in the
    // start-up directory.
    CSettingsDlg dlgSettings(ReadSettingsValues(strIniPath, strStartDir), m_services.m_messageBoxes,
                             m_services.m_fileChooser);
    const bool bAccepted = m_services.m_dialogs.Run(dlgSettings) == QDialog::Accepted;
    // Picking a directory file there moves the current directory; the start-up directory stays.
    QDir::setCurrent(QString::fromStdString(strStartDir));
    // Cancelling the settings leaves, as "Нет" to the question does, with nothing written.
    if (!bAccepted)
        return false;
    // A failed store is only reported. The run still goes on to the main window.
    if (const std::optional<CMessage> failure = StoreSettings(strIniPath, dlgSettings.Values()))
        m_services.m_messageBoxes.Show(nullptr, *failure);
    return true;
}

int CArrangeApp::RunMainWindow(const CServices& services) {
    CArrangeDlg dlg(services);
    const int nResult = dlg.DoModal();
    // A failed output ends with status 1 and sends no notification.
    if (nResult == CArrangeDlg::kResultOutputFailed)
        return 1;
    // Only an accepted dialog notifies. Every other result exits with 0.
    if (nResult == QDialog::Accepted)
        SendNotification(dlg.Context());
    return 0;
}

void CArrangeApp::SendNotification(const CCheckContext& context) const {
    const std::optional<CNotification> notification = Notification(context.SettingsPath(), m_strSendExePath);
    if (!notification)
        return;
    // With a warning, the message is shown in place of the launch.
    if (notification->m_warning) {
        m_services.m_messageBoxes.Show(nullptr, *notification->m_warning);
        return;
    }
    QStringList args;
    for (const std::string& strArg : notification->m_vArgs)
        args << QString::fromStdString(strArg);
    // The program is started detached and not waited on.
    m_services.m_launcher.StartDetached(QString::fromStdString(notification->m_strProgram), args);
}
