#include "AsteroidLayer.h"

#include "AsteroidCatalog.h"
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
#include <cstring>

using namespace smallbodydraw;

namespace {
constexpr const char* kSection = "Asteroids";
}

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

void CAsteroidLayer::UpdateLevel(int level, const CAsteroidCatalog& catalog) {
    Visible = (level >= catalog.LevelLow && level <= catalog.LevelHigh) ? 1 : 0;
}

void CAsteroidLayer::WriteMapFile(CBinaryWriter& file) const {
    file.WriteI16(static_cast<int16_t>(Visible));
    file.WriteI16(MagFilter);
    file.WriteI16(MagLimit);
    for (int32_t v : {LabelMag, LabelName, LabelNumber})
        file.WriteI16(static_cast<int16_t>(v));
}

void CAsteroidLayer::ReadMapFile(CBinaryReader& file, int version) {
    Visible = file.ReadI16();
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

int CAsteroidLayer::BuildDisplayList(const CAsteroidCatalog& catalog, const CMapProjection& projection) {
    m_Items.clear();
    const std::vector<InFieldEntry>& inField = catalog.InField();
    const std::vector<AsteroidPlace>& places = catalog.Places();
    for (size_t i = 0; i < inField.size() && i < places.size(); ++i) {
        if (!inField[i].inside) continue;
        AsteroidDisplayItem item;
        item.number = places[i].number;
        std::memcpy(item.name, places[i].name, sizeof item.name);
        item.magnitude = places[i].magnitude;
        item.planeX = inField[i].planeX;
        item.planeY = inField[i].planeY;
        item.placeIndex = static_cast<int32_t>(i);
        item.elementIndex = places[i].elementIndex;
        m_Items.push_back(item);
    }
    Project(projection);
    return 1;
}

void CAsteroidLayer::Project(const CMapProjection& projection) {
    for (AsteroidDisplayItem& item : m_Items) {
        int x = 0, y = 0;
        projection.PlaneToScreen(item.planeX, item.planeY, x, y);
        item.screenX = x;
        item.screenY = y;
    }
}

int CAsteroidLayer::MagnitudeLimit(int starMagLimit) const {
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
        if (item.magnitude > limit) continue;
        const int x = item.screenX, y = item.screenY;
        int rx = 0, ry = 0;
        starLayer.MagnitudeToRadius(metrics, item.magnitude, &rx, &ry);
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
        int tx = x + rx, ty = y + ry;
        if (LabelNumber && item.number > 0)
            tx += TextAt(dc, fm, tx, ty, QString::fromStdString(StrFormat("%1d ", item.number)));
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
    const int limit = MagnitudeLimit(starMagLimit);
    return Nearest(
        static_cast<int>(m_Items.size()), dc.dpiX, dc.dpiY, x, y,
        [&](int i) { return m_Items[static_cast<size_t>(i)].magnitude <= limit; },
        [&](int i, int& px, int& py) {
            px = m_Items[static_cast<size_t>(i)].screenX;
            py = m_Items[static_cast<size_t>(i)].screenY;
        },
        distance);
}

std::string CAsteroidLayer::GetToolTipText(const CAsteroidCatalog& catalog, int item) const {
    if (item < 0 || static_cast<size_t>(item) >= m_Items.size()) return {};
    const AsteroidDisplayItem& it = m_Items[static_cast<size_t>(item)];
    const size_t place = static_cast<size_t>(it.placeIndex);
    if (place >= catalog.Places().size()) return {};
    const AsteroidPlace& p = catalog.Places()[place];
    std::string text = p.number > 0 ? StrFormat("(%1d) %s", p.number, p.name) : std::string(p.name);
    return text + StrFormat("\nMag: %.1lf\nD: %.3lf AU\nR: %.3lf AU", p.magnitude / 100.0, p.delta, p.r);
}

bool CAsteroidLayer::GetItemName(int item, std::string& name) const {
    if (item < 0 || static_cast<size_t>(item) >= m_Items.size()) return false;
    name = m_Items[static_cast<size_t>(item)].name;
    return true;
}

bool CAsteroidLayer::GetItemLabel(int item, std::string& label) const {
    if (item < 0 || static_cast<size_t>(item) >= m_Items.size()) return false;
    const AsteroidDisplayItem& it = m_Items[static_cast<size_t>(item)];
    label = it.number > 0 ? StrFormat("%1d %s", it.number, it.name) : std::string(it.name);
    return true;
}

int CAsteroidLayer::GetElementIndex(int item) const {
    if (item < 0 || static_cast<size_t>(item) >= m_Items.size()) return -1;
    return m_Items[static_cast<size_t>(item)].elementIndex;
}

int CAsteroidLayer::FindElementIndex(const std::string& name, const CAsteroidCatalog&) const {
    for (size_t i = 0; i < m_Items.size(); ++i)
        if (name == m_Items[i].name) return m_Items[i].elementIndex;
    return -1;
}

int CAsteroidLayer::PlaceIndex(int item) const {
    if (item < 0 || static_cast<size_t>(item) >= m_Items.size()) return -1;
    return m_Items[static_cast<size_t>(item)].placeIndex;
}

// ---- The chart's passes ----

int CAsteroidLayer::Compute(const ChartComputeContext& cx, CAsteroidCatalog& catalog) {
    catalog.CollectVisible(cx.Observer, cx.SolarSystem, cx.Projection, cx.TimeChanged ? 0 : 1);
    return BuildDisplayList(catalog, cx.Projection);
}

void CAsteroidLayer::Reproject(const ChartComputeContext& cx) {
    Project(cx.Projection);
}

void CAsteroidLayer::Draw(const ChartPaintContext& pc) const {
    Draw(pc.Painter, pc.Colours[kColourAsteroidSymbols], pc.Colours[kColourAsteroidLabels],
         pc.Fonts[kFontAsteroidLabels], *pc.Stars, pc.ColourMode);
}

int CAsteroidLayer::HitTest(const ChartComputeContext& cx, const CAsteroidCatalog&, int x, int y,
                            int& distance) const {
    return HitTest(cx.Device, x, y, cx.Stars->MagLimit, distance);
}

void CAsteroidLayer::SetViewLevel(int level, const LevelDefinition&, const CAsteroidCatalog& catalog) {
    UpdateLevel(level, catalog);
}
