// The user data catalogs' layer painted on a QPainter: its drawing plan through the catalogue
// layers' painter.
#include "CatalogPlanPaint.h"
#include "DataCatalogLayer.h"

#include <QPainter>

void CDataCatalogLayer::Draw(QPainter& dc, const CDataCatalogSet& set, const CMapProjection& projection,
                             const CStarLayer& starLayer, const ColourTable* colours, const FontTable* fonts,
                             bool, int colourMode) const {
    if (!colours || !fonts) return;
    const DeviceMetrics metrics = PainterMetrics(dc);
    // The items are painted as they are made.
    const ColourRef text = CatalogModeColour((*colours)[kColourDeepSkyLabels].colour, colourMode);
    CCatalogPainter painter(dc, starLayer, *colours, *fonts, colourMode, text);
    DrawItems(set, projection, metrics, *colours, colourMode,
              [&painter](const CatalogDrawItem& item) { painter.Paint(item); });
}
