// The pens and colours of the world map's layers in a colour mode: the entry's own in the
// configured colours, black in black and white, pure red in the night colours (style and width
// always the entry's).
#pragma once

#include "ColourTables.h"
#include "FontConvert.h"

#include <QColor>
#include <QPen>

inline QColor WorldLayerColour(ColourRef colour, int colourMode) {
    if (colourMode == kColourModeMono) return Qt::black;
    if (colourMode == kColourModeRed) return QColor(255, 0, 0);
    return ToQColor(colour);
}

inline QPen WorldLayerPen(const ColourEntry& entry, int colourMode) {
    QPen pen = MakePen(entry);
    pen.setColor(WorldLayerColour(entry.colour, colourMode));
    return pen;
}
