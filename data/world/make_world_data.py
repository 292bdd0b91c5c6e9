#!/usr/bin/python3
"""Builds the world map's geography from public packages (see README.md here).

    make_world_data.py <unpacked debs> <world-atlas package> <out folder>

writes <out>/World/{Europe,Asia,Africa,NAmer,SAmer}/{cil,bdy,pby}.cbd, <out>/World/Cities.txt,
<out>/World/README.txt, and the independent sources the data tests compare with under
<out>/reference. Counts go to standard output (the build log).

GSHHG's binned netCDF files (GMT's layout, gmt-gshhg-low): the Earth is cut into square bins
(Bin_size_in_minutes; bin b covers longitudes from (b % nx) x size east and latitudes from
(ny - 1 - b // nx) x size - 90 north), each holding the pieces of shoreline (or border) that lie in
it. A piece's points are 16-bit offsets from its bin's south-west corner in 1/65535 of the bin's
size. For shorelines, a piece's packed info word holds its number of points (>> 9) and its level
(>> 6 & 7: 1 land/sea, 2 lake, 3 island in a lake, 4 pond, 6 Antarctica's grounding line), and
Id_of_GSHHS_ID names the polygon it belongs to, whose area (km squared, negative for a lake of a
river) is in The_km_squared_area_of_polygons. For borders, the pieces carry their point counts
and levels (1 national, 2 state or province, 3 maritime) directly.
"""
import json
import math
import os
import struct
import sys

import netCDF4
import numpy as np

CBD_MAGIC = 0x20770002
REGIONS = ["Europe", "Asia", "Africa", "NAmer", "SAmer"]
# A segment's box spans at most this in latitude and in longitude, so that the map's test of a
# segment (a corner or the centre of its box within the view radius) holds for views down to a
# few arcminutes.
MAX_BOX_ARCSEC = 900
# Coastline ranks by the area of the polygon a shore belongs to (km squared): rank 1 alone draws
# the continents, the large islands and the large lakes.
RANK1_AREA = 2000.0
RANK2_AREA = 100.0
# City classes: 0 national capitals and the largest cities, then by population.
CLASS_POPULATION = [(5_000_000, 0), (2_000_000, 1), (500_000, 2), (150_000, 3), (50_000, 4)]


def region_of(lon_east, lat):
    """The region file a segment goes to, by its box centre (degrees): the five cover the globe."""
    if lon_east >= 60.0:
        return "Asia"
    if lon_east < -25.0:
        return "NAmer" if lat >= 8.0 else "SAmer"
    return "Europe" if lat >= 35.0 else "Africa"


class Bins:
    """The points of a binned GSHHG file."""

    def __init__(self, path):
        self.data = netCDF4.Dataset(path)
        v = self.var
        self.size_deg = int(v("Bin_size_in_minutes")[0]) / 60.0
        self.nx = int(v("N_bins_in_360_longitude_range")[0])
        self.ny = int(v("N_bins_in_180_degree_latitude_range")[0])
        self.first_segment = v("Id_of_first_segment_in_a_bin").astype(np.int64)
        self.segments_in_bin = v("N_segments_in_a_bin").astype(np.int64)
        self.first_point = v("Id_of_first_point_in_a_segment").astype(np.int64)
        self.dx = v("Relative_longitude_from_SW_corner_of_bin").astype(np.int64) & 0xFFFF
        self.dy = v("Relative_latitude_from_SW_corner_of_bin").astype(np.int64) & 0xFFFF
        if len(self.first_segment) != self.nx * self.ny:
            raise SystemExit("%s: %d bins, not %d x %d" % (path, len(self.first_segment), self.nx, self.ny))

    def var(self, name):
        if name not in self.data.variables:
            raise SystemExit("the GSHHG file lacks the variable %s" % name)
        return np.array(self.data.variables[name][:])

    def pieces(self, count_of):
        """(segment index, list of (lon east, lat) arcseconds) of every piece, bin by bin."""
        scale = self.size_deg * 3600.0 / 65535.0
        for b in range(self.nx * self.ny):
            lon_sw = (b % self.nx) * self.size_deg
            lat_sw = (self.ny - 1 - b // self.nx) * self.size_deg - 90.0
            # Longitudes into -180..180: a bin east of 180 belongs to the western hemisphere, so no
            # piece crosses the 180th meridian.
            if lon_sw >= 180.0:
                lon_sw -= 360.0
            for s in range(self.first_segment[b], self.first_segment[b] + self.segments_in_bin[b]):
                n = int(count_of(s))
                p = int(self.first_point[s])
                if n < 2 or p < 0 or p + n > len(self.dx):
                    continue
                xs = np.rint(lon_sw * 3600.0 + self.dx[p:p + n] * scale).astype(np.int64)
                ys = np.rint(lat_sw * 3600.0 + self.dy[p:p + n] * scale).astype(np.int64)
                yield s, list(zip(xs.tolist(), ys.tolist()))


def split_by_box(points):
    """Cuts a polyline into pieces whose boxes stay within MAX_BOX_ARCSEC; consecutive pieces share
    their end point, so the line stays whole. Repeated points are dropped."""
    clean = [points[0]]
    for p in points[1:]:
        if p != clean[-1]:
            clean.append(p)
    if len(clean) < 2:
        return []
    out, current = [], [clean[0]]
    lo_x = hi_x = clean[0][0]
    lo_y = hi_y = clean[0][1]
    for p in clean[1:]:
        nlo_x, nhi_x = min(lo_x, p[0]), max(hi_x, p[0])
        nlo_y, nhi_y = min(lo_y, p[1]), max(hi_y, p[1])
        if len(current) >= 2 and (nhi_x - nlo_x > MAX_BOX_ARCSEC or nhi_y - nlo_y > MAX_BOX_ARCSEC):
            out.append(current)
            current = [current[-1]]
            lo_x = hi_x = current[0][0]
            lo_y = hi_y = current[0][1]
            nlo_x, nhi_x = min(lo_x, p[0]), max(hi_x, p[0])
            nlo_y, nhi_y = min(lo_y, p[1]), max(hi_y, p[1])
        current.append(p)
        lo_x, hi_x, lo_y, hi_y = nlo_x, nhi_x, nlo_y, nhi_y
    if len(current) >= 2:
        out.append(current)
    return out


def encode_strokes(points):
    """The strokes from each point to the next: a short word when dx fits -64..63 and dy -128..127,
    else four words (high word 0 or 0xBFFF, then the low half; steps of at most 32767")."""
    data = bytearray()
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        dx, dy = x1 - x0, y1 - y0
        if -64 <= dx <= 63 and -128 <= dy <= 127:
            w = 0x4000 | (dx << 8 if dx >= 0 else 0x8000 | ((dx + 64) << 8)) | (dy & 0xFF)
            data += struct.pack("<H", w)
        else:
            if not (-32768 <= dx <= 32767 and -32768 <= dy <= 32767):
                raise SystemExit("a step of %d, %d arcseconds does not fit a stroke" % (dx, dy))
            data += struct.pack("<HHHH", 0xBFFF if dx < 0 else 0, dx & 0xFFFF, 0xBFFF if dy < 0 else 0, dy & 0xFFFF)
    return bytes(data)


def write_cbd(path, segments):
    """segments: list of (rank, points). Header, dictionary, then the segments."""
    bodies, entries = [], []
    dict_offset = 40
    offset = dict_offset + 28 * len(segments)
    largest = 0
    for i, (rank, points) in enumerate(segments):
        strokes = encode_strokes(points)
        if len(strokes) > 32767 or len(points) - 1 > 32767:
            raise SystemExit("a segment too long for its 16-bit sizes")
        largest = max(largest, len(strokes))
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        body = struct.pack("<iiihh", points[0][0], points[0][1], 0, len(points) - 1, 0) + strokes
        entries.append(struct.pack("<iiiiiihh", i + 1, max(ys), min(ys), max(xs), min(xs), offset, len(strokes), rank))
        bodies.append(body)
        offset += len(body)
    header = struct.pack("<iiiii", CBD_MAGIC, dict_offset, len(segments), 28 * len(segments), largest) + bytes(20)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header)
        f.write(b"".join(entries))
        f.write(b"".join(bodies))


def box_centre(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (max(xs) + min(xs)) / 7200.0, (max(ys) + min(ys)) / 7200.0


def build_shores(path, files, sea_coast):
    bins = Bins(path)
    info = bins.var("Embedded_npts_levels_exit_entry_for_a_segment").astype(np.int64)
    polygon = bins.var("Id_of_GSHHS_ID").astype(np.int64)
    area = np.abs(bins.var("The_km_squared_area_of_polygons"))
    counts = {"pieces": 0, "segments": 0, "points": 0, "rank": [0, 0, 0]}
    for s, points in bins.pieces(lambda s: info[s] >> 9):
        level = (info[s] >> 6) & 7
        # Antarctica's grounding line (level 6) lies under its ice; the ice front is the coast.
        if level < 1 or level > 4:
            continue
        a = area[polygon[s]] if 0 <= polygon[s] < len(area) else 0.0
        rank = 1 if a >= RANK1_AREA else 2 if a >= RANK2_AREA else 3
        counts["pieces"] += 1
        for piece in split_by_box(points):
            region = region_of(*box_centre(piece))
            files[region]["cil"].append((rank, piece))
            if level == 1 and rank == 1:
                sea_coast[region].append(len(files[region]["cil"]) - 1)
            counts["segments"] += 1
            counts["points"] += len(piece)
            counts["rank"][rank - 1] += 1
    print("shorelines: %(pieces)d pieces of GSHHG, %(segments)d segments, %(points)d points, ranks %(rank)s" % counts)


def build_borders(path, files):
    bins = Bins(path)
    npts = bins.var("N_points_for_a_segment").astype(np.int64)
    level = bins.var("Hierarchial_level_of_a_segment").astype(np.int64)
    counts = {"bdy": 0, "pby": 0}
    for s, points in bins.pieces(lambda s: npts[s]):
        kind = {1: "bdy", 2: "pby"}.get(int(level[s]))
        if kind is None:  # maritime boundaries are left out
            continue
        for piece in split_by_box(points):
            files[region_of(*box_centre(piece))][kind].append((1, piece))
            counts[kind] += 1
    print("borders: %(bdy)d national, %(pby)d state and province segments" % counts)


def city_class(feature_code, population):
    if feature_code == "PPLC":
        return 0
    for least, cls in CLASS_POPULATION:
        if population >= least:
            return cls
    return 5


def build_cities(path, out):
    """GeoNames cities15000.txt: tab-separated, name in column 1, ASCII name 2, latitude 4,
    longitude 5 (east positive), feature code 7, population 14."""
    cities = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            c = line.rstrip("\n").split("\t")
            if len(c) < 15:
                continue
            try:
                lat, lon, population = float(c[4]), float(c[5]), int(c[14] or 0)
            except ValueError:
                continue
            try:
                name = c[1].encode("cp1252")
            except UnicodeEncodeError:
                name = c[2].encode("ascii", "replace")
            cities.append((city_class(c[7], population), -population, name, lat, -lon))
    cities.sort()
    with open(out, "wb") as f:
        f.write(b"; World cities: latitude, longitude (west positive), class 0-5, 0, name.\r\n")
        f.write(b"; From GeoNames cities15000.txt (CC BY 4.0), see README.txt.\r\n")
        for cls, _, name, lat, lon_west in cities:
            # The name begins at the 22nd character.
            f.write(("%7.3f %8.3f %1d %1d " % (lat, lon_west, cls, 0)).encode("ascii") + name + b"\r\n")
    print("cities: %d, by class %s" % (len(cities), [sum(1 for c in cities if c[0] == k) for k in range(6)]))


def write_reference(atlas, out):
    """Natural Earth's land at 1:10m (world-atlas land-10m.json, TopoJSON: quantised arcs, each a
    run of delta-coded integer positions, scaled and translated by the transform) as polylines of
    "longitude latitude" lines (east positive), blank lines between them. (The 1:50m file's
    generalisation moves fjord and Arctic coasts by more than the 10 km the comparison allows.)"""
    with open(os.path.join(atlas, "land-10m.json")) as f:
        topo = json.load(f)
    sx, sy = topo["transform"]["scale"]
    tx, ty = topo["transform"]["translate"]
    n = 0
    with open(out, "w") as f:
        for arc in topo["arcs"]:
            x = y = 0
            for dx, dy in arc:
                x += dx
                y += dy
                f.write("%.6f %.6f\n" % (x * sx + tx, y * sy + ty))
                n += 1
            f.write("\n")
    print("reference: Natural Earth land 1:10m, %d arcs, %d points" % (len(topo["arcs"]), n))


def main():
    unpacked, atlas, out = sys.argv[1:4]
    share = os.path.join(unpacked, "usr/share")
    files = {r: {"cil": [], "bdy": [], "pby": []} for r in REGIONS}
    sea_coast = {r: [] for r in REGIONS}
    build_shores(os.path.join(share, "gmt-gshhg/binned_GSHHS_i.nc"), files, sea_coast)
    build_borders(os.path.join(share, "gmt-gshhg/binned_border_i.nc"), files)
    world = os.path.join(out, "World")
    for region in REGIONS:
        for kind in ("cil", "bdy", "pby"):
            write_cbd(os.path.join(world, region, kind + ".cbd"), files[region][kind])
        print("%s: %s segments" % (region, {k: len(v) for k, v in files[region].items()}))
    build_cities(os.path.join(share, "libtimezonemap/ui/cities15000.txt"), os.path.join(world, "Cities.txt"))
    reference = os.path.join(out, "reference")
    os.makedirs(reference, exist_ok=True)
    write_reference(atlas, os.path.join(reference, "world-atlas-land-10m.txt"))
    # Which coastline segments are rank-1 shores of the sea (the others are lakes and their
    # islands), by region and dictionary index, for the comparison with Natural Earth.
    with open(os.path.join(reference, "world-sea-coast-segments.txt"), "w") as f:
        for region in REGIONS:
            f.write("%s %s\n" % (region, " ".join(str(i) for i in sea_coast[region])))


if __name__ == "__main__":
    main()
