#include "ui/CMultiLineButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

CMultiLineButton::CMultiLineButton(const QString& strText, QWidget* pParent)
    : QPushButton(strText, pParent) {}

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
