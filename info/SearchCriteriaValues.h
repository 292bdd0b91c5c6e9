// The advanced object search's criteria as the chart view starts them, and as the search sheet's
// pages show and take them: magnitudes and surface brightnesses in magnitudes (the criteria keep
// hundredths), altitude and radius in degrees (tenths), right ascensions as hours and minutes
// (minutes of time), declinations as whole degrees with a north/south switch (signed degrees).
// Values going back to the criteria are rounded to the nearest unit they are kept in, and a
// declination range given the wrong way round is turned about.
#pragma once

#include "CatalogSearch.h"

// The criteria a chart view starts with: all types, all constellations, whole sky, limits
// brighter than 10, between 10 and 12, fainter than 12, sizes 2', 2'-5', 2', altitude 5 degrees,
// radius 10 degrees, right ascension 0h00 to 23h59, declination -30 to +30 degrees.
DeepSkySearchCriteria InitialSearchCriteria();

// Hundredths or tenths of a value typed as a real, rounded to the nearest (halves away from 0).
int16_t ToHundredths(double value);
int16_t ToTenths(double value);

struct LocationPageValues {
    int Mode = 0;                     // 0 whole sky .. 5 within a radius
    double Altitude = 0, Radius = 0;  // degrees
    int RAFromHours = 0, RAFromMinutes = 0, RAToHours = 0, RAToMinutes = 0;
    int DecFromDegrees = 0, DecToDegrees = 0;  // 0..90
    int DecFromSouth = 0, DecToSouth = 0;      // 1 south
};
LocationPageValues LocationPageFromCriteria(const DeepSkySearchCriteria& criteria);
void LocationPageToCriteria(const LocationPageValues& page, DeepSkySearchCriteria& criteria);

// The magnitude, size and surface-brightness pages: a mode and four limits.
struct RangePageValues {
    int Mode = 0;  // 0 all, 1 brighter/larger than, 2 between, 3 fainter/smaller than
    double First = 0, Low = 0, High = 0, Last = 0;
    int IncludeWithout = 0;  // objects without a value
    int IncludeDark = 0;     // the magnitude page only: dark nebulae whatever their magnitude
};
RangePageValues MagnitudePageFromCriteria(const DeepSkySearchCriteria& criteria);
void MagnitudePageToCriteria(const RangePageValues& page, DeepSkySearchCriteria& criteria);
RangePageValues SizePageFromCriteria(const DeepSkySearchCriteria& criteria);
void SizePageToCriteria(const RangePageValues& page, DeepSkySearchCriteria& criteria);
RangePageValues SurfacePageFromCriteria(const DeepSkySearchCriteria& criteria);
void SurfacePageToCriteria(const RangePageValues& page, DeepSkySearchCriteria& criteria);
