#include "AnnotationTrackers.h"

#include "AnnotationDrawing.h"
#include "Codec.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

DeviceRect Normalised(const DeviceRect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

// The painter set to invert what it draws: NOT of the destination for pens, no brush, no
// smoothing (a smoothed edge would not come back when drawn again).
class CInvertingPainter {
public:
    explicit CInvertingPainter(QPainter& dc) : m_dc(dc) {
        m_dc.save();
        m_dc.setRenderHint(QPainter::Antialiasing, false);
        m_dc.setCompositionMode(QPainter::RasterOp_NotDestination);
        m_dc.setBrush(Qt::NoBrush);
    }
    ~CInvertingPainter() { m_dc.restore(); }
    CInvertingPainter(const CInvertingPainter&) = delete;
    CInvertingPainter& operator=(const CInvertingPainter&) = delete;

    // The outline pen: dpiY x thickness / 288 pixels (0 the thinnest).
    void OutlinePen(int dpiY, int thickness) {
        m_dc.setPen(
            QPen(Qt::white, AnnotationPenWidth(dpiY, thickness), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    }
    void ThinPen() { m_dc.setPen(QPen(Qt::white, 0)); }

private:
    QPainter& m_dc;
};

// The class library's focus rectangle: a dotted outline, every other pixel inverted.
void DrawFocusRect(QPainter& dc, const DeviceRect& rect) {
    const DeviceRect r = Normalised(rect);
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setCompositionMode(QPainter::RasterOp_NotDestination);
    QPen pen(Qt::white, 1, Qt::CustomDashLine);
    pen.setCosmetic(true);
    pen.setDashPattern({1.0, 1.0});
    dc.setPen(pen);
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1);
    dc.restore();
}

// An ellipse in the rectangle (right and bottom outside it).
void Ellipse(QPainter& dc, int left, int top, int right, int bottom) {
    if (right - left < 1 || bottom - top < 1) return;
    dc.drawEllipse(left, top, right - left - 1, bottom - top - 1);
}

// The centre cross, when the shape is tall enough to hold it.
void CentreCross(QPainter& dc, const DeviceRect& r, int dpiX, int dpiY) {
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    if (dpiY / 5 >= (r.bottom - r.top) / 2) return;
    dc.setPen(QPen(Qt::white, 0));
    const int dx = dpiX / 20, dy = dpiY / 20;
    dc.drawLine(cx - dx, cy, cx + dx, cy);
    dc.drawLine(cx, cy - dy, cx, cy + dy);
}

}  // namespace

void ArrowHeadEnds(int x, int y, double phi, int length, bool forward, QPoint& a, QPoint& b) {
    const double sign = forward ? 1.0 : -1.0;
    const double s = std::numbers::pi / 6.0;
    a = QPoint(static_cast<int>(x + sign * length * std::cos(phi + s)),
               static_cast<int>(y + sign * length * std::sin(phi + s)));
    b = QPoint(static_cast<int>(x + sign * length * std::cos(phi - s)),
               static_cast<int>(y + sign * length * std::sin(phi - s)));
}

// ---- The rectangle ----

DeviceRect CAnnotationTracker::HandleRect(int handle) const {
    const DeviceRect n = Normalised(Rect);
    const int cx = (Rect.left + Rect.right) / 2, cy = (Rect.top + Rect.bottom) / 2;
    // The handle stands at its corner or edge of the rectangle as it is (a line's start is its
    // (left, top)), outside the normalised rectangle.
    int x = 0, y = 0;
    switch (handle) {
        case kTrackerTopLeft:
            x = Rect.left, y = Rect.top;
            break;
        case kTrackerTopRight:
            x = Rect.right, y = Rect.top;
            break;
        case kTrackerBottomRight:
            x = Rect.right, y = Rect.bottom;
            break;
        case kTrackerBottomLeft:
            x = Rect.left, y = Rect.bottom;
            break;
        case kTrackerTop:
            x = cx, y = Rect.top;
            break;
        case kTrackerRight:
            x = Rect.right, y = cy;
            break;
        case kTrackerBottom:
            x = cx, y = Rect.bottom;
            break;
        default:
            x = Rect.left, y = cy;
            break;
    }
    const int s = kHandleSize;
    const int left = x == n.left && x != cx ? x - s : x == n.right && x != cx ? x : x - s / 2;
    const int top = y == n.top && y != cy ? y - s : y == n.bottom && y != cy ? y : y - s / 2;
    return {left, top, left + s, top + s};
}

int CAnnotationTracker::HitTest(const QPoint& p) const {
    auto inside = [&p](const DeviceRect& r) {
        return p.x() >= r.left && p.x() < r.right && p.y() >= r.top && p.y() < r.bottom;
    };
    if (m_Handles)
        for (int h = kTrackerTopLeft; h <= kTrackerLeft; ++h)
            if (inside(HandleRect(h))) return h;
    return inside(Normalised(Rect)) ? kTrackerMiddle : kTrackerNothing;
}

Qt::CursorShape CAnnotationTracker::CursorFor(int hit) const {
    switch (hit) {
        case kTrackerMiddle:
            return Qt::SizeAllCursor;
        case kTrackerTop:
        case kTrackerBottom:
            return Qt::SizeVerCursor;
        case kTrackerLeft:
        case kTrackerRight:
            return Qt::SizeHorCursor;
        case kTrackerTopLeft:
        case kTrackerTopRight:
        case kTrackerBottomRight:
        case kTrackerBottomLeft: {
            // The diagonal the handle stands on, as the rectangle is turned.
            const DeviceRect h = HandleRect(hit);
            const int dx = (h.left + h.right) / 2 - (Rect.left + Rect.right) / 2;
            const int dy = (h.top + h.bottom) / 2 - (Rect.top + Rect.bottom) / 2;
            return (dx < 0) == (dy < 0) ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
        }
        default:
            return Qt::ArrowCursor;
    }
}

bool CAnnotationTracker::BeginTrack(int hit, const QPoint& at) {
    if (hit == kTrackerNothing) return false;
    m_TrackHit = hit;
    m_TrackStart = at;
    m_TrackRect = Rect;
    return true;
}

void CAnnotationTracker::TrackTo(const QPoint& at) {
    if (m_TrackHit == kTrackerNothing) return;
    const int dx = at.x() - m_TrackStart.x(), dy = at.y() - m_TrackStart.y();
    DeviceRect r = m_TrackRect;
    switch (m_TrackHit) {
        case kTrackerMiddle:
            r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
            break;
        case kTrackerTopLeft:
            r.left += dx, r.top += dy;
            break;
        case kTrackerTopRight:
            r.right += dx, r.top += dy;
            break;
        case kTrackerBottomRight:
            r.right += dx, r.bottom += dy;
            break;
        case kTrackerBottomLeft:
            r.left += dx, r.bottom += dy;
            break;
        case kTrackerTop:
            r.top += dy;
            break;
        case kTrackerRight:
            r.right += dx;
            break;
        case kTrackerBottom:
            r.bottom += dy;
            break;
        case kTrackerLeft:
            r.left += dx;
            break;
        default:
            break;
    }
    AdjustRect(m_TrackHit, r);
    Rect = r;
}

void CAnnotationTracker::EndTrack() {
    m_TrackHit = kTrackerNothing;
    if (!AllowsInversion()) Rect = Normalised(Rect);
}

// ---- Circles ----

void CEyepieceTracker::AdjustRect(int handle, DeviceRect& r) const {
    switch (handle) {
        case kTrackerTopLeft:
        case kTrackerTop:
        case kTrackerLeft:
            r.right = r.left + Width;
            r.bottom = r.top + Height;
            break;
        case kTrackerTopRight:
            r.bottom = r.top + Height;
            r.left = r.right - Width;
            break;
        case kTrackerBottomLeft:
            r.top = r.bottom - Height;
            r.right = r.left + Width;
            break;
        default:
            r.top = r.bottom - Height;
            r.left = r.right - Width;
            break;
    }
}

void CEyepieceTracker::DrawTrackerRect(QPainter& dc, const DeviceRect& r, int dpiX, int dpiY) const {
    DrawFocusRect(dc, r);
    CInvertingPainter invert(dc);
    invert.OutlinePen(dpiY, Thickness);
    Ellipse(dc, r.left, r.top, r.right, r.bottom);
    CentreCross(dc, r, dpiX, dpiY);
}

void CFinderTracker::DrawTrackerRect(QPainter& dc, const DeviceRect& r, int dpiX, int dpiY) const {
    DrawFocusRect(dc, r);
    CInvertingPainter invert(dc);
    invert.OutlinePen(dpiY, Thickness);
    Ellipse(dc, r.left, r.top, r.right, r.bottom);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const int f = (r.bottom - r.top) / 2;
    // The inner circles scale with the first; without a first diameter there is nothing to scale by.
    const int d1 = DiametersArcmin[0];
    if (d1 > 0)
        for (int i = 1; i < std::min(Count, 3); ++i) {
            const int o =
                static_cast<int>(static_cast<double>(DiametersArcmin[static_cast<size_t>(i)]) * f / d1);
            if (o > 0) Ellipse(dc, cx - o, cy - o, cx + o + 1, cy + o + 1);
        }
    CentreCross(dc, r, dpiX, dpiY);
}

// ---- Frame ----

void CFrameTracker::AdjustRect(int handle, DeviceRect& r) const {
    switch (handle) {
        case kTrackerTopLeft:
        case kTrackerTop:
        case kTrackerLeft:
            r.right = r.left + FixedWidth;
            r.bottom = r.top + FixedHeight;
            break;
        case kTrackerTopRight:
            r.bottom = r.top + FixedHeight;
            r.left = r.right - FixedWidth;
            break;
        case kTrackerBottomLeft:
            r.top = r.bottom - FixedHeight;
            r.right = r.left + FixedWidth;
            break;
        default:
            r.top = r.bottom - FixedHeight;
            r.left = r.right - FixedWidth;
            break;
    }
}

void CFrameTracker::DrawTrackerRect(QPainter& dc, const DeviceRect& r, int dpiX, int dpiY) const {
    DrawFocusRect(dc, r);
    CInvertingPainter invert(dc);
    invert.OutlinePen(dpiY, Thickness);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const double s = std::sin(Rotation * kDegToRad), c = std::cos(Rotation * kDegToRad);
    auto outline = [&](int x0, int y0, int w, int h) {
        const int corners[4][2] = {{-w, h}, {w, h}, {w, -h}, {-w, -h}};
        QPolygon polygon;
        for (const auto& k : corners)
            polygon << QPoint(x0 + static_cast<int>(k[0] * c - k[1] * s),
                              y0 - static_cast<int>(k[0] * s + k[1] * c));
        polygon << polygon.front();
        dc.drawPolyline(polygon);
    };
    outline(cx, cy, HalfWidth, HalfHeight);
    if (GuideFrame)
        outline(static_cast<int>(cx - Separation * s), static_cast<int>(cy - Separation * c), GuideHalfWidth,
                GuideHalfHeight);
    if (RotationCircles) {
        auto circle = [&](int radius) {
            Ellipse(dc, cx - radius, cy - radius, cx + radius + 1, cy + radius + 1);
        };
        if (GuideFrame) {
            circle(static_cast<int>(
                std::sqrt(double(GuideHalfWidth) * GuideHalfWidth +
                          double(Separation + GuideHalfHeight) * (Separation + GuideHalfHeight))));
            if (Separation - GuideHalfHeight >= 1) circle(Separation - GuideHalfHeight);
        } else {
            circle(
                static_cast<int>(std::sqrt(double(HalfWidth) * HalfWidth + double(HalfHeight) * HalfHeight)));
        }
    }
    CentreCross(dc, r, dpiX, dpiY);
}

// ---- Text ----

void CTextTracker::DrawTrackerRect(QPainter& dc, const DeviceRect& rect, int /*dpiX*/, int /*dpiY*/) const {
    DrawFocusRect(dc, rect);
    const DeviceRect r = Normalised(rect);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w < 1 || h < 1 || static_cast<int64_t>(w) * h > (int64_t(1) << 26)) return;
    // A one-bit picture of the text, white on black, combined with the chart by XOR.
    QImage mask(w, h, QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
        QPainter text(&mask);
        QFont font = FontFromDeviceLogFont(Font);
        font.setStyleStrategy(QFont::NoAntialias);
        text.setFont(font);
        text.setPen(Qt::white);
        text.drawText(QRect(0, 0, w, h), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                      AnnotationText(Text));
    }
    dc.save();
    dc.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    dc.drawImage(r.left, r.top, mask);
    dc.restore();
}

// ---- Line ----

void CLineTracker::DrawTrackerRect(QPainter& dc, const DeviceRect& r, int /*dpiX*/, int dpiY) const {
    DrawFocusRect(dc, r);
    CInvertingPainter invert(dc);
    invert.OutlinePen(dpiY, Thickness);
    dc.drawLine(r.left, r.top, r.right, r.bottom);
    if (Arrows > 0) {
        const double phi = std::atan2(double(r.bottom - r.top), double(r.right - r.left));
        const int length = dpiY / 10;
        QPoint a, b;
        ArrowHeadEnds(r.right, r.bottom, phi, length, false, a, b);
        dc.drawLine(QPoint(r.right, r.bottom), a);
        dc.drawLine(QPoint(r.right, r.bottom), b);
        if (Arrows > 1) {
            ArrowHeadEnds(r.left, r.top, phi, length, true, a, b);
            dc.drawLine(QPoint(r.left, r.top), a);
            dc.drawLine(QPoint(r.left, r.top), b);
        }
    }
}
