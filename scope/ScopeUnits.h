// Units at the edge between the program and an INDI mount.
//
// The program speaks of right ascension and declination of date in radians (slew targets) or in
// degrees (positions read back), of longitude in degrees west positive, and of the time difference
// as the minutes to add to local time to obtain UT. The INDI standard properties speak of right
// ascension in hours (EQUATORIAL_EOD_COORD), of longitude in degrees east positive in [0, 360)
// (GEOGRAPHIC_COORD) and of the UTC offset in hours by which the zone is ahead of UT (TIME_UTC).
// Every conversion between the two lives here, and nowhere else.
//
// Standard library only. NaN and infinite inputs are refused: the result is NaN.
#pragma once

#include <ctime>
#include <string>

// ---- Right ascension and declination ----

// Right ascension in radians -> hours in [0, 24).
double RadiansToHours(double raRad);
// Right ascension in hours -> degrees in [0, 360).
double HoursToDegrees(double raHours);
// Declination in radians -> degrees (no range change).
double RadiansToDegrees(double angleRad);

// ---- Longitude ----

// Longitude in degrees west positive (the observer's convention) -> INDI's east-positive degrees in
// [0, 360).
double WestLongitudeToIndi(double lonWestDeg);
// INDI's east-positive longitude (any range) -> degrees west positive in (-180, 180].
double IndiLongitudeToWest(double lonEastDeg);

// ---- Time ----

// The time difference (minutes to add to local time to obtain UT, daylight saving included) ->
// INDI's UTC offset, hours ahead of UT: a zone 5 hours west of Greenwich has a time difference of
// +300 minutes and an offset of -5.
double TimeDifferenceToUtcOffset(int timeDifferenceMin);
// The UTC offset of the computer's own zone at time t (hours ahead of UT, daylight saving included).
double ComputerUtcOffset(std::time_t t);
// INDI's UTC element: "YYYY-MM-DDTHH:MM:SS" of the UT at t.
std::string FormatIndiUtc(std::time_t t);
// INDI's OFFSET element: hours with two decimals, in the C locale ("-5.00", "5.75").
std::string FormatIndiUtcOffset(double offsetHours);

// ---- Sidereal time and the horizon ----

// Julian date (UT) of a POSIX time in seconds.
double JulianDateFromPosix(double seconds);

// Greenwich mean sidereal time.
//   Given:    jdUT  Julian date, UT (UT1; UTC is close enough for a horizon test)
//   Returned: GMST in radians, [0, 2 pi)
//   IAU 1982 expression in the form of Meeus, Astronomical Algorithms, 2nd ed., eq. 12.4.
double GreenwichMeanSiderealTime(double jdUT);

// Geometric altitude of a place of date for an observer.
//   Given:    raRad, decRad  right ascension and declination of date (radians)
//             latDeg         observer's latitude, degrees north positive
//             lonWestDeg     observer's longitude, degrees west positive
//             jdUT           Julian date, UT
//   Returned: altitude in radians, [-pi/2, pi/2]
//   Notes:    the hour angle is taken from the mean sidereal time (the equation of the equinoxes, at
//             most about 1.2 s of time, is far below what a horizon test needs); no refraction.
double AltitudeOfDate(double raRad, double decRad, double latDeg, double lonWestDeg, double jdUT);
