#pragma once

#include "ui/services/CServices.h"

#include <QTranslator>

#include <string>

class CArrangeSession;

// The application: finds "send.exe", runs the main window and, after a saved run, starts the
// notification. Qt speaks Russian in it whatever the locale.
class CArrangeApp {
public:
    // The organisation under which the per-user profile lives.
    static constexpr const char* kProfileOrganisation = "Dolmant";

    explicit CArrangeApp(const CServices& services);

    // One run: the main window until it ends, then the notification when it ended with a save.
    // Returns the process's exit status: 1 when the operator left after a failed save, without a
    // save that held; else 0.
    int InitInstance();

    // Starts the notification of a saved run, when a computer to notify is set and "send.exe" was
    // found; a "send.exe" that any user may change is not started, the operator is warned instead.
    void SendNotification(const CArrangeSession& session) const;

    const std::string& SendExePath() const { return m_strSendExePath; }

private:
    CServices m_services;
    QTranslator m_translator;
    std::string m_strSendExePath;
};
