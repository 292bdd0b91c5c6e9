// Painting a catalogue layer's drawing plan (CatalogSymbolPlan.h) on a QPainter: the one routine
// that the user data catalogs' and the quick catalog's layers share.
#pragma once

#include "CatalogSymbolPlan.h"
#include "DeviceMetrics.h"
#include "FontTables.h"

class CStarLayer;
class QPainter;

// The symbols with a solid and a dotted pen in each item's colour (made anew where the plan says
// the pens change), the stars through the star layer (its symbol colour, the star label colour and
// the variable-star label font of the tables), and the labels in the label font (entry 9) and the
// plan's text colour, centred on the object with their top at the label top. Hollow shapes and a
// transparent background; the painter's state is restored afterwards.
void PaintCatalogPlan(QPainter& dc, const CatalogDrawPlan& plan, const CStarLayer& starLayer,
                      const ColourTable& colours, const FontTable& fonts, int colourMode);

// The painter's device as drawing metrics (a printer's pages marked as a printer's).
DeviceMetrics PainterMetrics(const QPainter& dc);
