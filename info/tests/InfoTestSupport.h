// Helpers of the ephemeris, report and tool tests: the planetary data the project ships, observers
// at a site and zone, angles between places.
#pragma once

#include "ObserverDoc.h"
#include "PlanetaryTheories.h"
#include "TestAngles.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <cmath>
#include <numbers>

namespace infotest {

constexpr double kArcsecPerRad = 206264.80624709636;

// The data root at the files the project ships (data/root), both theories loaded from there.
inline void UseShippedData() {
    UnloadEphem96();
    UnloadVSOP87();
    StoreDataRoot((SourceRoot() + "/data/root").c_str());
    LoadVSOP87();
    LoadEphem96();
}

// Latitude north, longitude east (degrees), height (m); the zone in minutes of UT - local time
// (a zone east of Greenwich is negative), no daylight saving.
inline void SetSite(CObserverDoc& doc, double latitude, double eastLongitude, double height,
                    int zoneMinutes) {
    doc.SetLatitude(latitude);
    doc.SetLongitude(-eastLongitude);
    doc.SetHeight(static_cast<short>(height));
    doc.SetTimeDifference(-zoneMinutes);
    doc.SetDST(0);
}

// The angle between two places, arcseconds.
inline double SeparationArcsec(double ra1, double dec1, double ra2, double dec2) {
    const double a[3] = {std::cos(dec1) * std::cos(ra1), std::cos(dec1) * std::sin(ra1), std::sin(dec1)};
    const double b[3] = {std::cos(dec2) * std::cos(ra2), std::cos(dec2) * std::sin(ra2), std::sin(dec2)};
    const double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double sine = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
    return std::atan2(sine, a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) * kArcsecPerRad;
}

}  // namespace infotest
