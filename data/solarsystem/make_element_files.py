#!/usr/bin/env python3
"""Writes the shipped element files data/root/Data/asteroid.cat and data/root/Data/comet.cat.

Source: Debian's kstars-data 3.6.2 (GPL-2+), whose asteroids.dat is a JSON answer of JPL's
Small-Body Database query API (7,099 asteroids with H <= 12, osculating elements referred to the
ecliptic and equinox J2000) and whose cometels.json.gz is the Minor Planet Center's CometEls.json
(952 comets). Fetch and unpack it without installing it (the package pulls in GUI libraries):

    apt-get download kstars-data=5:3.6.2-2 && dpkg-deb -x kstars-data_*.deb kstars
    python3 make_element_files.py kstars/usr/share/kstars

The output depends on nothing but the two input files: running it again writes the same bytes.

asteroid.cat: numbered asteroids in ascending order of number, then the unnumbered ones (number 0,
their provisional designation as name) in the order of the source; the first-N selection of the
chart relies on that order. G is 0.15 where the database gives none. An asteroid without a mean
anomaly cannot be placed and is left out.

comet.cat: K is the MPC's comet slope (m = H + 5 log Delta + 2.5 K log r, the field the MPC calls
G). A name longer than the catalogue's 31 characters is shortened in its discoverer part, marked
by a full stop before the closing parenthesis. A name that occurs twice stops the script.
"""
import gzip
import json
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", "root", "Data"))

NAME_LENGTH = 31  # characters of the catalogues' name fields
DEFAULT_G = 0.15
MJD_ZERO = 2400000.5


def calendar_date(jd):
    """Year, month and day with fraction of a Julian date (Meeus ch. 7; Gregorian after 1582)."""
    z = math.floor(jd + 0.5)
    f = jd + 0.5 - z
    if z < 2299161:
        a = z
    else:
        alpha = math.floor((z - 1867216.25) / 36524.25)
        a = z + 1 + alpha - math.floor(alpha / 4)
    b = a + 1524
    c = math.floor((b - 122.1) / 365.25)
    d = math.floor(365.25 * c)
    e = math.floor((b - d) / 30.6001)
    day = b - d - math.floor(30.6001 * e) + f
    month = e - 1 if e < 14 else e - 13
    year = c - 4716 if month > 2 else c - 4715
    return year, month, day


def asteroid_line(number, name, year, month, day, M, a, e, w, node, i, H, G):
    """One line in the writer layout of the program's own asteroid catalogue."""
    head = "%c%6d %s" % (" ", number, name)
    head = head.ljust(40)
    if len(head) > 40:
        raise SystemExit("asteroid name too long: %r" % name)
    tail = "%1d %02d %6.3f %10.6f %10.7f %10.8f %10.6f %10.6f %10.6f %6.2f %5.2f\n" % (
        year, month, day, M, a, e, w, node, i, H, G)
    return head + tail


def comet_line(name, year, month, day, q, e, w, node, i, H, K):
    """One line in the writer layout of comet.cat: the name from column 0, the rest from 45."""
    tail = "%c %1d %02d %7.4f %.7f %.7f %8.4f %8.4f %8.4f %4.1f %4.1f\n" % (
        " ", year, month, day, q, e, w, node, i, H, K)
    return name.ljust(45) + tail


def split_asteroid_name(full_name):
    """(number, name) of an SBDB full name: '     1 Ceres (A801 AA)', '  5480 (1989 YK8)',
    '       (1927 LA)'. An asteroid without a name goes by its designation."""
    m = re.match(r"^\s*(\d+)?\s*([^()]*?)\s*(?:\(([^()]*)\))?\s*$", full_name)
    if not m:
        raise SystemExit("unreadable asteroid name: %r" % full_name)
    number = int(m.group(1)) if m.group(1) else 0
    name = m.group(2) or m.group(3) or ""
    if not name:
        raise SystemExit("asteroid without name or designation: %r" % full_name)
    return number, name


def shorten_comet_name(name):
    """The name cut to NAME_LENGTH characters in its discoverer part."""
    if len(name) <= NAME_LENGTH:
        return name
    m = re.match(r"^(.*\()([^()]*)\)$", name)
    if not m:
        raise SystemExit("comet name too long and without a discoverer part: %r" % name)
    keep = NAME_LENGTH - len(m.group(1)) - 2  # the mark and the closing parenthesis
    if keep < 1:
        raise SystemExit("comet designation too long: %r" % name)
    return m.group(1) + m.group(2)[:keep].rstrip(" -") + ".)"


def number(text, what):
    if text is None:
        return None
    value = float(text)
    if not math.isfinite(value):
        raise SystemExit("%s is not a finite number: %r" % (what, text))
    return value


def make_asteroids(source):
    with open(os.path.join(source, "asteroids.dat")) as f:
        table = json.load(f)
    fields = {name: k for k, name in enumerate(table["fields"])}
    rows = table["data"]
    numbered, unnumbered = [], []
    epochs = set()
    default_g = 0
    left_out = []
    for row in rows:
        get = lambda key: number(row[fields[key]], key)
        num, name = split_asteroid_name(row[fields["full_name"]])
        M = get("ma")
        if M is None:
            left_out.append(row[fields["full_name"]].strip())
            continue
        G = get("G")
        if G is None:
            G = DEFAULT_G
            default_g += 1
        mjd = get("epoch_mjd")
        epochs.add(mjd)
        year, month, day = calendar_date(mjd + MJD_ZERO)
        line = asteroid_line(num, name, year, month, day, M, get("a"), get("e"), get("w"), get("om"),
                             get("i"), get("H"), G)
        (numbered if num else unnumbered).append((num, line))
    numbers = [n for n, _ in numbered]
    if numbers != sorted(numbers) or len(set(numbers)) != len(numbers):
        numbered.sort()
    header = (
        "; Asteroids with H <= 12: osculating elements, ecliptic and equinox J2000, from JPL's\n"
        "; Small-Body Database as shipped in Debian's kstars-data 3.6.2 (GPL-2+).\n"
        "; Numbered asteroids by number, then the unnumbered ones (number 0).\n")
    lines = [line for _, line in numbered] + [line for _, line in unnumbered]
    write(os.path.join(DATA, "asteroid.cat"), header + "".join(lines))
    print("asteroids: %d read, %d written (%d numbered, %d unnumbered), %d epochs, G %.2f given "
          "to %d; left out without a mean anomaly: %s" % (
              len(rows), len(lines), len(numbered), len(unnumbered), len(epochs), DEFAULT_G,
              default_g, ", ".join(left_out) or "none"))


def make_comets(source):
    with gzip.open(os.path.join(source, "cometels.json.gz"), "rt") as f:
        comets = json.load(f)
    names = set()
    lines = []
    kinds = {"elliptic": 0, "parabolic": 0, "hyperbolic": 0}
    shortened = 0
    for c in comets:
        name = shorten_comet_name(c["Designation_and_name"])
        if name != c["Designation_and_name"]:
            shortened += 1
        if name in names:
            raise SystemExit("comet name occurs twice: %r" % name)
        names.add(name)
        e = number(c["e"], "e")
        kinds["elliptic" if e < 1 else "parabolic" if e == 1 else "hyperbolic"] += 1
        lines.append(comet_line(name, int(c["Year_of_perihelion"]), int(c["Month_of_perihelion"]),
                                number(c["Day_of_perihelion"], "day"), number(c["Perihelion_dist"], "q"), e,
                                number(c["Peri"], "Peri"), number(c["Node"], "Node"), number(c["i"], "i"),
                                number(c["H"], "H"), number(c["G"], "G")))
    header = (
        "; Comets: elements of the Minor Planet Center (CometEls.json, ecliptic and equinox J2000)\n"
        "; as shipped in Debian's kstars-data 3.6.2 (GPL-2+). K is the MPC's comet slope.\n")
    write(os.path.join(DATA, "comet.cat"), header + "".join(lines))
    print("comets: %d written (%d elliptic, %d parabolic, %d hyperbolic, largest e %.6f); %d names "
          "shortened" % (len(lines), kinds["elliptic"], kinds["parabolic"], kinds["hyperbolic"],
                         max(c["e"] for c in comets), shortened))


def write(path, text):
    # Windows-1252 is what the program reads; the sources' names are plain ASCII.
    data = text.encode("cp1252")
    with open(path, "wb") as f:
        f.write(data)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..", "..")), len(data), "bytes")


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: make_element_files.py <kstars-data folder usr/share/kstars>")
    make_asteroids(sys.argv[1])
    make_comets(sys.argv[1])


if __name__ == "__main__":
    main()
