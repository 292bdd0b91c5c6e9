#include "ToolIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace {

QPixmap DrawIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal margin = size / 16.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(16, 24, 64));
    painter.drawRoundedRect(QRectF(margin, margin, size - 2 * margin, size - 2 * margin), size / 6.0,
                            size / 6.0);

    // A five-pointed star: points on a circle of radius r, the notches at 0.4 r.
    const QPointF centre(size / 2.0, size / 2.0 + size / 32.0);
    const qreal outer = size * 0.36;
    const qreal inner = outer * 0.4;
    QPainterPath star;
    for (int k = 0; k < 10; ++k) {
        const qreal angle = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
        const qreal radius = (k % 2 == 0) ? outer : inner;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (k == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    painter.setBrush(QColor(255, 214, 90));
    painter.drawPath(star);
    return pixmap;
}

}  // namespace

QIcon ToolIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(DrawIcon(size));
    return icon;
}
