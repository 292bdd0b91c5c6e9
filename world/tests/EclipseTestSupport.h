// Shared helpers of the eclipse tests: the reference tables made with astronomy-engine
// (EclipseReference.inc, data/eclipses/make_reference.mjs), the Sun and the Moon taken from those
// tables or from the program's own solar system, and an observer at a given place.
#pragma once

#include "EclipseBodies.h"
#include "EclipseList.h"
#include "ObserverDoc.h"
#include "PlanetaryTheories.h"
#include "SolarSystem.h"
#include "TestAngles.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace eclipsetest {

constexpr double kArcsec = kPi / (180.0 * 3600.0);
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct RefSolarEclipse {
    const char* name;
    int year, month, day, hour, minute;
    char type;
    double deltaT;    // astronomy-engine's, seconds
    double listJdTT;  // the list time + Delta T
    int firstPlace;   // kRefPlaces rows firstPlace .. firstPlace + 56
    double globalPeakUT;
};

struct RefLocalCircumstances {
    int eclipse;
    const char* place;
    double latitude, longitudeEast;  // degrees
    char kind;                       // 'P', 'A', 'T'
    double magnitude;
    double time[5];           // JD UT: maximum, C1, C2, C3, C4 (0 = none)
    double sunAltitude[5];    // degrees, unrefracted
    double positionAngle[5];  // degrees
};

struct RefLunarEclipse {
    const char* name;
    int year, month, day, hour, minute;
    double deltaT, listJdTT;
    int firstPlace;                                        // kRefPlaces rows firstPlace .. firstPlace + 32
    char engineKind;                                       // astronomy-engine's own search: 'N', 'P', 'T'
    double enginePeakUT, sdPenumbral, sdPartial, sdTotal;  // minutes
    int type;                                              // under the program's shadow rule
    double umbralMagnitude, penumbralMagnitude;
    double time[7];  // JD UT: greatest, P1, P4, U1, U4, U2, U3 (0 = none)
};

#include "EclipseReference.inc"

// The bodies of the reference tables: rows every 15 minutes from listJdTT - half/96.
inline EclipseEphemeris ReferenceEphemeris(double listJdTT, int firstRow, int half) {
    return [=](double jd, EclipseBodyPlaces& p) {
        const double steps = (jd - listJdTT) * 96.0;
        const double k = std::round(steps);
        if (std::fabs(steps - k) > 1e-4 || std::fabs(k) > half) return false;
        const double* r = kRefPlaces[firstRow + half + static_cast<int>(k)];
        p.sunRa = r[0], p.sunDec = r[1], p.sunDistanceAu = r[2], p.sunParallax = r[3],
        p.sunSemiDiameter = r[4];
        p.moonRa = r[5], p.moonDec = r[6], p.moonParallax = r[7], p.moonSemiDiameter = r[8];
        return true;
    };
}

// The data files the project ships (data/root), loaded for the theories.
inline void UseShippedData() {
    UnloadEphem96();
    UnloadVSOP87();
    StoreDataRoot((SourceRoot() + "/data/root").c_str());
    LoadVSOP87();
    LoadEphem96();
}

// The program's own Sun and Moon: a solar system on the shipped data files, as the documents
// hold one (CSolarSystem::ComputeBody: the series file or VSOP87, and the lunar series).
inline CSolarSystem& OwnSolarSystem() {
    static bool loaded = (UseShippedData(), true);
    static CSolarSystem ss;
    (void)loaded;
    return ss;
}

// An observer at sea level at the given place (east longitude positive, as the tables give it).
inline void PlaceObserver(CObserverDoc& doc, double latitudeDeg, double longitudeEastDeg, short height = 0) {
    doc.SetLatitude(latitudeDeg);
    doc.SetLongitude(-longitudeEastDeg);
    doc.SetHeight(height);
}

// A list time's Julian date in UT, as the owners of the engines compute it.
inline double ListJulianDate(int year, int month, int day, int hour, int minute) {
    return CObserverDoc::JulianDate(year, month, day + hour / 24.0 + minute / 1440.0);
}

// The list files the project ships (data/root/Data), file 1..5 of a kind.
inline std::vector<uint8_t> ShippedListBytes(bool solar, int file) {
    std::ifstream in(
        SourceRoot() + "/data/root/Data/" + (solar ? "solar" : "lunar") + std::to_string(file) + ".dat",
        std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<EclipseListEntry> ShippedList(bool solar, int file) {
    return DecodeEclipseList(ShippedListBytes(solar, file));
}

}  // namespace eclipsetest
