// The main window's arranging: rows moved through the number dialog, replay of the stored
// arrangement, and undo of both.
#include "CWindowFixture.h"

#include <QLineEdit>
#include <QMenuBar>

namespace {

// nRows records with the document numbers 101, 102, ..., the amounts 1.00, 2.00, ... and the
// entry date 12.04.2024, none failing a check.
std::string NumberedFile(int nRows) {
    std::string strFile;
    for (int i = 1; i <= nRows; ++i) {
        const std::string strAmount = std::to_string(100 * i);
        strFile += MakeRecord({{EField::DocNumber, std::to_string(100 + i)},
                               {EField::EntryDate, "12042024"},
                               {EField::Amount, std::string(18 - strAmount.size(), '0') + strAmount}});
    }
    return strFile;
}

// A number dialog step: types strText over the selected 1 (an empty text deletes it) and presses
// "Применить".
CScriptedDialogRunner::Step TypeAndApply(const QString& strText) {
    return [strText](QDialog& dlg) {
        QLineEdit* pEdit = dlg.findChild<QLineEdit*>(QStringLiteral("m_editNumber"));
        if (strText.isEmpty())
            QTest::keyClick(pEdit, Qt::Key_Delete);
        else
            QTest::keyClicks(pEdit, strText);
        dlg.findChild<QPushButton*>(QStringLiteral("m_btnOK"))->click();
    };
}

QString Box(const char* szCaption, const char* szIcon, const char* szButtons, const char* szText) {
    return QStringLiteral("box %1 | %2 | %3 | %4")
        .arg(QString::fromUtf8(szCaption), QLatin1String(szIcon), QLatin1String(szButtons),
             QString::fromUtf8(szText));
}

QString OutOfBounds() {
    return Box("Внимание !", "information", "ok", "Значение должно находиться в разумных пределах!");
}
const char* const kUnknownOrigin = "Когда и для какого файла сохранена прошлая расстановка, неизвестно.";

// The replay question: where the arrangement came from, what the replay would do, and "Нет" the
// default.
QString ReplayQuestionBox(const char* szEffect, const char* szOrigin = kUnknownOrigin) {
    const std::string strText = std::string(szOrigin) + "\n\n" + szEffect + "\n\nВы уверены ?";
    return Box("arrange", "warning", "yes-no default-no", strText.c_str());
}
QString NothingStoredBox() {
    return Box("Предупреждение", "warning", "ok", "В последний раз никаких действий произведено не было !");
}
QString CountBox() {
    return Box("Предупреждение", "warning", "ok",
               "Количество документов не соответствует количеству документов в прошлый раз !");
}
QString NotFittingBox() {
    return Box("Предупреждение", "warning", "ok", "Прошлая расстановка не подходит к этому файлу!");
}

// A window on a file of nRows numbered records, with the stored arrangement strLastActions (none
// when null) and count nLastNumDocs (none when negative), and an empty transcript.
void StartWithStored(CWindowFixture& window, int nRows, const QString& strLastActions, int nLastNumDocs) {
    if (!strLastActions.isNull())
        window.m_services.m_profile.WriteString("INI", "LastActions", strLastActions.toStdString());
    if (nLastNumDocs >= 0)
        window.m_services.m_profile.WriteInt("INI", "LastNumDocs", nLastNumDocs);
    window.StartWith(QStringLiteral("0412.out"), NumberedFile(nRows));
    window.m_services.m_transcript.Clear();
}

}  // namespace

class CArrangeDlgArrangeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("arrange")); }

    void numberDialogForTheWindowsRows();
    void moveWithNumberDialog_data();
    void moveWithNumberDialog();
    void doubleClickAnywhereOpensForCurrentRow();
    void noCurrentRowOpensNothing();
    void otherKeysOpenNothing();
    void undoOfMoveSelectsMovedRowAgain();
    void replayMovesAndDeletes();
    void replayQuestionNamesTheSavedFileAndItsDeletions();
    void replayThenUndoGivesLoadedOrder();
    void replayRefused_data();
    void replayRefused();
    void secondReplayFromMenu();
    void replayKeepsSelectionWithItsRecord_data();
    void replayKeepsSelectionWithItsRecord();
    void replayDeletingEveryRow();
};

// The dialog opens under the window's menu bar at its left edge, with 1 selected and the arrows
// running from 1 to the row count: down from 1 wraps to 7. Where it would cover the row it moves,
// the first row, it opens just below that row instead.
void CArrangeDlgArrangeTest::numberDialogForTheWindowsRows() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), NumberedFile(7));
    QString strSeen;
    QRect rcDialog;
    const auto look = [&](QDialog& dlg) {
        QLineEdit* pEdit = dlg.findChild<QLineEdit*>(QStringLiteral("m_editNumber"));
        strSeen = pEdit->selectedText();
        QTest::keyClick(pEdit, Qt::Key_Down);
        strSeen += QLatin1Char(' ') + pEdit->text();
        rcDialog = dlg.frameGeometry();
        QTest::keyClick(&dlg, Qt::Key_Escape);
    };
    const auto rowOnScreen = [&window](int nRow) {
        const QRect rcCell = window.List()->visualRect(window.List()->model()->index(nRow, 0));
        return QRect(window.List()->viewport()->mapToGlobal(QPoint(0, rcCell.top())),
                     QSize(window.List()->viewport()->width(), rcCell.height()));
    };
    window.ClickRow(6);
    window.m_services.m_dialogs.Then(look);
    QTest::keyClick(window.List(), Qt::Key_Space);
    QCOMPARE(strSeen, QStringLiteral("1 7"));
    const QWidget* pMenuBar = window.m_pDlg->findChild<QMenuBar*>();
    QCOMPARE(rcDialog.topLeft(), window.m_pDlg->mapToGlobal(QPoint(0, pMenuBar->height())));
    QVERIFY(!rcDialog.intersects(rowOnScreen(6)));

    window.ClickRow(0);
    window.m_services.m_dialogs.Then(look);
    QTest::keyClick(window.List(), Qt::Key_Space);
    QCOMPARE(rcDialog.top(), rowOnScreen(0).bottom() + 1);
    QCOMPARE(rcDialog.left(), window.m_pDlg->mapToGlobal(QPoint(0, 0)).x());
    QCOMPARE(window.Log(), QString());
}

// Five rows, the row at nCurRow current, Space, strTyped and "Применить". A failed check keeps
// the dialog open until the step ends, which leaves it as a cancel would.
void CArrangeDlgArrangeTest::moveWithNumberDialog_data() {
    QTest::addColumn<int>("nCurRow");
    QTest::addColumn<QString>("strTyped");  // null: "Отменить"
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("strOrder");
    QTest::addColumn<QString>("strLog");
    QTest::addColumn<QString>("strEnabled");

    QTest::newRow("second row to 4") << 1 << "4" << QStringList{} << "1 *3 4 2 5" << "3,1" << "1 1 1";
    QTest::newRow("fourth row to 1") << 3 << "1" << QStringList{} << "4 1 2 *3 5" << "0,3" << "1 1 1";
    QTest::newRow("last row to 5 is its own") << 4 << "5" << QStringList{} << "1 2 3 4 *5" << "" << "1 1 0";
    QTest::newRow("own position") << 2 << "3" << QStringList{} << "1 2 *3 4 5" << "" << "1 1 0";
    QTest::newRow("cancel") << 1 << QString() << QStringList{} << "1 *2 3 4 5" << "" << "1 1 0";
    QTest::newRow("row count + 1") << 1 << "6" << QStringList{OutOfBounds()} << "1 *2 3 4 5" << ""
                                   << "1 1 0";
    QTest::newRow("0") << 1 << "0"
                       << QStringList{Box("arrange", "warning", "ok",
                                          "Введите целое число от 1 до 32767."),
                                      OutOfBounds()}
                       << "1 *2 3 4 5" << "" << "1 1 0";
    QTest::newRow("empty") << 1 << ""
                           << QStringList{Box("arrange", "warning", "ok", "Введите целое число."),
                                          OutOfBounds()}
                           << "1 *2 3 4 5" << "" << "1 1 0";
}

void CArrangeDlgArrangeTest::moveWithNumberDialog() {
    QFETCH(int, nCurRow);
    QFETCH(QString, strTyped);
    QFETCH(QStringList, messages);
    QFETCH(QString, strOrder);
    QFETCH(QString, strLog);
    QFETCH(QString, strEnabled);
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), NumberedFile(5));
    // On the amount, whose text begins with blanks: Space must not search the list for a blank.
    const QModelIndex amount = window.List()->model()->index(nCurRow, int(EDocumentColumn::Amount));
    QTest::mouseClick(window.List()->viewport(), Qt::LeftButton, {},
                      window.List()->visualRect(amount).center());
    window.m_services.m_transcript.Clear();
    window.m_services.m_dialogs.Then(strTyped.isNull()
                                         ? CScriptedDialogRunner::Click(QString::fromUtf8("Отменить"))
                                         : TypeAndApply(strTyped));
    QTest::keyClick(window.List(), Qt::Key_Space);

    // The caption names the row's document and line: here document 101 stands on line 1.
    QStringList expected{QString::fromUtf8("dialog Перемещение документа № %1 (строка %2)")
                             .arg(101 + nCurRow)
                             .arg(nCurRow + 1)};
    expected << messages;
    QCOMPARE(window.m_services.m_transcript.Events(), expected);
    QCOMPARE(window.Order(), strOrder);
    QCOMPARE(window.Log(), strLog);
    QCOMPARE(window.Enabled(), strEnabled);
    // The selected row is also the focused one, the row the next Space works on.
    QCOMPARE(window.m_pDlg->GetCurrentRow(), nCurRow);
    QCOMPARE(window.List()->currentIndex().row(), nCurRow);
}

// The row comes from the list's current row, not from where the double click landed.
void CArrangeDlgArrangeTest::doubleClickAnywhereOpensForCurrentRow() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), NumberedFile(5));
    window.m_services.m_dialogs.Then(TypeAndApply(QStringLiteral("5")));
    const QRect rcRow = window.List()->visualRect(window.List()->model()->index(1, 2));
    QTest::mouseDClick(window.List()->viewport(), Qt::LeftButton, {}, rcRow.center());
    QCOMPARE(window.Order(), QStringLiteral("1 *3 4 5 2"));

    window.m_services.m_dialogs.Then(TypeAndApply(QStringLiteral("1")));
    const QRect rcLast = window.List()->visualRect(window.List()->model()->index(4, 2));
    QTest::mouseDClick(window.List()->viewport(), Qt::LeftButton, {},
                       QPoint(rcLast.center().x(), rcLast.bottom() + 5));
    QCOMPARE(window.Order(), QStringLiteral("3 *1 4 5 2"));
    QCOMPARE(window.Log(), QStringLiteral("4,1 0,1"));
}

void CArrangeDlgArrangeTest::noCurrentRowOpensNothing() {
    CWindowFixture window;
    window.Start();
    window.m_services.m_transcript.Clear();
    QTest::keyClick(window.List(), Qt::Key_Space);
    QCOMPARE(window.m_services.m_transcript.Events(), QStringList());

    window.m_workspace.Write(QStringLiteral("pay/0412.out"), NumberedFile(3));
    window.m_services.m_fileChooser.Choose(window.m_workspace.PayDir() + "0412.out");
    window.Button("m_btnLoadNewFile")->click();
    window.List()->selectionModel()->clear();
    window.m_services.m_transcript.Clear();
    QTest::keyClick(window.List(), Qt::Key_Space);
    const QRect rcLast = window.List()->visualRect(window.List()->model()->index(2, 2));
    QTest::mouseDClick(window.List()->viewport(), Qt::LeftButton, {},
                       QPoint(rcLast.center().x(), rcLast.bottom() + 5));
    QCOMPARE(window.m_services.m_transcript.Events(), QStringList());
    QCOMPARE(window.Documents().CurRow(), -1);
}

void CArrangeDlgArrangeTest::otherKeysOpenNothing() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), NumberedFile(3));
    window.m_services.m_transcript.Clear();
    for (const Qt::Key nKey : {Qt::Key_Down, Qt::Key_Insert, Qt::Key_F2})
        QTest::keyClick(window.List(), nKey);
    QCOMPARE(window.m_services.m_transcript.Events(), QStringList());
    QCOMPARE(window.Order(), QStringLiteral("1 *2 3"));
}

// The number dialog leaves the old index current, and that is where undo puts the moved row back.
void CArrangeDlgArrangeTest::undoOfMoveSelectsMovedRowAgain() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), NumberedFile(5));
    window.ClickRow(3);
    window.m_services.m_dialogs.Then(TypeAndApply(QStringLiteral("2")));
    QTest::keyClick(window.List(), Qt::Key_Space);
    QCOMPARE(window.Order(), QStringLiteral("1 4 2 *3 5"));

    window.Button("m_btnUndo")->click();
    QCOMPARE(window.Order(), QStringLiteral("1 2 3 *4 5"));
    QCOMPARE(window.Log(), QString());
    QCOMPARE(window.Enabled(), QStringLiteral("1 1 0"));
}

void CArrangeDlgArrangeTest::replayMovesAndDeletes() {
    CWindowFixture window;
    StartWithStored(window, 8, QStringLiteral("5,2,7,7 "), 8);
    window.m_services.m_messageBoxes.Answer(EMessageAnswer::Yes);
    window.Button("m_btnArrangeLast")->click();

    QCOMPARE(window.m_services.m_transcript.Events(),
             QStringList{ReplayQuestionBox("Удаляемые документы (1):\n№ 108 от 12.04.2024, сумма 8.00\n"
                                           "Перемещений: 1.")});
    // The deletion of the last row left the new last row current.
    QCOMPARE(window.Order(), QStringLiteral("1 2 4 5 6 3 *7"));
    QCOMPARE(window.Log(), QStringLiteral("5,2 7,7"));
    QCOMPARE(window.Enabled(), QStringLiteral("0 1 1"));
    // The deleted record waits on the deletion stack: undo brings it back.
    window.Button("m_btnUndo")->click();
    QCOMPARE(window.Order().remove(QLatin1Char('*')), QStringLiteral("1 2 4 5 6 3 7 8"));
}

// Yesterday's arrangement on today's file of the same size: the question names yesterday's file
// and day and the document the replay would delete; "Нет", the default, changes nothing.
void CArrangeDlgArrangeTest::replayQuestionNamesTheSavedFileAndItsDeletions() {
    CWindowFixture yesterday;
    yesterday.m_services.m_clock.SetToday(QDate(2024, 4, 11));
    yesterday.StartWith(QStringLiteral("0411.out"), NumberedFile(4));
    yesterday.DeleteRow(2, EMessageAnswer::Yes);
    yesterday.Save("Да");
    QVERIFY(!yesterday.m_pDlg->isVisible());

    CWindowFixture today;
    const CMemoryProfileStore& saved = yesterday.m_services.m_profile;
    for (const char* szEntry : {"LastActions", "LastFileName", "LastSaveDate"})
        today.m_services.m_profile.WriteString("INI", szEntry, saved.GetString("INI", szEntry, "<none>"));
    today.m_services.m_profile.WriteInt("INI", "LastNumDocs", saved.GetInt("INI", "LastNumDocs", -1));
    today.StartWith(QStringLiteral("0412.out"), NumberedFile(4));
    today.m_services.m_transcript.Clear();
    const QStringList rows = today.Rows();
    today.m_services.m_messageBoxes.Answer(EMessageAnswer::No);
    today.Button("m_btnArrangeLast")->click();

    QCOMPARE(today.m_services.m_transcript.Events(),
             QStringList{ReplayQuestionBox("Удаляемые документы (1):\n№ 103 от 12.04.2024, сумма 3.00\n"
                                           "Перемещений: 0.",
                                           "Прошлая расстановка сохранена 11.04.2024 для файла 0411.out")});
    QCOMPARE(today.Rows(), rows);
    QCOMPARE(today.Log(), QString());
    QCOMPARE(today.Enabled(), QStringLiteral("1 1 0"));
}

void CArrangeDlgArrangeTest::replayThenUndoGivesLoadedOrder() {
    CWindowFixture window;
    StartWithStored(window, 8, QStringLiteral("5,2,0,0,6,1,3,3,2,5 "), 8);
    window.m_services.m_messageBoxes.Answer(EMessageAnswer::Yes);
    window.Action("m_actArrangeLast")->trigger();
    QCOMPARE(window.Order().remove(QLatin1Char('*')), QStringLiteral("2 5 4 6 7 8"));

    for (int i = 0; i < 5; ++i)
        window.Button("m_btnUndo")->click();
    QCOMPARE(window.Order().remove(QLatin1Char('*')), QStringLiteral("1 2 3 4 5 6 7 8"));
    QCOMPARE(window.Log(), QString());
    // Every record is a row again: none is left on the deletion stack.
    QCOMPARE(window.Documents().RowCount(), 8);
    QCOMPARE(window.Enabled(), QStringLiteral("0 1 0"));
    // The log is empty: the menu item does nothing more.
    window.Action("m_actUndo")->trigger();
    QCOMPARE(window.Order().remove(QLatin1Char('*')), QStringLiteral("1 2 3 4 5 6 7 8"));
}

// Nothing is replayed in any of these cases, and the button stays as it was.
void CArrangeDlgArrangeTest::replayRefused_data() {
    QTest::addColumn<int>("nRows");
    QTest::addColumn<QString>("strLastActions");  // null: not stored
    QTest::addColumn<int>("nLastNumDocs");        // negative: not stored
    QTest::addColumn<int>("nAnswer");
    QTest::addColumn<QStringList>("messages");

    const int nNone = int(EMessageAnswer::Ok);
    QTest::newRow("nothing stored") << 8 << QString() << -1 << nNone << QStringList{NothingStoredBox()};
    QTest::newRow("empty text") << 8 << "" << 8 << nNone << QStringList{NothingStoredBox()};
    QTest::newRow("10 rows, 11 stored") << 10 << "1,0 " << 11 << nNone << QStringList{CountBox()};
    QTest::newRow("count not stored") << 8 << "1,0 " << -1 << nNone << QStringList{CountBox()};
    QTest::newRow("answered no") << 8 << "1,0 " << 8 << int(EMessageAnswer::No)
                                 << QStringList{ReplayQuestionBox("Удаляемых документов нет.\nПеремещений: 1.")};
    QTest::newRow("a row that does not exist") << 8 << "1,0,8,2 " << 8 << nNone << QStringList{NotFittingBox()};
    QTest::newRow("a row gone by an earlier deletion") << 8 << "7,7,7,0 " << 8 << nNone
                                                       << QStringList{NotFittingBox()};
    QTest::newRow("stored count 0 with a log, empty file") << 0 << "1,0 " << 0 << nNone
                                                           << QStringList{NotFittingBox()};
    QTest::newRow("digits too long for a row") << 8 << "1,99999999999999999999 " << 8 << nNone
                                               << QStringList{NotFittingBox()};
}

void CArrangeDlgArrangeTest::replayRefused() {
    QFETCH(int, nRows);
    QFETCH(QString, strLastActions);
    QFETCH(int, nLastNumDocs);
    QFETCH(int, nAnswer);
    QFETCH(QStringList, messages);
    CWindowFixture window;
    StartWithStored(window, nRows, strLastActions, nLastNumDocs);
    const QStringList before = window.Rows();
    if (nAnswer != int(EMessageAnswer::Ok))
        window.m_services.m_messageBoxes.Answer(static_cast<EMessageAnswer>(nAnswer));
    window.Button("m_btnArrangeLast")->click();

    QCOMPARE(window.m_services.m_transcript.Events(), messages);
    QCOMPARE(window.Rows(), before);
    QCOMPARE(window.Log(), QString());
    QCOMPARE(window.Enabled(), QStringLiteral("1 1 0"));
}

// The button offers one replay per file; the menu item replays the moves once more, logged again.
void CArrangeDlgArrangeTest::secondReplayFromMenu() {
    CWindowFixture window;
    StartWithStored(window, 6, QStringLiteral("4,1,0,5"), 6);
    window.m_services.m_messageBoxes.Answer(EMessageAnswer::Yes);
    window.Button("m_btnArrangeLast")->click();
    // The selection stays with the record that had it, the first as loaded.
    QCOMPARE(window.Order(), QStringLiteral("6 *1 3 4 5 2"));
    QCOMPARE(window.Enabled(), QStringLiteral("0 1 1"));

    window.m_services.m_messageBoxes.Answer(EMessageAnswer::Yes);
    window.Action("m_actArrangeLast")->trigger();
    const QString strQuestion = ReplayQuestionBox("Удаляемых документов нет.\nПеремещений: 2.");
    QCOMPARE(window.m_services.m_transcript.Events(), (QStringList{strQuestion, strQuestion}));
    // This time the selected record is moved, and arrives unselected.
    QCOMPARE(window.Order(), QStringLiteral("2 6 3 4 5 1"));
    QCOMPARE(window.m_pDlg->GetCurrentRow(), -1);
    QCOMPARE(window.Log(), QStringLiteral("4,1 0,5 4,1 0,5"));
    QCOMPARE(window.Enabled(), QStringLiteral("0 1 1"));
}

// The selected and focused row follows its record through the replayed moves, a moved row arrives
// unselected, and a deletion selects the row that took the deleted one's place.
void CArrangeDlgArrangeTest::replayKeepsSelectionWithItsRecord_data() {
    QTest::addColumn<int>("nRows");
    QTest::addColumn<int>("nClicked");
    QTest::addColumn<QString>("strLastActions");
    QTest::addColumn<QString>("strOrder");
    QTest::addColumn<int>("nCurrent");

    QTest::newRow("shifted down, then up") << 6 << 2 << "4,1,0,5 " << "6 1 *3 4 5 2" << 2;
    QTest::newRow("not touched") << 6 << 5 << "1,3 " << "1 4 2 3 5 *6" << 5;
    QTest::newRow("the selected row moved") << 6 << 1 << "4,1 " << "1 3 4 5 2 6" << -1;
    QTest::newRow("deletion, then the row it selected shifted") << 6 << 0 << "3,3,4,1 " << "1 3 *5 6 2" << 2;
    QTest::newRow("deletion of the last row") << 6 << 0 << "5,5,0,1 " << "2 1 3 4 *5" << 4;
    QTest::newRow("deletion, then the row it selected moved") << 6 << 0 << "2,2,0,2 " << "4 1 2 5 6" << -1;
}

void CArrangeDlgArrangeTest::replayKeepsSelectionWithItsRecord() {
    QFETCH(int, nRows);
    QFETCH(int, nClicked);
    QFETCH(QString, strLastActions);
    QFETCH(QString, strOrder);
    QFETCH(int, nCurrent);
    CWindowFixture window;
    StartWithStored(window, nRows, strLastActions, nRows);
    window.ClickRow(nClicked);
    window.m_services.m_messageBoxes.Answer(EMessageAnswer::Yes);
    window.Button("m_btnArrangeLast")->click();

    QCOMPARE(window.Order(), strOrder);
    QCOMPARE(window.m_pDlg->GetCurrentRow(), nCurrent);
    QCOMPARE(window.List()->currentIndex().row(), nCurrent);
}

// As a deletion of the last row does, a replay that empties the list disables the delete button.
void CArrangeDlgArrangeTest::replayDeletingEveryRow() {
    CWindowFixture window;
    StartWithStored(window, 2, QStringLiteral("1,1,0,0 "), 2);
    window.m_services.m_messageBoxes.Answer(EMessageAnswer::Yes);
    window.Action("m_actArrangeLast")->trigger();
    QCOMPARE(window.Rows(), QStringList());
    QCOMPARE(window.Enabled(), QStringLiteral("0 0 1"));

    window.Button("m_btnUndo")->click();
    window.Button("m_btnUndo")->click();
    QCOMPARE(window.Order(), QStringLiteral("*1 2"));
    QCOMPARE(window.Enabled(), QStringLiteral("0 1 0"));
}

QTEST_MAIN(CArrangeDlgArrangeTest)
#include "CArrangeDlgArrangeTest.moc"
