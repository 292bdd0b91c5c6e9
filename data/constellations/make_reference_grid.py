#!/usr/bin/python3
"""Writes chart/tests/data/constellation_grid.txt: astropy's get_constellation on a dense grid.

The independent oracle for ConstellationFromPosition. astropy (Debian's python3-astropy) precesses
with the IAU 2006 model through the geocentric frame (which adds annual aberration at J2000), while
the program uses the old precession angles of Roman's own method; the two therefore differ by up to
some tens of arcseconds, which matters only next to a boundary. Every grid point whose astropy answer
changes within MARGIN_ARCMIN of it (eight neighbours) is marked with '*': there the test accepts an
answer that the program gives at one of those same neighbours.

Grids (centres of cells, so that no point sits on a boundary line of the table):
    J2000.0 (FK5, equinox JD 2451545.0):  1 degree in RA and Dec, 360 x 180 points
    B1950.0 (FK5, equinox JD 2433282.4235): 3 degrees in RA and Dec, 120 x 60 points

Output format, one line per declination row of a grid:
    grid <epochJD> <raStartDeg> <raStepDeg> <count> <marginArcmin>
    <decDeg>: <index>[*] <index>[*] ...        (index 0..87 as in the program)

Re-run from the source root:
    /usr/bin/python3 data/constellations/make_reference_grid.py
"""

import os
import sys
import warnings

import numpy as np
from astropy import units as u
from astropy.coordinates import FK5, SkyCoord, get_constellation
from astropy.time import Time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from constellations import index_of  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUTPUT = os.path.join(ROOT, "chart", "tests", "data", "constellation_grid.txt")
MARGIN_ARCMIN = 2.0
GRIDS = [(2451545.0, 1.0), (2433282.4235, 3.0)]


def answers(ra_deg, dec_deg, epoch_jd, idx):
    frame = FK5(equinox=Time(epoch_jd, format="jd", scale="tt"))
    coords = SkyCoord(ra=ra_deg * u.deg, dec=dec_deg * u.deg, frame=frame)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        names = get_constellation(coords, short_name=True)
    return np.array([idx[n] for n in names])


def main():
    idx = index_of()
    lines = ["# astropy %s get_constellation; see data/constellations/make_reference_grid.py"
             % __import__("astropy").__version__]
    for epoch_jd, step in GRIDS:
        ras = np.arange(step / 2, 360.0, step)
        decs = np.arange(-90.0 + step / 2, 90.0, step)
        ra, dec = np.meshgrid(ras, decs)
        ra, dec = ra.ravel(), dec.ravel()
        centre = answers(ra, dec, epoch_jd, idx)
        near = np.zeros(len(ra), dtype=bool)
        m = MARGIN_ARCMIN / 60.0
        for dra, ddec in [(-1, -1), (-1, 0), (-1, 1), (0, -1), (0, 1), (1, -1), (1, 0), (1, 1)]:
            nra = (ra + dra * m / np.cos(np.radians(dec))) % 360.0
            ndec = np.clip(dec + ddec * m, -90.0, 90.0)
            near |= answers(nra, ndec, epoch_jd, idx) != centre
        lines.append("grid %.4f %.4f %.4f %d %.1f" % (epoch_jd, ras[0], step, len(ras), MARGIN_ARCMIN))
        for r, d in enumerate(decs):
            row = slice(r * len(ras), (r + 1) * len(ras))
            cells = ["%d%s" % (c, "*" if n else "") for c, n in zip(centre[row], near[row])]
            lines.append("%.4f: %s" % (d, " ".join(cells)))
        print("epoch %.4f: %d points, %d near a boundary" % (epoch_jd, len(ra), near.sum()))
    with open(OUTPUT, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote %s" % os.path.relpath(OUTPUT, ROOT))


if __name__ == "__main__":
    main()
