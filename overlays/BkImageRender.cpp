#include "BkImageRender.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Cohen-Sutherland clipping of the segment (x0, y0)-(x1, y1) to [0, w] x [0, h].
enum : int { kInside = 0, kLeft = 1, kRight = 2, kBottom = 4, kTop = 8 };

int OutCode(double x, double y, double w, double h) {
    int code = kInside;
    if (x < 0)
        code |= kLeft;
    else if (x > w)
        code |= kRight;
    if (y < 0)
        code |= kTop;
    else if (y > h)
        code |= kBottom;
    return code;
}

bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double w, double h) {
    int c0 = OutCode(x0, y0, w, h), c1 = OutCode(x1, y1, w, h);
    for (int guard = 0; guard < 8; ++guard) {
        if (!(c0 | c1)) return true;
        if (c0 & c1) return false;
        const int out = c0 ? c0 : c1;
        double x = 0, y = 0;
        if (out & kTop) {
            x = x0 + (x1 - x0) * (0 - y0) / (y1 - y0);
            y = 0;
        } else if (out & kBottom) {
            x = x0 + (x1 - x0) * (h - y0) / (y1 - y0);
            y = h;
        } else if (out & kRight) {
            y = y0 + (y1 - y0) * (w - x0) / (x1 - x0);
            x = w;
        } else {
            y = y0 + (y1 - y0) * (0 - x0) / (x1 - x0);
            x = 0;
        }
        if (out == c0) {
            x0 = x;
            y0 = y;
            c0 = OutCode(x0, y0, w, h);
        } else {
            x1 = x;
            y1 = y;
            c1 = OutCode(x1, y1, w, h);
        }
    }
    return !(c0 | c1);
}

}  // namespace

bool CTileMapping::Set(int width, int height, ChartPoint c0, ChartPoint c1, ChartPoint c2) {
    m_Width = width;
    m_Height = height;
    m_C0 = c0;
    m_C1 = c1;
    m_C2 = c2;
    m_Det = (c1.x - c0.x) * (c2.y - c0.y) - (c1.y - c0.y) * (c2.x - c0.x);
    return width > 0 && height > 0 && std::isfinite(m_Det) && m_Det != 0;
}

ChartPoint CTileMapping::ChartToImage(double x, double y) const {
    const double ax = m_C1.x - m_C0.x, ay = m_C1.y - m_C0.y;
    const double bx = m_C2.x - m_C0.x, by = m_C2.y - m_C0.y;
    const double dx = x - m_C0.x, dy = y - m_C0.y;
    const double s = (dx * by - dy * bx) / m_Det;
    const double t = (ax * dy - ay * dx) / m_Det;
    return {s * m_Width, t * m_Height};
}

ChartPoint CTileMapping::ImageToChart(double u, double v) const {
    const double s = u / m_Width, t = v / m_Height;
    return {m_C0.x + s * (m_C1.x - m_C0.x) + t * (m_C2.x - m_C0.x),
            m_C0.y + s * (m_C1.y - m_C0.y) + t * (m_C2.y - m_C0.y)};
}

bool TileRectangle(const ChartPoint corners[4], const DeviceRect& chart, DeviceRect& tile) {
    double left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y)) return false;
        left = std::min(left, corners[i].x);
        right = std::max(right, corners[i].x);
        top = std::min(top, corners[i].y);
        bottom = std::max(bottom, corners[i].y);
    }
    // Clamped in doubles before anything becomes an int.
    const double l = std::max(std::floor(left), double(chart.left));
    const double t = std::max(std::floor(top), double(chart.top));
    const double r = std::min(std::ceil(right), double(chart.right));
    const double b = std::min(std::ceil(bottom), double(chart.bottom));
    if (!(l < r) || !(t < b)) return false;
    tile = {int(l), int(t), int(r), int(b)};
    return true;
}

bool RenderTile(const uint8_t* grey, int width, int height, const ChartPoint corners[3],
                const DeviceRect& rect, bool reverse, bool fillWhite, uint8_t* bits, int pitch) {
    const int rows = rect.Height();
    if (rows <= 0 || rect.Width() <= 0) return false;
    std::memset(bits, fillWhite ? 127 : 0, size_t(rows) * size_t(pitch));
    CTileMapping map;
    if (!grey || !map.Set(width, height, corners[0], corners[1], corners[2])) return false;

    const int64_t maxX = width - 1, maxY = height - 1;
    for (int y = rect.top; y < rect.bottom; ++y) {
        ChartPoint a = map.ChartToImage(rect.left, y), b = map.ChartToImage(rect.right, y);
        if (!ClipSegment(a.x, a.y, b.x, b.y, width, height)) continue;
        const double xa = map.ImageToChart(a.x, a.y).x, xb = map.ImageToChart(b.x, b.y).x;
        const double first = std::max(std::ceil(std::min(xa, xb)), double(rect.left));
        const double last = std::min(std::floor(std::max(xa, xb)) + 1, double(rect.right));
        if (!(first < last)) continue;
        const int c1 = int(first), c2 = int(last);
        const int columns = c2 - c1;
        // The image position at the first and the last (exclusive) column, stepped in 20.12.
        const ChartPoint start = map.ChartToImage(c1, y), end = map.ChartToImage(c2, y);
        int64_t u = std::llround(start.x * 4096.0), v = std::llround(start.y * 4096.0);
        const int64_t du = std::llround((end.x - start.x) * 4096.0 / columns);
        const int64_t dv = std::llround((end.y - start.y) * 4096.0 / columns);
        uint8_t* out = bits + size_t(y - rect.top) * size_t(pitch) + (c1 - rect.left);
        for (int i = 0; i < columns; ++i, u += du, v += dv) {
            const int64_t ix = std::clamp<int64_t>(u >> 12, 0, maxX);
            const int64_t iy = std::clamp<int64_t>(v >> 12, 0, maxY);
            const uint8_t value = grey[iy * width + ix];
            out[i] = reverse ? uint8_t(127 - value) : value;
        }
    }
    return true;
}
