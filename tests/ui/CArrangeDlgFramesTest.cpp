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
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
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

// The frame the window manager drew around the window, as it told the X server
// (_NET_FRAME_EXTENTS): the window's area with borders and title bar; empty while the window is
// not framed. Read from the server, as Qt may keep the margins it found before the frame came.
QRect WindowFrame(const QWidget& window) {
    if (!window.windowHandle() || !window.windowHandle()->isExposed())
        return {};
    auto* pX11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* pConnection = pX11->connection();
    constexpr char kExtents[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* pAtom =
        xcb_intern_atom_reply(pConnection, xcb_intern_atom(pConnection, 1, sizeof kExtents - 1, kExtents), nullptr);
    if (pAtom == nullptr)
        return {};
    xcb_get_property_reply_t* pReply = xcb_get_property_reply(
        pConnection,
        xcb_get_property(pConnection, 0, static_cast<xcb_window_t>(window.winId()), pAtom->atom, XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    std::free(pAtom);
    QRect rcFrame;
    if (pReply != nullptr && xcb_get_property_value_length(pReply) == 4 * sizeof(std::uint32_t)) {
        // Left, right, top, bottom.
        const auto* pExtents = static_cast<const std::uint32_t*>(xcb_get_property_value(pReply));
        const QMargins frame{int(pExtents[0]), int(pExtents[2]), int(pExtents[1]), int(pExtents[3])};
        if (frame.top() > 0)
            rcFrame = window.geometry().marginsAdded(frame);
    }
    std::free(pReply);
    return rcFrame;
}

// The window manager has put its frame, with a title bar, around the window.
bool Framed(const QWidget& window) {
    return !WindowFrame(window).isEmpty();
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
        const QRect rcFrame = WindowFrame(*window.m_pDlg);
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
    qInfo("column widths %s, window %s", qPrintable(widths.join(' ')), qPrintable(Describe(WindowFrame(*window.m_pDlg))));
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
    QTRY_COMPARE_WITH_TIMEOUT(Covered(WindowFrame(*pReport), controls), QStringList(), kWaitMs);
    QVERIFY2(pReport->screen()->availableGeometry().contains(WindowFrame(*pReport)),
             qPrintable(Describe(WindowFrame(*pReport))));
    QVERIFY(pReport->width() >= 300);
    qInfo("main %s, report %s", qPrintable(Describe(WindowFrame(*window.m_pDlg))),
          qPrintable(Describe(WindowFrame(*pReport))));

    // Opened again from the menu after the operator closed it, it keeps off them as well.
    pReport->close();
    window.Action("m_actCheckReport")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(Framed(*pReport), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(Covered(WindowFrame(*pReport), controls), QStringList(), kWaitMs);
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
            rcDialog = WindowFrame(dlg);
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
