"""Decoders of the deep-sky files of Debian's stellarium-data (nebulae/default).

catalog.dat: gzip, then a big-endian Qt QDataStream: two strings (version, edition), then one
record per object, fields in this order:
  uint32 id; double ra, dec (radians, J2000); double B, V (99 = none); uint32 type; string
  morphology; double major, minor axis (degrees); int32 position angle (degrees);
  double z, z error, parallax, parallax error, distance, distance error (kpc);
  uint32 NGC, IC, M, C, B, Sh2, vdB, RCW, LDN, LBN, Cr, Mel, PGC, UGC; string Ced; uint32 Arp, VV;
  string PK, PN G, SNR G, ACO, HCG, ESO, vdBH; uint32 DWB, Tr, St, Ru, vdB-Ha.
A string is a uint32 byte length (0xffffffff: none) and that many bytes of UTF-16BE.

names.dat: "prefix(5) identifier(15) _("name") # references" lines.
outlines.dat: "RA(hours) Dec(degrees) start|vertex|end [designation]" lines; a designation follows
every "start".
"""

import gzip
import struct
import zlib

from sources import SourceError, read_bytes, read_lines

NUMBER_FIELDS = ("NGC", "IC", "M", "C", "B", "Sh2", "VdB", "RCW", "LDN", "LBN", "Cr", "Mel", "PGC", "UGC")
TEXT_FIELDS = ("PK", "PNG", "SNRG", "ACO", "HCG", "ESO", "VdBH")
TAIL_FIELDS = ("DWB", "Tr", "St", "Ru", "VdBHa")


class _Stream:
    def __init__(self, data, path):
        self.data = data
        self.pos = 0
        self.path = path

    def take(self, n):
        if self.pos + n > len(self.data):
            raise SourceError(f"deep-sky catalogue is cut short at byte {self.pos}: {self.path}")
        v = self.data[self.pos:self.pos + n]
        self.pos += n
        return v

    def u32(self):
        return struct.unpack(">I", self.take(4))[0]

    def i32(self):
        return struct.unpack(">i", self.take(4))[0]

    def f64(self):
        return struct.unpack(">d", self.take(8))[0]

    def text(self):
        n = self.u32()
        if n == 0xFFFFFFFF:
            return ""
        if n % 2 or n > 4096:
            raise SourceError(f"deep-sky catalogue has a bad string length {n} at byte {self.pos}: {self.path}")
        return self.take(n).decode("utf-16-be", "replace")


def read_catalog(path):
    """(version, edition, list of object dicts)."""
    packed = read_bytes(path, "deep-sky catalogue", 2)
    if packed[:2] != b"\x1f\x8b":
        raise SourceError(f"deep-sky catalogue is not gzip data (wrong magic): {path}")
    try:
        data = gzip.decompress(packed)
    except (OSError, EOFError, zlib.error) as e:
        raise SourceError(f"deep-sky catalogue is cut short or damaged ({e}): {path}") from None
    s = _Stream(data, path)
    version, edition = s.text(), s.text()
    if not version or not version[0].isdigit():
        raise SourceError(f"deep-sky catalogue has no version string: {path}")
    objects = []
    while s.pos < len(data):
        d = {"id": s.u32(), "ra": s.f64(), "dec": s.f64(), "bmag": s.f64(), "vmag": s.f64(), "type": s.u32(),
             "morph": s.text(), "major": s.f64(), "minor": s.f64(), "pa": s.i32()}
        for k in ("z", "zerr", "plx", "plxerr", "dist", "disterr"):
            d[k] = s.f64()
        for k in NUMBER_FIELDS:
            d[k] = s.u32()
        d["Ced"] = s.text()
        d["Arp"], d["VV"] = s.u32(), s.u32()
        for k in TEXT_FIELDS:
            d[k] = s.text()
        for k in TAIL_FIELDS:
            d[k] = s.u32()
        objects.append(d)
    return version, edition, objects


def read_names(path):
    """(prefix, identifier, name) of every line."""
    out = []
    for number, line in enumerate(read_lines(path, "deep-sky name list"), 1):
        if not line.strip() or line.startswith("#"):
            continue
        start = line.find('_("')
        end = line.find('")', start + 3)
        if start < 0 or end < 0:
            raise SourceError(f"deep-sky name list, line {number}: no quoted name: {path}")
        prefix, identifier = line[:5].strip(), line[5:20].strip()
        if prefix and identifier:
            out.append((prefix, identifier, line[start + 3:end].strip()))
    return out


def read_outlines(path):
    """Outlines as a list of (designation, [polylines of (ra_degrees, dec_degrees)])."""
    outlines = []
    current = None
    for number, line in enumerate(read_lines(path, "deep-sky outline list"), 1):
        fields = line.split()
        if not fields or line.startswith("#"):
            continue
        if len(fields) < 3 or fields[2] not in ("start", "vertex", "end"):
            raise SourceError(f"deep-sky outline list, line {number}: unreadable: {path}")
        try:
            point = (float(fields[0]) * 15.0, float(fields[1]))
        except ValueError:
            raise SourceError(f"deep-sky outline list, line {number}: bad coordinates: {path}") from None
        if fields[2] == "start":
            name = " ".join(fields[3:])
            if not name:
                raise SourceError(f"deep-sky outline list, line {number}: start without a name: {path}")
            if outlines and outlines[-1][0] == name:
                current = outlines[-1][1]
            else:
                outlines.append((name, []))
                current = outlines[-1][1]
            current.append([point])
        else:
            if current is None:
                raise SourceError(f"deep-sky outline list, line {number}: a point before any start: {path}")
            current[-1].append(point)
    return outlines
