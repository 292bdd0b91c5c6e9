#!/usr/bin/env python3
"""Writes the star symbol bitmaps star1.bmp .. star8.bmp: soft grey discs on black, from the
faintest star (star1, smallest) to the brightest (star8, largest).

A bitmap is an intensity mask: black pixels are left alone, brighter pixels are painted over the
chart in the star's colour with the pixel's value as the weight. Each disc is a flat core that
falls off smoothly to black at its rim, like the image of a star on a photograph, sampled 4 x 4
times per pixel so that small discs stay round.

    data/stars/make_star_bitmaps.py data/root/Bitmaps
"""
import math
import os
import struct
import sys

COUNT = 8
SAMPLES = 4


def disc(size, core):
    """Pixel values 0..255 of a disc of `size` pixels whose inner `core` part of the radius is full."""
    radius = size / 2.0
    centre = size / 2.0
    rows = []
    for i in range(size):
        row = []
        for j in range(size):
            total = 0.0
            for si in range(SAMPLES):
                for sj in range(SAMPLES):
                    y = i + (si + 0.5) / SAMPLES - centre
                    x = j + (sj + 0.5) / SAMPLES - centre
                    r = math.hypot(x, y) / radius
                    if r <= core:
                        total += 1.0
                    elif r < 1.0:
                        # A raised-cosine shoulder from the core to the rim.
                        t = (r - core) / (1.0 - core)
                        total += 0.5 * (1.0 + math.cos(math.pi * t))
            row.append(int(round(255 * total / (SAMPLES * SAMPLES))))
        rows.append(row)
    return rows


def write_bmp(path, rows):
    """A 24-bit uncompressed Windows bitmap, rows bottom-up, each padded to 4 bytes."""
    height = len(rows)
    width = len(rows[0])
    stride = (width * 3 + 3) & ~3
    image = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for v in row:
            line += bytes((v, v, v))
        line += b"\0" * (stride - len(line))
        image += line
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(image), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + image)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "data/root/Bitmaps"
    os.makedirs(folder, exist_ok=True)
    for n in range(1, COUNT + 1):
        size = 2 * n + 1          # 3, 5, 7 ... 17 pixels
        core = 0.15 + 0.05 * n    # the brighter the star, the larger its full core
        write_bmp(os.path.join(folder, "star%d.bmp" % n), disc(size, core))


if __name__ == "__main__":
    main()
