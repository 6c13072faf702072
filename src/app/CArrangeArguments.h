#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the command line of the window program asks for: its own options (-h/--help, --version),
// at most one payment file, and Qt's own options (-platform NAME, -style NAME, -geometry WxH+X+Y,
// -reverse, ...), which are read in Qt's one-dash or two-dash spelling and handed on to Qt.
struct CArrangeArguments {
    // Set when the program is to end at once: 0 after help or the version, 2 after a wrong
    // argument; m_strOut goes to standard output, m_strErr to standard error.
    std::optional<int> m_nExitStatus;
    QString m_strOut;
    QString m_strErr;
    // The payment file to load at start, as given; empty when none was.
    QString m_strStartFile;
    // Qt's options with their values, in the form QApplication reads them; a file given after
    // "--" is never among them, even when it is named like one of Qt's options.
    QStringList m_qtOptions;
};

// Reads the arguments (the program's name first) before the window system is reached, so that
// help and the version work without a display.
CArrangeArguments ParseArrangeArguments(const QStringList& args);
