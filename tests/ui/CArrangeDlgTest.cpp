/*
 * Drives the arrangement dialog end to end through CWindowFixture. Each test builds a workspace of
 * settings, directory and payment files, then starts the window. Boxes and the file chooser are
 * answered through scripted services. The checks cover the transcript of shown messages, the list
 * rows, which buttons are enabled, and what reached the output file, the settings file and the
 * profile. FixtureFile supplies four records that each trip a different check, and RecordOf and
 * Stamped rebuild the records an arranged output should hold. Scripted answers are always set
 * before the step that raises their box, and the transcript is cleared just before the step under
 * test.
 */
#include "CWindowFixture.h"
#include "support/CFileDay.h"
#include "documents/CDocumentSet.h"
#include "ui/CArrangeDlg.h"
#include "ui/CDocumentListModel.h"
#include "ui/CRowDelegate.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// One BIC used as the payee's in record 1, as the payer's in record 3, and as the key of the
// single line in the BIC directory file that bicDirectoryAge writes.
const std::string kBic = "044525225";

// Four records: line 2 has a wrong length, line 3 a wrong payer account key, line 4 a "№".
std::string FixtureFile() {
    // Record 4 is built first so one byte can be overwritten before it is appended. Offset 159
    // gets the byte that Stamped later rewrites as 'N'.
    std::string strLast = MakeRecord({{EField::DocNumber, "104"}, {EField::Amount, "000000000000000100"}});
    strLast[159] = '\xFC';
    // The records are concatenated in order, so line numbers in the window (1 to 4) follow this
    // order. Only record 2 passes a length argument, which gives it the wrong length the checks
    // report.
    return MakeRecord({{EField::DocNumber, "101"}, {EField::PayeeBic, kBic},
                       {EField::PayerAccount, "40702810000000000001"},
                       {EField::Amount, "000000000000012345"}, {EField::Priority, "5"}}) +
           MakeRecord({{EField::DocNumber, "102"}}, 100) +
           MakeRecord({{EField::DocNumber, "103"}, {EField::PayerBic, kBic},
                       {EField::PayerAccount, AccountWithWrongKey(kBic)}}) +
           strLast;
}

// Returns the nLine-th record (1-based) of a file whose records each end in CRLF, including that
// CRLF. Each loop pass skips one record, so nLine 3 starts after the second CRLF.
std::string RecordOf(const std::string& strFile, int nLine) {
    std::size_t nStart = 0;
    for (int i = 1; i < nLine; ++i)
        nStart = strFile.find("\r\n", nStart) + 2;
    // The length runs up to and including the next CRLF, which is why RecordOf pieces can be
    // concatenated back into a file.
    return strFile.substr(nStart, strFile.find("\r\n", nStart) + 2 - nStart);
}

// The record as the arranged file holds it: its electronic number in characters 2-7 and "№"
// written as "N".
std::string Stamped(std::string strRecord, const char* szNumber) {
    // Overwrites characters 2-7 in place. szNumber must be six characters, such as "000041", or
    // the record's length would change and no longer match the saved file.
    strRecord.replace(1, 6, szNumber);
    // Every occurrence of the byte is rewritten, not only the one FixtureFile places, matching how
    // the arranged file writes it.
    for (char& c : strRecord) {
        if (c == '\xFC')
            c = 'N';
    }
    return strRecord;
}


// Writes FixtureFile as 0412.out and starts the window on it, so all four rows are loaded with the
// check messages already shown.
void StartWithFixture(CWindowFixture& window) {
    window.StartWith(QStringLiteral("0412.out"), FixtureFile());
}

// The transcript form of a message box: title, icon, buttons, then text, separated by " | ". This
// is the exact event a delete request records whatever the answer.
const QString kDeleteQuestion = QString::fromUtf8(
    "box Удаление | question | yes-no-cancel | Вы уверены, что хотите удалить выделенный документ ?");

}  // namespace

// Qt Test case for CArrangeDlg. Each private slot is run by QTEST_MAIN as a test function, with a
// fresh CWindowFixture per test or per data row.
class CArrangeDlgTest : public QObject {
    Q_OBJECT
private slots:
    // The boxes expected below are titled "arrange", matching this name. It is set once here,
    // before any window is made.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("arrange")); }

    // Each *_data slot fills the table its same-named test runs once per row; QFETCH reads the
    // columns by the names given to addColumn.
    void startupMessagesInOrder_data();
    void startupMessagesInOrder();
    void bicDirectoryAge_data();
    void bicDirectoryAge();
    void dayCounter_data();
    void dayCounter();
    void saveAfterMidnightStartsTheNewDay();
    void loadShowsCheckMessagesAndMarksRows();
    void loadFileThatCannotBeOpened();
    void cancelledLoadKeepsRowsAndDisablesButtons();
    void enableRulesAfterLoad();
    void deleteRow_data();
    void deleteRow();
    void deleteOnlyRowAndUndo();
    void deleteWithoutSelectionDoesNothing();
    void undoFromMenuOnlyWithActions();
    void currentRowIsFocusedOrSelected();
    void saveAnsweredNoKeepsWindow();
    void saveWritesFileCountersAndProfile();
    void saveWithoutRecordsWritesNothing();
    void leavingWritesNothing_data();
    void leavingWritesNothing();
    void outputFailureKeepsTheWindowForAnotherSave();
    void leavingAfterAFailedSaveEndsWithItsResult();
    void controlsTextsAndTabOrder();
    void menuItems();
    void mnemonicsRunCommands();
    void listColumns();
};

void CArrangeDlgTest::startupMessagesInOrder_data() {
    // An empty strIni means no settings file is written at all, which is different from an empty
    // file.
    QTest::addColumn<QString>("strIni");
    QTest::addColumn<QStringList>("expected");
    // The title text of the box shown for each directory whose path is not set; the text that
    // follows names the check being switched off.
    const QString kWarn = QString::fromUtf8("box Не указан путь у файлу | warning | ok | ");
    // $START is substituted in the test with the workspace's start folder, because without PathOut
    // the chooser opens there.
    const QString kChooseDefault =
        QString::fromUtf8("choose $START | Файлы отправки (*.out);Все файлы (*)");

    // With no settings file, all four directories warn in the order currency, balance accounts,
    // BIC, closed accounts. Only then does the chooser open for the start-up load.
    QTest::newRow("no settings file")
        << QString()
        << QStringList{kWarn + QString::fromUtf8("Файл со списком валют не указан! Проверка на код валюты будет отключена."),
                       kWarn + QString::fromUtf8("Файл со списком балансовых счетов 2-го порядка не указан! Проверка на балансовые счета будет отключена."),
                       kWarn + QString::fromUtf8("Файл со списком БИКов не указан! Проверка на БИК будет отключена."),
                       kWarn + QString::fromUtf8("Файл со списком закртытых счетов не указан! Проверка на закрытые счета будет отключена."),
                       kChooseDefault};
    // All four paths are set but none of the files exists, so each yields a load-failure box.
    // Their order here differs from the warnings: closed accounts comes before BIC.
    QTest::newRow("directory files that cannot be opened")
        << QStringLiteral("[NSI]\r\nCodVal=nsi/CODVAL.NSI\r\nBS20=nsi/BS20.NSI\r\n"
                          "ZAKS=nsi/ZAKS20.NSI\r\nBIK=nsi/BIC20.NSI\r\n")
        << QStringList{QString::fromUtf8("box arrange | none | ok | Не могу загрузить файл кодов валют! Файл: nsi/CODVAL.NSI"),
                       QString::fromUtf8("box arrange | none | ok | Не могу загрузить файл балансовый счетов! Файл: nsi/BS20.NSI"),
                       QString::fromUtf8("box arrange | none | ok | Не могу загрузить файл закрытых счетов! Файл: nsi/ZAKS20.NSI"),
                       QString::fromUtf8("box arrange | none | ok | Не могу загрузить файл с БИКами! Файл: nsi/BIC20.NSI"),
                       kChooseDefault};
    // Currency and BIC are unset while balance accounts and closed accounts point at missing
    // files. All empty-path warnings come before any failed load. PathOut and ExtFromRs set the
    // chooser's folder and its filter to *.txt.
    QTest::newRow("empty paths first, then the failed loads; folder and extension set")
        << QStringLiteral("[Dolmant]\r\nPathOut=/srv/rs\r\nExtFromRs=txt\r\n"
                          "[NSI]\r\nBS20=nsi/BS20.NSI\r\nZAKS=nsi/ZAKS20.NSI\r\n")
        << QStringList{kWarn + QString::fromUtf8("Файл со списком валют не указан! Проверка на код валюты будет отключена."),
                       kWarn + QString::fromUtf8("Файл со списком БИКов не указан! Проверка на БИК будет отключена."),
                       QString::fromUtf8("box arrange | none | ok | Не могу загрузить файл балансовый счетов! Файл: nsi/BS20.NSI"),
                       QString::fromUtf8("box arrange | none | ok | Не могу загрузить файл закрытых счетов! Файл: nsi/ZAKS20.NSI"),
                       QString::fromUtf8("choose /srv/rs | Файлы отправки (*.txt);Все файлы (*)")};
}

void CArrangeDlgTest::startupMessagesInOrder() {
    QFETCH(QString, strIni);
    QFETCH(QStringList, expected);
    CWindowFixture window;
    if (!strIni.isEmpty())
        window.m_workspace.Write(QStringLiteral("Dolmant.ini"), strIni.toStdString());
    window.Start();

    // Only now is the start folder known, so the placeholder is filled in from the fixture's
    // workspace.
    expected.replaceInStrings(QStringLiteral("$START"), window.m_workspace.StartDir());
    // The whole transcript is compared, so an extra, missing or reordered box fails the row.
    QCOMPARE(window.m_services.m_transcript.Events(), expected);
    // Start-up messages never close the window, and the cancelled or absent load leaves the list
    // empty.
    QVERIFY(window.m_pDlg->isVisible());
    QCOMPARE(window.Rows(), QStringList());
}

// The BIC directory's file dated 17.04.2026 and the clock at today: its date at the foot of the
// window, and after the other start-up messages a warning when it is more than 7 days old.
void CArrangeDlgTest::bicDirectoryAge_data() {
    // The BIK= value written to the settings file. Only nsi/BIC20.NSI exists, so any other value
    // fails to load.
    QTest::addColumn<QString>("strBikPath");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("strWarning");
    QTest::addColumn<QString>("strFoot");

    // The foot label text whenever the directory loads, whatever its age.
    const QString kDate = QString::fromUtf8("Справочник БИК от 17.04.2026");
    // Today before the file's date gives a negative age, which raises no warning.
    QTest::newRow("dated after today") << "nsi/BIC20.NSI" << QDate(2026, 4, 16) << QString() << kDate;
    // Exactly seven days (17.04 to 24.04) is still within the limit.
    QTest::newRow("seven days old") << "nsi/BIC20.NSI" << QDate(2026, 4, 24) << QString() << kDate;
    // 17.04 to 25.04 is 8 days, the first age above seven, so the warning box follows the other
    // start-up boxes.
    QTest::newRow("eight days old")
        << "nsi/BIC20.NSI" << QDate(2026, 4, 25)
        << QString::fromUtf8("box Предупреждение | warning | ok | Справочник БИК не обновлялся 8 дней "
                             "(файл nsi/BIC20.NSI от 17.04.2026). Проверка БИК может пропустить ошибки.")
        << kDate;
    // A failed load shows the load-failure box instead, an empty foot label, and no age warning
    // even a month later.
    QTest::newRow("not loaded") << "nsi/none.NSI" << QDate(2026, 5, 25) << QString() << QString();
}

void CArrangeDlgTest::bicDirectoryAge() {
    QFETCH(QString, strBikPath);
    QFETCH(QDate, today);
    QFETCH(QString, strWarning);
    QFETCH(QString, strFoot);
    CWindowFixture window;
    // The nsi folder must exist before Write can place the directory file in it.
    QVERIFY(QDir(window.m_workspace.StartDir()).mkdir(QStringLiteral("nsi")));
    const QString strBic = window.m_workspace.Write(QStringLiteral("nsi/BIC20.NSI"), kBic + " 30101810400000000225 0\r\n");
    // The age is measured from the file's own timestamp, so it is pinned to 17.04.2026 rather than
    // left at the time of writing.
    QVERIFY(SetFileDay(strBic.toStdString(), std::chrono::year_month_day(std::chrono::year(2026), std::chrono::April, std::chrono::day(17))));
    // CodVal points at a missing file so every row gets one known failure box first. The other
    // directories are unset and give warnings that the filter below drops.
    window.m_workspace.Write(QStringLiteral("Dolmant.ini"),
                             "[NSI]\r\nCodVal=nsi/CODVAL.NSI\r\nBIK=" + strBikPath.toStdString() + "\r\n");
    // The clock must be set before Start, since the age is computed during start-up.
    window.m_services.m_clock.SetToday(today);
    window.Start();

    // This failure box is always first; the BIC failure box or the age warning is appended in that
    // order.
    QStringList expected{QString::fromUtf8("box arrange | none | ok | Не могу загрузить файл кодов валют! Файл: nsi/CODVAL.NSI")};
    if (strFoot.isEmpty())
        expected << QString::fromUtf8("box arrange | none | ok | Не могу загрузить файл с БИКами! Файл: ") + strBikPath;
    if (!strWarning.isEmpty())
        expected << strWarning;
    const QStringList events = window.m_services.m_transcript.Events();
    // Keeps only boxes titled "arrange" or "Предупреждение", dropping the path-not-set warnings
    // for the two unset directories.
    const QStringList boxes = events.filter(QRegularExpression(QStringLiteral("^box (arrange|Предупреждение) ")));
    QCOMPARE(boxes, expected);
    // The chooser event is last, so the age warning comes before the start-up load rather than
    // after it.
    QVERIFY(events.last().startsWith(QLatin1String("choose ")));  // every box before the load
    // The label is found by object name, so renaming it in the dialog breaks this lookup with a
    // null pointer.
    QCOMPARE(window.m_pDlg->findChild<QLabel*>(QStringLiteral("m_labelBicDate"))->text(), strFoot);
}

void CArrangeDlgTest::dayCounter_data() {
    QTest::addColumn<QString>("strIni");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("strDayAfter");
    QTest::addColumn<QString>("strNumberAfter");
    // strDayAfter and strNumberAfter are the settings values right after start-up, before any
    // save; "<missing>" is what IniValue returns for an absent key.
    QTest::addColumn<QString>("strStamp");  // the electronic number the saved record gets

    // Stored day 5 with counter 14: each row varies only today's date.
    const QString kStored = QStringLiteral("[Dolmant]\r\nDay=5\r\nElectrNumber=14\r\n");
    // Same day of the month keeps 14, so the record is stamped 000014 and the counter becomes 15.
    QTest::newRow("same day keeps the counter") << kStored << QDate(2024, 5, 5) << "5" << "14" << "000014";
    // Day 6 differs from the stored 5, so start-up resets the counter to 1 and writes Day=6.
    QTest::newRow("another day restarts it") << kStored << QDate(2024, 5, 6) << "6" << "1" << "000001";
    // Only the day of the month is compared: June 5 matches Day=5, so 14 is kept though the month
    // changed.
    QTest::newRow("same day of another month keeps it")
        << kStored << QDate(2024, 6, 5) << "5" << "14" << "000014";
    // Without a Day key, the counter restarts at 1 and start-up writes today's day, 12.
    QTest::newRow("no Day restarts it")
        << QStringLiteral("[Dolmant]\r\nElectrNumber=14\r\n") << QDate(2024, 4, 12) << "12" << "1" << "000001";
    // The start-up makes no settings file; the save makes it with both keys.
    QTest::newRow("no settings file") << QString() << QDate(2024, 4, 9) << "<missing>" << "<missing>" << "000001";
}

void CArrangeDlgTest::dayCounter() {
    QFETCH(QString, strIni);
    QFETCH(QDate, today);
    QFETCH(QString, strDayAfter);
    QFETCH(QString, strNumberAfter);
    QFETCH(QString, strStamp);
    CWindowFixture window;
    if (!strIni.isEmpty())
        window.m_workspace.Write(QStringLiteral("Dolmant.ini"), strIni.toStdString());
    // One plain record, so the saved file is exactly that record stamped with the first number.
    const std::string strRecord = MakeRecord({{EField::DocNumber, "101"}});
    window.m_workspace.Write(QStringLiteral("pay/a.out"), strRecord);
    window.m_services.m_clock.SetToday(today);
    // Start with a file name loads pay/a.out at start-up, so the counters are already settled when
    // checked.
    window.Start(QStringLiteral("a.out"));

    QCOMPARE(QString::fromStdString(window.m_workspace.IniValue("Dolmant", "Day")), strDayAfter);
    QCOMPARE(QString::fromStdString(window.m_workspace.IniValue("Dolmant", "ElectrNumber")), strNumberAfter);

    // "Да" confirms the save dialog; the output takes the .ban extension beside the loaded .out.
    window.Save("Да");
    QCOMPARE(window.m_workspace.Read(QStringLiteral("pay/a.ban")),
             Stamped(strRecord, strStamp.toLatin1().constData()));
    // The stored counter is always the next unused number: one record stamped 000014 leaves 15.
    QCOMPARE(QString::fromStdString(window.m_workspace.IniValue("Dolmant", "ElectrNumber")),
             QString::number(strStamp.toInt() + 1));
    QCOMPARE(QString::fromStdString(window.m_workspace.IniValue("Dolmant", "Day")), QString::number(today.day()));
}

// The window asks its clock at the save, not only at start-up.
void CArrangeDlgTest::saveAfterMidnightStartsTheNewDay() {
    CWindowFixture window;
    // The stored counter 14 is valid on day 5, the day the window starts.
    window.m_workspace.Write(QStringLiteral("Dolmant.ini"), "[Dolmant]\r\nDay=5\r\nElectrNumber=14\r\n");
    const std::string strRecord = MakeRecord({{EField::DocNumber, "101"}});
    window.m_workspace.Write(QStringLiteral("pay/a.out"), strRecord);
    window.m_services.m_clock.SetToday(QDate(2024, 5, 5));
    window.Start(QStringLiteral("a.out"));
    // The date moves to the next day between start-up and save, so a counter read only at start-up
    // would stamp 000014.
    window.m_services.m_clock.SetToday(QDate(2024, 5, 6));

    window.Save("Да");
    // The save sees day 6, resets to 1 and stamps 000001; one record leaves the counter at 2.
    QCOMPARE(window.m_workspace.Read(QStringLiteral("pay/a.ban")), Stamped(strRecord, "000001"));
    QCOMPARE(window.m_workspace.IniValue("Dolmant", "Day"), "6");
    QCOMPARE(window.m_workspace.IniValue("Dolmant", "ElectrNumber"), "2");
}

void CArrangeDlgTest::loadShowsCheckMessagesAndMarksRows() {
    CWindowFixture window;
    StartWithFixture(window);

    // The chooser opens in the start folder on the first load. Record 2's length error is an
    // "Ошибка" box, and record 3's bad key is a warning. Record 4's byte raises nothing.
    QCOMPARE(window.EventsFromLoad(),
             (QStringList{QString::fromUtf8("choose %1 | Файлы отправки (*.out);Все файлы (*)")
                              .arg(window.m_workspace.StartDir()),
                          QString::fromUtf8("box Ошибка | error | ok | Неверная длина строки !\n       Строка № 2"),
                          QString::fromUtf8("box Неверный счет | warning | ok | Неверный ключ в счете плательщика ! Строка № 3")}));
    // Each row reads: line in the file, document number, position in the list, check result, and
    // "selected" on the selected row. Loading selects the first row.
    QCOMPARE(window.Rows(), (QStringList{"1 101 1 ok selected", "2 102 2 failed", "3 103 3 failed",
                                         "4 104 4 ok"}));
    // Amount column of row 0, record 101, read through the model as the list shows it.
    const QModelIndex amount = window.List()->model()->index(0, static_cast<int>(EDocumentColumn::Amount));
    // The model shows the amount through the same FormatAmount formatting the test calls.
    QCOMPARE(amount.data().toString(), QString::fromStdString(FormatAmount("000000000000012345")));
    // The folder of payment files is learned from this first load.
    QCOMPARE(QString::fromStdString(window.m_workspace.IniValue("Dolmant", "PathOut")),
             window.m_workspace.PayDir());
}

void CArrangeDlgTest::loadFileThatCannotBeOpened() {
    CWindowFixture window;
    StartWithFixture(window);
    // A path in the pay folder that was never written, so opening it fails.
    const QString strMissing = window.m_workspace.PayDir() + QStringLiteral("missing.out");
    window.m_services.m_fileChooser.Choose(strMissing);
    // Cleared after start-up so the failure's events are checked alone.
    window.m_services.m_transcript.Clear();
    window.Button("m_btnLoadNewFile")->click();

    // mid(1) skips the first event, the chooser showing the missing path, and keeps only the open
    // failure.
    QCOMPARE(window.m_services.m_transcript.Events().mid(1),
             QStringList{QString::fromUtf8("box Ошибка | error | ok | Не могу открыть файл ") + strMissing});
    // A failed open keeps all four old rows.
    QCOMPARE(window.Rows().size(), 4);
    // Enabled reads the replay, delete and undo buttons as 1 or 0 each. After a failed load they
    // stay as after the good one: replay and delete on, undo off.
    QCOMPARE(window.Enabled(), QStringLiteral("1 1 0"));
    // The old rows are still the ones saved, under the old name.
    window.Save("Да");
    QVERIFY(window.m_workspace.Exists(QStringLiteral("pay/0412.ban")));
    QVERIFY(!window.m_workspace.Exists(QStringLiteral("pay/missing.ban")));
}

void CArrangeDlgTest::cancelledLoadKeepsRowsAndDisablesButtons() {
    CWindowFixture window;
    StartWithFixture(window);
    // One deletion gives the log an entry, which turns undo on.
    window.DeleteRow(1, EMessageAnswer::Yes);
    QCOMPARE(window.Enabled(), QStringLiteral("1 1 1"));

    window.m_services.m_fileChooser.Cancel();
    // The menu action follows the same load path as the button.
    window.Action("m_actLoadNewFile")->trigger();
    // A cancelled load turns off replay and delete but keeps the rows and the log, so undo stays
    // on.
    QCOMPARE(window.Enabled(), QStringLiteral("0 0 1"));
    // Rows keep their original line numbers while positions close up: after row 102 goes, 103 is
    // at position 2.
    QCOMPARE(window.Rows(), (QStringList{"1 101 1 ok", "3 103 2 failed selected", "4 104 3 ok"}));

    // The menu still deletes the selected row, and the selection that follows enables the button.
    window.m_services.m_messageBoxes.Answer(EMessageAnswer::Yes);
    // The delete action acts on the selected row even though the delete button is off, and asks
    // first; the queued Yes answers that box.
    window.Action("m_actDelete")->trigger();
    QCOMPARE(window.Rows(), (QStringList{"1 101 1 ok", "4 104 2 ok selected"}));
    // The row that becomes selected after the deletion turns the delete button back on. Replay
    // stays off until a load succeeds.
    QCOMPARE(window.Enabled(), QStringLiteral("0 1 1"));

    // A cancelled load keeps the loaded count: a save stores the count the file was loaded with.
    window.Save("Да");
    // The loaded count is 4 although only two rows remain.
    QCOMPARE(window.m_services.m_profile.GetInt("INI", "LastNumDocs", -1), 4);
    // Two deletions of index 1 are stored as "1,1" each, joined by a comma, with a trailing space.
    QCOMPARE(window.m_services.m_profile.GetString("INI", "LastActions", "<none>"), "1,1,1,1 ");
}

void CArrangeDlgTest::enableRulesAfterLoad() {
    CWindowFixture window;
    // Start with no file opens the chooser, which is unscripted here, so the start-up load counts
    // as cancelled.
    window.Start();
    // A cancelled start-up load disables replay and delete; the empty log disables undo.
    QCOMPARE(window.Enabled(), QStringLiteral("0 0 0"));

    window.m_workspace.Write(QStringLiteral("pay/0412.out"), FixtureFile());
    // The chooser is scripted before the click that opens it.
    window.m_services.m_fileChooser.Choose(window.m_workspace.PayDir() + "0412.out");
    window.Button("m_btnLoadNewFile")->click();
    QCOMPARE(window.Enabled(), QStringLiteral("1 1 0"));

    // Deleting the last row (index 3) turns undo on.
    window.DeleteRow(3, EMessageAnswer::Yes);
    QCOMPARE(window.Enabled(), QStringLiteral("1 1 1"));
    // Undo empties the one-entry log, so undo turns off again. Row 104 comes back in place with
    // row 3 still selected.
    window.Button("m_btnUndo")->click();
    QCOMPARE(window.Enabled(), QStringLiteral("1 1 0"));
    QCOMPARE(window.Rows(), (QStringList{"1 101 1 ok", "2 102 2 failed", "3 103 3 failed selected",
                                         "4 104 4 ok"}));

    // A cancelled load after a selection: clicking a row enables delete again.
    window.m_services.m_fileChooser.Cancel();
    window.Button("m_btnLoadNewFile")->click();
    // This cancel clears the selection as well as disabling replay and delete, so all three are
    // off.
    QCOMPARE(window.Enabled(), QStringLiteral("0 0 0"));
    // A click on a row is enough to re-enable delete, while replay waits for a successful load.
    window.ClickRow(0);
    QCOMPARE(window.Enabled(), QStringLiteral("0 1 0"));

    // Loading again empties the log and selects the first row.
    window.DeleteRow(2, EMessageAnswer::Yes);
    window.m_services.m_fileChooser.Choose(window.m_workspace.PayDir() + "0412.out");
    window.Button("m_btnLoadNewFile")->click();
    // After the reload, undo is off although a deletion happened just before.
    QCOMPARE(window.Enabled(), QStringLiteral("1 1 0"));
    QCOMPARE(window.Rows().constFirst(), QStringLiteral("1 101 1 ok selected"));
}

void CArrangeDlgTest::deleteRow_data() {
    QTest::addColumn<int>("nRow");
    QTest::addColumn<int>("nAnswer");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("strEnabled");

    // Index 1 (record 102) removed: the row that takes its place is selected and undo turns on.
    QTest::newRow("yes, a middle row")
        << 1 << int(EMessageAnswer::Yes)
        << QStringList{"1 101 1 ok", "3 103 2 failed selected", "4 104 3 ok"} << "1 1 1";
    // Removing the last row selects the row that is now last.
    QTest::newRow("yes, the last row selects the new last row")
        << 3 << int(EMessageAnswer::Yes)
        << QStringList{"1 101 1 ok", "2 102 2 failed", "3 103 3 failed selected"} << "1 1 1";
    // "No" removes nothing and logs nothing; the row that was to be deleted stays selected and
    // undo stays off.
    QTest::newRow("no")
        << 1 << int(EMessageAnswer::No)
        << QStringList{"1 101 1 ok", "2 102 2 failed selected", "3 103 3 failed", "4 104 4 ok"} << "1 1 0";
    // "Cancel" behaves the same as "No".
    QTest::newRow("cancel")
        << 2 << int(EMessageAnswer::Cancel)
        << QStringList{"1 101 1 ok", "2 102 2 failed", "3 103 3 failed selected", "4 104 4 ok"} << "1 1 0";
}

void CArrangeDlgTest::deleteRow() {
    QFETCH(int, nRow);
    QFETCH(int, nAnswer);
    QFETCH(QStringList, rows);
    QFETCH(QString, strEnabled);
    CWindowFixture window;
    StartWithFixture(window);
    // Cleared after loading so only the delete question itself is compared.
    window.m_services.m_transcript.Clear();
    window.DeleteRow(nRow, static_cast<EMessageAnswer>(nAnswer));

    // The question is asked exactly once, whatever the answer.
    QCOMPARE(window.m_services.m_transcript.Events(), QStringList{kDeleteQuestion});
    QCOMPARE(window.Rows(), rows);
    QCOMPARE(window.Enabled(), strEnabled);
}

void CArrangeDlgTest::deleteOnlyRowAndUndo() {
    CWindowFixture window;
    // A single-record file gives the smallest case: deleting it leaves the list empty.
    window.m_workspace.Write(QStringLiteral("pay/one.out"), MakeRecord({{EField::DocNumber, "777"}}));
    window.Start(QStringLiteral("one.out"));
    window.DeleteRow(0, EMessageAnswer::Yes);
    QCOMPARE(window.Rows(), QStringList());
    // With no rows left, delete turns off while replay stays on and undo is on.
    QCOMPARE(window.Enabled(), QStringLiteral("1 0 1"));

    window.Action("m_actUndo")->trigger();
    // Undo restores the record and selects it, so delete is back on.
    QCOMPARE(window.Rows(), QStringList{"1 777 1 ok selected"});
    QCOMPARE(window.Enabled(), QStringLiteral("1 1 0"));
}

void CArrangeDlgTest::deleteWithoutSelectionDoesNothing() {
    CWindowFixture window;
    StartWithFixture(window);
    window.List()->clearSelection();
    window.m_services.m_transcript.Clear();
    window.Action("m_actDelete")->trigger();
    window.Button("m_btnDelete")->click();
    QCOMPARE(window.m_services.m_transcript.Events(), QStringList());
    QCOMPARE(window.Rows().size(), 4);
}

void CArrangeDlgTest::undoFromMenuOnlyWithActions() {
    CWindowFixture window;
    StartWithFixture(window);
    // The item looks enabled, but with an empty log the command is dropped.
    QVERIFY(window.Action("m_actUndo")->isEnabled());
    window.ClickRow(2);
    // With an empty log, triggering undo does nothing; the row clicked stays selected and no rows
    // return.
    window.Action("m_actUndo")->trigger();
    QCOMPARE(window.Rows(), (QStringList{"1 101 1 ok", "2 102 2 failed", "3 103 3 failed selected",
                                         "4 104 4 ok"}));

    window.DeleteRow(0, EMessageAnswer::Yes);
    // After the first deletion, index 1 holds record 103, so the second deletion removes 103.
    window.DeleteRow(1, EMessageAnswer::Yes);
    QCOMPARE(window.Rows(), (QStringList{"2 102 1 failed", "4 104 2 ok selected"}));
    // Undo runs newest first: 103 returns at position 2 before 101 does.
    window.Action("m_actUndo")->trigger();
    QCOMPARE(window.Rows(), (QStringList{"2 102 1 failed", "3 103 2 failed selected", "4 104 3 ok"}));
    // Restoring 101 at the top shifts the others down, but the selection stays at position 2, now
    // on 102.
    window.Action("m_actUndo")->trigger();
    QCOMPARE(window.Rows(), (QStringList{"1 101 1 ok", "2 102 2 failed selected", "3 103 3 failed",
                                         "4 104 4 ok"}));
    // Both entries are used up, so undo is off again.
    QCOMPARE(window.Enabled(), QStringLiteral("1 1 0"));
}

void CArrangeDlgTest::currentRowIsFocusedOrSelected() {
    CWindowFixture window;
    StartWithFixture(window);
    // Loading selects row 0, which is both focused and selected.
    QCOMPARE(window.m_pDlg->GetCurrentRow(), 0);
    window.ClickRow(2);
    QCOMPARE(window.m_pDlg->GetCurrentRow(), 2);
    // Focused but no longer selected.
    window.List()->clearSelection();
    QCOMPARE(window.m_pDlg->GetCurrentRow(), 2);
    // Selected below the focused row: the first of the two in the list counts.
    window.List()->selectionModel()->select(window.List()->model()->index(3, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Row 3 is selected and row 2 still focused; the answer is 2, the first of the two in list
    // order.
    QCOMPARE(window.m_pDlg->GetCurrentRow(), 2);
    window.List()->selectionModel()->clear();
    // selectionModel()->clear() drops the current index as well as the selection, leaving no row,
    // reported as -1.
    QCOMPARE(window.m_pDlg->GetCurrentRow(), -1);
}

void CArrangeDlgTest::saveAnsweredNoKeepsWindow() {
    CWindowFixture window;
    StartWithFixture(window);
    // Gives the window a change, so a refused save has something it could have lost.
    window.DeleteRow(1, EMessageAnswer::Yes);
    window.m_services.m_transcript.Clear();
    window.Save("Нет");

    // Only the confirmation dialog is shown; answering "Нет" raises nothing more.
    QCOMPARE(window.m_services.m_transcript.Events(), QStringList{QString::fromUtf8("dialog Предупреждение")});
    QVERIFY(window.m_pDlg->isVisible());
    // The window stays open with its result still Rejected. Nothing is written: no output file, no
    // profile entry.
    QCOMPARE(window.m_pDlg->result(), int(QDialog::Rejected));
    QVERIFY(!window.m_workspace.Exists(QStringLiteral("pay/0412.ban")));
    QCOMPARE(window.m_services.m_profile.GetString("INI", "LastActions", "<none>"), "<none>");
    QCOMPARE(window.Rows().size(), 3);

    // A later save asks again.
    window.Save("Да");
    // Two dialogs since the clear: the refused one and this confirmed one. The confirmed save
    // closes the window as Accepted.
    QCOMPARE(window.m_services.m_transcript.Events().size(), 2);
    QVERIFY(!window.m_pDlg->isVisible());
    QCOMPARE(window.m_pDlg->result(), int(QDialog::Accepted));
}

void CArrangeDlgTest::saveWritesFileCountersAndProfile() {
    CWindowFixture window;
    // Day=12 matches the day the fixture's clock gives, so the stored counter 41 is used;
    // otherwise the stamps below would start at 000001.
    window.m_workspace.Write(QStringLiteral("Dolmant.ini"), "[Dolmant]\r\nDay=12\r\nElectrNumber=41\r\n");
    StartWithFixture(window);
    // Record 102 (index 1) is removed, so the output holds records 1, 3 and 4.
    window.DeleteRow(1, EMessageAnswer::Yes);
    window.Save("Да");

    const std::string strFile = FixtureFile();
    // The kept records are stamped 41, 42, 43 in list order, and each "№" byte is written as "N".
    QCOMPARE(window.m_workspace.Read(QStringLiteral("pay/0412.ban")),
             Stamped(RecordOf(strFile, 1), "000041") + Stamped(RecordOf(strFile, 3), "000042") +
                 Stamped(RecordOf(strFile, 4), "000043"));
    // The counter stores the next unused number: 41 plus three records gives 44.
    QCOMPARE(window.m_workspace.IniValue("Dolmant", "ElectrNumber"), "44");
    QCOMPARE(window.m_services.m_profile.GetString("INI", "LastActions", "<none>"), "1,1 ");
    // The count of records loaded (4), not the three saved.
    QCOMPARE(window.m_services.m_profile.GetInt("INI", "LastNumDocs", -1), 4);
    QCOMPARE(window.m_pDlg->result(), int(QDialog::Accepted));
    // The loaded file itself is untouched.
    QCOMPARE(window.m_workspace.Read(QStringLiteral("pay/0412.out")), strFile);
}

void CArrangeDlgTest::saveWithoutRecordsWritesNothing() {
    CWindowFixture window;
    // A profile entry from an earlier run must survive a save that has no records.
    window.m_services.m_profile.WriteString("INI", "LastActions", "3,1 ");
    window.Start();
    // Snapshot after start-up, which may already write the settings file, so only the save's own
    // writes are compared.
    const std::string strIni = window.m_workspace.Read(QStringLiteral("Dolmant.ini"));
    window.Save("Да");

    // A save without records still closes the window as Accepted, but writes no file, no counter
    // and no profile entries.
    QCOMPARE(window.m_pDlg->result(), int(QDialog::Accepted));
    QCOMPARE(window.m_workspace.Read(QStringLiteral("Dolmant.ini")), strIni);
    QCOMPARE(window.m_services.m_profile.GetString("INI", "LastActions", "<none>"), "3,1 ");
    QCOMPARE(window.m_services.m_profile.GetInt("INI", "LastNumDocs", -1), -1);
}

// Every way out: without changes it leaves at once; with changes it asks first, and "Нет" keeps the
// window and the arrangement. A change undone is no change; a new date is one, since no undo
// takes it back.
void CArrangeDlgTest::leavingWritesNothing_data() {
    QTest::addColumn<QString>("strHow");
    QTest::addColumn<QString>("strChange");
    QTest::addColumn<int>("nAnswer");
    QTest::addColumn<bool>("bLeaves");
    // Each way out is paired with the tag fragment of its row name and the keyword the test
    // dispatches on.
    const char* const ways[][2] = {{"Esc", "esc"},
                                   {"close box", "close"},
                                   {"button Отменить", "button"},
                                   {"menu Выйти без изменений", "menu"}};
    // Three rows per way: unchanged leaves at once; after a deletion, Yes leaves and No stays.
    for (const auto& [szWay, szHow] : ways) {
        const QByteArray way(szWay);
        // Cancel stands for "no answer needed": no box is expected, so the queued answer is never
        // used.
        QTest::newRow(way + ", unchanged") << szHow << "none" << int(EMessageAnswer::Cancel) << true;
        QTest::newRow(way + ", deleted, Да") << szHow << "delete" << int(EMessageAnswer::Yes) << true;
        QTest::newRow(way + ", deleted, Нет") << szHow << "delete" << int(EMessageAnswer::No) << false;
    }
    // Deleting and then undoing leaves no change, so no question is asked.
    QTest::newRow("Esc, deletion undone") << "esc" << "undone" << int(EMessageAnswer::Cancel) << true;
    // The set-date change cannot be undone, so it counts as a change and asks before leaving.
    QTest::newRow("Esc, date set, Нет") << "esc" << "date" << int(EMessageAnswer::No) << false;
    QTest::newRow("Esc, date set, Да") << "esc" << "date" << int(EMessageAnswer::Yes) << true;
}

void CArrangeDlgTest::leavingWritesNothing() {
    QFETCH(QString, strHow);
    QFETCH(QString, strChange);
    QFETCH(int, nAnswer);
    QFETCH(bool, bLeaves);
    CWindowFixture window;
    StartWithFixture(window);
    // Index 2 (record 103) is removed for both the deleted and the undone cases.
    if (strChange == "delete" || strChange == "undone")
        window.DeleteRow(2, EMessageAnswer::Yes);
    if (strChange == "undone")
        window.Button("m_btnUndo")->click();
    if (strChange == "date") {
        // Setting the date raises its own box, answered Yes here, before the leaving answer is
        // queued.
        window.m_services.m_messageBoxes.Answer(EMessageAnswer::Yes);
        window.Button("m_btnSetDate")->click();
    }
    // Order and the settings snapshot are taken after the change, so a refusal to leave must keep
    // this arrangement exactly.
    const QString strOrder = Order(window);
    const std::string strIni = window.m_workspace.Read(QStringLiteral("Dolmant.ini"));
    window.m_services.m_transcript.Clear();
    // Queued last, so it answers the leave question rather than any earlier box.
    window.m_services.m_messageBoxes.Answer(static_cast<EMessageAnswer>(nAnswer));

    if (strHow == "esc")
        QTest::keyClick(window.m_pDlg.get(), Qt::Key_Escape);
    else if (strHow == "close")
        window.m_pDlg->close();
    else if (strHow == "button")
        window.Button("m_btnCancel")->click();
    else
        window.Action("m_actCancel")->trigger();

    // "undone" and "none" count as unchanged, so they are expected to leave without a question.
    const bool bChanged = strChange == "delete" || strChange == "date";
    QCOMPARE(window.m_services.m_transcript.Events(),
             bChanged ? QStringList{QString::fromUtf8("box arrange | question | yes-no default-no | "
                                                      "Расстановка не сохранена. Выйти без сохранения?")}
                      : QStringList());
    QCOMPARE(window.m_pDlg->isVisible(), !bLeaves);
    // Leaving this way always ends as Rejected, even when the answer was Yes.
    if (bLeaves)
        QCOMPARE(window.m_pDlg->result(), int(QDialog::Rejected));
    // Whether the window left or stayed, leaving writes nothing: no output, same settings, no
    // profile entry.
    QCOMPARE(Order(window), strOrder);
    QVERIFY(!window.m_workspace.Exists(QStringLiteral("pay/0412.ban")));
    QCOMPARE(window.m_workspace.Read(QStringLiteral("Dolmant.ini")), strIni);
    QCOMPARE(window.m_services.m_profile.GetString("INI", "LastActions", "<none>"), "<none>");
}

// A failed save keeps the window and the arrangement; once the fault is cleared the same
// arrangement is saved with the numbers the failure did not use.
void CArrangeDlgTest::outputFailureKeepsTheWindowForAnotherSave() {
    CWindowFixture window;
    StartWithFixture(window);
    window.DeleteRow(2, EMessageAnswer::Yes);
    const QStringList rows = window.Rows();
    // A folder named like the output file makes opening that file fail.
    QDir(window.m_workspace.PayDir()).mkdir(QStringLiteral("0412.ban"));
    const std::string strIni = window.m_workspace.Read(QStringLiteral("Dolmant.ini"));
    window.m_services.m_transcript.Clear();
    window.Save("Да");

    // The confirmation is followed by the error naming the output file, its full path and the
    // system's reason.
    QCOMPARE(window.m_services.m_transcript.Events(),
             (QStringList{QString::fromUtf8("dialog Предупреждение"),
                          QString::fromUtf8("box Ошибка | error | ok | Не могу открыть файл 0412.ban\n%1: Is a directory")
                              .arg(window.m_workspace.PayDir() + QStringLiteral("0412.ban"))}));
    QVERIFY(window.m_pDlg->isVisible());
    QCOMPARE(window.Rows(), rows);
    // The deletion's log entry survives the failure, so the retry stores the same "2,2".
    QCOMPARE(window.Log(), QStringLiteral("2,2"));
    // No counter is written, so the numbers are not used up.
    QCOMPARE(window.m_workspace.Read(QStringLiteral("Dolmant.ini")), strIni);
    QCOMPARE(window.m_services.m_profile.GetString("INI", "LastActions", "<none>"), "<none>");
    // The busy cursor the save sets is removed again on the failure path.
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);

    // Removing the folder clears the fault for the retry.
    QVERIFY(QDir(window.m_workspace.PayDir()).rmdir(QStringLiteral("0412.ban")));
    window.m_services.m_transcript.Clear();
    window.Save("Да");
    // The retry shows only the confirmation, no error.
    QCOMPARE(window.m_services.m_transcript.Events(), QStringList{QString::fromUtf8("dialog Предупреждение")});
    QVERIFY(!window.m_pDlg->isVisible());
    QCOMPARE(window.m_pDlg->result(), int(QDialog::Accepted));
    const std::string strSaved = window.m_workspace.Read(QStringLiteral("pay/0412.ban"));
    // Three records remain after deleting one of four, each ending in a newline.
    QCOMPARE(std::count(strSaved.begin(), strSaved.end(), '\n'), 3);
    // The stamp starts at 000001, the counter the failure did not use. Three records leave
    // ElectrNumber at 4.
    QCOMPARE(strSaved.substr(1, 6), std::string("000001"));
    QCOMPARE(QString::fromStdString(window.m_workspace.IniValue("Dolmant", "ElectrNumber")), QStringLiteral("4"));
    QCOMPARE(window.m_services.m_profile.GetString("INI", "LastActions", "<none>"), "2,2 ");
}

// Leaving after a failed save, without a save that held, ends with the failed output's result.
void CArrangeDlgTest::leavingAfterAFailedSaveEndsWithItsResult() {
    CWindowFixture window;
    StartWithFixture(window);
    // The output cannot be opened, so the save below fails and the window stays.
    QDir(window.m_workspace.PayDir()).mkdir(QStringLiteral("0412.ban"));
    window.Save("Да");
    QVERIFY(window.m_pDlg->isVisible());
    QTest::keyClick(window.m_pDlg.get(), Qt::Key_Escape);
    QVERIFY(!window.m_pDlg->isVisible());
    // Escape after the failed save closes without a question, and the result is the failed-output
    // value rather than Rejected.
    QCOMPARE(window.m_pDlg->result(), CArrangeDlg::kResultOutputFailed);
}

void CArrangeDlgTest::controlsTextsAndTabOrder() {
    CWindowFixture window;
    window.Start();
    // Started with no file, so the static look is checked without any rows.
    CArrangeDlg& dlg = *window.m_pDlg;
    QCOMPARE(dlg.windowTitle(), QString::fromUtf8("Расстановка документов"));
    QVERIFY(!dlg.windowIcon().isNull());
    QVERIFY(dlg.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    // In tab order, after the list.
    const QList<std::pair<const char*, const char*>> buttons = {
        {"m_btnOK", "Со&хранить"},
        {"m_btnCancel", "От&менить"},
        {"m_btnLoadNewFile", "&Загрузить новый файл"},
        {"m_btnUndo", "&Отменить последние действие"},
        {"m_btnCopy", "&Скопировать  документы в буфер обмена"},
        {"m_btnSettings", "&Настройки"},
        {"m_btnArrangeLast", "&Расставить, как в последний раз"},
        {"m_btnDelete", "&Удалить строку"},
        {"m_btnSetDate", "Установить &текущую дату"},
    };
    // The list starts the expected chain; each button is appended in the listed order as its text
    // is checked.
    QStringList expectedOrder{QStringLiteral("m_list")};
    for (const auto& [szName, szText] : buttons) {
        // The '&' marks each button's mnemonic letter; the two spaces in the copy button's text
        // are part of what the dialog shows.
        QCOMPARE(window.Button(szName)->text(), QString::fromUtf8(szText));
        expectedOrder << QString::fromLatin1(szName);
    }
    // OK is the default button, so Enter in the dialog saves.
    QVERIFY(window.Button("m_btnOK")->isDefault());

    QStringList order;
    // Walks the focus chain from the list until it comes back to the list, keeping only widgets
    // that take Tab focus. Labels and other widgets drop out.
    QWidget* pWidget = window.List();
    do {
        if (pWidget->focusPolicy() & Qt::TabFocus)
            order << pWidget->objectName();
        pWidget = pWidget->nextInFocusChain();
    } while (pWidget != window.List());
    QCOMPARE(order, expectedOrder);
}

void CArrangeDlgTest::menuItems() {
    CWindowFixture window;
    window.Start();
    QStringList menu;
    // Flattens the menu bar into one line per item: its text, then a colon and its items if it
    // opens a menu.
    for (QAction* pBarItem : window.m_pDlg->findChild<QMenuBar*>()->actions()) {
        QString strLine = pBarItem->text();
        if (pBarItem->menu()) {
            QStringList items;
            for (QAction* pItem : pBarItem->menu()->actions())
                items << pItem->text();
            strLine += QStringLiteral(": ") + items.join(QStringLiteral(", "));
        }
        menu << strLine;
    }
    // The empty entry in the "Правка" menu is an action with no text.
    QCOMPARE(menu, (QStringList{
                       QString::fromUtf8("&Файл: &Загрузить новый файл, &Реестр в файл PDF..., &Печать реестра..., "
                                         "Выйти и &сохранить, &Выйти без изменений"),
                       QString::fromUtf8("Н&астройки"),
                       QString::fromUtf8("&Правка: &Копировать, &Отменить, &Расставить, Установить &текущую дату, "
                                         "&Удалить строку, , &Найти..., Найти &далее, Протокол &проверки")}));
    // No two items of one menu, nor two items of the bar, share a mnemonic.
    const auto mnemonics = [](const QList<QAction*>& actions) {
        QStringList letters;
        for (const QAction* pAction : actions) {
            const qsizetype nAmp = pAction->text().indexOf(QLatin1Char('&'));
            if (nAmp >= 0)
                letters << pAction->text().mid(nAmp + 1, 1).toLower();
        }
        return letters;
    };
    const QList<QAction*> bar = window.m_pDlg->findChild<QMenuBar*>()->actions();
    // The bar and its two menus, "Файл" at index 0 and "Правка" at index 2; "Настройки" at index 1
    // opens no menu.
    for (const QList<QAction*>& actions : {bar, bar[0]->menu()->actions(), bar[2]->menu()->actions()}) {
        const QStringList letters = mnemonics(actions);
        // A set of the letters is as large as the list only when no letter repeats.
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
    }
    // The shortcuts stand in the menu beside their items.
    QCOMPARE(window.Action("m_actPrintRegister")->shortcut(), QKeySequence(QKeySequence::Print));
    QCOMPARE(window.Action("m_actCheckReport")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    QCOMPARE(window.Action("m_actDelete")->shortcut(), QKeySequence(QKeySequence::Delete));
}

void CArrangeDlgTest::mnemonicsRunCommands() {
    CWindowFixture window;
    StartWithFixture(window);
    // Alt-key mnemonics only reach an active window, so the test waits until it is active before
    // sending keys.
    QApplication::setActiveWindow(window.m_pDlg.get());
    QVERIFY(QTest::qWaitForWindowActive(window.m_pDlg.get()));
    window.m_services.m_transcript.Clear();

    // "No" answers the delete question, so Alt+У asks and removes nothing before Alt+З opens the
    // chooser.
    window.m_services.m_messageBoxes.Answer(EMessageAnswer::No);
    // Alt+У presses "Удалить строку" and Alt+З presses "Загрузить новый файл", sent in that order.
    for (const QChar cLetter : {QChar(u'У'), QChar(u'З')}) {
        // The letter's code point is passed as the key code, and its lowercase form as the typed
        // text.
        QTest::sendKeyEvent(QTest::Click, window.m_pDlg.get(), static_cast<Qt::Key>(cLetter.unicode()),
                            QString(cLetter.toLower()), Qt::AltModifier);
    }
    // A mnemonic clicks its button a moment later, as a click the operator can see.
    QTRY_COMPARE(window.m_services.m_transcript.Events(),
                 (QStringList{kDeleteQuestion,
                              QString::fromUtf8("choose %1 | Файлы отправки (*.out);Все файлы (*)")
                                  .arg(window.m_workspace.PayDir())}));
}

void CArrangeDlgTest::listColumns() {
    CWindowFixture window;
    window.Start();
    QTableView* pList = window.List();
    // One selected row at a time, and a click selects the whole row.
    QCOMPARE(pList->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(pList->selectionBehavior(), QAbstractItemView::SelectRows);

    QStringList columns;
    const QAbstractItemModel* pModel = pList->model();
    const QHeaderView* pHeader = pList->horizontalHeader();
    for (int nColumn = 0; nColumn < pModel->columnCount(); ++nColumn) {
        // Only the horizontal alignment bits are compared; anything that is neither left nor right
        // is reported as "centre".
        const auto nAlign = pModel->headerData(nColumn, Qt::Horizontal, Qt::TextAlignmentRole)
                                .value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
        const char* szAlign = nAlign == Qt::AlignLeft ? "left" : nAlign == Qt::AlignRight ? "right" : "centre";
        const bool bResizable = pHeader->sectionResizeMode(nColumn) == QHeaderView::Interactive;
        columns << QStringLiteral("%1 %2 %3")
                       .arg(pModel->headerData(nColumn, Qt::Horizontal).toString(), QLatin1String(szAlign),
                            QLatin1String(bResizable ? "resizable" : "fixed"));
    }
    QCOMPARE(columns, (QStringList{QString::fromUtf8("№ left resizable"),
                                   QString::fromUtf8("Номер документа centre resizable"),
                                   QString::fromUtf8("БИК получателя centre resizable"),
                                   QString::fromUtf8("Л/С плательщика centre resizable"),
                                   QString::fromUtf8("Сумма right resizable"),
                                   QString::fromUtf8("Очередность платежа centre resizable"),
                                   QString::fromUtf8("№ п/п centre resizable")}));

    // The widths are at least those of the window as drawn up, and wide enough for each header's
    // whole text.
    const int nMargin = pHeader->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, pHeader);
    // Minimum widths of the seven columns, in the order of the header list above.
    const int designed[] = {30, 55, 80, 165, 200, 30, 32};
    for (int nColumn = 0; nColumn < pModel->columnCount(); ++nColumn) {
        const QString strHeader = pModel->headerData(nColumn, Qt::Horizontal).toString();
        const int nWidth = pHeader->sectionSize(nColumn);
        QVERIFY2(nWidth >= designed[nColumn], qPrintable(strHeader));
        // A header fits when its text width plus the style's header margin on both sides is within
        // the section.
        QVERIFY2(nWidth >= pHeader->fontMetrics().horizontalAdvance(strHeader) + 2 * nMargin,
                 qPrintable(QStringLiteral("%1: %2").arg(strHeader).arg(nWidth)));
    }
    // Five-digit line numbers, up to the 65,535th record, show whole before anything is loaded,
    // within the 2 and 3 pixels the row painting keeps free at the cell's edges.
    QVERIFY(qobject_cast<const CRowDelegate*>(pList->itemDelegate()));
    // The widest five-digit number, 65535, plus 5 pixels: 2 kept free at one edge of the cell and
    // 3 at the other.
    QVERIFY(pList->columnWidth(0) >=
            QFontMetrics(CRowDelegate::RowFont()).horizontalAdvance(QStringLiteral("65535")) + 5);
}

// QTEST_MAIN makes the application object, runs every private slot of the class, and returns the
// failure count.
QTEST_MAIN(CArrangeDlgTest)
#include "CArrangeDlgTest.moc"
