/*
 * Lets the style draw the button's frame with no text in it, then draws the text itself, wrapped
 * and centred in the style's contents rectangle. The minimum size hint measures the longest word
 * instead of the whole text.
 */
#include "ui/CMultiLineButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

CMultiLineButton::CMultiLineButton(const QString& strText, QWidget* pParent)
    : QPushButton(strText, pParent) {}

QSize CMultiLineButton::minimumSizeHint() const {
    int nWidest = 0;
    for (const QString& strWord : QString(text()).remove(QLatin1Char('&')).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        nWidest = std::max(nWidest, fontMetrics().horizontalAdvance(strWord));
    const QSize hint = QPushButton::minimumSizeHint();
    // The frame and the text's margins as the full hint has them around the whole text.
    const int nFrame = hint.width() - fontMetrics().horizontalAdvance(QString(text()).remove(QLatin1Char('&')));
    // The frame counts as at least 8 even where the style's hint leaves less, and the width is
    // never below 1.
    return {std::max(nWidest + std::max(nFrame, 8), 1), hint.height()};
}

void CMultiLineButton::paintEvent(QPaintEvent* /*pEvent*/) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString strText = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect rcText =
        style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(2, 0, -2, 0);
    painter.drawItemText(rcText, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                         palette(), isEnabled(), strText, QPalette::ButtonText);
}
