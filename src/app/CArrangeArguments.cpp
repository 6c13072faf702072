/*
 * Turns the command line into a CArrangeArguments. The result holds either an exit status with
 * text for stdout or stderr, or the start file plus Qt's options to pass on. Qt's options are
 * registered as hidden options so the parser accepts them, and QtOptionsGiven spells them back
 * out. An error is checked before help, and help before version.
 */
#include "app/CArrangeArguments.h"

#include <QCommandLineParser>

namespace {

constexpr const char* kProgram = "arrange";

struct CQtOption {
    const char* m_pszName;
    bool m_bTakesValue;
};

// The options that QApplication and its platform plugins take out of the command line (the last
// eight are the X11 platform's).
constexpr CQtOption kQtOptions[] = {
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},   {"qwindowtitle", true},  {"session", true},
    {"style", true},      {"stylesheet", true},         {"reverse", false},      {"widgetcount", false},
    {"display", true},    {"geometry", true},           {"name", true},          {"title", true},
    {"icon", true},       {"visual", true},             {"nograb", false},       {"dograb", false},
};

// The parser's help; its usage line names the program as "arrange", however it was started
// (without an application object the parser would name it "<executable_name>").
QString HelpText(const QCommandLineParser& parser) {
    QString strText = parser.helpText();
    // nStart is the index just past the first space. The word from there up to the next space is
    // the program name that gets replaced: "Usage: ./bin [options] [FILE]" becomes "Usage: arrange
    // [options] [FILE]".
    const qsizetype nStart = strText.indexOf(QLatin1Char(' ')) + 1;  // after "Usage:"
    return strText.replace(nStart, strText.indexOf(QLatin1Char(' '), nStart) - nStart, QString::fromLatin1(kProgram));
}

void AddQtOptions(QCommandLineParser& parser) {
    for (const CQtOption& qtOption : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qtOption.m_pszName));
        // Giving a value name makes the option take a value, so the parser reads the next word as
        // its value rather than as a positional FILE.
        if (qtOption.m_bTakesValue)
            option.setValueName(QStringLiteral("value"));
        // The options are hidden so the help lists only this program's own options.
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Qt's options as the parser found them, spelled for QApplication: "-name" and its value.
QStringList QtOptionsGiven(const QCommandLineParser& parser) {
    QStringList options;
    for (const CQtOption& qtOption : kQtOptions) {
        const QString strName = QString::fromLatin1(qtOption.m_pszName);
        if (!parser.isSet(strName))
            continue;
        // A flag is emitted once, however often it was given.
        if (!qtOption.m_bTakesValue) {
            options << QLatin1Char('-') + strName;
            continue;
        }
        // Each value of a repeated option gets its own pair. For example, "-style a -style b"
        // passes on as "-style a -style b".
        for (const QString& strValue : parser.values(strName))
            options << QLatin1Char('-') + strName << strValue;
    }
    return options;
}

}  // namespace

CArrangeArguments ParseArrangeArguments(const QStringList& args) {
    QCommandLineParser parser;
    // Qt's options are words after one dash ("-platform"), so no option is a group of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Checks the payment documents of a payment file against the directories named in Dolmant.ini\n"
        "of the current folder, lets the operator arrange them and saves the arranged file.\n"
        "Qt's own options (-platform, -style, -geometry, ...) are passed on to Qt."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this and exit."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Print the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    AddQtOptions(parser);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The payment file to load at start instead of asking for one."),
                                 QStringLiteral("[FILE]"));
    CArrangeArguments result;
    QString strError;
    if (!parser.parse(args))
        strError = parser.errorText();
    else if (parser.positionalArguments().size() > 1)
        strError = QStringLiteral("unexpected argument ") + parser.positionalArguments().at(1);
    if (!strError.isEmpty()) {
        // Status 2 goes with the error message followed by the help, written to stderr.
        result.m_nExitStatus = 2;
        result.m_strErr = QString::fromLatin1(kProgram) + QStringLiteral(": ") + strError + QLatin1Char('\n') +
                          HelpText(parser);
    } else if (parser.isSet(help)) {
        result.m_nExitStatus = 0;
        result.m_strOut = HelpText(parser);
    } else if (parser.isSet(version)) {
        result.m_nExitStatus = 0;
        result.m_strOut = QString::fromLatin1(kProgram) + QLatin1Char(' ') + QStringLiteral(ARRANGE_VERSION) +
                          QLatin1Char('\n');
    } else {
        // value(0) gives an empty QString when no FILE was given.
        result.m_strStartFile = parser.positionalArguments().value(0);
        result.m_qtOptions = QtOptionsGiven(parser);
    }
    return result;
}
