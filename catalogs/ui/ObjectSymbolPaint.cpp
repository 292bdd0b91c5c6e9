#include "ObjectSymbolPaint.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <array>
#include <climits>

QRect GdiBoxRect(int left, int top, int right, int bottom) {
    // A one-pixel outline of a QRect covers its width + 1 pixels.
    return QRect(left, top, right - left - 1, bottom - top - 1);
}

void PaintSymbol(QPainter& dc, const SymbolGeometry& symbol, const QPen& solid, const QPen& dotted) {
    if (!symbol.Drawn) return;
    // The symbol's extent, to leave out what lies off the device.
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    auto extend = [&](int x, int y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    for (int i = 0; i < symbol.ShapeCount; ++i) {
        const SymbolShape& s = symbol.Shapes[static_cast<size_t>(i)];
        extend(s.X1, s.Y1);
        extend(s.X2, s.Y2);
    }
    for (int i = 0; i < symbol.PointCount; ++i)
        extend(symbol.Points[static_cast<size_t>(i)].X, symbol.Points[static_cast<size_t>(i)].Y);
    if (const QPaintDevice* device = dc.device()) {
        if (maxX < -1 || maxY < -1 || minX > device->width() + 1 || minY > device->height() + 1) return;
    }

    const QPen* current = nullptr;
    auto use = [&](const QPen& pen) {
        if (current != &pen) {
            dc.setPen(pen);
            current = &pen;
        }
    };
    for (int i = 0; i < symbol.ShapeCount; ++i) {
        const SymbolShape& s = symbol.Shapes[static_cast<size_t>(i)];
        use(s.Dotted ? dotted : solid);
        switch (s.Kind) {
            case SymbolShapeKind::Rectangle:
                dc.drawRect(GdiBoxRect(s.X1, s.Y1, s.X2, s.Y2));
                break;
            case SymbolShapeKind::Ellipse:
                dc.drawEllipse(GdiBoxRect(s.X1, s.Y1, s.X2, s.Y2));
                break;
            case SymbolShapeKind::Line:
                dc.drawLine(s.X1, s.Y1, s.X2, s.Y2);
                break;
        }
    }
    if (symbol.PointCount > 1) {
        use(solid);
        std::array<QPoint, 37> points;
        for (int i = 0; i < symbol.PointCount; ++i)
            points[static_cast<size_t>(i)] =
                QPoint(symbol.Points[static_cast<size_t>(i)].X, symbol.Points[static_cast<size_t>(i)].Y);
        dc.drawPolyline(points.data(), symbol.PointCount);
    }
}
