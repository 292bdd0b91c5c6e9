// Small pieces the annotation layer and its trackers share: pen widths from thicknesses, fonts
// whose height is in device units, the colours of the three colour modes and the marks' texts.
#pragma once

#include "FontTables.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>
#include <string_view>

// dpiY x thickness / 288 pixels (thickness in 1/288 inch, 0 the thinnest pen), bounded so that a
// thickness from a file cannot ask for a pen wider than any page.
int AnnotationPenWidth(int dpiY, int thickness);
// A font whose LOGFONT height is in device units: negative the character height, positive the
// cell height, 0 the default size.
QFont FontFromDeviceLogFont(const LogFont& font);
// A font chosen in the font dialog over the record it was opened with, its height in device units
// of a device of dpiY (the negative character height).
LogFont DeviceLogFontFromQFont(const QFont& font, const LogFont& record, int dpiY);
// A mark's Windows-1252 text for drawing: its Windows line ends become line breaks.
QString AnnotationText(std::string_view text);
// The colour of the colour mode: 0 the given one, 1 black, 2 pure red.
QColor AnnotationModeColour(int32_t colour, int colourMode);
