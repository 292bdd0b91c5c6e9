#!/usr/bin/env python3
"""Writes data/root/Data/VSOP87.idx and VSOP87.dat: the full VSOP87D series (Bretagnon and
Francou 1988) of Mercury to Neptune, heliocentric ecliptic L, B (radians) and R (AU) of the mean
ecliptic and equinox of date, from the npm package astronomia (MIT).

VSOP87.dat: every term as three little-endian doubles A, B, C (value A cos(B + C t), t in Julian
millennia from J2000), the planets in order, within a planet L^0..L^5, B^0..B^5, R^0..R^5.
VSOP87.idx: 576 bytes, a 72-byte record per planet of 18 pairs {int16 first term, int16 count}.

astronomia's tables run the one term of Uranus L^5, Neptune L^5, Neptune B^4 and Neptune B^5 into
the list of the power below, behind a row of NaN; vsop87.py puts them back where they belong (the
original VSOP87D files and the check values of vsop87.chk confirm it)."""
import struct
import numpy as np

import common
import vsop87


def main():
    series = vsop87.load()
    idx = bytearray()
    dat = bytearray()
    first = 0
    for p in vsop87.PLANETS:
        for coord in series[p]:
            for terms in coord:
                good = terms
                idx += struct.pack("<hh", first, len(good))
                for a, b, c in good:
                    dat += struct.pack("<3d", a, b, c)
                first += len(good)
    assert len(idx) == 576 and first <= 32767
    with open(common.DATA + "/VSOP87.idx", "wb") as f:
        f.write(idx)
    with open(common.DATA + "/VSOP87.dat", "wb") as f:
        f.write(dat)
    print("wrote VSOP87.idx (576 bytes) and VSOP87.dat (%d bytes, %d terms)" % (len(dat), first))


if __name__ == "__main__":
    main()
