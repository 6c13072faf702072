#include "ui/CRegisterPrinter.h"

#include "documents/CDocumentSet.h"
#include "documents/CDocumentSummary.h"
#include "ui/CDocumentListModel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QPrinter>
#include <QSaveFile>

#include <optional>

namespace {

// The register's columns in the order of the page, each with its share of the page's width; the
// last one, without a column of the list, marks the documents that failed a check.
struct CRegisterColumn {
    std::optional<EDocumentColumn> m_column;
    double m_dShare;
};
const CRegisterColumn kColumns[] = {
    {EDocumentColumn::Position, 0.08},     {EDocumentColumn::DocNumber, 0.13},
    {EDocumentColumn::PayerAccount, 0.27}, {EDocumentColumn::PayeeBic, 0.16},
    {EDocumentColumn::Amount, 0.25},       {std::nullopt, 0.11},
};
constexpr double kMarginMm = 15.0;
constexpr double kBodyPoints = 9.0;
constexpr double kTitlePoints = 12.0;
constexpr double kRuleMm = 0.2;
constexpr double kPadMm = 1.0;

QString Title() {
    return QString::fromUtf8("Реестр документов");
}

QString HeadText(const CRegisterColumn& column) {
    return column.m_column ? CDocumentListModel::HeaderText(*column.m_column) : QString::fromUtf8("Отметка");
}

Qt::Alignment CellAlignment(const CRegisterColumn& column) {
    return column.m_column ? CDocumentListModel::HeaderAlignment(*column.m_column) : Qt::AlignHCenter;
}

// Lays the register out from the top of the first page down; a row that would reach into the
// foot goes to a new page, under the column heads again. Run once without drawing to count the
// pages, then again to draw them, so that every foot can say how many there are.
class CRegisterPainter {
public:
    CRegisterPainter(QPainter& painter, QPagedPaintDevice& device, int nPageCount);

    void DrawHeading(const QString& strDate, const QString& strPayFile);
    void DrawColumnHeads();
    void DrawRow(const QStringList& cells);
    // The totals and the signatures, kept together on the last page.
    void DrawClosing(const QStringList& totals);
    // The sheet number at the foot of the page being drawn.
    void DrawFoot();
    int PageCount() const { return m_nPage; }

private:
    double LineHeight() const { return m_dLineHeight; }
    double Mm(double dMm) const { return dMm * m_dDotsPerMm; }
    bool Drawing() const { return m_nPageCount > 0; }
    // Room for dHeight more on this page, or a new page, with the column heads when bHeads.
    void EnsureRoom(double dHeight, bool bHeads);
    // One line of text in each cell, with the grid around the cells.
    void DrawCells(const QStringList& cells, double dHeight);
    // The column rules of the table on this page, from its heads down to its last row.
    void DrawColumnRules();
    void DrawLine(const QString& strText, int nFlags);
    QGlyphRun GlyphRun(const QString& strText) const;

    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    int m_nPageCount;  // 0 while only counting
    double m_dDotsPerMm;
    double m_dWidth;
    double m_dLineHeight = 0;
    double m_dBottom = 0;  // where the foot begins
    double m_dY = 0;
    double m_dTableTop = -1;  // where the table of this page begins; -1 while it has none
    int m_nPage = 1;
    double m_dColumnX[std::size(kColumns) + 1] = {};
    QRawFont m_rawFont;  // the body font at the device's resolution
};

CRegisterPainter::CRegisterPainter(QPainter& painter, QPagedPaintDevice& device, int nPageCount)
    : m_painter(painter),
      m_device(device),
      m_nPageCount(nPageCount),
      m_dDotsPerMm(device.logicalDpiY() / 25.4),
      m_dWidth(device.width()) {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(kBodyPoints);
    m_painter.setFont(font);
    m_painter.setPen(QPen(Qt::black, Mm(kRuleMm)));
    m_dLineHeight = m_painter.fontMetrics().lineSpacing();
    m_rawFont = QRawFont::fromFont(QFont(m_painter.font(), &device));
    m_dBottom = device.height() - 2 * LineHeight();
    for (std::size_t i = 0; i < std::size(kColumns); ++i)
        m_dColumnX[i + 1] = m_dColumnX[i] + m_dWidth * kColumns[i].m_dShare;
}

void CRegisterPainter::DrawHeading(const QString& strDate, const QString& strPayFile) {
    const QFont body = m_painter.font();
    QFont title = body;
    title.setPointSizeF(kTitlePoints);
    title.setBold(true);
    m_painter.setFont(title);
    DrawLine(Title(), Qt::AlignHCenter);
    m_painter.setFont(body);
    m_dY += LineHeight() / 2;
    DrawLine(QString::fromUtf8("Дата: ") + strDate, Qt::AlignLeft);
    // A long path breaks anywhere rather than run off the page.
    DrawLine(QString::fromUtf8("Файл отправки: ") + strPayFile, Qt::AlignLeft | Qt::TextWrapAnywhere);
    m_dY += LineHeight();
}

// "Номер документа" and the like take two lines in their narrow columns.
void CRegisterPainter::DrawColumnHeads() {
    const double dHeight = 2 * LineHeight() + Mm(1.5);
    m_dTableTop = m_dY;
    if (Drawing()) {
        m_painter.drawLine(QPointF(0, m_dY), QPointF(m_dWidth, m_dY));
        for (std::size_t i = 0; i < std::size(kColumns); ++i) {
            const QRectF rcCell(m_dColumnX[i], m_dY, m_dColumnX[i + 1] - m_dColumnX[i], dHeight);
            m_painter.drawText(rcCell.adjusted(Mm(kPadMm), 0, -Mm(kPadMm), 0),
                               int(CellAlignment(kColumns[i])) | Qt::AlignVCenter | Qt::TextWordWrap,
                               HeadText(kColumns[i]));
        }
        m_painter.drawLine(QPointF(0, m_dY + dHeight), QPointF(m_dWidth, m_dY + dHeight));
    }
    m_dY += dHeight;
}

void CRegisterPainter::DrawColumnRules() {
    if (Drawing() && m_dTableTop >= 0) {
        for (const double dX : m_dColumnX)
            m_painter.drawLine(QPointF(dX, m_dTableTop), QPointF(dX, m_dY));
    }
    m_dTableTop = -1;
}

void CRegisterPainter::DrawRow(const QStringList& cells) {
    const double dHeight = LineHeight() + Mm(1.5);
    EnsureRoom(dHeight, true);
    if (Drawing())
        DrawCells(cells, dHeight);
    m_dY += dHeight;
}

void CRegisterPainter::DrawClosing(const QStringList& totals) {
    const QStringList signatures{QString::fromUtf8("Операционист  ____________________ / ____________________ /"),
                                 QString::fromUtf8("Контролер     ____________________ / ____________________ /")};
    DrawColumnRules();
    EnsureRoom((totals.size() + 2 * signatures.size() + 2) * LineHeight(), false);
    m_dY += LineHeight();
    for (const QString& strLine : totals)
        DrawLine(strLine, Qt::AlignLeft);
    for (const QString& strLine : signatures) {
        m_dY += LineHeight();
        DrawLine(strLine, Qt::AlignLeft);
    }
}

void CRegisterPainter::DrawFoot() {
    if (!Drawing())
        return;
    const QRectF rcFoot(0, m_dBottom + LineHeight(), m_dWidth, LineHeight());
    m_painter.drawText(rcFoot, Qt::AlignRight | Qt::AlignVCenter,
                       QString::fromUtf8("Лист %1 из %2").arg(m_nPage).arg(m_nPageCount));
}

void CRegisterPainter::EnsureRoom(double dHeight, bool bHeads) {
    if (m_dY + dHeight <= m_dBottom)
        return;
    DrawColumnRules();
    DrawFoot();
    if (Drawing())
        m_device.newPage();
    ++m_nPage;
    m_dY = 0;
    if (bHeads)
        DrawColumnHeads();
}

// Plain lines of text: a layout with word wrap for each of some 400,000 cells took most of the
// time of a long register. The column rules are drawn once a page; a row adds the rule under it.
void CRegisterPainter::DrawCells(const QStringList& cells, double dHeight) {
    const double dBaseline = m_dY + (dHeight + m_rawFont.ascent() - m_rawFont.descent()) / 2;
    for (std::size_t i = 0; i < std::size(kColumns); ++i) {
        const double dLeft = m_dColumnX[i] + Mm(kPadMm);
        const double dRight = m_dColumnX[i + 1] - Mm(kPadMm);
        const QString& strCell = cells[static_cast<qsizetype>(i)];
        if (strCell.isEmpty())
            continue;
        const QGlyphRun run = GlyphRun(strCell);
        const double dSpare = dRight - dLeft - run.boundingRect().width();
        const Qt::Alignment alignment = CellAlignment(kColumns[i]);
        const double dX = dLeft + (alignment == Qt::AlignLeft ? 0 : alignment == Qt::AlignRight ? dSpare : dSpare / 2);
        m_painter.drawGlyphRun(QPointF(dX, dBaseline), run);
    }
    m_painter.drawLine(QPointF(0, m_dY + dHeight), QPointF(m_dWidth, m_dY + dHeight));
}

// The cells hold digits, points and apostrophes, and one word: text that needs no shaping, so its
// glyphs come straight from the font's table, side by side.
QGlyphRun CRegisterPainter::GlyphRun(const QString& strText) const {
    const QList<quint32> glyphs = m_rawFont.glyphIndexesForString(strText);
    const QList<QPointF> advances = m_rawFont.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    QPointF pt;
    for (const QPointF& advance : advances) {
        positions << pt;
        pt += advance;
    }
    QGlyphRun run;
    run.setRawFont(m_rawFont);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setBoundingRect(QRectF(0, -m_rawFont.ascent(), pt.x(), m_rawFont.ascent() + m_rawFont.descent()));
    return run;
}

void CRegisterPainter::DrawLine(const QString& strText, int nFlags) {
    const QRectF rcText = m_painter.boundingRect(QRectF(0, m_dY, m_dWidth, m_dBottom - m_dY), nFlags, strText);
    if (Drawing())
        m_painter.drawText(QRectF(0, m_dY, m_dWidth, rcText.height()), nFlags, strText);
    m_dY += rcText.height();
}

// The cells of a row as the list shows them, the amount without the spaces that align it there.
QStringList RowCells(const CDocumentSet& documents, int nRow) {
    QStringList cells;
    for (const CRegisterColumn& column : kColumns) {
        if (column.m_column)
            cells << CDocumentListModel::CellText(documents, nRow, *column.m_column).trimmed();
        else
            cells << (documents.IsFailed(nRow) ? QString::fromUtf8("отмечен") : QString());
    }
    return cells;
}

}  // namespace

CRegisterPrinter::CRegisterPrinter(const CDocumentSet& documents, QString strPayFile, QDate date)
    : m_strPayFile(std::move(strPayFile)),
      m_date(date),
      m_totals{QString::fromUtf8("Документов: %1, отмечено: %2").arg(documents.RowCount()).arg(MarkedCount(documents)),
               QString::fromUtf8("Сумма: ") + QString::fromStdString(AmountText(AmountTotal(documents)))} {
    m_vRows.reserve(static_cast<std::size_t>(documents.RowCount()));
    for (int nRow = 0; nRow < documents.RowCount(); ++nRow)
        m_vRows.push_back(RowCells(documents, nRow));
}

// The file takes the place of an older one only once the whole register is in it. A name taken
// by anything but a regular file is left alone: renaming over it would replace a device or a pipe.
CRegisterPrinter::EResult CRegisterPrinter::WritePdf(const QString& strPath, const Progress& progress) const {
    // A link is refused, never written through: it may lead to another user's file.
    const QFileInfo target(strPath);
    if (target.isSymLink() || (target.exists() && !target.isFile()))
        return EResult::Failed;
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly))
        return EResult::Failed;
    QPdfWriter writer(&file);
    writer.setTitle(Title());
    writer.setCreator(QCoreApplication::applicationName());
    const EResult result = Paint(writer, progress);
    if (result != EResult::Done) {
        file.cancelWriting();
        return result;
    }
    return file.commit() ? EResult::Done : EResult::Failed;
}

CRegisterPrinter::EResult CRegisterPrinter::Print(QPrinter& printer, const Progress& progress) const {
    printer.setDocName(Title());
    const EResult result = Paint(printer, progress);
    if (result == EResult::Cancelled)
        printer.abort();
    return result;
}

CRegisterPrinter::EResult CRegisterPrinter::Paint(QPagedPaintDevice& device, const Progress& progress) const {
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                             QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
    device.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&device))
        return EResult::Failed;
    const QString strDate = m_date.toString(QStringLiteral("dd.MM.yyyy"));
    int nPageCount = 0;
    // The first run counts the pages, the second draws them.
    for (const bool bDraw : {false, true}) {
        CRegisterPainter page(painter, device, nPageCount);
        page.DrawHeading(strDate, m_strPayFile);
        page.DrawColumnHeads();
        for (std::size_t nRow = 0; nRow < m_vRows.size(); ++nRow) {
            if (bDraw && !progress(static_cast<int>(nRow))) {
                painter.end();
                return EResult::Cancelled;
            }
            page.DrawRow(m_vRows[nRow]);
        }
        page.DrawClosing(m_totals);
        page.DrawFoot();
        nPageCount = page.PageCount();
    }
    return painter.end() ? EResult::Done : EResult::Failed;
}
