// The user data catalogs' layer painted on a QPainter: its drawing plan through the catalogue
// layers' painter.
#include "CatalogPlanPaint.h"
#include "DataCatalogLayer.h"

#include <QPainter>

void CDataCatalogLayer::Draw(QPainter& dc, const CDataCatalogSet& set, const CMapProjection& projection,
                             const CStarLayer& starLayer, const ColourTable* colours, const FontTable* fonts,
                             bool, int colourMode) const {
    if (!colours || !fonts) return;
    const CatalogDrawPlan plan = PlanDrawing(set, projection, PainterMetrics(dc), *colours, colourMode);
    PaintCatalogPlan(dc, plan, starLayer, *colours, *fonts, colourMode);
}
