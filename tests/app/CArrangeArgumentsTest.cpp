/*
 * Checks ParseArrangeArguments on argument lists with the program name first: which argument
 * becomes the start file, which go to Qt and in what form, and when parsing ends the program at
 * once with an exit status and text for standard output or error. qtOptionsGoToQt covers lists
 * after which the program runs on; endsAtOnce covers the version, help and rejected lists.
 */
#include "app/CArrangeArguments.h"

#include <QtTest>

// The window program's own options, its payment file and Qt's options, read apart: Qt gets its
// options and nothing else, and the program rejects only what neither it nor Qt takes.
class CArrangeArgumentsTest : public QObject {
    Q_OBJECT
private slots:
    void qtOptionsGoToQt_data();
    void qtOptionsGoToQt();
    void endsAtOnce_data();
    void endsAtOnce();
};

// qtOptions is the list handed to Qt: one dash, each value as a separate item, in the order the
// row fixes rather than the typed order.
void CArrangeArgumentsTest::qtOptionsGoToQt_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("strStartFile");
    QTest::addColumn<QStringList>("qtOptions");

    QTest::newRow("no argument") << QStringList{} << QString() << QStringList{};
    QTest::newRow("a payment file alone") << QStringList{"in/0412.out"} << "in/0412.out" << QStringList{};
    QTest::newRow("a platform before the file")
        << QStringList{"-platform", "offscreen", "in/0412.out"} << "in/0412.out"
        << QStringList{"-platform", "offscreen"};
    // "--style" becomes "-style" and "-qwindowtitle=T 1" splits into option and value, the value
    // keeping its blank.
    QTest::newRow("Qt's options around the file, in both spellings and with =")
        << QStringList{"--style", "fusion", "0412.out", "-geometry", "800x600+0+0", "-reverse", "-qwindowtitle=T 1"}
        << "0412.out"
        << QStringList{"-qwindowtitle", "T 1", "-style", "fusion", "-reverse", "-geometry", "800x600+0+0"};
    QTest::newRow("a value that starts with a dash stays the value")
        << QStringList{"-stylesheet", "-dark.qss"} << QString() << QStringList{"-stylesheet", "-dark.qss"};
    QTest::newRow("an option given twice keeps both values")
        << QStringList{"-plugin", "evdevkeyboard", "-plugin", "evdevmouse"} << QString()
        << QStringList{"-plugin", "evdevkeyboard", "-plugin", "evdevmouse"};
    // "--" ends the options, so "-style" after it is the file and takes no value.
    QTest::newRow("a file after -- named like Qt's option is the file, not Qt's")
        << QStringList{"-platform", "xcb", "--", "-style"} << "-style" << QStringList{"-platform", "xcb"};
}

void CArrangeArgumentsTest::qtOptionsGoToQt() {
    QFETCH(QStringList, args);
    QFETCH(QString, strStartFile);
    QFETCH(QStringList, qtOptions);

    // The program name comes first, as in argv.
    const CArrangeArguments arguments = ParseArrangeArguments(QStringList{"arrange"} + args);
    // An unset exit status means the program runs on; m_strErr is printed when it is set.
    QVERIFY2(!arguments.m_nExitStatus, qPrintable(arguments.m_strErr));
    QCOMPARE(arguments.m_strStartFile, strStartFile);
    QCOMPARE(arguments.m_qtOptions, qtOptions);
}

void CArrangeArgumentsTest::endsAtOnce_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("nStatus");
    QTest::addColumn<QString>("strOutStart");  // what standard output starts with
    QTest::addColumn<QString>("strErrStart");  // what standard error starts with

    // --version still answers after Qt's platform option, with the version the build defines.
    QTest::newRow("the version after Qt's platform")
        << QStringList{"-platform", "offscreen", "--version"} << 0 << "arrange " ARRANGE_VERSION "\n" << QString();
    QTest::newRow("help in one dash") << QStringList{"-h"} << 0 << "Usage: arrange [options] [FILE]" << QString();
    // The error names the option without its dash.
    QTest::newRow("an option neither takes")
        << QStringList{"-platform", "offscreen", "-bogus"} << 2 << QString() << "arrange: Unknown option 'bogus'.";
    QTest::newRow("Qt's option without its value")
        << QStringList{"in/0412.out", "-style"} << 2 << QString() << "arrange: Missing value after '-style'.";
    // A second file is rejected and the usage follows the error.
    QTest::newRow("two files") << QStringList{"a.out", "b.out"} << 2 << QString()
                               << "arrange: unexpected argument b.out\nUsage: arrange";
}

void CArrangeArgumentsTest::endsAtOnce() {
    QFETCH(QStringList, args);
    QFETCH(int, nStatus);
    QFETCH(QString, strOutStart);
    QFETCH(QString, strErrStart);

    const CArrangeArguments arguments = ParseArrangeArguments(QStringList{"arrange"} + args);
    QCOMPARE(arguments.m_nExitStatus, std::optional<int>(nStatus));
    // startsWith on an empty expectation always holds, so the isEmpty comparison is what requires
    // no output there.
    QVERIFY2(arguments.m_strOut.startsWith(strOutStart) && arguments.m_strOut.isEmpty() == strOutStart.isEmpty(),
             qPrintable(arguments.m_strOut));
    QVERIFY2(arguments.m_strErr.startsWith(strErrStart) && arguments.m_strErr.isEmpty() == strErrStart.isEmpty(),
             qPrintable(arguments.m_strErr));
    // An early end hands nothing to Qt, not even options read before it.
    QVERIFY(arguments.m_qtOptions.isEmpty());
}

QTEST_GUILESS_MAIN(CArrangeArgumentsTest)
#include "CArrangeArgumentsTest.moc"
