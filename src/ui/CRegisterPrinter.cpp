#include "ui/CRegisterPrinter.h"

#include "arrange/CDocumentSet.h"
#include "arrange/CDocumentSummary.h"
#include "records/CCodePage866.h"
#include "ui/CDocumentListModel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace {

// The register's columns in the order of the page, each with its share of the page's width.
struct CRegisterColumn {
    EDocumentColumn m_column;
    double m_dShare;
};
constexpr CRegisterColumn kColumns[] = {
    {EDocumentColumn::Position, 0.09},     {EDocumentColumn::DocNumber, 0.14},
    {EDocumentColumn::PayerAccount, 0.29}, {EDocumentColumn::PayeeBic, 0.18},
    {EDocumentColumn::Amount, 0.30},
};
constexpr double kMarginMm = 15.0;
constexpr double kBodyPoints = 9.0;
constexpr double kTitlePoints = 12.0;
constexpr double kRuleMm = 0.2;
constexpr int kCellFlags = Qt::AlignVCenter | Qt::TextWordWrap;

QString Title() {
    return QString::fromUtf8("Реестр документов");
}

// Draws the register from the top of the first page down; a line that would reach into the foot
// goes to a new page, under the column heads again.
class CRegisterPainter {
public:
    CRegisterPainter(QPainter& painter, QPagedPaintDevice& device);

    void DrawHeading(const QString& strDate, const QString& strPayFile);
    void DrawColumnHeads();
    void DrawRow(const QStringList& cells);
    void DrawTotals(const QStringList& lines);
    // The sheet number at the foot of the page being drawn.
    void DrawFoot();

private:
    double LineHeight() const { return m_painter.fontMetrics().lineSpacing(); }
    double Mm(double dMm) const { return dMm * m_dDotsPerMm; }
    // Room for dHeight more on this page, or a new page, with the column heads when bHeads.
    void EnsureRoom(double dHeight, bool bHeads);
    void DrawCells(const QStringList& cells, double dHeight);
    void DrawLine(const QString& strText, int nFlags);

    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    double m_dDotsPerMm;
    double m_dWidth;
    double m_dBottom;  // where the foot begins
    double m_dY = 0;
    int m_nPage = 1;
};

CRegisterPainter::CRegisterPainter(QPainter& painter, QPagedPaintDevice& device)
    : m_painter(painter),
      m_device(device),
      m_dDotsPerMm(device.logicalDpiY() / 25.4),
      m_dWidth(device.width()) {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(kBodyPoints);
    m_painter.setFont(font);
    m_painter.setPen(QPen(Qt::black, Mm(kRuleMm)));
    m_dBottom = device.height() - 2 * LineHeight();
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

void CRegisterPainter::DrawColumnHeads() {
    QStringList heads;
    for (const CRegisterColumn& column : kColumns)
        heads << CDocumentListModel::HeaderText(column.m_column);
    // "Номер документа" and the like take two lines in their narrow columns.
    DrawCells(heads, 2 * LineHeight() + Mm(1.5));
}

void CRegisterPainter::DrawRow(const QStringList& cells) {
    const double dHeight = LineHeight() + Mm(1.5);
    EnsureRoom(dHeight, true);
    DrawCells(cells, dHeight);
}

void CRegisterPainter::DrawTotals(const QStringList& lines) {
    EnsureRoom((lines.size() + 1) * LineHeight(), false);
    m_dY += LineHeight();
    for (const QString& strLine : lines)
        DrawLine(strLine, Qt::AlignLeft);
}

void CRegisterPainter::DrawFoot() {
    const QRectF rcFoot(0, m_dBottom + LineHeight(), m_dWidth, LineHeight());
    m_painter.drawText(rcFoot, Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf8("Лист %1").arg(m_nPage));
}

void CRegisterPainter::EnsureRoom(double dHeight, bool bHeads) {
    if (m_dY + dHeight <= m_dBottom)
        return;
    DrawFoot();
    m_device.newPage();
    ++m_nPage;
    m_dY = 0;
    if (bHeads)
        DrawColumnHeads();
}

void CRegisterPainter::DrawCells(const QStringList& cells, double dHeight) {
    const double dPad = Mm(1);
    double dX = 0;
    for (int i = 0; i < cells.size(); ++i) {
        const double dCellWidth = m_dWidth * kColumns[i].m_dShare;
        const QRectF rcCell(dX, m_dY, dCellWidth, dHeight);
        m_painter.drawRect(rcCell);
        const Qt::Alignment alignment = CDocumentListModel::HeaderAlignment(kColumns[i].m_column);
        m_painter.drawText(rcCell.adjusted(dPad, 0, -dPad, 0), int(alignment) | kCellFlags, cells[i]);
        dX += dCellWidth;
    }
    m_dY += dHeight;
}

void CRegisterPainter::DrawLine(const QString& strText, int nFlags) {
    const QRectF rcText = m_painter.boundingRect(QRectF(0, m_dY, m_dWidth, m_dBottom - m_dY), nFlags, strText);
    m_painter.drawText(QRectF(0, m_dY, m_dWidth, rcText.height()), nFlags, strText);
    m_dY += rcText.height();
}

// The cells of a row as the list shows them, the amount without the spaces that align it there.
QStringList RowCells(const CDocumentSet& documents, int nRow) {
    QStringList cells;
    for (const CRegisterColumn& column : kColumns)
        cells << QString::fromStdString(Cp866ToUtf8(documents.RowText(nRow, column.m_column))).trimmed();
    return cells;
}

QStringList TotalLines(const CDocumentSet& documents) {
    return {QString::fromUtf8("Документов: %1").arg(documents.RowCount()),
            QString::fromUtf8("Сумма: ") + QString::fromStdString(AmountText(AmountTotal(documents)))};
}

}  // namespace

CRegisterPrinter::CRegisterPrinter(const CDocumentSet& documents, QString strPayFile, QDate date)
    : m_documents(documents), m_strPayFile(std::move(strPayFile)), m_date(date) {}

// The file takes the place of an older one only once the whole register is in it.
bool CRegisterPrinter::WritePdf(const QString& strPath) const {
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QPdfWriter writer(&file);
    writer.setTitle(Title());
    writer.setCreator(QCoreApplication::applicationName());
    if (!Paint(writer)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool CRegisterPrinter::Print(QPrinter& printer) const {
    printer.setDocName(Title());
    return Paint(printer);
}

bool CRegisterPrinter::Paint(QPagedPaintDevice& device) const {
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                             QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
    device.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    CRegisterPainter page(painter, device);
    page.DrawHeading(m_date.toString(QStringLiteral("dd.MM.yyyy")), m_strPayFile);
    page.DrawColumnHeads();
    for (int nRow = 0; nRow < m_documents.RowCount(); ++nRow)
        page.DrawRow(RowCells(m_documents, nRow));
    page.DrawTotals(TotalLines(m_documents));
    page.DrawFoot();
    return painter.end();
}
