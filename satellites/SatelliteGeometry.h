// Satellite observer geometry: sidereal angle, sub-satellite point, the observer's inertial
// position, a low-precision Sun and its own Delta T. Everything works in the inertial frame of
// the orbit model (true equator, mean equinox of date), in km, km/s and radians, on the WGS-72
// equatorial radius 6378.135 km with the flattening 1/298.26. The routines that keep results
// (look angles, Sun elevation, eclipse state) are members of CSgp4Propagator.
//
// References: Kelso, "Orbital Coordinate Systems" I-III (Satellite Times, 1995-96) for the
// observer and look-angle geometry; the IAU 1982 expression of GMST (Aoki et al. 1982); the Sun
// from Newcomb's elements as in the Explanatory Supplement (1961).
#pragma once

// A vector of the model's frame: x, y, z and its magnitude (km or km/s; Earth radii in the
// propagator's raw output).
struct EciVector {
    double x = 0;
    double y = 0;
    double z = 0;
    double mag = 0;
};

// A place on or above the ellipsoid. An observer is given as one of these, built by the caller
// from the chart's observer: geodetic latitude, longitude east positive, height in km.
struct GeodeticPoint {
    double latitude = 0;    // rad, geodetic, north positive
    double longitude = 0;   // rad, east positive
    double height = 0;      // km above the ellipsoid
    double meridianRA = 0;  // rad, right ascension of the point's meridian (set by ObserverPosition)
};

// Where a satellite is seen from an observer.
struct LookAngleSet {
    double azimuth = 0;    // rad, from north through east, 0..2 pi
    double elevation = 0;  // rad, refracted when the refracted value is not negative
    double range = 0;      // km
    double rangeRate = 0;  // km/s, positive when receding
};

// Eclipse states of a satellite.
enum : short { SatSunlit = 0, SatPenumbral = 1, SatUmbral = 2 };

// Greenwich mean sidereal angle (rad, 0..2 pi) at a UT Julian date, IAU 1982.
double ThetaGAtJD(double jd);

// Sub-satellite point of a satellite position (km) at a UT Julian date: geodetic latitude,
// longitude east positive in 0..2 pi, height above the ellipsoid (km), and the right ascension of
// the point's meridian. Non-finite input gives a point whose fields are not numbers.
GeodeticPoint GeodeticPosition(const EciVector& position, double jd);

// Geocentric Sun vector (km) in the model's frame at a UT Julian date; low precision (up to about
// one arcminute), apparent longitude and obliquity of date.
EciVector SunPosition(double jd);

// Ephemeris time minus universal time, seconds, for a fractional year:
// 26.465 + 0.747622 (year - 1950) + 1.886913 sin(2 pi (year - 1975) / 33). Used only by SunPosition.
double SatelliteDeltaT(double year);

// True only where the eclipse state of a satellite position (km) is certainly sunlit: whenever
// CSgp4Propagator::EclipseStateInSun would return SatSunlit for every Sun vector within 1e-6 rad
// in direction and 1e-6 of its length of sunNear. Then the Sun need not be had to the last digit:
// a Sun interpolated between the places of whole minutes will do. False for positions too close
// to the Earth or too far out (beyond 2,000,000 km) for the bound below, for a Sun nearer than
// 140,000,000 km (no Sun of our era; a date far outside the formula's range), and near or inside
// the shadow cones, where the state must be worked out on the Sun of the instant.
bool SurelySunlit(const EciVector& position, const EciVector& sunNear);
// The eclipse state (SatSunlit, SatPenumbral, SatUmbral) CSgp4Propagator::EclipseStateInSun gives
// for every Sun vector within 1e-6 rad in direction and 1e-6 of its length of sunNear, in the
// shadow as well as out of it; -1 where the position lies too near an edge of the shadow cones
// for the state to be settled so, and for positions within the Earth's surface or a Sun nearer
// than 140,000,000 km.
int SureEclipseState(const EciVector& position, const EciVector& sunNear);

// Refraction of the look angles (Saemundsson-type formula, Meeus ch. 16): for a geometric
// elevation h (rad) the apparent elevation h + R, R = 1.02 / tan(h + 10.3 / (h + 5.11)) arcmin
// with h in degrees inside the formula. Below a geometric -1 degree the elevation is returned as
// it is.
double SatApparentElevation(double elevation);
