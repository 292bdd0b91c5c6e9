// The records of the asteroid and comet catalogues: orbital elements as read from an element file,
// the orbital-plane constants of the working orbit, the computed places, and the in-field list the
// layers draw from.
//
// Angles of the elements are degrees referred to the ecliptic and equinox J2000; epochs and
// perihelion times are dynamical time. Places are radians; distances AU.
#pragma once

#include <cstdint>
#include <string>

// A name field of the catalogues: at most 31 characters and a terminator.
inline constexpr int kSmallBodyNameSize = 32;

// Copies text into a name field, cut to 31 characters.
void SetSmallBodyName(char (&field)[kSmallBodyNameSize], const std::string& text);

// One asteroid of an element file; also the working orbit of the asteroid catalogue.
struct AsteroidElements {
    int32_t number = 0;  // 0 when unnumbered
    char name[kSmallBodyNameSize] = {};
    char flag = ' ';  // 'A' selected in the program's own catalogue
    int16_t epochYear = 2000, epochMonth = 1;
    double epochDay = 1.0;     // day of the month with fraction, TT
    double meanAnomaly = 0;    // M, degrees, at the epoch
    double semiMajorAxis = 0;  // a, AU
    double eccentricity = 0;
    double argPerihelion = 0;  // omega, degrees
    double ascendingNode = 0;  // Omega, degrees
    double inclination = 0;    // i, degrees
    double slopeG = 0.15;      // the IAU H-G system
    double absMagH = 0;
    double epochJD = 0;  // Julian date (TT) of the epoch; set by OrbitVectors
    bool operator==(const AsteroidElements&) const = default;
};

// One comet of comet.cat; also the working orbit of the comet catalogue.
struct CometElements {
    char name[kSmallBodyNameSize] = {};
    char flag = ' ';  // 'A' selected
    int16_t periYear = 2000, periMonth = 1;
    double periDay = 1.0;      // perihelion time T: day of the month with fraction, TT
    double periDistance = 0;   // q, AU
    double eccentricity = 0;   // e: elliptic below 1, parabolic at exactly 1, hyperbolic above
    double argPerihelion = 0;  // omega, degrees
    double ascendingNode = 0;  // Omega, degrees
    double inclination = 0;    // i, degrees
    double slopeK = 0;         // m = H + 5 log10 Delta + 2.5 K log10 r
    double absMagH = 0;
    double periJD = 0;  // Julian date (TT) of T; set when the record is read
    bool operator==(const CometElements&) const = default;
};

// The orbital-plane constants of Meeus, Astronomical Algorithms, ch. 33 (J2000 obliquity): the
// heliocentric equatorial J2000 position at true anomaly v and radius r is
// (r a sin(A + omega + v), r b sin(B + omega + v), r c sin(C + omega + v)).
struct OrbitPlaneVectors {
    double A = 0, B = 0, C = 0;  // radians
    double a = 0, b = 0, c = 0;
};

// One place of the in-field list, in place order: the chart's stereographic plane point about its
// J2000 centre, and whether the place lies within the chart's covering circle (x = y = 0 when not).
struct InFieldEntry {
    float planeX = 0, planeY = 0;
    int32_t inside = 0;
};

// An asteroid's circumstances at the chart's time, in element order.
struct AsteroidPlace {
    int32_t number = 0;
    char name[kSmallBodyNameSize] = {};
    double ra = 0, dec = 0;          // apparent, of date
    double topoRa = 0, topoDec = 0;  // topocentric, of date
    double r = 0;                    // heliocentric distance
    double delta = 0;                // geocentric distance of the first light-time pass
    double lightTime = 0;            // days
    double elongation = 0;           // Sun-Earth-asteroid
    double phaseAngle = 0;           // Sun-asteroid-Earth
    int16_t magnitude = 9999;        // x 100
    int32_t elementIndex = 0;
};

// A comet's circumstances; only comets whose position could be solved get one.
struct CometPlace {
    char name[kSmallBodyNameSize] = {};
    double ra = 0, dec = 0;
    double topoRa = 0, topoDec = 0;
    double r = 0;
    double delta = 0;
    double lightTime = 0;  // days
    double elongation = 0;
    int16_t magnitude = 9999;
    int32_t elementIndex = 0;
};

// What the comet and asteroid information window shows (FillInfo of the two catalogues; the
// caller writes the date text and the Julian date).
struct SmallBodyInfo {
    int32_t kind = 0;    // 3 comet, 4 asteroid
    int32_t number = 0;  // asteroids; 0 or less unnumbered
    char name[kSmallBodyNameSize] = {};
    char dateText[128] = {};
    double julianDate = 0;
    double altitude = 0, azimuth = 0;  // of the topocentric place, radians
    double ra = 0, dec = 0;            // apparent geocentric, of date
    double topoRa = 0, topoDec = 0;
    double distance = 0;       // geocentric, AU
    double parallax = 0;       // horizontal, arcseconds
    double r = 0;              // heliocentric, AU
    int16_t magnitude = 9999;  // x 100
    double phaseAngle = 0;     // asteroids only
    double elongation = 0;
    double rise = -999, transit = -999, set = -999;  // hours of the local day
    int32_t constellation = 0;                       // of the apparent place
};

inline constexpr int kSmallBodyKindComet = 3;
inline constexpr int kSmallBodyKindAsteroid = 4;
