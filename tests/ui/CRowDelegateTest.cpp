/*
 * Checks the row delegate by painting one model row, cell by cell, into an image and reading
 * pixels back. The tests cover background and text colours for each mix of the failed flag and the
 * selection and focus state, the grid lines, the focus frame, each column's alignment and the
 * cutting of wide text. A last test checks that a real list view's column lines follow header
 * resizes. MakeRow builds a one-row model and PaintRow drives CRowDelegate::paint with a given
 * state. CellRect, TextDrawnIn and TextExtent then find and judge a cell's pixels, and they must
 * be given the same widths that PaintRow used.
 */
#include "documents/CDocumentSet.h"
#include "support/CDocumentSetRecords.h"
#include "ui/CDocumentListModel.h"
#include "ui/CDocumentListView.h"
#include "ui/CRowDelegate.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QtTest>

#include <algorithm>

namespace {

// One entry per EDocumentColumn value; kWidths and every local widths array must hold exactly this
// many values.
constexpr int kColumns = static_cast<int>(EDocumentColumn::Count);
// Default cell widths in pixels, 592 in all, which is the width of every image that PaintRow
// paints with them.
const int kWidths[kColumns] = {30, 55, 80, 165, 200, 30, 32};
// Both the palette Base colour handed to the delegate and the image's fill; TextExtent treats any
// other pixel as text.
const QColor kBase(Qt::white);

// One row of seven cells, flagged or not, as a plain item model gives it to the delegate.
QStandardItemModel* MakeRow(bool bFailed, const QStringList& texts, QObject* pParent) {
    // Parented to the test object, so each test's model lives until that object goes, not just
    // until the test ends.
    auto* pModel = new QStandardItemModel(1, kColumns, pParent);
    for (int nColumn = 0; nColumn < kColumns; ++nColumn) {
        // QStringList::value gives an empty string past the end, so an empty list makes seven
        // empty cells, as the grid and focus tests use.
        pModel->setData(pModel->index(0, nColumn), texts.value(nColumn));
        // The flag goes on every cell, so whichever index the delegate is handed carries it.
        pModel->setData(pModel->index(0, nColumn), bFailed, CDocumentListModel::FailedRole);
    }
    return pModel;
}

// Paints the row through the delegate into an image, cell by cell as a view does.
QImage PaintRow(const CRowDelegate& delegate, const QAbstractItemModel& model, QStyle::State state,
                const int (&widths)[kColumns] = kWidths) {
    // The image is exactly as wide as the cells together; kWidths gives 30+55+80+165+200+30+32 =
    // 592.
    int nTotal = 0;
    for (int nWidth : widths)
        nTotal += nWidth;
    // One row tall, at the delegate's own RowHeight; RGB32 has no alpha, so pixel reads compare
    // exactly against QColor values.
    QImage image(nTotal, delegate.RowHeight(), QImage::Format_RGB32);
    image.fill(kBase);
    QPainter painter(&image);
    int nX = 0;
    for (int nColumn = 0; nColumn < kColumns; ++nColumn) {
        // A fresh option per cell, as a view builds one per index; only rect, state and the Base
        // colour are set, the rest keep their defaults.
        QStyleOptionViewItem option;
        option.rect = QRect(nX, 0, widths[nColumn], image.height());
        // State_Enabled is always added, and the caller's state goes to every cell alike, as for a
        // whole selected or focused row.
        option.state = QStyle::State_Enabled | state;
        option.palette.setColor(QPalette::Base, kBase);
        // All cells share one painter on one image, so anything a cell draws past its rect lands
        // in its neighbour, where wideTextIsCutAtTheCell can see it.
        delegate.paint(&painter, option, model.index(0, nColumn));
        nX += widths[nColumn];
    }
    return image;
}

// The rect PaintRow gave the column: x is the sum of the widths before it, e.g. column 3 with
// kWidths starts at 30+55+80 = 165 and is 165 wide.
QRect CellRect(int nColumn, int nHeight, const int (&widths)[kColumns] = kWidths) {
    int nX = 0;
    for (int i = 0; i < nColumn; ++i)
        nX += widths[i];
    return QRect(nX, 0, widths[nColumn], nHeight);
}

// Whether every pixel of a cell's text area (the grid and the focus frame left out) is its
// background, the text colour or an antialiased blend of the two, with the text colour itself
// among them.
bool TextDrawnIn(const QImage& image, int nColumn, const QColor& background, const QColor& text) {
    // Always uses the default kWidths, so only images painted with kWidths can be checked here.
    const QRect rc = CellRect(nColumn, image.height());
    // Per-channel distance from background to text; text must differ from background, or the share
    // below has nothing to divide by.
    const int nSpan[3] = {text.red() - background.red(), text.green() - background.green(),
                          text.blue() - background.blue()};
    // Picks the channel where text and background differ most, to get the blend share with the
    // least rounding; white against black gives -255 in all three, and std::max keeps the first of
    // equals, index 0.
    const int nMain = std::max({0, 1, 2}, [&nSpan](int a, int b) {
        return std::abs(nSpan[a]) < std::abs(nSpan[b]);
    });
    bool bTextSeen = false;
    // The scan bounds leave one pixel at the top, two at the bottom, two at the left and three at
    // the right; a 30-wide cell at x 0 is scanned from x 2 to 26.
    for (int nY = rc.top() + 1; nY <= rc.bottom() - 2; ++nY) {
        for (int nX = rc.left() + 2; nX <= rc.right() - 3; ++nX) {
            const QColor pixel = image.pixelColor(nX, nY);
            const int nValue[3] = {pixel.red() - background.red(), pixel.green() - background.green(),
                                   pixel.blue() - background.blue()};
            // How far the pixel lies from background towards text on the main channel: 0 is pure
            // background, 1 pure text.
            const double rShare = double(nValue[nMain]) / nSpan[nMain];
            for (int i = 0; i < 3; ++i) {
                // A channel more than 3 off that share means a third colour, such as another
                // background, a line or a wrong text colour, and the cell fails.
                if (std::abs(nValue[i] - rShare * nSpan[i]) > 3)
                    return false;
            }
            // At least one pixel must be exactly the text colour, so a cell with no text, or only
            // faint blends, fails as well.
            bTextSeen = bTextSeen || pixel == text;
        }
    }
    return bTextSeen;
}

// The first and last x of a cell's text pixels.
std::pair<int, int> TextExtent(const QImage& image, int nColumn, const int (&widths)[kColumns]) {
    // Counts every pixel that is not kBase, so it suits only rows painted with a kBase background
    // and no focus frame, as the unflagged, stateless rows of the tests using it are.
    const QRect rc = CellRect(nColumn, image.height(), widths);
    // With no text pixel at all, the pair comes back as (INT_MAX, -1).
    int nFirst = INT_MAX;
    int nLast = -1;
    for (int nY = rc.top() + 1; nY <= rc.bottom() - 2; ++nY) {
        for (int nX = rc.left() + 1; nX <= rc.right() - 1; ++nX) {
            if (image.pixel(nX, nY) != kBase.rgb()) {
                nFirst = std::min(nFirst, nX);
                nLast = std::max(nLast, nX);
            }
        }
    }
    return {nFirst, nLast};
}

}  // namespace

// Each slot is a QtTest test; a slot ending in _data feeds the test of the same name one row at a
// time.
class CRowDelegateTest : public QObject {
    Q_OBJECT
private slots:
    void coloursByFlagAndState_data();
    void coloursByFlagAndState();
    void gridUnderRowAndRightOfColumns();
    void focusFrameOnlyOnFocusedRow();
    void drawnAlignment_data();
    void drawnAlignment();
    void wideTextIsCutAtTheCell();
    void viewFollowsColumnWidths();
};

// For each state, the cell background expected in every column and the text colour expected in the
// last column, the others being black. A failed row shows (255, 0, 0) only with no state: with
// focus alone it keeps the plain background, and selected it shows (255, 0, 255).
void CRowDelegateTest::coloursByFlagAndState_data() {
    QTest::addColumn<bool>("bFailed");
    QTest::addColumn<int>("nState");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("positionText");

    // Kept as int because the data column is int; the test rebuilds a QStyle::State from it.
    const int nSelected = QStyle::State_Selected;
    const int nFocus = QStyle::State_HasFocus;
    QTest::newRow("failed, no state") << true << 0 << QColor(255, 0, 0) << QColor(255, 255, 255);
    QTest::newRow("failed, selected") << true << nSelected << QColor(255, 0, 255) << QColor(255, 0, 0);
    QTest::newRow("failed, selected and focused")
        << true << (nSelected | nFocus) << QColor(255, 0, 255) << QColor(255, 0, 0);
    QTest::newRow("failed, focused only") << true << nFocus << kBase << QColor(255, 0, 0);
    QTest::newRow("not failed, selected") << false << nSelected << QColor(100, 255, 0) << QColor(255, 0, 0);
    QTest::newRow("not failed, no state") << false << 0 << kBase << QColor(255, 0, 0);
}

void CRowDelegateTest::coloursByFlagAndState() {
    QFETCH(bool, bFailed);
    QFETCH(int, nState);
    QFETCH(QColor, background);
    QFETCH(QColor, positionText);
    CRowDelegate delegate;
    // Every cell has text, so TextDrawnIn always has text pixels to find.
    const QStringList texts{"12", "345", "044525225", "40702810000000000001", "123'456.78", "5", "12"};
    const QImage image = PaintRow(delegate, *MakeRow(bFailed, texts, this), QStyle::State(nState));

    for (int nColumn = 0; nColumn < kColumns; ++nColumn) {
        const QRect rc = CellRect(nColumn, image.height());
        // x = left + 1 lies inside the two-pixel margin that text never reaches, so it reads pure
        // background.
        QCOMPARE(image.pixelColor(rc.left() + 1, rc.center().y()), background);
        // Only the last column has a text colour of its own, e.g. white on a failed row with no
        // state and black in every other column.
        const QColor text = nColumn == kColumns - 1 ? positionText : QColor(Qt::black);
        // The column number is the failure message, telling which cell broke.
        QVERIFY2(TextDrawnIn(image, nColumn, background, text), qPrintable(QString::number(nColumn)));
    }
}

void CRowDelegateTest::gridUnderRowAndRightOfColumns() {
    CRowDelegate delegate;
    // A failed, selected row, whose background (255, 0, 255) sets the black lines apart; the cells
    // have no text.
    const QImage image = PaintRow(delegate, *MakeRow(true, {}, this), QStyle::State_Selected);
    // The last pixel row must be black across the whole image, as the line under the row.
    const int nBottom = image.height() - 1;
    for (int nX = 0; nX < image.width(); ++nX)
        QCOMPARE(image.pixelColor(nX, nBottom), QColor(Qt::black));
    for (int nColumn = 0; nColumn < kColumns; ++nColumn) {
        const QRect rc = CellRect(nColumn, image.height());
        // Stops above nBottom, which belongs to the line under the row.
        for (int nY = 0; nY < nBottom; ++nY) {
            QCOMPARE(image.pixelColor(rc.right(), nY), QColor(Qt::black));
            // Only the right edge carries a line; the pixel before it is the background.
            QCOMPARE(image.pixelColor(rc.right() - 1, nY), QColor(255, 0, 255));
        }
    }
}

void CRowDelegateTest::focusFrameOnlyOnFocusedRow() {
    CRowDelegate delegate;
    QStandardItemModel* pModel = MakeRow(false, {}, this);
    // Counts the black pixels in the top pixel row only.
    auto framePixels = [](const QImage& image) {
        int nCount = 0;
        for (int nX = 0; nX < image.width(); ++nX)
            nCount += image.pixelColor(nX, 0) == QColor(Qt::black);
        return nCount;
    };
    const QImage focused = PaintRow(delegate, *pModel, QStyle::State_HasFocus);
    // An empty state, so only State_Enabled reaches the delegate.
    const QImage plain = PaintRow(delegate, *pModel, {});
    // The top edge of a dotted frame across the whole row, beside the column lines.
    QVERIFY2(framePixels(focused) > focused.width() / 3, qPrintable(QString::number(framePixels(focused))));
    // Without focus, only each cell's right-edge line reaches the top row, one pixel per column,
    // so exactly kColumns black pixels.
    QCOMPARE(framePixels(plain), kColumns);
}

// Row names are the column captions; each row names how the delegate is expected to place text in
// that column.
void CRowDelegateTest::drawnAlignment_data() {
    QTest::addColumn<int>("nColumn");
    QTest::addColumn<QString>("strAlignment");
    QTest::newRow("№") << 0 << "centre";
    QTest::newRow("Номер документа") << 1 << "left";
    QTest::newRow("БИК получателя") << 2 << "centre";
    QTest::newRow("Л/С плательщика") << 3 << "centre";
    QTest::newRow("Сумма") << 4 << "right";
    QTest::newRow("Очередность платежа") << 5 << "right";
    QTest::newRow("№ п/п") << 6 << "centre";
}

void CRowDelegateTest::drawnAlignment() {
    QFETCH(int, nColumn);
    QFETCH(QString, strAlignment);
    // Seven 120-pixel cells, 840 in all, wide enough that two digits sit plainly left, right or in
    // the middle.
    const int widths[kColumns] = {120, 120, 120, 120, 120, 120, 120};
    CRowDelegate delegate;
    QStringList texts;
    // All other cells stay empty, so only the cell under test draws text.
    texts.fill(QString(), kColumns);
    texts[nColumn] = QStringLiteral("11");
    const QImage image = PaintRow(delegate, *MakeRow(false, texts, this), {}, widths);

    const QRect rc = CellRect(nColumn, image.height(), widths);
    // The text area, two pixels in from the left and three from the right; column 1 spans x 120 to
    // 239, so its text area is 122 to 236, centred at 179.
    const QRect rcText(QPoint(rc.left() + 2, rc.top()), QPoint(rc.right() - 3, rc.bottom()));
    const auto [nFirst, nLast] = TextExtent(image, nColumn, widths);
    QString strFound = QStringLiteral("centre");
    // Text within 3 pixels of a margin counts as aligned to it; anything else must be centred, its
    // midpoint no more than 2 pixels from the text area's centre.
    if (nFirst - rcText.left() <= 3)
        strFound = QStringLiteral("left");
    else if (rcText.right() - nLast <= 3)
        strFound = QStringLiteral("right");
    else
        QVERIFY(std::abs((nFirst + nLast) / 2 - rcText.center().x()) <= 2);
    QCOMPARE(strFound, strAlignment);
}

void CRowDelegateTest::wideTextIsCutAtTheCell() {
    // Sixteen 8s cannot fit in 40 pixels, so every cell has to cut its text.
    const int widths[kColumns] = {40, 40, 40, 40, 40, 40, 40};
    CRowDelegate delegate;
    QStringList texts;
    texts.fill(QStringLiteral("8888888888888888"), kColumns);
    const QImage image = PaintRow(delegate, *MakeRow(false, texts, this), {}, widths);
    for (int nColumn = 0; nColumn < kColumns; ++nColumn) {
        const QRect rc = CellRect(nColumn, image.height(), widths);
        const auto [nFirst, nLast] = TextExtent(image, nColumn, widths);
        // Overflow from the cell to the left would land before left + 2 of this cell, and this
        // cell's own overflow after right - 3.
        QVERIFY(nFirst >= rc.left() + 2);
        QVERIFY(nLast <= rc.right() - 3);
    }
}

void CRowDelegateTest::viewFollowsColumnWidths() {
    CDocumentSet documents;
    // LoadRecords is given one line of 212 spaces ending in CRLF; only the view's first row is
    // read below.
    LoadRecords(documents, {std::string(212, ' ') + "\r\n"});
    CDocumentListModel model(documents, ObserveThrough(documents));
    CDocumentListView view(model, nullptr);
    // 1200 wide so all seven columns are on screen, and shown so that grab renders real pixels.
    view.resize(1200, 200);
    view.show();
    QHeaderView* pHeader = view.horizontalHeader();

    // The x of each black column line in the first row, looked for just above the line under the
    // row, below the digits, and where the header puts column edges.
    auto lines = [&view] {
        const QImage image = view.viewport()->grab().toImage();
        // Two pixels above the row's bottom, clear of the line under the row at rowHeight - 1.
        const int nY = view.rowHeight(0) - 2;
        QList<int> columns;
        for (int nX = 0; nX < image.width(); ++nX) {
            if (image.pixelColor(nX, nY) == QColor(Qt::black))
                columns << nX;
        }
        return columns;
    };
    auto edges = [pHeader] {
        QList<int> columns;
        for (int nColumn = 0; nColumn < kColumns; ++nColumn)
            columns << pHeader->sectionViewportPosition(nColumn) + pHeader->sectionSize(nColumn) - 1;
        return columns;
    };
    const QList<int> before = lines();
    QCOMPARE(before, edges());
    pHeader->resizeSection(3, pHeader->sectionSize(3) + 35);
    const QList<int> after = lines();
    QCOMPARE(after, edges());
    QCOMPARE(after.mid(0, 3), before.mid(0, 3));
    for (int nColumn = 3; nColumn < kColumns; ++nColumn)
        QCOMPARE(after[nColumn], before[nColumn] + 35);
}

QTEST_MAIN(CRowDelegateTest)
#include "CRowDelegateTest.moc"
