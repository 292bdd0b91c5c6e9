// From the colour and font tables to Qt's pens, colours and fonts.
//
// The symbol face of font slot 8 (the Bayer letters) was a font whose Latin letters drew Greek
// ones; here the slot is an ordinary text face and its texts are turned into Unicode Greek with
// SymbolToGreek before they are drawn.
#pragma once

#include "ColourTables.h"
#include "FontTables.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>

#include <string_view>

QColor ToQColor(ColourRef colour);
ColourRef FromQColor(const QColor& colour);
// The pen of a line entry (style, width in pixels; width 0 is a cosmetic one-pixel pen).
QPen MakePen(const ColourEntry& entry);

// The font of a table entry for a device of dpiY pixels per inch: the point size becomes
// -(points x dpiY / 72) device pixels; size 0 keeps the device's default size. The symbol character
// set is drawn with the first text face, which holds the Greek letters.
QFont FontFromLogFont(const LogFont& font, int dpiY);
// A font chosen in the font dialog over the record it was opened with: face, size in whole points
// (truncated), weight and style are taken from the font; character set, precisions, quality and
// pitch-and-family stay those of the record.
LogFont LogFontFromQFont(const QFont& font, const LogFont& record);

// Text written for the symbol face ("a" alpha, "b" beta, "c" chi ...) as Unicode Greek; characters
// without a Greek letter are kept.
QString SymbolToGreek(std::string_view symbolText);
