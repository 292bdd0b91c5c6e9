"""The Earth-Moon offset series (barycentre minus Earth, equatorial J2000), derived from the
program's own lunar series: offset = geocentric Moon x m_Moon / (m_Earth + m_Moon)."""
import math
import numpy as np

import elp
import moondata
import reductions

EMRAT = 81.30056  # Earth/Moon mass ratio of DE405
MU = 1.0 / (1.0 + EMRAT)
AU_KM = 149597870.691
COUNTS = (43, 49, 46)  # terms for X, Y, Z
SECONDS_PER_RAD = 648000.0 / math.pi
RESOLUTION = 2e-5  # rad/day: well under 2 pi over the fitted 200 years
BATCH = 3  # candidates taken per round of the greedy search


def offset_from_theory(blocks, jd):
    lam, beta, dist = moondata.geometric(blocks, jd)
    v = reductions.ecliptic_of_date_to_j2000(np.radians(lam), np.radians(beta), dist, np.atleast_1d(jd))
    return v * MU / AU_KM


def candidates():
    """Frequencies (rad/day) of the lunar arguments as they appear on fixed J2000 axes: the mean
    longitude W1 and the argument of latitude F, each combined with D, l and l'."""
    def rate(poly):
        return poly[1] / SECONDS_PER_RAD / 36525.0
    w1 = rate(elp.W1)
    d, lp, l, f = (rate(a) for a in elp.DELAUNAY)
    out = set()
    for base in (w1, f):
        for i in range(-4, 5):
            for j in range(-3, 4):
                for m in range(-2, 3):
                    for k in (-2, 0, 2):
                        fr = abs(base + i * d + j * l + m * lp + k * f)
                        if fr > 1e-5:
                            out.add(round(fr, 15))
    return np.array(sorted(out))


def fit(blocks, start=2415020.5, end=2488070.5, step=0.9):
    """Greedy frequency selection: project the residual on every candidate, take the strongest
    few (never two closer than the span resolves), solve all chosen terms together, repeat."""
    jd = np.arange(start, end, step)
    off = offset_from_theory(blocks, jd) * 1e10
    t = jd - 2451545.0
    cand = candidates()
    terms = []
    for c, count in enumerate(COUNTS):
        y = off[:, c]
        chosen = []
        resid = y.copy()
        while len(chosen) < count:
            amp = np.zeros(len(cand))
            for i0 in range(0, len(cand), 128):
                arg = t[:, None] * cand[None, i0:i0 + 128]
                amp[i0:i0 + 128] = np.hypot(resid @ np.sin(arg), resid @ np.cos(arg))
            added = 0
            for i in np.argsort(-amp):
                if all(abs(cand[i] - f) > RESOLUTION for f in chosen):
                    chosen.append(cand[i])
                    added += 1
                if added == BATCH or len(chosen) == count:
                    break
            fr = np.array(chosen)
            A = np.concatenate([np.sin(t[:, None] * fr[None, :]), np.cos(t[:, None] * fr[None, :])], axis=1)
            sol, *_ = np.linalg.lstsq(A, y, rcond=None)
            resid = y - A @ sol
        n = len(chosen)
        order = np.argsort(-np.hypot(sol[:n], sol[n:]))
        for k in order:
            terms.append((chosen[k], sol[k], sol[n + k]))
    return terms


def evaluate(terms, jd):
    t = np.atleast_1d(np.asarray(jd, dtype=float)) - 2451545.0
    out = np.zeros((len(t), 3))
    bounds = np.cumsum((0,) + COUNTS)
    for c in range(3):
        for fr, s, co in terms[bounds[c]:bounds[c + 1]]:
            out[:, c] += s * np.sin(fr * t) + co * np.cos(fr * t)
    return out / 1e10
