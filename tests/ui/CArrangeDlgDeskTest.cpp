// The main window on the operator's desk: its size on small and large screens, the place and the
// column widths it keeps, a save over an existing file, and the keyboard.
#include "CWindowFixture.h"
#include "ui/CCheckReportDlg.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QScreen>

#include <clocale>
#include <string>

namespace {

// Three records that pass every check with no directories loaded.
std::string ThreeRecords() {
    return MakeRecord({{EField::DocNumber, "101"}}) + MakeRecord({{EField::DocNumber, "102"}}) +
           MakeRecord({{EField::DocNumber, "103"}});
}

void ActivateWindow(const CWindowFixture& window) {
    QApplication::setActiveWindow(window.m_pDlg.get());
    QVERIFY(QTest::qWaitForWindowActive(window.m_pDlg.get()));
}

// The buttons in the order of the window as drawn up: the upper row, left to right, then the lower.
const char* const kUpperRow[] = {"m_btnSettings", "m_btnArrangeLast", "m_btnLoadNewFile", "m_btnDelete", "m_btnOK"};
const char* const kLowerRow[] = {"m_btnUndo", "m_btnCopy", "m_btnSetDate", "m_btnCancel"};

QRect InWindow(const CWindowFixture& window, const QWidget* pWidget) {
    return QRect(pWidget->mapTo(window.m_pDlg.get(), QPoint(0, 0)), pWidget->size());
}

// Every button whole inside the window, none over another, each row's buttons left to right.
void CheckButtons(const CWindowFixture& window) {
    const QRect rcClient = window.m_pDlg->rect();
    QList<QRect> placed;
    for (const auto& row : {std::vector<const char*>(std::begin(kUpperRow), std::end(kUpperRow)),
                            std::vector<const char*>(std::begin(kLowerRow), std::end(kLowerRow))}) {
        int nRight = -1;
        for (const char* szName : row) {
            const QRect rc = InWindow(window, window.Button(szName));
            QVERIFY2(rcClient.contains(rc) && !rc.isEmpty(), szName);
            QVERIFY2(rc.left() > nRight, szName);
            nRight = rc.right();
            for (const QRect& rcOther : placed)
                QVERIFY2(!rc.intersects(rcOther), szName);
            placed << rc;
        }
    }
    // The settings button spans both rows; the lower row stands below the upper one.
    QVERIFY(InWindow(window, window.Button("m_btnUndo")).top() > InWindow(window, window.Button("m_btnArrangeLast")).bottom());
}

}  // namespace

class CArrangeDlgDeskTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("arrange")); }

    void fitsAnEightHundredBySixHundredScreen();
    void listTakesTheRoomOfALargerWindow();
    void placeAndColumnWidthsAreKept();
    void placeOffTheScreenIsNotRestored();
    void columnHeadsShowTheirTitleAsTooltip();
    void saveOverAnExistingFileAsksFirst_data();
    void saveOverAnExistingFileAsksFirst();
    void f10OpensTheMenuBar();
    void deleteKeyDeletesTheRow();
    void shortcutsOfReportAndRegister();
    void systemReasonInTheOperatorsLanguage();
};

// 800 x 600 less a window frame of a few pixels a side and a title bar of 40 still holds the
// whole window at its minimum size, every button reachable; the minimum is the same whatever file
// is loaded, a short summary line or a long one.
void CArrangeDlgDeskTest::fitsAnEightHundredBySixHundredScreen() {
    CWindowFixture marked;
    std::string strMarked;
    for (int i = 0; i < 12; ++i)
        strMarked += MakeRecord({{EField::DocNumber, "1"}, {EField::Amount, "00000000000000012x"}}, 200);
    marked.StartWith(QStringLiteral("0412.out"), strMarked);
    QCoreApplication::processEvents();
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), ThreeRecords());
    QCoreApplication::processEvents();
    const QSize minimum = window.m_pDlg->minimumSize();
    QCOMPARE(marked.m_pDlg->minimumSize(), minimum);
    QVERIFY2(minimum.width() <= 780, qPrintable(QString::number(minimum.width())));
    QVERIFY2(minimum.width() + 2 * 8 <= 800 && minimum.height() + 40 + 8 <= 600,
             qPrintable(QStringLiteral("%1x%2").arg(minimum.width()).arg(minimum.height())));
    QVERIFY(window.m_pDlg->maximumSize().width() > 1920);
    // It opens no larger than the screen leaves room for with the frame and title bar.
    const QSize room = window.m_pDlg->screen()->availableGeometry().size() - QSize(16, 48);
    QVERIFY(window.m_pDlg->width() <= std::max(room.width(), minimum.width()));
    QVERIFY(window.m_pDlg->height() <= std::max(room.height(), minimum.height()));
    window.m_pDlg->resize(minimum);
    QCoreApplication::processEvents();
    CheckButtons(window);
    QVERIFY(window.List()->height() > 100);
}

void CArrangeDlgDeskTest::listTakesTheRoomOfALargerWindow() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), ThreeRecords());
    window.m_pDlg->resize(window.m_pDlg->minimumSize());
    QCoreApplication::processEvents();
    const QSize list = window.List()->size();
    const int nButtonHeight = window.Button("m_btnOK")->height();
    window.m_pDlg->resize(window.m_pDlg->minimumSize() + QSize(600, 400));
    QCoreApplication::processEvents();
    QCOMPARE(window.List()->size(), list + QSize(600, 400));
    QCOMPARE(window.Button("m_btnOK")->height(), nButtonHeight);
    CheckButtons(window);
}

// The size, the place and the widths of one run come back in the next, through the profile.
void CArrangeDlgDeskTest::placeAndColumnWidthsAreKept() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), ThreeRecords());
    const QRect rcScreen = window.m_pDlg->screen()->availableGeometry();
    const QRect rcPlace(rcScreen.left() + 3, rcScreen.top() + 5, window.m_pDlg->minimumWidth() + 7,
                        window.m_pDlg->minimumHeight() + 11);
    window.m_pDlg->setGeometry(rcPlace);
    window.List()->horizontalHeader()->resizeSection(1, 143);
    QTest::keyClick(window.m_pDlg.get(), Qt::Key_Escape);
    QVERIFY(!window.m_pDlg->isVisible());

    window.m_services.m_fileChooser.Cancel();
    CArrangeDlg next(window.m_services.Services());
    next.OnInitDialog();
    QCOMPARE(next.geometry(), rcPlace);
    QTableView* pList = next.findChild<QTableView*>(QStringLiteral("m_list"));
    QCOMPARE(pList->horizontalHeader()->sectionSize(1), 143);
    QCOMPARE(pList->horizontalHeader()->sectionSize(2), window.List()->horizontalHeader()->sectionSize(2));
}

void CArrangeDlgDeskTest::placeOffTheScreenIsNotRestored() {
    CWindowFixture window;
    const QRect rcScreen = QGuiApplication::primaryScreen()->availableGeometry();
    window.m_services.m_profile.WriteString("Window", "Geometry",
                                            QStringLiteral("%1 0 900 500").arg(rcScreen.right() + 100).toStdString());
    window.m_services.m_profile.WriteString("Window", "ColumnWidths", "10 20 30");
    window.StartWith(QStringLiteral("0412.out"), ThreeRecords());
    QVERIFY(rcScreen.intersects(window.m_pDlg->geometry()));
    QVERIFY(window.List()->horizontalHeader()->sectionSize(1) != 20);
}

// A head cut short by a narrow column is shown whole as its tooltip; the operator can widen the column.
void CArrangeDlgDeskTest::columnHeadsShowTheirTitleAsTooltip() {
    CWindowFixture window;
    window.Start();
    const QAbstractItemModel* pModel = window.List()->model();
    for (int nColumn = 0; nColumn < pModel->columnCount(); ++nColumn) {
        QCOMPARE(pModel->headerData(nColumn, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 pModel->headerData(nColumn, Qt::Horizontal).toString());
        QCOMPARE(window.List()->horizontalHeader()->sectionResizeMode(nColumn), QHeaderView::Interactive);
    }
}

// The question comes after the confirmation and before any number is reserved: "Нет" keeps the
// window, the old file and the counter as they were.
void CArrangeDlgDeskTest::saveOverAnExistingFileAsksFirst_data() {
    QTest::addColumn<bool>("bReplace");
    QTest::newRow("Да") << true;
    QTest::newRow("Нет") << false;
}

void CArrangeDlgDeskTest::saveOverAnExistingFileAsksFirst() {
    QFETCH(bool, bReplace);
    CWindowFixture window;
    window.m_workspace.Write(QStringLiteral("Dolmant.ini"), "[Dolmant]\r\nElectrNumber=13\r\nDay=12\r\n");
    window.m_workspace.Write(QStringLiteral("pay/0412.ban"), "numbers 1-12 of the other copy\r\n");
    window.StartWith(QStringLiteral("0412.out"), ThreeRecords());
    window.m_services.m_transcript.Clear();
    window.m_services.m_messageBoxes.Answer(bReplace ? EMessageAnswer::Yes : EMessageAnswer::No);
    window.Save("Да");

    QCOMPARE(window.m_services.m_transcript.Events(),
             (QStringList{QString::fromUtf8("dialog Предупреждение"),
                          QString::fromUtf8("box arrange | question | yes-no default-no | "
                                            "Файл 0412.ban уже существует. Заменить его?")}));
    QCOMPARE(window.m_pDlg->isVisible(), !bReplace);
    const std::string strSaved = window.m_workspace.Read(QStringLiteral("pay/0412.ban"));
    QCOMPARE(QString::fromStdString(window.m_workspace.IniValue("Dolmant", "ElectrNumber")),
             bReplace ? QStringLiteral("16") : QStringLiteral("13"));
    if (bReplace)
        QCOMPARE(strSaved.substr(1, 6), std::string("000013"));
    else
        QCOMPARE(strSaved, std::string("numbers 1-12 of the other copy\r\n"));
}

void CArrangeDlgDeskTest::f10OpensTheMenuBar() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), ThreeRecords());
    ActivateWindow(window);
    auto* pMenuBar = window.m_pDlg->findChild<QMenuBar*>();
    QCOMPARE(pMenuBar->activeAction(), nullptr);
    QVERIFY(window.PressInList(Qt::Key_F10));
    QVERIFY(pMenuBar->activeAction() != nullptr);
    QCOMPARE(pMenuBar->activeAction()->text(), QString::fromUtf8("&Файл"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

// Delete in the list asks as "Удалить строку" does, and the answer decides.
void CArrangeDlgDeskTest::deleteKeyDeletesTheRow() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), ThreeRecords());
    ActivateWindow(window);
    window.ClickRow(1);
    window.m_services.m_transcript.Clear();
    window.m_services.m_messageBoxes.Answer(EMessageAnswer::No);
    QVERIFY(window.PressInList(Qt::Key_Delete));
    QCOMPARE(Order(window), QStringLiteral("1 *2 3"));
    window.m_services.m_messageBoxes.Answer(EMessageAnswer::Yes);
    QVERIFY(window.PressInList(Qt::Key_Delete));
    QCOMPARE(Order(window), QStringLiteral("1 *3"));
    QCOMPARE(window.m_services.m_transcript.Events().size(), 2);
    QVERIFY(window.m_services.m_transcript.Events()[0].startsWith(QString::fromUtf8("box Удаление | question")));
}

void CArrangeDlgDeskTest::shortcutsOfReportAndRegister() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), ThreeRecords());
    ActivateWindow(window);
    window.m_services.m_transcript.Clear();
    QVERIFY(window.PressInList(Qt::Key_L, Qt::ControlModifier));
    QVERIFY(window.m_pDlg->findChild<CCheckReportDlg*>()->isVisible());
    ActivateWindow(window);
    QVERIFY(window.PressInList(Qt::Key_P, Qt::ControlModifier));
    // The print dialog, left unscripted, is cancelled.
    QCOMPARE(window.m_services.m_transcript.Events().size(), 2);
    QVERIFY(window.m_services.m_transcript.Events()[0].startsWith(QStringLiteral("dialog ")));
}

// The reason of a failed save comes from the system in the language of the locale the program
// runs in (Qt sets it from the environment at start), not in English.
void CArrangeDlgDeskTest::systemReasonInTheOperatorsLanguage() {
    const std::string strOld = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr)
        QSKIP("the locale ru_RU.UTF-8 is not generated on this machine");
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), ThreeRecords());
    QVERIFY(QDir(window.m_workspace.PayDir()).mkdir(QStringLiteral("0412.ban")));
    window.m_services.m_transcript.Clear();
    window.Save("Да");
    std::setlocale(LC_ALL, strOld.c_str());
    const QString strBox = window.m_services.m_transcript.Events().constLast();
    QVERIFY2(strBox.startsWith(QString::fromUtf8("box Ошибка | error | ok | Не могу открыть файл 0412.ban")),
             qPrintable(strBox));
    QVERIFY2(!strBox.contains(QLatin1String("Is a directory")), qPrintable(strBox));
}

QTEST_MAIN(CArrangeDlgDeskTest)
#include "CArrangeDlgDeskTest.moc"
