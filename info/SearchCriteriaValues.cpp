/*
 * Converts between the search criteria's small scaled integers and the real numbers and switches
 * that the sheet's pages show. Each page has a pair of functions, one filling a fresh page value
 * from the criteria and one writing it back. The write-back functions touch only their own page's
 * fields, so several pages can be stored into the same criteria in any order. Real-valued limits
 * pass through one rounding helper on the way back, so an edited value may return slightly
 * changed.
 */
#include "SearchCriteriaValues.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// NaN and infinities become 0. Rounding comes before the clamp, so a magnitude of 400 scaled to
// 40000 is stored as 32767 instead of wrapping to a negative number.
int16_t Saturated(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}

}  // namespace

DeepSkySearchCriteria InitialSearchCriteria() {
    DeepSkySearchCriteria c;
    c.TypeMask = 1;
    c.ConstellationFilter = 0;
    c.Constellations.fill(0);
    c.MagnitudeMode = 0;
    c.MagBrighterThan = 1000;
    c.MagLower = 1000;
    c.MagUpper = 1200;
    c.MagFainterThan = 1200;
    c.SizeMode = 0;
    c.SizeLargerThan = 2;
    c.SizeLower = 2;
    c.SizeUpper = 5;
    c.SizeSmallerThan = 2;
    c.PositionMode = 0;
    c.MinAltitude = 50;
    c.Radius = 100;
    // Minutes of time: 1439 is 23 * 60 + 59, the last minute of the day.
    c.RAFrom = 0;
    c.RATo = 1439;
    c.DecFrom = -30;
    c.DecTo = 30;
    c.SurfaceBrightnessMode = 0;
    c.SBBrighterThan = 1000;
    c.SBLower = 1000;
    c.SBUpper = 1200;
    c.SBFainterThan = 1200;
    c.NameFilterOn = 0;
    return c;
}

int16_t ToHundredths(double value) {
    return Saturated(value * 100.0);
}

int16_t ToTenths(double value) {
    return Saturated(value * 10.0);
}

LocationPageValues LocationPageFromCriteria(const DeepSkySearchCriteria& c) {
    LocationPageValues page;
    page.Mode = c.PositionMode;
    // Dividing by 10.0 rather than 10 keeps the fraction: 55 is shown as 5.5.
    page.Altitude = c.MinAltitude / 10.0;
    page.Radius = c.Radius / 10.0;
    page.RAFromHours = c.RAFrom / 60;
    page.RAFromMinutes = c.RAFrom % 60;
    page.RAToHours = c.RATo / 60;
    page.RAToMinutes = c.RATo % 60;
    // The sign moves into the switch: -30 becomes 30 with south set, and 0 counts as north.
    page.DecFromDegrees = std::abs(c.DecFrom);
    page.DecFromSouth = c.DecFrom < 0 ? 1 : 0;
    page.DecToDegrees = std::abs(c.DecTo);
    page.DecToSouth = c.DecTo < 0 ? 1 : 0;
    return page;
}

void LocationPageToCriteria(const LocationPageValues& page, DeepSkySearchCriteria& c) {
    c.PositionMode = page.Mode;
    c.MinAltitude = ToTenths(page.Altitude);
    c.Radius = ToTenths(page.Radius);
    // Whole numbers are combined without the saturating helper, so hours and minutes must already
    // be in range.
    c.RAFrom = static_cast<int16_t>(page.RAFromHours * 60 + page.RAFromMinutes);
    c.RATo = static_cast<int16_t>(page.RAToHours * 60 + page.RAToMinutes);
    c.DecFrom = static_cast<int16_t>(page.DecFromSouth ? -page.DecFromDegrees : page.DecFromDegrees);
    c.DecTo = static_cast<int16_t>(page.DecToSouth ? -page.DecToDegrees : page.DecToDegrees);
    // Compared after the signs are applied: from 20 north to 10 south gives 20 and -10, stored as
    // -10 and 20. Right ascensions are not swapped.
    if (c.DecTo < c.DecFrom) std::swap(c.DecFrom, c.DecTo);
}

RangePageValues MagnitudePageFromCriteria(const DeepSkySearchCriteria& c) {
    RangePageValues page;
    page.Mode = c.MagnitudeMode;
    page.First = c.MagBrighterThan / 100.0;
    page.Low = c.MagLower / 100.0;
    page.High = c.MagUpper / 100.0;
    page.Last = c.MagFainterThan / 100.0;
    page.IncludeWithout = c.IncludeNoMagnitude;
    page.IncludeDark = c.IncludeDarkNebulae;
    return page;
}

void MagnitudePageToCriteria(const RangePageValues& page, DeepSkySearchCriteria& c) {
    c.MagnitudeMode = page.Mode;
    c.MagBrighterThan = ToHundredths(page.First);
    c.MagLower = ToHundredths(page.Low);
    c.MagUpper = ToHundredths(page.High);
    c.MagFainterThan = ToHundredths(page.Last);
    // Any nonzero switch is stored as 1.
    c.IncludeNoMagnitude = page.IncludeWithout ? 1 : 0;
    c.IncludeDarkNebulae = page.IncludeDark ? 1 : 0;
}

RangePageValues SizePageFromCriteria(const DeepSkySearchCriteria& c) {
    RangePageValues page;
    page.Mode = c.SizeMode;
    page.First = c.SizeLargerThan;
    page.Low = c.SizeLower;
    page.High = c.SizeUpper;
    page.Last = c.SizeSmallerThan;
    page.IncludeWithout = c.IncludeNoSize;
    return page;
}

void SizePageToCriteria(const RangePageValues& page, DeepSkySearchCriteria& c) {
    c.SizeMode = page.Mode;
    // Sizes are kept unscaled, so a typed 2.5 is stored as 3.
    c.SizeLargerThan = Saturated(page.First);
    c.SizeLower = Saturated(page.Low);
    c.SizeUpper = Saturated(page.High);
    c.SizeSmallerThan = Saturated(page.Last);
    c.IncludeNoSize = page.IncludeWithout ? 1 : 0;
}

RangePageValues SurfacePageFromCriteria(const DeepSkySearchCriteria& c) {
    RangePageValues page;
    page.Mode = c.SurfaceBrightnessMode;
    page.First = c.SBBrighterThan / 100.0;
    page.Low = c.SBLower / 100.0;
    page.High = c.SBUpper / 100.0;
    page.Last = c.SBFainterThan / 100.0;
    page.IncludeWithout = c.IncludeNoSurfaceBrightness;
    return page;
}

// The dark nebula switch is not read here, so the magnitude page's choice stays in the criteria.
void SurfacePageToCriteria(const RangePageValues& page, DeepSkySearchCriteria& c) {
    c.SurfaceBrightnessMode = page.Mode;
    c.SBBrighterThan = ToHundredths(page.First);
    c.SBLower = ToHundredths(page.Low);
    c.SBUpper = ToHundredths(page.High);
    c.SBFainterThan = ToHundredths(page.Last);
    c.IncludeNoSurfaceBrightness = page.IncludeWithout ? 1 : 0;
}
