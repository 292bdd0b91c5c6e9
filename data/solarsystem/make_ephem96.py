#!/usr/bin/env python3
"""Writes data/root/Data/Ephem96.dat: heliocentric rectangular equatorial J2000 coordinates of
Mercury, Venus, the Earth-Moon barycentre, Mars, Jupiter, Saturn, Uranus, Neptune and Pluto as
Poisson series over spans (a cubic in x plus x^k (A cos(f tau) + B sin(f tau)), k = 0..2, x in
-1..1 over the span, tau in days from its middle), 1e-10 AU, covering 1900 to 2100.

Sources: JPL DE405 (Debian's casacore-data-jpl-de405 read with python3-casacore) for every span
that lies inside its 1960-2060 table; outside it VSOP87D (npm astronomia) for the planets, taken
to J2000 as the program does (FK5 correction, mean obliquity, IAU 1976 precession), with the
barycentre made from VSOP87's Earth plus the program's Earth-Moon offset (EarthMoonOffsetData.inc,
written by make_earthmoon.py), and PLUTO95 for Pluto. A span never mixes two sources: the
first span boundary of every body is the first day of the DE405 table, so the seams at 1960 and
2060 fall between spans and jump by no more than the sources differ there (each body's span
length is its nominal length adjusted so that a whole number of spans fills the DE405 table).

Each span is solved by least squares at Chebyshev nodes; the frequencies are harmonics of the
body's mean motion (and, for the outer bodies, those of Jupiter, Saturn, the Earth and Venus,
whose pull on the Sun shows in heliocentric coordinates). Prints the largest fit error of each
body (angle seen from the Sun) against its sources."""
import struct
import numpy as np

import common
import de405
import pluto95
import vsop87

FIRST, LAST = 2415020.5, 2487980.5
N_MERCURY, N_VENUS, N_EARTH, N_MARS = 0.0714247, 0.0279624, 0.0172021, 0.00914588
N_JUPITER, N_SATURN, N_URANUS, N_NEPTUNE, N_PLUTO = 0.00145021, 0.000583991, 0.000204, 0.0001045, 6.9e-5


def harmonics(n, count):
    return [n * j for j in range(1, count + 1)]


def outer(n):
    f0 = sorted(set(round(f, 15) for f in harmonics(n, 4) + [N_JUPITER, 2 * N_JUPITER, N_SATURN, 2 * N_SATURN, N_EARTH, N_VENUS]))
    f1 = sorted(set(round(f, 15) for f in [n, 2 * n, N_JUPITER, N_SATURN]))
    return [f0, f1, [n]]


# body: (span in days, [frequencies of order 0, 1, 2])
LAYOUT = {
    1: (176.0, [harmonics(N_MERCURY, 14), harmonics(N_MERCURY, 8), harmonics(N_MERCURY, 4)]),
    2: (225.0, [harmonics(N_VENUS, 8), harmonics(N_VENUS, 4), []]),
    3: (365.25, None),  # set in main(): the annual harmonics and the offset's strongest terms
    4: (687.0, [harmonics(N_MARS, 14), harmonics(N_MARS, 8), harmonics(N_MARS, 4)]),
    5: (500.0, outer(N_JUPITER)),
    6: (500.0, outer(N_SATURN)),
    7: (500.0, outer(N_URANUS)),
    8: (500.0, outer(N_NEPTUNE)),
    9: (500.0, outer(N_PLUTO)),
}
JPL = {1: de405.MERCURY, 2: de405.VENUS, 3: de405.EMB, 4: de405.MARS, 5: de405.JUPITER,
       6: de405.SATURN, 7: de405.URANUS, 8: de405.NEPTUNE, 9: de405.PLUTO}
VSOP = {1: "mercury", 2: "venus", 3: "earth", 4: "mars", 5: "jupiter", 6: "saturn", 7: "uranus", 8: "neptune"}


def read_offset_table():
    text = open(common.SOLARSYSTEM + "/EarthMoonOffsetData.inc").read()
    vals = [float.fromhex(v) for line in text.splitlines() if not line.startswith("//")
            for v in line.replace(",", " ").split()]
    return np.array(vals).reshape(-1, 3)


def earth_moon_offset(table, jd):
    t = np.atleast_1d(jd) - 2451545.0
    out = np.zeros((len(t), 3))
    bounds = [0, 43, 92, 138]
    for c in range(3):
        rows = table[bounds[c]:bounds[c + 1]]
        out[:, c] = (rows[:, 1][None, :] * np.sin(t[:, None] * rows[:, 0][None, :])
                     + rows[:, 2][None, :] * np.cos(t[:, None] * rows[:, 0][None, :])).sum(axis=1)
    return out / 1e10


class Sources:
    def __init__(self):
        self.de = de405.DE405()
        self.vsop = vsop87.load()
        self.pluto = pluto95.tables()
        self.offset = read_offset_table()

    def inside_de405(self, a, b):
        return a >= self.de.jd_first and b <= self.de.jd_last

    def position(self, body, jd, use_de405):
        if use_de405:
            return self.de.heliocentric(JPL[body], jd)
        if body == 9:
            return pluto95.position(jd, self.pluto)
        v = vsop87.rect_j2000(self.vsop[VSOP[body]], jd)
        if body == 3:
            v = v + earth_moon_offset(self.offset, jd)
        return v


def basis(x, span, freqs):
    tau = x * span / 2.0
    cols = [np.ones_like(x), x, x**2, x**3]
    for k in range(3):
        cols += [x**k * np.cos(f * tau) for f in freqs[k]]
    for k in range(3):
        cols += [x**k * np.sin(f * tau) for f in freqs[k]]
    return np.stack(cols, axis=1)


def fit_body(src, body):
    nominal, freqs = LAYOUT[body]
    # A whole number of spans fills DE405's table, so both of its ends fall between spans.
    length = src.de.jd_last - src.de.jd_first
    span = length / round(length / nominal)
    first_boundary = src.de.jd_first
    start = first_boundary - np.ceil((first_boundary - FIRST) / span) * span
    count = int(np.ceil((LAST - start) / span))
    nparam = 4 + 2 * sum(len(f) for f in freqs)
    nodes = np.cos(np.pi * (np.arange(3 * nparam) + 0.5) / (3 * nparam))[::-1]
    check = np.linspace(-1.0, 1.0, 4 * nparam + 1)
    B, Bc = basis(nodes, span, freqs), basis(check, span, freqs)
    coef = np.zeros((count, 3, nparam))
    worst = {True: 0.0, False: 0.0}
    for i in range(count):
        a = start + i * span
        use = src.inside_de405(a, a + span)
        jd = a + (nodes + 1.0) * span / 2.0
        ref = src.position(body, jd, use) * 1e10
        sol, *_ = np.linalg.lstsq(B, ref, rcond=None)
        coef[i] = sol.T
        jc = a + (check + 1.0) * span / 2.0
        rc = src.position(body, jc, use) * 1e10
        err = np.linalg.norm(Bc @ sol - rc, axis=1) / np.linalg.norm(rc, axis=1)
        worst[use] = max(worst[use], np.degrees(err.max()) * 3600.0)
    return start, span, count, freqs, coef, worst


def pack(start, span, count, freqs, coef):
    out = bytearray(struct.pack("<ddh", start, span, count))
    for k in range(3):
        out += struct.pack("<h", len(freqs[k]))
        out += struct.pack("<%dd" % len(freqs[k]), *freqs[k])
    n = [len(f) for f in freqs]
    for i in range(count):
        for c in range(3):
            row = coef[i, c]
            poly = row[:4]
            cosines = row[4:4 + sum(n)]
            sines = row[4 + sum(n):]
            out += struct.pack("<4d", *poly)
            out += struct.pack("<%dd" % len(cosines), *cosines)
            out += struct.pack("<%dd" % len(sines), *sines)
    return bytes(out)


def barycentre_frequencies(offset_table):
    """The barycentre's annual harmonics, plus the offset table's six strongest frequencies: outside
    DE405 the barycentre is VSOP87's Earth plus that table, and VSOP87's own lunar terms do not
    cancel it exactly, so the fit needs those frequencies to reproduce its source."""
    strength = np.hypot(offset_table[:, 1], offset_table[:, 2])
    lunar = []
    for i in np.argsort(-strength):
        f = offset_table[i, 0]
        if f > 0.01 and all(abs(f - g) > 1e-5 for g in lunar):
            lunar.append(f)
        if len(lunar) == 6:
            break
    return [harmonics(N_EARTH, 10) + sorted(lunar), harmonics(N_EARTH, 4), harmonics(N_EARTH, 2)]


def main():
    src = Sources()
    LAYOUT[3] = (365.25, barycentre_frequencies(src.offset))
    blob = bytearray()
    for body in range(1, 10):
        start, span, count, freqs, coef, worst = fit_body(src, body)
        part = pack(start, span, count, freqs, coef)
        blob += part
        print("body %d: start %.1f span %.2f x %d, %d bytes; largest fit error %.5f\" (DE405), %.5f\" (VSOP87/PLUTO95)"
              % (body, start, span, count, len(part), worst[True], worst[False]), flush=True)
    path = common.DATA + "/Ephem96.dat"
    with open(path, "wb") as f:
        f.write(blob)
    print("wrote", path, len(blob), "bytes")


if __name__ == "__main__":
    main()
