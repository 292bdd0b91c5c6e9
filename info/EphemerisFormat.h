// How the ephemeris display window shows an ephemeris table: the header of each column, the text
// of each cell and the table of the page.
//
// Sexagesimal fields are rounded once, to the smallest unit shown (the value times the units per
// hour or degree, plus one half, truncated), and then split by integer division, so a value just
// below a whole minute or degree is shown as the next one (+10°59'59.97" as +11°00'00.0"), and a
// right ascension just below 24 h as 24h 00m 00.00s: the hour field is not taken modulo 24.
// Texts are UTF-8 (the degree sign is U+00B0); month names are the user's locale's.
#pragma once

#include "EphemerisTable.h"

#include <string>
#include <vector>

class CHtmlPage;

// The column's header ("Date", "Geo R.A.", "Diam \"", ...); empty outside 0..31.
const char* EphemerisColumnHeader(int id);

// The text of a cell of an object kind (CEphemerisTable::Kind) and body index (BodyIndex, for
// planets): the decimals of distances and places depend on both. A value that is not a number
// (a place no theory could give) is shown empty.
std::string FormatEphemerisCell(const EphemerisCell& cell, int kind, int body);

// The page's table: the head with one header cell per column, then one row per `columns.size()`
// cells, each cell formatted as above.
void WriteEphemerisTable(CHtmlPage& page, const std::vector<int16_t>& columns,
                         const std::vector<EphemerisCell>& cells, int kind, int body);
