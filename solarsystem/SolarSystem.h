// The per-document ephemeris object of the Sun, the Moon, the planets and Pluto.
//
// So far it holds the theories' entry points: the heliocentric places of the planets, the Earth
// and Pluto, and the apparent place of the Moon. The first object built maps the planetary data
// files for the whole process; ReleaseDataFiles lets them go at exit.
#pragma once

class CObserverDoc;

class CSolarSystem {
public:
    // Loads VSOP87, then the series file (each once per process; a missing file leaves its
    // theory unloaded and is not reported).
    CSolarSystem();
    ~CSolarSystem() = default;

    // Unmaps the series file and the VSOP87 file (program exit).
    static void ReleaseDataFiles();

    // Heliocentric place of body 1..9 (3 = the Earth) at jd (TT), in both frames:
    //   ecl  = longitude 0..2 pi, latitude (radians), radius (AU), mean ecliptic and equinox of date;
    //   rect = x, y, z (AU), mean equator and equinox of J2000.
    // From 1900 January 1.0 up to 2099 October 4.0 the series file serves; outside that window,
    // or when the file is missing or does not cover the date, VSOP87 serves bodies 1..8 and
    // PLUTO95 (or Pluto's mean elements far from its span) body 9.
    // Returns false, with both outputs NaN, when no theory can give the place (the VSOP87 files
    // missing or damaged, a body out of range, a non-finite date): callers take that as a
    // position that is not available.
    static bool HeliocentricPosition(CObserverDoc& doc, int body, double jd, double ecl[3], double rect[3]);

    // Apparent geocentric place of the Moon at jd (TT): ra 0..2 pi and dec (radians), true
    // equator and equinox of date; distance from the Earth's centre in km. The lunar series
    // (truncated ELP 2000-82B) serve every date. False, with NaN outputs, for a non-finite date.
    static bool MoonPosition(double jd, CObserverDoc& doc, double& ra, double& dec, double& distanceKm);
};
