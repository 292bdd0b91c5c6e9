#include "SearchMarker.h"

#include "ColourTables.h"
#include "MapProjection.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace {
// Farther than about 95 degrees from the centre the stereographic plane stretches too far to mark.
constexpr double kMinCosDistance = -0.09;
}  // namespace

void CSearchMarker::Set(double ra, double dec) {
    RA = ra;
    Dec = dec;
    IsSet = 1;
    Projected = 0;
    Enabled = 1;
}

void CSearchMarker::Clear() {
    IsSet = Projected = Enabled = Visible = 0;
}

void CSearchMarker::Project(CObserverDoc&, const CMapProjection& projection) {
    if (!IsSet) return;
    Projected = 1;
    const double a0 = projection.m_RA2000, d0 = projection.m_Dec2000;
    const double cosC = std::cos(Dec) * std::cos(d0) * std::cos(RA - a0) + std::sin(Dec) * std::sin(d0);
    if (!(cosC >= std::cos(projection.m_CoverRadius)) || cosC < kMinCosDistance) {
        Visible = 0;
        return;
    }
    Visible = 1;
    const double k = 2.0 / (1.0 + cosC);
    PlaneX = k * std::cos(Dec) * std::sin(RA - a0);
    PlaneY = k * (std::cos(Dec) * std::sin(d0) * std::cos(RA - a0) - std::sin(Dec) * std::cos(d0));
}

void CSearchMarker::Draw(QPainter& dc, const CMapProjection& projection, bool rasterDisplay,
                         int colourMode) const {
    if (!IsSet || !Enabled || !Visible || !rasterDisplay) return;
    const QPaintDevice* device = dc.device();
    if (!device) return;
    int sx = 0, sy = 0;
    projection.PlaneToScreen(PlaneX, PlaneY, sx, sy);
    const int w = device->logicalDpiX() / 10, h = device->logicalDpiY() / 10;
    const QRect square(sx - w - 1, sy - h - 1, 2 * w, 2 * h);
    dc.save();
    // The square is inverted on the picture, so it shows on any background. Inverting a red
    // night picture whole would light it white and cyan: there only the red is turned over.
    if (colourMode == kColourModeRed) {
        dc.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        dc.fillRect(square, QColor(255, 0, 0));
    } else {
        dc.setCompositionMode(QPainter::RasterOp_NotDestination);
        dc.fillRect(square, Qt::black);
    }
    dc.restore();
}
