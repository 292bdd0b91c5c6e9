#include "VisibleObjectList.h"

#include "ChartCoreStrings.h"
#include "Format.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

const char* const kVisibleObjectCopyHeading = "Deep Sky Objects Visible on the Map\r\n\r\n";
const std::array<const char*, kVisibleObjectColumns> kVisibleObjectTitles = {"Name", "Type", "Mag", "Size",
                                                                             "Con"};
const std::array<const char*, kVisibleObjectColumns> kVisibleObjectSamples = {
    "NGC 12345  ", "Supernova Remnant   ", "88.8  ", "888.0'x888.0'  ", "Tri  "};

namespace {

template <class T>
int Sign(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The name split at its first blank or tab: the catalogue and the number after it (-1 when
// nothing follows); false when what follows is not a number.
bool SplitName(const std::string& name, std::string& prefix, long& number) {
    const size_t gap = name.find_first_of(" \t");
    prefix = name.substr(0, gap);
    if (gap == std::string::npos || gap + 1 >= name.size()) {
        number = -1;
        return true;
    }
    const char* rest = name.c_str() + gap + 1;
    if (!std::isdigit(static_cast<unsigned char>(*rest))) return false;
    number = std::strtol(rest, nullptr, 10);
    return true;
}

}  // namespace

int CompareObjectNames(const std::string& a, const std::string& b) {
    std::string pa, pb;
    long na = 0, nb = 0;
    const bool numbersA = SplitName(a, pa, na), numbersB = SplitName(b, pb, nb);
    // A name without a first word comes first.
    if (pa.empty() != pb.empty()) return pa.empty() ? -1 : 1;
    if (pa == pb && numbersA && numbersB && na != nb) return na < nb ? -1 : 1;
    const int order = std::strcmp(a.c_str(), b.c_str());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::array<std::string, kVisibleObjectColumns> VisibleObjectCells(const VisibleObjectRow& row) {
    std::array<std::string, kVisibleObjectColumns> cells;
    cells[0] = row.Name;
    cells[1] = row.TypeText;
    if (row.Magnitude == 9999)
        cells[2] = "---";
    else if (row.Magnitude == 7990)
        cells[2] = "n/a";
    else
        cells[2] = StrFormat("%.1f", row.Magnitude / 100.0);
    if (row.MajorSize == 0) {
        cells[3] = "---";
    } else {
        const bool minutes = row.MajorSize > 59;
        const double scale = minutes ? 60.0 : 1.0;
        const char unit = minutes ? '\'' : '"';
        cells[3] = row.MinorSize != 0
                       ? StrFormat("%.1f%cx%.1f%c", row.MajorSize / scale, unit, row.MinorSize / scale, unit)
                       : StrFormat("%.1f%c", row.MajorSize / scale, unit);
    }
    cells[4] = ConstellationAbbreviation(row.Constellation);
    return cells;
}

int CompareVisibleObjects(const VisibleObjectRow& a, const VisibleObjectRow& b, int column) {
    switch (column) {
        case 0:
            return CompareObjectNames(a.Name, b.Name);
        case 1: {
            const int order = std::strcmp(a.TypeText.c_str(), b.TypeText.c_str());
            return order < 0 ? -1 : (order > 0 ? 1 : 0);
        }
        case 2:
            return Sign(a.Magnitude, b.Magnitude);
        case 3:
            return Sign(b.MajorSize, a.MajorSize);
        case 4:
            return Sign(a.Constellation, b.Constellation);
        default:
            return 0;
    }
}
