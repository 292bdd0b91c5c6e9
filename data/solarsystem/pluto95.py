"""PLUTO95 (Chapront and Francou 1995, CDS VI/88): Pluto's heliocentric rectangular coordinates,
mean equator and equinox J2000 (DE200 frame), 1700-2100, read from the authors' notice pluto.txt.

The notice prints the order-1 Poisson table with its sine column before its cosine column; the
tables are returned here with cosine and sine in their proper places."""
import re
import numpy as np

NOTICE = "/work/shared/data/theories/pluto95/pluto.txt"
START = 2341972.5
SPAN = 146120.0


def load(path=NOTICE):
    lines = open(path).read().split("\n")
    freq = {}
    poly = {}
    amp = {c: {} for c in "XYZ"}  # coordinate -> n -> [cos, sin]
    section = None
    cols = None
    for line in lines:
        s = line.strip()
        m = re.match(r"TABLE (\S+)", s)
        if m:
            section = m.group(1)
            continue
        if re.match(r"n\s+FQ", s):
            cols = ("FQ",)
            continue
        m = re.match(r"n\s+([CS][XYZ])\s+([CS][XYZ])$", s)
        if m:
            cols = (m.group(1), m.group(2))
            continue
        m = re.match(r"i\s+(A[XYZ])", s)
        if m:
            cols = ("A", m.group(1)[1])
            continue
        m = re.match(r"^(\d+)\s+(\S+)\s*(\S+)?$", s)
        if not m or cols is None:
            continue
        n = int(m.group(1))
        if cols == ("FQ",):
            freq[n] = float(m.group(2))
        elif cols[0] == "A":
            poly.setdefault(cols[1], {})[n] = float(m.group(2))
        elif len(cols) == 2 and m.group(3):
            a, b = float(m.group(2)), float(m.group(3))
            # The notice's Z table skips the label 044 and prints 064 twice: its rows are in
            # order, so a row's place in its table is its index.
            n = len(amp[cols[0][1]]) + 1
            coord = cols[0][1]
            d = {cols[0][0]: a, cols[1][0]: b}
            amp[coord][n] = [d["C"], d["S"]]
    return freq, poly, amp


def tables():
    freq, poly, amp = load()
    F = np.array([freq[n] for n in range(1, 107)])
    P = np.array([[poly[c][i] for i in range(4)] for c in "XYZ"])
    C = np.array([[amp[c][n][0] for n in range(1, 107)] for c in "XYZ"])
    S = np.array([[amp[c][n][1] for n in range(1, 107)] for c in "XYZ"])
    return F, P, C, S


def position(jd, tabs=None):
    F, P, C, S = tabs or tables()
    jd = np.atleast_1d(np.asarray(jd, dtype=float))
    x = 2.0 * (jd - START) / SPAN - 1.0
    fx = x * SPAN / 2.0
    out = np.zeros((len(jd), 3))
    order = np.concatenate([np.zeros(82), np.ones(19), 2 * np.ones(5)])
    arg = F[None, :] * fx[:, None]
    mult = x[:, None] ** order[None, :]
    for c in range(3):
        out[:, c] = (P[c, 0] + P[c, 1] * x + P[c, 2] * x**2 + P[c, 3] * x**3
                     + np.sum(mult * (C[c][None, :] * np.cos(arg) + S[c][None, :] * np.sin(arg)), axis=1))
    return out / 1e10
