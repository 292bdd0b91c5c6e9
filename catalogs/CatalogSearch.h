// The records of the advanced object search that the catalogues read and fill: the criteria the
// search dialog edits, one row of its catalogue page, and one entry of the result list.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct DeepSkySearchCriteria {
    uint32_t TypeMask = 1;  // bit 0 all types, bit t (1 << t) type t
    uint8_t ConstellationFilter = 0;
    std::array<uint8_t, 88> Constellations{};  // by ConstellationFromPosition index
    // Magnitudes x 100; mode 0 none, 1 brighter than, 2 between, 3 fainter than.
    int32_t MagnitudeMode = 0;
    int16_t MagBrighterThan = 0;
    int16_t MagLower = 0, MagUpper = 0;
    int16_t MagFainterThan = 0;
    uint8_t IncludeNoMagnitude = 0;
    uint8_t IncludeDarkNebulae = 0;  // dark nebulae (type 7) whatever their magnitude
    // Sizes in arcminutes; mode 0 none, 1 larger than, 2 between, 3 smaller than.
    int32_t SizeMode = 0;
    int16_t SizeLargerThan = 0;
    int16_t SizeLower = 0, SizeUpper = 0;
    int16_t SizeSmallerThan = 0;
    uint8_t IncludeNoSize = 0;
    // Mode 0 none, 1 minimum altitude at culmination, 2 declination range, 3 right-ascension
    // range, 4 both ranges, 5 within a radius of a point.
    int32_t PositionMode = 0;
    int16_t MinAltitude = 0;  // tenths of a degree
    int16_t Radius = 0;       // tenths of a degree
    int16_t RAFrom = 0;       // minutes of time; also the centre of mode 5
    int16_t RATo = 0;         // minutes of time
    int16_t DecFrom = 0;      // degrees; also the centre of mode 5
    int16_t DecTo = 0;        // degrees
    // Surface brightness x 100, galaxies only; modes as for the magnitude.
    int32_t SurfaceBrightnessMode = 0;
    int16_t SBBrighterThan = 0;
    int16_t SBLower = 0, SBUpper = 0;
    int16_t SBFainterThan = 0;
    uint8_t IncludeNoSurfaceBrightness = 0;
    int32_t NameFilterOn = 0;
    std::string NameList;  // names separated by ',' or ';' (Windows-1252)
};

// The location tests the deep-sky and the data-catalog searches share (angles in radians).
// Whether an object at declination dec culminates at least minAltitude high at latitude phi: its
// altitude at upper culmination is 90 degrees - |phi - dec|, so an object too far north fails as
// well as one too far south.
bool ReachesAltitude(double phi, double dec, double minAltitude);
// Whether a right ascension (minutes of time, 0 <= ra < 1440) lies in the range from..to (whole
// minutes); the "to" minute counts whole, so 0h00 to 23h59 holds every right ascension. A range
// whose end comes before its start crosses 0h.
bool InRightAscensionRange(double raMinutes, int from, int to);
// Whether an object passes the criteria's position test (PositionMode 0 to 5): ra and dec are
// its mean place of the observer's date, phi the observer's latitude (radians). Both halves of
// the search ask this one rule, so an object is found or not whichever catalogue holds it.
// A place that is not a number passes no position test.
bool MatchesSearchPosition(const DeepSkySearchCriteria& c, double phi, double ra, double dec);

// One row of the search dialog's catalogue page.
struct CatalogSearchSelection {
    std::string Name;
    uint8_t Include = 0;
    // The data folder holds nothing of the catalogue, so it would match nothing: the row is
    // greyed and never ticked.
    bool NotInDataFolder = false;
};

// One object found by the search.
inline constexpr size_t kSearchResultNameSize = 32;  // char[32]: at most 31 characters
struct SearchResultEntry {
    std::string Name;
    int16_t Type = 0;  // ObjectType
};
