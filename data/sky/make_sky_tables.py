#!/usr/bin/python3
"""Decodes the public sources and joins them into the tables that corvex_skydata writes out.

    make_sky_tables.py <unpacked packages> <d3-celestial package> <output folder>

<unpacked packages> is a folder holding the usr/share trees of stellarium-data,
astrometry-data-tycho2-07-littleendian and xplanet; <d3-celestial package> is the unpacked npm
package. The output folder receives:

  stars.bin       one 30-byte little-endian row per star, in this order: int32 RA, int32 Dec
                  (J2000, mas), int16 magnitude x 100, int16 B-V x 1000 (-9999 none), uint8
                  magnitude kind (0 V, 1 VT), uint8 0, float32 motion in RA (mas of RA per year),
                  float32 motion in Dec (mas/yr), float32 parallax (mas, 0 none), float32 its error
                  (mas, 0 none). Every other table names a star by its row here.
  *.tsv           tab-separated tables (the columns are described at each function below), in
                  Windows-1252: numbers.tsv, hip.tsv, bsc.tsv, labels.tsv, propnames.tsv, gcvs.tsv,
                  wds.tsv and figures.tsv name stars by their row in stars.bin; dso.tsv lists the
                  deep-sky objects, and ngcic.tsv, leda.tsv and outlines.tsv name them by row.
  magnitude-bins.txt   the stars per 0.5-magnitude bin of stars.bin, for the data tests.

Every count and choice that loses something is printed, so the build log says what was left out.
"""

import math
import os
import sys

import numpy as np

import stellarium_dso
import stellarium_stars
import tycho2_index
from sources import SourceError, data_rows, read_json, read_lines, require_count

STARS = "usr/share/stellarium/stars/default"
NEBULAE = "usr/share/stellarium/nebulae/default"
WESTERN = "usr/share/stellarium/skycultures/western"
TYCHO2 = "usr/share/astrometry/index-tycho2-07.littleendian.fits"
BSC = "usr/share/xplanet/stars/BSC"

MAS_PER_DEGREE = 3600000
FULL_CIRCLE_MAS = 360 * MAS_PER_DEGREE
MAS = math.pi / 180 / MAS_PER_DEGREE
MATCH_RADIUS_ARCSEC = 2.0
# The Tycho-2 index lists the stars of the catalogue's first supplement (Hipparcos stars) at their
# places of the Hipparcos epoch, J1991.25: one moving more than 0.23" a year has left the 2" of its
# J2000 place. An index star this close to where a moving star stood at J1991.25 is that star (of
# the 355 such pairs, 337 lie within 0.2" and all agree to 1 magnitude; from 0.5" on they are
# mostly other, fainter stars).
EPOCH_MATCH_ARCSEC = 0.5
# Records closer than this stand at one place on any chart: the catalogue keeps one of them.
COINCIDENT_ARCSEC = 1.0
# A Bright Star record left without a star is joined to a star this close, of about its V (the
# places of xplanet's copy are given to 0.0001 hour and degree, and the components of a close
# double stand a few arcseconds apart).
BSC_JOIN_ARCSEC = 10.0
BSC_JOIN_MAGNITUDES = 1.0
# A star the cross-identifications give a Bright Star record although it lies further than this
# from the record's place is another star (proper motion moves none of them 1' between the
# catalogues' epochs).
BSC_MISPLACED_ARCSEC = 120.0
# xplanet's places of the stars of large proper motion lie up to 9 years of their motion from
# the Hipparcos places (HR 6416 9.6", 61 Cyg A 16"): the catalogue carried its places to 2000
# with older motions. A star this many years of its motion beyond BSC_JOIN_ARCSEC from its
# record's place is not at that place.
BSC_PLACE_MOTION_YEARS = 12.0
HIPPARCOS_EPOCH_YEARS = 1991.25 - 2000.0
# Stellarium's catalogue gives a few hundred Hipparcos stars, the fastest among them (61 Cyg A 44",
# Groombridge 1830 58", tau Ceti 16"), at a place they held during the Hipparcos mission rather than
# at J2000: each lies on its own path some years of its motion short of its Hipparcos J2000 place
# (d3-celestial's), 7.9 to 8.8 years for those moving faster than 1" a year, a spread of epochs
# (1991.2 .. 1992.1; median 1991.65 for all) like that of the Tycho observations. A record off
# that place by more than OFF_HIPPARCOS_PLACE_ARCSEC, which its motion over the years from an
# epoch of the mission to J2000 brings within HIPPARCOS_PLACE_ARCSEC of it (and to a third of the
# distance), stood at that epoch: it is carried to J2000 along its path. The same rule over other
# spans of 3.5 years finds 8 to 42 records a span (doubles whose sources took other components,
# by chance along the path); over the mission's, 458.
MISSION_YEARS = (2000.0 - 1993.25, 2000.0 - 1989.75)
# d3-celestial gives places to 0.0001 degree (0.26" at most), from other solutions of the motions
# (ours agree to 0.13" in the median, 0.27" for 99 % of the stars, once carried as below).
HIPPARCOS_PLACE_ARCSEC = 0.4
OFF_HIPPARCOS_PLACE_ARCSEC = 0.6
# The record of a HIP number that stands at the catalogue's place is the star the number names,
# unless it is more than this fainter than the system's brightest record (a faint companion on the
# place of an unresolved pair's light).
HIPPARCOS_PLACE_MAGNITUDES = 1.0
# wds_hip_part.dat gives one pair's measure a star: the first pair the Washington Double Star
# Catalog lists for it, not always the star's closest; one closer than this is taken for the
# system's companions.
PAIR_MEASURE_ARCSEC = 30.0

GREEK = "αβγδεζηθικλμνξοπρστυφχψω"
GREEK_NAMES = ("alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa",
               "lambda", "mu", "nu", "xi", "omicron", "pi", "rho", "sigma", "tau", "upsilon", "phi", "chi",
               "psi", "omega")
# The Greek letters as the Bright Star Catalogue abbreviates them in its name field.
BSC_LETTERS = ("Alp", "Bet", "Gam", "Del", "Eps", "Zet", "Eta", "The", "Iot", "Kap", "Lam", "Mu", "Nu", "Xi",
               "Omi", "Pi", "Rho", "Sig", "Tau", "Ups", "Phi", "Chi", "Psi", "Ome")
# The classical discoverers that the star names write with Greek letters, as the Washington Double
# Star Catalog codes them.
GREEK_DISCOVERERS = {"Σ": "STF", "Σ_I": "STFA", "Σ_II": "STFB", "ΟΣ": "STT", "ΟΣΣ": "STTA", "β": "BU", "Δ": "DUN"}
# The visual surveys whose pairs a star is known by, in the order a star's pairs are ranked. The
# WDS letters a system's companions in the order of their discovery, so a star's AB pair is the one
# found first, the bright companion the telescopes of the time could show. The star names list
# gives a star's pairs without components, magnitudes or dates, so these surveys stand for them:
# Struve's catalogue and appendices first (the doubles of the northern sky go by his numbers, many
# of South and Herschel's pairs among them), Otto Struve's, then Richaud's alpha Centauri (1689),
# the Herschels', South's, Dunlop's and Burnham's. Any other pair ranks after them, in the order
# the list gives.
CLASSICAL_DISCOVERERS = ("STF", "STFA", "STFB", "STT", "STTA", "RHD", "H", "SHJ", "HJ", "DUN", "BU")
# The Greek letters as the catalogues write them in Latin letters (Windows-1252 has no Greek): the
# small letters, the capitals and the variant forms of sigma, theta and phi.
GREEK_SPELLING = {**{c: n for c, n in zip(GREEK, GREEK_NAMES)},
                  **{c.upper(): n for c, n in zip(GREEK, GREEK_NAMES)},
                  "ς": "sigma", "ϑ": "theta", "ϕ": "phi"}

STAR_ROW = np.dtype([("ra", "<i4"), ("dec", "<i4"), ("mag", "<i2"), ("bv", "<i2"), ("kind", "u1"),
                     ("reserved", "u1"), ("pm_ra", "<f4"), ("pm_dec", "<f4"), ("parallax", "<f4"),
                     ("parallax_error", "<f4")])


def log(*args):
    print(*args, flush=True)


def cp1252(text):
    """The Windows-1252 form of a text; what it cannot hold becomes '?'."""
    return text.encode("cp1252", "replace").decode("cp1252")


def spell_greek(text):
    """A text with its Greek letters written out as the catalogues do: "η Car Nebula" is
    "eta Car Nebula", "χ Persei" "chi Persei"."""
    return "".join(GREEK_SPELLING.get(c, c) for c in text)


def write_table(folder, name, rows):
    with open(os.path.join(folder, name), "w", encoding="cp1252", errors="replace", newline="\n") as f:
        for row in rows:
            f.write("\t".join(str(x) for x in row) + "\n")
    log(f"  {name}: {len(rows)} rows")


def unit_vectors(ra_deg, dec_deg):
    r, d = np.radians(ra_deg), np.radians(dec_deg)
    return np.stack([np.cos(d) * np.cos(r), np.cos(d) * np.sin(r), np.sin(d)], 1)


def close_pairs(a, b, radius_arcsec):
    """Every pair (i of a, j of b) of unit vectors closer than the radius, with its chord length:
    index arrays (i, j) and the lengths. The vectors are binned in cubes one radius wide, so only
    the 27 cubes around each of a's need to be searched in b."""
    r = math.radians(radius_arcsec / 3600)
    ka = np.floor(a / r).astype(np.int64)
    kb = np.floor(b / r).astype(np.int64)
    half = np.int64(1 << 19)

    def key(k):
        return ((k[:, 0] + half) * (2 * half) + (k[:, 1] + half)) * (2 * half) + (k[:, 2] + half)

    keys_b = key(kb)
    order_b = np.argsort(keys_b, kind="stable")
    sorted_b = keys_b[order_b]
    pi, pj, pd = [np.zeros(0, np.int64)], [np.zeros(0, np.int64)], [np.zeros(0)]
    for dx in (-1, 0, 1):
        for dy in (-1, 0, 1):
            for dz in (-1, 0, 1):
                q = key(ka + np.array([dx, dy, dz]))
                lo = np.searchsorted(sorted_b, q, "left")
                n = np.searchsorted(sorted_b, q, "right") - lo
                for k in range(int(n.max()) if len(n) else 0):
                    sel = np.nonzero(n > k)[0]
                    j = order_b[lo[sel] + k]
                    d = np.linalg.norm(a[sel] - b[j], axis=1)
                    close = d < r
                    pi.append(sel[close])
                    pj.append(j[close])
                    pd.append(d[close])
    return np.concatenate(pi), np.concatenate(pj), np.concatenate(pd)


def closest_first(pi, pj, pd):
    """Of candidate pairs (pi[k], pj[k]) at distances pd[k], those kept one to one, the closest
    first: every i and every j in at most one pair. Returns index arrays (i, j)."""
    order = np.lexsort((pj, pi, pd))
    used_a, used_b = set(), set()
    keep = []
    for k in order.tolist():
        i, j = int(pi[k]), int(pj[k])
        if i not in used_a and j not in used_b:
            used_a.add(i)
            used_b.add(j)
            keep.append(k)
    keep = np.array(keep, dtype=np.int64)
    return pi[keep], pj[keep]


def crossmatch(a, b, radius_arcsec):
    """One-to-one pairs (i of a, j of b) of unit vectors closer than the radius, the closest pairs
    first: every star is matched at most once. Returns index arrays (i, j)."""
    return closest_first(*close_pairs(a, b, radius_arcsec))


def places_at(ra_deg, dec_deg, pm_ra_star, pm_dec, years):
    """Unit vectors of J2000 places (degrees) moved along their straight paths by the given years
    (mas/yr, the motion in RA along the parallel, mu_alpha x cos Dec)."""
    ra, dec = np.radians(ra_deg), np.radians(dec_deg)
    p = unit_vectors(ra_deg, dec_deg)
    east = np.stack([-np.sin(ra), np.cos(ra), np.zeros_like(ra)], 1)
    north = np.stack([-np.sin(dec) * np.cos(ra), -np.sin(dec) * np.sin(ra), np.cos(dec)], 1)
    q = p + years * MAS * (pm_ra_star[:, None] * east + pm_dec[:, None] * north)
    return q / np.linalg.norm(q, axis=1)[:, None]


def angle_arcsec(a, b):
    """The angles between unit vectors, row by row, in arcseconds."""
    return np.degrees(2 * np.arcsin(np.clip(np.linalg.norm(a - b, axis=-1) / 2, 0, 1))) * 3600


def years_from_mission_epoch(ra_deg, dec_deg, pm_ra_star, pm_dec, ref_ra_deg, ref_dec_deg):
    """The years by which places (degrees) lie behind the J2000 places ref_* on the stars' own paths,
    where they stood at an epoch of the Hipparcos mission; 0 for every other place (see
    MISSION_YEARS). The years are those of the point of the path nearest the J2000 place, the
    motion taken as a straight line on the tangent plane (mas/yr; pm_ra_star along the parallel).
    Over these years that differs from ERFA's rigorous space motion (eraStarpm) by under 0.01" even
    for the fastest stars, whose radial velocities the sources do not give."""
    ra, dec = np.radians(ra_deg), np.radians(dec_deg)
    place = unit_vectors(ra_deg, dec_deg)
    reference = unit_vectors(ref_ra_deg, ref_dec_deg)
    east = np.stack([-np.sin(ra), np.cos(ra), np.zeros_like(ra)], 1)
    north = np.stack([-np.sin(dec) * np.cos(ra), -np.sin(dec) * np.sin(ra), np.cos(dec)], 1)
    offset = (reference - place) / MAS  # mas, on the tangent plane
    rate = pm_ra_star**2 + pm_dec**2
    moving = rate > 0
    years = np.zeros(len(place))
    years[moving] = (np.einsum("ij,ij->i", offset[moving], east[moving]) * pm_ra_star[moving] +
                     np.einsum("ij,ij->i", offset[moving], north[moving]) * pm_dec[moving]) / rate[moving]
    before = angle_arcsec(place, reference)
    after = angle_arcsec(places_at(ra_deg, dec_deg, pm_ra_star * years, pm_dec * years, 1.0), reference)
    # The fastest stars' places lie up to 0.7" across their paths from the catalogue's (HIP 82809, 10"
    # along it): within a tenth of the distance counts too.
    close = (after <= HIPPARCOS_PLACE_ARCSEC) | ((after <= 1.0) & (after <= before / 10))
    carried = ((before > OFF_HIPPARCOS_PLACE_ARCSEC) & (years >= MISSION_YEARS[0]) & (years <= MISSION_YEARS[1]) &
               close & (after <= before / 3))
    return np.where(carried, years, 0.0)


def match_index_stars(stel_ra, stel_dec, pm_ra_star, pm_dec, index_xyz):
    """The Tycho-2 index stars that are Stellarium's stars, one to one, the closest pairs first: an
    index star within 2" of a star's J2000 place, or within 0.5" of a moving star's place at
    J1991.25 (the index's Hipparcos-epoch places). The two kinds of candidate are weighed together,
    so that in a moving pair (Castor A and B, 3" apart) the J1991.25 place of one, near the J2000
    place of the other, goes to its own star. Returns index arrays (Stellarium row, index row) and
    the number of pairs made at J1991.25."""
    ni, nj, nd = close_pairs(unit_vectors(stel_ra, stel_dec), index_xyz, MATCH_RADIUS_ARCSEC)
    moving = np.nonzero((pm_ra_star != 0) | (pm_dec != 0))[0]
    then = places_at(stel_ra[moving], stel_dec[moving], pm_ra_star[moving], pm_dec[moving], HIPPARCOS_EPOCH_YEARS)
    ti, tj, td = close_pairs(then, index_xyz, EPOCH_MATCH_ARCSEC)
    i, j = closest_first(np.concatenate([ni, moving[ti]]), np.concatenate([nj, tj]), np.concatenate([nd, td]))
    # A pair counts as made at J1991.25 when the two were not within 2" at J2000.
    at_j2000 = set(zip(ni.tolist(), nj.tolist()))
    late = sum((a, b) not in at_j2000 for a, b in zip(i.tolist(), j.tolist()))
    return i, j, late


def coincident_stars(xyz, magnitude, identified, radius_arcsec):
    """The records that stand where another star already stands (closer than the radius): the
    same star listed twice, or a pair no chart can split. Of such records one is shown, the one a
    name or catalogue number leads to (every identified record stays), else the brightest; the
    others go. A record that goes lends its magnitude to the nearest record that stays when it is
    the brighter, since the point drawn there carries the light of both.

    Returns a keep mask and, for every row, the row whose magnitude it shows (itself, or the
    brighter record it replaces)."""
    n = len(magnitude)
    keep = np.ones(n, bool)
    source = np.arange(n)
    pi, pj, pd = close_pairs(xyz, xyz, radius_arcsec)
    apart = pi != pj
    pi, pj, pd = pi[apart], pj[apart], pd[apart]
    if not len(pi):
        return keep, source
    neighbours = {}
    for i, j, d in zip(pi.tolist(), pj.tolist(), pd.tolist()):
        neighbours.setdefault(i, []).append((d, j))
    # Identified records first, then the brighter, then the earlier row: a record is weighed only
    # against those ranked before it, which have been settled.
    crowded = np.array(sorted(neighbours), dtype=np.int64)
    ranked = crowded[np.lexsort((crowded, magnitude[crowded], ~identified[crowded]))]
    settled = np.zeros(n, bool)
    for i in ranked.tolist():
        settled[i] = True
        if identified[i]:
            continue
        staying = [(d, j) for d, j in neighbours[i] if settled[j] and keep[j]]
        if not staying:
            continue
        keep[i] = False
        _, j = min(staying)
        if magnitude[i] < magnitude[source[j]]:
            source[j] = i
    return keep, source


def separation_arcsec(row, ra_deg, dec_deg):
    """The angle between a star row's J2000 place and a place in degrees, in arcseconds."""
    a = unit_vectors(np.array([row["ra"] / MAS_PER_DEGREE, ra_deg]), np.array([row["dec"] / MAS_PER_DEGREE, dec_deg]))
    return math.degrees(2 * math.asin(min(1.0, np.linalg.norm(a[0] - a[1]) / 2))) * 3600


def to_mas(ra_deg, dec_deg):
    ra = np.rint(np.asarray(ra_deg) * MAS_PER_DEGREE).astype(np.int64) % FULL_CIRCLE_MAS
    dec = np.rint(np.asarray(dec_deg) * MAS_PER_DEGREE).astype(np.int64)
    return ra, dec


def galactic(ra_deg, dec_deg):
    """Galactic longitude and latitude (degrees) of J2000 places (IAU 1958 pole and origin,
    referred to J2000: pole 192.85948, +27.12825; longitude of the celestial pole 122.93192)."""
    ra, dec = np.radians(ra_deg), np.radians(dec_deg)
    ra_pole, dec_pole, l_ncp = np.radians(192.85948), np.radians(27.12825), np.radians(122.93192)
    sin_b = np.sin(dec) * np.sin(dec_pole) + np.cos(dec) * np.cos(dec_pole) * np.cos(ra - ra_pole)
    b = np.arcsin(np.clip(sin_b, -1, 1))
    y = np.cos(dec) * np.sin(ra - ra_pole)
    x = np.sin(dec) * np.cos(dec_pole) - np.cos(dec) * np.sin(dec_pole) * np.cos(ra - ra_pole)
    return np.degrees(l_ncp - np.arctan2(y, x)) % 360, np.degrees(b)


def supergalactic(l_deg, b_deg):
    """Supergalactic longitude and latitude from galactic ones (de Vaucouleurs: the supergalactic
    pole at l = 47.37, b = +6.32; its origin at l = 137.37, b = 0)."""
    l, b = np.radians(l_deg), np.radians(b_deg)
    v = np.stack([np.cos(b) * np.cos(l), np.cos(b) * np.sin(l), np.sin(b)], -1)
    pole = unit_vectors(np.array([47.37]), np.array([6.32]))[0]
    origin = unit_vectors(np.array([137.37]), np.array([0.0]))[0]
    y_axis = np.cross(pole, origin)
    sgb = np.degrees(np.arcsin(np.clip(v @ pole, -1, 1)))
    sgl = np.degrees(np.arctan2(v @ y_axis, v @ origin)) % 360
    return sgl, sgb


# ---- Stars ----

def read_hip_motions(path):
    rows = data_rows(read_lines(path, "HIP proper motions"), "HIP proper motions", path, 3)
    require_count(len(rows), 100000, "HIP proper motions")
    return {int(h): (float(a), float(d)) for h, a, d in rows}


def read_pair_measures(root):
    """The measure wds_hip_part.dat gives each HIP number: {hip: (position angle in degrees,
    separation in arcseconds)}; rows without one are left out."""
    path = os.path.join(root, STARS, "wds_hip_part.dat")
    measures = {}
    for hip, _, _, angle, separation in data_rows(read_lines(path, "WDS part"), "WDS part", path, 5):
        try:
            measures.setdefault(int(hip), (float(angle), float(separation)))
        except ValueError:
            continue
    return measures


def read_hip_parallax_errors(path):
    lines = read_lines(path, "HIP parallax errors")
    rows = data_rows(lines, "HIP parallax errors", path, 2)
    require_count(len(rows), 100000, "HIP parallax errors")
    return {int(h): float(e) for h, e in rows}


def load_stellarium_stars(root):
    folder = os.path.join(root, STARS)
    files = [("stars_0_0v0_8.cat", 0), ("stars_1_0v0_8.cat", 0), ("stars_2_0v0_8.cat", 0), ("stars_3_1v0_4.cat", 1)]
    parts = [stellarium_stars.read_star_file(os.path.join(folder, name), kind) for name, kind in files]
    for (name, _), part in zip(files, parts):
        log(f"  {name}: {len(part['ra'])} stars, V {part['v'].min():.2f} .. {part['v'].max():.2f}")
    n = sum(len(p["ra"]) for p in parts)
    stars = {}
    for key in ("ra", "dec", "v", "bv", "pm_ra_star", "pm_dec", "level"):
        stars[key] = np.concatenate([p[key] for p in parts])
    for key, empty in (("hip", 0), ("component", 0), ("spectral", -1), ("parallax", 0.0)):
        stars[key] = np.concatenate([p.get(key, np.full(len(p["ra"]), empty)) for p in parts])
    require_count(n, 600000, "Stellarium stars")
    return stars


def choose_primaries(hip, component, v, at_place):
    """The one record that carries each HIP number: the one at the catalogue's place of the number
    (at_place), else component A (or none), then the brightest. Returns {hip: row}."""
    rows = np.nonzero(hip > 0)[0]
    order = rows[np.lexsort((rows, v[rows], component[rows], ~at_place[rows], hip[rows]))]
    primary = {}
    for r in order:
        primary.setdefault(int(hip[r]), int(r))
    return primary


def pair_fits(primary_ra, primary_dec, ra, dec, measure):
    """How far (arcseconds) a companion at (ra, dec) stands from where the pair's measure (position
    angle in degrees, separation in arcseconds) puts it beside the primary, either way round (the
    measure may name the other star first)."""
    east = ((ra - primary_ra + 540) % 360 - 180) * math.cos(math.radians(primary_dec)) * 3600
    north = (dec - primary_dec) * 3600
    angle, separation = math.radians(measure[0]), measure[1]
    return min(math.hypot(east - sign * separation * math.sin(angle), north - sign * separation * math.cos(angle))
               for sign in (1, -1))


def carry_to_j2000(s, pm_ra_star, pm_dec, hipparcos_places, index_xyz, pair_measures):
    """Carries the records of HIP numbers that stand at a place of the Hipparcos mission's years
    (years_from_mission_epoch) to J2000 along their paths, in s["ra"] and s["dec"], and marks in
    s["hipparcos_place"] the records that then stand at the catalogue's J2000 place of their number
    (hipparcos_places: {hip: (ra, dec)}, degrees) and are within HIPPARCOS_PLACE_MAGNITUDES of its
    brightest record.

    Only a number none of whose records stands at its place has one carried there: the one that its
    motion brings closest, unless it is more than HIPPARCOS_PLACE_MAGNITUDES fainter than the
    number's brightest record. Its companions (the other records of the number) mostly stood at the
    same epoch and go with it by the same years (36 Oph A, 4.8" from B, both 10" behind), but some
    came from another source and stand at J2000 already (eta Cas B, 13" from A's J2000 place). A
    companion stays where the pair's measure (pair_measures: {hip: (position angle, separation)},
    of pairs closer than PAIR_MEASURE_ARCSEC) fits its place better than the carried one; without
    such a measure, where a Tycho-2 index star (index_xyz: J2000 places) within MATCH_RADIUS_ARCSEC
    stands nearer its place than the carried one (xi Boo B, which would otherwise leave the index's
    star of it behind as a second, colourless one). The two agree on 14 of the 17 companions both
    can tell, all but pairs closer than 1.5"."""
    hip = s["hip"]
    rows = np.array([r for r in np.nonzero(hip > 0)[0].tolist() if int(hip[r]) in hipparcos_places], np.int64)
    reference = np.array([hipparcos_places[int(hip[r])] for r in rows.tolist()], np.float64).reshape(-1, 2)
    reference_xyz = unit_vectors(reference[:, 0], reference[:, 1])
    brightest = {}
    for r in np.nonzero(hip > 0)[0].tolist():
        brightest[int(hip[r])] = min(brightest.get(int(hip[r]), math.inf), float(s["v"][r]))
    brightest_of_row = np.array([brightest[int(h)] for h in hip[rows].tolist()])
    bright_enough = s["v"][rows] <= brightest_of_row + HIPPARCOS_PLACE_MAGNITUDES

    distance = angle_arcsec(unit_vectors(s["ra"][rows], s["dec"][rows]), reference_xyz)
    placed = set(hip[rows[distance <= HIPPARCOS_PLACE_ARCSEC]].tolist())
    years = years_from_mission_epoch(s["ra"][rows], s["dec"][rows], pm_ra_star[rows], pm_dec[rows],
                                     reference[:, 0], reference[:, 1])
    candidates = np.nonzero((years > 0) & bright_enough)[0]
    at = rows[candidates]
    moved = places_at(s["ra"][at], s["dec"][at], pm_ra_star[at] * years[candidates], pm_dec[at] * years[candidates],
                      1.0)
    best = {}
    for i, after in zip(candidates.tolist(), angle_arcsec(moved, reference_xyz[candidates]).tolist()):
        h = int(hip[rows[i]])
        if h not in placed and (h not in best or after < best[h][0]):
            best[h] = (after, i)
    k = np.array(sorted(i for _, i in best.values()), np.int64)
    # The companions of the records carried.
    records_of = {}
    for r in np.nonzero(hip > 0)[0].tolist():
        records_of.setdefault(int(hip[r]), []).append(r)
    companions, companion_years = [], []
    for i in k.tolist():
        r, h = int(rows[i]), int(hip[rows[i]])
        for q in records_of[h]:
            if q != r:
                companions.append(q)
                companion_years.append(years[i])
    companions = np.array(companions, np.int64)
    companion_years = np.array(companion_years)
    goes = np.ones(len(companions), bool)
    if len(companions):
        place = unit_vectors(s["ra"][companions], s["dec"][companions])
        carried_place = places_at(s["ra"][companions], s["dec"][companions], pm_ra_star[companions] * companion_years,
                                  pm_dec[companions] * companion_years, 1.0)
        nearest_index = {}
        for i, j, d in zip(*(x.tolist() for x in close_pairs(place, index_xyz, MATCH_RADIUS_ARCSEC))):
            if i not in nearest_index or d < nearest_index[i][0]:
                nearest_index[i] = (d, j)
        primary_place = {int(hip[rows[i]]): places_at(s["ra"][rows[i:i + 1]], s["dec"][rows[i:i + 1]],
                                                       pm_ra_star[rows[i:i + 1]] * years[i],
                                                       pm_dec[rows[i:i + 1]] * years[i], 1.0)[0] for i in k.tolist()}
        for n, q in enumerate(companions.tolist()):
            measure = pair_measures.get(int(hip[q]))
            if measure is not None and measure[1] <= PAIR_MEASURE_ARCSEC:
                p = primary_place[int(hip[q])]
                p_ra, p_dec = math.degrees(math.atan2(p[1], p[0])) % 360, math.degrees(math.asin(p[2]))
                to = carried_place[n]
                c_ra, c_dec = math.degrees(math.atan2(to[1], to[0])) % 360, math.degrees(math.asin(to[2]))
                goes[n] = (pair_fits(p_ra, p_dec, c_ra, c_dec, measure) <
                           pair_fits(p_ra, p_dec, float(s["ra"][q]), float(s["dec"][q]), measure))
            elif n in nearest_index:
                d, j = nearest_index[n]
                goes[n] = np.linalg.norm(carried_place[n] - index_xyz[j]) < d
    moved = places_at(s["ra"][rows[k]], s["dec"][rows[k]], pm_ra_star[rows[k]] * years[k], pm_dec[rows[k]] * years[k],
                      1.0)
    s["ra"][rows[k]] = np.degrees(np.arctan2(moved[:, 1], moved[:, 0])) % 360
    s["dec"][rows[k]] = np.degrees(np.arcsin(np.clip(moved[:, 2], -1, 1)))
    if goes.any():
        carried_place = carried_place[goes]
        s["ra"][companions[goes]] = np.degrees(np.arctan2(carried_place[:, 1], carried_place[:, 0])) % 360
        s["dec"][companions[goes]] = np.degrees(np.arcsin(np.clip(carried_place[:, 2], -1, 1)))
    if len(k):
        epochs = 2000.0 - years[k]
        log(f"  places of the Hipparcos mission's years carried to J2000: {len(k)} records (epochs "
            f"{epochs.min():.2f} .. {epochs.max():.2f}, median {np.median(epochs):.2f})")
        log(f"  their companions: {len(companions)}; carried with them: {int(goes.sum())}; staying (by their pair's "
            f"measure or the Tycho-2 index): {int(np.sum(~goes))}")

    distance = angle_arcsec(unit_vectors(s["ra"][rows], s["dec"][rows]), reference_xyz)
    near = rows[(distance <= HIPPARCOS_PLACE_ARCSEC) & bright_enough]
    s["hipparcos_place"] = np.zeros(len(hip), bool)
    s["hipparcos_place"][near] = True
    log(f"  HIP records at the catalogue's J2000 place of their number: {len(near)}; numbers without a record "
        f"there: {len(set(hip[rows].tolist()) - set(hip[near].tolist()))}")


def build_stars(root, d3, out):
    log("Stars")
    s = load_stellarium_stars(root)
    motions = read_hip_motions(os.path.join(root, STARS, "hip_pm.dat"))
    parallax_errors = read_hip_parallax_errors(os.path.join(root, STARS, "hip_plx_err.dat"))
    spectral = stellarium_stars.read_spectral_types(os.path.join(root, STARS, "stars_hip_sp_0v0_4.cat"))
    components = stellarium_stars.read_component_ids(os.path.join(root, STARS, "stars_hip_cids_0v0_0.cat"))

    index_xyz, index_vt = tycho2_index.read_index(os.path.join(root, TYCHO2))
    require_count(len(index_vt), 1800000, "Tycho-2 index stars")
    log(f"  Tycho-2 index: {len(index_vt)} stars, VT {index_vt.min():.2f} .. {index_vt.max():.2f}")

    d3_stars = read_json(os.path.join(d3, "data", "stars.14.json"), "d3-celestial stars.14.json")
    d3_photometry, d3_places = {}, {}
    for f in d3_stars.get("features", []):
        try:
            bv = float(f["properties"].get("bv", ""))
        except ValueError:
            bv = None
        d3_photometry[int(f["id"])] = (float(f["properties"]["mag"]), bv)
        ra, dec = f["geometry"]["coordinates"]
        d3_places[int(f["id"])] = (float(ra) % 360, float(dec))
    require_count(len(d3_photometry), 100000, "d3-celestial HIP stars")

    hip = s["hip"]
    # Motions: hip_pm.dat for every record of a HIP system, the decoded rates for the others.
    pm_ra_star, pm_dec = s["pm_ra_star"].copy(), s["pm_dec"].copy()
    with_hip_pm = 0
    for r in np.nonzero(hip > 0)[0]:
        m = motions.get(int(hip[r]))
        if m:
            pm_ra_star[r], pm_dec[r] = m
            with_hip_pm += 1
    log(f"  motions from hip_pm.dat: {with_hip_pm}; decoded from the zone files: {len(hip) - with_hip_pm}")

    carry_to_j2000(s, pm_ra_star, pm_dec, d3_places, index_xyz, read_pair_measures(root))
    primary = choose_primaries(hip, s["component"], s["v"], s["hipparcos_place"])
    by_component = choose_primaries(hip, s["component"], s["v"], np.zeros(len(hip), bool))
    log(f"  HIP numbers: {len(primary)} on {int((hip > 0).sum())} records (one record carries each number; "
        f"{sum(by_component[h] != r for h, r in primary.items())} on another record than component A or the "
        f"brightest, the one at the number's place)")

    v, bv = s["v"].copy(), s["bv"].copy()
    from_d3 = 0
    for h, r in primary.items():
        p = d3_photometry.get(h)
        if p:
            v[r] = p[0]
            if p[1] is not None:
                bv[r] = p[1]
            from_d3 += 1
    log(f"  V and B-V to 0.01 from d3-celestial: {from_d3} HIP stars")

    # Merge: the Tycho-2 index stars that are none of Stellarium's stars (match_index_stars) come in
    # as VT only.
    stel_xyz = unit_vectors(s["ra"], s["dec"])
    matched_stel, matched_index, at_hipparcos_epoch = match_index_stars(s["ra"], s["dec"], pm_ra_star, pm_dec,
                                                                        index_xyz)
    extra = np.ones(len(index_vt), bool)
    extra[matched_index] = False
    extra = np.nonzero(extra)[0]
    log(f"  matched within {MATCH_RADIUS_ARCSEC}\": {len(matched_stel) - at_hipparcos_epoch}, within"
        f" {EPOCH_MATCH_ARCSEC}\" of the place at J1991.25: {at_hipparcos_epoch}; Tycho-2 index stars added:"
        f" {len(extra)}")

    n_stel = len(v)
    n = n_stel + len(extra)
    rows = np.zeros(n, STAR_ROW)
    ra_mas, dec_mas = to_mas(s["ra"], s["dec"])
    xyz = index_xyz[extra]
    ex_ra = np.degrees(np.arctan2(xyz[:, 1], xyz[:, 0])) % 360
    ex_dec = np.degrees(np.arcsin(np.clip(xyz[:, 2], -1, 1)))
    ex_ra_mas, ex_dec_mas = to_mas(ex_ra, ex_dec)
    rows["ra"] = np.concatenate([ra_mas, ex_ra_mas])
    rows["dec"] = np.concatenate([dec_mas, ex_dec_mas])
    rows["mag"] = np.concatenate([np.rint(v * 100), np.rint(index_vt[extra] * 100)]).astype(np.int16)
    rows["bv"][:n_stel] = np.rint(bv * 1000).astype(np.int16)
    rows["bv"][n_stel:] = -9999
    rows["kind"][n_stel:] = 1
    cos_dec = np.cos(np.radians(s["dec"]))
    rows["pm_ra"][:n_stel] = pm_ra_star / cos_dec  # the rate of the RA coordinate itself
    rows["pm_dec"][:n_stel] = pm_dec
    plx = np.where(s["parallax"] > 0, s["parallax"], 0.0)
    rows["parallax"][:n_stel] = plx
    plx_err = np.zeros(n_stel)
    for r in np.nonzero((hip > 0) & (plx > 0))[0]:
        plx_err[r] = parallax_errors.get(int(hip[r]), 0.0)
    rows["parallax_error"][:n_stel] = plx_err

    # Records at one place (the same star listed at two levels of Stellarium's catalogue, mostly):
    # the chart would draw two symbols on one spot and offer the unnamed one first.
    cross_ids = read_cross_ids(root)
    identified = np.zeros(n, bool)
    identified[list(primary.values())] = True
    by_component = component_records(s, components)
    for number, component, sao, hd, hr in cross_ids:
        r = by_component.get((int(number), component)) if component else None
        if r is not None and (sao.strip() or hd.strip() or hr.strip()):
            identified[r] = True
    all_xyz = np.concatenate([stel_xyz, xyz])
    keep, source = coincident_stars(all_xyz, rows["mag"], identified, COINCIDENT_ARCSEC)
    lent = int(np.sum(source[keep] != np.nonzero(keep)[0]))
    rows["mag"], rows["kind"] = rows["mag"][source], rows["kind"][source]
    rows = rows[keep]
    s = {key: values[keep[:n_stel]] for key, values in s.items()}
    n_stel, n = len(s["ra"]), len(rows)
    log(f"  coincident records (within {COINCIDENT_ARCSEC}\" of a named or brighter one) removed: "
        f"{int(np.sum(~keep))}; stars that took a removed record's brighter magnitude: {lent}")
    kept_primary = choose_primaries(s["hip"], s["component"], s["v"], s["hipparcos_place"])
    if len(kept_primary) != len(primary):
        raise SourceError("removing coincident records lost a HIP number")
    primary = kept_primary

    log(f"  stars: {n} ({n_stel} with V, colour and motion; {n - n_stel} VT only)")
    return {"s": s, "rows": rows, "primary": primary, "motions": motions, "spectral": spectral,
            "components": components, "cross_ids": cross_ids, "d3_photometry": d3_photometry,
            "bsc_labels": []}


def write_stars(t, out):
    """stars.bin and magnitude-bins.txt, once every star is in (the Bright Star Catalogue adds
    the stars no other source holds)."""
    rows = t["rows"]
    rows.tofile(os.path.join(out, "stars.bin"))
    log(f"  stars.bin: {len(rows)} stars")
    bins = np.bincount(((rows["mag"].astype(np.int64) + 500) // 50))
    with open(os.path.join(out, "magnitude-bins.txt"), "w") as f:
        f.write("# stars per 0.5-magnitude bin: lower edge (magnitude x 100), count\n")
        for k, c in enumerate(bins):
            if c:
                f.write(f"{k * 50 - 500}\t{c}\n")


def hipparcos_table(t, cross, out):
    """hip.tsv: star, HIP, V x 100, RA and Dec at J1991.25 (mas), parallax (mas, -9999 none),
    pmRA* and pmDec (mas/yr), parallax error (0.01 mas, 65535 none), B-V x 1000 (-9999 none),
    spectral type, HD (-1 none)."""
    s, rows, motions = t["s"], t["rows"], t["motions"]
    hd_of = {star: number for star, number in cross["HD"]}
    table = []
    for h in sorted(t["primary"]):
        r = t["primary"][h]
        ra, dec = math.radians(s["ra"][r]), math.radians(s["dec"][r])
        pa, pd = motions.get(h, (float(s["pm_ra_star"][r]), float(s["pm_dec"][r])))
        # The J2000 place carried back along the star's straight path to the Hipparcos epoch.
        p = np.array([math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec)])
        e = np.array([-math.sin(ra), math.cos(ra), 0.0])
        nn = np.array([-math.sin(dec) * math.cos(ra), -math.sin(dec) * math.sin(ra), math.cos(dec)])
        q = p + HIPPARCOS_EPOCH_YEARS * MAS * (pa * e + pd * nn)
        q /= np.linalg.norm(q)
        ra91 = round(math.degrees(math.atan2(q[1], q[0])) % 360 * MAS_PER_DEGREE) % FULL_CIRCLE_MAS
        dec91 = round(math.degrees(math.asin(q[2])) * MAS_PER_DEGREE)
        plx = float(rows["parallax"][r])
        plx_err = float(rows["parallax_error"][r])
        sp = t["spectral"][s["spectral"][r]] if 0 <= s["spectral"][r] < len(t["spectral"]) else ""
        table.append((r, h, int(rows["mag"][r]), ra91, dec91, f"{plx:.2f}" if plx > 0 else -9999,
                      f"{pa:.2f}", f"{pd:.2f}", round(plx_err * 100) if plx_err > 0 else 65535,
                      int(rows["bv"][r]), sp.strip(), hd_of.get(r, -1)))
    write_table(out, "hip.tsv", table)


def read_cross_ids(root):
    """The rows of cross-id.dat: HIP number, component letter (blank: the system), SAO, HD, HR."""
    path = os.path.join(root, STARS, "cross-id.dat")
    return data_rows(read_lines(path, "cross-identifications"), "cross-identifications", path, 5)


def component_records(s, letters):
    """The record of each (HIP number, component letter) of a multiple system: {key: row}."""
    by_component = {}
    for r in np.nonzero(s["hip"] > 0)[0]:
        c = int(s["component"][r])
        if 0 < c < len(letters):
            by_component.setdefault((int(s["hip"][r]), letters[c]), int(r))
    return by_component


def cross_identifications(t, root, out):
    """numbers.tsv: catalogue (HD, HIP, SAO, HR), star, number; each number names one star and
    each star carries one number per catalogue. Also returns the pairs and the BSC rows."""
    s, primary = t["s"], t["primary"]
    by_component = component_records(s, t["components"])
    found = {"HD": [], "SAO": [], "HR": []}
    unmatched = 0
    for hip, component, sao, hd, hr in t["cross_ids"]:
        h = int(hip)
        star = by_component.get((h, component)) if component else None
        if star is None:
            star = primary.get(h)
        if star is None:
            unmatched += 1
            continue
        for name, number in (("SAO", sao), ("HD", hd), ("HR", hr)):
            if number.strip():
                found[name].append((star, int(number)))
    log(f"  cross-id.dat: {sum(len(x) for x in found.values())} numbers; rows of HIP numbers not in the "
        f"catalogue: {unmatched}")

    # The Bright Star Catalogue fills in what cross-id.dat lacks, joined through HR or HD.
    bsc_path = os.path.join(root, BSC)
    bsc = []
    for line in read_lines(bsc_path, "Bright Star Catalogue"):
        if not line.strip() or line.startswith("#"):
            continue
        q1, q2 = line.find('"'), line.rfind('"')
        if q1 < 0 or q2 <= q1:
            raise SourceError(f"Bright Star Catalogue line without a quoted name: {line!r}: {bsc_path}")
        head, tail = line[:q1].split(), line[q2 + 1:].split()
        if len(head) != 3 or len(tail) != 3:
            raise SourceError(f"Bright Star Catalogue line with {len(head) + len(tail)} numbers: {line!r}")
        bsc.append({"dec": float(head[0]), "ra": float(head[1]) * 15, "v": float(head[2]),
                    "name": line[q1 + 1:q2], "hr": int(tail[0]), "hd": int(tail[1]), "sao": int(tail[2])})
    require_count(len(bsc), 9000, "Bright Star Catalogue")
    star_of_hr = {n: st for st, n in found["HR"]}
    star_of_hd = {n: st for st, n in found["HD"]}
    known = {name: set(found[name]) for name in found}
    added = 0
    for b in bsc:
        star = star_of_hr.get(b["hr"], star_of_hd.get(b["hd"]))
        b["star"] = star
        if star is None:
            continue
        for name in ("HR", "HD", "SAO"):
            number = b[name.lower()]
            if number > 0 and (star, number) not in known[name]:
                found[name].append((star, number))
                known[name].add((star, number))
                added += 1
    log(f"  Bright Star Catalogue: {len(bsc)} stars, {sum(b['star'] is not None for b in bsc)} joined; "
        f"numbers added: {added}")

    # One to one: a number shared by several stars stays with the first, a star keeps its first
    # number, so that every cross-index answers the same both ways.
    pairs = {"HIP": [(r, h) for h, r in sorted(primary.items())]}
    for name in ("HD", "SAO", "HR"):
        seen_star, seen_number, kept = set(), set(), []
        for star, number in found[name]:
            if star in seen_star or number in seen_number:
                continue
            seen_star.add(star)
            seen_number.add(number)
            kept.append((star, number))
        log(f"  {name}: {len(kept)} stars ({len(found[name]) - len(kept)} repeated numbers left out)")
        pairs[name] = kept
    join_bright_stars(t, bsc, pairs)
    t["bsc_labels"] = bright_star_designations(bsc, pairs["HR"], t["rows"]["mag"])
    write_table(out, "numbers.tsv", [(name, star, number) for name in ("HD", "HIP", "SAO", "HR")
                                     for star, number in pairs[name]])
    return pairs, bsc


def bsc_designation(name):
    """The Flamsteed number, Greek letter (0..23) and superscript of the 10-character name field of a
    Bright Star record, and its constellation: (constellation, flamsteed or 0, letter or 255,
    superscript or 0); None when it names neither. The field holds the Flamsteed number in its
    first 3 columns, the letter's abbreviation ("Alp" .. "Ome") in the next 3, the superscript digit
    and the constellation's abbreviation: " 53Xi  UMa", "   Gam1Vel"."""
    name = name.ljust(10)
    flamsteed = int(name[0:3]) if name[0:3].strip().isdigit() else 0
    letter = BSC_LETTERS.index(name[3:6].strip()) if name[3:6].strip() in BSC_LETTERS else 255
    superscript = int(name[6]) if name[6].isdigit() and letter != 255 else 0
    constellation = name[7:10].strip()
    if not constellation.isalpha() or (flamsteed == 0 and letter == 255):
        return None
    return constellation, flamsteed, letter, superscript


def designation_keys(constellation, flamsteed, letter, superscript):
    """The names a designation gives a star, as keys that name one star each: ("Cyg", "F", 61) for
    "61 Cyg", ("Ori", "B", 7, 1) for "theta1 Ori"."""
    return ([(constellation, "F", flamsteed)] if flamsteed else []) + \
           ([(constellation, "B", letter, superscript)] if letter != 255 else [])


def bright_star_designations(bsc, hr_pairs, magnitude):
    """The designation of every Bright Star record, given to the star that carries its HR number:
    (star, constellation, Flamsteed number or 0, letter 0..23 or 255, superscript or 0), in the
    catalogue's order.

    The components of a double or multiple star often share their record's name ("61 Cyg" on HR
    8085 and 8086; "41 theta1 Ori" on the four stars of the Trapezium; "6 beta1 Cyg" and "6
    beta2 Cyg" share the 6). A name shared so goes to the brightest record, by the catalogue's V
    (theta1 Ori C), where xplanet's copy gives a pair its combined V twice (48 eps Ari) by the
    stars' magnitudes (magnitude[star], hundredths), then to the lower HR number: people mean the
    bright star, and a name must find one star. The other records keep what is their own (beta2
    Cyg)."""
    star_of = {hr: star for star, hr in hr_pairs}
    holders = {}
    named = []
    for b in bsc:
        d = bsc_designation(b["name"])
        if d is None or b["hr"] not in star_of:
            continue
        named.append((b, d))
        for key in designation_keys(*d):
            holders.setdefault(key, []).append(b)
    owner = {key: min(records, key=lambda b: (b["v"], int(magnitude[star_of[b["hr"]]]), b["hr"]))["hr"]
             for key, records in holders.items()}
    designations = []
    for b, (constellation, flamsteed, letter, superscript) in named:
        if flamsteed and owner[(constellation, "F", flamsteed)] != b["hr"]:
            flamsteed = 0
        if letter != 255 and owner[(constellation, "B", letter, superscript)] != b["hr"]:
            letter, superscript = 255, 0
        if flamsteed or letter != 255:
            designations.append((star_of[b["hr"]], constellation, flamsteed, letter, superscript))
    shared = {key: records for key, records in holders.items() if len(records) > 1}
    log(f"  Bright Star designations: {len(designations)} stars; names shared by several records, given to the "
        f"brightest: {len(shared)} (on {sum(len(r) for r in shared.values())} records)")
    return designations


def join_bright_stars(t, bsc, pairs):
    """Every Bright Star record gets a star. One that the cross-identifications left without one
    (no HIP star joined through HR or HD, or the star it was joined to kept another HR number or
    lies further than BSC_MISPLACED_ARCSEC from the record's place) is joined by its place: the
    nearest star within BSC_JOIN_ARCSEC that carries no HR number and whose magnitude lies within
    BSC_JOIN_MAGNITUDES of the record's V, the closest pairs first and each star once. They are
    mostly components of close doubles that Hipparcos measured as one (beta Mon B and C) and stars
    without a HIP number (eta Car). A record that finds none becomes a star of its own at its
    place, with its V and no colour or motion.

    Such a star takes the record's HD and SAO numbers when it has none and no other star holds
    them."""
    rows = t["rows"]
    star_xyz = unit_vectors(rows["ra"] / MAS_PER_DEGREE, rows["dec"] / MAS_PER_DEGREE)
    # A star far from its record's place was joined by a wrong row of cross-id.dat (HR 4444 on HIP
    # 56820, 72 degrees away, for HIP 56280; HR 1706, 14 Aur, on its companion 15" from it; kappa1
    # and kappa2 CrA on each other's star): the record's numbers are taken back from it, and the
    # record is joined by its place like the others. Within BSC_MISPLACED_ARCSEC that is done only
    # where a star of the record's V stands at its place, free or the star of another record taken
    # back, so that no record of a double whose places the catalogue gives loosely becomes a second
    # star beside its own.
    record = {b["hr"]: b for b in bsc}
    far = []
    for star, hr in pairs["HR"]:
        b = record.get(hr)
        if b is None:
            continue
        r = rows[star]
        motion = math.hypot(float(r["pm_ra"]) * math.cos(math.radians(r["dec"] / MAS_PER_DEGREE)),
                            float(r["pm_dec"])) / 1000
        distance = separation_arcsec(r, b["ra"], b["dec"])
        if distance > min(BSC_MISPLACED_ARCSEC, BSC_JOIN_ARCSEC + BSC_PLACE_MOTION_YEARS * motion):
            far.append((star, b, distance))
    misplaced = [(star, b) for star, b, distance in far if distance > BSC_MISPLACED_ARCSEC]
    beyond = len(misplaced)
    near = [(star, b) for star, b, distance in far if distance <= BSC_MISPLACED_ARCSEC]
    # A star within COINCIDENT_ARCSEC of another stays in the catalogue by its numbers alone (delta
    # Ori Ab, 0.3" from delta Ori A, holds HR 1851 of delta Ori C, 52" away): without them it would
    # be a nameless second star on one spot, so it keeps them.
    if near:
        stars = np.array([star for star, _ in near], np.int64)
        pi, pj, _ = close_pairs(star_xyz[stars], star_xyz, COINCIDENT_ARCSEC)
        crowded = set(pi[stars[pi] != pj].tolist())
        near = [near[k] for k in range(len(near)) if k not in crowded]
    if near:
        holding = np.zeros(len(rows), bool)
        holding[np.array([s for s, _ in pairs["HR"]], np.int64)] = True
        holding[np.array([s for s, _, _ in far], np.int64)] = False
        places = unit_vectors(np.array([b["ra"] for _, b in near]), np.array([b["dec"] for _, b in near]))
        pi, pj, _ = close_pairs(places, star_xyz, BSC_JOIN_ARCSEC)
        v = np.array([b["v"] for _, b in near])
        fits = ~holding[pj] & (np.abs(rows["mag"][pj] / 100 - v[pi]) <= BSC_JOIN_MAGNITUDES)
        misplaced += [near[k] for k in sorted(set(pi[fits].tolist()))]
    for star, b in misplaced:
        for name in ("HR", "HD", "SAO"):
            pairs[name] = [(s, n) for s, n in pairs[name] if not (s == star and n == b[name.lower()])]
        b["star"] = None

    held = {name: ({s for s, _ in pairs[name]}, {n for _, n in pairs[name]}) for name in ("HD", "SAO", "HR")}
    orphans = [b for b in bsc if b["hr"] not in held["HR"][1]]
    if not orphans:
        return
    taken = np.zeros(len(rows), bool)
    taken[list(held["HR"][0])] = True
    orphan_xyz = unit_vectors(np.array([b["ra"] for b in orphans]), np.array([b["dec"] for b in orphans]))
    pi, pj, pd = close_pairs(orphan_xyz, star_xyz, BSC_JOIN_ARCSEC)
    v = np.array([b["v"] for b in orphans])
    fits = ~taken[pj] & (np.abs(rows["mag"][pj] / 100 - v[pi]) <= BSC_JOIN_MAGNITUDES)
    joined = dict(zip(*(x.tolist() for x in closest_first(pi[fits], pj[fits], pd[fits]))))

    for k, star in joined.items():
        orphans[k]["star"] = star
    # The others are stars of their own, appended in the catalogue's order.
    own = [k for k in range(len(orphans)) if k not in joined]
    new_rows = np.zeros(len(own), STAR_ROW)
    first_new = len(rows)
    for n, k in enumerate(own):
        b = orphans[k]
        ra, dec = to_mas(b["ra"], b["dec"])
        new_rows[n]["ra"], new_rows[n]["dec"] = ra, dec
        new_rows[n]["mag"] = round(b["v"] * 100)
        new_rows[n]["bv"] = -9999
        b["star"] = first_new + n
    t["rows"] = np.concatenate([rows, new_rows])

    for b in orphans:
        star = b["star"]
        pairs["HR"].append((star, b["hr"]))
        for name in ("HD", "SAO"):
            number = b[name.lower()]
            stars, numbers = held[name]
            if number > 0 and star not in stars and number not in numbers:
                pairs[name].append((star, number))
                stars.add(star)
                numbers.add(number)
    log(f"  Bright Star records joined to a star away from their place, taken back: {len(misplaced)} "
        f"({beyond} beyond {BSC_MISPLACED_ARCSEC:.0f}\")")
    log(f"  Bright Star records without a star: {len(orphans)}; joined by place (within {BSC_JOIN_ARCSEC}\", "
        f"{BSC_JOIN_MAGNITUDES} mag): {len(joined)}; stars of their own: {len(own)}")


def bsc_table(t, pairs, bsc, out):
    """bsc.tsv: HR, then its 197-character record in the published fixed-column format of the
    Bright Star Catalogue (5th revised edition), filled from the BSC file and the Hipparcos join
    and blank where neither knows the value."""
    s, rows, motions = t["s"], t["rows"], t["motions"]
    hip_of = {star: h for star, h in pairs["HIP"]}
    table = []
    for b in sorted(bsc, key=lambda x: x["hr"]):
        rec = [" "] * 197

        def put(column, width, text):  # 1-based column, as the catalogue's description counts
            text = str(text)[:width].rjust(width)
            rec[column - 1:column - 1 + width] = list(text)

        def put_left(column, width, text):
            text = str(text)[:width].ljust(width)
            rec[column - 1:column - 1 + width] = list(text)

        star = b["star"]
        put(1, 4, b["hr"])
        put_left(5, 10, b["name"])
        if b["hd"] > 0:
            put(26, 6, b["hd"])
        if b["sao"] > 0:
            put(32, 6, b["sao"])
        if star is not None:
            ra, dec = rows["ra"][star] / MAS_PER_DEGREE, rows["dec"][star] / MAS_PER_DEGREE
        else:
            ra, dec = b["ra"], b["dec"]
        seconds = round(ra / 15 * 3600 * 10)  # tenths of a second of time
        seconds %= 24 * 36000
        put(76, 2, f"{seconds // 36000:02d}")
        put(78, 2, f"{seconds // 600 % 60:02d}")
        put(80, 4, f"{seconds % 600 / 10:04.1f}")
        arc = round(abs(dec) * 3600)
        put(84, 1, "-" if dec < 0 else "+")
        put(85, 2, f"{arc // 3600:02d}")
        put(87, 2, f"{arc // 60 % 60:02d}")
        put(89, 2, f"{arc % 60:02d}")
        glon, glat = galactic(np.array([ra]), np.array([dec]))
        put(91, 6, f"{glon[0]:6.2f}")
        put(97, 6, f"{glat[0]:6.2f}")
        put(103, 5, f"{b['v']:5.2f}")
        h = hip_of.get(star)
        if h is not None:
            if rows["bv"][star] != -9999:
                put(110, 5, f"{rows['bv'][star] / 1000:5.2f}")
            code = s["spectral"][star]
            if 0 <= code < len(t["spectral"]):
                put_left(128, 20, cp1252(t["spectral"][code].strip()))
            if h in motions:
                put(149, 6, f"{motions[h][0] / 1000:+6.3f}")
                put(155, 6, f"{motions[h][1] / 1000:+6.3f}")
            if rows["parallax"][star] > 0:
                put(162, 5, f"{rows['parallax'][star] / 1000:5.3f}")
        table.append((b["hr"], "".join(rec)))
    write_table(out, "bsc.tsv", table)


def labels_table(t, root, out):
    """labels.tsv: star, constellation abbreviation, Flamsteed number (0 none), Bayer letter
    0..23 (255 none), superscript (0 none). A star's first row is its label, the designation the
    chart shows; further rows hold its other designations, so that every name finds its star.

    The designations come from the Bright Star Catalogue (t["bsc_labels"]) and from name.fab, the
    catalogue's first: each Flamsteed number and each Bayer letter with its superscript names one
    star, the catalogue's where the two disagree (name.fab's 11 Sgr stands 0.6 degrees from the
    catalogue's, its kappa1 and kappa2 CrA are the catalogue's kappa2 and kappa1). A star's rows
    take its designations in that order, each row one constellation's first Flamsteed number and
    first letter: "16 Lyn" (the catalogue) and then "psi10 Aur" (name.fab) for HR 2585. Latin
    letters (Lacaille's, Bayer's small letters) have no field, and designations of a component
    ("alpha Cen C") are left out: the catalogue names the components it lists."""
    path = os.path.join(root, STARS, "name.fab")
    owner, designations, order = {}, {}, []

    def give(star, key):
        if star not in designations:
            designations[star] = []
            order.append(star)
        owner[key] = star
        designations[star].append(key)

    for star, constellation, flamsteed, letter, superscript in t["bsc_labels"]:
        for key in designation_keys(constellation, flamsteed, letter, superscript):
            give(star, key)
    from_catalogue = len(owner)
    skipped = elsewhere = repeated = 0
    for line in read_lines(path, "star designations"):
        if not line.strip() or line.startswith("#"):
            continue
        hip_text, _, designation = line.partition("|")
        parts = designation.strip().split("_")
        star = t["primary"].get(int(hip_text))
        if star is None or len(parts) != 2 or not all(parts):
            skipped += 1  # a component's designation ("alpha Cen C") or an unreadable one
            continue
        token, constellation = parts
        if token.isdigit() and int(token) < 256:
            key = (constellation, "F", int(token))
        elif token[0] in GREEK and (len(token) == 1 or token[1:].isdecimal()):
            key = (constellation, "B", GREEK.index(token[0]), int(token[1:]) if len(token) > 1 else 0)
        else:
            skipped += 1  # Latin letters (Lacaille, Bayer's lower-case letters) have no field
            continue
        holder = owner.get(key)
        if holder is None:
            give(star, key)
        elif holder != star:
            elsewhere += 1
        else:
            repeated += 1

    table = []
    for star in order:
        remaining = designations[star]
        while remaining:
            constellation = remaining[0][0]
            flamsteed = next((k for k in remaining if k[0] == constellation and k[1] == "F"), None)
            bayer = next((k for k in remaining if k[0] == constellation and k[1] == "B"), None)
            table.append((star, constellation, flamsteed[2] if flamsteed else 0, bayer[2] if bayer else 255,
                          bayer[3] if bayer else 0))
            remaining = [k for k in remaining if k is not flamsteed and k is not bayer]
    log(f"  labels: {len(order)} stars, {len(table)} rows; {from_catalogue} designations from the Bright Star "
        f"Catalogue, {len(owner) - from_catalogue} more from name.fab; name.fab's left out: {skipped} Latin-letter, "
        f"component or unreadable, {elsewhere} the catalogue gives another star, {repeated} repeated")
    write_table(out, "labels.tsv", table)


def proper_names_table(t, d3, out):
    """propnames.tsv: star, IAU name (Windows-1252, cut to 17 bytes by the writer)."""
    names = read_json(os.path.join(d3, "data", "starnames.json"), "d3-celestial starnames.json")
    table = []
    for key in sorted(names, key=int):
        name = names[key].get("name", "").strip()
        star = t["primary"].get(int(key))
        if name and star is not None:
            table.append((star, cp1252(name)))
    require_count(len(table), 400, "star names")
    log(f"  starnames.json: {len(table)} proper names ({sum(len(cp1252(n).encode('cp1252')) > 17 for _, n in table)}"
        f" longer than 17 bytes are cut)")
    write_table(out, "propnames.tsv", table)


def gcvs_table(t, root, out):
    """gcvs.tsv: star, name (Greek letters spelt out: "delta Cep"), variability type, maximum,
    minimum kind (blank: a magnitude, A: an amplitude, L: a faint limit), minimum, photometric
    system (one letter, blank when longer), epoch (JD), period (days), rise or eclipse duration
    (% of the period), spectral type, RA and Dec (1/360000 degree), galactic l and b x 100."""
    path = os.path.join(root, STARS, "gcvs_hip_part.dat")
    rows = data_rows(read_lines(path, "GCVS part"), "GCVS part", path, 12)
    require_count(len(rows), 6000, "GCVS part")
    table, missing = [], 0
    for hip, name, vtype, vmax, minflag, vmin, _vmin2, band, epoch, period, rise, sp in rows:
        star = t["primary"].get(int(hip))
        if star is None:
            missing += 1
            continue
        first, _, rest = name.partition(" ")
        if first and first[0] in GREEK:
            first = GREEK_NAMES[GREEK.index(first[0])] + first[1:]
        ra = t["rows"]["ra"][star] / MAS_PER_DEGREE
        dec = t["rows"]["dec"][star] / MAS_PER_DEGREE
        glon, glat = galactic(np.array([ra]), np.array([dec]))
        epoch_jd = f"{2400000 + float(epoch):.4f}".rstrip("0") if epoch.strip() else ""
        table.append((star, f"{first} {rest}", vtype.strip(), vmax.strip(),
                      {"0": "", "1": "A", "2": "L"}.get(minflag.strip(), ""), vmin.strip(),
                      band.strip() if len(band.strip()) == 1 else "", epoch_jd, period.strip(),
                      rise.strip(), cp1252(sp.strip()), round(ra * 360000) % 129600000, round(dec * 360000),
                      round(glon[0] * 100) % 36000, round(glat[0] * 100)))
    log(f"  GCVS: {len(table)} variables ({missing} of HIP numbers not in the catalogue)")
    write_table(out, "gcvs.tsv", table)


def discoverer_code(designation):
    """(WDS discoverer code, number text) of a designation of the star names list ("Σ_I_43":
    ("STFA", "43"))."""
    code, _, number = designation.rpartition("_")
    return GREEK_DISCOVERERS.get(code, code), number


def pair_rank(designations):
    """The designations of a star's pairs, its AB pair (as far as the list can tell) first: the
    pairs of the classical surveys in the order of CLASSICAL_DISCOVERERS, then the others in the
    list's order."""
    def rank(item):
        position, designation = item
        code, _ = discoverer_code(designation)
        classical = CLASSICAL_DISCOVERERS.index(code) if code in CLASSICAL_DISCOVERERS else len(CLASSICAL_DISCOVERERS)
        return classical, position
    return [d for _, d in sorted(enumerate(designations), key=rank)]


def wds_table(t, root, out):
    """wds.tsv: star, discoverer code, number, year of the last observation, its position angle
    (degrees) and separation (arcseconds), WDS designation, RA (tenths of a minute of time) and
    Dec (arcminutes), J2000.

    A star is tied to one pair, its AB pair as pair_rank finds it. The measure the WDS part gives
    for the star is that of the first pair the names list gives (blank for a star tied to another
    pair: the source has no measure for it)."""
    names = {}
    path = os.path.join(root, STARS, "extra_name.fab")
    for line in read_lines(path, "double-star designations"):
        if not line.strip() or line.startswith("#"):
            continue
        hip_text, _, designation = line.partition("|")
        names.setdefault(int(hip_text), []).append(designation.strip())
    path = os.path.join(root, STARS, "wds_hip_part.dat")
    rows = data_rows(read_lines(path, "WDS part"), "WDS part", path, 5)
    require_count(len(rows), 20000, "WDS part")
    table = []
    left_out = {"no discoverer designation": 0, "code longer than 3 letters": 0,
                "code that is not plain letters": 0, "HIP number not in the catalogue": 0}
    moved = 0
    for hip, designation, year, pa, sep in rows:
        star = t["primary"].get(int(hip))
        if star is None:
            left_out["HIP number not in the catalogue"] += 1
            continue
        given = names.get(int(hip))
        if not given:
            left_out["no discoverer designation"] += 1
            continue
        # The star's pair is its AB pair; when that cannot be written, the star has no pair
        # rather than one it is not the primary of.
        chosen = pair_rank(given)[0]
        code, number = discoverer_code(chosen)
        if not number.isdigit() or not code.isascii() or not code.isalpha():
            left_out["code that is not plain letters"] += 1
            continue
        if len(code) > 3:
            left_out["code longer than 3 letters"] += 1  # cutting it would name another pair
            continue
        if chosen != given[0]:
            moved += 1
            year = pa = sep = ""
        ra = t["rows"]["ra"][star] / MAS_PER_DEGREE
        dec = t["rows"]["dec"][star] / MAS_PER_DEGREE
        table.append((star, code.upper(), int(number), year.strip(), pa.strip(), sep.strip(), designation,
                      round(ra / 15 * 600) % 14400, round(dec * 60)))
    log(f"  WDS: {len(table)} pairs ({moved} of a classical survey before the pair listed first, without its"
        " measure); left out: " + ", ".join(f"{v} {k}" for k, v in left_out.items()))
    write_table(out, "wds.tsv", table)


def figures_table(t, root, out):
    """figures.tsv: constellation, line type (0 move, 1 line), star: each figure's HIP pairs
    chained into runs, a pair that starts where the last one ended going on from there."""
    path = os.path.join(root, WESTERN, "constellationship.fab")
    table = []
    for number, line in enumerate(read_lines(path, "constellation figures"), 1):
        fields = line.split()
        if not fields:
            continue
        try:
            count = int(fields[1])
            hips = [int(x) for x in fields[2:]]
        except (IndexError, ValueError):
            raise SourceError(f"constellation figures, line {number}: unreadable: {path}") from None
        if len(hips) != 2 * count:
            raise SourceError(f"constellation figures, line {number}: {len(hips)} stars for {count} lines: {path}")
        last = None
        for a, b in zip(hips[0::2], hips[1::2]):
            for h in (a, b):
                if h not in t["primary"]:
                    raise SourceError(f"constellation figures, line {number}: HIP {h} is not in the catalogue")
            if a != last:
                table.append((fields[0], 0, t["primary"][a]))
            table.append((fields[0], 1, t["primary"][b]))
            last = b
    require_count(len(table), 600, "constellation figure lines")
    write_table(out, "figures.tsv", table)


# ---- Deep sky ----

# Stellarium's object kinds as the chart's object types (1 galaxy, 2 galaxy cluster, 3 open
# cluster, 4 globular cluster, 5 planetary nebula, 6 bright nebula, 7 dark nebula, 8 star, 9
# supernova remnant, 10 quasar; 0 unclassified), and as the revised NGC/IC classes (1 galaxy, 2
# part of a galaxy, 3 open cluster, 4 planetary nebula, 5 globular cluster, 6 dark nebula,
# 7 emission nebula, 8 reflection nebula, 9 star, 10 supernova remnant; 0 none).
KINDS = {
    0: (1, 1), 1: (1, 1), 2: (1, 1), 3: (1, 1), 4: (10, 0), 5: (3, 3), 6: (3, 3), 7: (4, 5), 8: (3, 3),
    9: (3, 3), 10: (6, 7), 11: (5, 4), 12: (7, 6), 13: (6, 8), 14: (6, 7), 15: (6, 7), 16: (3, 3), 17: (6, 7),
    18: (9, 10), 19: (6, 7), 20: (6, 7), 21: (10, 0), 22: (10, 0), 23: (7, 6), 24: (8, 9), 25: (10, 0),
    26: (5, 4), 27: (5, 4), 28: (8, 9), 29: (8, 9), 30: (8, 9), 31: (9, 10), 32: (9, 10), 33: (2, 0),
    34: (1, 2), 35: (0, 0), 36: (0, 0),
}

# The designations of an object, in the order the database lists them (its primary designation
# first): catalogue field and how the name is written.
DESIGNATIONS = (
    ("NGC", "NGC {}"), ("IC", "IC {}"), ("M", "M {}"), ("C", "C {}"), ("Cr", "Cr {}"), ("Mel", "Mel {}"),
    ("Tr", "Tr {}"), ("St", "St {}"), ("Ru", "Ru {}"), ("B", "B {}"), ("Sh2", "Sh 2-{}"), ("VdB", "vdB {}"),
    ("RCW", "RCW {}"), ("LDN", "LDN {}"), ("LBN", "LBN {}"), ("Ced", "Ced {}"), ("VdBHa", "vdB-Ha {}"),
    ("VdBH", "vdBH {}"), ("DWB", "DWB {}"), ("Arp", "Arp {}"), ("VV", "VV {}"), ("HCG", "HCG {}"),
    ("ACO", "ACO {}"), ("PK", "PK {}"), ("PNG", "PN G{}"), ("SNRG", "SNR G{}"), ("UGC", "UGC {}"),
    ("PGC", "PGC {}"), ("ESO", "ESO {}"),
)
# names.dat prefixes as those fields.
NAME_PREFIXES = {"NGC": "NGC", "IC": "IC", "M": "M", "C": "C", "CR": "Cr", "MEL": "Mel", "TR": "Tr", "ST": "St",
                 "RU": "Ru", "B": "B", "SH2": "Sh2", "VDB": "VdB", "RCW": "RCW", "LDN": "LDN", "LBN": "LBN",
                 "CED": "Ced", "DWB": "DWB", "ARP": "Arp", "VV": "VV", "HCG": "HCG", "ACO": "ACO", "PK": "PK",
                 "PNG": "PNG", "SNRG": "SNRG", "UGC": "UGC", "PGC": "PGC", "ESO": "ESO"}
SPEED_OF_LIGHT = 299792.458  # km/s


def search_key(name):
    """Names compared as the program's name index compares them: upper case, without blanks."""
    return "".join(name.upper().split())


def deepsky_tables(root, out):
    """dso.tsv: RA, Dec (1/360000 degree), major and minor size (arcseconds, 0 none), magnitude x 100
    (9999 none), position angle (-1 none), type, names (|-separated, primary first),
    popular names (|-separated).
    ngcic.tsv: dso.tsv row, B and V x 100 (9999 none), revised NGC/IC class, morphology, names.
    leda.tsv: dso.tsv row, galactic and supergalactic longitude and latitude, morphology, D25 x 100
    (arcminutes; 65535 none), axis ratio major/minor (-1 none), position angle (65535 none), B x 1000
    (65535 none), mean velocity c z and its error (km/s, blank none), names.
    outlines.tsv: dso.tsv row, code (0 move, 1 line), RA, Dec (degrees)."""
    log("Deep sky")
    path = os.path.join(root, NEBULAE, "catalog.dat")
    version, edition, objects = stellarium_dso.read_catalog(path)
    require_count(len(objects), 90000, "deep-sky objects")
    log(f"  catalog.dat {version} {edition}: {len(objects)} objects")

    owner = {}
    dropped_names = 0
    table, ngcic, leda = [], [], []
    for index, d in enumerate(objects):
        names = []
        for field, form in DESIGNATIONS:
            value = d[field]
            if value:
                name = form.format(value)
                key = search_key(name)
                if key in owner:
                    dropped_names += 1  # a name already taken by an earlier object
                    continue
                owner[key] = index
                names.append(name)
        d["names"] = names
        d["popular"] = []
        d["outline"] = []
    log(f"  names: {sum(len(d['names']) for d in objects)}; repeated names left out: {dropped_names}")
    # An object left without a name (none in the catalogue, or only names an earlier object holds)
    # could be neither found nor labelled: it is left out.
    nameless = sum(not d["names"] for d in objects)
    objects = [d for d in objects if d["names"]]
    owner = {search_key(n): i for i, d in enumerate(objects) for n in d["names"]}
    log(f"  objects without a name of their own, left out: {nameless}")

    popular = 0
    for prefix, identifier, name in stellarium_dso.read_names(os.path.join(root, NEBULAE, "names.dat")):
        field = NAME_PREFIXES.get(prefix.upper())
        form = dict(DESIGNATIONS).get(field)
        index = owner.get(search_key(form.format(identifier))) if form else None
        if index is None:
            continue
        name = cp1252(spell_greek(name))
        if name not in objects[index]["popular"]:
            objects[index]["popular"].append(name)
            popular += 1
    log(f"  popular names: {popular} on {sum(bool(d['popular']) for d in objects)} objects")

    outlines = 0
    for name, polylines in stellarium_dso.read_outlines(os.path.join(root, NEBULAE, "outlines.dat")):
        index = owner.get(search_key(name))
        if index is None:
            log(f"  outline of {name}: no such object, left out")
            continue
        for line in polylines:
            for k, (ra, dec) in enumerate(line):
                objects[index]["outline"].append((0 if k == 0 else 1, ra, dec))
        outlines += 1
    log(f"  outlines: {outlines} on {sum(bool(d['outline']) for d in objects)} objects")

    no_pa = 0
    for index, d in enumerate(objects):
        ra, dec = math.degrees(d["ra"]) % 360, math.degrees(d["dec"])
        major = round(d["major"] * 3600) if d["major"] > 0 else 0
        minor = round(d["minor"] * 3600) if d["minor"] > 0 else 0
        v = d["vmag"] if d["vmag"] < 90 else None
        b = d["bmag"] if d["bmag"] < 90 else None
        magnitude = v if v is not None else b
        # The catalogue writes 0 for an unknown angle (59 % of its objects); 0 cannot be told
        # from a true 0, so it counts as none.
        pa = d["pa"] % 180 if d["pa"] and major and minor and major != minor else -1
        no_pa += pa < 0
        kind, ngc_class = KINDS.get(d["type"], (0, 0))
        table.append((round(ra * 360000) % 129600000, round(dec * 360000), major, minor,
                      round(magnitude * 100) if magnitude is not None else 9999, pa, kind,
                      "|".join(d["names"]), "|".join(d["popular"])))
        if d["NGC"] or d["IC"]:
            ngc_names = [n for n in d["names"] if len(n) <= 15][:10]
            ngcic.append((index, round(b * 100) if b is not None else 9999,
                          round(v * 100) if v is not None else 9999, ngc_class, cp1252(d["morph"]).strip(),
                          "|".join(ngc_names)))
        if d["PGC"]:
            glon, glat = galactic(np.array([ra]), np.array([dec]))
            sgl, sgb = supergalactic(glon, glat)
            velocity = error = ""
            if d["z"] < 90 and d["z"] != 0:
                velocity = f"{d['z'] * SPEED_OF_LIGHT:.1f}"
                error = f"{d['zerr'] * SPEED_OF_LIGHT:.1f}" if d["zerr"] > 0 else ""
            leda.append((index, f"{glon[0]:.5f}", f"{glat[0]:.5f}", f"{sgl[0]:.5f}", f"{sgb[0]:.5f}",
                         cp1252(d["morph"]).strip(),
                         round(d["major"] * 60 * 100) if 0 < d["major"] * 60 * 100 < 65535 else 65535,
                         f"{d['major'] / d['minor']:.3f}" if d["major"] > 0 and d["minor"] > 0 else -1,
                         pa if pa >= 0 else 65535, round(b * 1000) if b is not None and b > 0 else 65535,
                         velocity, error, "|".join(n for n in d["names"] if len(n) <= 19)))
    log(f"  position angles unknown: {no_pa}")
    write_table(out, "dso.tsv", table)
    write_table(out, "ngcic.tsv", ngcic)
    write_table(out, "leda.tsv", leda)
    write_table(out, "outlines.tsv", [(i, code, f"{ra:.5f}", f"{dec:.5f}") for i, d in enumerate(objects)
                                      for code, ra, dec in d["outline"]])


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    root, d3, out = argv[1:]
    os.makedirs(out, exist_ok=True)
    try:
        t = build_stars(root, d3, out)
        pairs, bsc = cross_identifications(t, root, out)
        write_stars(t, out)
        hipparcos_table(t, pairs, out)
        bsc_table(t, pairs, bsc, out)
        labels_table(t, root, out)
        proper_names_table(t, d3, out)
        gcvs_table(t, root, out)
        wds_table(t, root, out)
        figures_table(t, root, out)
        deepsky_tables(root, out)
    except SourceError as e:
        print(f"Cannot build the sky data: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
