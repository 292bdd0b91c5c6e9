#!/usr/bin/env python3
"""Writes the location dialog's list of places, "Data\\Location.dat", from the system time-zone
database (Debian's tzdata): the principal city of every zone in zone.tab, with its coordinates
and the zone's standard (winter) offset from UT.

Usage: make_location_list.py [OUTPUT] [--zoneinfo FOLDER]

Each line: latitude in decimal degrees (north positive), a tab, longitude in decimal degrees
(west positive), a tab, the zone in hours west of Greenwich (UT minus standard time), a tab, and
the name "City, Country". Windows-1252 text, lines sorted by name. The standard offset is the
smaller of the zone's UT offsets on 15 January and 15 July of REFERENCE_YEAR, so daylight saving
(including the negative summer-time notation some zones use) never counts.
"""
import datetime
import sys
import zoneinfo

REFERENCE_YEAR = 2024


def parse_coordinate(text, degree_digits):
    """ISO 6709 +-DDMM[SS] / +-DDDMM[SS] to decimal degrees."""
    sign = -1.0 if text[0] == "-" else 1.0
    digits = text[1:]
    degrees = int(digits[:degree_digits])
    minutes = int(digits[degree_digits:degree_digits + 2])
    seconds = int(digits[degree_digits + 2:] or 0)
    return sign * (degrees + minutes / 60.0 + seconds / 3600.0)


def split_coordinates(text):
    """'+4230+00131' -> (42.5, 1.5166...): latitude north, longitude east."""
    cut = max(text.rfind("+"), text.rfind("-"))
    return parse_coordinate(text[:cut], 2), parse_coordinate(text[cut:], 3)


def standard_offset_hours(zone_name):
    zone = zoneinfo.ZoneInfo(zone_name)
    offsets = []
    for month in (1, 7):
        moment = datetime.datetime(REFERENCE_YEAR, month, 15, 12, tzinfo=datetime.timezone.utc)
        offsets.append(moment.astimezone(zone).utcoffset().total_seconds() / 3600.0)
    return min(offsets)


def format_hours(hours):
    text = f"{hours:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def read_table(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t") for line in f if line.strip() and not line.startswith("#")]


def main():
    args = sys.argv[1:]
    folder = "/usr/share/zoneinfo"
    if "--zoneinfo" in args:
        i = args.index("--zoneinfo")
        folder = args[i + 1]
        del args[i:i + 2]
    countries = {row[0]: row[1] for row in read_table(f"{folder}/iso3166.tab")}
    lines = []
    for row in read_table(f"{folder}/zone.tab"):
        code, coordinates, zone_name = row[0], row[1], row[2]
        latitude, east_longitude = split_coordinates(coordinates)
        city = zone_name.rsplit("/", 1)[-1].replace("_", " ")
        name = f"{city}, {countries.get(code, code)}"
        hours_west = -standard_offset_hours(zone_name)
        lines.append((name, f"{latitude:.4f}\t{-east_longitude:.4f}\t{format_hours(hours_west)}\t{name}"))
    lines.sort(key=lambda item: item[0])
    text = "".join(line + "\n" for _, line in lines)
    data = text.encode("cp1252", errors="replace")
    if args:
        with open(args[0], "wb") as f:
            f.write(data)
    else:
        sys.stdout.buffer.write(data)


if __name__ == "__main__":
    main()
