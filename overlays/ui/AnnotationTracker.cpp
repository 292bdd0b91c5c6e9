#include "AnnotationTracker.h"

#include <QPainter>

#include <cstdlib>

namespace {
QRect HandleAt(const QPoint& p) {
    const int h = CAnnotationTracker::kHandleSize;
    return QRect(p.x() - h / 2, p.y() - h / 2, h, h);
}
}  // namespace

CAnnotationTracker::Hit CAnnotationTracker::HitTest(const QPoint& point) const {
    const QRect box = Box();
    const QPoint corners[4] = {box.topLeft(), QPoint(box.right(), box.top()), box.bottomRight(),
                               QPoint(box.left(), box.bottom())};
    for (int i = 0; i < 4; ++i)
        if (HandleAt(corners[i]).contains(point)) return static_cast<Hit>(i);
    return box.contains(point) ? kHitInside : kHitNothing;
}

void CAnnotationTracker::Drag(Hit hit, int dx, int dy) {
    if (hit == kHitInside) {
        m_First += QPoint(dx, dy);
        m_Second += QPoint(dx, dy);
        return;
    }
    if (hit == kHitNothing) return;
    // The corner of the normalised box is one coordinate of each stored corner.
    const QRect box = Box();
    const bool left = hit == kHitTopLeft || hit == kHitBottomLeft;
    const bool top = hit == kHitTopLeft || hit == kHitTopRight;
    const int x = left ? box.left() : box.right();
    const int y = top ? box.top() : box.bottom();
    (m_First.x() == x ? m_First.rx() : m_Second.rx()) += dx;
    (m_First.y() == y ? m_First.ry() : m_Second.ry()) += dy;
}

void CAnnotationTracker::DrawOutline(QPainter& painter) const {
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(Qt::white, 1, Qt::DashLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (m_Kind == kLine) {
        painter.drawLine(m_First, m_Second);
        painter.drawRect(HandleAt(m_First));
        painter.drawRect(HandleAt(m_Second));
    } else {
        const QRect box = Box();
        painter.drawRect(box);
        for (const QPoint& p : {box.topLeft(), QPoint(box.right(), box.top()), box.bottomRight(),
                                QPoint(box.left(), box.bottom())})
            painter.drawRect(HandleAt(p));
    }
    painter.restore();
}
