/*
 * Draws the chart's comets, finds the one under a point, and stores the layer's settings. The
 * settings live in two places: the constructor and SaveSettings use the profile, while
 * WriteMapFile and ReadMapFile use a block in the map file that also carries the catalogue's
 * selection. The chart's Draw and HitTest unpack their context and call the plain versions. Both
 * of those take their limit from MagnitudeLimit, so a comet too faint to be drawn cannot be hit
 * either.
 */
#include "CometLayer.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ChartLayerContext.h"
#include "Codec.h"
#include "CometCatalog.h"
#include "DeviceMetricsQt.h"
#include "Format.h"
#include "LevelDefinition.h"
#include "MapProjection.h"
#include "Profile.h"
#include "SmallBodyDraw.h"

#include <QPaintDevice>

#include <climits>
#include <cmath>
#include <numbers>

using namespace smallbodydraw;

namespace {
constexpr const char* kSection = "Comets";
}

CCometLayer::CCometLayer() {
    Visible = GetProfileInt(kSection, "Visible", 1);
    MagFilter = GetProfileInt(kSection, "MagFilter", 1);
    MagLimit = GetProfileInt(kSection, "MagLimit", 1300);
    LabelName = GetProfileInt(kSection, "LabelName", 1);
    LabelMag = GetProfileInt(kSection, "LabelMag", 1);
}

void CCometLayer::SaveSettings() const {
    WriteProfileInt(kSection, "Visible", Visible);
    WriteProfileInt(kSection, "MagFilter", MagFilter);
    WriteProfileInt(kSection, "MagLimit", MagLimit);
    WriteProfileInt(kSection, "LabelName", LabelName);
    WriteProfileInt(kSection, "LabelMag", LabelMag);
}

void CCometLayer::WriteMapFile(CBinaryWriter& file, const CCometCatalog& catalog) const {
    // The order in the braces is the order in the file and must match ReadMapFile; each value is
    // narrowed to 16 bits.
    for (int32_t v : {Visible, LabelName, LabelMag, MagFilter, MagLimit, catalog.SelectionMethod,
                      catalog.SelectionInterval})
        file.WriteI16(static_cast<int16_t>(v));
    file.WriteI16(catalog.LevelLow);
    file.WriteI16(catalog.LevelHigh);
    // Cut to the length ReadMapFile accepts; a longer path would make the reader reject the block.
    const std::string path = catalog.Catalog.substr(0, CCometCatalog::kMaxPathLength);
    file.WriteI16(static_cast<int16_t>(path.size()));
    file.WriteRawString(path);
}

// Fields that an older version lacks keep their present values: a version 1 block sets Visible
// alone, and versions 2 to 4 add the magnitude filter and limit.
void CCometLayer::ReadMapFile(CBinaryReader& file, int version, CCometCatalog& catalog) {
    Visible = file.ReadI16();
    if (version < 5) file.Skip(2);
    if (version > 4) {
        LabelName = file.ReadI16();
        LabelMag = file.ReadI16();
    }
    if (version > 1) {
        MagFilter = file.ReadI16();
        MagLimit = file.ReadI16();
    }
    if (version > 4) {
        // Held in locals until the path has been read, so a bad length throws before the catalogue
        // is touched. The layer's own fields have been replaced by then.
        const int16_t method = file.ReadI16();
        const int16_t interval = file.ReadI16();
        const int16_t low = file.ReadI16();
        const int16_t high = file.ReadI16();
        const int16_t length = file.ReadI16();
        // The negative case must be caught before the cast to size_t, which would turn -1 into a
        // huge length.
        if (length < 0 || length > CCometCatalog::kMaxPathLength)
            throw CFileFormatError("comet catalogue path");
        catalog.Catalog = file.ReadRawString(static_cast<size_t>(length));
        catalog.SelectionMethod = method;
        catalog.SelectionInterval = interval;
        catalog.LevelLow = low;
        catalog.LevelHigh = high;
    }
}

// INT_MAX lies above any 16-bit magnitude, so callers can compare without looking at MagFilter.
int CCometLayer::MagnitudeLimit() const {
    return MagFilter ? MagLimit : INT_MAX;
}

// Each stroke runs from one radius to five radii from the centre; y is subtracted because it grows
// downward on the screen. With the centre at (100, 100) and both radii 4, the 15 degree stroke
// goes from (103, 99) to (119, 95), as the casts drop fractions.
void CCometLayer::TailStrokes(int x, int y, int rx, int ry, int out[5][4]) {
    for (int k = 0; k < 5; ++k) {
        const double a = (15.0 * (k + 1)) * std::numbers::pi / 180.0;
        const double c = std::cos(a), s = std::sin(a);
        out[k][0] = x + static_cast<int>(rx * c);
        out[k][1] = y - static_cast<int>(ry * s);
        out[k][2] = x + static_cast<int>(5 * rx * c);
        out[k][3] = y - static_cast<int>(5 * ry * s);
    }
}

void CCometLayer::Draw(QPainter& dc, const ColourEntry& symbols, const ColourEntry& labels,
                       const LogFont& font, int colourMode) const {
    if (!Visible || m_Items.empty()) return;
    DeviceMetrics metrics;
    if (const QPaintDevice* device = dc.device()) metrics = MetricsFromPaintDevice(*device);
    const QColor symbol = ModeColour(symbols.colour, colourMode);
    const QColor text = ModeColour(labels.colour, colourMode);
    // A circle of a 25th of an inch; square pixels, so ry = rx.
    const int rx = metrics.dpiX / 25;
    // Multiplies before dividing to survive integer arithmetic: at 600 by 300 dpi rx is 24 and ry
    // is 24 * 300 / 600 = 12, whereas 300 / 600 alone would give 0.
    const int ry = metrics.dpiY > 0 ? rx * metrics.dpiY / metrics.dpiX : rx;
    const bool labelled = LabelName || LabelMag;
    const QFont labelFont = FontFromLogFont(font, metrics.dpiY);
    const QFontMetrics fm(labelFont, dc.device());
    const int limit = MagnitudeLimit();

    dc.save();
    dc.setBrush(Qt::NoBrush);
    dc.setFont(labelFont);
    dc.setBackgroundMode(Qt::TransparentMode);
    for (const CometDisplayItem& item : m_Items) {
        if (item.magnitude > limit) continue;
        const int x = item.screenX, y = item.screenY;
        // Set again for each comet because the label code below changes the pen; width 0 draws one
        // device pixel at any scale.
        dc.setPen(QPen(symbol, 0));
        dc.setRenderHint(QPainter::Antialiasing, true);
        // The extra 1 centres the circle on the comet's pixel: with rx 3 it covers x - 3 to x + 3,
        // seven pixels.
        dc.drawEllipse(QRectF(x - rx, y - ry, 2.0 * rx + 1, 2.0 * ry + 1));
        dc.setRenderHint(QPainter::Antialiasing, false);
        int strokes[5][4];
        TailStrokes(x, y, rx, ry, strokes);
        for (const auto& s : strokes)
            dc.drawLine(s[0], s[1], s[2], s[3]);
        if (!labelled) continue;
        dc.setPen(text);
        const int tx = x + rx;
        // Moves down only when a name is drawn, so a magnitude on its own takes the first line.
        int ty = y + ry + 1;
        if (LabelName) {
            TextAt(dc, fm, tx, ty, FromCp1252(item.name));
            ty += fm.height();
        }
        if (LabelMag)
            TextAt(dc, fm, tx, ty, QString::fromStdString(StrFormat("Mag %.1lf", item.magnitude / 100.0)));
    }
    dc.restore();
}

int CCometLayer::HitTest(const DeviceMetrics& dc, int x, int y, int& distance) const {
    return NearestItem(dc, x, y, MagnitudeLimit(), distance);
}

// ---- The chart's passes ----

void CCometLayer::Draw(const ChartPaintContext& pc) const {
    Draw(pc.Painter, pc.Colours[kColourCometSymbols], pc.Colours[kColourCometLabels],
         pc.Fonts[kFontCometLabels], pc.ColourMode);
}

int CCometLayer::HitTest(const ChartComputeContext& cx, const CCometCatalog&, int x, int y,
                         int& distance) const {
    return HitTest(cx.Device, x, y, distance);
}
