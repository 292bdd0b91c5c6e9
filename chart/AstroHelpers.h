// Positions as the chart shows them: equatorial to horizontal coordinates and back, precession of a
// right ascension and declination pair, catalogue (J2000 mean) place to apparent place, space motion
// of a star, and Besselian/Julian epochs.
//
// Angles are radians unless a name says otherwise; right ascensions come back in [0, 2 pi), azimuths
// are measured from north through east. The observer (its cached sidereal time, precession and
// nutation of the clock's date) and the document's solar system are passed in; nothing is kept here.
// Julian dates handed to the reductions are dynamical time (TT).
//
// NaN and infinite inputs are refused: an in/out position is left as it was, an output-only pair is
// set to NaN.
#pragma once

class CObserverDoc;
class CSolarSystem;

// ---- Horizontal coordinates ----

// Right ascension and declination of date -> apparent altitude and azimuth for the observer's place
// and local apparent sidereal time. Refraction is added when the true altitude is above -0.1 rad
// and the refracted altitude is not negative.
void RADecToAltAz(CObserverDoc& doc, double ra, double dec, double& alt, double& az);
// The inverse: an apparent altitude above 0 is first freed of refraction.
void AltAzToRADec(CObserverDoc& doc, double alt, double az, double& ra, double& dec);

// ---- Precession (IAU 1976, through the observer) ----

// direction +1: equinox of the observer's date -> J2000; -1: J2000 -> date (cached matrix).
void PrecessRADec(CObserverDoc& doc, double& ra, double& dec, int direction);
// The same between J2000 and the equinox of the TT Julian date jd.
void PrecessRADecAt(double jd, CObserverDoc& doc, double& ra, double& dec, int direction);
// The same as PrecessRADec from the sines and cosines of the input; the result in ra, dec.
void PrecessRADecSinCos(CObserverDoc& doc, double sinRA, double cosRA, double sinDec, double cosDec,
                        double& ra, double& dec, int direction);

// ---- Apparent place ----

// J2000 mean place -> apparent place of the observer's date: annual aberration on J2000 axes
// (unless skip), precession to the date, nutation (unless skip).
void MeanToApparent(CObserverDoc& doc, CSolarSystem* solarSystem, double& ra, double& dec, int skip = 0);
// The same at the TT Julian date jd (the Earth's velocity recomputed for jd). Leaves the observer's
// nutation cache holding jd and marked stale.
void MeanToApparentAt(CObserverDoc& doc, CSolarSystem* solarSystem, double jd, double& ra, double& dec);
// The apparent place of the observer's date expressed on J2000 axes: aberration, precession to the
// date, nutation, precession back. With inputIsJ2000 0 the input is of date and is first precessed
// to J2000.
void ApparentPlaceJ2000(CObserverDoc& doc, CSolarSystem* solarSystem, double& ra, double& dec,
                        int inputIsJ2000);
void ApparentPlaceJ2000SinCos(CObserverDoc& doc, CSolarSystem* solarSystem, double& ra, double& dec,
                              double sinRA, double cosRA, double sinDec, double cosDec, int inputIsJ2000);

// Annual aberration is the solar system's: it knows the Earth's velocity. The solar-system library
// hands its two entry points over here (CSolarSystem's constructor is the place), because this
// library lies below it. Until they are installed, and for a null solar system, the aberration
// step leaves the direction as it is.
//   aberration(solarSystem, v): v a unit vector on J2000 axes, changed in place, with the velocity
//     last computed for the document's time (CSolarSystem::Aberration).
//   aberrationAt(solarSystem, doc, v, jdTT): the same after recomputing the velocity for jdTT
//     (CSolarSystem::ApplyAberration).
using AberrationFunction = void (*)(CSolarSystem* solarSystem, double v[3]);
using AberrationAtFunction = void (*)(CSolarSystem* solarSystem, CObserverDoc& doc, double v[3], double jdTT);
void SetAberrationFunctions(AberrationFunction aberration, AberrationAtFunction aberrationAt);

// ---- Space motion ----

// Moves a star by its space motion over `years` (rigorous, through its position and velocity
// vectors in AU and AU per year).
//   ra, dec       in/out, radians
//   pmRA, pmDec   proper motions, arcseconds per year; pmRA is d(ra)/dt, not multiplied by cos dec
//   parallax      arcseconds; 0 or less means unknown: 1e-7" and no radial velocity are used
//   radialVelocity km/s, positive receding
//   years         Julian years from the catalogue epoch
void ApplySpaceMotion(double& ra, double& dec, double pmRA, double pmDec, double parallax,
                      double radialVelocity, double years);

// ---- Epochs ----

// The TT Julian date of Besselian epoch B (1950.0 -> 2433282.4235) and of Julian epoch J
// (2000.0 -> 2451545.0); the Besselian year is 365.2421988 days, the Julian 365.25 (Lieske 1979).
double BesselianEpochToJD(double epoch);
double JulianEpochToJD(double epoch);
// An epoch as the user types it, "B1950.0" or "J2000.0": longer than one character and beginning
// with 'B' or 'J', the rest a number. False for anything else.
bool EpochTextToJD(const char* text, double& jd);
