// The main window's commands over all records (date, clipboard) and its settings dialog.
#include "CWindowFixture.h"
#include "support/CDocumentSetRecords.h"

#include <QLineEdit>

#include <unistd.h>

#include <system_error>

namespace {

// The transcript line that the date question leaves, in the form "box title | icon | buttons |
// text". Each answer, including No and Cancel, leaves exactly this one entry.
const QString kDateQuestion = QString::fromUtf8(
    "box Изменение даты | question | yes-no-cancel | Вы действительно хотите изменить дату ввода "
    "операции в систему расчетов на текущую ?");

// The three amounts of the clipboard example, in this order.
std::string AmountsFile() {
    std::string strFile;
    // Amounts are 18 digits in kopecks. 12345678 shows as 123456.78, 5 as 0.05 and 0 as 0.00,
    // which are the clipboard lines the copy test expects in this order. Every record carries
    // document number 1, so only the amounts tell the rows apart.
    for (const char* szAmount : {"000000000012345678", "000000000000000005", "000000000000000000"})
        strFile += MakeRecord({{EField::DocNumber, "1"}, {EField::Amount, szAmount}});
    return strFile;
}

// An amount right-aligned in 24 characters, and the line end of text on this system.
QByteArray ClipboardLine(const char* szAmount) {
    // "123456.78" is 9 characters and gets 15 leading spaces. With the '\n', each line is 25
    // bytes, so three lines make the 75 bytes checked after the first copy.
    return QByteArray(szAmount).rightJustified(24, ' ') + '\n';
}

QByteArray ClipboardBytes(const CWindowFixture& window) {
    // The amounts and the padding are plain ASCII, so the Latin-1 bytes match the QByteArray lines
    // built by ClipboardLine.
    return window.m_services.m_clipboard.Text().toLatin1();
}

// A settings dialog step that sets the edits named in values, then clicks strButton.
CScriptedDialogRunner::Step EditSettings(const QList<std::pair<const char*, QString>>& values,
                                         const char* szButton) {
    // The step copies the list of values and keeps only the button pointer. Callers pass string
    // literals, which live for the whole run. Edits are looked up by object name, so a name must
    // match a child of the dialog.
    return [values, szButton](QDialog& dlg) {
        for (const auto& [szEdit, strValue] : values)
            dlg.findChild<QLineEdit*>(QString::fromLatin1(szEdit))->setText(strValue);
        dlg.findChild<QPushButton*>(QString::fromLatin1(szButton))->click();
    };
}

}  // namespace

class CArrangeDlgRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("arrange")); }

    void setCurrentDate_data();
    void setCurrentDate();
    void setCurrentDateOnEmptyList();
    void clipboardHoldsAmountsInRowOrder();
    void clipboardOfEmptyListKeepsWhatItHeld();
    void settingsSavedTakeEffectAtOnce();
    void settingsCancelledChangeNothing();
    void settingsWriteFailureReportedValuesKept_data();
    void settingsWriteFailureReportedValuesKept();
};

// Two records with an entry date and one of 12 bytes, which has room for three of its characters.
void CArrangeDlgRecordsTest::setCurrentDate_data() {
    QTest::addColumn<int>("nAnswer");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("strDate");  // empty: the records stay as they were
    // The expected text is day, month and year with leading zeros: 1 March 2006 gives "01032006".
    QTest::newRow("yes") << int(EMessageAnswer::Yes) << QDate(2006, 3, 1) << "01032006";
    QTest::newRow("yes, two-digit day and month") << int(EMessageAnswer::Yes) << QDate(2024, 12, 31)
                                                  << "31122024";
    // The No and Cancel rows expect the same single question in the transcript but leave every
    // record byte for byte as it was.
    QTest::newRow("no") << int(EMessageAnswer::No) << QDate(2006, 3, 1) << "";
    QTest::newRow("cancel") << int(EMessageAnswer::Cancel) << QDate(2006, 3, 1) << "";
}

void CArrangeDlgRecordsTest::setCurrentDate() {
    QFETCH(int, nAnswer);
    QFETCH(QDate, today);
    QFETCH(QString, strDate);
    // The entry date sits at offset 7 for 8 bytes; this record holds "12042024" there.
    const std::string strFirst = MakeRecord({{EField::DocNumber, "101"}, {EField::EntryDate, "12042024"}});
    // A 12-byte record: 10 characters and CR LF. Only offsets 7 to 9 lie before the line end, so
    // only 3 date characters fit.
    const std::string strShort = "1234567890\r\n";
    const std::string strFull = MakeRecord({{EField::DocNumber, "103"}, {EField::EntryDate, "30121999"}},
                                           kFullRecordLength);
    CWindowFixture window;
    // The window starts on a file holding the three records back to back, so the writer must find
    // each record's end by itself.
    window.StartWith(QStringLiteral("0412.out"), strFirst + strShort + strFull);
    // The date written comes from the fixture clock, not the real date.
    window.m_services.m_clock.SetToday(today);
    // Cleared so that only what the button click causes is compared.
    window.m_services.m_transcript.Clear();
    const QStringList rowsBefore = window.Rows();
    // The reply is queued before the click and taken by the next message box.
    window.m_services.m_messageBoxes.Answer(static_cast<EMessageAnswer>(nAnswer));
    window.Button("m_btnSetDate")->click();

    std::vector<std::string> expected{strFirst, strShort, strFull};
    if (!strDate.isEmpty()) {
        const std::string strNew = strDate.toStdString();
        expected[0].replace(7, 8, strNew);
        // The short record gets only the first three characters. For "01032006" it becomes
        // "1234567010\r\n", and its line end stays in place.
        expected[1].replace(7, 3, strNew.substr(0, 3));
        expected[2].replace(7, 8, strNew);
    }
    // The question is asked once for all three records, not once per record.
    QCOMPARE(window.m_services.m_transcript.Events(), QStringList{kDateQuestion});
    QCOMPARE(Records(window.Documents()), expected);
    // The rows on screen do not change, although the records under them do.
    QCOMPARE(window.Rows(), rowsBefore);
    // The log is untouched: undo cannot bring the former dates back.
    QCOMPARE(window.Log(), QString());
    // The button state string must be the same after the command as the fixture had it, whatever
    // the answer.
    QCOMPARE(window.Enabled(), QStringLiteral("1 1 0"));
}

void CArrangeDlgRecordsTest::setCurrentDateOnEmptyList() {
    CWindowFixture window;
    window.Start();
    window.m_services.m_transcript.Clear();
    window.m_services.m_messageBoxes.Answer(EMessageAnswer::Yes);
    // The menu item is used here instead of the button. With no records it still asks the
    // question, and answering Yes leaves the list empty.
    window.Action("m_actSetDate")->trigger();
    QCOMPARE(window.m_services.m_transcript.Events(), QStringList{kDateQuestion});
    QCOMPARE(window.Documents().RowCount(), 0);
}

void CArrangeDlgRecordsTest::clipboardHoldsAmountsInRowOrder() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), AmountsFile());
    window.m_services.m_transcript.Clear();
    window.Button("m_btnCopy")->click();
    // A copy leaves exactly one transcript entry, whatever the number of rows.
    QCOMPARE(window.m_services.m_transcript.Events(), QStringList{QStringLiteral("clipboard set")});
    QCOMPARE(ClipboardBytes(window),
             ClipboardLine("123456.78") + ClipboardLine("0.05") + ClipboardLine("0.00"));
    // Three lines of 25 bytes each.
    QCOMPARE(ClipboardBytes(window).size(), 75);

    // After a deletion and a move the menu item copies the rows as they now stand.
    window.DeleteRow(1, EMessageAnswer::Yes);
    // After DeleteRow(1) removed 0.05, index 1 holds 0.00. The dialog's number is a 1-based
    // position, so typing 1 moves that row to the top.
    window.ClickRow(1);
    window.m_services.m_dialogs.Then([](QDialog& dlg) {
        dlg.findChild<QLineEdit*>(QStringLiteral("m_editNumber"))->setText(QStringLiteral("1"));
        dlg.findChild<QPushButton*>(QStringLiteral("m_btnOK"))->click();
    });
    // Space on the list opens the move dialog, which the step queued above answers.
    QTest::keyClick(window.List(), Qt::Key_Space);
    window.Action("m_actCopy")->trigger();
    // The copy follows the rows as they now stand: 0.00 first, then 123456.78, with the deleted
    // amount gone.
    QCOMPARE(ClipboardBytes(window), ClipboardLine("0.00") + ClipboardLine("123456.78"));
}

void CArrangeDlgRecordsTest::clipboardOfEmptyListKeepsWhatItHeld() {
    CWindowFixture window;
    window.Start();
    window.m_services.m_transcript.Clear();
    window.Button("m_btnCopy")->click();
    window.Action("m_actCopy")->trigger();
    // Neither the button nor the menu item touches the clipboard on an empty list, so no entry is
    // recorded.
    QCOMPARE(window.m_services.m_transcript.Events(), QStringList());
    // The clipboard still holds the text it had at the start, so an empty copy does not clear it.
    QCOMPARE(window.m_services.m_clipboard.Text(), QStringLiteral("held before"));
}

// "Сохранить" writes all eight keys; the folder and the extensions serve the very next load and
// save, while a directory file picked with "Найти" waits for the next start.
void CArrangeDlgRecordsTest::settingsSavedTakeEffectAtOnce() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), AmountsFile());
    QDir(window.m_workspace.StartDir()).mkdir(QStringLiteral("other"));
    const QString strOther = window.m_workspace.StartDir() + QStringLiteral("other/");
    // Write returns the full path of the file it made. The CODVAL key must later hold exactly this
    // path.
    const QString strCodVal = window.m_workspace.Write(QStringLiteral("other/CODVAL.NSI"), "810\r\n");
    // The next file chooser, opened by the Browse button, answers with this file.
    window.m_services.m_fileChooser.Choose(strCodVal);
    // A single step does both clicks on the same dialog. The edits are typed before the Browse
    // click and again before OK, so OK stores the four typed values together with the chosen file.
    window.m_services.m_dialogs.Then([&](QDialog& dlg) {
        EditSettings({{"m_editPathOut", strOther},
                      {"m_editExtFromRs", QStringLiteral("txt")},
                      {"m_editExtToKonva", QStringLiteral("kon")}},
                     "m_btnBrowseCodVal")(dlg);
        EditSettings({{"m_editPathOut", strOther},
                      {"m_editExtFromRs", QStringLiteral("txt")},
                      {"m_editExtToKonva", QStringLiteral("kon")},
                      {"m_editSendUser", QStringLiteral("MCI")}},
                     "m_btnOK")(dlg);
    });
    window.m_services.m_transcript.Clear();
    window.Button("m_btnSettings")->click();

    QStringList keys;
    // The eight keys are read in a fixed order as "key=value". BS20, ZAKS and BIK were not
    // touched, so each must be stored as empty.
    for (const auto& [szSection, szKey] :
         {std::pair{"Dolmant", "PathOut"}, {"Dolmant", "ExtFromRs"}, {"Dolmant", "ExtToKonva"},
          {"Dolmant", "SendUser"}, {"NSI", "CodVal"}, {"NSI", "BS20"}, {"NSI", "ZAKS"}, {"NSI", "BIK"}})
        keys << QStringLiteral("%1=%2").arg(szKey, QString::fromStdString(window.m_workspace.IniValue(szSection, szKey)));
    QCOMPARE(keys, (QStringList{"PathOut=" + strOther, "ExtFromRs=txt", "ExtToKonva=kon", "SendUser=MCI",
                                "CodVal=" + strCodVal, "BS20=", "ZAKS=", "BIK="}));

    // The rows on screen stay; the next load opens in the new folder on the new extension.
    QCOMPARE(window.Rows().size(), 3);
    // A file with the new extension in the new folder. The chooser below must open there with a
    // *.txt filter.
    window.m_workspace.Write(QStringLiteral("other/0501.txt"), MakeRecord({{EField::DocNumber, "999"}}));
    window.m_services.m_fileChooser.Choose(strOther + QStringLiteral("0501.txt"));
    window.Action("m_actLoadNewFile")->trigger();
    window.Save("Да");
    // The transcript holds four entries: the settings dialog; the CODVAL browse, starting in the
    // payment folder without its trailing slash; the load chooser, already on the new folder and
    // extension; and the warning from the save.
    QCOMPARE(window.m_services.m_transcript.Events(),
             (QStringList{QString::fromUtf8("dialog Настройки"),
                          QString::fromUtf8("choose %1 | Файлы NSI (*.nsi);Все файлы (*.*)")
                              .arg(window.m_workspace.PayDir().chopped(1)),
                          QString::fromUtf8("choose %1 | Файлы отправки (*.txt);Все файлы (*)").arg(strOther),
                          QString::fromUtf8("dialog Предупреждение")}));
    // The save uses the new outgoing extension right away: 0501.txt is written as 0501.kon.
    QVERIFY(window.m_workspace.Exists(QStringLiteral("other/0501.kon")));
}

void CArrangeDlgRecordsTest::settingsCancelledChangeNothing() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), AmountsFile());
    // The settings file is kept byte for byte so that a cancel can be shown to write nothing.
    const std::string strIni = window.m_workspace.Read(QStringLiteral("Dolmant.ini"));
    // The BIK browse is answered with an empty file. Even a picked file must be dropped when the
    // dialog is cancelled.
    window.m_services.m_fileChooser.Choose(window.m_workspace.Write(QStringLiteral("BIC20.NSI"), ""));
    window.m_services.m_dialogs.Then([](QDialog& dlg) {
        EditSettings({{"m_editExtFromRs", QStringLiteral("txt")}, {"m_editExtToKonva", QStringLiteral("kon")}},
                     "m_btnBrowseBIK")(dlg);
        EditSettings({{"m_editExtFromRs", QStringLiteral("txt")}, {"m_editExtToKonva", QStringLiteral("kon")}},
                     "m_btnCancel")(dlg);
    });
    window.Action("m_actSettings")->trigger();
    // Nothing typed or browsed reaches the settings file after Cancel.
    QCOMPARE(window.m_workspace.Read(QStringLiteral("Dolmant.ini")), strIni);

    window.m_services.m_transcript.Clear();
    // With the chooser cancelled, the load keeps 0412.out open. The chooser entry still shows
    // which folder and filter it offered.
    window.m_services.m_fileChooser.Cancel();
    window.Button("m_btnLoadNewFile")->click();
    window.Save("Да");
    // The chooser still opens in the payment folder with the *.out filter, so the typed "txt"
    // never took effect.
    QCOMPARE(window.m_services.m_transcript.Events(),
             (QStringList{QString::fromUtf8("choose %1 | Файлы отправки (*.out);Все файлы (*)")
                              .arg(window.m_workspace.PayDir()),
                          QString::fromUtf8("dialog Предупреждение")}));
    // The save still uses the old outgoing extension, ban.
    QVERIFY(window.m_workspace.Exists(QStringLiteral("pay/0412.ban")));
}

// How Dolmant.ini is made unwritable after the start: "gone" moves the start-up directory away
// while the dialog stores (and back after), "folder" puts a folder in its place, "read-only" takes
// its write permission (which binds every user but root).
void CArrangeDlgRecordsTest::settingsWriteFailureReportedValuesKept_data() {
    QTest::addColumn<QString>("strFault");
    QTest::addColumn<int>("nError");
    // The error is carried as the int of a std::errc and turned back into the system's message
    // text when the expected box is built.
    QTest::newRow("vanished") << "gone" << int(std::errc::no_such_file_or_directory);
    QTest::newRow("folder in its place") << "folder" << int(std::errc::is_a_directory);
    QTest::newRow("read-only") << "read-only" << int(std::errc::permission_denied);
}

// The operator hears that the settings file was not written, with its path and the reason; the
// values of the dialog still serve the rest of the run, as the operator typed them.
void CArrangeDlgRecordsTest::settingsWriteFailureReportedValuesKept() {
    QFETCH(QString, strFault);
    QFETCH(int, nError);
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), AmountsFile());
    // The full path that the error box must name.
    const QString strIni = window.m_workspace.StartDir() + QStringLiteral("Dolmant.ini");
    // The start directory without its trailing slash, which is the form the renames below need.
    const QString strStart = window.m_workspace.StartDir().chopped(1);
    // Removed first so that a folder can take the name and the "gone" case starts without the
    // file.
    QFile::remove(strIni);
    if (strFault == QLatin1String("folder")) {
        QVERIFY(QDir(window.m_workspace.StartDir()).mkdir(QStringLiteral("Dolmant.ini")));
    } else if (strFault == QLatin1String("read-only")) {
        // Root ignores the missing write permission, so for root the write would succeed and there
        // would be nothing to test.
        if (::geteuid() == 0)
            QSKIP("root writes a file without write permission");
        window.m_workspace.Write(QStringLiteral("Dolmant.ini"), "[Dolmant]\r\n");
        // Owner read only, which also takes away the owner's write permission.
        QVERIFY(QFile::setPermissions(strIni, QFileDevice::ReadOwner));
    }
    QDir(window.m_workspace.StartDir()).mkdir(QStringLiteral("other"));
    const QString strOther = window.m_workspace.StartDir() + QStringLiteral("other/");
    window.m_services.m_dialogs.Then([&](QDialog& dlg) {
        // The rename happens inside the dialog step, after the dialog has opened but before OK
        // stores, so the file can no longer be written at the moment it is saved.
        if (strFault == QLatin1String("gone"))
            QVERIFY(QDir().rename(strStart, strStart + QStringLiteral("-moved")));
        EditSettings({{"m_editPathOut", strOther},
                      {"m_editExtFromRs", QStringLiteral("txt")},
                      {"m_editExtToKonva", QStringLiteral("kon")}},
                     "m_btnOK")(dlg);
    });
    window.m_services.m_transcript.Clear();
    window.Button("m_btnSettings")->click();
    if (strFault == QLatin1String("gone")) {
        QVERIFY(QDir().rename(strStart + QStringLiteral("-moved"), strStart));
        // The process's current directory moved along with the renamed directory, so it is set
        // again by path to the restored directory.
        QDir::setCurrent(strStart);
    }

    // For example, permission_denied yields the system's own "Permission denied" text, which the
    // box must show after the path.
    const QString strReason = QString::fromStdString(std::make_error_code(std::errc(nError)).message());
    QCOMPARE(window.m_services.m_transcript.Events(),
             (QStringList{QString::fromUtf8("dialog Настройки"),
                          QString::fromUtf8("box Ошибка | error | ok | Не могу записать файл %1\n%2")
                              .arg(strIni, strReason)}));
    // A failed write leaves no regular file behind. Only the read-only case keeps the file it
    // started with.
    QVERIFY(!QFileInfo(strIni).isFile() || strFault == QLatin1String("read-only"));

    window.m_workspace.Write(QStringLiteral("other/0501.txt"), MakeRecord({{EField::DocNumber, "999"}}));
    window.m_services.m_fileChooser.Choose(strOther + QStringLiteral("0501.txt"));
    window.m_services.m_transcript.Clear();
    window.Action("m_actLoadNewFile")->trigger();
    // The load chooser opens in the new folder with the new extension, even though neither was
    // stored.
    QCOMPARE(window.m_services.m_transcript.Events(),
             (QStringList{QString::fromUtf8("choose %1 | Файлы отправки (*.txt);Все файлы (*)").arg(strOther)}));
    // The save name is computed directly from the current arrangement rather than by saving. It
    // carries the kon extension that was kept in memory.
    QCOMPARE(CSaveCommand(window.m_pDlg->Context(), [] { return 1; }).ArrangedName(window.m_pDlg->Arrangement()).m_strName, std::string("0501.kon"));
}

QTEST_MAIN(CArrangeDlgRecordsTest)
#include "CArrangeDlgRecordsTest.moc"
