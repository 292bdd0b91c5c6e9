"""ELP 2000-82B (Chapront-Touze and Chapront 1983, 1988; CDS VI/79): the 36 series of the lunar
theory, with the constants fitted to DE200/LE200 given in the authors' notice (sect. 7), and its
evaluation in the natural form of the theory: longitude referred to the mean equinox of date
(V + pA), latitude above the inertial mean ecliptic of date, distance in km."""
import math
import os
import numpy as np

FOLDER = "/work/shared/data/theories/elp2000-82b"
RAD = 648000.0 / math.pi  # arcseconds per radian


def dms(d, m, s):
    return d + m / 60.0 + s / 3600.0


# Arguments in degrees and arcseconds per century^k (notice sect. 7, complete fitted expressions).
W1 = [dms(218, 18, 59.95571), 1732559343.73604, -5.8883, 0.006604, -0.00003169]
W2 = [dms(83, 21, 11.67475), 14643420.2632, -38.2776, -0.045047, 0.00021301]
W3 = [dms(125, 2, 40.39816), -6967919.3622, 6.3622, 0.007625, -0.00003586]
TE = [dms(100, 27, 59.22059), 129597742.2758, -0.0202, 0.000009, 0.00000015]
PERI = [dms(102, 56, 14.42753), 1161.2283, 0.5327, -0.000138, 0.0]
PRECESS = 5029.0966  # "/cy, precession constant in J2000
PA = [0.0, 5029.0966, 1.1120, 0.000077, -0.00002353]  # accumulated precession (Laskar)

# Delaunay arguments: D = W1 - T + 180, l' = T - peri, l = W1 - W2, F = W1 - W3.
def _comb(a, b, c0=0.0):
    return [a[0] - b[0] + c0] + [a[k] - b[k] for k in range(1, 5)]


D = _comb(W1, TE, 180.0)
LP = _comb(TE, PERI)
L = _comb(W1, W2)
F = _comb(W1, W3)
DELAUNAY = [D, LP, L, F]

# Planetary mean longitudes (VSOP82, notice table F): degrees, "/cy. Earth: T.
PLANETS = [
    [dms(252, 15, 3.25986), 538101628.68898],
    [dms(181, 58, 47.28305), 210664136.43355],
    [TE[0], TE[1]],
    [dms(355, 25, 59.78866), 68905077.59284],
    [dms(34, 21, 5.34212), 10925660.42861],
    [dms(50, 4, 38.89694), 4399609.65932],
    [dms(314, 3, 18.01841), 1542481.19393],
    [dms(304, 20, 55.19575), 786550.32074],
]
ZETA = [W1[0], W1[1] + PRECESS]

# Corrections of the constants fitted to DE200/LE200 (notice sect. 7) and the main-problem
# amplitude corrections they induce.
AM = 0.074801329518
ALPHA = 0.002571881335
DTASM = 2.0 * ALPHA / (3.0 * AM)
NU = W1[1] / RAD  # rad/cy
DELNU = 0.55604 / RAD / NU
DELE = 0.01789 / RAD
DELG = -0.08066 / RAD
DELNP = -0.06424 / RAD / NU
DELEP = -0.12879 / RAD


def read(n):
    """Rows of file ELPn. The perturbation files are fixed-width (integers in 3 columns each,
    then phase, amplitude and period in 10 columns each) and their integers may touch."""
    rows = []
    with open(os.path.join(FOLDER, "ELP%d" % n)) as f:
        f.readline()
        for line in f:
            if not line.strip():
                continue
            if n <= 3:
                rows.append(line.split())
                continue
            nint = 11 if 10 <= n <= 21 else 5
            ints = [line[3 * i:3 * i + 3] for i in range(nint)]
            rest = line[3 * nint:]
            rows.append(ints + [rest[0:10], rest[10:20], rest[20:30]])
    return rows


def main_problem(coord):
    """(multipliers D l' l F, corrected amplitude) of ELP1/2/3; coord 0 lon, 1 lat, 2 dist.
    Longitude and latitude in arcseconds, distance in km."""
    out = []
    for r in read(coord + 1):
        i = [int(x) for x in r[:4]]
        a, b1, b2, b3, b4, b5, _b6 = [float(x) for x in r[4:11]]
        tgv = b1 + DTASM * b5
        if coord == 2:
            a = a - 2.0 * a * DELNU / 3.0
        x = a + tgv * (DELNP - AM * DELNU) + b2 * DELG + b3 * DELE + b4 * DELEP
        out.append((i, x))
    return out


def main_argument(i):
    """Polynomial of the argument (degrees, then "/cy^k) of a main-problem term."""
    p = [0.0] * 5
    for m, arg in zip(i, DELAUNAY):
        for k in range(5):
            p[k] += m * arg[k]
    return p


# Files of perturbations by coordinate and power of t.
PERTURBATION_FILES = {
    0: {0: [4, 10, 16, 22, 28, 31], 1: [7, 13, 19, 25], 2: [34]},
    1: {0: [5, 11, 17, 23, 29, 32], 1: [8, 14, 20, 26], 2: [35]},
    2: {0: [6, 12, 18, 24, 30, 33], 1: [9, 15, 21, 27], 2: [36]},
}


def perturbations(n):
    """Terms of file n as (amplitude, phase deg, rate "/cy) of A sin(phase + rate t); the
    argument is linear (the theory reduces these arguments to their linear parts)."""
    out = []
    for r in read(n):
        if 10 <= n <= 21:
            ints = [int(x) for x in r[:11]]
            phase, amp = float(r[11]), float(r[12])
            if n <= 15:  # Table 1: Me V T Ma J S U N, D l F
                planets, dl = ints[:8], [ints[8], 0, ints[9], ints[10]]
            else:  # Table 2: Me V T Ma J S U, D l' l F
                planets, dl = ints[:7] + [0], ints[7:11]
            c0 = phase
            c1 = 0.0
            for m, pl in zip(planets, PLANETS):
                c0 += m * pl[0]
                c1 += m * pl[1]
            for m, arg in zip(dl, DELAUNAY):
                c0 += m * arg[0]
                c1 += m * arg[1]
        else:
            ints = [int(x) for x in r[:5]]
            phase, amp = float(r[5]), float(r[6])
            c0, c1 = phase, 0.0
            for m, arg in zip(ints, [ZETA] + DELAUNAY):
                c0 += m * arg[0]
                c1 += m * arg[1]
        out.append((amp, c0, c1))
    return out


class Full:
    """The complete series, for checking the truncation."""

    def __init__(self):
        self.main = []
        for c in range(3):
            terms = main_problem(c)
            amp = np.array([x for _, x in terms])
            poly = np.array([main_argument(i) for i, _ in terms])
            self.main.append((amp, poly))
        self.pert = {}
        for c in range(3):
            for k, files in PERTURBATION_FILES[c].items():
                t = [x for n in files for x in perturbations(n)]
                self.pert[(c, k)] = np.array(t)

    def evaluate(self, jd):
        """(V + pA in degrees, U in degrees, r in km), mean ecliptic and equinox of date."""
        t = (np.atleast_1d(np.asarray(jd, dtype=float)) - 2451545.0) / 36525.0
        res = []
        for c in range(3):
            amp, poly = self.main[c]
            arg = poly[:, 0][None, :] + sum((poly[:, k][None, :] / 3600.0) * t[:, None] ** k for k in range(1, 5))
            arg = np.radians(arg)
            s = np.sum(amp[None, :] * (np.cos(arg) if c == 2 else np.sin(arg)), axis=1)
            for k in range(3):
                p = self.pert[(c, k)]
                a = np.radians(p[:, 1][None, :] + p[:, 2][None, :] / 3600.0 * t[:, None])
                s += t**k * np.sum(p[:, 0][None, :] * np.sin(a), axis=1)
            res.append(s)
        w1 = W1[0] + sum((W1[k] + PA[k]) / 3600.0 * t**k for k in range(1, 5))
        lon = w1 + res[0] / 3600.0
        lat = res[1] / 3600.0
        return np.mod(lon, 360.0), lat, res[2]
