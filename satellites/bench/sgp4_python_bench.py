#!/usr/bin/env python3
"""Propagations per second of python3-sgp4 over the SGP4 verification set.

Runs the same element sets and the same start, stop and step times (tests/data/SGP4-VER.TLE)
as BM_PropagateVerificationSet in Sgp4Bench.cpp, with one Satrec per set built beforehand, and
prints the rate. python3-sgp4 uses its compiled propagator when it has one (sgp4.api.accelerated)
and its pure-Python one otherwise; the script says which.

    apt-get install python3-sgp4   # not needed by the build or the tests
    python3 satellites/bench/sgp4_python_bench.py [seconds]
"""
import os
import sys
import time

from sgp4.api import WGS72, Satrec, accelerated

HERE = os.path.dirname(os.path.abspath(__file__))
TLE = os.path.join(HERE, "..", "tests", "data", "SGP4-VER.TLE")


def jobs():
    out = []
    line1 = None
    with open(TLE) as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("1 "):
                line1 = line
            elif line.startswith("2 "):
                fields = line[69:].split()
                start, stop, step = (float(x) for x in fields[:3])
                times = []
                t = start
                while t <= stop + 1e-9:
                    times.append(t)
                    t += step
                if not times or times[-1] != stop:
                    times.append(stop)
                sat = Satrec.twoline2rv(line1[:69], line[:69], WGS72)
                if sat.error == 0:
                    out.append((sat, times))
    return out


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 3.0
    work = jobs()
    per_round = sum(len(times) for _, times in work)
    rounds = 0
    begin = time.perf_counter()
    while True:
        for sat, times in work:
            for t in times:
                sat.sgp4_tsince(t)
        rounds += 1
        elapsed = time.perf_counter() - begin
        if elapsed >= seconds:
            break
    rate = rounds * per_round / elapsed
    kind = "compiled" if accelerated else "pure-Python"
    print("python3-sgp4 (%s propagator): %d sets, %d propagations per round, %.0f propagations/s"
          % (kind, len(work), per_round, rate))


if __name__ == "__main__":
    main()
