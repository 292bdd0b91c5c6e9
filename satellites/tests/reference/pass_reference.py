#!/usr/bin/python3
"""Independent pass predictions for the pass search test (satellites/tests/PassReferenceTest.cpp).

Three references, none of them the program's code:
- satellite.js (npm) with astronomy-engine (npm) for the Sun, run by pass_reference.js: rise,
  culmination and set with the program's refraction formula, root finding to 0.01 s, and the
  shadow entries and exits while a satellite is up;
- python3-sgp4 (Debian): TEME positions at probe times, compared with satellite.js's;
- python3-skyfield (Debian, built-in timescale): find_events at the geometric altitude whose
  refracted altitude is 0.

Usage, from the repository root (needs node with satellite.js and astronomy-engine installed in
NODE_PATH or a node_modules folder above the script):
    satellites/tests/reference/pass_reference.py > satellites/tests/data/pass_reference.json
"""
import json
import math
import os
import subprocess
import sys

from sgp4.api import Satrec
from skyfield.api import EarthSatellite, load, wgs84

HERE = os.path.dirname(os.path.abspath(__file__))
TLE = os.path.join(HERE, "..", "data", "gpredict-2018.tle")

# Low orbits of several inclinations, Molniya orbits and geostationary satellites.
NAMES = [
    "ISS (ZARYA)", "HST", "TIANGONG-2", "TIANGONG 1", "NOAA 19", "NOAA 18", "METEOR-M 2",
    "SAUDISAT 1C (SO-50)", "FUNCUBE-1 (AO-73)", "OSCAR 7 (AO-7)", "LAPAN-A2 (IO-86)", "SWISSCUBE",
    "MOLNIYA 1-53", "MOLNIYA 3-27", "MOLNIYA 3-50", "MOLNIYA 1-63",
    "GOES 15", "GOES 16", "METEOSAT-8 (MSG-1)", "FENGYUN 2F",
]
# name, latitude (north), longitude (east), height (m); Tromso lies beyond the Arctic circle.
SITES = [("Greenwich", 51.4769, -0.0005, 46), ("Sydney", -33.8688, 151.2093, 58), ("Tromso", 69.6496, 18.9560, 100)]
LOW_ORBITS = 12  # the first names: their shadow entries and exits are listed
START = 2458138.5  # 2018 January 20, 0 h UT
STEP = 15  # seconds, the position step of the search
DAYS = 3


def read_tle(path):
    with open(path, encoding="latin-1") as f:
        lines = [line.rstrip("\r\n") for line in f]
    return {lines[i].strip(): lines[i:i + 3] for i in range(0, len(lines) - 2, 3)}


def refracted(h_deg):
    return h_deg + 1.02 / math.tan(math.radians(h_deg + 10.3 / (h_deg + 5.11))) / 60.0


def horizon_altitude():
    # The geometric altitude whose refracted altitude is 0.
    lo, hi = -1.0, 0.0
    for _ in range(60):
        mid = 0.5 * (lo + hi)
        if refracted(mid) < 0:
            lo = mid
        else:
            hi = mid
    return 0.5 * (lo + hi)


def main():
    tles = read_tle(TLE)
    chosen = [tles[n] for n in NAMES]
    probes = [START + k * 0.25 for k in range(13)]
    job = {
        "sites": [{"name": n, "latitude": la, "longitude": lo, "height": h} for n, la, lo, h in SITES],
        "satellites": [{"tle": t, "scan": 10, "shadow": i < LOW_ORBITS} for i, t in enumerate(chosen)],
        "start": START, "end": START + DAYS, "probes": probes, "step": STEP,
    }
    node = subprocess.run(["node", os.path.join(HERE, "pass_reference.js")], input=json.dumps(job),
                          capture_output=True, text=True, check=True)
    results = json.loads(node.stdout)

    # python3-sgp4 against satellite.js.
    worst_km = 0.0
    for entry in (r for r in results if "probe" in r):
        rec = Satrec.twoline2rv(tles[entry["probe"]][1], tles[entry["probe"]][2])
        for jd, theirs in zip(probes, entry["positions"]):
            err, r, _ = rec.sgp4(math.floor(jd - 0.5) + 0.5, jd - (math.floor(jd - 0.5) + 0.5))
            if err == 0 and theirs:
                worst_km = max(worst_km, math.dist(r, theirs))
    print(f"python3-sgp4 vs satellite.js: largest position difference {worst_km * 1000:.3f} m", file=sys.stderr)
    if worst_km > 0.01:
        sys.exit("the two SGP4 implementations disagree")

    # skyfield's events at the horizon altitude of the refraction formula.
    ts = load.timescale(builtin=True)
    h0 = horizon_altitude()
    sites = {n: wgs84.latlon(la, lo, elevation_m=h) for n, la, lo, h in SITES}
    t0, t1 = ts.ut1_jd(START), ts.ut1_jd(START + DAYS)
    passes = [r for r in results if "site" in r]
    worst_s = 0.0
    matched = missed = 0
    for entry in passes:
        t = tles[entry["satellite"]]
        es = EarthSatellite(t[1], t[2], t[0], ts)
        times, events = es.find_events(sites[entry["site"]], t0, t1, altitude_degrees=h0)
        sky = {"rise": [], "set": []}
        for when, kind in zip(times, events):
            if kind == 0:
                sky["rise"].append(when.ut1)
            elif kind == 2:
                sky["set"].append(when.ut1)
        entry["skyfield"] = sky
        # skyfield's coarse search misses some events of long, eccentric orbits; compare the
        # events both found, on passes high enough for a rise or set to be well defined.
        for p in entry["passes"]:
            if p["altitude"] < 1.0:
                continue
            for key in ("rise", "set"):
                near = [abs(p[key] - x) * 86400 for x in sky[key]] if p[key] is not None else []
                if near and min(near) < 600:
                    matched += 1
                    worst_s = max(worst_s, min(near))
                elif p[key] is not None:
                    missed += 1
    print(f"skyfield vs satellite.js: {matched} events matched, largest difference {worst_s:.2f} s; "
          f"{missed} not found by skyfield", file=sys.stderr)
    json.dump({"start": START, "days": DAYS, "step": STEP, "horizon": h0,
               "sites": [{"name": n, "latitude": la, "longitude": lo, "height": h} for n, la, lo, h in SITES],
               "satellites": NAMES, "results": passes}, sys.stdout, indent=1)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
