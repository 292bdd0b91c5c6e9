#!/usr/bin/env python3
"""Writes observer/DeltaTTable.h: Delta T = TT - UT at the start of each year from 1620, in 0.01 s.

Usage: make_deltat_table.py [EOP_C04 [LEAP_SECONDS [OUTPUT]]]

The table has two parts:
  - 1620..2008: the historical yearly values the program has always carried, kept as they are
    (HISTORICAL below; from 2003 on they were extrapolations made before those years, see
    README.md);
  - 2009 onwards: measured values, one for 0h UTC on January 1 of each year whose January 1 the
    Earth-orientation series holds:
        Delta T = 32.184 s + (TAI - UTC) - (UT1 - UTC)
    (TT - TAI is 32.184 s by definition). UT1 - UTC comes from the IERS EOP C04 series, TAI - UTC
    from the IERS leap-second table (the value in force at that instant: a leap second inserted
    at the end of December 31 already counts at 0h on January 1).

By default both inputs are the copies Debian's python3-astropy ships (its IERS-B table), so the
generator runs offline:
    /usr/lib/python3/dist-packages/astropy/utils/iers/data/eopc04_IAU2000.62-now
    /usr/lib/python3/dist-packages/astropy/utils/iers/data/Leap_Second.dat
Run it by hand from any folder with /usr/bin/python3; the build never runs it.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
IERS = "/usr/lib/python3/dist-packages/astropy/utils/iers/data"
DEFAULT_EOP = os.path.join(IERS, "eopc04_IAU2000.62-now")
DEFAULT_LEAP = os.path.join(IERS, "Leap_Second.dat")
DEFAULT_OUTPUT = os.path.join(ROOT, "observer", "DeltaTTable.h")

FIRST_YEAR = 1620
FIRST_MEASURED_YEAR = 2009
TT_MINUS_TAI = 32.184  # s, by definition of TT

# Delta T at the start of each year 1620..2008, 0.01 s.
HISTORICAL = [
    12400, 11900, 11500, 11000, 10600, 10200, 9800, 9500, 9100, 8800,  # 1620
    8500, 8200, 7900, 7700, 7400, 7200, 7000, 6700, 6500, 6300,  # 1630
    6200, 6000, 5800, 5700, 5500, 5400, 5300, 5100, 5000, 4900,  # 1640
    4800, 4700, 4600, 4500, 4400, 4300, 4200, 4100, 4000, 3800,  # 1650
    3700, 3600, 3500, 3400, 3300, 3200, 3100, 3000, 2800, 2700,  # 1660
    2600, 2500, 2400, 2300, 2200, 2100, 2000, 1900, 1800, 1700,  # 1670
    1600, 1500, 1400, 1400, 1300, 1200, 1200, 1100, 1100, 1000,  # 1680
    1000, 1000, 900, 900, 900, 900, 900, 900, 900, 900,  # 1690
    900, 900, 900, 900, 900, 900, 900, 900, 1000, 1000,  # 1700
    1000, 1000, 1000, 1000, 1000, 1000, 1000, 1100, 1100, 1100,  # 1710
    1100, 1100, 1100, 1100, 1100, 1100, 1100, 1100, 1100, 1100,  # 1720
    1100, 1100, 1100, 1100, 1200, 1200, 1200, 1200, 1200, 1200,  # 1730
    1200, 1200, 1200, 1200, 1300, 1300, 1300, 1300, 1300, 1300,  # 1740
    1300, 1400, 1400, 1400, 1400, 1400, 1400, 1400, 1500, 1500,  # 1750
    1500, 1500, 1500, 1500, 1500, 1600, 1600, 1600, 1600, 1600,  # 1760
    1600, 1600, 1600, 1600, 1600, 1700, 1700, 1700, 1700, 1700,  # 1770
    1700, 1700, 1700, 1700, 1700, 1700, 1700, 1700, 1700, 1700,  # 1780
    1700, 1700, 1600, 1600, 1600, 1600, 1500, 1500, 1400, 1400,  # 1790
    1370, 1340, 1310, 1290, 1270, 1260, 1250, 1250, 1250, 1250,  # 1800
    1250, 1250, 1250, 1250, 1250, 1250, 1250, 1240, 1230, 1220,  # 1810
    1200, 1170, 1140, 1110, 1060, 1020, 960, 910, 860, 800,  # 1820
    750, 700, 660, 630, 600, 580, 570, 560, 560, 560,  # 1830
    570, 580, 590, 610, 620, 630, 650, 660, 680, 690,  # 1840
    710, 720, 730, 740, 750, 760, 770, 770, 780, 780,  # 1850
    788, 782, 754, 697, 640, 602, 541, 410, 292, 182,  # 1860
    161, 10, -102, -128, -269, -324, -364, -454, -471, -511,  # 1870
    -540, -542, -520, -546, -546, -579, -563, -564, -580, -566,  # 1880
    -587, -601, -619, -664, -644, -647, -609, -576, -466, -374,  # 1890
    -272, -154, -2, 124, 264, 386, 537, 614, 775, 913,  # 1900
    1046, 1153, 1336, 1465, 1601, 1720, 1824, 1906, 2025, 2095,  # 1910
    2116, 2225, 2241, 2303, 2349, 2362, 2386, 2449, 2434, 2408,  # 1920
    2402, 2400, 2387, 2395, 2386, 2393, 2373, 2392, 2396, 2402,  # 1930
    2433, 2483, 2530, 2570, 2624, 2677, 2728, 2778, 2825, 2871,  # 1940
    2915, 2957, 2997, 3036, 3072, 3107, 3135, 3168, 3218, 3268,  # 1950
    3315, 3359, 3400, 3447, 3503, 3573, 3654, 3743, 3829, 3920,  # 1960
    4018, 4117, 4223, 4337, 4449, 4548, 4646, 4752, 4853, 4959,  # 1970
    5054, 5138, 5217, 5296, 5379, 5434, 5487, 5532, 5582, 5630,  # 1980
    5686, 5757, 5831, 5912, 5998, 6078, 6163, 6229, 6297, 6347,  # 1990
    6383, 6409, 6450, 6500, 6550, 6600, 6650, 6700, 6750,  # 2000
]


def read_eop(path):
    """UT1 - UTC (s) at 0h UTC on January 1 of each year the series holds: {year: (mjd, dut1)}.
    Rows: year, month, day, MJD, x, y, UT1-UTC, ... (the C04 layout; header lines are skipped)."""
    found = {}
    with open(path, encoding="ascii", errors="replace") as f:
        for line in f:
            fields = line.split()
            if len(fields) < 7 or not all(x.lstrip("-").isdigit() for x in fields[:4]):
                continue
            year, month, day, mjd = (int(x) for x in fields[:4])
            if month == 1 and day == 1:
                found[year] = (mjd, float(fields[6]))
    return found


def read_leap_seconds(path):
    """[(mjd, TAI - UTC)] in date order from the IERS table (MJD, day, month, year, TAI-UTC), and
    the MJD up to which the table is valid (its "File expires on" line): a leap second announced
    after that could be missing from it."""
    steps = []
    expires = None
    with open(path, encoding="ascii", errors="replace") as f:
        for line in f:
            text = line.strip()
            if "File expires on" in text:
                day, month, year = text.split("File expires on", 1)[1].split()[:3]
                expires = mjd_of(int(year), MONTHS.index(month[:3].lower()) + 1, int(day))
                continue
            if not text or text.startswith("#"):
                continue
            fields = text.split()
            steps.append((float(fields[0]), int(fields[4])))
    if not steps or steps != sorted(steps):
        sys.exit(f"{path}: no leap seconds, or not in date order")
    if expires is None:
        sys.exit(f"{path}: no expiry date")
    return steps, expires


MONTHS = ["jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"]


def mjd_of(year, month, day):
    """Modified Julian date of 0h UTC on a Gregorian date (Meeus ch. 7)."""
    if month <= 2:
        year -= 1
        month += 12
    b = 2 - year // 100 + year // 400
    return int(365.25 * (year + 4716)) + int(30.6001 * (month + 1)) + day + b - 1524.5 - 2400000.5


def tai_minus_utc(steps, mjd):
    value = None
    for start, seconds in steps:
        if start <= mjd:
            value = seconds
    if value is None:
        sys.exit(f"no TAI - UTC known at MJD {mjd}")
    return value


def measured_values(eop, steps, expires):
    """Delta T in 0.01 s for 2009 and each following year the series holds, without gaps."""
    values = []
    year = FIRST_MEASURED_YEAR
    while year in eop:
        mjd, dut1 = eop[year]
        if abs(dut1) > 0.9:
            sys.exit(f"{year}: UT1 - UTC = {dut1} s is not in (-0.9, 0.9) s")
        if mjd >= expires:
            sys.exit(f"{year}: the leap-second table expired before this date")
        seconds = TT_MINUS_TAI + tai_minus_utc(steps, mjd) - dut1
        values.append(round(seconds * 100))
        year += 1
    if not values:
        sys.exit(f"the Earth-orientation series has no January 1 of {FIRST_MEASURED_YEAR}")
    if any(later in eop for later in range(year + 1, year + 5)):
        sys.exit(f"the Earth-orientation series has a gap at {year}")
    return values


def render(values, eop_path, leap_path):
    last_year = FIRST_YEAR + len(values) - 1
    out = [
        "// Generated by data/deltat/make_deltat_table.py: do not edit; run the generator again.",
        "//",
        f"// Delta T = TT - UT at the start of each year {FIRST_YEAR}..{last_year}, in 0.01 s (index 0 = {FIRST_YEAR}).",
        f"// {FIRST_YEAR}..{FIRST_MEASURED_YEAR - 1}: the historical yearly values. "
        f"{FIRST_MEASURED_YEAR}..{last_year}: measured, 32.184 s + (TAI - UTC)",
        "// - (UT1 - UTC) at 0h UTC on January 1, UT1 - UTC from the IERS EOP C04 series",
        f"// ({os.path.basename(eop_path)}) and TAI - UTC from the IERS leap-second table"
        f" ({os.path.basename(leap_path)}).",
        "#pragma once",
        "",
        "#include <cstdint>",
        "",
        f"inline constexpr int kDeltaTFirstYear = {FIRST_YEAR};",
        f"inline constexpr int kDeltaTCount = {len(values)};",
        "",
        "inline constexpr int16_t kDeltaTTable[kDeltaTCount] = {",
        "    // clang-format off",
    ]
    for i in range(0, len(values), 10):
        row = ", ".join(str(v) for v in values[i:i + 10]) + ","
        out.append(f"    {row:<68}// {FIRST_YEAR + i}")
    out.append("    // clang-format on")
    out.append("};")
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) > 4:
        sys.exit(__doc__)
    eop_path = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_EOP
    leap_path = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_LEAP
    output = sys.argv[3] if len(sys.argv) > 3 else DEFAULT_OUTPUT
    if len(HISTORICAL) != FIRST_MEASURED_YEAR - FIRST_YEAR:
        sys.exit(f"the historical table has {len(HISTORICAL)} values")
    measured = measured_values(read_eop(eop_path), *read_leap_seconds(leap_path))
    values = HISTORICAL + measured
    with open(output, "w", encoding="ascii") as f:
        f.write(render(values, eop_path, leap_path))
    last_year = FIRST_YEAR + len(values) - 1
    print(f"wrote {os.path.relpath(output, ROOT)}: {FIRST_YEAR}..{last_year}, measured from {FIRST_MEASURED_YEAR}:")
    for k, v in enumerate(measured):
        print(f"  {FIRST_MEASURED_YEAR + k}.0  {v / 100:.2f} s")


if __name__ == "__main__":
    main()
