/*
 * Tests the Qt message box, file chooser, detached launcher and clipboard services against real Qt
 * widgets and the real clipboard. Each dialog test calls WhenModalOpen before the blocking service
 * call. The queued callback then runs inside the dialog's own event loop, inspects the window,
 * writes what it saw into a captured string and closes the window by a click or a key. After the
 * service call returns, the test compares that string and the result with the expected values, so
 * a single comparison reports every visible property at once.
 */
#include "CTestWorkspace.h"
#include "ui/services/ChooseAndEnterFolder.h"
#include "ui/services/CQtClipboard.h"
#include "ui/services/CQtFileChooser.h"
#include "ui/services/CQtMessageBoxService.h"
#include "ui/services/CQtNotificationLauncher.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Works the next modal window once it is up, looking for it a hundred times at most.
template <typename TWindow>
void WhenModalOpen(std::function<void(TWindow&)> action, int nTries = 100) {
    // A zero-delay timer fires only once an event loop runs, which here is the loop the modal
    // dialog starts. If the active modal widget is not yet a TWindow, the lambda reschedules
    // itself with one try fewer. After the last try it stops silently and the action never runs.
    // action and nTries are captured by value because the lambda outlives this call.
    QTimer::singleShot(0, [action, nTries] {
        if (auto* pWindow = qobject_cast<TWindow*>(QApplication::activeModalWidget()))
            action(*pWindow);
        else if (nTries > 1)
            WhenModalOpen(action, nTries - 1);
    });
}

// Keeps the order that buttons() returns; callers sort the list where the order is not under test.
QStringList ButtonTexts(const QMessageBox& box) {
    QStringList texts;
    for (const QAbstractButton* pButton : box.buttons())
        texts << pButton->text();
    return texts;
}

// Compares texts exactly, '&' mnemonic marks included, and clicks every match; when no button
// matches, nothing is clicked.
void ClickButton(const QMessageBox& box, const QString& strText) {
    for (QAbstractButton* pButton : box.buttons()) {
        if (pButton->text() == strText)
            pButton->click();
    }
}

}  // namespace

class CQtServicesTest : public QObject {
    Q_OBJECT
private slots:
    // A message whose caption is empty is expected to show this name as its title, as the rows
    // with strShownCaption "arrange" require.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("arrange")); }
    void messageBox_data();
    void messageBox();
    void messageBoxDefaultButton_data();
    void messageBoxDefaultButton();
    void fileChooserOpensInFolderAndMovesCurrentDirectory();
    void fileChooserTakesTypedNames_data();
    void fileChooserTakesTypedNames();
    void fileChooserCancelled();
    void fileChooserSaveProposesNameAndKeepsCurrentDirectory();
    void launcherPassesEveryArgumentAsItIs();
    void clipboardReplacesWhatItHeld();
};

// The enum values travel as int columns and are cast back in messageBox().
void CQtServicesTest::messageBox_data() {
    QTest::addColumn<int>("nButtons");
    QTest::addColumn<int>("nIcon");
    QTest::addColumn<QString>("strCaption");
    QTest::addColumn<QString>("strClick");
    QTest::addColumn<QStringList>("buttonTexts");
    QTest::addColumn<int>("nShownIcon");
    QTest::addColumn<QString>("strShownCaption");
    QTest::addColumn<int>("nAnswer");

    // The empty caption falls back to the application name set in initTestCase.
    QTest::newRow("OK, no caption of its own")
        << int(EMessageButtons::Ok) << int(EMessageIcon::None) << "" << "OK" << QStringList{"OK"}
        << int(QMessageBox::NoIcon) << "arrange" << int(EMessageAnswer::Ok);
    QTest::newRow("error")
        << int(EMessageButtons::Ok) << int(EMessageIcon::Error) << "Ошибка" << "OK" << QStringList{"OK"}
        << int(QMessageBox::Critical) << "Ошибка" << int(EMessageAnswer::Ok);
    QTest::newRow("warning")
        << int(EMessageButtons::Ok) << int(EMessageIcon::Warning) << "Неверный счет" << "OK"
        << QStringList{"OK"} << int(QMessageBox::Warning) << "Неверный счет" << int(EMessageAnswer::Ok);
    QTest::newRow("information")
        << int(EMessageButtons::Ok) << int(EMessageIcon::Information) << "Внимание !" << "OK"
        << QStringList{"OK"} << int(QMessageBox::Information) << "Внимание !" << int(EMessageAnswer::Ok);
    QTest::newRow("question, yes")
        << int(EMessageButtons::YesNoCancel) << int(EMessageIcon::Question) << "Удаление" << "Да"
        << QStringList{"Да", "Нет", "Отмена"} << int(QMessageBox::Question) << "Удаление"
        << int(EMessageAnswer::Yes);
    QTest::newRow("question, no")
        << int(EMessageButtons::YesNoCancel) << int(EMessageIcon::Question) << "Удаление" << "Нет"
        << QStringList{"Да", "Нет", "Отмена"} << int(QMessageBox::Question) << "Удаление"
        << int(EMessageAnswer::No);
    QTest::newRow("question, cancel")
        << int(EMessageButtons::YesNoCancel) << int(EMessageIcon::Question) << "Удаление" << "Отмена"
        << QStringList{"Да", "Нет", "Отмена"} << int(QMessageBox::Question) << "Удаление"
        << int(EMessageAnswer::Cancel);
    QTest::newRow("yes or no")
        << int(EMessageButtons::YesNo) << int(EMessageIcon::Warning) << "" << "Нет"
        << QStringList{"Да", "Нет"} << int(QMessageBox::Warning) << "arrange" << int(EMessageAnswer::No);
}

void CQtServicesTest::messageBox() {
    QFETCH(int, nButtons);
    QFETCH(int, nIcon);
    QFETCH(QString, strCaption);
    QFETCH(QString, strClick);
    QFETCH(QStringList, buttonTexts);
    QFETCH(int, nShownIcon);
    QFETCH(QString, strShownCaption);
    QFETCH(int, nAnswer);

    QString strSeen;
    // The last field is 1 only when both the icon and the sorted set of button texts match.
    // Sorting both lists keeps the check independent of the order in which the box lays out its
    // buttons.
    WhenModalOpen<QMessageBox>([&](QMessageBox& box) {
        QStringList texts = ButtonTexts(box);
        texts.sort();
        QStringList expected = buttonTexts;
        expected.sort();
        // The bool passed to the second arg converts to an integer, so a match prints "1", as the
        // expected string at the end of the test requires.
        strSeen = QStringLiteral("%1 | %2 | %3 | %4")
                      .arg(box.windowTitle(), box.text(), texts.join(','))
                      .arg(box.icon() == nShownIcon && texts == expected);
        ClickButton(box, strClick);
    });
    // The box is only created inside Show, which blocks, so the callback had to be queued before
    // this call.
    CQtMessageBoxService service;
    const CMessage msg{"Строка\nвторая", strCaption.toStdString(), static_cast<EMessageIcon>(nIcon),
                       static_cast<EMessageButtons>(nButtons)};
    const EMessageAnswer nGot = service.Show(nullptr, msg);

    QStringList sorted = buttonTexts;
    sorted.sort();
    // The message text contains a newline and must reach the box unchanged.
    QCOMPARE(strSeen, QStringLiteral("%1 | Строка\nвторая | %2 | 1").arg(strShownCaption, sorted.join(',')));
    QCOMPARE(int(nGot), nAnswer);
}

// The safe answer of a question about losing work is the default, and Enter gives it; a record
// check's box defaults to OK and tells its second button apart.
void CQtServicesTest::messageBoxDefaultButton_data() {
    QTest::addColumn<int>("nButtons");
    QTest::addColumn<QString>("strClick");  // empty: Enter
    QTest::addColumn<QString>("strDefault");
    QTest::addColumn<QStringList>("buttonTexts");
    QTest::addColumn<int>("nAnswer");
    QTest::newRow("leaving, Enter") << int(EMessageButtons::YesNoDefaultNo) << "" << "Нет"
                                    << QStringList{"Да", "Нет"} << int(EMessageAnswer::No);
    QTest::newRow("leaving, Да") << int(EMessageButtons::YesNoDefaultNo) << "Да" << "Нет"
                                 << QStringList{"Да", "Нет"} << int(EMessageAnswer::Yes);
    QTest::newRow("check, Enter") << int(EMessageButtons::OkOrRestToReport) << "" << "OK"
                                  << QStringList{"OK", "Остальные &списком"} << int(EMessageAnswer::Ok);
    QTest::newRow("check, rest to the report")
        << int(EMessageButtons::OkOrRestToReport) << "Остальные &списком" << "OK"
        << QStringList{"OK", "Остальные &списком"} << int(EMessageAnswer::RestToReport);
}

// Unlike messageBox(), this test compares the button texts unsorted, so the order that buttons()
// returns is checked too.
void CQtServicesTest::messageBoxDefaultButton() {
    QFETCH(int, nButtons);
    QFETCH(QString, strClick);
    QFETCH(QString, strDefault);
    QFETCH(QStringList, buttonTexts);
    QFETCH(int, nAnswer);
    QString strSeen;
    QStringList spokenNames;
    WhenModalOpen<QMessageBox>([&](QMessageBox& box) {
        // defaultButton() may be null, and then the part after the bar stays empty.
        strSeen = ButtonTexts(box).join(',') + " | " + (box.defaultButton() ? box.defaultButton()->text() : QString());
        // A screen reader reads each button by its text.
        for (QAbstractButton* pButton : box.buttons())
            spokenNames << QAccessible::queryAccessibleInterface(pButton)->text(QAccessible::Name);
        // An empty strClick presses Return, which answers with the default button; the "Enter"
        // rows expect that button's answer.
        if (strClick.isEmpty())
            QTest::keyClick(&box, Qt::Key_Return);
        else
            ClickButton(box, strClick);
    });
    CQtMessageBoxService service;
    const EMessageAnswer nGot = service.Show(
        nullptr, CMessage{"Текст", "", EMessageIcon::Question, static_cast<EMessageButtons>(nButtons)});
    QCOMPARE(strSeen, buttonTexts.join(',') + " | " + strDefault);
    spokenNames.sort();
    // The accessible name of a button has no '&' mnemonic mark, so the marks are removed from the
    // expected texts before comparing: "Остальные &списком" becomes "Остальные списком".
    buttonTexts.replaceInStrings(QStringLiteral("&"), QString());
    buttonTexts.sort();
    QCOMPARE(spokenNames, buttonTexts);
    QCOMPARE(int(nGot), nAnswer);
}

void CQtServicesTest::fileChooserOpensInFolderAndMovesCurrentDirectory() {
    CTestWorkspace workspace;
    // Write returns the full path of the file it created, which is the path the chooser must
    // return.
    const QString strPath = workspace.Write(QStringLiteral("pay/0412.out"), "x");
    QString strSeen;
    WhenModalOpen<QFileDialog>([&](QFileDialog& dlg) {
        strSeen = dlg.directory().absolutePath() + " | " + dlg.nameFilters().join(';') + " | " +
                  dlg.selectedNameFilter();
        dlg.selectFile(QStringLiteral("0412.out"));
        // Return in the file name field accepts the dialog with the file just selected.
        QTest::keyClick(dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
    });
    CQtFileChooser chooser;
    const std::optional<QString> strChosen = ChooseAndEnterFolder(
        chooser, nullptr, workspace.PayDir(), {QStringLiteral("Файлы отправки (*.out)"), QStringLiteral("Все файлы (*)")},
        QStringLiteral("out"));

    // Both sides pass through QDir::absolutePath. PayDir() ends with a separator, as the
    // concatenations elsewhere in these tests show.
    QCOMPARE(strSeen, QDir(workspace.PayDir()).absolutePath() +
                          " | Файлы отправки (*.out);Все файлы (*) | Файлы отправки (*.out)");
    QVERIFY(strChosen);
    QCOMPARE(*strChosen, strPath);
    // Choosing a file also makes its folder the process's current directory.
    QCOMPARE(QDir::currentPath(), QDir(workspace.PayDir()).absolutePath());
}

// A name typed without an extension gets the default one; a name that does not exist is taken as it
// is, for the caller to report. Without a default the name stays as typed.
void CQtServicesTest::fileChooserTakesTypedNames_data() {
    QTest::addColumn<QString>("strTyped");
    QTest::addColumn<QString>("strSuffix");
    QTest::addColumn<QString>("strChosen");  // relative to the folder "pay"
    // Only pay/0412.out exists. Typing "0412" with the suffix "out" yields "0412.out", and the
    // missing "0413" still yields "0413.out".
    QTest::newRow("existing, default added") << "0412" << "out" << "0412.out";
    QTest::newRow("missing, default added") << "0413" << "out" << "0413.out";
    QTest::newRow("own extension kept") << "0412.txt" << "out" << "0412.txt";
    // A subfolder that does not exist is still accepted, and the suffix is still appended.
    QTest::newRow("missing folder") << "no/0412" << "out" << "no/0412.out";
    QTest::newRow("no default") << "BIC20" << "" << "BIC20";
}

void CQtServicesTest::fileChooserTakesTypedNames() {
    QFETCH(QString, strTyped);
    QFETCH(QString, strSuffix);
    QFETCH(QString, strChosen);
    CTestWorkspace workspace;
    workspace.Write(QStringLiteral("pay/0412.out"), "x");
    WhenModalOpen<QFileDialog>([&](QFileDialog& dlg) {
        auto* pEdit = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Set, not typed: the dialog's completion would finish a typed "0412" on its own.
        pEdit->setText(strTyped);
        QTest::keyClick(pEdit, Qt::Key_Return);
        // Had the dialog refused the name, it would still be open.
        if (dlg.isVisible())
            dlg.reject();
    });
    CQtFileChooser chooser;
    const std::optional<QString> strGot =
        chooser.ChooseFileToOpen(nullptr, workspace.PayDir(), {QStringLiteral("Все файлы (*)")}, strSuffix);
    QVERIFY(strGot);
    // The expected path is the folder prefix followed by the name relative to "pay" from the data
    // row.
    QCOMPARE(*strGot, workspace.PayDir() + strChosen);
}

void CQtServicesTest::fileChooserCancelled() {
    CTestWorkspace workspace;
    WhenModalOpen<QFileDialog>([](QFileDialog& dlg) { dlg.reject(); });
    CQtFileChooser chooser;
    // Passing QString() means no default suffix.
    QVERIFY(!chooser.ChooseFileToOpen(nullptr, workspace.PayDir(), {QStringLiteral("Все файлы (*)")}, QString()));
    // A cancelled choice leaves the current directory where the workspace started.
    QCOMPARE(QDir::currentPath(), QDir(workspace.StartDir()).absolutePath());
}

// A name typed without a suffix gets the proposed name's one.
void CQtServicesTest::fileChooserSaveProposesNameAndKeepsCurrentDirectory() {
    // The save dialog opens in the folder of the proposed path, with the proposed name already in
    // its field and the first filter selected. Its typed name gets ".pdf" from the proposed name,
    // and unlike opening a file, saving does not move the current directory.
    CTestWorkspace workspace;
    QString strSeen;
    WhenModalOpen<QFileDialog>([&](QFileDialog& dlg) {
        auto* pEdit = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        strSeen = dlg.directory().absolutePath() + " | " + pEdit->text() + " | " + dlg.selectedNameFilter() +
                  " | " + QString::number(dlg.acceptMode() == QFileDialog::AcceptSave);
        pEdit->setText(QStringLiteral("register"));
        QTest::keyClick(pEdit, Qt::Key_Return);
    });
    CQtFileChooser chooser;
    const std::optional<QString> strChosen =
        chooser.ChooseFileToSave(nullptr, workspace.PayDir() + "0412.pdf",
                                 {QStringLiteral("Файлы PDF (*.pdf)"), QStringLiteral("Все файлы (*)")});

    QCOMPARE(strSeen, QDir(workspace.PayDir()).absolutePath() + " | 0412.pdf | Файлы PDF (*.pdf) | 1");
    QVERIFY(strChosen);
    QCOMPARE(*strChosen, workspace.PayDir() + "register.pdf");
    QCOMPARE(QDir::currentPath(), QDir(workspace.StartDir()).absolutePath());
}

void CQtServicesTest::launcherPassesEveryArgumentAsItIs() {
    CTestWorkspace workspace;
    // A stand-in for "send.exe" that writes each argument it gets on a line of its own.
    const QString strProgram = workspace.Write(
        QStringLiteral("send.exe"), "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > args.tmp\n"
                                    "mv args.tmp args.txt\n");
    // The script runs only with the owner's execute bit set.
    QFile::setPermissions(strProgram, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    CQtNotificationLauncher launcher;
    // ";" and "$HOME" must arrive literally, which shows that the arguments are not passed through
    // a shell.
    launcher.StartDetached(strProgram, {QString::fromUtf8("Внимание! Отправка сформирована."),
                                        QStringLiteral("COMP1;echo"), QStringLiteral("$HOME")});
    // StartDetached returns before the program runs, so the check polls. The script writes
    // args.tmp and then renames it, so args.txt exists only once its content is complete.
    QTRY_VERIFY(workspace.Exists(QStringLiteral("args.txt")));
    QCOMPARE(QString::fromStdString(workspace.Read(QStringLiteral("args.txt"))),
             QString::fromUtf8("[Внимание! Отправка сформирована.]\n[COMP1;echo]\n[$HOME]\n"));
}

// The text arrives as it was given, the CRs included, in place of what another program put there.
void CQtServicesTest::clipboardReplacesWhatItHeld() {
    QClipboard* pClipboard = QGuiApplication::clipboard();
    // An image is put on the clipboard first so the test can show that SetText removes it instead
    // of only adding a text format.
    pClipboard->setImage(QImage(2, 2, QImage::Format_RGB32));
    QVERIFY(!pClipboard->image().isNull());
    // The lines are separated by a bare CR with no LF, and they must come back byte for byte.
    const QString strText = QStringLiteral("               123456.78\r                    0.05\r");
    CQtClipboard clipboard;
    clipboard.SetText(strText);
    QCOMPARE(pClipboard->text(), strText);
    QVERIFY(pClipboard->image().isNull());
}

// QTEST_MAIN creates the application object that the widget dialogs and the clipboard need. The
// moc include is required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(CQtServicesTest)
#include "CQtServicesTest.moc"
