#!/usr/bin/env python3
"""Writes the two shipped default report item sets: root/Database/default.rep (the columns of the
observing log's tabular report) and root/Data/Target/default.rep (the target-list report's).

A report item file is a sequence of little-endian int16 item numbers, one per column, in column
order. Run from this folder: python3 make_default_report_sets.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "root")

# Object, type, magnitude, time, site, instrument, eyepiece, magnification, seeing, observer, notes.
OBSERVATION_ITEMS = [0, 1, 2, 7, 9, 14, 17, 22, 13, 28, 29]
# Object, type, observed, RA, Dec, magnitude, size, constellation, rise, transit, set.
TARGET_ITEMS = [0, 1, 2, 3, 4, 5, 6, 11, 8, 9, 10]


def write(relative, items):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(struct.pack("<%dh" % len(items), *items))


write(os.path.join("Database", "default.rep"), OBSERVATION_ITEMS)
write(os.path.join("Data", "Target", "default.rep"), TARGET_ITEMS)
