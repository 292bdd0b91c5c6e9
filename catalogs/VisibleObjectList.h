// The rules of the list window of the objects visible on the chart (deep-sky objects and the
// other catalogues' visible objects): its columns, the text of every cell and the order of every
// column. Texts are Windows-1252.
#pragma once

#include "VisibleObjectRow.h"

#include <array>
#include <string>

inline constexpr int kVisibleObjectColumns = 5;  // name, type, magnitude, size, constellation

// "Deep Sky Objects Visible on the Map\r\n\r\n".
extern const char* const kVisibleObjectCopyHeading;
// The column titles and the texts whose widths set the columns' widths.
extern const std::array<const char*, kVisibleObjectColumns> kVisibleObjectTitles;
extern const std::array<const char*, kVisibleObjectColumns> kVisibleObjectSamples;

// Name; type text; magnitude ("---" none, "n/a" not applicable, else one decimal); size ("---"
// without, arcminutes with ' from 60 arcseconds up, else arcseconds with "); constellation
// abbreviation.
std::array<std::string, kVisibleObjectColumns> VisibleObjectCells(const VisibleObjectRow& row);

// Negative when a sorts before b in that column (ascending): names by catalogue and number
// (NGC 2 before NGC 10; different catalogues, or a text after the catalogue, by the whole name in
// byte order), type texts in byte order, magnitudes ascending, the largest size first,
// constellations by index.
int CompareVisibleObjects(const VisibleObjectRow& a, const VisibleObjectRow& b, int column);
int CompareObjectNames(const std::string& a, const std::string& b);
