/*
 * Runs CArrangeApp::InitInstance end to end against scripted services and a temporary workspace,
 * and checks its exit status and the transcript of message boxes, dialogs, file choices and
 * program starts that the scripted services record. Each test writes the workspace files and
 * queues the scripted answers before InitInstance, because InitInstance blocks in the main
 * window's modal loop; WhenWindowOpen queues the in-window steps on a zero timer that fires inside
 * that loop. The rows cover the notification program started after a save, the first start without
 * a settings file, and a payment file named at start.
 */
#include "CScriptedServices.h"
#include "CTestWorkspace.h"
#include "app/CArrangeApp.h"
#include "ui/CArrangeDlg.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Works the main window once its modal loop runs.
void WhenWindowOpen(const std::function<void(CArrangeDlg&)>& action) {
    // A zero-delay single shot fires only when an event loop runs, so the action reaches the
    // window once InitInstance has shown it and entered its modal loop.
    QTimer::singleShot(0, [action] {
        for (QWidget* pWidget : QApplication::topLevelWidgets()) {
            // Only a visible CArrangeDlg gets the action; when none is open the timer fires
            // without effect.
            if (auto* pDlg = qobject_cast<CArrangeDlg*>(pWidget); pDlg && pDlg->isVisible())
                action(*pDlg);
        }
    });
}

// Sets PATH for the life of the object.
class CPathVariable {
public:
    // Keeps the earlier PATH and puts value in its place; the destructor puts the old value back
    // when the test function returns.
    explicit CPathVariable(const QByteArray& value) : m_old(qgetenv("PATH")) { qputenv("PATH", value); }
    ~CPathVariable() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

}  // namespace

class CArrangeAppTest : public QObject {
    Q_OBJECT
private slots:
    // The application name is the caption a message box falls back on; the expected "box arrange |
    // warning" event relies on it.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("arrange")); }
    void run_data();
    void run();
    void speaksRussianUnderItsProfileKey();
    void firstStartAsksBeforeAnythingElse_data();
    void firstStartAsksBeforeAnythingElse();
    void startFileIsTheFirstLoad_data();
    void startFileIsTheFirstLoad();
};

// strSendUser is written as SendUser in Dolmant.ini, bLoad decides whether the first file choice
// picks pay/a.out, bOutputBlocked puts a directory where the output file a.ban is written, and
// nExit is what InitInstance must return.
void CArrangeAppTest::run_data() {
    QTest::addColumn<QString>("strSendUser");
    QTest::addColumn<QString>("strSendExe");  // where "send.exe" lies: "start", "path", "open" or nowhere
    QTest::addColumn<bool>("bLoad");
    QTest::addColumn<QString>("strEnd");      // "save", "esc", or "retry" (save again) or "esc" after a failed save
    QTest::addColumn<bool>("bOutputBlocked");
    QTest::addColumn<int>("nExit");
    QTest::addColumn<QStringList>("expected");  // the events after the load

    // The confirmation dialog every save passes through, as the transcript records it.
    const QString kConfirm = QString::fromUtf8("dialog Предупреждение");
    // The expected start of the notification program: $SEND becomes the send.exe path, then come
    // the message and one argument per word of SendUser.
    const QString kStart = QString::fromUtf8("start $SEND | Внимание! Отправка сформирована. | COMP1 | COMP2");
    // The trailing blank in "COMP1 COMP2 " adds no empty third argument.
    QTest::newRow("a save notifies every word of SendUser")
        << "COMP1 COMP2 " << "start" << true << "save" << false << 0 << QStringList{kConfirm, kStart};
    // PATH lists a folder that does not exist before bin/, so the search passes over an entry that
    // is not there.
    QTest::newRow("send.exe found along PATH")
        << "COMP1 COMP2" << "path" << true << "save" << false << 0 << QStringList{kConfirm, kStart};
    QTest::newRow("a save with no file loaded still notifies")
        << "COMP1 COMP2" << "start" << false << "save" << false << 0 << QStringList{kConfirm, kStart};
    // "open" gives the file write permission for others; the program then shows this warning and
    // starts nothing.
    QTest::newRow("send.exe anyone may change: a warning, nothing started")
        << "COMP1 COMP2" << "open" << true << "save" << false << 0
        << QStringList{kConfirm, QString::fromUtf8("box arrange | warning | ok | Программа $SEND не запущена: её "
                                                   "или её папку может изменить любой пользователь! Сообщение "
                                                   "о сформированном рейсе не отправлено.")};
    QTest::newRow("no send.exe: nothing started")
        << "COMP1 COMP2" << "" << true << "save" << false << 0 << QStringList{kConfirm};
    // A SendUser of blanks only: the save is confirmed, but no program is started.
    QTest::newRow("blank SendUser: nothing started")
        << "   " << "start" << true << "save" << false << 0 << QStringList{kConfirm};
    // Esc leaves without a save, so nothing follows the load.
    QTest::newRow("leaving with Esc: nothing started")
        << "COMP1 COMP2" << "start" << true << "esc" << false << 0 << QStringList();
    // The failure text names the file, then its full path with the system's reason; $PAY/ becomes
    // the pay folder.
    const QString kFailed = QString::fromUtf8("box Ошибка | error | ok | Не могу открыть файл a.ban\n$PAY/a.ban: Is a directory");
    // The first save fails on the a.ban directory; leaving afterwards makes InitInstance return 1.
    QTest::newRow("leaving after an output failure: exit status 1, nothing started")
        << "COMP1 COMP2" << "start" << true << "esc" << true << 1 << QStringList{kConfirm, kFailed};
    // The window removes a.ban and saves again: a confirmation, the failure, a second confirmation
    // and the start, with exit status 0.
    QTest::newRow("saved after an output failure: exit status 0, notified")
        << "COMP1 COMP2" << "start" << true << "retry" << true << 0 << QStringList{kConfirm, kFailed, kConfirm, kStart};
}

void CArrangeAppTest::run() {
    QFETCH(QString, strSendUser);
    QFETCH(QString, strSendExe);
    QFETCH(bool, bLoad);
    QFETCH(QString, strEnd);
    QFETCH(bool, bOutputBlocked);
    QFETCH(int, nExit);
    QFETCH(QStringList, expected);

    // The scripted services record the outward steps as text events in m_transcript, which the
    // test compares.
    CScriptedServices services;
    CTestWorkspace workspace;
    // bin/ under the start-up directory is where the "path" row puts send.exe.
    QDir(workspace.StartDir()).mkdir(QStringLiteral("bin"));
    // Colon-separated PATH; the object restores the old value when run returns.
    const CPathVariable path((workspace.StartDir() + "missing:" + workspace.StartDir() + "bin/").toLocal8Bit());
    // Dolmant.ini with CRLF line ends, setting only SendUser.
    workspace.Write(QStringLiteral("Dolmant.ini"), "[Dolmant]\r\nSendUser=" + strSendUser.toStdString() + "\r\n");
    QString strSendPath;
    // "start" and "open" put send.exe in the start-up directory, "path" in bin/; any other value
    // writes none and leaves strSendPath empty.
    if (strSendExe == "start" || strSendExe == "open")
        strSendPath = workspace.Write(QStringLiteral("send.exe"), "");
    else if (strSendExe == "path")
        strSendPath = workspace.Write(QStringLiteral("bin/send.exe"), "");
    // Owner read, write and execute; "open" adds WriteOther, which the anyone-may-change warning
    // row depends on.
    const QFile::Permissions runnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!strSendPath.isEmpty())
        QFile::setPermissions(strSendPath, strSendExe == "open" ? runnable | QFile::WriteOther : runnable);
    // A payment file with one record, document number 101.
    workspace.Write(QStringLiteral("pay/a.out"), MakeRecord({{EField::DocNumber, "101"}}));
    // A directory named a.ban in the pay folder makes opening the output file fail with "Is a
    // directory".
    if (bOutputBlocked)
        QDir(workspace.PayDir()).mkdir(QStringLiteral("a.ban"));
    // Queues pay/a.out as the answer to the next file choice.
    if (bLoad)
        services.m_fileChooser.Choose(workspace.PayDir() + "a.out");
    // Two "Да" answers, one per save confirmation: the retry row uses both, the others at most
    // one.
    services.m_dialogs.Then(CScriptedDialogRunner::Click(QString::fromUtf8("Да")));
    services.m_dialogs.Then(CScriptedDialogRunner::Click(QString::fromUtf8("Да")));

    // A blocked output fails the first save; then the operator leaves, or clears it and saves.
    const QString strPayDir = workspace.PayDir();
    WhenWindowOpen([strEnd, bOutputBlocked, strPayDir](CArrangeDlg& dlg) {
        QPushButton* pBtnOK = dlg.findChild<QPushButton*>(QStringLiteral("m_btnOK"));
        // With a blocked output the first click runs into the failure box; the step chosen by
        // strEnd follows.
        if (bOutputBlocked)
            pBtnOK->click();
        // "esc" leaves the window; "retry" clicks OK again only when rmdir removed the empty a.ban
        // directory; "save" clicks OK once.
        if (strEnd == "esc")
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else if (strEnd == "retry" && QDir(strPayDir).rmdir(QStringLiteral("a.ban")))
            pBtnOK->click();
        else if (strEnd == "save")
            pBtnOK->click();
    });
    CArrangeApp app(services.Services());
    // InitInstance returns only after the window has closed, so the transcript is complete when
    // compared.
    const int nResult = app.InitInstance();

    QCOMPARE(nResult, nExit);
    const QStringList& all = services.m_transcript.Events();
    // The comparison starts after the first "choose " event, the file choice at load, which every
    // row must produce.
    const auto itLoad = std::find_if(all.begin(), all.end(), [](const QString& strEvent) {
        return strEvent.startsWith(QLatin1String("choose "));
    });
    QVERIFY(itLoad != all.end());
    const QStringList events(itLoad + 1, all.end());
    // $PAY/ and $SEND are replaced by the real pay folder and send.exe path; rows without send.exe
    // have no $SEND in their expected events.
    expected.replaceInStrings(QStringLiteral("$PAY/"), workspace.PayDir());
    QCOMPARE(events, expected.replaceInStrings(QStringLiteral("$SEND"), strSendPath));
}

// Constructing the app is enough: it sets the organization name that keys the profile and loads a
// Russian translation of Qt's own texts, checked here on one QFileDialog string.
void CArrangeAppTest::speaksRussianUnderItsProfileKey() {
    CScriptedServices services;
    const CArrangeApp app(services.Services());
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Dolmant"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString::fromUtf8("Перейти к:"));
}

// A start-up directory without "Dolmant.ini": one question naming the folder and the file comes
// first; "Нет" leaves at once and writes nothing, "Да" opens the settings dialog. "Сохранить"
// there writes the settings and the warnings about the directories follow; "Отменить" leaves as
// "Нет" does.
void CArrangeAppTest::firstStartAsksBeforeAnythingElse_data() {
    // Whether the question is answered Yes, which button the settings dialog gets, and whether
    // Dolmant.ini ends up with the dialog's keys.
    QTest::addColumn<bool>("bOpenSettings");
    QTest::addColumn<QString>("strSettingsButton");  // clicked in the settings dialog
    QTest::addColumn<bool>("bSettingsWritten");      // Dolmant.ini holds the dialog's keys after it

    QTest::newRow("Нет: leaves, nothing written") << false << QString() << false;
    QTest::newRow("Да, Сохранить: settings written, then the warnings")
        << true << QString::fromUtf8("Сохранить") << true;
    QTest::newRow("Да, Отменить: leaves, nothing written") << true << QString::fromUtf8("Отменить") << false;
}

void CArrangeAppTest::firstStartAsksBeforeAnythingElse() {
    QFETCH(bool, bOpenSettings);
    QFETCH(QString, strSettingsButton);
    QFETCH(bool, bSettingsWritten);

    CScriptedServices services;
    CTestWorkspace workspace;
    // The first message box, the question about the missing settings file, gets Yes or No.
    services.m_messageBoxes.Answer(bOpenSettings ? EMessageAnswer::Yes : EMessageAnswer::No);
    // Answers the settings dialog by clicking the row's button.
    services.m_dialogs.Then([strSettingsButton, &workspace](QDialog& dlg) {
        // A directory picked there moves the current directory; the start-up directory must stay.
        QDir::setCurrent(workspace.PayDir());
        CScriptedDialogRunner::Click(strSettingsButton)(dlg);
    });
    // Any file choice made in the window is cancelled.
    services.m_fileChooser.Cancel();
    bool bWindowOpened = false;
    QString strWindowStartDir;
    // Records whether the window opened and its start-up directory, then leaves with Esc.
    WhenWindowOpen([&bWindowOpened, &strWindowStartDir](CArrangeDlg& dlg) {
        bWindowOpened = true;
        strWindowStartDir = QString::fromStdString(dlg.Context().StartDir());
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    CArrangeApp app(services.Services());
    QCOMPARE(app.InitInstance(), 0);
    // Where no window opened, the look for one is still due: it goes now, while what it fills lives.
    QCoreApplication::processEvents();

    const QStringList& events = services.m_transcript.Events();
    QVERIFY2(!events.isEmpty(), "no question asked");
    // StartDir ends with a slash; the question shows the folder without it, on a line of its own.
    QString strFolder = workspace.StartDir();
    strFolder.chop(1);
    const QString strQuestion = events.first();
    QVERIFY2(strQuestion.startsWith(QString::fromUtf8("box Нет файла настроек | question | yes-no | ")),
             qPrintable(strQuestion));
    QVERIFY2(strQuestion.contains(QLatin1Char('\n') + strFolder + QLatin1Char('\n')), qPrintable(strQuestion));
    QVERIFY2(strQuestion.contains(QStringLiteral("Dolmant.ini")), qPrintable(strQuestion));
    // The second event is the settings dialog, named by its caption.
    if (bOpenSettings)
        QCOMPARE(events.value(1), QString::fromUtf8("dialog Настройки"));
    if (!bSettingsWritten) {
        // Leaving: one event after No, two after the cancelled settings dialog, no window, and no
        // file written in the start-up directory.
        QCOMPARE(events.size(), bOpenSettings ? 2 : 1);
        QVERIFY(!bWindowOpened);
        QCOMPARE(QDir(workspace.StartDir()).entryList(QDir::Files), QStringList());
        return;
    }
    // Saved: the warnings about unset directories follow, the first about the path, and the window
    // starts in the start-up directory though the dialog moved the current directory.
    QVERIFY(events.size() > 3);
    QVERIFY2(events.at(2).startsWith(QString::fromUtf8("box Не указан путь у файлу | warning | ok | ")),
             qPrintable(events.at(2)));
    QVERIFY(bWindowOpened);
    QCOMPARE(strWindowStartDir, workspace.StartDir());
    // IniValue gives "<missing>" for an absent key; ExtToKonva stands for the keys the settings
    // dialog writes.
    QCOMPARE(workspace.IniValue("Dolmant", "ExtToKonva") != "<missing>", bSettingsWritten);
}

// A payment file named at start is loaded as if the operator had chosen it in the file dialog,
// relative to the start-up directory; the next load asks as always.
void CArrangeAppTest::startFileIsTheFirstLoad_data() {
    // strStartFile goes to SetStartFile with $PAY/ made the full pay folder; nRows is the table's
    // row count after the start load.
    QTest::addColumn<QString>("strStartFile");
    QTest::addColumn<int>("nRows");

    QTest::newRow("relative to the start-up directory") << "pay/a.out" << 1;
    QTest::newRow("a full path") << "$PAY/a.out" << 1;
    QTest::newRow("a file that is not there: the load's own message") << "pay/none.out" << 0;
}

void CArrangeAppTest::startFileIsTheFirstLoad() {
    QFETCH(QString, strStartFile);
    QFETCH(int, nRows);

    CScriptedServices services;
    CTestWorkspace workspace;
    // A settings file exists, so no first-start question is asked.
    workspace.Write(QStringLiteral("Dolmant.ini"), "[Dolmant]\r\nPathOut=/nowhere/\r\n");
    workspace.Write(QStringLiteral("pay/a.out"), MakeRecord({{EField::DocNumber, "101"}}));
    // The one dialog choice, made by OnLoadNewFile, is cancelled.
    services.m_fileChooser.Cancel();
    std::string strLoaded;
    // -1 stays when the window never opened, which fails the comparisons below.
    int nLoadedRows = -1;
    QString strCurrentDir;
    int nChoicesAtStart = -1;
    // Captured at the window's first turn: what the start file loaded, the current directory and
    // how many file choices had been made; then one load through the dialog, and Esc.
    WhenWindowOpen([&](CArrangeDlg& dlg) {
        strLoaded = dlg.Arrangement().Loaded().m_strPath;
        nLoadedRows = dlg.Arrangement().Documents().RowCount();
        // PayDir ends with a slash, currentPath does not.
        strCurrentDir = QDir::currentPath() + QLatin1Char('/');
        nChoicesAtStart = static_cast<int>(services.m_transcript.Events().filter(QStringLiteral("choose ")).size());
        dlg.OnLoadNewFile();
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    CArrangeApp app(services.Services());
    app.SetStartFile(QString(strStartFile).replace(QStringLiteral("$PAY/"), workspace.PayDir()));
    QCOMPARE(app.InitInstance(), 0);

    // The start file did not go through the chooser; the only choice is the one OnLoadNewFile
    // made.
    QCOMPARE(nChoicesAtStart, 0);
    QCOMPARE(services.m_transcript.Events().filter(QStringLiteral("choose ")).size(), 1);
    QCOMPARE(nLoadedRows, nRows);
    // A missing start file: nothing loaded and exactly one failure message, naming none.out.
    if (nRows == 0) {
        QVERIFY(strLoaded.empty());
        const QStringList failures = services.m_transcript.Events().filter(QString::fromUtf8("Не могу открыть файл"));
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures.first().endsWith(QStringLiteral("none.out")), qPrintable(failures.first()));
        return;
    }
    // A relative name is resolved against the start-up directory and kept as the full path.
    QCOMPARE(QString::fromStdString(strLoaded), workspace.PayDir() + "a.out");
    // As after a choice in the dialog, the file's folder is the current directory.
    QCOMPARE(strCurrentDir, workspace.PayDir());
}

QTEST_MAIN(CArrangeAppTest)
#include "CArrangeAppTest.moc"
