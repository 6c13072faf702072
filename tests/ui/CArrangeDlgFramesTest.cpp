// The main window and the windows it opens under a real window manager, which frames them with
// borders and title bars: what the operator's screen holds, on a small screen and a large one.
// Runs on an X server with a window manager (with-window-manager.sh).
#include "CWindowFixture.h"
#include "ui/CCheckReportDlg.h"
#include "ui/CNumberDlg.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QWindow>

#include <string>

namespace {

// Bound of every wait for the window manager.
constexpr int kWaitMs = 10000;

// Three records that pass every check with no directories loaded.
std::string ThreeRecords() {
    return MakeRecord({{EField::DocNumber, "101"}}) + MakeRecord({{EField::DocNumber, "102"}}) +
           MakeRecord({{EField::DocNumber, "103"}});
}

// nRows records of a wrong length, each with an amount that is not a number: a check message each
// and the longest summary line.
std::string FailingRecords(int nRows) {
    std::string strFile;
    for (int i = 0; i < nRows; ++i)
        strFile += MakeRecord({{EField::DocNumber, std::to_string(100 + i)}, {EField::Amount, "00000000000000012x"}}, 200);
    return strFile;
}

// The window manager has put its frame around the window: a title bar above it.
bool Framed(const QWidget& window) {
    return window.windowHandle() && window.windowHandle()->isExposed() &&
           window.frameGeometry().top() < window.geometry().top();
}

QRect OnScreen(const QWidget* pWidget) {
    return QRect(pWidget->mapToGlobal(QPoint(0, 0)), pWidget->size());
}

// The controls under the list that nothing may cover: every button and the summary line.
QList<QWidget*> ControlsUnderTheList(const CWindowFixture& window) {
    QList<QWidget*> controls;
    for (QPushButton* pButton : window.m_pDlg->findChildren<QPushButton*>()) {
        if (pButton->window() == window.m_pDlg.get())
            controls << pButton;
    }
    controls << window.m_pDlg->findChild<QLabel*>(QStringLiteral("m_labelSummary"));
    return controls;
}

// The controls of controls that rcFrame covers, by name; empty when it covers none.
QStringList Covered(const QRect& rcFrame, const QList<QWidget*>& controls) {
    QStringList covered;
    for (const QWidget* pControl : controls) {
        if (rcFrame.intersects(OnScreen(pControl)))
            covered << pControl->objectName();
    }
    return covered;
}

QString Describe(const QRect& rc) {
    return QStringLiteral("%1,%2 %3x%4").arg(rc.x()).arg(rc.y()).arg(rc.width()).arg(rc.height());
}

}  // namespace

class CArrangeDlgFramesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void minimumWidthFitsWhateverIsLoaded();
    void amountColumnWholeAtTheDefaultSize();
    void reportKeepsOffTheButtonsAndTheSummary();
    void numberDialogShowsItsCaptionAndLeavesTheRowInSight();
};

void CArrangeDlgFramesTest::initTestCase() {
    QCoreApplication::setApplicationName(QStringLiteral("arrange"));
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs an X server with a window manager");
    qInfo("screen %s", qPrintable(Describe(QGuiApplication::primaryScreen()->availableGeometry())));
}

// The smallest width the window declares to the window manager fits an 800 x 600 screen with
// the frame, and does not change with the file: a long summary line is cut, not the window widened.
void CArrangeDlgFramesTest::minimumWidthFitsWhateverIsLoaded() {
    QList<int> widths;
    for (const std::string& strFile : {ThreeRecords(), FailingRecords(12)}) {
        CWindowFixture window;
        window.StartWith(QStringLiteral("0412.out"), strFile);
        QTRY_VERIFY_WITH_TIMEOUT(Framed(*window.m_pDlg), kWaitMs);
        const QRect rcFrame = window.m_pDlg->frameGeometry();
        widths << window.m_pDlg->minimumWidth();
        QVERIFY2(window.m_pDlg->minimumWidth() <= 780, qPrintable(QString::number(window.m_pDlg->minimumWidth())));
        // The frame as the window manager drew it stays on the screen.
        QVERIFY2(window.m_pDlg->screen()->availableGeometry().contains(rcFrame), qPrintable(Describe(rcFrame)));
    }
    QCOMPARE(widths.constFirst(), widths.constLast());
}

// At the size the window opens in, the list shows its columns up to the amount whole.
void CArrangeDlgFramesTest::amountColumnWholeAtTheDefaultSize() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), ThreeRecords());
    QTRY_VERIFY_WITH_TIMEOUT(Framed(*window.m_pDlg), kWaitMs);
    const QHeaderView* pHeader = window.List()->horizontalHeader();
    constexpr int kAmount = static_cast<int>(EDocumentColumn::Amount);
    const int nAmountRight = pHeader->sectionViewportPosition(kAmount) + pHeader->sectionSize(kAmount);
    QStringList widths;
    for (int i = 0; i < pHeader->count(); ++i)
        widths << QString::number(pHeader->sectionSize(i));
    qInfo("column widths %s, window %s", qPrintable(widths.join(' ')), qPrintable(Describe(window.m_pDlg->frameGeometry())));
    QVERIFY2(pHeader->sectionViewportPosition(0) == 0 && nAmountRight <= window.List()->viewport()->width(),
             qPrintable(QStringLiteral("amount ends at %1 of %2").arg(nAmountRight).arg(window.List()->viewport()->width())));
}

// The report of a load in list mode opens with the load; once both windows are framed it covers
// none of the buttons and not the summary line: beside the window where the screen has room,
// else over the list.
void CArrangeDlgFramesTest::reportKeepsOffTheButtonsAndTheSummary() {
    CWindowFixture window;
    window.m_workspace.Write(QStringLiteral("Dolmant.ini"), "[Dolmant]\r\nCheckMessages=list\r\n");
    window.StartWith(QStringLiteral("0412.out"), FailingRecords(3));
    CCheckReportDlg* pReport = window.m_pDlg->findChild<CCheckReportDlg*>();
    QTRY_VERIFY_WITH_TIMEOUT(Framed(*window.m_pDlg) && Framed(*pReport), kWaitMs);
    const QList<QWidget*> controls = ControlsUnderTheList(window);
    QCOMPARE(controls.size(), 10);
    // The report may settle once more after its own frame is known.
    QTRY_COMPARE_WITH_TIMEOUT(Covered(pReport->frameGeometry(), controls), QStringList(), kWaitMs);
    QVERIFY2(pReport->screen()->availableGeometry().contains(pReport->frameGeometry()),
             qPrintable(Describe(pReport->frameGeometry())));
    QVERIFY(pReport->width() >= 300);
    qInfo("main %s, report %s", qPrintable(Describe(window.m_pDlg->frameGeometry())),
          qPrintable(Describe(pReport->frameGeometry())));

    // Opened again from the menu after the operator closed it, it keeps off them as well.
    pReport->close();
    window.Action("m_actCheckReport")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(Framed(*pReport), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(Covered(pReport->frameGeometry(), controls), QStringList(), kWaitMs);
}

// The number dialog's title bar has room for the whole caption, and the dialog, frame included,
// leaves the row it moves in sight, the first row as well as one lower down.
void CArrangeDlgFramesTest::numberDialogShowsItsCaptionAndLeavesTheRowInSight() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), ThreeRecords() + ThreeRecords());
    QTRY_VERIFY_WITH_TIMEOUT(Framed(*window.m_pDlg), kWaitMs);
    for (const int nRow : {0, 5}) {
        window.ClickRow(nRow);
        QRect rcDialog;
        QString strCaption;
        int nCaptionWidth = 0;
        bool bFramed = false;
        window.m_services.m_dialogs.Then([&](QDialog& dlg) {
            bFramed = QTest::qWaitFor([&dlg] { return Framed(dlg); }, kWaitMs);
            rcDialog = dlg.frameGeometry();
            strCaption = dlg.windowTitle();
            nCaptionWidth = dlg.fontMetrics().horizontalAdvance(strCaption);
            dlg.reject();
        });
        QTest::keyClick(window.List(), Qt::Key_Space);
        QVERIFY(bFramed);
        QCOMPARE(strCaption, QString::fromUtf8("Перемещение документа № 1%1 (строка %2)").arg(nRow % 3 + 1, 2, 10, QLatin1Char('0')).arg(nRow + 1));
        QVERIFY2(rcDialog.width() >= nCaptionWidth + 100, qPrintable(Describe(rcDialog)));
        const QRect rcCell = window.List()->visualRect(window.List()->model()->index(nRow, 0));
        const QRect rcRow(window.List()->viewport()->mapToGlobal(QPoint(0, rcCell.top())),
                          QSize(window.List()->viewport()->width(), rcCell.height()));
        QVERIFY2(!rcDialog.intersects(rcRow),
                 qPrintable(QStringLiteral("dialog %1, row %2").arg(Describe(rcDialog), Describe(rcRow))));
    }
}

QTEST_MAIN(CArrangeDlgFramesTest)
#include "CArrangeDlgFramesTest.moc"
