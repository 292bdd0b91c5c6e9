// The planet layer's painting: the shapes of PlanetScene with the pens, brushes, text colours and
// fonts of the colour mode, GDI-fashion (cosmetic pens, text from its top-left corner, Jupiter's
// features clipped to its disc with an alternate-fill region).
#include "ChartLayerContext.h"
#include "Codec.h"
#include "DeviceMetricsQt.h"
#include "FontConvert.h"
#include "LevelDefinition.h"
#include "PlanetLayer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace {

// These index CPlanetLayer::Colours, which the chart's Draw fills by position. The order here and
// the order of that initialiser must stay the same: kSun is 2 because the Sun's entry is third
// there. Inserting a role in one place alone shifts every later colour.
enum : size_t {
    kSymbol,
    kLabel,
    kSun,
    kMoonBright,
    kMoonDark,
    kDisc,
    kFeatures,
    kBeltA,
    kBeltB,
    kRedSpot,
    kRings,
    kSatellite,
    kSatelliteLabel,
};

QPen Solid(const QColor& colour) {
    QPen pen(colour);
    // Width 0 makes the pen cosmetic: one device pixel wide under any painter transform.
    pen.setWidth(0);
    return pen;
}
QPen Dotted(const QColor& colour) {
    QPen pen = Solid(colour);
    pen.setStyle(Qt::DotLine);
    return pen;
}

// PaintPlanetScene looks up such a pair afresh for each shape it strokes, so no shape depends on
// the pen or brush left by the one before.
struct Tools {
    QPen pen;
    QBrush brush;
};

// The pen and brush of a role in a colour mode. Mode 1 draws black on white, mode 2 pure red;
// Jupiter's belts and Red Spot keep their entries in every mode, shadows are black.
Tools ToolsFor(PlanetPen role, const CPlanetLayer::Colours& c, int mode) {
    const QColor black(Qt::black), red(255, 0, 0), white(Qt::white);
    const bool mono = mode == kColourModeMono, night = mode == kColourModeRed;
    // The usual rule for a role: pen and brush share one colour, and the table entry is read only
    // when neither mono nor night applies. Callers that want an outline take just the pen and pair
    // it with Qt::NoBrush.
    auto plain = [&](size_t entry) {
        const QColor colour = mono ? black : night ? red : ToQColor(c[entry].colour);
        return Tools{Solid(colour), QBrush(colour)};
    };
    switch (role) {
        case PlanetPen::Symbol:
            return plain(kSymbol);
        case PlanetPen::Sun:
            return {plain(kSun).pen, Qt::NoBrush};
        case PlanetPen::MoonBright:
            // Outside the two fixed modes the whole entry goes to MakePen rather than its colour
            // alone, unlike the roles that go through plain.
            return {mono ? Solid(black) : night ? Solid(red) : MakePen(c[kMoonBright]), Qt::NoBrush};
        case PlanetPen::MoonDark:
            return {mono ? Dotted(black) : night ? Dotted(red) : MakePen(c[kMoonDark]), Qt::NoBrush};
        case PlanetPen::Disc:
            // The fill differs from the outline in both fixed modes, so that the disc covers what
            // was painted beneath it while its edge and features still show: black on white in
            // mono, red on black at night.
            if (mono) return {Solid(black), QBrush(white)};
            if (night) return {Solid(red), QBrush(black)};
            return plain(kDisc);
        case PlanetPen::DiscDotted:
            return {Dotted(mono ? black : night ? red : ToQColor(c[kDisc].colour)), Qt::NoBrush};
        case PlanetPen::Features:
            // Red in the night mode: black would vanish on the black disc.
            return {plain(kFeatures).pen, Qt::NoBrush};
        case PlanetPen::Rings:
            return {plain(kRings).pen, Qt::NoBrush};
        case PlanetPen::Satellite:
            return plain(kSatellite);
        case PlanetPen::BeltA:
            // The entry is used directly, bypassing plain, which would turn both belts and the
            // spot into one flat colour in the fixed modes.
            return {Solid(ToQColor(c[kBeltA].colour)), QBrush(ToQColor(c[kBeltA].colour))};
        case PlanetPen::BeltB:
            return {Solid(ToQColor(c[kBeltB].colour)), QBrush(ToQColor(c[kBeltB].colour))};
        case PlanetPen::RedSpot:
            return {Solid(ToQColor(c[kRedSpot].colour)), QBrush(ToQColor(c[kRedSpot].colour))};
        case PlanetPen::Shadow:
            return {Solid(black), QBrush(black)};
        case PlanetPen::None:
            break;
    }
    // PlanetPen::None ends here with neither stroke nor fill, so its shape leaves no mark.
    return {QPen(Qt::NoPen), Qt::NoBrush};
}

QPolygon ToPolygon(const std::vector<PlanetPoint>& points) {
    QPolygon polygon;
    polygon.reserve(static_cast<int>(points.size()));
    for (const PlanetPoint& p : points)
        polygon << QPoint(p.x, p.y);
    return polygon;
}

}  // namespace

// Paints the shapes strictly in scene order, so later ones cover earlier ones and a clip affects
// just the shapes between ClipToDisc and RestoreClip. The painter's state is handed back as it was
// received.
void PaintPlanetScene(QPainter& dc, const PlanetScene& scene, const CPlanetLayer::Colours& colours,
                      const LogFont& labelFont, const LogFont& satelliteFont, int colourMode) {
    const QPaintDevice* device = dc.device();
    const int dpiY = device ? device->logicalDpiY() : 96;
    // Fonts and text colours are indexed alike: 0 for planet labels, 1 for any other text role.
    // Both are made once, before the loop, and sized with the device's vertical resolution.
    const QFont fonts[2] = {FontFromLogFont(labelFont, dpiY), FontFromLogFont(satelliteFont, dpiY)};
    const QColor textColours[2] = {colourMode == kColourModeMono  ? QColor(Qt::black)
                                   : colourMode == kColourModeRed ? QColor(255, 0, 0)
                                                                  : ToQColor(colours[kLabel].colour),
                                   colourMode == kColourModeMono ? QColor(Qt::black)
                                   : colourMode == kColourModeRed
                                       ? QColor(255, 0, 0)
                                       : ToQColor(colours[kSatelliteLabel].colour)};
    dc.save();
    dc.setBackgroundMode(Qt::TransparentMode);
    dc.setRenderHint(QPainter::Antialiasing, false);
    // Counts the painter states saved by ClipToDisc and not yet restored, apart from the outer
    // save above.
    int clips = 0;
    for (const PlanetShape& shape : scene) {
        switch (shape.kind) {
            case PlanetShape::Ellipse: {
                const Tools t = ToolsFor(shape.pen, colours, colourMode);
                dc.setPen(t.pen);
                // A filled shape still comes out hollow when its role has no brush, as with the
                // Sun and the Moon's limbs.
                dc.setBrush(shape.filled ? t.brush : QBrush(Qt::NoBrush));
                const PlanetPoint a = shape.points[0], b = shape.points[1];
                dc.setRenderHint(QPainter::Antialiasing, true);
                // The first two points are opposite corners of the bounding box, so an ellipse
                // needs at least two. Corners (10, 20) and (30, 36) give a box 20 wide and 16
                // high, centred on (20, 28).
                dc.drawEllipse(QRectF(a.x, a.y, b.x - a.x, b.y - a.y));
                // Smoothing is for ellipses alone; it is switched off again so that polygons,
                // lines and pixels keep hard edges.
                dc.setRenderHint(QPainter::Antialiasing, false);
                break;
            }
            case PlanetShape::Polygon: {
                const Tools t = ToolsFor(shape.pen, colours, colourMode);
                dc.setPen(t.pen);
                dc.setBrush(t.brush);
                dc.drawPolygon(ToPolygon(shape.points), Qt::OddEvenFill);
                break;
            }
            case PlanetShape::Polyline:
                dc.setPen(ToolsFor(shape.pen, colours, colourMode).pen);
                dc.setBrush(Qt::NoBrush);
                dc.drawPolyline(ToPolygon(shape.points));
                break;
            case PlanetShape::Pixel:
                dc.setPen(ToolsFor(shape.pen, colours, colourMode).pen);
                dc.drawPoint(shape.points[0].x, shape.points[0].y);
                break;
            case PlanetShape::Text: {
                const size_t role = shape.textRole == PlanetText::PlanetLabel ? 0 : 1;
                dc.setFont(fonts[role]);
                dc.setPen(textColours[role]);
                const QFontMetrics fm(fonts[role], device);
                // Qt places text by its baseline, while the scene gives the top edge. With y = 100
                // and an ascent of 12, the baseline goes to 112.
                dc.drawText(shape.points[0].x, shape.points[0].y + fm.ascent(), FromCp1252(shape.text));
                break;
            }
            case PlanetShape::ClipToDisc: {
                // The saved state holds the clip in force until now, which RestoreClip brings
                // back. It also holds pen, brush and font, but each shape sets those it uses.
                dc.save();
                ++clips;
                QPainterPath path;
                path.setFillRule(Qt::OddEvenFill);
                path.addPolygon(ToPolygon(shape.points));
                path.closeSubpath();
                // An existing clip is narrowed rather than replaced, so nothing is painted outside
                // the area the caller or an enclosing disc allowed.
                dc.setClipPath(path, dc.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
                break;
            }
            case PlanetShape::RestoreClip:
                // A RestoreClip without an open ClipToDisc is ignored; restoring anyway would pop
                // the outer save too early.
                if (clips > 0) {
                    dc.restore();
                    --clips;
                }
                break;
        }
    }
    // Discs left open at the end of the scene are closed first, so that the last restore matches
    // the outer save.
    while (clips-- > 0)
        dc.restore();
    dc.restore();
}

void CPlanetLayer::Draw(QPainter& dc, CObserverDoc& observer, CSolarSystem& solarSystem,
                        const CMapProjection& projection, const CStarLayer& starLayer, const Colours& colours,
                        const LogFont& labelFont, const LogFont& satelliteFont, int colourMode) const {
    // The device is dereferenced for its metrics below, so a painter that is not active on one
    // ends here, as does a hidden layer.
    if (!Visible || !dc.device()) return;
    PlanetScene scene;
    BuildScene(scene, MetricsFromPaintDevice(*dc.device()), observer, solarSystem, projection, starLayer);
    PaintPlanetScene(dc, scene, colours, labelFont, satelliteFont, colourMode);
}

// ---- The chart's passes ----

int CPlanetLayer::Compute(const ChartComputeContext& cx, CSolarSystem& solarSystem) {
    return CollectVisible(solarSystem, cx.Projection);
}

// Runs Project alone, without CollectVisible, so it works on what an earlier Compute collected.
void CPlanetLayer::Reproject(const ChartComputeContext& cx, const CSolarSystem& solarSystem) {
    Project(solarSystem, cx.Projection);
}

void CPlanetLayer::Draw(const ChartPaintContext& pc, CSolarSystem& solarSystem) const {
    const ColourTable& c = pc.Colours;
    // Filled by position in the order of the role enum at the top; the names on the two sides
    // differ, so check both when adding an entry.
    const Colours colours = {c[kColourPlanetSymbols],
                             c[kColourPlanetLabels],
                             c[kColourSun],
                             c[kColourMoonBrightLimb],
                             c[kColourMoonDarkLimb],
                             c[kColourPlanetOutlines],
                             c[kColourPlanetFeatures],
                             c[kColourPlanetDarkBelts],
                             c[kColourPlanetBrightZones],
                             c[kColourGreatRedSpot],
                             c[kColourPlanetRings],
                             c[kColourPlanetarySatellites],
                             c[kColourPlanetarySatelliteLabels]};
    // Observer and Stars are pointers dereferenced here, so the context must have both set, even
    // when the layer is hidden.
    Draw(pc.Painter, *pc.Observer, solarSystem, pc.Projection, *pc.Stars, colours, pc.Fonts[kFontPlanetNames],
         pc.Fonts[kFontPlanetarySatelliteLabels], pc.ColourMode);
}

int CPlanetLayer::HitTest(const ChartComputeContext& cx, const CSolarSystem&, int x, int y,
                          int& distance) const {
    return HitTest(cx.Device, x, y, distance);
}

void CPlanetLayer::SetViewLevel(int level, const LevelDefinition&) {
    UpdateLevel(level);
}
