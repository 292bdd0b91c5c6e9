"""The truncated lunar series of the program (twelve blocks: main problem, perturbations of
order 0, 1 and 2 in t, for longitude, latitude and distance), selected by amplitude from
ELP 2000-82B, and their evaluation exactly as the program does it."""
import numpy as np

import elp

# (coordinate, kind, number of terms); kind 'main' or the power of t of the perturbations.
BLOCKS = [(0, "main", 218), (0, 0, 244), (0, 1, 154), (0, 2, 25),
          (1, "main", 188), (1, 0, 64), (1, 1, 64), (1, 2, 12),
          (2, "main", 154), (2, 0, 114), (2, 1, 68), (2, 2, 19)]


def build():
    """List of twelve arrays, rows of 6 (main) or 3 (perturbation) doubles."""
    blocks = []
    for coord, kind, count in BLOCKS:
        if kind == "main":
            terms = [t for t in elp.main_problem(coord) if any(t[0])]  # the constant distance is in the formula
            terms.sort(key=lambda t: -abs(t[1]))
            rows = []
            for i, a in terms[:count]:
                p = elp.main_argument(i)
                amp = a if coord == 2 else a / 3600.0
                rows.append([amp, p[0] % 360.0, p[1] / 3600.0,
                             p[2] / 3600.0 / 1e-4, p[3] / 3600.0 / 1e-6, p[4] / 3600.0 / 1e-8])
        else:
            terms = [t for n in elp.PERTURBATION_FILES[coord][kind] for t in elp.perturbations(n)]
            terms.sort(key=lambda t: -abs(t[0]))
            rows = []
            for amp, c0, c1 in terms[:count]:
                if coord == 2:
                    a = amp * (1e4 if kind == 2 else 1.0)  # km; t^2 terms stored x 1e4
                    c0 -= 90.0  # the program sums cosines for the distance
                else:
                    a = amp / 3600.0 / (1e-7 if kind == 2 else 1e-3)
                rows.append([a, c0 % 360.0, c1 / 3600.0])
        blocks.append(np.array(rows))
    return blocks


def evaluate(blocks, jd):
    """Longitude and latitude (degrees, of date, light-time corrected, no nutation) and distance
    (km), as the program computes them."""
    T = (np.atleast_1d(np.asarray(jd, dtype=float)) - 2451545.0) / 36525.0
    sums = []
    for b in blocks:
        if b.shape[1] == 6:
            arg = (b[:, 1][None, :] + b[:, 2][None, :] * T[:, None] + b[:, 3][None, :] * 1e-4 * T[:, None] ** 2
                   + b[:, 4][None, :] * 1e-6 * T[:, None] ** 3 + b[:, 5][None, :] * 1e-8 * T[:, None] ** 4)
        else:
            arg = b[:, 1][None, :] + b[:, 2][None, :] * T[:, None]
        sums.append(np.radians(np.mod(arg, 360.0)))
    def s(i, cos=False):
        f = np.cos if cos else np.sin
        return np.sum(blocks[i][:, 0][None, :] * f(sums[i]), axis=1)
    w1 = np.mod(218.31665 + 481267.88134 * T - 0.00132681 * T**2 + 1.8561e-6 * T**3 - 1.5341e-8 * T**4, 360.0)
    lam = np.mod(w1 + s(0) + 0.001 * (s(1) + T * s(2) + 1e-4 * T**2 * s(3)), 360.0)
    beta = s(4) + 0.001 * (s(5) + T * s(6) + 1e-4 * T**2 * s(7))
    dist = 385000.57 + s(8, True) + s(9, True) + T * s(10, True) + 1e-4 * T**2 * s(11, True)
    lam = lam - 0.00019524 - 0.00001059 * np.sin(np.radians(np.mod(225 + 477198.9 * T, 360.0)))
    beta = beta - 0.00001754 * np.sin(np.radians(np.mod(183.3 + 483202 * T, 360.0)))
    return lam, beta, dist


def geometric(blocks, jd):
    """The same without the light-time terms: the geometric Moon, for the Earth-Moon offset."""
    lam, beta, dist = evaluate(blocks, jd)
    T = (np.atleast_1d(np.asarray(jd, dtype=float)) - 2451545.0) / 36525.0
    lam = lam + 0.00019524 + 0.00001059 * np.sin(np.radians(np.mod(225 + 477198.9 * T, 360.0)))
    beta = beta + 0.00001754 * np.sin(np.radians(np.mod(183.3 + 483202 * T, 360.0)))
    return lam, beta, dist
