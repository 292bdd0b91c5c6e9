/*
 * Projects the eclipse's curve points in their stored order and cuts the lines between them at the
 * square's edge. The loop carries the previous projected point and whether it was inside, since
 * each cut needs both ends of a line.
 */
#include "EclipseCurveLayer.h"

#include "Geometry.h"
#include "SolarEclipse.h"
#include "WorldProjection.h"

void CEclipseCurves::Compute(const CSolarEclipse& eclipse, const CWorldProjection& projection) {
    m_Points.clear();
    m_Computed = true;
    const WorldPlaneContext context = projection.PlaneContext();
    const double l = context.limit;
    const ClipBox box{-l, -l, l, l};
    bool previousInside = true, first = true;
    CurvePlanePoint previous;
    for (const EclipseCurvePoint& point : eclipse.m_Points) {
        CurvePlanePoint p;
        p.kind = point.kind;
        p.pen = point.pen;
        p.label = point.parameter;
        context.Project(point.longitude, point.latitude, p.x, p.y);
        const bool inside = context.Inside(p.x, p.y);
        // A piece's first point is kept even outside the square; alone it draws no line.
        if (first || p.pen == 0) {
            p.pen = 0;
            m_Points.push_back(p);
        } else if (inside) {
            // Coming back in: with L = 1, a line from (2, 0) to (0, 0) stores (1, 0) with pen 0,
            // then (0, 0) with pen 1.
            if (!previousInside) {
                double x1 = previous.x, y1 = previous.y, x2 = p.x, y2 = p.y;
                if (ClipLine(x1, y1, x2, y2, box))
                    m_Points.push_back({previous.kind, 0, previous.label, x1, y1});
            }
            m_Points.push_back(p);
        } else if (previousInside) {
            double x1 = previous.x, y1 = previous.y, x2 = p.x, y2 = p.y;
            if (ClipLine(x1, y1, x2, y2, box)) m_Points.push_back({previous.kind, 1, previous.label, x2, y2});
        }
        first = false;
        previous = p;
        previousInside = inside;
    }
}
