"""Reader of JPL DE405 as Debian's casacore-data-jpl-de405 ships it (a casacore table, 1960-2060).

Each row of the table holds one 32-day record of Chebyshev coefficients in JPL's order; the column
keyword "Description" is JPL's pointer table (first coefficient counted from 1 with the two date
words of the original record, number of coefficients, number of sub-intervals) for Mercury, Venus,
the Earth-Moon barycentre, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto, the geocentric Moon, the
Sun, nutations and librations. Positions are km, barycentric (the Moon geocentric), referred to the
ICRF; the time argument is TDB, taken here as TT.
"""
import numpy as np

TABLE = "/usr/share/casacore/data/ephemerides/DE405"
AU_KM = 149597870.691

# JPL body numbers in the pointer table (0-based columns).
MERCURY, VENUS, EMB, MARS, JUPITER, SATURN, URANUS, NEPTUNE, PLUTO, MOON, SUN = range(11)


class DE405:
    def __init__(self, path=TABLE):
        import casacore.tables as tables
        tb = tables.table(path, ack=False)
        self.mjd_start = np.array(tb.getcol("MJD"))
        self.coef = np.array(tb.getcol("x"))
        kw = tb.getcolkeywords("x")["Description"]
        self.ptr = np.array(kw).reshape(3, 13)
        kws = tb.getkeywords()
        self.emrat = kws["EMRAT"]
        self.au = kws["AU"]
        self.step = kws["dMJD"]
        tb.close()
        # The MJD column holds the first day of each record.
        self.jd_first = 2400000.5 + self.mjd_start[0]
        self.jd_last = 2400000.5 + self.mjd_start[-1] + self.step

    def raw(self, body, jd):
        """Position of a JPL body (km, ICRF) at Julian dates jd (array), as stored."""
        jd = np.atleast_1d(np.asarray(jd, dtype=float))
        if np.any(jd < self.jd_first) or np.any(jd > self.jd_last):
            raise ValueError("date outside DE405 table")
        rec = np.minimum(((jd - self.jd_first) // self.step).astype(int), len(self.mjd_start) - 1)
        start, ncoef, nsub = self.ptr[:, body]
        start -= 3  # the table's rows omit the two date words
        t0 = self.jd_first + rec * self.step
        frac = (jd - t0) / self.step
        sub = np.minimum((frac * nsub).astype(int), nsub - 1)
        x = 2.0 * (frac * nsub - sub) - 1.0
        out = np.zeros((len(jd), 3))
        # Chebyshev polynomials T_0..T_{n-1} at x
        T = np.zeros((ncoef, len(jd)))
        T[0] = 1.0
        if ncoef > 1:
            T[1] = x
        for k in range(2, ncoef):
            T[k] = 2 * x * T[k - 1] - T[k - 2]
        for c in range(3):
            idx = start + (sub * 3 + c) * ncoef
            cf = self.coef[rec[:, None], idx[:, None] + np.arange(ncoef)[None, :]]
            out[:, c] = np.sum(cf * T.T, axis=1)
        return out

    def heliocentric(self, body, jd):
        """Heliocentric position (AU, ICRF) of Mercury..Pluto; body EMB gives the Earth-Moon
        barycentre. Bodies are JPL numbers."""
        return (self.raw(body, jd) - self.raw(SUN, jd)) / self.au

    def earth(self, jd):
        """The Earth's heliocentric position (AU, ICRF)."""
        emb = self.raw(EMB, jd)
        moon = self.raw(MOON, jd)
        return (emb - moon / (1.0 + self.emrat) - self.raw(SUN, jd)) / self.au

    def moon(self, jd):
        """The geocentric Moon (km, ICRF)."""
        return self.raw(MOON, jd)
