#include "PixelLines.h"

#include "Geometry.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <cstdlib>
#include <vector>

namespace {

// The picture the painter may draw into directly, or null.
QImage* DirectImage(const QPainter& dc) {
    QPaintDevice* device = dc.device();
    if (!device || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    // A shared picture would be copied by writing to it, away from the painter's.
    if (!image->isDetached() || image->devicePixelRatio() != 1.0) return nullptr;
    const QPen& pen = dc.pen();
    if (pen.style() != Qt::SolidLine || pen.widthF() > 2.0 || pen.brush().style() != Qt::SolidPattern ||
        pen.color().alpha() != 255)
        return nullptr;
    if (dc.hasClipping() || !dc.deviceTransform().isIdentity() || dc.opacity() != 1.0 ||
        dc.compositionMode() != QPainter::CompositionMode_SourceOver ||
        dc.testRenderHint(QPainter::Antialiasing))
        return nullptr;
    return image;
}

// Bresenham's line from p to q, both ends included, on a picture wholly holding it.
void Line(uchar* bits, qsizetype stride, QPoint p, QPoint q, QRgb colour) {
    if (p == q) {
        reinterpret_cast<QRgb*>(bits + p.y() * stride)[p.x()] = colour;
        return;
    }
    int x = p.x(), y = p.y();
    const int dx = std::abs(q.x() - x), dy = -std::abs(q.y() - y);
    const int sx = x < q.x() ? 1 : -1, sy = y < q.y() ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        reinterpret_cast<QRgb*>(bits + y * stride)[x] = colour;
        if (x == q.x() && y == q.y()) return;
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y += sy;
        }
    }
}

}  // namespace

void DrawPixelPolylines(QPainter& dc, const QPolygon* runs, int count) {
    QImage* image = DirectImage(dc);
    if (!image && dc.pen().widthF() > 1.0) {
        // A wider pen would be joined at every vertex by the stroker; at the widths of chart lines
        // the segments drawn one by one look the same and cost a fraction.
        std::vector<QLine> segments;
        for (int i = 0; i < count; ++i)
            for (qsizetype k = 1; k < runs[i].size(); ++k)
                segments.emplace_back(runs[i][k - 1], runs[i][k]);
        if (!segments.empty()) dc.drawLines(segments.data(), static_cast<int>(segments.size()));
        return;
    }
    if (!image) {
        for (int i = 0; i < count; ++i)
            if (runs[i].size() >= 2) dc.drawPolyline(runs[i]);
        return;
    }
    const QRgb colour = dc.pen().color().rgba();
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    // A pen two pixels wide is the line and its neighbour across: below a flat line, right of a
    // steep one.
    const bool wide = dc.pen().widthF() > 1.0;
    const DeviceRect inside{0, 0, image->width() - 1, image->height() - 1};
    auto line = [&](ScreenPoint a, ScreenPoint b) {
        if (ClipLineInt(a, b, inside)) Line(bits, stride, QPoint(a.x, a.y), QPoint(b.x, b.y), colour);
    };
    for (int i = 0; i < count; ++i) {
        const QPolygon& run = runs[i];
        for (qsizetype k = 1; k < run.size(); ++k) {
            ScreenPoint a{run[k - 1].x(), run[k - 1].y()}, b{run[k].x(), run[k].y()};
            if (!ClipLineInt(a, b, inside)) {
                if (!wide) continue;
                a = {run[k - 1].x(), run[k - 1].y()};
                b = {run[k].x(), run[k].y()};
            }
            line(a, b);
            if (wide) {
                const bool flat =
                    std::abs(static_cast<int64_t>(b.x) - a.x) >= std::abs(static_cast<int64_t>(b.y) - a.y);
                const int dx = flat ? 0 : 1, dy = flat ? 1 : 0;
                line({a.x + dx, a.y + dy}, {b.x + dx, b.y + dy});
            }
        }
    }
}
