// Drawing the chart's key: the star size scale of the chart's star settings and the thirteen
// object symbols, in one colour on whatever background the device has. The one routine behind the
// map key window (white or red on black, the screen's metrics) and the key box of a printed chart
// (black on white paper, the printer's metrics).
#pragma once

#include "DeviceMetrics.h"
#include "MapKeyLayout.h"

#include <QString>

class QColor;
class QFont;
class QPainter;

// The headings and the labels of the symbols (in MapKeySymbol order).
QString MapKeyStarHeading();
QString MapKeySymbolHeading();
QString MapKeySymbolLabel(int symbol);

// Paints the key inside the frame with a 1-pixel pen, a brush and text of `colour` (the text's
// background transparent) and the font; the sizes follow the device's resolution. Returns where
// everything went, so that a printed key box can draw its rules beside the columns.
MapKeyLayout DrawMapKey(QPainter& painter, const DeviceMetrics& dc, const MapKeyFrame& frame,
                        const MapKeyStarSettings& stars, const QFont& font, const QColor& colour);
