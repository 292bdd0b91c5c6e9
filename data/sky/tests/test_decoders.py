"""The decoders on small files made here: a well-formed file decodes to the values it was made
from; one cut short, or with the wrong magic, stops with a message naming the file."""

import contextlib
import gzip
import io
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
SKY = os.path.dirname(HERE)
sys.path.insert(0, SKY)

import make_sky_tables  # noqa: E402
import stellarium_dso  # noqa: E402
import stellarium_stars  # noqa: E402
import tycho2_index  # noqa: E402
from sources import SourceError, read_json  # noqa: E402


def star_file(records, kind=0, level=0, magic=stellarium_stars.MAGIC, zone=0):
    """A zone file of one level with the given raw records, all in one zone."""
    zones = 20 * 4**level
    header = struct.pack("<8i", magic - (1 << 32) if magic >= 1 << 31 else magic, kind, 0, 8, level, -2000, 12800,
                         256)
    counts = [0] * zones
    counts[zone] = len(records)
    return header + struct.pack(f"<{zones}I", *counts) + b"".join(records)


def type0(hip=0, x0=0, x1=0, bv=16, mag=11, spectral=0, dx0=0, dx1=0, plx=0):
    return (struct.pack("<I", hip)[:3] + bytes([0]) + struct.pack("<ii", x0, x1) + bytes([bv, mag]) +
            struct.pack("<Hiii", spectral, dx0, dx1, plx))


class Scratch(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def write(self, name, data):
        path = os.path.join(self.folder.name, name)
        with open(path, "wb") as f:
            f.write(data)
        return path


class StarFiles(Scratch):
    def test_a_record_at_the_zone_centre_decodes_to_the_centre(self):
        # Zone 5 of level 0 is the triangle of corners 6, 7, 0; a star with no offset sits at its
        # centre. V = (-2000 + 11 x 12800 / 256) / 1000 = -1.45; B-V = 16 x 4 / 127 - 0.5.
        path = self.write("stars.cat", star_file([type0(hip=32349, plx=37921, dx0=100, dx1=-50)], zone=5))
        s = stellarium_stars.read_star_file(path, 0)
        centre = stellarium_stars.CORNERS[[6, 7, 0]].sum(0)
        centre /= np.linalg.norm(centre)
        self.assertAlmostEqual(s["ra"][0], np.degrees(np.arctan2(centre[1], centre[0])) % 360, places=9)
        self.assertAlmostEqual(s["dec"][0], np.degrees(np.arcsin(centre[2])), places=9)
        self.assertEqual(s["hip"][0], 32349)
        self.assertAlmostEqual(s["v"][0], -1.45)
        self.assertAlmostEqual(s["bv"][0], 16 * 4 / 127 - 0.5)
        self.assertAlmostEqual(s["parallax"][0], 379.21)
        # At the centre the stored rates are the motion itself (0.1 mas/yr along east and north).
        self.assertAlmostEqual(s["pm_ra_star"][0], 10.0, places=9)
        self.assertAlmostEqual(s["pm_dec"][0], -5.0, places=9)

    def test_bad_files_stop_with_the_file_named(self):
        good = star_file([type0(), type0()])
        cases = {
            "wrong magic": star_file([type0()], magic=0x12345678),
            "cut short": good[:-5],
            "header only": good[:20],
            "zone table": good[:40],
            "trailing": good + b"\0",
            "type": star_file([type0()], kind=1),
        }
        for label, data in cases.items():
            with self.subTest(label):
                path = self.write("stars_0_0v0_8.cat", data)
                with self.assertRaises(SourceError) as e:
                    stellarium_stars.read_star_file(path, 0)
                self.assertIn("stars_0_0v0_8.cat", str(e.exception))
        with self.assertRaisesRegex(SourceError, "missing"):
            stellarium_stars.read_star_file(os.path.join(self.folder.name, "none.cat"), 0)


def fits_card(key, value):
    return f"{key:<8}= {value:>20}".ljust(80).encode("ascii")


def fits_table(name, width, rows, data):
    cards = [fits_card("XTENSION", "'BINTABLE'"), fits_card("BITPIX", 8), fits_card("NAXIS", 2),
             fits_card("NAXIS1", width), fits_card("NAXIS2", rows), fits_card("TFIELDS", 1),
             fits_card("TTYPE1", f"'{name}'"), b"END".ljust(80)]
    header = b"".join(cards)
    header += b" " * (-len(header) % 2880)
    return header + data + b"\0" * (-len(data) % 2880)


def fits_file(units):
    primary = b"".join([b"SIMPLE  =                    T".ljust(80), fits_card("BITPIX", 8), fits_card("NAXIS", 0),
                        b"END".ljust(80)])
    return primary + b" " * (-len(primary) % 2880) + b"".join(units)


class TychoIndex(Scratch):
    def index(self, coded, vt):
        scale = 2147483647.5
        return fits_file([
            fits_table("kdtree_range_stars", 8, 7, struct.pack("<7d", -1, -1, -1, 1, 1, 1, scale)),
            fits_table("kdtree_data_stars", 12, len(coded), np.array(coded, "<u4").tobytes()),
            fits_table("MAG_VT", 4, len(vt), np.array(vt, ">f4").tobytes()),
        ])

    def test_stars_decode_to_unit_vectors_and_big_endian_magnitudes(self):
        # u = (1 + x) x 2147483647.5: the vector (1, 0, 0) and (0, 0, -1).
        one, zero = 4294967295, 2147483648
        path = self.write("index.fits", self.index([[one, zero, zero], [zero, zero, 0]], [9.5, 12.25]))
        xyz, vt = tycho2_index.read_index(path)
        np.testing.assert_allclose(xyz, [[1, 0, 0], [0, 0, -1]], atol=1e-9)
        np.testing.assert_array_equal(vt, [9.5, 12.25])

    def test_bad_files_stop_with_the_file_named(self):
        good = self.index([[1, 2, 3]], [10.0])
        cases = {
            "wrong magic": b"NOTFITS " + good[8:],
            "cut short": good[:len(good) - 2880 - 10],
            "no magnitudes": fits_file([fits_table("kdtree_range_stars", 8, 7, struct.pack("<7d", -1, -1, -1, 1, 1, 1,
                                                                                            2147483647.5))]),
        }
        for label, data in cases.items():
            with self.subTest(label):
                path = self.write("index-tycho2-07.fits", data)
                with self.assertRaises(SourceError) as e:
                    tycho2_index.read_index(path)
                self.assertIn("index-tycho2-07.fits", str(e.exception))


def qstring(text):
    data = text.encode("utf-16-be")
    return struct.pack(">I", len(data)) + data


def dso_record(ngc=224, messier=31):
    r = struct.pack(">I", 255) + struct.pack(">dddd", 0.1865, 0.7203, 4.36, 3.44) + struct.pack(">I", 0)
    r += qstring("SA(s)b") + struct.pack(">ddi", 3.15, 1.03, 45) + struct.pack(">6d", -0.001, 0, 0, 0, 778, 33)
    numbers = dict.fromkeys(stellarium_dso.NUMBER_FIELDS, 0)
    numbers.update(NGC=ngc, M=messier, PGC=2557, UGC=454)
    r += b"".join(struct.pack(">I", numbers[k]) for k in stellarium_dso.NUMBER_FIELDS)
    r += qstring("") + struct.pack(">II", 0, 0) + b"".join(qstring("") for _ in stellarium_dso.TEXT_FIELDS)
    r += b"".join(struct.pack(">I", 0) for _ in stellarium_dso.TAIL_FIELDS)
    return r


class DeepSkyFiles(Scratch):
    def test_a_record_decodes_field_by_field(self):
        path = self.write("catalog.dat", gzip.compress(qstring("3.16") + qstring("standard") + dso_record()))
        version, edition, objects = stellarium_dso.read_catalog(path)
        self.assertEqual((version, edition, len(objects)), ("3.16", "standard", 1))
        d = objects[0]
        self.assertEqual((d["id"], d["NGC"], d["M"], d["PGC"], d["UGC"], d["pa"]), (255, 224, 31, 2557, 454, 45))
        self.assertEqual(d["morph"], "SA(s)b")
        self.assertAlmostEqual(d["vmag"], 3.44)
        self.assertAlmostEqual(d["dist"], 778)

    def test_bad_files_stop_with_the_file_named(self):
        stream = qstring("3.16") + qstring("standard") + dso_record() + dso_record(225, 0)
        packed = gzip.compress(stream)
        cases = {
            "not gzip": stream,
            "gzip cut short": packed[:len(packed) // 2],
            "record cut short": gzip.compress(stream[:-7]),
            "no version": gzip.compress(qstring("") + qstring("standard")),
        }
        for label, data in cases.items():
            with self.subTest(label):
                path = self.write("catalog.dat", data)
                with self.assertRaises(SourceError) as e:
                    stellarium_dso.read_catalog(path)
                self.assertIn("catalog.dat", str(e.exception))

    def test_outlines_join_the_parts_of_one_object(self):
        path = self.write("outlines.dat", b"# comment\n05.0 +01.0 start  NGC 1\n05.1 +01.1 vertex\n05.2 +01.0 end\n"
                                          b"06.0 -01.0 start NGC 1\n06.1 -01.1 end\n")
        outlines = stellarium_dso.read_outlines(path)
        self.assertEqual([name for name, _ in outlines], ["NGC 1"])
        self.assertEqual(outlines[0][1], [[(75.0, 1.0), (76.5, 1.1), (78.0, 1.0)], [(90.0, -1.0), (91.5, -1.1)]])
        path = self.write("outlines.dat", b"05.0 +01.0 vertex\n")
        with self.assertRaisesRegex(SourceError, "outlines.dat"):
            stellarium_dso.read_outlines(path)


ARCSEC = 1 / 3600


def places(stars):
    """Unit vectors of (RA, Dec) pairs in degrees."""
    return make_sky_tables.unit_vectors(np.array([s[0] for s in stars], float), np.array([s[1] for s in stars], float))


class StarMerging(unittest.TestCase):
    def test_crossmatch_pairs_the_closest_first_and_each_star_once(self):
        # b0 lies 0.6" from a0 and 0.4" from a1; b1 1" from a0 and 2" from a1. Taking the closest
        # pair first gives a1 b0 and leaves a0 to b1; taking a0's nearest first would leave a1 alone.
        a = places([(10, 0), (10 + 1.0 * ARCSEC, 0)])
        b = places([(10 + 0.6 * ARCSEC, 0), (10 - 1.0 * ARCSEC, 0)])
        i, j = make_sky_tables.crossmatch(a, b, 2.0)
        self.assertEqual(sorted(zip(i.tolist(), j.tolist())), [(0, 1), (1, 0)])

    def test_an_index_star_at_the_hipparcos_epoch_place_of_a_moving_star_is_that_star(self):
        # Gacrux (HIP 61084): J2000 place 187.79150, -57.11321, motion +28.23, -265.08 mas/yr. The
        # Tycho-2 index lists it 2.3" away, where it stood at J1991.25 (-57.11257); were that
        # taken for another star, a colourless record would be drawn over the orange one.
        d = ARCSEC
        gacrux = (187.791497, -57.113212)
        stel_ra = np.array([gacrux[0], 40.0, 80.0, 120.0])
        stel_dec = np.array([gacrux[1], 10.0, 20.0, 30.0])
        pm_ra_star = np.array([28.23, 0.0, 400.0, 2.0])
        pm_dec = np.array([-265.08, 0.0, 0.0, 1.0])
        index = [
            (187.791367, -57.112568),  # 0: Gacrux at J1991.25
            (40.0, 10.0 + 2.3 * d),  # 1: 2.3" from a star that does not move: another star
            (80.0 - 400 * 8.75 / 3600000 / math.cos(math.radians(20)), 20.0 + 0.8 * d),  # 2: 0.8" off
            (120.0 + 0.5 * d, 30.0),  # 3: 0.5" from a slow star at J2000: the same star
            (80.0 + 1.0 * d, 20.0),  # 4: near the J2000 place of star 2, which it takes
        ]
        i, j, late = make_sky_tables.match_index_stars(stel_ra, stel_dec, pm_ra_star, pm_dec, places(index))
        self.assertEqual(sorted(zip(i.tolist(), j.tolist())), [(0, 0), (2, 4), (3, 3)])
        self.assertEqual(late, 1)
        # Without star 2's J2000 neighbour its Hipparcos-epoch place is still 0.8" from index star 2:
        # too far to be the same star.
        i, j, late = make_sky_tables.match_index_stars(stel_ra, stel_dec, pm_ra_star, pm_dec,
                                                       places(index[:4]))
        self.assertEqual(sorted(zip(i.tolist(), j.tolist())), [(0, 0), (3, 3)])
        self.assertEqual(late, 1)

    def test_a_moving_pair_takes_its_own_hipparcos_epoch_places(self):
        # Castor A and B (3.1" apart, moving together +2.13" in RA and +1.30" in Dec from J1991.25
        # to J2000; the data folder's records). The index lists both at J1991.25: A's place then is
        # 1.3" from B's J2000 place, but 0.01" from A's own.
        cos_dec = math.cos(math.radians(31.8884))
        stel_ra = np.array([113.649428, 113.650418])
        stel_dec = np.array([31.888276, 31.888492])
        pm_ra_star = np.array([-243.0 * cos_dec] * 2)
        pm_dec = np.array([-148.18] * 2)
        index = [(113.650019, 31.888636), (113.651009, 31.888853)]  # A, B at J1991.25
        i, j, late = make_sky_tables.match_index_stars(stel_ra, stel_dec, pm_ra_star, pm_dec, places(index))
        self.assertEqual(sorted(zip(i.tolist(), j.tolist())), [(0, 0), (1, 1)])
        self.assertEqual(late, 2)

    def test_coincident_records_leave_one_star_named_and_brightest(self):
        # Each case: stars as (RA, Dec, magnitude x 100, identified), the rows that stay, and the
        # magnitude each of them then shows.
        d = ARCSEC
        cases = {
            # theta2 Ori as the catalogue had it: the HIP star and an unnamed 8.25 record 0.4" off.
            "the named star stays": ([(83.84542, -5.41606, 498, True), (83.84542 + 0.4 * d, -5.41606, 825, False)],
                                     [0], [498]),
            "an unnamed brighter record lends its magnitude": (
                [(10, 20, 1378, True), (10, 20 + 0.5 * d, 950, False)], [0], [950]),
            "of two unnamed, the brighter": ([(10, 20, 1040, False), (10, 20 + 0.3 * d, 1015, False)], [1], [1015]),
            "of two equally bright, the earlier": ([(10, 20, 1020, False), (10, 20 + 0.1 * d, 1020, False)], [0],
                                                   [1020]),
            "two named stars both stay": ([(10, 20, 378, True), (10, 20 + 0.8 * d, 445, True)], [0, 1],
                                          [378, 445]),
            "1.2 arcseconds apart both stay": ([(10, 20, 500, True), (10, 20 + 1.2 * d, 800, False)], [0, 1],
                                               [500, 800]),
            # 0.8" steps: the middle record goes, the far one is 1.6" from what stays.
            "no chains": ([(10, 20, 500, True), (10, 20 + 0.8 * d, 800, False), (10, 20 + 1.6 * d, 900, False)],
                          [0, 2], [500, 900]),
            "across RA 0": ([(0.1 * d, 0, 700, False), (360 - 0.3 * d, 0, 600, False)], [1], [600]),
            "at the pole, RA 180 degrees apart": ([(0, 90 - 0.02 * d, 700, True), (180, 90 - 0.02 * d, 600, False)],
                                                  [0], [600]),
        }
        for label, (stars, kept, shown) in cases.items():
            with self.subTest(label):
                magnitude = np.array([s[2] for s in stars], np.int16)
                identified = np.array([s[3] for s in stars], bool)
                keep, source = make_sky_tables.coincident_stars(places(stars), magnitude, identified, 1.0)
                self.assertEqual(np.nonzero(keep)[0].tolist(), kept)
                self.assertEqual(magnitude[source][keep].tolist(), shown)

    def test_places_of_the_hipparcos_missions_years_are_carried_to_j2000(self):
        # Records as the catalogue has them (HIP, component, RA, Dec, V, motion along the parallel
        # and in Dec) and d3-celestial's J2000 places of their numbers.
        records = [
            (104214, 0, 316.7123722, 38.7419342, 5.20, 4155.10, 3258.90),  # 0: 61 Cyg A, 44" behind
            (3821, 1, 12.2714383, 57.8164997, 3.45, 1086.59, -559.43),  # 1: eta Cas A, 10" behind
            (3821, 2, 12.2715290, 57.8177140, 7.35, 1086.59, -559.43),  # 2: eta Cas B, at J2000
            (84405, 1, 258.8378731, -26.5988919, 5.00, -465.31, -1140.97),  # 3: 36 Oph A, 10" behind
            (84405, 2, 258.8386278, -26.6000539, 5.00, -465.31, -1140.97),  # 4: 36 Oph B, 10" behind
            (7751, 1, 24.9481458, -56.1933775, 5.65, 286.10, 16.66),  # 5: p Eri A, 11" north
            (7751, 2, 24.9481555, -56.1964835, 5.85, 286.10, 16.66),  # 6: p Eri B, at the place
            (110632, 2, 336.1693176, -41.4382702, 8.10, -21.80, -18.50),  # 7: 8.5" off, not on its path
            (1, 0, 10.0 - 20 / 3600, 0.0, 9.0, 1000.0, 0.0),  # 8: 20 years behind, before the mission
        ]
        reference = {104214: (316.7248, 38.7494), 3821: (12.2762, 57.8152), 84405: (258.8374, -26.6028),
                     7751: (24.9481, -56.1964), 110632: (336.1689, -41.4406), 1: (10.0, 0.0)}
        columns = list(zip(*records))
        before = places(list(zip(columns[2], columns[3])))
        eta_cas_b = before[2:3]
        # eta Cas B stays by its pair's measure (WDS: 326 degrees, 13.4"), or where a Tycho-2 index
        # star stands at its place; 36 Oph A, told by neither, goes with B.
        for label, index, measures in (("measure", places([(0.0, 0.0)]), {3821: (326.0, 13.4), 84405: (337.0, 272.3)}),
                                       ("index", eta_cas_b, {})):
            with self.subTest(label):
                s = {"hip": np.array(columns[0]), "component": np.array(columns[1]), "ra": np.array(columns[2]),
                     "dec": np.array(columns[3]), "v": np.array(columns[4])}
                with contextlib.redirect_stdout(io.StringIO()):
                    make_sky_tables.carry_to_j2000(s, np.array(columns[5]), np.array(columns[6]), reference, index,
                                                   measures)
                after = places(list(zip(s["ra"], s["dec"])))
                moved = make_sky_tables.angle_arcsec(before, after)
                self.assertEqual(np.nonzero(moved > 0)[0].tolist(), [0, 1, 3, 4])
                # 61 Cyg A: 8.34 years of its 5.28"/yr; within 0.4" of the Hipparcos new reduction's
                # place carried to J2000 by ERFA's eraPmsafe (316.7248042, +38.7494417).
                self.assertAlmostEqual(moved[0], 8.34 * math.hypot(4155.10, 3258.90) / 1000, delta=0.05)
                self.assertLess(make_sky_tables.angle_arcsec(after[0], places([(316.7248042, 38.7494417)])[0]), 0.4)
                self.assertLess(make_sky_tables.angle_arcsec(after[1], places([reference[3821]])[0]), 0.4)
                # 36 Oph: the pair keeps its 4.8".
                self.assertAlmostEqual(make_sky_tables.angle_arcsec(after[3], after[4]),
                                       make_sky_tables.angle_arcsec(before[3], before[4]), delta=0.01)
                # The records at their number's place: eta Cas A and 36 Oph B now, p Eri B (which
                # the number then names).
                self.assertEqual(np.nonzero(s["hipparcos_place"])[0].tolist(), [0, 1, 4, 6])
                primary = make_sky_tables.choose_primaries(s["hip"], s["component"], s["v"], s["hipparcos_place"])
                self.assertEqual(primary, {104214: 0, 3821: 1, 84405: 4, 7751: 6, 110632: 7, 1: 8})

def bsc_record(hr, name, ra, dec, v, hd=0, sao=0):
    """A Bright Star record as cross_identifications reads it, not joined yet."""
    return {"hr": hr, "name": name, "ra": ra, "dec": dec, "v": v, "hd": hd, "sao": sao, "star": None}


class BrightStars(Scratch):
    def sky(self, stars):
        """The tables of stars given as (RA, Dec, magnitude): their rows, and no labels yet."""
        rows = np.zeros(len(stars), make_sky_tables.STAR_ROW)
        for k, (ra, dec, mag) in enumerate(stars):
            rows[k]["ra"], rows[k]["dec"] = make_sky_tables.to_mas(ra, dec)
            rows[k]["mag"] = round(mag * 100)
        return {"rows": rows, "bsc_labels": [], "primary": {}}

    def labels(self, t, name_fab):
        """labels.tsv as labels_table writes it from the tables and a name.fab of the given text."""
        folder = os.path.join(self.folder.name, make_sky_tables.STARS)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "name.fab"), "w", encoding="utf-8") as f:
            f.write(name_fab)
        with contextlib.redirect_stdout(io.StringIO()):
            make_sky_tables.labels_table(t, self.folder.name, self.folder.name)
        with open(os.path.join(self.folder.name, "labels.tsv"), encoding="cp1252") as f:
            return [line.rstrip("\n").split("\t") for line in f]

    def test_every_record_finds_a_star_by_place_or_becomes_one(self):
        d = ARCSEC
        t = self.sky([
            (161.265, -59.6842 + 0.9 * d, 6.45),   # 0: eta Car, a star without HIP number
            (97.206, -7.0344 + 7.3 * d, 3.76),     # 1: beta Mon A, which carries HR 2356
            (97.206, -7.0344 + 0.3 * d, 5.00),     # 2: beta Mon B
            (97.206, -7.0344 - 2.7 * d, 5.30),     # 3: beta Mon C
            (0.531, -14.6761 + 1.1 * d, 10.88),    # 4: 3.8 mag fainter than HR 9090
            (102.054, 55.7044 + 1.2 * d, 5.54),    # 5: carries HR 2486 and the HD of HR 2485
            (102.054, 55.7044 + 5.7 * d, 6.20),    # 6: HR 2485 itself
            (200.0, 10.0 + 12 * d, 6.0),           # 7: beyond the join radius of HR 5000
            (174.7133, 43.2137, 10.13),            # 8: HIP 56820, given HR 4444 by a wrong row
            (173.0683, -29.2610, 4.93),            # 9: HIP 56280, HR 4444 itself
        ])
        bsc = [bsc_record(4210, "   Eta Car", 161.265, -59.6842, 6.21, 93308, 238429),
               bsc_record(2356, " 11Bet Mon", 97.206, -7.0344 + 7.3 * d, 4.6, 45725),
               bsc_record(2357, " 11Bet Mon", 97.206, -7.0344, 5.4, 45726, 133317),
               bsc_record(2358, " 11Bet Mon", 97.206, -7.0344, 5.6, 45727),
               bsc_record(9090, "          ", 0.531, -14.6761, 7.1, 224960, 166005),
               bsc_record(2485, "          ", 102.054, 55.7044, 6.33, 48767, 25963),
               bsc_record(2486, "          ", 102.054, 55.7044 + 1.2 * d, 5.54, 48767),
               bsc_record(5000, "   Gam1Vir", 200.0, 10.0, 6.0),
               bsc_record(4444, "          ", 173.0685, -29.2611, 5.64, 100287, 179968)]
        pairs = {"HR": [(1, 2356), (5, 2486), (8, 4444)], "HD": [(1, 45725), (5, 48767), (8, 100287)],
                 "SAO": [(8, 179968)]}
        before = t["rows"].copy()
        with contextlib.redirect_stdout(io.StringIO()):
            make_sky_tables.join_bright_stars(t, bsc, pairs)

        star_of = {b["hr"]: b["star"] for b in bsc}
        # Joined by place, the closest pairs first: C's place is 2.7" from B's record too.
        # HR 4444 leaves the star 72 degrees away for its own, with its HD and SAO numbers.
        self.assertEqual({hr: star_of[hr] for hr in (4210, 2357, 2358, 2485, 4444)},
                         {4210: 0, 2357: 2, 2358: 3, 2485: 6, 4444: 9})
        # HR 9090 and HR 5000 find no star of their magnitude close enough: stars of their own.
        self.assertEqual((star_of[9090], star_of[5000]), (10, 11))
        rows = t["rows"]
        self.assertEqual(len(rows), 12)
        self.assertEqual(rows[:10].tolist(), before.tolist())
        for star, (ra, dec, v) in {10: (0.531, -14.6761, 7.1), 11: (200.0, 10.0, 6.0)}.items():
            ra_mas, dec_mas = make_sky_tables.to_mas(ra, dec)
            self.assertEqual((int(rows[star]["ra"]), int(rows[star]["dec"])), (int(ra_mas), int(dec_mas)))
            self.assertEqual((int(rows[star]["mag"]), int(rows[star]["bv"])), (round(v * 100), -9999))
            self.assertEqual((float(rows[star]["pm_ra"]), float(rows[star]["pm_dec"])), (0.0, 0.0))
        # Every HR number names one star, and each star carries one.
        hr = dict((n, s) for s, n in pairs["HR"])
        self.assertEqual(hr, {2356: 1, 2486: 5, 4210: 0, 2357: 2, 2358: 3, 2485: 6, 4444: 9, 9090: 10, 5000: 11})
        # HD and SAO numbers come along unless another star holds them (HD 48767 stays with star 5).
        self.assertEqual(sorted(pairs["HD"]), [(0, 93308), (1, 45725), (2, 45726), (3, 45727), (5, 48767),
                                               (9, 100287), (10, 224960)])
        self.assertEqual(sorted(pairs["SAO"]), [(0, 238429), (2, 133317), (6, 25963), (9, 179968), (10, 166005)])

    def test_the_name_field_gives_flamsteed_number_letter_and_superscript(self):
        cases = {
            " 53Xi  UMa": ("UMa", 53, 13, 0),
            "   Gam1Vel": ("Vel", 0, 2, 1),
            "   Eta Car": ("Car", 0, 6, 0),
            " 41The1Ori": ("Ori", 41, 7, 1),
            "  9    Aur": ("Aur", 9, 255, 0),
            "   Ome2Sco": ("Sco", 0, 23, 2),
            "          ": None,
            "     2    ": None,
        }
        for field, expected in cases.items():
            with self.subTest(field=field):
                self.assertEqual(make_sky_tables.bsc_designation(field), expected)

    def test_a_record_on_another_star_near_its_place_takes_the_star_at_its_place(self):
        d = ARCSEC
        t = self.sky([
            (79.0, 33.0, 5.0),                  # 0: 14 Aur A, at its record's place
            (79.0, 33.0 + 15 * d, 7.9),         # 1: 14 Aur C, which cross-id.dat gave HR 1706
            (286.0, -38.0, 5.7),                # 2: kappa2 CrA, given kappa1's HR
            (286.0, -38.0 + 21 * d, 6.3),       # 3: kappa1 CrA, given kappa2's HR
            (24.9, -56.2, 5.8),                 # 4: p Eri B, 17" from HR 486's loose place
            (24.9, -56.2 + 11 * d, 5.9),        # 5: p Eri A, with HR 487, 6" from that place
            (316.7, 38.7 + 40 * d, 5.2),        # 6: 61 Cyg A, 40" from the catalogue's place by its motion
            (83.0, -0.3, 2.2),                  # 7: delta Ori A
            (83.0, -0.3 + 0.3 * d, 3.75),       # 8: delta Ori Ab, 0.3" from A, given C's HR 1851
            (83.0, -0.3 + 52 * d, 6.85),        # 9: delta Ori C
        ])
        t["rows"][6]["pm_dec"] = 3200.0
        t["rows"][6]["pm_ra"] = 4150.0 / math.cos(math.radians(38.7))
        bsc = [bsc_record(1706, " 14    Aur", 79.0, 33.0, 5.02, 33959),
               bsc_record(6952, "   Kap1CrA", 286.0, -38.0 + 21 * d, 6.32),
               bsc_record(6953, "   Kap2CrA", 286.0, -38.0, 5.65),
               bsc_record(486, "          ", 24.9, -56.2 + 17 * d, 5.87),
               bsc_record(487, "          ", 24.9, -56.2 + 11 * d, 5.76),
               bsc_record(8085, " 61    Cyg", 316.7, 38.7, 5.21),
               bsc_record(1852, " 34Del Ori", 83.0, -0.3, 2.23),
               bsc_record(1851, " 34Del Ori", 83.0, -0.3 + 52 * d, 6.85)]
        pairs = {"HR": [(1, 1706), (2, 6952), (3, 6953), (4, 486), (5, 487), (6, 8085), (7, 1852), (8, 1851)],
                 "HD": [(1, 33959)], "SAO": []}
        with contextlib.redirect_stdout(io.StringIO()):
            make_sky_tables.join_bright_stars(t, bsc, pairs)
        # 14 Aur and the two kappa CrA take the stars at their places, with 14 Aur's HD number;
        # HR 486 has no free star at its loose place and stays (no second star beside p Eri B);
        # 61 Cyg lies within 12 years of its motion and stays; delta Ori Ab keeps HR 1851, without
        # which it would stand nameless 0.3" from delta Ori A.
        self.assertEqual(dict((n, s) for s, n in pairs["HR"]),
                         {1706: 0, 6952: 3, 6953: 2, 486: 4, 487: 5, 8085: 6, 1852: 7, 1851: 8})
        self.assertEqual(pairs["HD"], [(0, 33959)])
        self.assertEqual(len(t["rows"]), 10)

    def test_a_name_the_components_share_finds_the_brightest(self):
        t = self.sky([(0, 0, 6.73), (0, 0.01, 7.96), (0, 0.02, 5.13), (0, 0.03, 6.71),  # theta1 Ori A B C D
                      (1, 0, 3.08), (1, 0.01, 5.11),  # beta1 and beta2 Cyg
                      (2, 0, 4.63), (2, 0.01, 5.55),  # eps Ari A and B, both with the pair's V
                      (3, 0, 2.1)])  # an unshared name
        bsc = [bsc_record(1893, " 41The1Ori", 0, 0, 6.73), bsc_record(1894, " 41The1Ori", 0, 0.01, 7.96),
               bsc_record(1895, " 41The1Ori", 0, 0.02, 5.13), bsc_record(1896, " 41The1Ori", 0, 0.03, 6.71),
               bsc_record(7417, "  6Bet1Cyg", 1, 0, 3.08), bsc_record(7418, "  6Bet2Cyg", 1, 0.01, 5.11),
               bsc_record(887, " 48Eps Ari", 2, 0.01, 4.63), bsc_record(888, " 48Eps Ari", 2, 0, 4.63),
               bsc_record(15, " 21Alp And", 3, 0, 2.06), bsc_record(9999, "  1    Xyz", 4, 0, 6.0)]
        hr = [(0, 1893), (1, 1894), (2, 1895), (3, 1896), (4, 7417), (5, 7418), (7, 887), (6, 888), (8, 15)]
        with contextlib.redirect_stdout(io.StringIO()):
            designations = make_sky_tables.bright_star_designations(bsc, hr, t["rows"]["mag"])
        # The Trapezium's names are theta1 Ori C's; the 6 is beta1 Cyg's; of records with the same
        # V the brighter star takes the name; a record without a star names none.
        self.assertEqual(designations, [(2, "Ori", 41, 7, 1), (4, "Cyg", 6, 1, 1), (5, "Cyg", 0, 1, 2),
                                        (6, "Ari", 48, 4, 0), (8, "And", 21, 0, 0)])

    def test_the_catalogue_names_first_and_name_fab_adds_the_other_names(self):
        t = self.sky([(0, 0, 2), (1, 1, 3), (2, 2, 4), (3, 3, 6), (4, 4, 5), (5, 5, 6)])
        t["primary"] = {39953: 0, 52419: 1, 100: 3, 200: 5}
        # The catalogue: 5 Vel on star 0 (gamma2 Vel, which name.fab names "gamma Vel" and
        # "gamma2 Vel"), gamma1 Vel on star 2, theta Car on star 3, eta Car on star 4, 16 Lyn on
        # star 5 (name.fab's psi10 Aur).
        t["bsc_labels"] = [(0, "Vel", 5, 2, 2), (2, "Vel", 0, 2, 1), (3, "Car", 0, 7, 0), (4, "Car", 0, 6, 0),
                           (5, "Lyn", 16, 255, 0)]
        labels = self.labels(t, " 39953|γ_Vel\n 39953|γ2_Vel\n 52419|θ_Car\n    100|θ_Car\n    100|12_Car\n"
                                "   200|ψ10_Aur\n   200|χ_Aur_A\n")
        # Each star's label first: the catalogue's designation, then name.fab's other names (gamma
        # Vel bare; 12 Car on star 3, whose theta Car star 1 does not get; psi10 Aur beside 16 Lyn).
        self.assertEqual(labels, [["0", "Vel", "5", "2", "2"], ["0", "Vel", "0", "2", "0"],
                                  ["2", "Vel", "0", "2", "1"], ["3", "Car", "12", "7", "0"],
                                  ["4", "Car", "0", "6", "0"], ["5", "Lyn", "16", "255", "0"],
                                  ["5", "Aur", "0", "22", "10"]])


class Names(unittest.TestCase):
    def test_a_star_takes_the_pair_of_the_classical_surveys_first(self):
        cases = [
            (["CTT_17", "SMR_34", "Σ_I_43", "BNU_10"], "Σ_I_43"),  # Albireo: Struve's appendix
            (["LDS_494", "RHD_1"], "RHD_1"),  # alpha Cen: Richaud's pair
            (["CHR_77", "Σ_I_37", "SHJ_277", "Σ_2383"], "Σ_2383"),  # Struve's catalogue before its appendix
            (["Σ_205", "ΟΣ_38", "BAR_22"], "Σ_205"),
            (["β_550", "ΟΣ_12"], "ΟΣ_12"),  # Otto Struve before Burnham
            (["LCS_9", "MZA_16", "WGT_1"], "LCS_9"),  # none classical: the list's order
            (["H_5_12", "HDS_1"], "H_5_12"),  # Herschel's classes are no code of letters
        ]
        for given, first in cases:
            with self.subTest(given=given):
                ranked = make_sky_tables.pair_rank(given)
                self.assertEqual(ranked[0], first)
                self.assertEqual(sorted(ranked), sorted(given))
        self.assertEqual(make_sky_tables.discoverer_code("Σ_I_43"), ("STFA", "43"))

    def test_greek_letters_are_spelt_out(self):
        for source, written in [("η Car Nebula", "eta Car Nebula"), ("χ Persei", "chi Persei"),
                                ("ω Cen Cluster", "omega Cen Cluster"), ("Σ Ori Cluster", "sigma Ori Cluster"),
                                ("Dragon’s Head Nebula", "Dragon’s Head Nebula")]:
            self.assertEqual(make_sky_tables.spell_greek(source), written)
            self.assertNotIn("?", make_sky_tables.cp1252(make_sky_tables.spell_greek(source)))


class Tables(Scratch):
    def test_a_json_file_cut_short_stops(self):
        path = self.write("stars.14.json", json.dumps({"features": [1, 2, 3]}).encode()[:-4])
        with self.assertRaisesRegex(SourceError, "stars.14.json"):
            read_json(path, "d3-celestial stars.14.json")

    def test_the_table_maker_stops_naming_a_missing_source(self):
        out = os.path.join(self.folder.name, "out")
        result = subprocess.run([sys.executable, os.path.join(SKY, "make_sky_tables.py"), self.folder.name,
                                 self.folder.name, out], capture_output=True, text=True)
        self.assertEqual(result.returncode, 1)
        self.assertIn("stars_0_0v0_8.cat", result.stderr)
        self.assertIn("missing", result.stderr)


if __name__ == "__main__":
    unittest.main()
