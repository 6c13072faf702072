#pragma once

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>

// Paints the cells of the document list: the row's background by its check-failure flag and
// state, black text with the position column in red, a grid line under every row and right of
// every column, and the text of each column aligned as the list draws it.
class CRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static inline const QColor kFailedBackground{255, 0, 0};
    static inline const QColor kSelectedBackground{100, 255, 0};
    static inline const QColor kSelectedFailedBackground{255, 0, 255};
    static inline const QColor kText{0, 0, 0};
    static inline const QColor kPositionText{255, 0, 0};
    static inline const QColor kFailedPositionText{255, 255, 255};
    static inline const QColor kGridLine{0, 0, 0};

    explicit CRowDelegate(QObject* pParent = nullptr);

    // The rows' font: the platform's sans-serif with a character cell 18 pixels high, as the list
    // was drawn up with.
    static QFont RowFont();
    // The height of a row that holds the row font.
    int RowHeight() const;
    // The width of a column whose cells show every number of nDigits digits whole, within the
    // margins the painting keeps.
    int NumberCellWidth(int nDigits) const;
    // The same for the widest amount text of an amount field's 18 digits.
    int AmountCellWidth() const;

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct CRowState {
        bool m_bFailed = false;
        bool m_bSelected = false;
        bool m_bFocused = false;
        bool IsEmpty() const { return !m_bSelected && !m_bFocused; }
    };

    static CRowState StateOf(const QStyleOptionViewItem& option, const QModelIndex& index);
    static QColor Background(const CRowState& state, const QStyleOptionViewItem& option);
    static QColor TextColour(const CRowState& state, int nColumn);
    static Qt::Alignment DrawnAlignment(int nColumn);
    static void DrawFocusFrame(QPainter* pPainter, const QRect& rcCell, const QModelIndex& index);
    char WidestDigit() const;
    // The width of a cell that shows strText whole, within the margins the painting keeps.
    int CellWidth(const QString& strText) const;

    QFont m_font;
};
