// The main window's aids to the operator: why a row is marked, the summary line, the check
// report, finding a row and moving a row with the mouse.
#include "CWindowFixture.h"
#include "reference/CAccountKey.h"
#include "ui/CCheckReportDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QTreeWidget>

namespace {

const std::string kBic = "044525225";

// Line 2 has a wrong length, line 3 a wrong payer account key; the amounts add up to 124.45.
std::string FixtureFile() {
    return MakeRecord({{EField::DocNumber, "101"}, {EField::PayeeBic, kBic},
                       {EField::PayerAccount, "40702810000000000001"},
                       {EField::Amount, "000000000000012345"}}) +
           MakeRecord({{EField::DocNumber, "102"}}, 100) +
           MakeRecord({{EField::DocNumber, "103"}, {EField::PayerBic, kBic},
                       {EField::PayerAccount, AccountWithWrongKey(kBic)}}) +
           MakeRecord({{EField::DocNumber, "104"}, {EField::Amount, "000000000000000100"}});
}

// The key digit that makes the fixture's wrong payer account right, found by trying them all.
QString RightKey() {
    std::string strAccount = AccountWithWrongKey(kBic);
    for (char c = '0'; c <= '9'; ++c) {
        strAccount[8] = c;
        if (CheckAccountKey(strAccount, kBic))
            return QString(QLatin1Char(c));
    }
    return QStringLiteral("none");
}

// nRows records with the document numbers 101, 102, ... and the payee BICs 044525001,
// 044525002, ..., the last digit the line number's last one.
std::string NumberedFile(int nRows) {
    std::string strFile;
    for (int i = 1; i <= nRows; ++i)
        strFile += MakeRecord({{EField::DocNumber, std::to_string(100 + i)},
                               {EField::PayeeBic, "04452500" + std::to_string(i % 10)}});
    return strFile;
}

QString Box(const char* szCaption, const char* szIcon, const char* szText) {
    return QStringLiteral("box %1 | %2 | ok | %3")
        .arg(QString::fromUtf8(szCaption), QLatin1String(szIcon), QString::fromUtf8(szText));
}

// Lines 2 and 3 of the fixture have no amount: no number, not zero.
const QString kTwoNotNumbers = QString::fromUtf8(" (без 2 сумм, которые не являются числами)");

QString SummaryText(const CWindowFixture& window) {
    return window.m_pDlg->findChild<QLabel*>(QStringLiteral("m_labelSummary"))->text();
}

CCheckReportDlg* Report(const CWindowFixture& window) {
    return window.m_pDlg->findChild<CCheckReportDlg*>();
}

// The report's entries as "line | caption | text".
QStringList ReportEntries(const CWindowFixture& window) {
    QStringList entries;
    const QTreeWidget* pTree = Report(window)->findChild<QTreeWidget*>();
    for (int i = 0; i < pTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* pItem = pTree->topLevelItem(i);
        entries << pItem->text(0) + " | " + pItem->text(1) + " | " + pItem->text(2);
    }
    return entries;
}

void ActivateEntry(const CWindowFixture& window, int nEntry) {
    QTreeWidget* pTree = Report(window)->findChild<QTreeWidget*>();
    pTree->setCurrentItem(pTree->topLevelItem(nEntry));
    QTest::keyClick(pTree, Qt::Key_Return);
}

// A press on row nFrom, moves of the held button to the middle of row nTo (or ptTo), a release.
void DragRow(const CWindowFixture& window, int nFrom, const QPoint& ptTo) {
    QWidget* pViewport = window.List()->viewport();
    const QPoint ptFrom = window.List()->visualRect(window.List()->model()->index(nFrom, 1)).center();
    QTest::mousePress(pViewport, Qt::LeftButton, {}, ptFrom);
    for (const QPoint& ptAt : {ptFrom + QPoint(0, 2), ptTo}) {
        QMouseEvent move(QEvent::MouseMove, ptAt, pViewport->mapToGlobal(ptAt), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pViewport, &move);
    }
    QTest::mouseRelease(pViewport, Qt::LeftButton, {}, ptTo);
}

QPoint RowCentre(const CWindowFixture& window, int nRow) {
    return window.List()->visualRect(window.List()->model()->index(nRow, 1)).center();
}

void ActivateWindow(const CWindowFixture& window) {
    QApplication::setActiveWindow(window.m_pDlg.get());
    QVERIFY(QTest::qWaitForWindowActive(window.m_pDlg.get()));
}

// A find dialog step that types strText over what the edit holds and presses "Найти".
CScriptedDialogRunner::Step FindText(const QString& strText) {
    return [strText](QDialog& dlg) {
        QLineEdit* pEdit = dlg.findChild<QLineEdit*>(QStringLiteral("m_editText"));
        pEdit->selectAll();
        QTest::keyClicks(pEdit, strText);
        dlg.findChild<QPushButton*>(QStringLiteral("m_btnFind"))->click();
    };
}

}  // namespace

class CArrangeDlgAidsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("arrange")); }

    void explainRowWithF2AndContextMenu();
    void explainSuggestsNoKeyForALetter_data();
    void explainSuggestsNoKeyForALetter();
    void restOfTheLoadToTheReport_data();
    void restOfTheLoadToTheReport();
    void reportOpensBesideTheWindow();
    void tooltipOfMarkedRowOnly();
    void summaryFollowsTheList();
    void checkReportFromMenu();
    void listModeShowsOneReportAndNoBoxes();
    void reportShowsLongMessagesWhole();
    void listModeFromSettingsAtOnce();
    void findWithCtrlFAndF3();
    void dragMovesLikeTheNumberDialog();
    void dragThatMovesNothing();
};

// F2 in the list and the list's context menu item explain the current row; a wrong key comes
// with the digit that would make it right.
void CArrangeDlgAidsTest::explainRowWithF2AndContextMenu() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), FixtureFile());
    ActivateWindow(window);
    window.m_services.m_transcript.Clear();

    QAction* pExplain = nullptr;
    for (QAction* pAction : window.List()->actions()) {
        if (pAction->text() == QString::fromUtf8("&Почему строка отмечена?"))
            pExplain = pAction;
    }
    QVERIFY(pExplain);
    QCOMPARE(window.List()->contextMenuPolicy(), Qt::ActionsContextMenu);

    window.ClickRow(2);
    QVERIFY(window.PressInList(Qt::Key_F2));
    window.ClickRow(1);
    pExplain->trigger();
    window.ClickRow(0);
    QVERIFY(window.PressInList(Qt::Key_F2));

    QCOMPARE(window.m_services.m_transcript.Events(),
             (QStringList{Box("Почему строка отмечена?", "warning",
                              "Неверный ключ в счете плательщика ! Строка № 3\nПравильный ключ: ") + RightKey(),
                          Box("Почему строка отмечена?", "warning", "Неверная длина строки !\n       Строка № 2"),
                          Box("Почему строка отмечена?", "information", "Строка № 1 прошла все проверки.")}));
    QCOMPARE(Order(window), QStringLiteral("*1 2 3 4"));
}

// No key digit makes an account or a BIC with a letter in it right: F2 says what is wrong instead.
void CArrangeDlgAidsTest::explainSuggestsNoKeyForALetter_data() {
    QTest::addColumn<QString>("strAccount");
    QTest::addColumn<QString>("strBic");
    QTest::addColumn<QString>("strHint");
    std::string strLetter = AccountWithWrongKey(kBic);
    strLetter[12] = 'A';
    QTest::newRow("letter in the account") << QString::fromStdString(strLetter) << QString::fromStdString(kBic)
                                           << QString::fromUtf8("Счет содержит символы, которые не являются цифрами");
    QTest::newRow("letter in the BIC") << QString::fromStdString(AccountWithWrongKey(kBic))
                                       << QStringLiteral("04452B225")
                                       << QString::fromUtf8("БИК содержит символы, которые не являются цифрами");
}

void CArrangeDlgAidsTest::explainSuggestsNoKeyForALetter() {
    QFETCH(QString, strAccount);
    QFETCH(QString, strBic);
    QFETCH(QString, strHint);
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"),
                     MakeRecord({{EField::DocNumber, "101"}, {EField::PayerBic, strBic.toStdString()},
                                 {EField::PayerAccount, strAccount.toStdString()}}));
    ActivateWindow(window);
    QVERIFY(window.Documents().IsFailed(0));
    window.m_services.m_transcript.Clear();
    window.ClickRow(0);
    QVERIFY(window.PressInList(Qt::Key_F2));
    const QStringList events = window.m_services.m_transcript.Events();
    QCOMPARE(events.size(), 1);
    QVERIFY2(events[0].endsWith(QLatin1Char('\n') + strHint), qPrintable(events[0]));
    QVERIFY2(!events[0].contains(QString::fromUtf8("Правильный ключ")), qPrintable(events[0]));
}

// The list shows a marked row's explanation as its tooltip; a row that passed has none.
void CArrangeDlgAidsTest::tooltipOfMarkedRowOnly() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), FixtureFile());
    const QAbstractItemModel* pModel = window.List()->model();
    QCOMPARE(pModel->index(2, 4).data(Qt::ToolTipRole).toString(),
             QString::fromUtf8("Неверный ключ в счете плательщика ! Строка № 3\nПравильный ключ: ") + RightKey());
    QVERIFY(!pModel->index(0, 1).data(Qt::ToolTipRole).isValid());
    QVERIFY(!pModel->index(3, 1).data(Qt::ToolTipRole).isValid());

    // Hovering: the list asks its model and shows the text.
    QWidget* pViewport = window.List()->viewport();
    const QPoint ptRow = RowCentre(window, 1);
    QHelpEvent help(QEvent::ToolTip, ptRow, pViewport->mapToGlobal(ptRow));
    QApplication::sendEvent(pViewport, &help);
    QTRY_COMPARE(QToolTip::text(), QString::fromUtf8("Неверная длина строки !\n       Строка № 2"));
}

// The line at the foot follows loads, deletions, undo and replay; a cancelled load keeps it.
void CArrangeDlgAidsTest::summaryFollowsTheList() {
    CWindowFixture window;
    window.m_services.m_profile.WriteString("INI", "LastActions", "0,0 ");
    window.m_services.m_profile.WriteInt("INI", "LastNumDocs", 4);
    window.StartWith(QStringLiteral("0412.out"), FixtureFile());
    QLabel* pLabel = window.m_pDlg->findChild<QLabel*>(QStringLiteral("m_labelSummary"));
    const QLabel* pContact = window.m_pDlg->findChild<QLabel*>(QStringLiteral("m_labelContact"));
    QVERIFY(pLabel->geometry().left() > pContact->geometry().right());
    QCOMPARE(pLabel->geometry().top(), pContact->geometry().top());
    QTRY_COMPARE(SummaryText(window), QString::fromUtf8("Документов: 4, отмечено: 2, сумма: 124.45") + kTwoNotNumbers);

    window.DeleteRow(0, EMessageAnswer::Yes);
    QTRY_COMPARE(SummaryText(window), QString::fromUtf8("Документов: 3, отмечено: 2, сумма: 1.00") + kTwoNotNumbers);
    window.Button("m_btnUndo")->click();
    QTRY_COMPARE(SummaryText(window), QString::fromUtf8("Документов: 4, отмечено: 2, сумма: 124.45") + kTwoNotNumbers);
    window.m_services.m_messageBoxes.Answer(EMessageAnswer::Yes);
    window.Button("m_btnArrangeLast")->click();
    QCOMPARE(window.Log(), QStringLiteral("0,0"));
    QTRY_COMPARE(SummaryText(window), QString::fromUtf8("Документов: 3, отмечено: 2, сумма: 1.00") + kTwoNotNumbers);

    window.m_workspace.Write(QStringLiteral("pay/0413.out"),
                             MakeRecord({{EField::Amount, "999999999999999999"}}) +
                                 MakeRecord({{EField::Amount, "000000000000000001"}}));
    window.m_services.m_fileChooser.Choose(window.m_workspace.PayDir() + "0413.out");
    window.m_services.m_messageBoxes.Answer(EMessageAnswer::Yes);  // the replay is given up
    window.Button("m_btnLoadNewFile")->click();
    QTRY_COMPARE(SummaryText(window), QString::fromUtf8("Документов: 2, отмечено: 0, сумма: 10'000'000'000'000'000.00"));
    window.m_services.m_fileChooser.Cancel();
    window.Button("m_btnLoadNewFile")->click();
    QTest::qWait(20);
    QCOMPARE(SummaryText(window), QString::fromUtf8("Документов: 2, отмечено: 0, сумма: 10'000'000'000'000'000.00"));
}

// In the default mode the load shows its message boxes and the report waits for the menu; an
// activated entry selects its row, or says that the row is gone.
void CArrangeDlgAidsTest::checkReportFromMenu() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), FixtureFile());
    QCOMPARE(window.EventsFromLoad().size(), 3);  // the file dialog and two message boxes
    QCOMPARE(window.m_pDlg->findChildren<CCheckReportDlg*>().size(), 1);
    QVERIFY(!Report(window)->isVisible());
    window.m_services.m_transcript.Clear();

    window.Action("m_actCheckReport")->trigger();
    CCheckReportDlg* pReport = Report(window);
    QVERIFY(pReport->isVisible());
    QVERIFY(!pReport->isModal());
    QCOMPARE(pReport->windowTitle(), QString::fromUtf8("Протокол проверки (сообщений: 2)"));
    QCOMPARE(ReportEntries(window),
             (QStringList{QString::fromUtf8("2 | Ошибка | Неверная длина строки ! Строка № 2"),
                          QString::fromUtf8("3 | Неверный счет | Неверный ключ в счете плательщика ! Строка № 3")}));

    // The list still takes commands while the report is open.
    window.ClickRow(0);
    window.DeleteRow(0, EMessageAnswer::Yes);
    ActivateEntry(window, 1);
    QCOMPARE(Order(window), QStringLiteral("2 *3 4"));
    window.DeleteRow(0, EMessageAnswer::Yes);
    window.m_services.m_transcript.Clear();
    ActivateEntry(window, 0);
    QCOMPARE(window.m_services.m_transcript.Events(),
             QStringList{Box("arrange", "information", "Строка № 2 удалена из списка.")});
    QCOMPARE(Order(window), QStringLiteral("*3 4"));
}

// "list": a file of 600 failing records is one report, opened by itself, and no message box; a
// file that cannot be opened is still a message box.
void CArrangeDlgAidsTest::listModeShowsOneReportAndNoBoxes() {
    CWindowFixture window;
    window.m_workspace.Write(QStringLiteral("Dolmant.ini"), "[Dolmant]\r\nCheckMessages=list\r\n");
    std::string strFile;
    for (int i = 0; i < 600; ++i)
        strFile += MakeRecord({{EField::DocNumber, "1"}}, 100);
    window.StartWith(QStringLiteral("0412.out"), strFile);

    QCOMPARE(window.EventsFromLoad(),
             QStringList{QString::fromUtf8("choose %1 | Файлы отправки (*.out);Все файлы (*)")
                             .arg(window.m_workspace.StartDir())});
    QCOMPARE(window.m_pDlg->findChildren<CCheckReportDlg*>().size(), 1);
    QVERIFY(Report(window)->isVisible());
    QCOMPARE(Report(window)->EntryCount(), 600);
    QCOMPARE(ReportEntries(window).constLast(),
             QString::fromUtf8("600 | Ошибка | Неверная длина строки ! Строка № 600"));

    window.m_services.m_transcript.Clear();
    window.m_services.m_fileChooser.Choose(window.m_workspace.PayDir() + "missing.out");
    window.Button("m_btnLoadNewFile")->click();
    QCOMPARE(window.m_services.m_transcript.Events().constLast(),
             QString::fromUtf8("box Ошибка | error | ok | Не могу открыть файл %1missing.out")
                 .arg(window.m_workspace.PayDir()));
    QCOMPARE(Report(window)->EntryCount(), 600);

    // The warning about bytes after the last CR LF is a message of the load like the others: it
    // ends the report, and no box shows it, whether or not any record failed.
    for (const std::string& strRecords : {strFile, NumberedFile(2)}) {
        window.m_services.m_transcript.Clear();
        Report(window)->hide();
        window.m_workspace.Write(QStringLiteral("pay/0414.out"), strRecords + "tail");
        window.m_services.m_fileChooser.Choose(window.m_workspace.PayDir() + "0414.out");
        window.Button("m_btnLoadNewFile")->click();
        QCOMPARE(window.m_services.m_transcript.Events().size(), 1);  // the file dialog alone
        QVERIFY(Report(window)->isVisible());
        const int nRecords = window.Documents().RowCount();
        QCOMPARE(Report(window)->EntryCount(), nRecords == 600 ? 601 : 1);
        QCOMPARE(ReportEntries(window).constLast(),
                 QString::fromUtf8("%1 | Ошибка | Строка № %1 не завершена символами CR LF и не загружена!")
                     .arg(nRecords + 1));
        QCOMPARE(Report(window)->windowTitle(),
                 QString::fromUtf8("Протокол проверки (сообщений: %1)").arg(Report(window)->EntryCount()));
    }

    // A clean file empties the open report, which says there is nothing wrong instead of showing
    // an empty table.
    window.m_workspace.Write(QStringLiteral("pay/0413.out"), NumberedFile(2));
    window.m_services.m_fileChooser.Choose(window.m_workspace.PayDir() + "0413.out");
    window.Button("m_btnLoadNewFile")->click();
    QCOMPARE(Report(window)->EntryCount(), 0);
    QVERIFY(Report(window)->findChild<QLabel*>(QStringLiteral("m_labelNoErrors"))->isVisible());
    QVERIFY(!Report(window)->findChild<QTreeWidget*>()->isVisible());
    QCOMPARE(Report(window)->windowTitle(), QString::fromUtf8("Протокол проверки (сообщений: 0)"));
}

// "box" mode: each record check's box offers "Остальные списком"; answered so, that message and
// every later one of the load, the unterminated-line warning included, go to the report, which
// opens; the boxes before it stay as they were.
void CArrangeDlgAidsTest::restOfTheLoadToTheReport_data() {
    QTest::addColumn<int>("nAt");
    QTest::newRow("first box") << 1;
    QTest::newRow("third box") << 3;
}

void CArrangeDlgAidsTest::restOfTheLoadToTheReport() {
    QFETCH(int, nAt);
    CWindowFixture window;
    std::string strFile;
    for (int i = 0; i < 600; ++i)
        strFile += MakeRecord({{EField::DocNumber, "1"}}, 100);
    window.m_workspace.Write(QStringLiteral("pay/0412.out"), strFile + "tail");
    window.m_services.m_messageBoxes.RestToReportAt(nAt);
    window.Start(QStringLiteral("0412.out"));

    const QStringList events = window.EventsFromLoad();
    QCOMPARE(events.size(), 1 + nAt);  // the file dialog, then the boxes up to the one answered
    QCOMPARE(events.constLast(),
             QString::fromUtf8("box Ошибка | error | ok | Неверная длина строки !\n       Строка № %1").arg(nAt));
    QVERIFY(Report(window)->isVisible());
    QCOMPARE(Report(window)->EntryCount(), 601);
    QCOMPARE(window.Documents().RowCount(), 600);

    // The next load asks again from its first box.
    window.m_services.m_transcript.Clear();
    window.m_workspace.Write(QStringLiteral("pay/0413.out"), strFile.substr(0, 2 * 100));
    window.m_services.m_fileChooser.Choose(window.m_workspace.PayDir() + "0413.out");
    window.Button("m_btnLoadNewFile")->click();
    QCOMPARE(window.m_services.m_transcript.Events().size(), 3);
}

// The report stands beside the window where the screen leaves room, not over the list.
void CArrangeDlgAidsTest::reportOpensBesideTheWindow() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), FixtureFile());
    const QRect rcScreen = window.m_pDlg->screen()->availableGeometry();
    window.m_pDlg->setGeometry(QRect(rcScreen.topLeft(), window.m_pDlg->minimumSize()));
    window.Action("m_actCheckReport")->trigger();
    const QRect rcMain = window.m_pDlg->frameGeometry();
    const QRect rcReport = Report(window)->frameGeometry();
    QVERIFY2(!rcReport.intersects(rcMain), qPrintable(QStringLiteral("main %1,%2 %3x%4, report %5,%6 %7x%8")
                                                         .arg(rcMain.x()).arg(rcMain.y()).arg(rcMain.width())
                                                         .arg(rcMain.height()).arg(rcReport.x()).arg(rcReport.y())
                                                         .arg(rcReport.width()).arg(rcReport.height())));
    QVERIFY(rcScreen.contains(rcReport));
}

// A message wider than the report's window is shown whole, with a scroll bar, not cut short with
// an ellipsis: the end of a directory message names what was missing and where.
void CArrangeDlgAidsTest::reportShowsLongMessagesWhole() {
    CCheckReportDlg report(nullptr);
    const std::string strLong =
        "Балансовый счет \"99998\" в счете получателя отсутствует в списке балансовых счетов! Строка № 23";
    report.SetMessages({{8, CMessage{"Неверный ключ в счете получателя ! Строка № 8", "Неверный счет",
                                     EMessageIcon::Warning, EMessageButtons::Ok}},
                        {23, CMessage{strLong + strLong, "Неверный счет", EMessageIcon::Warning,
                                      EMessageButtons::Ok}}});
    report.show();
    QVERIFY(QTest::qWaitForWindowExposed(&report));
    QTreeWidget* pTree = report.findChild<QTreeWidget*>();
    // An item's text stands between margins of the focus frame's width and one pixel each side.
    const int nMargins = 2 * (pTree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, pTree) + 1);
    const int nTextWidth = pTree->fontMetrics().horizontalAdvance(pTree->topLevelItem(1)->text(2));
    QVERIFY(nTextWidth > pTree->viewport()->width());
    QVERIFY(pTree->columnWidth(2) >= nTextWidth + nMargins);
    QVERIFY(pTree->horizontalScrollBar()->maximum() > 0);

    // Short messages leave the text column filling the window, as before.
    report.SetMessages({{8, CMessage{"Неверный ключ в счете получателя ! Строка № 8", "Неверный счет",
                                     EMessageIcon::Warning, EMessageButtons::Ok}}});
    QCoreApplication::processEvents();
    QCOMPARE(pTree->horizontalScrollBar()->maximum(), 0);
    QVERIFY(pTree->columnWidth(0) + pTree->columnWidth(1) + pTree->columnWidth(2) >= pTree->viewport()->width());
}

// The settings dialog's check box takes effect for the next load, and is written to the file.
void CArrangeDlgAidsTest::listModeFromSettingsAtOnce() {
    CWindowFixture window;
    window.Start();
    window.m_services.m_dialogs.Then([](QDialog& dlg) {
        dlg.findChild<QCheckBox*>(QStringLiteral("m_checkMessagesList"))->setChecked(true);
        CScriptedDialogRunner::Click(QString::fromUtf8("Сохранить"))(dlg);
    });
    window.Button("m_btnSettings")->click();
    QCOMPARE(window.m_workspace.IniValue("Dolmant", "CheckMessages"), std::string("list"));

    window.m_services.m_transcript.Clear();
    window.m_workspace.Write(QStringLiteral("pay/0412.out"), FixtureFile());
    window.m_services.m_fileChooser.Choose(window.m_workspace.PayDir() + "0412.out");
    window.Button("m_btnLoadNewFile")->click();
    QCOMPARE(window.m_services.m_transcript.Events().size(), 1);  // the file dialog alone
    QVERIFY(Report(window)->isVisible());
    QCOMPARE(Report(window)->EntryCount(), 2);
}

// Ctrl+F asks for a text and selects the next row whose document number, payee BIC or payer
// account holds it; F3 goes on to the next one, round the end of the list; "Не найдено" when none.
void CArrangeDlgAidsTest::findWithCtrlFAndF3() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), NumberedFile(12));
    ActivateWindow(window);
    window.m_services.m_transcript.Clear();
    QCOMPARE(window.Action("m_actFind")->shortcut(), QKeySequence(QKeySequence::Find));
    QCOMPARE(window.Action("m_actFindNext")->shortcut(), QKeySequence(Qt::Key_F3));

    window.m_services.m_dialogs.Then(FindText(QStringLiteral("044525002")));  // rows 2 and 12
    QVERIFY(window.PressInList(Qt::Key_F, Qt::ControlModifier));
    QCOMPARE(window.m_pDlg->GetCurrentRow(), 1);
    QVERIFY(window.PressInList(Qt::Key_F3));
    QCOMPARE(window.m_pDlg->GetCurrentRow(), 11);
    QVERIFY(window.PressInList(Qt::Key_F3));
    QCOMPARE(window.m_pDlg->GetCurrentRow(), 1);

    window.m_services.m_dialogs.Then(FindText(QStringLiteral("109")));  // a document number
    window.Action("m_actFind")->trigger();
    QCOMPARE(window.m_pDlg->GetCurrentRow(), 8);

    window.m_services.m_dialogs.Then(FindText(QStringLiteral("5555")));
    window.Action("m_actFind")->trigger();
    QCOMPARE(window.m_pDlg->GetCurrentRow(), 8);
    window.m_services.m_dialogs.Then(CScriptedDialogRunner::Click(QString::fromUtf8("Отменить")));
    window.Action("m_actFind")->trigger();
    QCOMPARE(window.m_services.m_transcript.Events(),
             (QStringList{QString::fromUtf8("dialog Найти"), QString::fromUtf8("dialog Найти"),
                          QString::fromUtf8("dialog Найти"), Box("arrange", "information", "Не найдено"),
                          QString::fromUtf8("dialog Найти")}));
    // The last text accepted is the one F3 looks for, and the one the dialog offers next.
    QVERIFY(window.PressInList(Qt::Key_F3));
    QCOMPARE(window.m_services.m_transcript.Events().constLast(), Box("arrange", "information", "Не найдено"));
}

// A row dragged from index 1 to index 3 is the number dialog's move to position 4: the same
// pair in the log, undone the same way and stored as LastActions at the save. The dropped row
// stays selected.
void CArrangeDlgAidsTest::dragMovesLikeTheNumberDialog() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), NumberedFile(5));
    DragRow(window, 1, RowCentre(window, 3));
    QCOMPARE(Order(window), QStringLiteral("1 3 4 *2 5"));
    QCOMPARE(window.Log(), QStringLiteral("3,1"));
    QCOMPARE(window.Enabled(), QStringLiteral("1 1 1"));

    // Below the last row: to the end; above it: to the first row shown.
    DragRow(window, 0, QPoint(RowCentre(window, 4).x(), window.List()->viewport()->height() - 1));
    QCOMPARE(Order(window), QStringLiteral("3 4 2 5 *1"));
    DragRow(window, 4, QPoint(RowCentre(window, 0).x(), -5));
    QCOMPARE(Order(window), QStringLiteral("*1 3 4 2 5"));
    QCOMPARE(window.Log(), QStringLiteral("3,1 4,0 0,4"));

    window.Button("m_btnUndo")->click();
    window.Button("m_btnUndo")->click();
    QCOMPARE(Order(window), QStringLiteral("*1 3 4 2 5"));
    window.Save("Да");
    QCOMPARE(window.m_services.m_profile.GetString("INI", "LastActions", "<none>"), "3,1 ");
}

// A press and release on the same row, or a move shorter than the drag distance, moves nothing:
// the click selects as ever.
void CArrangeDlgAidsTest::dragThatMovesNothing() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), NumberedFile(5));
    DragRow(window, 2, RowCentre(window, 2) + QPoint(40, 0));
    QCOMPARE(Order(window), QStringLiteral("1 2 *3 4 5"));
    QWidget* pViewport = window.List()->viewport();
    QTest::mousePress(pViewport, Qt::LeftButton, {}, RowCentre(window, 3));
    QTest::mouseRelease(pViewport, Qt::LeftButton, {}, RowCentre(window, 3) + QPoint(0, 1));
    QCOMPARE(Order(window), QStringLiteral("1 2 3 *4 5"));
    QCOMPARE(window.Log(), QString());
}

QTEST_MAIN(CArrangeDlgAidsTest)
#include "CArrangeDlgAidsTest.moc"
