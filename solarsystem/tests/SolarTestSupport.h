// Shared helpers of the ephemeris object's tests: observers at a site and a clock, angles between
// places.
#pragma once

#include <cmath>
#include <numbers>

#include "ObserverDoc.h"
#include "TestAngles.h"
#include "TheoryTestSupport.h"

namespace solartest {

constexpr double kArcsec = std::numbers::pi / (180.0 * 3600.0);

// Latitude north, longitude east (degrees), height (m); the observer counts longitude west.
inline void SetSite(CObserverDoc& doc, double latitude, double eastLongitude, double height = 0) {
    doc.SetLatitude(latitude);
    doc.SetLongitude(-eastLongitude);
    doc.SetHeight(static_cast<short>(height));
}

// The observer's clock at a UT Julian date (zone UT, no daylight saving), to the second.
inline void SetClockUT(CObserverDoc& doc, double jdUT) {
    doc.SetTimeDifference(0);
    doc.SetDST(0);
    int second, minute, hour, day, month, year;
    CObserverDoc::CalendarDate(jdUT, second, minute, hour, day, month, year);
    doc.SetTime(second, minute, hour, day, month, year);
}

// The angle between two places (arcseconds).
inline double SeparationArcsec(double ra1, double dec1, double ra2, double dec2) {
    const double a[3] = {std::cos(dec1) * std::cos(ra1), std::cos(dec1) * std::sin(ra1), std::sin(dec1)};
    const double b[3] = {std::cos(dec2) * std::cos(ra2), std::cos(dec2) * std::sin(ra2), std::sin(dec2)};
    return theorytest::AngleArcsec(a, b);
}

}  // namespace solartest
