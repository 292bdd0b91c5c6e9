/*
 * Draws the Earth's penumbra and umbra on the chart as two ellipses and keeps the layer's switch
 * and level range. Compute updates the shadow and then projects it; Reproject repeats only the
 * projection, for a shadow already computed. The projection leaves centre, radii and aspect in
 * members that Draw reads, so one has to come before the drawing. The switch and levels are kept
 * in the profile and, separately, in the map settings file.
 */
#include "EarthShadowLayer.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ChartLayerContext.h"
#include "Eclipses.h"
#include "FontConvert.h"
#include "MapProjection.h"
#include "Profile.h"

#include <QPainter>

namespace {
const char* const kSection = "Shadow";
}

CEarthShadowLayer::CEarthShadowLayer() {
    On = GetProfileInt(kSection, "Visible", 0) ? 1 : 0;
    LevelLow = static_cast<int16_t>(GetProfileInt(kSection, "LevelLow", -1));
    LevelHigh = static_cast<int16_t>(GetProfileInt(kSection, "LevelHigh", -1));
}

void CEarthShadowLayer::ApplyLevel(int level) {
    On = LevelLow <= level && level <= LevelHigh ? 1 : 0;
}

void CEarthShadowLayer::SaveSettings() const {
    WriteProfileInt(kSection, "Visible", On ? 1 : 0);
    WriteProfileInt(kSection, "LevelLow", LevelLow);
    WriteProfileInt(kSection, "LevelHigh", LevelHigh);
}

void CEarthShadowLayer::Project(const CEarthShadow& shadow, const CMapProjection& projection) {
    // The members keep their previous values here; Draw makes the same test, so old pixels are not
    // drawn for an absent shadow.
    if (!shadow.HasShadow()) return;
    const EarthShadowGeometry& g = shadow.Geometry();
    int px = 0, py = 0;
    projection.PlaneToScreen(g.x, g.y, px, py);
    X = px;
    Y = py;
    // With a reference size of 1000 and a field of 2.5 the factor is 200, and a penumbra of 1.25
    // becomes 250 pixels; fractions are cut off.
    const double perDegree = projection.GetReferenceSize() / projection.m_Field / 2.0;
    PenumbraRadius = static_cast<int32_t>(g.penumbra * perDegree);
    UmbraRadius = static_cast<int32_t>(g.umbra * perDegree);
    // Draw divides by the aspect, so zero or a negative value is replaced by 1.
    Aspect = projection.m_Aspect > 0 ? projection.m_Aspect : 1.0;
}

void CEarthShadowLayer::Draw(QPainter& dc, const CEarthShadow& shadow, const ColourTable* colours,
                             int colourMode) const {
    if (!shadow.HasShadow()) return;
    QColor penumbraPen, penumbraFill, umbraPen, umbraFill;
    if (colourMode == kColourModeMono) {
        penumbraPen = umbraPen = Qt::black;
        penumbraFill = umbraFill = Qt::white;
    } else if (colourMode == kColourModeRed) {
        penumbraPen = umbraPen = QColor(255, 0, 0);
        penumbraFill = umbraFill = Qt::black;
    } else {
        const ColourTable& table = colours ? *colours : DefaultScreenColours();
        penumbraPen = penumbraFill = ToQColor(table[kColourEarthPenumbra].colour);
        umbraPen = umbraFill = ToQColor(table[kColourEarthUmbra].colour);
    }
    dc.save();
    auto disc = [&](int r, const QColor& pen, const QColor& fill) {
        // The horizontal radius follows the device's aspect (pixels wider than tall are fewer).
        const int rx = static_cast<int>(r / Aspect);
        dc.setPen(QPen(pen, 1, Qt::SolidLine));
        dc.setBrush(fill);
        dc.drawEllipse(QRect(QPoint(X - rx, Y - r), QPoint(X + rx, Y + r)));
    };
    disc(PenumbraRadius, penumbraPen, penumbraFill);
    disc(UmbraRadius, umbraPen, umbraFill);
    dc.restore();
}

void CEarthShadowLayer::WriteMapFile(CBinaryWriter& file) const {
    file.WriteI16(On ? 1 : 0);
    file.WriteI16(LevelLow);
    file.WriteI16(LevelHigh);
}

void CEarthShadowLayer::ReadMapFile(CBinaryReader& file, int version) {
    // Older files have no such block: reading it would consume the values that follow, so nothing
    // is read and the current settings stay.
    if (version < 7) return;
    On = file.ReadI16() != 0 ? 1 : 0;
    LevelLow = file.ReadI16();
    LevelHigh = file.ReadI16();
}

// ---- The chart's passes ----

int CEarthShadowLayer::Compute(const ChartComputeContext& cx, CEarthShadow& shadow) {
    shadow.Compute(cx.Observer, cx.Projection, cx.SolarSystem);
    Project(shadow, cx.Projection);
    return 1;
}

void CEarthShadowLayer::Reproject(const ChartComputeContext& cx, const CEarthShadow& shadow) {
    Project(shadow, cx.Projection);
}

void CEarthShadowLayer::Draw(const ChartPaintContext& pc, const CEarthShadow& shadow) const {
    Draw(pc.Painter, shadow, &pc.Colours, pc.ColourMode);
}

void CEarthShadowLayer::SetViewLevel(int level, const LevelDefinition&) {
    ApplyLevel(level);
}
