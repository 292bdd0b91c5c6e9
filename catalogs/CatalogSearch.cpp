#include "CatalogSearch.h"

#include "Utility.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
// The criteria's limits come in tenths of a degree and in minutes of time.
constexpr double kTenthDegToRad = kDegToRad / 10.0;
constexpr double kTimeMinuteToRad = std::numbers::pi / 720.0;
constexpr double kRadToTimeMinutes = 720.0 / std::numbers::pi;

}  // namespace

bool ReachesAltitude(double phi, double dec, double minAltitude) {
    return std::numbers::pi / 2 - std::fabs(phi - dec) >= minAltitude;
}

bool InRightAscensionRange(double raMinutes, int from, int to) {
    if (from <= to) return raMinutes >= from && raMinutes < to + 1;
    return raMinutes >= from || raMinutes < to + 1;  // the range crosses 0 h
}

bool MatchesSearchPosition(const DeepSkySearchCriteria& c, double phi, double ra, double dec) {
    if (c.PositionMode == 0) return true;
    // Written as what an object must satisfy, so that a place that is not a number fails.
    const double decDeg = dec * kRadToDeg;
    const auto decInRange = [&] { return decDeg >= c.DecFrom && decDeg <= c.DecTo; };
    const auto raInRange = [&] { return InRightAscensionRange(ra * kRadToTimeMinutes, c.RAFrom, c.RATo); };
    switch (c.PositionMode) {
        case 1:
            return ReachesAltitude(phi, dec, c.MinAltitude * kTenthDegToRad);
        case 2:
            return decInRange();
        case 3:
            return raInRange();
        case 4:
            return decInRange() && raInRange();
        case 5:
            // The centre is the "from" right ascension (minutes of time) and declination
            // (degrees); the radius is in tenths of a degree.
            return AngularDistance(c.RAFrom * kTimeMinuteToRad, c.DecFrom * kDegToRad, ra, dec) <=
                   c.Radius * kTenthDegToRad;
        default:
            // A mode the search pages never write limits nothing.
            return true;
    }
}
