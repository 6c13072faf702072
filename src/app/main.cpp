/*
 * Starts the window program by reading the command line first, so that help, the version or a
 * wrong argument end the run before any QApplication exists. Otherwise Qt is given only its own
 * options, through an argument list that lives as long as the application. The platform services
 * are then made and handed to the application object along with the start file, and InitInstance
 * runs the program and returns its exit status.
 */
#include "app/CArrangeApp.h"
#include "app/CArrangeArguments.h"
#include "ui/services/CQSettingsProfileStore.h"
#include "ui/services/CQtClipboard.h"
#include "ui/services/CQtClock.h"
#include "ui/services/CQtDialogRunner.h"
#include "ui/services/CQtFileChooser.h"
#include "ui/services/CQtMessageBoxService.h"
#include "ui/services/CQtNotificationLauncher.h"

#include <QApplication>

#include <cstdio>
#include <vector>

namespace {

constexpr const char* kProgram = "arrange";

// QApplication keeps argc and argv for its life: the argument list it gets is made once here,
// the program's name and Qt's options only.
class CQtArguments {
public:
    CQtArguments(const char* pszProgram, const QStringList& qtOptions) {
        m_args.push_back(QByteArray(pszProgram));
        for (const QString& strOption : qtOptions)
            m_args.push_back(strOption.toLocal8Bit());
        // The pointers are taken only once m_args is complete, since growing the vector could move
        // its elements.
        for (QByteArray& arg : m_args)
            m_argv.push_back(arg.data());
        // argv ends with a null pointer, as a C argument vector does.
        m_argv.push_back(nullptr);
        m_nArgc = static_cast<int>(m_args.size());
    }
    // Copying is deleted because m_argv points into this object's own m_args.
    CQtArguments(const CQtArguments&) = delete;
    CQtArguments& operator=(const CQtArguments&) = delete;

    // This returns a reference because QApplication takes argc by reference and may lower it as it
    // removes the options it handles.
    int& Argc() { return m_nArgc; }
    char** Argv() { return m_argv.data(); }

private:
    std::vector<QByteArray> m_args;
    std::vector<char*> m_argv;
    int m_nArgc = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgram));
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const CArrangeArguments arguments = ParseArrangeArguments(args);
    if (arguments.m_nExitStatus) {
        std::fputs(qPrintable(arguments.m_strOut), stdout);
        std::fputs(qPrintable(arguments.m_strErr), stderr);
        return *arguments.m_nExitStatus;
    }
    // argv[0] is absent when argc is 0. qtArguments is declared before app, so it outlives app.
    CQtArguments qtArguments(argc > 0 ? argv[0] : kProgram, arguments.m_qtOptions);
    QApplication app(qtArguments.Argc(), qtArguments.Argv());
    CQtMessageBoxService messageBoxes;
    CQtFileChooser fileChooser;
    CQtClipboard clipboard;
    CQtClock clock;
    CQtNotificationLauncher launcher;
    CQSettingsProfileStore profile(QString::fromLatin1(CArrangeApp::kProfileOrganisation),
                                   QCoreApplication::applicationName());
    CQtDialogRunner dialogs;
    // The services are declared before theApp, so they are destroyed only after it.
    CArrangeApp theApp({messageBoxes, fileChooser, clipboard, clock, launcher, profile, dialogs});
    theApp.SetStartFile(arguments.m_strStartFile);
    return theApp.InitInstance();
}
