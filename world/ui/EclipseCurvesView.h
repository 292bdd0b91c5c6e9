// The eclipse's curves on the world map (view part): the plane points of CEclipseCurves in pixels,
// drawn as polylines with one pen per group of curves (central line; limits of the total or
// annular zone; limits of the partial zone; lines of equal magnitude; maximum on the horizon;
// rising and setting curves; outlines), the lines of equal magnitude labelled "50%" and the
// outlines with their UT time "h:mm" at the start of every piece.
#pragma once

#include "ColourTables.h"
#include "DeviceMetrics.h"
#include "FontTables.h"

#include <cstdint>
#include <vector>

class CEclipseCurves;
class CWorldProjection;
class QPainter;

struct CurvePixelPoint {
    int16_t kind = 0, pen = 0, label = 0;
    int32_t px = 0, py = 0;
};

class CEclipseCurvesView {
public:
    // A polyline holds at most this many points; a longer piece goes on as a new polyline.
    static constexpr int kMaxRun = 4000;

    void Reproject(const CEclipseCurves& curves, const CWorldProjection& projection);
    void Draw(QPainter& painter, const DeviceMetrics& dc, const ColourTable& colours, const FontTable& fonts,
              int colourMode) const;
    const std::vector<CurvePixelPoint>& Points() const { return m_Points; }

private:
    std::vector<CurvePixelPoint> m_Points;
};
