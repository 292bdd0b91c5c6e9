"""Decoder of the zone files of the star catalogue in Debian's stellarium-data (stars/default).

A file holds a header of eight little-endian int32 (magic 0x835f040a, record type, major and minor
version, level, faintest-first magnitude base in millimagnitudes, magnitude range, magnitude
steps), then one uint32 star count per zone (20 x 4^level zones), then the records zone by zone.

Zones are the triangles of an icosahedron subdivided `level` times. Each star's place is an offset
(x0, x1) on the plane touching the sphere at its zone's centre, along two axes of the zone:
    axis0 = n(z x centre), axis1 = centre x axis0,  place = n(centre + scale (x0 axis0 + x1 axis1)),
where scale makes the largest offset of any zone corner equal the largest stored value.

Type 0 records (28 bytes): uint24 HIP, uint8 component, int32 x0, x1, uint8 B-V code, uint8
magnitude code, uint16 spectral type line, int32 dx0, dx1 (0.1 mas/yr), int32 parallax (0.01 mas).
Type 1 records (10 bytes): one little-endian 80-bit field, least significant bit first: x0:20,
x1:20, dx0:14, dx1:14 (signed), B-V code:7, magnitude code:5.
    V = (base + code x range / steps) / 1000,   B-V = code x 4 / 127 - 0.5.

The motion pair (dx0, dx1), read along the star's own east and north, is its proper motion as seen
on the zone's tangent plane: stretched by sec(t) across, and by sec^3(t) along, the direction from
the zone centre (t = the star's distance from the centre). Undoing that gives back the motions of
hip_pm.dat to 0.05 mas/yr (median, levels 1 and 2) and 0.6 mas/yr at level 0, whose zones are
37 degrees wide; read naively the level-0 motions are up to 25 % too large.
"""

import numpy as np

from sources import SourceError, read_bytes, read_lines

MAGIC = 0x835F040A
HEADER_SIZE = 32
RECORD_SIZE = {0: 28, 1: 10}
MAX_POSITION = {0: 0x7FFFFFFF, 1: (1 << 19) - 1}
MAS = np.pi / 180 / 3600 / 1000  # radians

_G = (1 + 5**0.5) / 2
_B = 1 / np.sqrt(1 + _G * _G)
_A = _B * _G
CORNERS = np.array([(_A, -_B, 0), (_A, _B, 0), (-_A, _B, 0), (-_A, -_B, 0), (0, _A, -_B), (0, _A, _B),
                    (0, -_A, _B), (0, -_A, -_B), (-_B, 0, _A), (_B, 0, _A), (_B, 0, -_A), (-_B, 0, -_A)])
TRIANGLES = [(1, 0, 10), (0, 1, 9), (0, 9, 6), (9, 8, 6), (0, 7, 10), (6, 7, 0), (7, 6, 3), (6, 8, 3),
             (11, 10, 7), (7, 3, 11), (3, 2, 11), (2, 3, 8), (10, 11, 4), (2, 4, 11), (5, 4, 2), (2, 8, 5),
             (4, 1, 10), (4, 5, 1), (5, 9, 1), (8, 9, 5)]


def _normalised(v):
    return v / np.linalg.norm(v, axis=-1, keepdims=True)


def zone_triangles(level):
    """Corners of every zone of a level, in zone order: (zones, 3, 3)."""
    t = np.array([[CORNERS[i] for i in tri] for tri in TRIANGLES])
    for _ in range(level):
        c0, c1, c2 = t[:, 0], t[:, 1], t[:, 2]
        e0, e1, e2 = _normalised(c1 + c2), _normalised(c2 + c0), _normalised(c0 + c1)
        children = [np.stack(k, 1) for k in ((c0, e2, e1), (e2, c1, e0), (e1, e0, c2), (e0, e1, e2))]
        t = np.stack(children, 1).reshape(-1, 3, 3)
    return t


def zone_frames(level):
    t = zone_triangles(level)
    centre = _normalised(t.sum(1))
    axis0 = _normalised(np.cross([0.0, 0.0, 1.0], centre))
    axis1 = np.cross(centre, axis0)
    return t, centre, axis0, axis1


def _bits(lo, hi, position, width):
    """Unsigned field of an 80-bit value held as (low 64 bits, high 16 bits)."""
    mask = np.uint64((1 << width) - 1)
    if position + width <= 64:
        v = (lo >> np.uint64(position)) & mask
    elif position >= 64:
        v = (hi >> np.uint64(position - 64)) & mask
    else:
        low_width = 64 - position
        v = (lo >> np.uint64(position)) | ((hi & np.uint64((1 << (width - low_width)) - 1)) << np.uint64(low_width))
    return v.astype(np.int64)


def _signed_bits(lo, hi, position, width):
    v = _bits(lo, hi, position, width)
    return np.where(v >= (1 << (width - 1)), v - (1 << width), v)


def east_north(ra, dec):
    """Unit vectors toward east and north at places given in radians."""
    east = np.stack([-np.sin(ra), np.cos(ra), np.zeros_like(ra)], 1)
    north = np.stack([-np.sin(dec) * np.cos(ra), -np.sin(dec) * np.sin(ra), np.cos(dec)], 1)
    return east, north


def read_star_file(path, expected_type):
    """Decodes one zone file. Returns a dict of arrays: ra, dec (degrees, J2000), v, bv, pm_ra_star,
    pm_dec (mas/yr; pm_ra_star is the motion along the parallel), and for type 0 also hip,
    component, spectral, parallax (mas)."""
    what = f"star catalogue file {path.rsplit('/', 1)[-1]}"
    raw = read_bytes(path, what, HEADER_SIZE)
    header = np.frombuffer(raw, "<i4", 8, 0)
    magic, kind, _major, _minor, level, mag_base, mag_range, mag_steps = (int(x) for x in header)
    if magic & 0xFFFFFFFF != MAGIC:
        raise SourceError(f"{what} has the wrong magic {magic & 0xFFFFFFFF:#010x}: {path}")
    if kind != expected_type or not 0 <= level <= 7 or mag_steps <= 0:
        raise SourceError(f"{what} has an unexpected header (type {kind}, level {level}): {path}")
    zones = 20 * 4**level
    if len(raw) < HEADER_SIZE + 4 * zones:
        raise SourceError(f"{what} is cut short in its zone table: {path}")
    counts = np.frombuffer(raw, "<u4", zones, HEADER_SIZE).astype(np.int64)
    offset = HEADER_SIZE + 4 * zones
    count = int(counts.sum())
    size = RECORD_SIZE[kind]
    if len(raw) != offset + count * size:
        raise SourceError(f"{what} holds {len(raw) - offset} record bytes, its zone table says "
                          f"{count * size} (cut short or damaged): {path}")
    zone = np.repeat(np.arange(zones), counts)

    out = {}
    if kind == 0:
        dt = np.dtype([("hip", "u1", 3), ("component", "u1"), ("x0", "<i4"), ("x1", "<i4"), ("bv", "u1"),
                       ("mag", "u1"), ("spectral", "<u2"), ("dx0", "<i4"), ("dx1", "<i4"), ("plx", "<i4")])
        r = np.frombuffer(raw, dt, count, offset)
        h = r["hip"].astype(np.int64)
        out["hip"] = h[:, 0] | (h[:, 1] << 8) | (h[:, 2] << 16)
        out["component"] = r["component"].astype(np.int64)
        out["spectral"] = r["spectral"].astype(np.int64)
        out["parallax"] = r["plx"].astype(np.float64) / 100.0
        x0, x1 = r["x0"].astype(np.float64), r["x1"].astype(np.float64)
        dx0, dx1 = r["dx0"].astype(np.float64), r["dx1"].astype(np.float64)
        bv, mag = r["bv"].astype(np.int64), r["mag"].astype(np.int64)
    else:
        b = np.frombuffer(raw, "u1", count * size, offset).reshape(-1, size).astype(np.uint64)
        lo = np.zeros(count, np.uint64)
        hi = np.zeros(count, np.uint64)
        for i in range(8):
            lo |= b[:, i] << np.uint64(8 * i)
        for i in range(2):
            hi |= b[:, 8 + i] << np.uint64(8 * i)
        x0 = _signed_bits(lo, hi, 0, 20).astype(np.float64)
        x1 = _signed_bits(lo, hi, 20, 20).astype(np.float64)
        dx0 = _signed_bits(lo, hi, 40, 14).astype(np.float64)
        dx1 = _signed_bits(lo, hi, 54, 14).astype(np.float64)
        bv, mag = _bits(lo, hi, 68, 7), _bits(lo, hi, 75, 5)

    corners, centre, axis0, axis1 = zone_frames(level)
    mu0 = np.einsum("zkj,zj->zk", corners, axis0)
    mu1 = np.einsum("zkj,zj->zk", corners, axis1)
    scale = (np.maximum(np.abs(mu0), np.abs(mu1)) / np.sqrt(1 - mu0**2 - mu1**2)).max() / MAX_POSITION[kind]
    c, a0, a1 = centre[zone], axis0[zone], axis1[zone]
    p = _normalised(c + scale * (x0[:, None] * a0 + x1[:, None] * a1))
    ra = np.arctan2(p[:, 1], p[:, 0]) % (2 * np.pi)
    dec = np.arcsin(np.clip(p[:, 2], -1, 1))

    # The motion: split the stored pair along and across the direction away from the zone centre.
    east, north = east_north(ra, dec)
    cos_t = np.einsum("ij,ij->i", p, c)
    away = p * cos_t[:, None] - c
    ue, un = np.einsum("ij,ij->i", away, east), np.einsum("ij,ij->i", away, north)
    length = np.hypot(ue, un)
    ue = np.where(length > 0, ue / np.where(length > 0, length, 1), 1.0)
    un = np.where(length > 0, un / np.where(length > 0, length, 1), 0.0)
    se, sn = dx0 * 0.1, dx1 * 0.1
    along = se * ue + sn * un
    across_e, across_n = se - along * ue, sn - along * un
    out["pm_ra_star"] = across_e * cos_t + along * ue * cos_t**3
    out["pm_dec"] = across_n * cos_t + along * un * cos_t**3

    out["ra"] = np.degrees(ra)
    out["dec"] = np.degrees(dec)
    out["v"] = (mag_base + mag * mag_range / mag_steps) / 1000.0
    out["bv"] = bv * 4 / 127 - 0.5
    out["level"] = np.full(count, level)
    return out


def read_spectral_types(path):
    """The spectral type strings, 0-based by line."""
    return read_lines(path, "spectral type list")


def read_component_ids(path):
    """The component letters by index (index 0 is none)."""
    return read_lines(path, "component list")
