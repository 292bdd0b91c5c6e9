// A quick catalog entry as its entry dialog shows it, and back: the right ascension in hours,
// minutes and seconds, the declination in degrees, minutes, seconds and a sign, sizes in
// arcminutes, the magnitude in magnitudes, each optional value with its "unknown" switch.
//
// Shown values are cut, not rounded, to the hundredth of a second, after half a hundredth of a
// second is added (1.388888888888889e-6 hours or degrees): a value that was typed comes back as
// typed, and one within that half hundredth below 24 h comes back as 0 h.
#pragma once

#include "QuickCatalogFile.h"

#include <string>

struct QuickCatalogEntryFields {
    std::string Name, Notes, Epoch = "J2000.0";
    int Type = 0;    // ObjectType 0-12
    int Symbol = 0;  // symbol code 0-10
    int RAHours = 0, RAMinutes = 0;
    double RASeconds = 0;
    int DecDegrees = 0, DecMinutes = 0;
    double DecSeconds = 0;
    int South = 0;
    bool MagnitudeKnown = true;
    double Magnitude = 10.0;
    bool PositionAngleKnown = false;
    int PositionAngle = 0;
    bool SizeKnown = false;
    double MajorSize = 0, MinorSize = 0;  // arcminutes
};

// The fields of an entry (for editing it).
QuickCatalogEntryFields FieldsFromEntry(const QuickCatalogEntry& entry);
// The entry of the fields: RA and Dec in 1/100 arcsecond, the magnitude x 100 (9999 unknown), the
// sizes in arcseconds (both 0 unknown), the position angle (-1 unknown), all rounded; Show as
// given.
QuickCatalogEntry EntryFromFields(const QuickCatalogEntryFields& fields, uint8_t show);
