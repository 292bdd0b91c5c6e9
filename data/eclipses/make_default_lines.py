#!/usr/bin/env python3
"""Writes data/root/Data/default.EclipseLine: the eclipse lines a world map starts from.

Central line, limits of total and of partial eclipse, maximum eclipse on the horizon, the
rising/setting curves and the lines of magnitude 75, 50 and 25 percent. Layout: uint32 magic
0x40A2943C, uint16 version 1, then int16 type and int16 parameter per line, little-endian.
Run from this folder: python3 make_default_lines.py
"""
import struct

LINES = [(0, 0), (1, 0), (2, 0), (3, 0), (4, 0), (5, 75), (5, 50), (5, 25)]

with open('../root/Data/default.EclipseLine', 'wb') as f:
    f.write(struct.pack('<IH', 0x40A2943C, 1))
    for kind, parameter in LINES:
        f.write(struct.pack('<hh', kind, parameter))
