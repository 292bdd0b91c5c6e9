"""What the decoders share: the error that stops the build, and careful reading of source files.

Every decoder checks what it reads (magic numbers, header sizes, record counts against the bytes
that are there) and stops with a SourceError naming the file and what is wrong with it, so that a
damaged or truncated download never turns into a quietly wrong data folder.
"""

import json
import os


class SourceError(Exception):
    """A source file is missing, cut short, of the wrong kind or inconsistent."""


def read_bytes(path, what, minimum=1):
    """The whole file; stops when it is missing or holds fewer than `minimum` bytes."""
    if not os.path.isfile(path):
        raise SourceError(f"{what} is missing: {path}")
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < minimum:
        raise SourceError(f"{what} is cut short ({len(data)} bytes): {path}")
    return data


def read_lines(path, what, encoding="utf-8"):
    """The lines of a text file without their line ends; stops when it is missing or empty."""
    data = read_bytes(path, what)
    try:
        text = data.decode(encoding)
    except UnicodeDecodeError as e:
        raise SourceError(f"{what} is not {encoding} text ({e}): {path}") from None
    return text.splitlines()


def read_json(path, what):
    data = read_bytes(path, what)
    try:
        return json.loads(data.decode("utf-8"))
    except (UnicodeDecodeError, ValueError) as e:
        raise SourceError(f"{what} is not complete JSON ({e}): {path}") from None


def data_rows(lines, what, path, columns, separator="\t"):
    """Rows of a tab-separated table, comment lines ('#') and blank lines skipped; every row must
    have exactly `columns` fields."""
    rows = []
    for number, line in enumerate(lines, 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split(separator)
        if len(fields) != columns:
            raise SourceError(f"{what}, line {number}: {len(fields)} fields, expected {columns}: {path}")
        rows.append(fields)
    return rows


def require_count(count, minimum, what):
    """A source that yields far fewer entries than it should is a broken download, not data."""
    if count < minimum:
        raise SourceError(f"{what}: only {count} entries, expected at least {minimum}")
