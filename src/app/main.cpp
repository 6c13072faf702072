#include "app/CArrangeApp.h"
#include "ui/services/CQSettingsProfileStore.h"
#include "ui/services/CQtClipboard.h"
#include "ui/services/CQtClock.h"
#include "ui/services/CQtDialogRunner.h"
#include "ui/services/CQtFileChooser.h"
#include "ui/services/CQtMessageBoxService.h"
#include "ui/services/CQtNotificationLauncher.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <optional>

namespace {

constexpr const char* kProgram = "arrange";

// The parser's help, naming the program even before there is an application object.
QString HelpText(const QCommandLineParser& parser) {
    return parser.helpText().replace(QStringLiteral("<executable_name>"), QString::fromLatin1(kProgram));
}

// Reads the command line before the window system is reached, so that --help and --version work
// without a display. Gives the exit status when the program is not to run; else the payment file
// to load at start, if one was given, in strStartFile.
std::optional<int> ParseCommandLine(int argc, char* argv[], QString& strStartFile) {
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgram));
    QCoreApplication::setApplicationVersion(QStringLiteral(ARRANGE_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Checks the payment documents of a payment file against the directories named in Dolmant.ini\n"
        "of the current folder, lets the operator arrange them and saves the arranged file."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this and exit."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Print the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The payment file to load at start instead of asking for one."),
                                 QStringLiteral("[FILE]"));
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QString strError;
    if (!parser.parse(args))
        strError = parser.errorText();
    else if (parser.positionalArguments().size() > 1)
        strError = QStringLiteral("unexpected argument ") + parser.positionalArguments().at(1);
    if (!strError.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n%s", kProgram, qPrintable(strError), qPrintable(HelpText(parser)));
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(HelpText(parser)), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", kProgram, ARRANGE_VERSION);
        return 0;
    }
    strStartFile = parser.positionalArguments().value(0);
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
    QString strStartFile;
    if (const std::optional<int> nStatus = ParseCommandLine(argc, argv, strStartFile))
        return *nStatus;
    QApplication app(argc, argv);
    CQtMessageBoxService messageBoxes;
    CQtFileChooser fileChooser;
    CQtClipboard clipboard;
    CQtClock clock;
    CQtNotificationLauncher launcher;
    CQSettingsProfileStore profile(QString::fromLatin1(CArrangeApp::kProfileOrganisation),
                                   QCoreApplication::applicationName());
    CQtDialogRunner dialogs;
    CArrangeApp theApp({messageBoxes, fileChooser, clipboard, clock, launcher, profile, dialogs});
    theApp.SetStartFile(strStartFile);
    return theApp.InitInstance();
}
