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
    QTimer::singleShot(0, [action] {
        for (QWidget* pWidget : QApplication::topLevelWidgets()) {
            if (auto* pDlg = qobject_cast<CArrangeDlg*>(pWidget); pDlg && pDlg->isVisible())
                action(*pDlg);
        }
    });
}

// Sets PATH for the life of the object.
class CPathVariable {
public:
    explicit CPathVariable(const QByteArray& value) : m_old(qgetenv("PATH")) { qputenv("PATH", value); }
    ~CPathVariable() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

}  // namespace

class CArrangeAppTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("arrange")); }
    void run_data();
    void run();
    void speaksRussianUnderItsProfileKey();
};

void CArrangeAppTest::run_data() {
    QTest::addColumn<QString>("strSendUser");
    QTest::addColumn<QString>("strSendExe");  // where "send.exe" lies: "start", "path", "open" or nowhere
    QTest::addColumn<bool>("bLoad");
    QTest::addColumn<QString>("strEnd");      // "save", "esc", or "retry" (save again) or "esc" after a failed save
    QTest::addColumn<bool>("bOutputBlocked");
    QTest::addColumn<int>("nExit");
    QTest::addColumn<QStringList>("expected");  // the events after the load

    const QString kConfirm = QString::fromUtf8("dialog Предупреждение");
    const QString kStart = QString::fromUtf8("start $SEND | Внимание! Отправка сформирована. | COMP1 | COMP2");
    QTest::newRow("a save notifies every word of SendUser")
        << "COMP1 COMP2 " << "start" << true << "save" << false << 0 << QStringList{kConfirm, kStart};
    QTest::newRow("send.exe found along PATH")
        << "COMP1 COMP2" << "path" << true << "save" << false << 0 << QStringList{kConfirm, kStart};
    QTest::newRow("a save with no file loaded still notifies")
        << "COMP1 COMP2" << "start" << false << "save" << false << 0 << QStringList{kConfirm, kStart};
    QTest::newRow("send.exe anyone may change: a warning, nothing started")
        << "COMP1 COMP2" << "open" << true << "save" << false << 0
        << QStringList{kConfirm, QString::fromUtf8("box arrange | warning | ok | Программа $SEND не запущена: её "
                                                   "или её папку может изменить любой пользователь! Сообщение "
                                                   "о сформированном рейсе не отправлено.")};
    QTest::newRow("no send.exe: nothing started")
        << "COMP1 COMP2" << "" << true << "save" << false << 0 << QStringList{kConfirm};
    QTest::newRow("blank SendUser: nothing started")
        << "   " << "start" << true << "save" << false << 0 << QStringList{kConfirm};
    QTest::newRow("leaving with Esc: nothing started")
        << "COMP1 COMP2" << "start" << true << "esc" << false << 0 << QStringList();
    const QString kFailed = QString::fromUtf8("box Ошибка | error | ok | Не могу открыть файл a.ban\n$PAY/a.ban: Is a directory");
    QTest::newRow("leaving after an output failure: exit status 1, nothing started")
        << "COMP1 COMP2" << "start" << true << "esc" << true << 1 << QStringList{kConfirm, kFailed};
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

    CScriptedServices services;
    CTestWorkspace workspace;
    QDir(workspace.StartDir()).mkdir(QStringLiteral("bin"));
    const CPathVariable path((workspace.StartDir() + "missing:" + workspace.StartDir() + "bin/").toLocal8Bit());
    workspace.Write(QStringLiteral("Dolmant.ini"), "[Dolmant]\r\nSendUser=" + strSendUser.toStdString() + "\r\n");
    QString strSendPath;
    if (strSendExe == "start" || strSendExe == "open")
        strSendPath = workspace.Write(QStringLiteral("send.exe"), "");
    else if (strSendExe == "path")
        strSendPath = workspace.Write(QStringLiteral("bin/send.exe"), "");
    const QFile::Permissions runnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!strSendPath.isEmpty())
        QFile::setPermissions(strSendPath, strSendExe == "open" ? runnable | QFile::WriteOther : runnable);
    workspace.Write(QStringLiteral("pay/a.out"), MakeRecord({{EField::DocNumber, "101"}}));
    if (bOutputBlocked)
        QDir(workspace.PayDir()).mkdir(QStringLiteral("a.ban"));
    if (bLoad)
        services.m_fileChooser.Choose(workspace.PayDir() + "a.out");
    services.m_dialogs.Then(CScriptedDialogRunner::Click(QString::fromUtf8("Да")));
    services.m_dialogs.Then(CScriptedDialogRunner::Click(QString::fromUtf8("Да")));

    // A blocked output fails the first save; then the operator leaves, or clears it and saves.
    const QString strPayDir = workspace.PayDir();
    WhenWindowOpen([strEnd, bOutputBlocked, strPayDir](CArrangeDlg& dlg) {
        QPushButton* pBtnOK = dlg.findChild<QPushButton*>(QStringLiteral("m_btnOK"));
        if (bOutputBlocked)
            pBtnOK->click();
        if (strEnd == "esc")
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else if (strEnd == "retry" && QDir(strPayDir).rmdir(QStringLiteral("a.ban")))
            pBtnOK->click();
        else if (strEnd == "save")
            pBtnOK->click();
    });
    CArrangeApp app(services.Services());
    const int nResult = app.InitInstance();

    QCOMPARE(nResult, nExit);
    const QStringList& all = services.m_transcript.Events();
    const auto itLoad = std::find_if(all.begin(), all.end(), [](const QString& strEvent) {
        return strEvent.startsWith(QLatin1String("choose "));
    });
    QVERIFY(itLoad != all.end());
    const QStringList events(itLoad + 1, all.end());
    expected.replaceInStrings(QStringLiteral("$PAY/"), workspace.PayDir());
    QCOMPARE(events, expected.replaceInStrings(QStringLiteral("$SEND"), strSendPath));
}

void CArrangeAppTest::speaksRussianUnderItsProfileKey() {
    CScriptedServices services;
    const CArrangeApp app(services.Services());
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Dolmant"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString::fromUtf8("Перейти к:"));
}

QTEST_MAIN(CArrangeAppTest)
#include "CArrangeAppTest.moc"
