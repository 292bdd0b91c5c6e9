"""The reductions the program itself applies to the planetary theories (IAU 1976 precession, IAU
1980 mean obliquity with Laskar's polynomial beyond two centuries, the FK5 correction of VSOP87),
so that generated data meet the program's own frames."""
import numpy as np

ARCSEC = 4.84813681109536e-6


def mean_obliquity(jd):
    T = (np.asarray(jd, dtype=float) - 2451545.0) / 36525.0
    U = T / 100.0
    iau = 84381.448 - 46.815 * T - 0.00059 * T**2 + 0.001813 * T**3
    lask = (84381.448 - 4680.93 * U - 1.55 * U**2 + 1999.25 * U**3 - 51.38 * U**4 - 249.67 * U**5
            - 39.05 * U**6 + 7.12 * U**7 + 27.87 * U**8 + 5.79 * U**9 + 2.45 * U**10)
    return np.where(np.abs(T) < 2, iau, lask) * ARCSEC


def precession_matrix(jd):
    """P (J2000 -> mean equator of date), shape (n, 3, 3), IAU 1976 (Lieske)."""
    T = (np.atleast_1d(np.asarray(jd, dtype=float)) - 2451545.0) / 36525.0
    zeta = (2306.2181 + (0.30188 + 0.017998 * T) * T) * T * ARCSEC
    z = (2306.2181 + (1.09468 + 0.018203 * T) * T) * T * ARCSEC
    th = (2004.3109 - (0.42665 + 0.041833 * T) * T) * T * ARCSEC
    cz, sz, cZ, sZ, ct, st = np.cos(zeta), np.sin(zeta), np.cos(z), np.sin(z), np.cos(th), np.sin(th)
    P = np.empty((len(T), 3, 3))
    P[:, 0, 0] = cz * cZ * ct - sz * sZ
    P[:, 0, 1] = -sz * cZ * ct - cz * sZ
    P[:, 0, 2] = -cZ * st
    P[:, 1, 0] = cz * sZ * ct + sz * cZ
    P[:, 1, 1] = -sz * sZ * ct + cz * cZ
    P[:, 1, 2] = -sZ * st
    P[:, 2, 0] = cz * st
    P[:, 2, 1] = -sz * st
    P[:, 2, 2] = ct
    return P


def ecliptic_of_date_to_j2000(lon, lat, r, jd):
    """Spherical ecliptic coordinates of date (mean ecliptic and equinox) to rectangular
    equatorial J2000, as the program does it: rotate by the mean obliquity, then precess back."""
    eps = mean_obliquity(jd)
    x = r * np.cos(lat) * np.cos(lon)
    y = r * np.cos(lat) * np.sin(lon)
    z = r * np.sin(lat)
    v = np.stack([x, y * np.cos(eps) - z * np.sin(eps), y * np.sin(eps) + z * np.cos(eps)], axis=-1)
    P = precession_matrix(jd)
    return np.einsum("nji,nj->ni", P, np.atleast_2d(v))


def j2000_to_ecliptic_of_date(v, jd):
    """Rectangular equatorial J2000 to (lon, lat, r) of the mean ecliptic and equinox of date."""
    P = precession_matrix(jd)
    w = np.einsum("nij,nj->ni", P, np.atleast_2d(v))
    eps = mean_obliquity(jd)
    y = w[:, 1] * np.cos(eps) + w[:, 2] * np.sin(eps)
    z = w[:, 2] * np.cos(eps) - w[:, 1] * np.sin(eps)
    r = np.linalg.norm(w, axis=1)
    return np.mod(np.arctan2(y, w[:, 0]), 2 * np.pi), np.arcsin(z / r), r
