#!/usr/bin/env python3
"""Turns gpredict's satellite data file (satdata/satellites.dat of the Debian package gpredict,
INI style: [norad] NAME= TLE1= TLE2=) into a three-line TLE file, in the file's order.

    data/satellites/gpredict_to_tle.py /usr/share/gpredict/data/satdata/satellites.dat OUT.tle
"""
import sys


def main(source, target):
    sets = []
    current = {}
    with open(source, encoding="latin-1") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if line.startswith("["):
                if current:
                    sets.append(current)
                current = {}
            elif "=" in line:
                key, value = line.split("=", 1)
                current[key] = value
    if current:
        sets.append(current)
    with open(target, "w", encoding="latin-1", newline="\n") as out:
        for s in sets:
            if "NAME" in s and "TLE1" in s and "TLE2" in s:
                out.write(f"{s['NAME'].strip()}\n{s['TLE1']}\n{s['TLE2']}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
