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
#include <cstring>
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

void CCometLayer::UpdateLevel(int level, const CCometCatalog& catalog) {
    Visible = (level >= catalog.LevelLow && level <= catalog.LevelHigh) ? 1 : 0;
}

void CCometLayer::WriteMapFile(CBinaryWriter& file, const CCometCatalog& catalog) const {
    for (int32_t v : {Visible, LabelName, LabelMag, MagFilter, MagLimit, catalog.SelectionMethod,
                      catalog.SelectionInterval})
        file.WriteI16(static_cast<int16_t>(v));
    file.WriteI16(catalog.LevelLow);
    file.WriteI16(catalog.LevelHigh);
    const std::string path = catalog.Catalog.substr(0, CCometCatalog::kMaxPathLength);
    file.WriteI16(static_cast<int16_t>(path.size()));
    file.WriteRawString(path);
}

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
        const int16_t method = file.ReadI16();
        const int16_t interval = file.ReadI16();
        const int16_t low = file.ReadI16();
        const int16_t high = file.ReadI16();
        const int16_t length = file.ReadI16();
        if (length < 0 || length > CCometCatalog::kMaxPathLength)
            throw CFileFormatError("comet catalogue path");
        catalog.Catalog = file.ReadRawString(static_cast<size_t>(length));
        catalog.SelectionMethod = method;
        catalog.SelectionInterval = interval;
        catalog.LevelLow = low;
        catalog.LevelHigh = high;
    }
}

int CCometLayer::BuildDisplayList(const CCometCatalog& catalog, const CMapProjection& projection) {
    m_Items.clear();
    const std::vector<InFieldEntry>& inField = catalog.InField();
    const std::vector<CometPlace>& places = catalog.Places();
    for (size_t i = 0; i < inField.size() && i < places.size(); ++i) {
        if (!inField[i].inside) continue;
        CometDisplayItem item;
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

void CCometLayer::Project(const CMapProjection& projection) {
    for (CometDisplayItem& item : m_Items) {
        int x = 0, y = 0;
        projection.PlaneToScreen(item.planeX, item.planeY, x, y);
        item.screenX = x;
        item.screenY = y;
    }
}

int CCometLayer::MagnitudeLimit() const {
    return MagFilter ? MagLimit : INT_MAX;
}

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
        dc.setPen(QPen(symbol, 0));
        dc.setRenderHint(QPainter::Antialiasing, true);
        dc.drawEllipse(QRectF(x - rx, y - ry, 2.0 * rx + 1, 2.0 * ry + 1));
        dc.setRenderHint(QPainter::Antialiasing, false);
        int strokes[5][4];
        TailStrokes(x, y, rx, ry, strokes);
        for (const auto& s : strokes)
            dc.drawLine(s[0], s[1], s[2], s[3]);
        if (!labelled) continue;
        dc.setPen(text);
        const int tx = x + rx;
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
    const int limit = MagnitudeLimit();
    return Nearest(
        static_cast<int>(m_Items.size()), dc.dpiX, dc.dpiY, x, y,
        [&](int i) { return m_Items[static_cast<size_t>(i)].magnitude <= limit; },
        [&](int i, int& px, int& py) {
            px = m_Items[static_cast<size_t>(i)].screenX;
            py = m_Items[static_cast<size_t>(i)].screenY;
        },
        distance);
}

std::string CCometLayer::GetToolTipText(const CCometCatalog& catalog, int item) const {
    if (item < 0 || static_cast<size_t>(item) >= m_Items.size()) return {};
    const size_t place = static_cast<size_t>(m_Items[static_cast<size_t>(item)].placeIndex);
    if (place >= catalog.Places().size()) return {};
    const CometPlace& p = catalog.Places()[place];
    return StrFormat("%s\nMag: %.1lf\nD: %.3lf AU\nR: %.3lf AU", p.name, p.magnitude / 100.0, p.delta, p.r);
}

bool CCometLayer::GetItemName(int item, std::string& name) const {
    if (item < 0 || static_cast<size_t>(item) >= m_Items.size()) return false;
    name = m_Items[static_cast<size_t>(item)].name;
    return true;
}

int CCometLayer::GetElementIndex(int item) const {
    if (item < 0 || static_cast<size_t>(item) >= m_Items.size()) return -1;
    return m_Items[static_cast<size_t>(item)].elementIndex;
}

int CCometLayer::FindElementIndex(const std::string& name, const CCometCatalog&) const {
    for (size_t i = 0; i < m_Items.size(); ++i)
        if (name == m_Items[i].name) return m_Items[i].elementIndex;
    return -1;
}

int CCometLayer::PlaceIndex(int item) const {
    if (item < 0 || static_cast<size_t>(item) >= m_Items.size()) return -1;
    return m_Items[static_cast<size_t>(item)].placeIndex;
}

// ---- The chart's passes ----

int CCometLayer::Compute(const ChartComputeContext& cx, CCometCatalog& catalog) {
    catalog.CollectVisible(cx.Observer, cx.SolarSystem, cx.Projection, cx.TimeChanged ? 0 : 1);
    return BuildDisplayList(catalog, cx.Projection);
}

void CCometLayer::Reproject(const ChartComputeContext& cx) {
    Project(cx.Projection);
}

void CCometLayer::Draw(const ChartPaintContext& pc) const {
    Draw(pc.Painter, pc.Colours[kColourCometSymbols], pc.Colours[kColourCometLabels],
         pc.Fonts[kFontCometLabels], pc.ColourMode);
}

int CCometLayer::HitTest(const ChartComputeContext& cx, const CCometCatalog&, int x, int y,
                         int& distance) const {
    return HitTest(cx.Device, x, y, distance);
}

void CCometLayer::SetViewLevel(int level, const LevelDefinition&, const CCometCatalog& catalog) {
    UpdateLevel(level, catalog);
}
