#!/usr/bin/env python3
"""Writes solarsystem/tests/ApparentReference.inc: apparent geocentric and topocentric places of the
Sun, the Moon and the planets from JPL DE405, reduced with ERFA independently of the program, so
that the ephemeris object's tests need neither DE405 nor ERFA's Python wrapper.

The reduction, per body and date (TT, taken as TDB):
  - barycentric positions and the Earth's barycentric velocity from DE405 (Debian's
    casacore-data-jpl-de405 through de405.py; the velocity by a central difference of 0.0002 day);
  - light time iterated to convergence on barycentric positions (body at t - tau, Earth at t);
  - light deflection by the Sun (eraLd), not for the Sun itself;
  - annual aberration with the barycentric velocity (eraAb);
  - IAU 1976 precession and IAU 1980 nutation to the true equator and equinox of date (eraPnm80).
The Moon takes the same steps as the planets. The distance listed is the geometric one at t.
Topocentric places: the observer's geocentric position on the IAU 1976 ellipsoid (eraGd2gce,
a = 6378.140 km, f = 1/298.257) turned to the true equator of date by the Greenwich apparent
sidereal time (eraGst94) at UT = TT - Delta T, and taken off the body's apparent geocentric
vector (parallax only: no diurnal aberration, as a topocentric place is defined in Meeus ch. 40).
Delta T is the program's own (data/deltat/deltat.py, over the table the program compiles), so
that the test and the reference turn the Earth by the same angle; the table carries it and the
test checks it.

Dates: drawn at random (fixed seed, different from the theory tables) over DE405's years, none of
them used by another test. Sites: see SITES.

Needs Debian's python3-numpy, python3-erfa, python3-casacore and casacore-data-jpl-de405; run
from this folder with /usr/bin/python3.
"""
import math
import os
import sys

import erfa
import numpy as np

import common
import de405

sys.path.insert(0, os.path.join(common.ROOT, "data", "deltat"))
from deltat import delta_t  # noqa: E402  the program's own Delta T

DATES = 40
C_KM_PER_DAY = 299792.458 * 86400.0
# (latitude deg, longitude deg east, height m): exact in the observer's 1/360000 degree.
SITES = [
    (52.5, 13.4, 40.0),
    (-33.9, 18.4, 10.0),
    (19.825, -155.475, 4200.0),
    (64.8, -147.7, 130.0),
    (-77.85, 166.675, 20.0),
    (0.0, 0.0, 0.0),
]
BODIES = {
    0: de405.MOON, 1: de405.MERCURY, 2: de405.VENUS, 3: de405.SUN, 4: de405.MARS, 5: de405.JUPITER,
    6: de405.SATURN, 7: de405.URANUS, 8: de405.NEPTUNE, 9: de405.PLUTO,
}


# ---- DE405 ----

class Ephemeris:
    def __init__(self):
        self.d = de405.DE405()
        self.au = self.d.au

    def bary(self, jpl, t):
        """Barycentric position (AU) of a JPL body, the Moon included."""
        d = self.d
        if jpl == de405.MOON:
            emb = d.raw(de405.EMB, [t])[0]
            moon = d.raw(de405.MOON, [t])[0]
            return (emb + moon * d.emrat / (1.0 + d.emrat)) / self.au
        return d.raw(jpl, [t])[0] / self.au

    def earth(self, t):
        d = self.d
        emb = d.raw(de405.EMB, [t])[0]
        moon = d.raw(de405.MOON, [t])[0]
        return (emb - moon / (1.0 + d.emrat)) / self.au


def apparent(eph, body, t):
    """Apparent geocentric unit vector (true equator and equinox of date) and geometric distance
    (AU) of a body at TT t."""
    c_au = C_KM_PER_DAY / eph.au
    h = 1e-4
    E = eph.earth(t)
    vE = (eph.earth(t + h) - eph.earth(t - h)) / (2 * h) / c_au
    S = eph.bary(de405.SUN, t)
    jpl = BODIES[body]
    geometric = np.linalg.norm(eph.bary(jpl, t) - E)
    tau = 0.0
    for _ in range(10):
        P = eph.bary(jpl, t - tau)
        new_tau = np.linalg.norm(P - E) / c_au
        if abs(new_tau - tau) < 1e-12:
            break
        tau = new_tau
    P = eph.bary(jpl, t - tau)
    p = (P - E) / np.linalg.norm(P - E)
    if body != 3:
        Sr = eph.bary(de405.SUN, t - tau)
        q = (P - Sr) / np.linalg.norm(P - Sr)
        em = np.linalg.norm(E - S)
        e = (E - S) / em
        p = erfa.ld(1.0, p, q, e, em, 1e-9)
    em = np.linalg.norm(E - S)
    p = erfa.ab(p, vE, em, math.sqrt(1.0 - vE @ vE))
    rnpb = erfa.pnm80(t, 0.0)
    return rnpb @ p, geometric


def topocentric(u, distance_au, au_km, site, t, dt_seconds):
    lat, lon, height = site
    obs_km = erfa.gd2gce(6378.140, 1.0 / 298.257, math.radians(lon), math.radians(lat), height / 1000.0)
    gast = erfa.gst94(t - dt_seconds / 86400.0, 0.0)
    cg, sg = math.cos(gast), math.sin(gast)
    obs = np.array([cg * obs_km[0] - sg * obs_km[1], sg * obs_km[0] + cg * obs_km[1], obs_km[2]]) / au_km
    v = u * distance_au - obs
    return v / np.linalg.norm(v)


def radec(v):
    return math.atan2(v[1], v[0]) % (2 * math.pi), math.atan2(v[2], math.hypot(v[0], v[1]))


def main():
    eph = Ephemeris()
    rng = np.random.default_rng(20261101)
    dates = np.sort(rng.uniform(eph.d.jd_first + 40.0, eph.d.jd_last - 40.0, DATES))
    rows = []
    for i, t in enumerate(dates):
        site_index = i % len(SITES)
        dt = delta_t(t)
        for body in range(10):
            u, dist = apparent(eph, body, t)
            ra, dec = radec(u)
            tra, tdec = radec(topocentric(u, dist, eph.au, SITES[site_index], t, dt))
            distance = dist * eph.au if body == 0 else dist
            rows.append([t, dt, site_index, body, ra, dec, distance, tra, tdec])
    g = lambda v: repr(float(v))
    site_rows = "\n".join("    {%s, %s, %s}," % (g(a), g(b), g(c)) for a, b, c in SITES)
    body_rows = "\n".join("    {" + ", ".join(g(v) for v in row) + "}," for row in rows)
    text = """// Generated by data/solarsystem/make_apparent_reference.py from JPL DE405 (Debian
// casacore-data-jpl-de405) reduced with ERFA (light time, eraLd, eraAb, eraPnm80; topocentric
// through eraGd2gce and eraGst94): do not edit.

// {latitude (deg), longitude (deg, east positive), height (m)}.
constexpr double kApparentSites[][3] = {
%s
};

// {Julian date TT, Delta T (s) used for the Earth's rotation, site, body, apparent ra, dec
// (radians, true equator and equinox of date), geometric distance (AU; the Moon km), topocentric
// ra, dec (radians)}.
constexpr double kApparentReference[][9] = {
%s
};
""" % (site_rows, body_rows)
    common.write_generated(os.path.join(common.TESTS, "ApparentReference.inc"), text)


if __name__ == "__main__":
    main()
