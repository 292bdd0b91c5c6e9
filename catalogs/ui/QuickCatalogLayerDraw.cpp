// The quick catalog's layer painted on a QPainter: its drawing plan through the catalogue layers'
// painter.
#include "CatalogPlanPaint.h"
#include "QuickCatalogLayer.h"

#include <QPainter>

void CQuickCatalogLayer::Draw(QPainter& dc, const CQuickCatalog& catalog, const CMapProjection& projection,
                              const CStarLayer& starLayer, const ColourTable* colours, const FontTable* fonts,
                              bool, int colourMode) const {
    if (!colours || !fonts) return;
    const CatalogDrawPlan plan = PlanDrawing(catalog, projection, PainterMetrics(dc), *colours, colourMode);
    PaintCatalogPlan(dc, plan, starLayer, *colours, *fonts, colourMode);
}
