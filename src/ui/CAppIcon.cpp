/*
 * Draws the window icon as a closed envelope, painting one pixmap for each of five sizes.
 */
#include "ui/CAppIcon.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap Envelope(int nSize) {
    QPixmap pixmap(nSize, nSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal rMargin = nSize / 16.0;
    // At size 16 the margin is 1 and the body is the rectangle (1, 3.2, 14, 9.6).
    const QRectF rc(rMargin, nSize * 0.2, nSize - 2 * rMargin, nSize * 0.6);
    // Pen width is 1 up to size 24, then size/24, so 48 gives 2.
    painter.setPen(QPen(QColor(60, 60, 60), qMax(1.0, nSize / 24.0)));
    painter.setBrush(QColor(250, 235, 180));
    painter.drawRect(rc);
    // The flap, closed.
    const QPointF flap[] = {rc.topLeft(), QPointF(rc.center().x(), rc.top() + rc.height() * 0.6),
                            rc.topRight()};
    painter.drawPolyline(flap, 3);
    return pixmap;
}

}  // namespace

QIcon CAppIcon::Icon() {
    QIcon icon;
    for (int nSize : {16, 24, 32, 48, 64})
        icon.addPixmap(Envelope(nSize));
    return icon;
}
