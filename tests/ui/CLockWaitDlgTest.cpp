// The window while another process holds the lock on Dolmant.ini: the wait is shown, can be given
// up, and ends by itself when the lock is let go.
#include "CWindowFixture.h"
#include "platform/CProcessUser.h"
#include "support/CLockHolderChild.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <functional>
#include <system_error>

namespace {

using namespace std::chrono_literals;

// Looks for the wait's message while a command runs, and once it shows, notes what it says and
// works it with act.
class CWaitWatcher {
public:
    CWaitWatcher(CLockWatchdog& watchdog, std::function<void(QMessageBox&)> act) {
        m_clock.start();
        QObject::connect(&m_poll, &QTimer::timeout, [this, &watchdog, act] {
            for (QWidget* pWidget : QApplication::topLevelWidgets()) {
                auto* pBox = qobject_cast<QMessageBox*>(pWidget);
                if (pBox == nullptr || pBox->objectName() != QLatin1String("CLockWaitDlg") || !pBox->isVisible())
                    continue;
                m_poll.stop();
                watchdog.Stop();
                m_nShownAfterMs = m_clock.elapsed();
                m_strTitle = pBox->windowTitle();
                m_strText = pBox->text();
                for (QAbstractButton* pButton : pBox->buttons())
                    m_buttons << pButton->text();
                act(*pBox);
                return;
            }
        });
        m_poll.start(20);
    }

    // Whether the message is still on screen.
    static bool Showing() {
        for (QWidget* pWidget : QApplication::topLevelWidgets()) {
            if (pWidget->objectName() == QLatin1String("CLockWaitDlg") && pWidget->isVisible())
                return true;
        }
        return false;
    }

    qint64 m_nShownAfterMs = -1;  // -1 while it has not shown
    QString m_strTitle;
    QString m_strText;
    QStringList m_buttons;

private:
    QTimer m_poll;
    QElapsedTimer m_clock;
};

void ClickCancel(QMessageBox& box) {
    box.findChild<QPushButton*>(QStringLiteral("m_btnCancel"))->click();
}

QString IniPath(const CWindowFixture& window) {
    return window.m_workspace.StartDir() + QStringLiteral("Dolmant.ini");
}

QString ExpectedText(const CWindowFixture& window, const CLockHolderChild& holder) {
    return QString::fromUtf8("Ожидание: файл %1 занят другой программой\nПроцесс %2, пользователь %3")
        .arg(IniPath(window))
        .arg(holder.Pid())
        .arg(QString::fromStdString(LoginName()));
}

// The message showed after the quiet wait and within the bound, as the wait's message with the
// one button "Отменить".
void VerifyShown(const CWaitWatcher& watcher, const CWindowFixture& window, const CLockHolderChild& holder) {
    QVERIFY2(watcher.m_nShownAfterMs >= 0, "the wait showed no message");
    QVERIFY(watcher.m_nShownAfterMs >= 1900);
    QVERIFY(watcher.m_nShownAfterMs < 10000);
    QCOMPARE(watcher.m_strTitle, QStringLiteral("arrange"));
    QCOMPARE(watcher.m_strText, ExpectedText(window, holder));
    QCOMPARE(watcher.m_buttons, QStringList{QString::fromUtf8("Отменить")});
}

// Two records in pay/0412.out, loaded by a window started with Day=12, ElectrNumber=41.
void StartWithTwoRecords(CWindowFixture& window) {
    window.m_workspace.Write(QStringLiteral("Dolmant.ini"), "[Dolmant]\r\nDay=12\r\nElectrNumber=41\r\n");
    window.StartWith(QStringLiteral("0412.out"),
                     MakeRecord({{EField::DocNumber, "101"}}) + MakeRecord({{EField::DocNumber, "102"}}));
}

}  // namespace

class CLockWaitDlgTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("arrange")); }

    void saveWaitShownAndCancelledWritesNothing();
    void lockLetGoWhileShownLetsTheSaveFinish();
    void startupResetWaitShownAndCancelledStoresNothing();
};

// Cancel gives the save up as a settings file that cannot be written does: nothing is written and
// the window stays with its arrangement, which a later save writes.
void CLockWaitDlgTest::saveWaitShownAndCancelledWritesNothing() {
    CWindowFixture window;
    StartWithTwoRecords(window);
    window.DeleteRow(0, EMessageAnswer::Yes);
    const QStringList rows = window.Rows();
    const std::string strIni = window.m_workspace.Read(QStringLiteral("Dolmant.ini"));
    const QStringList files = QDir(window.m_workspace.StartDir()).entryList(QDir::AllEntries | QDir::Hidden);
    const QStringList payFiles = QDir(window.m_workspace.PayDir()).entryList(QDir::AllEntries | QDir::Hidden);
    CLockHolderChild holder(IniPath(window).toStdString());
    QVERIFY(holder.Held());
    CLockWatchdog watchdog(holder, 15s);
    CWaitWatcher watcher(watchdog, ClickCancel);
    window.m_services.m_transcript.Clear();
    window.Save("Да");

    VerifyShown(watcher, window, holder);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!CWaitWatcher::Showing());
    const std::string strReason = std::make_error_code(std::errc::operation_canceled).message();
    QCOMPARE(window.m_services.m_transcript.Events(),
             (QStringList{QString::fromUtf8("dialog Предупреждение"),
                          QString::fromUtf8("box Ошибка | error | ok | Не могу записать файл %1\n%2")
                              .arg(IniPath(window), QString::fromStdString(strReason))}));
    QVERIFY(window.m_pDlg->isVisible());
    QCOMPARE(window.Rows(), rows);
    QCOMPARE(window.m_workspace.Read(QStringLiteral("Dolmant.ini")), strIni);
    QCOMPARE(QDir(window.m_workspace.StartDir()).entryList(QDir::AllEntries | QDir::Hidden), files);
    QCOMPARE(QDir(window.m_workspace.PayDir()).entryList(QDir::AllEntries | QDir::Hidden), payFiles);
    QCOMPARE(window.m_services.m_profile.GetString("INI", "LastActions", "<none>"), "<none>");
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);

    watchdog.Stop();
    holder.Release();
    window.Save("Да");
    QVERIFY(!window.m_pDlg->isVisible());
    QCOMPARE(window.m_pDlg->result(), int(QDialog::Accepted));
    QCOMPARE(window.m_workspace.Read(QStringLiteral("pay/0412.ban")).substr(1, 6), std::string("000041"));
    QCOMPARE(window.m_workspace.IniValue("Dolmant", "ElectrNumber"), "42");
}

void CLockWaitDlgTest::lockLetGoWhileShownLetsTheSaveFinish() {
    CWindowFixture window;
    StartWithTwoRecords(window);
    CLockHolderChild holder(IniPath(window).toStdString());
    QVERIFY(holder.Held());
    CLockWatchdog watchdog(holder, 15s);
    CWaitWatcher watcher(watchdog, [&holder](QMessageBox&) { holder.Release(); });
    window.m_services.m_transcript.Clear();
    window.Save("Да");

    VerifyShown(watcher, window, holder);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!CWaitWatcher::Showing());
    QCOMPARE(window.m_services.m_transcript.Events(), QStringList{QString::fromUtf8("dialog Предупреждение")});
    QVERIFY(!window.m_pDlg->isVisible());
    QCOMPARE(window.m_pDlg->result(), int(QDialog::Accepted));
    const std::string strSaved = window.m_workspace.Read(QStringLiteral("pay/0412.ban"));
    QCOMPARE(strSaved.substr(1, 6), std::string("000041"));
    QCOMPARE(strSaved.substr(kShortRecordLength + 1, 6), std::string("000042"));
    QCOMPARE(window.m_workspace.IniValue("Dolmant", "ElectrNumber"), "43");
}

// The start-up reset of a new day waits in plain sight too, before the window is on screen;
// cancelled, it leaves the day as it was, and the window starts.
void CLockWaitDlgTest::startupResetWaitShownAndCancelledStoresNothing() {
    CWindowFixture window;
    const std::string strIni = "[Dolmant]\r\nDay=11\r\nElectrNumber=41\r\n";
    window.m_workspace.Write(QStringLiteral("Dolmant.ini"), strIni);
    CLockHolderChild holder(IniPath(window).toStdString());
    QVERIFY(holder.Held());
    CLockWatchdog watchdog(holder, 15s);
    CWaitWatcher watcher(watchdog, ClickCancel);
    window.Start();

    VerifyShown(watcher, window, holder);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!CWaitWatcher::Showing());
    QVERIFY(window.m_pDlg->isVisible());
    QCOMPARE(window.m_workspace.Read(QStringLiteral("Dolmant.ini")), strIni);
}

QTEST_MAIN(CLockWaitDlgTest)
#include "CLockWaitDlgTest.moc"
