#!/usr/bin/python3
"""Writes the chart's constellation data files into data/root/Data:

    conbound.dat   the IAU boundaries as J2000 vertices (28 bytes each)
    conname.dat    the name anchors (5 bytes each)
    constnam.dat   the 88 full names, one line each (Windows-1252)

Sources, both public packages:
  - the boundary lines of the npm package d3-celestial 0.7.35 (BSD licence, Olaf Frohn), file
    data/constellations.borders.json: every line shared by two constellations, once, as J2000
    vertices (degrees, right ascension -180..180) with the two abbreviations;
  - the boundary table of Roman (1987, PASP 99, 695) for the equinox B1875.0 and the IAU names,
    as shipped by Debian's python3-astropy (see constellations.py).

The IAU boundaries (Delporte 1930) are arcs of hour circles and parallels of declination of the
equinox B1875.0. The J2000 vertices are precessed back to B1875.0 with Newcomb's angles (the
precession the chart's ConstellationFromPosition uses, Roman 1987) where they land within a few
arcseconds of round values: whole seconds of time and whole arcminutes. Each vertex is snapped to
them; vertices that land on no round value are interpolation points the J2000 tabulation added
along long parallels, and are dropped. Every edge between two kept corners must then run along an
hour circle or a parallel of 1875, and the constellations on its two sides, looked up in Roman's
table, must be the two the source names: the script stops otherwise.

Each edge is then densified at B1875.0 (steps of at most 0.5 degree of declination along hour
circles, 0.5 degree of right ascension along parallels, so that a parallel of 1875 -- a small
circle, and a curve at J2000 -- is followed to better than an arcsecond), and every point is
precessed to J2000.

conbound.dat, 28 little-endian bytes per vertex:
    0  int32    constellation on the left of the line (index 0..87): the side toward which the
                cross product A x B of the segment's two J2000 unit vectors points
    4  int32    constellation on the right
    8  float32  sin RA, cos RA, sin Dec, cos Dec (J2000)
    24 int32    pen: 0 the vertex starts a line, 1 the segment from the previous vertex ends here
The chart reads only the sines, cosines and pen; the two sides serve the tests.

conname.dat, 5 little-endian bytes per anchor, in index order:
    uint8 constellation index, int16 J2000 right ascension in arcminutes (0..21599),
    int16 J2000 declination in arcminutes.
The anchor of a constellation is the point of a 0.25-degree J2000 grid inside it that lies
farthest from its boundary; Serpens gets one in each of its two parts (Caput first).

Re-run from the source root (only needed when the sources change):
    apt-get install -y python3-astropy python3-numpy
    (cd /tmp && npm pack d3-celestial@0.7.35 && tar xzf d3-celestial-0.7.35.tgz)
    /usr/bin/python3 data/constellations/make_constellation_files.py /tmp/package
"""

import json
import math
import os
import struct
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from constellations import ROMAN_TABLE, constellation_order, iau_names, index_of  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUTPUT = os.path.join(ROOT, "data", "root", "Data")

ARCSEC = math.pi / 180 / 3600
SNAP_ARCSEC = 5.0  # a corner lies this close to its round value on the sky
STEP_DEG = 0.5
GRID_DEG = 0.25


# ---- Precession (Newcomb's angles as Roman 1987 gives them; a rotation) ----

def _j2000_to_b1875_matrix():
    epoch = 2451545.0
    t = (2405889.5 - epoch) / 36524.2199
    t0 = (epoch - 2415020.313) / 36524.2199
    zeta = ((2304.25 + 1.396 * t0) * t + 0.302 * t * t + 0.018 * t ** 3) * ARCSEC
    z = zeta + (0.791 * t * t + 0.001 * t ** 3) * ARCSEC
    theta = ((2004.682 - 0.853 * t0) * t - 0.426 * t * t - 0.042 * t ** 3) * ARCSEC

    def rot_z(a):
        c, s = math.cos(a), math.sin(a)
        return np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]])

    def rot_y(a):
        c, s = math.cos(a), math.sin(a)
        return np.array([[c, 0, -s], [0, 1, 0], [s, 0, c]])

    # ra' = atan2(cos d sin(ra + zeta), cos th cos d cos(ra + zeta) - sin th sin d) + z
    return rot_z(z) @ rot_y(theta) @ rot_z(zeta)


TO_1875 = _j2000_to_b1875_matrix()
TO_2000 = TO_1875.T


def vector(ra_deg, dec_deg):
    ra, dec = np.radians(ra_deg), np.radians(dec_deg)
    return np.array([np.cos(dec) * np.cos(ra), np.cos(dec) * np.sin(ra), np.sin(dec)])


def angles(v):
    ra = math.degrees(math.atan2(v[1], v[0])) % 360.0
    dec = math.degrees(math.asin(max(-1.0, min(1.0, v[2]))))
    return ra, dec


# ---- Roman's table at B1875.0 ----

def read_roman():
    idx = index_of()
    rows = []
    with open(ROMAN_TABLE) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            ra_low, ra_high, dec_low, abbr = line.split()
            rows.append((float(ra_low) * 15.0, float(ra_high) * 15.0, float(dec_low), idx[abbr]))
    return rows


ROMAN = read_roman()
ROMAN_ARRAYS = tuple(np.array([r[k] for r in ROMAN]) for k in range(4))


def roman_lookup(ra1875, dec1875):
    """Constellation index of B1875 places (degrees, arrays): the first record that holds each."""
    ra1875 = np.atleast_1d(ra1875)
    dec1875 = np.atleast_1d(dec1875)
    lo, hi, dlo, con = ROMAN_ARRAYS
    hit = (lo[None, :] <= ra1875[:, None]) & (ra1875[:, None] < hi[None, :]) & (dec1875[:, None] >= dlo[None, :])
    first = np.argmax(hit, axis=1)
    assert hit[np.arange(len(first)), first].all()
    return con[first].astype(int)


# ---- Boundary edges ----

ROMAN_RA_SECONDS = sorted({round(r[k] * 240.0) % 86400 for r in ROMAN for k in (0, 1)})


def snap(ra_deg, dec_deg):
    """Round B1875 values (seconds of time, arcminutes) when the vertex lies on them, else None.

    Near the poles a second of time is less than the snapping distance, so the right ascension
    goes to a value of Roman's table first, then to a whole minute, then to a whole second."""
    seconds = ra_deg / 15.0 * 3600.0
    minutes = dec_deg * 60.0
    dm = round(minutes)
    if abs(minutes - dm) * 60.0 > SNAP_ARCSEC:
        return None
    scale = 15.0 * math.cos(math.radians(dec_deg))  # arcseconds on the sky per second of time

    def off(value):
        return abs(((seconds - value) + 43200) % 86400 - 43200) * scale

    for candidates in (ROMAN_RA_SECONDS, [round(seconds / 60.0) * 60 % 86400], [round(seconds) % 86400]):
        best = min(candidates, key=off)
        if off(best) <= SNAP_ARCSEC:
            return best, dm
    return None


def ra_span(a, b, through=None):
    """Signed RA step in seconds of time from a to b: the short way, or the way through `through`."""
    d = ((b - a) + 43200) % 86400 - 43200
    if through is not None:
        forward = (through - a) % 86400 < (b - a) % 86400
        d = (b - a) % 86400 if forward else (b - a) % 86400 - 86400
    return d


def densify(c1, c2, through):
    """B1875 points (degrees) from corner c1 to c2 along an hour circle or a parallel, c1 excluded."""
    (r1, d1), (r2, d2) = c1, c2
    if r1 == r2:
        n = max(1, math.ceil(abs(d2 - d1) / 60.0 / STEP_DEG))
        return [(r1 / 240.0, (d1 + (d2 - d1) * k / n) / 60.0) for k in range(1, n + 1)]
    if d1 == d2:
        span = ra_span(r1, r2, through)
        n = max(1, math.ceil(abs(span) / 240.0 / STEP_DEG))
        return [(((r1 + span * k / n) % 86400) / 240.0, d1 / 60.0) for k in range(1, n + 1)]
    raise SystemExit("edge %s -> %s is neither an hour circle nor a parallel of 1875" % (c1, c2))


def side_constellations(p, q):
    """Constellations left (toward p x q) and right of the B1875 segment p-q (degrees)."""
    a, b = vector(*p), vector(*q)
    n = np.cross(a, b)
    n /= np.linalg.norm(n)
    mid = (a + b) / np.linalg.norm(a + b)
    eps = 20 * ARCSEC
    left = angles(mid * math.cos(eps) + n * math.sin(eps))
    right = angles(mid * math.cos(eps) - n * math.sin(eps))
    return int(roman_lookup(left[0], left[1])[0]), int(roman_lookup(right[0], right[1])[0])


def boundary_lines(package):
    with open(os.path.join(package, "data", "constellations.borders.json"), encoding="utf-8") as f:
        borders = json.load(f)["features"]
    idx = index_of()
    lines = []
    for feature in borders:
        pair = {idx[a] for a in feature["ids"].split(",")}
        for coords in feature["geometry"]["coordinates"]:
            corners, dropped = [], []
            for ra, dec in coords:
                r, d = angles(TO_1875 @ vector(ra % 360.0, dec))
                s = snap(r, d)
                if s is None:
                    dropped.append((len(corners), r * 240.0))
                else:
                    corners.append(s)
            if not corners or (dropped and dropped[0][0] == 0) or (dropped and dropped[-1][0] == len(corners)):
                raise SystemExit("%s: a line that does not start and end on corners" % feature["ids"])
            points = [(corners[0][0] / 240.0, corners[0][1] / 60.0)]
            sides = []
            for k in range(1, len(corners)):
                through = [ra for at, ra in dropped if at == k]
                segment = densify(corners[k - 1], corners[k], through[0] if through else None)
                for q in segment:
                    left, right = side_constellations(points[-1], q)
                    if {left, right} != pair:
                        raise SystemExit("%s: sides %s at %s" % (feature["ids"], (left, right), q))
                    sides.append((left, right))
                    points.append(q)
            lines.append((points, sides))
    return lines


def write_boundaries(lines):
    out = bytearray()
    count = 0
    for points, sides in lines:
        for k, (ra1875, dec1875) in enumerate(points):
            ra, dec = angles(TO_2000 @ vector(ra1875, dec1875))
            left, right = sides[max(0, k - 1)]
            r, d = math.radians(ra), math.radians(dec)
            out += struct.pack("<ii4fi", left, right, math.sin(r), math.cos(r), math.sin(d), math.cos(d),
                               0 if k == 0 else 1)
            count += 1
    with open(os.path.join(OUTPUT, "conbound.dat"), "wb") as f:
        f.write(out)
    return count


# ---- Name anchors ----

def write_anchors(lines):
    # The J2000 grid and each point's constellation.
    ras = np.arange(GRID_DEG / 2, 360.0, GRID_DEG)
    decs = np.arange(-90.0 + GRID_DEG / 2, 90.0, GRID_DEG)
    ra, dec = np.meshgrid(ras, decs)
    ra, dec = ra.ravel(), dec.ravel()
    v = vector(ra, dec)
    v1875 = TO_1875 @ v
    ra1875 = np.degrees(np.arctan2(v1875[1], v1875[0])) % 360.0
    dec1875 = np.degrees(np.arcsin(np.clip(v1875[2], -1, 1)))
    con = np.concatenate([roman_lookup(ra1875[k:k + 20000], dec1875[k:k + 20000])
                          for k in range(0, len(ra), 20000)])

    # Each constellation's boundary points (J2000 unit vectors).
    edge = {i: [] for i in range(88)}
    for points, sides in lines:
        for k, p in enumerate(points):
            w = TO_2000 @ vector(*p)
            for c in sides[max(0, k - 1)]:
                edge[c].append(w)

    ser = index_of()["Ser"]
    anchors = []
    for i in range(88):
        inside = np.nonzero(con == i)[0]
        parts = [inside]
        if i == ser:
            # Serpens Caput lies west of Ophiuchus (before 16h55m at J2000), Cauda east of it.
            parts = [inside[ra[inside] < 254.0], inside[ra[inside] >= 254.0]]
        b = np.array(edge[i])
        for part in parts:
            pv = v[:, part].T
            nearest = np.full(len(part), -1.0)
            for k in range(0, len(b), 400):
                nearest = np.maximum(nearest, (pv @ b[k:k + 400].T).max(axis=1))
            best = part[np.argmin(nearest)]  # the largest distance: the smallest cosine
            anchors.append((i, round(ra[best] * 60.0) % 21600, round(dec[best] * 60.0)))
    with open(os.path.join(OUTPUT, "conname.dat"), "wb") as f:
        for i, r, d in anchors:
            f.write(struct.pack("<Bhh", i, r, d))
    return anchors


def write_names():
    names = iau_names()
    with open(os.path.join(OUTPUT, "constnam.dat"), "wb") as f:
        for abbr in constellation_order():
            f.write((names[abbr] + "\r\n").encode("cp1252"))


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: make_constellation_files.py <d3-celestial package folder>")
    os.makedirs(OUTPUT, exist_ok=True)
    lines = boundary_lines(sys.argv[1])
    count = write_boundaries(lines)
    anchors = write_anchors(lines)
    write_names()
    print("conbound.dat: %d lines, %d vertices; conname.dat: %d anchors; constnam.dat: 88 names"
          % (len(lines), count, len(anchors)))


if __name__ == "__main__":
    main()
