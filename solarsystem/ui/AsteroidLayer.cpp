/*
 * Keeps the display settings of the asteroids, moves them to and from the profile and the map
 * settings file, and draws and labels the items held in m_Items. Drawing and hit testing both take
 * their cut-off from MagnitudeLimit, so they agree on which asteroids are present. The overloads
 * at the end unpack the chart's contexts and forward to the ones that do the work.
 */
#include "AsteroidLayer.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ChartLayerContext.h"
#include "Codec.h"
#include "DeviceMetricsQt.h"
#include "Format.h"
#include "LevelDefinition.h"
#include "MapProjection.h"
#include "Profile.h"
#include "SmallBodyDraw.h"
#include "StarLayer.h"

#include <QPaintDevice>

#include <climits>

using namespace smallbodydraw;

namespace {
constexpr const char* kSection = "Asteroids";
}

// The third argument is the value used when the profile has no such entry. MagLimit is kept in
// hundredths, so 1200 stands for magnitude 12.0.
CAsteroidLayer::CAsteroidLayer() {
    Visible = GetProfileInt(kSection, "Visible", 1);
    MagFilter = static_cast<int16_t>(GetProfileInt(kSection, "MagFilter", 2));
    MagLimit = static_cast<int16_t>(GetProfileInt(kSection, "MagLimit", 1200));
    LabelMag = GetProfileInt(kSection, "LabelMag", 0);
    LabelName = GetProfileInt(kSection, "LabelName", 1);
    LabelNumber = GetProfileInt(kSection, "LabelNumber", 1);
}

void CAsteroidLayer::SaveSettings() const {
    WriteProfileInt(kSection, "Visible", Visible);
    WriteProfileInt(kSection, "MagFilter", MagFilter);
    WriteProfileInt(kSection, "MagLimit", MagLimit);
    WriteProfileInt(kSection, "LabelMag", LabelMag);
    WriteProfileInt(kSection, "LabelName", LabelName);
    WriteProfileInt(kSection, "LabelNumber", LabelNumber);
}

// Writes the layout that ReadMapFile expects from version 5 on; the order of the fields must stay
// the same in both.
void CAsteroidLayer::WriteMapFile(CBinaryWriter& file) const {
    file.WriteI16(static_cast<int16_t>(Visible));
    file.WriteI16(MagFilter);
    file.WriteI16(MagLimit);
    for (int32_t v : {LabelMag, LabelName, LabelNumber})
        file.WriteI16(static_cast<int16_t>(v));
}

// Settings that the file's version doesn't hold keep their current values: version 1 sets Visible
// alone, versions 2 to 4 add the magnitude filter and limit, and version 5 adds the labels.
void CAsteroidLayer::ReadMapFile(CBinaryReader& file, int version) {
    Visible = file.ReadI16();
    // The extra word of older files lies directly after Visible, so it has to be passed over
    // before MagFilter is read.
    if (version < 5) file.Skip(2);
    if (version > 1) {
        MagFilter = file.ReadI16();
        MagLimit = file.ReadI16();
    }
    if (version >= 5) {
        LabelMag = file.ReadI16();
        LabelName = file.ReadI16();
        LabelNumber = file.ReadI16();
    }
}

int CAsteroidLayer::MagnitudeLimit(int starMagLimit) const {
    // Item magnitudes are 16-bit, so none can exceed this value and nothing is filtered out.
    if (MagFilter == 0) return INT_MAX;
    return MagFilter == 1 ? MagLimit : starMagLimit;
}

void CAsteroidLayer::Draw(QPainter& dc, const ColourEntry& symbols, const ColourEntry& labels,
                          const LogFont& font, const CStarLayer& starLayer, int colourMode) const {
    if (!Visible || m_Items.empty()) return;
    DeviceMetrics metrics;
    if (const QPaintDevice* device = dc.device()) metrics = MetricsFromPaintDevice(*device);
    const QColor symbol = ModeColour(symbols.colour, colourMode);
    const QColor text = ModeColour(labels.colour, colourMode);
    const bool labelled = LabelNumber || LabelName || LabelMag;
    const QFont labelFont = FontFromLogFont(font, metrics.dpiY);
    const QFontMetrics fm(labelFont, dc.device());
    const int limit = MagnitudeLimit(starLayer.MagLimit);

    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setFont(labelFont);
    dc.setBackgroundMode(Qt::TransparentMode);
    for (const AsteroidDisplayItem& item : m_Items) {
        // Fainter asteroids have larger magnitudes. With a limit of 1200 an item of 1200 is drawn
        // and one of 1201 is not.
        if (item.magnitude > limit) continue;
        const int x = item.screenX, y = item.screenY;
        int rx = 0, ry = 0;
        starLayer.MagnitudeToRadius(metrics, item.magnitude, &rx, &ry);
        // A disc of radius 0 would have no area, so a faint asteroid is marked by a single point
        // instead.
        if (rx < 1) {
            dc.setPen(QPen(symbol, 0));
            dc.drawPoint(x, y);
        } else {
            dc.setPen(QPen(symbol, 0));
            dc.setBrush(symbol);
            dc.setRenderHint(QPainter::Antialiasing, true);
            dc.drawEllipse(QRectF(x - rx, y - ry, 2.0 * rx, 2.0 * ry));
            dc.setRenderHint(QPainter::Antialiasing, false);
        }
        if (!labelled) continue;
        dc.setPen(text);
        // Labels start at the lower right corner of the square around the disc, so they move
        // outwards as the symbol grows.
        int tx = x + rx, ty = y + ry;
        if (LabelNumber && item.number > 0)
            tx += TextAt(dc, fm, tx, ty, QString::fromStdString(StrFormat("%1d ", item.number)));
        // The name follows the number on the same line, then the position returns to the left edge
        // one line down for the magnitude. Without a name the magnitude stays on the number's
        // line.
        if (LabelName) {
            TextAt(dc, fm, tx, ty, FromCp1252(item.name));
            tx = x + rx;
            ty += fm.height();
        }
        if (LabelMag)
            TextAt(dc, fm, tx, ty, QString::fromStdString(StrFormat("Mag %.1lf", item.magnitude / 100.0)));
    }
    dc.restore();
}

int CAsteroidLayer::HitTest(const DeviceMetrics& dc, int x, int y, int starMagLimit, int& distance) const {
    return NearestItem(dc, x, y, MagnitudeLimit(starMagLimit), distance);
}

bool CAsteroidLayer::GetItemLabel(int item, std::string& label) const {
    // The negative test must come first, since the cast would turn -1 into a huge index. On false
    // the label is left as it was.
    if (item < 0 || static_cast<size_t>(item) >= m_Items.size()) return false;
    const AsteroidDisplayItem& it = m_Items[static_cast<size_t>(item)];
    label = it.number > 0 ? StrFormat("%1d %s", it.number, it.name) : std::string(it.name);
    return true;
}

// ---- The chart's passes ----

void CAsteroidLayer::Draw(const ChartPaintContext& pc) const {
    Draw(pc.Painter, pc.Colours[kColourAsteroidSymbols], pc.Colours[kColourAsteroidLabels],
         pc.Fonts[kFontAsteroidLabels], *pc.Stars, pc.ColourMode);
}

int CAsteroidLayer::HitTest(const ChartComputeContext& cx, const CAsteroidCatalog&, int x, int y,
                            int& distance) const {
    return HitTest(cx.Device, x, y, cx.Stars->MagLimit, distance);
}
