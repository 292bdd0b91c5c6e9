/*
 * Keeps a copy of a horizon profile's line in device pixels and paints it as polylines. A build
 * pass copies pen codes and projected positions; a later reprojection renews only the positions,
 * and drawing cuts the line into runs by the pen codes. A build must come first, because both
 * other passes do nothing while the point list is empty.
 */
#include "HorizonLayer.h"

#include "BinaryReader.h"
#include "ChartLayerContext.h"
#include "FontConvert.h"
#include "HorizonProfile.h"
#include "MapProjection.h"
#include "PixelLines.h"

#include <QPainter>
#include <QPolygon>

CHorizonLayer::CHorizonLayer() : CLevelledLayer("Horizon", false, 0, 0, 2) {}

void CHorizonLayer::ReadMapFile(CBinaryReader& file, int version) {
    // Older blocks hold no horizon fields, so nothing is consumed from the file and the current
    // values stay.
    if (version < 7) return;
    Visible = file.ReadI16() == 1 ? 1 : 0;
    LevelLow = file.ReadI16();
    LevelHigh = file.ReadI16();
}

int CHorizonLayer::BuildFromProfile(const CHorizonProfile& profile, const CMapProjection& projection) {
    // Swapping with an empty vector releases the old storage, which clear() need not do.
    std::vector<ScreenPoint16>().swap(m_Points);
    m_Points.reserve(profile.Polygon().size());
    for (const GridPlanePoint& p : profile.Polygon()) {
        ScreenPoint16 s;
        s.pen = static_cast<int16_t>(p.code);
        projection.PlaneToScreen(p.x, p.y, s.px, s.py);
        m_Points.push_back(s);
    }
    return 1;
}

void CHorizonLayer::Reproject(const CHorizonProfile& profile, const CMapProjection& projection) {
    const std::vector<GridPlanePoint>& polygon = profile.Polygon();
    // Pen codes are not renewed here, and the shorter list sets the limit; a profile whose line
    // has changed needs BuildFromProfile.
    for (size_t i = 0; i < m_Points.size() && i < polygon.size(); ++i)
        projection.PlaneToScreen(polygon[i].x, polygon[i].y, m_Points[i].px, m_Points[i].py);
}

void CHorizonLayer::Draw(QPainter& dc, const ColourEntry& colour, int colourMode) const {
    if (!Visible || m_Points.empty()) return;
    ColourEntry entry = colour;
    if (colourMode == kColourModeMono) entry.colour = 0;
    if (colourMode == kColourModeRed) entry.colour = RGBColour(255, 0, 0);
    dc.save();
    dc.setBackgroundMode(Qt::TransparentMode);
    dc.setBrush(Qt::NoBrush);
    dc.setPen(MakePen(entry));
    // A move ends the current run and starts the next at its point; each run of two or more
    // points is one polyline (a run holds at most the 361 points of the profile and a re-entry).
    QPolygon run;
    // A run of one point is dropped. For example, move, draw, draw, move, draw gives polylines of
    // three and two points.
    auto flush = [&] {
        if (run.size() >= 2) DrawPixelPolyline(dc, run);
        run.clear();
    };
    for (const ScreenPoint16& p : m_Points) {
        if (p.pen == kPenMove) flush();
        if (p.pen == kPenMove || p.pen == kPenDraw) run << QPoint(p.px, p.py);
    }
    // No move follows the last run, so it is drawn here.
    flush();
    dc.restore();
}

// ---- The chart's passes ----

int CHorizonLayer::Compute(const ChartComputeContext& cx, CHorizonProfile& profile) {
    profile.Compute(cx.Observer, cx.Projection);
    return BuildFromProfile(profile, cx.Projection);
}

void CHorizonLayer::Reproject(const ChartComputeContext& cx, const CHorizonProfile& profile) {
    Reproject(profile, cx.Projection);
}

void CHorizonLayer::Draw(const ChartPaintContext& pc) const {
    Draw(pc.Painter, pc.Colours[kColourUserHorizon], pc.ColourMode);
}
