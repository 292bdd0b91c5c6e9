"""The 88 constellations in the program's index order, shared by the two generators here.

The index 0..87 is the alphabetical order of the Latin names (0 Andromeda, 19 Cepheus,
83 Ursa Minor, 87 Vulpecula); the abbreviations and names come from the IAU list that
Debian's python3-astropy ships beside its copy of the Roman (1987) boundary table. That copy
misspells three names; iau_names() gives them as the IAU writes them.
"""

import os
import unicodedata

ASTROPY_DATA = "/usr/lib/python3/dist-packages/astropy/coordinates/data"
ROMAN_TABLE = os.path.join(ASTROPY_DATA, "constellation_data_roman87.dat")
NAMES_TABLE = os.path.join(ASTROPY_DATA, "constellation_names.dat")


def _ascii_key(name):
    # "Boötes" sorts as "Bootes".
    return unicodedata.normalize("NFKD", name).encode("ascii", "ignore").decode().lower()


# The names astropy's table misspells, as the IAU's list of the 88 constellations spells them.
IAU_SPELLING = {
    "Cha": ("Chamaleon", "Chamaeleon"),
    "Oph": ("Ophiucus", "Ophiuchus"),
    "PsA": ("Pisces Austrinus", "Piscis Austrinus"),
}


def iau_names():
    """Abbreviation -> Latin name (UTF-8), spelt as the IAU spells it."""
    names = {}
    with open(NAMES_TABLE, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            names[line[:3]] = line[4:].strip()
    for abbr, (wrong, right) in IAU_SPELLING.items():
        # A newer table that has mended a name keeps it; one that spells it otherwise stops here.
        assert names[abbr] in (wrong, right), (abbr, names[abbr])
        names[abbr] = right
    assert len(names) == 88, len(names)
    return names


def constellation_order():
    """Abbreviations in index order (alphabetical by Latin name)."""
    names = iau_names()
    order = sorted(names, key=lambda abbr: _ascii_key(names[abbr]))
    assert len(order) == 88, len(order)
    assert (order[0], order[19], order[83], order[87]) == ("And", "Cep", "UMi", "Vul"), order
    return order


def index_of():
    return {abbr: i for i, abbr in enumerate(constellation_order())}
