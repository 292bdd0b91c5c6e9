/*
 * Turns a toolbar command into an icon painted in code. ToolbarIcon picks a drawing routine by
 * command and passes it to Draw, which runs it once per pixmap size. The routines rely on Draw for
 * the scaled grid and the dark grey pen and mostly set just their brushes. Each run has a fresh
 * painter, so a changed pen or font does not reach the next one. Nothing is cached: a repeated
 * call paints again.
 */
#include "ToolbarIcons.h"

#include "CatforgeCommands.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Each picture is drawn on a 16 x 16 grid and scaled to the pixmap.
using Drawer = void (*)(QPainter&);

// The outline skips the top right corner with a cut of 3 units: for DrawNew (3, 1, 10, 14) the top
// edge ends at x = 10 and the right edge starts at (13, 4). The white brush stays set for the
// caller.
void Page(QPainter& p, qreal x, qreal y, qreal w, qreal h) {
    QPainterPath page;
    page.moveTo(x, y);
    page.lineTo(x + w - 3, y);
    page.lineTo(x + w, y + 3);
    page.lineTo(x + w, y + h);
    page.lineTo(x, y + h);
    page.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(page);
}

void DrawNew(QPainter& p) {
    Page(p, 3, 1, 10, 14);
}

void DrawOpen(QPainter& p) {
    p.setBrush(QColor(230, 190, 80));
    p.drawRect(QRectF(1, 4, 12, 10));
    p.setBrush(QColor(250, 215, 110));
    QPolygonF flap;
    flap << QPointF(3, 7) << QPointF(15, 7) << QPointF(13, 14) << QPointF(1, 14);
    p.drawPolygon(flap);
}

void DrawSave(QPainter& p) {
    p.setBrush(QColor(60, 90, 160));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 2, 8, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4, 9.5, 8, 5));
}

void DrawCut(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(4, 1), QPointF(10.5, 11));
    p.drawLine(QPointF(12, 1), QPointF(5.5, 11));
    p.drawEllipse(QPointF(4.5, 12.5), 2.5, 2.5);
    p.drawEllipse(QPointF(11.5, 12.5), 2.5, 2.5);
}

void DrawCopy(QPainter& p) {
    Page(p, 1, 1, 9, 11);
    // Painted second, so its white fill hides the part of the first page it overlaps.
    Page(p, 6, 4, 9, 11);
}

void DrawPaste(QPainter& p) {
    p.setBrush(QColor(180, 130, 70));
    p.drawRect(QRectF(1.5, 2.5, 10, 12));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4, 1, 5, 3));
    Page(p, 7, 6, 8, 9);
}

void DrawPrint(QPainter& p) {
    Page(p, 4, 1, 8, 6);
    p.setBrush(QColor(190, 190, 190));
    p.drawRect(QRectF(1.5, 6.5, 13, 6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 10.5, 8, 4.5));
}

void DrawAbout(QPainter& p) {
    p.setBrush(QColor(40, 90, 200));
    p.drawEllipse(QPointF(8, 8), 7, 7);
    QFont font = p.font();
    font.setBold(true);
    // The size is in grid units, as the painter is scaled: 11 becomes 22 pixels on the 32-pixel
    // pixmap.
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
}

QIcon Draw(Drawer draw) {
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 16.0, size / 16.0);
        painter.setPen(QPen(QColor(40, 40, 40), 1.0));
        draw(painter);
        // The painter has to let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

QIcon ToolbarIcon(int command) {
    switch (command) {
        case catforge_cmd::FileNew:
            return Draw(DrawNew);
        case catforge_cmd::FileOpen:
            return Draw(DrawOpen);
        case catforge_cmd::FileSave:
            return Draw(DrawSave);
        case catforge_cmd::EditCut:
            return Draw(DrawCut);
        case catforge_cmd::EditCopy:
            return Draw(DrawCopy);
        case catforge_cmd::EditPaste:
            return Draw(DrawPaste);
        case catforge_cmd::FilePrint:
            return Draw(DrawPrint);
        case catforge_cmd::AppAbout:
            return Draw(DrawAbout);
        default:
            return {};
    }
}
