"""Helpers shared by the generators: where things go, and C++ table output."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SOLARSYSTEM = os.path.join(ROOT, "solarsystem")
DATA = os.path.join(ROOT, "data", "root", "Data")
TESTS = os.path.join(SOLARSYSTEM, "tests")


def cpp_doubles(values, per_line=4, indent="    "):
    """C++ initialiser lines with exact hexadecimal floating literals."""
    vals = [float(v).hex() for v in values]
    lines = []
    for i in range(0, len(vals), per_line):
        lines.append(indent + ", ".join(vals[i:i + per_line]) + ",")
    return "\n".join(lines)


def write_generated(path, text):
    with open(path, "w") as f:
        f.write(text)
    print("wrote", os.path.relpath(path, ROOT), os.path.getsize(path), "bytes")
