#include "ui/CRowDelegate.h"

#include "documents/CDocumentSet.h"
#include "records/CRecordLayout.h"
#include "ui/CDocumentListModel.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kFontCellHeight = 18;
constexpr std::size_t kAmountFieldDigits = 18;
constexpr int kPosition = static_cast<int>(EDocumentColumn::Position);
constexpr int kLastColumn = static_cast<int>(EDocumentColumn::Count) - 1;

// In the order of EDocumentColumn; three columns are drawn aligned otherwise than their headers.
const Qt::Alignment kDrawnAlignments[] = {
    Qt::AlignHCenter,  // №
    Qt::AlignLeft,     // Номер документа
    Qt::AlignHCenter,  // БИК получателя
    Qt::AlignHCenter,  // Л/С плательщика
    Qt::AlignRight,    // Сумма
    Qt::AlignRight,    // Очередность платежа
    Qt::AlignHCenter,  // № п/п
};

}  // namespace

CRowDelegate::CRowDelegate(QObject* pParent) : QStyledItemDelegate(pParent), m_font(RowFont()) {}

QFont CRowDelegate::RowFont() {
    QFont font;
    font.setFamily(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    int nPixels = kFontCellHeight;
    do {
        font.setPixelSize(nPixels--);
    } while (nPixels > 1 && QFontMetrics(font).height() > kFontCellHeight);
    return font;
}

int CRowDelegate::RowHeight() const {
    // One pixel more for the grid line under the row.
    return QFontMetrics(m_font).height() + 1;
}

char CRowDelegate::WidestDigit() const {
    const QFontMetrics metrics(m_font);
    char cWidest = '0';
    for (char c = '1'; c <= '9'; ++c) {
        if (metrics.horizontalAdvance(QLatin1Char(c)) > metrics.horizontalAdvance(QLatin1Char(cWidest)))
            cWidest = c;
    }
    return cWidest;
}

int CRowDelegate::CellWidth(const QString& strText) const {
    // 2 pixels before the text and 3 after it, as paint leaves them.
    return QFontMetrics(m_font).horizontalAdvance(strText) + 5;
}

int CRowDelegate::NumberCellWidth(int nDigits) const {
    return CellWidth(QString(nDigits, QLatin1Char(WidestDigit())));
}

int CRowDelegate::AmountCellWidth() const {
    return CellWidth(QString::fromStdString(FormatAmount(std::string(kAmountFieldDigits, WidestDigit()))));
}

void CRowDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const CRowState state = StateOf(option, index);
    const QRect& rc = option.rect;
    const int nColumn = index.column();
    pPainter->save();
    pPainter->fillRect(rc, Background(state, option));

    pPainter->setPen(kGridLine);
    pPainter->drawLine(rc.left(), rc.bottom(), rc.right(), rc.bottom());
    pPainter->drawLine(rc.right(), rc.top(), rc.right(), rc.bottom());

    // The text starts 2 pixels into the cell and ends 3 pixels before its right edge; it is cut
    // at the cell's edges, and a centred text too wide for the cell loses characters on both sides.
    const QRect rcText(QPoint(rc.left() + 2, rc.top() - 1), QPoint(rc.right() - 3, rc.bottom()));
    pPainter->setClipRect(rcText);
    pPainter->setFont(m_font);
    pPainter->setPen(TextColour(state, nColumn));
    pPainter->drawText(rcText, DrawnAlignment(nColumn) | Qt::AlignTop | Qt::TextSingleLine,
                       index.data(Qt::DisplayRole).toString());
    pPainter->setClipping(false);

    if (state.m_bFocused)
        DrawFocusFrame(pPainter, rc, index);
    pPainter->restore();
}

QSize CRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), RowHeight());
}

CRowDelegate::CRowState CRowDelegate::StateOf(const QStyleOptionViewItem& option,
                                              const QModelIndex& index) {
    CRowState state;
    state.m_bFailed = index.data(CDocumentListModel::FailedRole).toBool();
    state.m_bSelected = option.state.testFlag(QStyle::State_Selected);
    // The focus belongs to the whole row, while the view marks only the current cell.
    const auto* pView = qobject_cast<const QAbstractItemView*>(option.widget);
    state.m_bFocused = pView ? pView->hasFocus() && pView->currentIndex().row() == index.row()
                             : option.state.testFlag(QStyle::State_HasFocus);
    return state;
}

QColor CRowDelegate::Background(const CRowState& state, const QStyleOptionViewItem& option) {
    if (state.m_bSelected)
        return state.m_bFailed ? kSelectedFailedBackground : kSelectedBackground;
    if (state.m_bFailed && state.IsEmpty())
        return kFailedBackground;
    return option.palette.color(QPalette::Base);
}

QColor CRowDelegate::TextColour(const CRowState& state, int nColumn) {
    if (nColumn != kPosition)
        return kText;
    // Red on red could not be read.
    return state.m_bFailed && state.IsEmpty() ? kFailedPositionText : kPositionText;
}

Qt::Alignment CRowDelegate::DrawnAlignment(int nColumn) {
    return kDrawnAlignments[nColumn];
}

void CRowDelegate::DrawFocusFrame(QPainter* pPainter, const QRect& rcCell, const QModelIndex& index) {
    // One dotted frame around the whole row, inside the grid lines: each cell draws its part of
    // it, and only the first and the last column draw its ends.
    QRect rcFrame = rcCell.adjusted(0, 0, -1, -1);
    if (index.column() > 0)
        rcFrame.setLeft(rcCell.left() - 1);
    if (index.column() < kLastColumn)
        rcFrame.setRight(rcCell.right() + 1);
    pPainter->setClipRect(rcCell);
    QPen pen(kText);
    pen.setStyle(Qt::DotLine);
    pPainter->setPen(pen);
    pPainter->setBrush(Qt::NoBrush);
    pPainter->drawRect(rcFrame.adjusted(0, 0, -1, -1));
}
