// The quick catalog's layer painted on a QPainter: its drawing plan through the catalogue layers'
// painter.
#include "CatalogPlanPaint.h"
#include "QuickCatalogLayer.h"

#include <QPainter>

void CQuickCatalogLayer::Draw(QPainter& dc, const CQuickCatalog& catalog, const CMapProjection& projection,
                              const CStarLayer& starLayer, const ColourTable* colours, const FontTable* fonts,
                              bool, int colourMode) const {
    if (!colours || !fonts) return;
    const DeviceMetrics metrics = PainterMetrics(dc);
    // The items are painted as they are made.
    const ColourRef text = CatalogModeColour((*colours)[kColourDeepSkyLabels].colour, colourMode);
    CCatalogPainter painter(dc, starLayer, *colours, *fonts, colourMode, text);
    DrawItems(catalog, projection, metrics, *colours, colourMode,
              [&painter](const CatalogDrawItem& item) { painter.Paint(item); });
}
