"""Decoder of the Tycho-2 star index of Debian's astrometry-data-tycho2-07-littleendian.

The file is FITS: 2880-byte blocks, each header a run of 80-character cards ending with END. The
stars are in three binary-table extensions, told apart by their single column's name:
  kdtree_range_stars  7 little-endian doubles: the box of the coded coordinates (-1, -1, -1,
                      1, 1, 1) and the scale 2147483647.5;
  kdtree_data_stars   N x 3 little-endian uint32: x = -1 + u / scale (likewise y, z), the unit
                      vector of the star's J2000 place (epoch J2000) to about 0.1 mas;
  MAG_VT              N big-endian float32 (FITS order): the Tycho VT magnitude, same order.
Nothing else is stored: no motion, no BT, no Tycho-2 numbers.
"""

import os

import numpy as np

from sources import SourceError

BLOCK = 2880
CARD = 80


def _headers(path):
    """(cards, data offset, data size) of each header-data unit."""
    size = os.path.getsize(path)
    units = []
    with open(path, "rb") as f:
        first = f.read(CARD)
        if not first.startswith(b"SIMPLE  =") or first[10:30].strip() != b"T":
            raise SourceError(f"Tycho-2 index is not a FITS file (wrong magic): {path}")
        offset = 0
        while offset < size:
            f.seek(offset)
            cards = {}
            header_size = 0
            done = False
            while not done:
                block = f.read(BLOCK)
                if len(block) < BLOCK:
                    raise SourceError(f"Tycho-2 index is cut short in a header: {path}")
                header_size += BLOCK
                for i in range(0, BLOCK, CARD):
                    card = block[i:i + CARD].decode("ascii", "replace")
                    key = card[:8].strip()
                    if key == "END":
                        done = True
                        break
                    if card[8:10] == "= ":
                        cards[key] = card[10:].split("/")[0].strip().strip("'").strip()
            axes = int(cards.get("NAXIS", 0))
            data_size = 0
            if axes:
                data_size = abs(int(cards.get("BITPIX", 8))) // 8
                for a in range(1, axes + 1):
                    data_size *= int(cards[f"NAXIS{a}"])
            data = offset + header_size
            units.append((cards, data, data_size))
            offset = data + (data_size + BLOCK - 1) // BLOCK * BLOCK
    return units


def read_index(path):
    """The stars of the index: unit vectors (N x 3, float64) and VT magnitudes (N, float64)."""
    if not os.path.isfile(path):
        raise SourceError(f"Tycho-2 index is missing: {path}")
    tables = {cards.get("TTYPE1"): (data, size, cards) for cards, data, size in _headers(path)}
    for name in ("kdtree_range_stars", "kdtree_data_stars", "MAG_VT"):
        if name not in tables:
            raise SourceError(f"Tycho-2 index has no table {name}: {path}")
    file_size = os.path.getsize(path)
    with open(path, "rb") as f:
        def table(name, width):
            data, size, cards = tables[name]
            rows = int(cards.get("NAXIS2", 0))
            if int(cards.get("NAXIS1", 0)) != width or size != rows * width or data + size > file_size:
                raise SourceError(f"Tycho-2 index table {name} is cut short or malformed: {path}")
            f.seek(data)
            return f.read(size), rows

        box, _ = table("kdtree_range_stars", 8)
        coded, n = table("kdtree_data_stars", 12)
        magnitudes, m = table("MAG_VT", 4)
    if n != m:
        raise SourceError(f"Tycho-2 index: {n} positions but {m} magnitudes: {path}")
    box = np.frombuffer(box, "<f8")
    if len(box) != 7 or not np.allclose(box[:6], [-1, -1, -1, 1, 1, 1]) or box[6] <= 0:
        raise SourceError(f"Tycho-2 index has an unexpected coordinate box {box.tolist()}: {path}")
    u = np.frombuffer(coded, "<u4").reshape(-1, 3).astype(np.float64)
    xyz = box[:3] + u / box[6]
    xyz /= np.linalg.norm(xyz, axis=1)[:, None]
    vt = np.frombuffer(magnitudes, ">f4").astype(np.float64)
    return xyz, vt
