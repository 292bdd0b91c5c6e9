#include "QuickCatalogLayer.h"

#include "DeviceMetrics.h"
#include "MapProjection.h"
#include "QuickCatalog.h"

#include <cmath>
#include <cstdlib>

int CQuickCatalogLayer::Collect(const CQuickCatalog& catalog, const CMapProjection& projection) {
    Clear();
    Points.reserve(catalog.Visible.size());
    for (const QuickCatalogObject& object : catalog.Visible) {
        QuickCatalogPoint p;
        projection.PlaneToScreen(object.PlaneX, object.PlaneY, p.X, p.Y);
        Points.push_back(p);
    }
    Valid = 1;
    return 1;
}

void CQuickCatalogLayer::Reproject(const CQuickCatalog& catalog, const CMapProjection& projection) {
    const size_t n = std::min(Points.size(), catalog.Visible.size());
    for (size_t i = 0; i < n; ++i)
        projection.PlaneToScreen(catalog.Visible[i].PlaneX, catalog.Visible[i].PlaneY, Points[i].X,
                                 Points[i].Y);
}

ColourRef CQuickCatalogLayer::DrawItems(const CQuickCatalog& catalog, const CMapProjection& projection,
                                        const DeviceMetrics& dc, const ColourTable& colours, int colourMode,
                                        const CatalogDrawVisitor& visit) const {
    const ColourRef pens = CatalogModeColour(colours[kColourDeepSkySymbols].colour, colourMode);
    const SymbolMeasures m = MeasureSymbols(dc, projection);
    const size_t n = std::min(Points.size(), catalog.Visible.size());
    CatalogDrawItem item;
    for (size_t i = 0; i < n; ++i) {
        const QuickCatalogObject& object = catalog.Visible[i];
        item.NewPens = i == 0;
        item.PenColour = pens;
        item.X = Points[i].X;
        item.Y = Points[i].Y;
        item.Label = object.Name;
        item.Magnitude = object.Magnitude;
        // Only what a symbol sets is read: a cleared geometry is one that draws nothing.
        item.BuiltIn.Drawn = false;
        item.BuiltIn.ShapeCount = item.BuiltIn.PointCount = 0;
        item.LabelTop = -1;
        const int code = object.Symbol;
        if (code == 9) {
            item.Symbol = CatalogDrawItem::Kind::Star;
        } else {
            item.Symbol = CatalogDrawItem::Kind::BuiltIn;
            // Codes 1-10 are the built-in symbols; the general symbol (0, negative and larger codes)
            // takes the object's size, never below the default one.
            item.BuiltIn = code >= 1 && code <= 10
                               ? BuildSymbol(m, item.X, item.Y, code, object.MajorSize, object.MinorSize,
                                             object.PositionAngle)
                               : BuildGeneralSymbolWithMinimum(m, item.X, item.Y, object.MajorSize);
            item.LabelTop = item.BuiltIn.Drawn ? item.BuiltIn.LabelTop : -1;
        }
        visit(item);
    }
    return CatalogModeColour(colours[kColourDeepSkyLabels].colour, colourMode);
}

CatalogDrawPlan CQuickCatalogLayer::PlanDrawing(const CQuickCatalog& catalog,
                                                const CMapProjection& projection, const DeviceMetrics& dc,
                                                const ColourTable& colours, int colourMode) const {
    CatalogDrawPlan plan;
    plan.TextColour = DrawItems(catalog, projection, dc, colours, colourMode,
                                [&plan](const CatalogDrawItem& item) { plan.Items.push_back(item); });
    return plan;
}

int CQuickCatalogLayer::HitTest(const CQuickCatalog& catalog, const DeviceMetrics& dc, int x, int y,
                                int& distance) const {
    if (!catalog.Active) return -1;
    const int boxX = dc.dpiX / 10, boxY = dc.dpiY / 10;
    int best = -1;
    int nearest = 999999;
    for (size_t i = 0; i < Points.size(); ++i) {
        const int64_t dx = static_cast<int64_t>(Points[i].X) - x, dy = static_cast<int64_t>(Points[i].Y) - y;
        if (std::llabs(dx) > boxX || std::llabs(dy) > boxY) continue;
        const int d = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        if (d < nearest) {
            nearest = d;
            best = static_cast<int>(i);
        }
    }
    if (best >= 0) distance = nearest;
    return best;
}

std::string CQuickCatalogLayer::GetToolTipText(const CQuickCatalog& catalog, int index) const {
    if (index < 0 || index >= static_cast<int>(catalog.Visible.size())) return {};
    const QuickCatalogObject& o = catalog.Visible[static_cast<size_t>(index)];
    return CatalogTooltipText(o.Name, o.Type, o.Magnitude, o.MajorSize, o.MinorSize, o.PositionAngle);
}

void CQuickCatalogLayer::ApplyCatalogLevels(const CMapProjection& projection, CQuickCatalog& catalog,
                                            CObserverDoc& observer, CSolarSystem* solarSystem,
                                            std::vector<CatalogLevelRow>& rows) {
    if (rows.empty()) return;
    const CatalogLevelRow row = rows.front();
    rows.erase(rows.begin());
    const int32_t wasActive = catalog.Active;
    catalog.LevelLow = row.LevelLow;
    catalog.LevelHigh = row.LevelHigh;
    catalog.Active = row.Enabled ? 1 : 0;
    if (catalog.Active == wasActive) return;
    catalog.Invalidate();
    catalog.Collect(observer, solarSystem, projection);
    Collect(catalog, projection);
}
