/*
 * Turns the targets of a target-list catalogue into screen points, draws them as symbols with
 * labels, finds the one under the mouse and describes it. Compute fills the catalogue and then
 * builds the points; Reproject rebuilds only the points when the projection moves. Points and
 * catalogue entries share one index, so the points must be rebuilt whenever the entries change,
 * before drawing or hit testing. The overloads taking a chart context only unpack it for the plain
 * ones. The tour window is created on first showing and then reused, and list changes are
 * forwarded to it.
 */
#include "TargetListLayer.h"

#include "ChartLayerContext.h"
#include "Codec.h"
#include "DeviceMetrics.h"
#include "DeviceMetricsQt.h"
#include "FontConvert.h"
#include "Format.h"
#include "MapProjection.h"
#include "ObjectSymbolPaint.h"
#include "ObjectSymbols.h"
#include "Profile.h"
#include "SymbolRaster.h"
#include "TargetListCatalog.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr const char* kSection = "TargetList";

// Mono and red override the table, so a configured colour is used in the remaining modes only;
// without a table these fall back to white.
QColor ModeColour(const ColourTable* colours, int entry, int mode) {
    if (mode == kColourModeMono) return Qt::black;
    if (mode == kColourModeRed) return QColor(255, 0, 0);
    return colours ? ToQColor((*colours)[static_cast<size_t>(entry)].colour) : QColor(Qt::white);
}

// Stars, and types without a symbol of their own: a circle of the target's size, at least the
// default size.
SymbolGeometry StarSymbol(const SymbolMeasures& m, int x, int y, int32_t size) {
    SymbolGeometry g;
    // The size is a diameter in arcseconds, so 7200 both halves it and converts it to degrees:
    // size 720 with P = 100 gives a radius of 10.
    const double radius = size * m.P / 7200.0;
    const int64_t r64 = size != 0 && std::isfinite(radius) ? static_cast<int64_t>(radius) : 0;
    // The vertical radius is scaled by the device's aspect, so the circle stays round where
    // horizontal and vertical resolutions differ.
    const int64_t rv64 = r64 * m.AspectX / m.AspectY;
    int rx = m.S, ry = m.Sv;
    if (size != 0 && r64 >= m.S && rv64 >= m.Sv) {
        // A circle beyond the largest extent is returned before Drawn is set, and Draw then skips
        // both symbol and label.
        if (r64 > m.MaxExtent || rv64 > m.MaxExtent) return g;
        rx = static_cast<int>(r64);
        ry = static_cast<int>(rv64);
        g.SizeBased = true;
    }
    // The extra 1 on the right and bottom centres the shape on the target's pixel: x = 50 with rx
    // = 5 spans 45 to 56.
    g.Shapes[0] = {SymbolShapeKind::Ellipse, false, x - rx, y - ry, x + rx + 1, y + ry + 1};
    g.ShapeCount = 1;
    g.LabelTop = y + ry + 1;
    g.Drawn = true;
    return g;
}

}  // namespace

CTargetListLayer::CTargetListLayer() {
    // Any stored nonzero value is reduced to 1. The destructor writes nothing back, so a changed
    // option lasts only if SaveSettings is called.
    ShowUnobserved = GetProfileInt(kSection, "CatShowUnobserved", 0) ? 1 : 0;
}

CTargetListLayer::~CTargetListLayer() = default;

void CTargetListLayer::SaveSettings() const {
    WriteProfileInt(kSection, "CatShowUnobserved", ShowUnobserved);
}

int CTargetListLayer::Collect(const CTargetListCatalog& catalog, const CMapProjection& projection) {
    m_Points.clear();
    Reproject(catalog, projection);
    return 1;
}

void CTargetListLayer::Reproject(const CTargetListCatalog& catalog, const CMapProjection& projection) {
    // One point is kept for every entry, including observed ones that Draw may skip, because
    // HitTest returns the point's index as the entry's index.
    m_Points.resize(catalog.Entries().size());
    for (size_t i = 0; i < m_Points.size(); ++i) {
        int px = 0, py = 0;
        projection.PlaneToScreen(catalog.Entries()[i].X, catalog.Entries()[i].Y, px, py);
        m_Points[i] = QPoint(px, py);
    }
}

void CTargetListLayer::Draw(QPainter& dc, const CTargetListCatalog& catalog, const CMapProjection& projection,
                            const ColourTable* colours, const FontTable* fonts, int colourMode) const {
    if (m_Points.empty()) return;
    const DeviceMetrics metrics = dc.device() ? MetricsFromPaintDevice(*dc.device()) : DeviceMetrics();
    dc.save();
    QPen solid(ModeColour(colours, kTargetSymbolColour, colourMode), 0);
    // A cosmetic pen keeps its width in device pixels whatever transform the painter carries.
    solid.setCosmetic(true);
    QPen dotted = solid;
    dotted.setStyle(Qt::DotLine);
    dc.setBrush(Qt::NoBrush);
    dc.setRenderHint(QPainter::Antialiasing, false);
    const QColor textColour = ModeColour(colours, kTargetLabelColour, colourMode);
    QFont font = fonts ? FontFromLogFont((*fonts)[kTargetLabelFont], metrics.dpiY) : dc.font();
    dc.setFont(font);
    const QFontMetrics fm(font, dc.device());
    dc.setBackgroundMode(Qt::TransparentMode);

    // The chart's picture takes shapes and labels straight into its pixels (SymbolRaster.h);
    // printers and other painters draw them through the painter.
    std::optional<CSymbolRaster> raster;
    // The raster is created only when the painter has an image to write to; its presence selects
    // the drawing path for every target below.
    if (QImage* picture = CSymbolRaster::TargetOf(dc))
        raster.emplace(*picture, solid.color(), textColour, font);

    const SymbolMeasures m = MeasureSymbols(metrics, projection);
    const std::vector<TargetCatalogEntry>& entries = catalog.Entries();
    // The smaller count guards against entries having changed since the points were built.
    const size_t n = std::min(entries.size(), m_Points.size());
    for (size_t i = 0; i < n; ++i) {
        const TargetCatalogEntry& e = entries[i];
        if (ShowUnobserved && e.Observed) continue;
        const int x = m_Points[i].x(), y = m_Points[i].y();
        // Groups 0 and 9 get the plain circle, which needs only the first size; other groups also
        // use the second size and the position angle.
        const SymbolGeometry g = e.SymbolGroup == 9 || e.SymbolGroup == 0
                                     ? StarSymbol(m, x, y, e.Size1)
                                     : BuildSymbol(m, x, y, e.SymbolGroup, e.Size1, e.Size2, e.PositionAngle);
        if (!g.Drawn) continue;
        if (raster) {
            raster->Symbol(g);
            // A negative LabelTop means the symbol has no place for a label.
            if (g.LabelTop >= 0 && !e.Name.empty())
                raster->Text(x - raster->TextWidth(e.Name) / 2, g.LabelTop, e.Name);
            continue;
        }
        PaintSymbol(dc, g, solid, dotted);
        if (g.LabelTop >= 0 && !e.Name.empty()) {
            const QString label = QString::fromStdString(Cp1252ToUtf8(e.Name));
            dc.setPen(textColour);
            // drawText expects the baseline, so the ascent is added to the label's top edge; half
            // the text width centres it under the target.
            dc.drawText(x - fm.horizontalAdvance(label) / 2, g.LabelTop + fm.ascent(), label);
        }
    }
    dc.restore();
}

int CTargetListLayer::HitTest(const CTargetListCatalog& catalog, const DeviceMetrics& dc, int x, int y,
                              int& distance) const {
    if (!catalog.Active) return -1;
    // At 96 dpi the limit is 9 pixels each way. The test is a box, so a target 9 pixels off on
    // both axes still counts, at distance 12.
    const int limitX = dc.dpiX / 10, limitY = dc.dpiY / 10;
    int best = -1, bestDistance = 999999;
    for (size_t i = 0; i < m_Points.size(); ++i) {
        const int64_t dx = int64_t(m_Points[i].x()) - x, dy = int64_t(m_Points[i].y()) - y;
        if (std::llabs(dx) > limitX || std::llabs(dy) > limitY) continue;
        const int d = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    // The caller's distance is left untouched when nothing is hit.
    if (best >= 0) distance = bestDistance;
    return best;
}

std::string CTargetListLayer::GetToolTipText(const CTargetListCatalog& catalog, int index) const {
    if (index < 0 || index >= catalog.Count()) return std::string();
    const TargetCatalogEntry& e = catalog.Entries()[static_cast<size_t>(index)];
    std::string text = Cp1252ToUtf8(e.Name);
    text += "\n";
    text += TargetTypeText(e.Type);
    // Magnitudes are held in hundredths, with 9999 for unknown: 850 reads as 8.5.
    if (e.Magnitude != 9999) text += StrFormat("\nMag: %.1lf", e.Magnitude / 100.0);
    if (e.Size1 != 0) {
        // The first size chooses the unit for both, so 90 by 30 arcseconds reads 1.5'x0.5'. The
        // position angle is given only with a size, and a negative one is left out.
        const bool minutes = e.Size1 >= 60;
        const double scale = minutes ? 60.0 : 1.0;
        const char mark = minutes ? '\'' : '"';
        if (e.Size2 != 0)
            text += StrFormat("\nSize: %.1f%cx%.1f%c", e.Size1 / scale, mark, e.Size2 / scale, mark);
        else
            text += StrFormat("\nSize: %.1f%c", e.Size1 / scale, mark);
        if (e.PositionAngle >= 0) text += StrFormat("\nPA: %1d\u00b0", e.PositionAngle);
    }
    return text;
}

void CTargetListLayer::AddLevelListEntry(const CTargetListCatalog& catalog,
                                         std::vector<CatalogLevelRow>& rows, uint8_t& option) const {
    rows.push_back(CatalogLevelRow{"Target List Catalog", static_cast<int16_t>(catalog.LevelLow),
                                   static_cast<int16_t>(catalog.LevelHigh), catalog.Active ? 1 : 0, 1});
    option = ShowUnobserved ? 1 : 0;
}

bool CTargetListLayer::ApplyCatalogLevels(CTargetListCatalog& catalog, std::vector<CatalogLevelRow>& rows,
                                          uint8_t option) {
    if (rows.empty()) return false;
    const CatalogLevelRow row = rows.front();
    // The row is removed so that the next owner finds its own at the front; rows must therefore be
    // taken back in the order they were added.
    rows.erase(rows.begin());
    const bool wasActive = catalog.Active;
    catalog.LevelLow = row.LevelLow;
    catalog.LevelHigh = row.LevelHigh;
    catalog.Active = row.Enabled != 0;
    ShowUnobserved = option ? 1 : 0;
    // Changed levels or a changed observed option do not make this true; only the switch does.
    return catalog.Active != wasActive;
}

void CTargetListLayer::ShowTour() {
    // The window is made once and kept, so hiding and showing again brings back the same one. If
    // none can be made, the visible flag stays as it was.
    if (!m_Tour && MakeTour) m_Tour = MakeTour();
    if (!m_Tour) return;
    m_Tour->ShowTour();
    m_TourVisible = true;
}

void CTargetListLayer::HideTour() {
    if (m_Tour) m_Tour->HideTour();
    m_TourVisible = false;
}

void CTargetListLayer::OnTargetListChanged() {
    // A hidden tour is refreshed too, so it is current when shown again.
    if (m_Tour) m_Tour->RefreshTour();
}

void CTargetListLayer::NotifyTourClosing() {
    // Only the state is saved here; the visible flag is cleared by HideTour.
    if (m_Tour) m_Tour->SaveTourState();
}

// ---- The chart's passes ----

int CTargetListLayer::Compute(const ChartComputeContext& cx, CTargetListCatalog& catalog, CTargetList& list,
                              CTargetLookup& lookup) {
    // The catalogue must be computed first, since Collect makes one point for each entry it then
    // holds.
    catalog.Compute(list, lookup, cx.Observer, cx.SolarSystem, cx.Projection);
    return Collect(catalog, cx.Projection);
}

void CTargetListLayer::Reproject(const ChartComputeContext& cx, const CTargetListCatalog& catalog) {
    Reproject(catalog, cx.Projection);
}

void CTargetListLayer::Draw(const ChartPaintContext& pc, const CTargetListCatalog& catalog) const {
    Draw(pc.Painter, catalog, pc.Projection, &pc.Colours, &pc.Fonts, pc.ColourMode);
}

int CTargetListLayer::HitTest(const ChartComputeContext& cx, const CTargetListCatalog& catalog, int x, int y,
                              int& distance) const {
    return HitTest(catalog, cx.Device, x, y, distance);
}

void CTargetListLayer::SetViewLevel(int level, const LevelDefinition&, CTargetListCatalog& catalog) {
    catalog.SetLevel(level);
}
