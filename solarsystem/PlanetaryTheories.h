// The theories behind the heliocentric places of the planets, the Earth and Pluto, and the lunar
// series: the series file (Data\Ephem96.dat, 1900-2100), VSOP87 (Data\VSOP87.idx and
// Data\VSOP87.dat), PLUTO95 with mean elements beyond it, the Earth-Moon offset and the truncated
// ELP 2000-82B lunar series. CSolarSystem::HeliocentricPosition and CSolarSystem::MoonPosition
// are the entry points the rest of the program uses; the functions here are the theories behind
// them.
//
// Bodies are numbered by BodyIndex (1 Mercury, 2 Venus, 3 the Earth, 4 Mars ... 9 Pluto). Julian
// dates are dynamical time (TT). Two output frames, filled together:
//   ecl[3]  = heliocentric longitude (radians, 0 to 2 pi), latitude (radians) and radius (AU),
//             mean ecliptic and equinox of date;
//   rect[3] = heliocentric x, y, z (AU), mean equator and equinox of J2000.
// A theory that cannot serve a request (file missing or damaged, date not covered, non-finite
// date) returns false and sets both outputs to quiet NaN, so that no caller can mistake the
// result for a position.
#pragma once

class CObserverDoc;

// ---- Data\Ephem96.dat: Poisson series over spans, heliocentric equatorial J2000 ----

// The years the series file serves: 1900 January 1.0 up to (not including) 2099 October 4.0 (TT).
// VSOP87 and Pluto's theories serve the dates outside.
constexpr double kEphem96First = 2415020.5;
constexpr double kEphem96End = 2487980.5;

// Maps the file once per process (found with LocateDataFile) and resolves every span's term
// pointers; true when it is loaded. A file whose counts or sizes do not match its length is
// refused whole.
bool LoadEphem96();
// Releases the mapping and the pointer tables (the next LoadEphem96 looks for the file again).
void UnloadEphem96();
bool IsEphem96Loaded();
// The raw series: body 1..9 (3 = the Earth-Moon barycentre), rect in AU. False when the file is
// not loaded or its spans do not cover jd.
bool Ephem96Rect(int body, double jd, double rect[3]);
// The rectangular frame alone; body 3 is the Earth (barycentre minus EarthMoonOffset).
bool Ephem96HeliocentricRect(int body, double jd, double rect[3]);
// Both frames, rect as Ephem96HeliocentricRect gives it.
bool Ephem96Position(CObserverDoc& doc, int body, double jd, double ecl[3], double rect[3]);

// ---- VSOP87 (VSOP87D: heliocentric ecliptic of date), Mercury to Neptune ----

// Reads Data\VSOP87.idx (576 bytes) and maps Data\VSOP87.dat once per process; true when both
// are usable (or were loaded before). Term ranges beyond the data file are refused.
bool LoadVSOP87();
void UnloadVSOP87();
bool IsVSOP87Loaded();
// The raw series L, B (radians) and R (AU), body 1..8, before the FK5 correction.
bool VSOP87Series(int body, double jd, double lbr[3]);
// Both frames, with the conversion to FK5 (Bretagnon and Francou; Meeus ch. 32).
bool VSOP87Position(CObserverDoc& doc, int body, double jd, double ecl[3], double rect[3]);

// ---- Pluto ----

// First and last Julian dates of the PLUTO95 span (1700 January 1.0 to 2100 January 24.0).
constexpr double kPluto95Start = 2341972.5;
constexpr double kPluto95End = 2488092.5;
// How far beyond its span PLUTO95 is still trusted (5 Julian years); across this margin the
// place passes smoothly from the series to the mean elements.
constexpr double kPluto95MarginDays = 1826.25;
// PLUTO95 (Chapront and Francou 1995), rect in AU, evaluated as given at any date (beyond its
// span it soon diverges: hundreds of AU by the year 1000).
void PlutoSeries(double jd, double rect[3]);
// Pluto from mean orbital elements with secular rates (Standish, JPL "Keplerian elements for
// approximate positions of the major planets", 3000 BC to 3000 AD set), rect in AU; good to
// a few arcminutes over that range.
void PlutoMeanElements(double jd, double rect[3]);
// Both frames: the series within its span, the elements beyond the margin, a blend between.
bool PlutoPosition(CObserverDoc& doc, double jd, double ecl[3], double rect[3]);

// ---- The Earth-Moon barycentre ----

// Barycentre minus Earth (AU, equatorial J2000), 138 terms derived from the lunar series below.
void EarthMoonOffset(double jd, double off[3]);

// ---- The lunar series ----

// The truncated ELP 2000-82B series as the program stores them: longitude and latitude (radians)
// of the mean ecliptic and equinox of date, light time included, nutation not; distance in km
// from the Earth's centre. False (and NaN outputs) for a non-finite date.
bool MoonSeries(double jd, double& longitude, double& latitude, double& distanceKm);
// Longitude and latitude alone, the same values to the bit: the distance series (a third of the
// terms) are left out.
bool MoonSeries(double jd, double& longitude, double& latitude);
