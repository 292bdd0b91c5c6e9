#include "ToolIcons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

QIcon MakeToolIcon(const QString& glyph) {
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pixmap(kToolIconSize * scale, kToolIconSize * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QRectF box(1.5, 1.5, kToolIconSize - 3, kToolIconSize - 3);
        painter.setPen(QPen(QColor(40, 60, 110), 1));
        painter.setBrush(QColor(225, 232, 245));
        painter.drawRoundedRect(box, 3, 3);
        QFont font("DejaVu Sans");
        font.setPixelSize(glyph.size() > 1 ? 9 : 12);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(20, 30, 80));
        painter.drawText(box, Qt::AlignCenter, glyph);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
