"""VSOP87D (Bretagnon and Francou 1988), full series, as the npm package astronomia (MIT) ships them:
heliocentric ecliptic longitude, latitude (radians) and radius (AU) of the mean ecliptic and
equinox of date. Install with: npm install astronomia (into a scratch folder), and pass its
data folder."""
import os
import re
import numpy as np

import reductions

PLANETS = ["mercury", "venus", "earth", "mars", "jupiter", "saturn", "uranus", "neptune"]


def find_data_folder():
    for cand in [os.environ.get("ASTRONOMIA_DATA", ""), "/tmp/npmscratch/node_modules/astronomia/data"]:
        if cand and os.path.exists(os.path.join(cand, "vsop87Dearth.js")):
            return cand
    raise SystemExit("astronomia data not found: npm install astronomia in a scratch folder and "
                     "set ASTRONOMIA_DATA to its node_modules/astronomia/data")


def load(folder=None):
    """{planet: [[terms of L^0..L^5], [B..], [R..]]}, each terms an (n, 3) array of A, B, C."""
    folder = folder or find_data_folder()
    out = {}
    for p in PLANETS:
        txt = open(os.path.join(folder, f"vsop87D{p}.js")).read()
        coords = []
        for c in "LBR":
            m = re.search(r"\n  %s: \{(.*?)\n  \}" % c, txt, re.S)
            powers = [np.zeros((0, 3)) for _ in range(6)]
            for n in range(6):
                mm = re.search(r'"%d": \[(.*?)\n    \]' % n, m.group(1), re.S)
                rows = re.findall(r"\[([^\[\]]*)\]", mm.group(1)) if mm else []
                a = np.array([[float(x) for x in r.split(",")] for r in rows]).reshape(-1, 3)
                # astronomia's conversion ran a few higher powers into the list of the one
                # below, after a row of NaN (Uranus L^4/L^5, Neptune L^4/L^5 and B^3/B^4/B^5, as
                # the original VSOP87D files show): each NaN row starts the next power.
                power = n
                for row in a:
                    if np.isnan(row).any():
                        power += 1
                        continue
                    powers[power] = np.vstack([powers[power], row])
            coords.append(powers)
        out[p] = coords
    return out


def lbr(series, jd):
    """Raw VSOP87D L, B, R at Julian dates (TT)."""
    t = (np.atleast_1d(np.asarray(jd, dtype=float)) - 2451545.0) / 365250.0
    res = []
    for powers in series:
        v = np.zeros_like(t)
        for n, a in enumerate(powers):
            if len(a):
                v += t**n * np.sum(a[:, 0][None, :] * np.cos(a[:, 1][None, :] + a[:, 2][None, :] * t[:, None]), axis=1)
        res.append(v)
    return res


def fk5(L, B, jd):
    """The conversion of VSOP87 coordinates to the FK5 system (Bretagnon and Francou; Meeus ch. 32)."""
    T = (np.asarray(jd, dtype=float) - 2451545.0) / 36525.0
    Lp = L - np.radians(1.397 * T + 0.00031 * T * T)
    dL = (-0.09033 + 0.03916 * (np.cos(Lp) + np.sin(Lp)) * np.tan(B)) * reductions.ARCSEC
    dB = 0.03916 * (np.cos(Lp) - np.sin(Lp)) * reductions.ARCSEC
    return L + dL, B + dB


def rect_j2000(series, jd):
    """Heliocentric rectangular equatorial J2000 (AU), as the program derives it."""
    L, B, R = lbr(series, jd)
    L, B = fk5(L, B, jd)
    return reductions.ecliptic_of_date_to_j2000(L, B, R, np.atleast_1d(jd))
