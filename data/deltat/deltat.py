"""The program's Delta T (observer/TimeScales.cpp over observer/DeltaTTable.h) in Python, for the
generators of reference tables that must turn the Earth as the program turns it.

    import deltat
    deltat.delta_t(jd)   # seconds, jd a Julian date (UT)
"""
import math
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
# Years over which each end of the table joins its long-term formula (before 1620, after the end).
EARLY_JOIN_YEARS = 20.0
LATE_JOIN_YEARS = 100.0


def read_table():
    """(first year, [values in 0.01 s]) from observer/DeltaTTable.h."""
    text = open(os.path.join(ROOT, "observer", "DeltaTTable.h"), encoding="ascii").read()
    first = int(re.search(r"kDeltaTFirstYear = (-?\d+);", text).group(1))
    count = int(re.search(r"kDeltaTCount = (\d+);", text).group(1))
    body = text[text.index("kDeltaTTable[kDeltaTCount] = {"):]
    body = re.sub(r"//[^\n]*", "", body[:body.index("};")].split("{", 1)[1])
    values = [int(v) for v in re.findall(r"-?\d+", body)]
    if len(values) != count:
        raise ValueError(f"Delta T table: {len(values)} values, {count} declared")
    return first, values


FIRST_YEAR, TABLE = read_table()
LAST_YEAR = FIRST_YEAR + len(TABLE) - 1


def _d1(k):
    return 0.0 if k < 0 or k > len(TABLE) - 2 else TABLE[k + 1] - TABLE[k]


def _d2(k):
    return _d1(k + 1) - _d1(k)


def _d3(k):
    return _d2(k + 1) - _d2(k)


def _d4(k):
    return _d3(k + 1) - _d3(k)


def _bessel(i, p):
    """Bessel's interpolation between entries i and i + 1: (value, rate per year), 0.01 s."""
    value = TABLE[i] + p * _d1(i)
    rate = _d1(i)
    if i >= 1:
        second = _d2(i - 1) + _d2(i)
        value += p * (p - 1) / 4 * second
        rate += (2 * p - 1) / 4 * second
    if 2 <= i <= len(TABLE) - 3:
        third = _d3(i - 1)
        fourth = _d4(i - 2) + _d4(i - 1)
        value += p * (p - 1) * (p - 0.5) / 6 * third + (p + 1) * p * (p - 1) * (p - 2) / 48 * fourth
        rate += (3 * p * p - 3 * p + 0.5) / 6 * third + (4 * p ** 3 - 6 * p * p - 2 * p + 2) / 48 * fourth
    return value, rate


def _correction(t):
    return 0.6 - 0.6 * t - 2.0 * t * t, (-0.6 - 4.0 * t) / 100.0


def late_parabola(y):
    t = (y - 2000.0) / 100.0
    c, dc = _correction(t)
    return 31.0 * (t + 1.67) ** 2 - 21.0 + c, 62.0 * (t + 1.67) / 100.0 + dc


def medieval_parabola(y):
    t = (y - 2000.0) / 100.0
    u = (y - 1850.0) / 100.0
    c, dc = _correction(t)
    return 22.5 * u * u + c, 45.0 * u / 100.0 + dc


def _table_end(i, p, year):
    value, rate = _bessel(i, p)
    return year, value / 100.0, rate / 100.0


START = _table_end(0, 0.0, FIRST_YEAR)
END = _table_end(len(TABLE) - 2, 1.0, LAST_YEAR)


def _joined(y, end, span, formula):
    year, seconds, rate = end
    end_value, end_rate = formula(year)
    s = (y - year) / span
    h00 = (1 + 2 * s) * (1 - s) ** 2
    h10 = s * (1 - s) ** 2
    return formula(y)[0] + (seconds - end_value) * h00 + span * (rate - end_rate) * h10


def delta_t(jd):
    y = 2000.0 + (jd - 2451545.0) / 365.25
    if y < 948.0:
        t = (jd - 2451545.0) / 36525.0
        e = (y - 948.0) / 100.0
        return 1830.0 - 405.0 * e + 46.5 * e * e + _correction(t)[0]
    if y < FIRST_YEAR - EARLY_JOIN_YEARS:
        return medieval_parabola(y)[0]
    if y < FIRST_YEAR:
        return _joined(y, START, -EARLY_JOIN_YEARS, medieval_parabola)
    if y <= LAST_YEAR:
        whole = math.floor(y)
        i = int(whole) - FIRST_YEAR
        if i >= len(TABLE) - 1:
            return TABLE[-1] / 100.0
        return _bessel(i, y - whole)[0] / 100.0
    if y < LAST_YEAR + LATE_JOIN_YEARS:
        return _joined(y, END, LATE_JOIN_YEARS, late_parabola)
    return late_parabola(y)[0]
