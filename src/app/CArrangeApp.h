#pragma once

#include "ui/services/CServices.h"

#include <QTranslator>

#include <string>

class CCheckContext;

// The application: asks for the settings when the start-up directory has none, finds "send.exe",
// runs the main window and, after a saved run, starts the notification. Qt speaks Russian in it
// whatever the locale.
class CArrangeApp {
public:
    // The organisation under which the per-user profile lives.
    static constexpr const char* kProfileOrganisation = "Dolmant";

    explicit CArrangeApp(const CServices& services);

    // The payment file that the main window's first load takes instead of asking for one; as
    // given on the command line, relative to the current directory.
    void SetStartFile(const QString& strPath) { m_strStartFile = strPath; }

    // One run: the main window until it ends, then the notification when it ended with a save.
    // Without a settings file in the start-up directory the operator is first offered the
    // settings dialog or leaving. Returns the process's exit status: 1 when the operator left
    // after a failed save, without a save that held; else 0.
    int InitInstance();

    // Starts the notification of a saved run, when a computer to notify is set and "send.exe" was
    // found; a "send.exe" that any user may change is not started, the operator is warned instead.
    void SendNotification(const CCheckContext& context) const;

private:
    // The first-start question, then the settings dialog when the operator wants it; false when
    // the operator chose to leave, by the question or by cancelling the settings.
    bool OfferSettings(const std::string& strStartDir) const;
    int RunMainWindow(const CServices& services);

    CServices m_services;
    QTranslator m_translator;
    std::string m_strSendExePath;
    QString m_strStartFile;
};
