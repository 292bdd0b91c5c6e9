#include "SymbolPreview.h"

#include "SymbolLanguage.h"

#include <QPainter>

#include <algorithm>

CSymbolPreview::CSymbolPreview(QWidget* parent) : QWidget(parent) {
    setObjectName("SymbolPreview");
    setFixedSize(kSide, kSide);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CSymbolPreview::SetCodes(std::vector<int16_t> codes) {
    m_Codes = std::move(codes);
    update();
}

void CSymbolPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect client = rect();
    const int side = std::min(client.width(), client.height()) - 1;
    const double scale = side / (2.0 * kSymbolHalfWidth);
    const double cx = (client.left() + client.right() + 1) / 2;
    const double cy = (client.top() + client.bottom() + 1) / 2;
    painter.fillRect(client, Qt::black);

    // A circle of radius r around (x, y) in symbol units, through the device mapping of its
    // bounding corners.
    auto circle = [&](double x, double y, double radius) {
        int left, top, right, bottom;
        SymbolPointToDevice(x - radius, y + radius, cx, cy, scale, scale, left, top);
        SymbolPointToDevice(x + radius, y - radius, cx, cy, scale, scale, right, bottom);
        if (right < left) std::swap(left, right);
        if (bottom < top) std::swap(top, bottom);
        if (right == left) return;  // a circle of no size draws nothing
        // In doubles: a far-off pen can put the corners a billion pixels apart.
        painter.drawEllipse(
            QRectF(left, top, static_cast<double>(right) - left, static_cast<double>(bottom) - top));
    };
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    circle(0, 0, kSymbolHalfWidth);

    painter.setPen(QPen(Qt::white, 1));
    SymbolDrawing drawing;
    drawing.Line = [&](double x0, double y0, double x1, double y1) {
        int ax, ay, bx, by;
        SymbolPointToDevice(x0, y0, cx, cy, scale, scale, ax, ay);
        SymbolPointToDevice(x1, y1, cx, cy, scale, scale, bx, by);
        painter.drawLine(ax, ay, bx, by);
    };
    drawing.Circle = circle;
    InterpretSymbolCodes(m_Codes, drawing);
}
