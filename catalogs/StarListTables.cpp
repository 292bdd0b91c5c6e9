/*
 * Supplies the three star list windows with their column layouts, cell texts and sort order, and
 * keeps no state beyond three constant layouts built on first use. A list kind picks the layout,
 * while the row type picks the overload that formats the cells or compares two rows. The column
 * numbers in the comparisons follow the order of the titles and of the cells, so a column that is
 * added or moved must change in all three places. A comparison gives -1, 0 or 1, and 0 for a
 * column it does not know.
 */
#include "StarListTables.h"

#include "ChartCoreStrings.h"
#include "Format.h"

#include <strings.h>
#include <cstring>

namespace {

template <class T>
int Sign(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

int SignOf(int value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Magnitudes within a hundredth of each other are equal.
int CompareMagnitudes(float a, float b) {
    // The cast drops the fraction: 5.004 against 5.000 gives about 0.4, hence 0 and a tie. An
    // unknown magnitude (9999) sorts after real ones, and its scaled difference, about 999400
    // against magnitude 5, still fits an int.
    return SignOf(static_cast<int>((a - b) * 100.0f));
}

// Rows whose flag is set first.
int CompareFlags(uint8_t a, uint8_t b) {
    // The arguments are swapped on purpose: with a set and b clear this is Sign(false, true),
    // which is -1, so a comes first.
    return Sign(b != 0, a != 0);
}

// Constellation, Bayer designations first, Bayer letter, Flamsteed number.
template <class Row>
int CompareDesignationKeys(const Row& a, const Row& b) {
    // Each key decides only when those before it tie. Flamsteed 255 (none) lands after the
    // numbered stars without a special case.
    if (int c = Sign(a.Constellation, b.Constellation)) return c;
    if (int c = Sign(b.HasBayer != 0, a.HasBayer != 0)) return c;
    if (int c = Sign(a.BayerLetter, b.BayerLetter)) return c;
    return Sign(a.Flamsteed, b.Flamsteed);
}

std::string Magnitude(float m) {
    return m >= kUnknownMagnitude ? std::string("---") : StrFormat("%.2f", static_cast<double>(m));
}

}  // namespace

const StarListLayout& StarListLayoutOf(StarListKind kind) {
    // The layouts are static, so the returned reference stays valid between calls. Titles and
    // Samples pair up by position.
    static const StarListLayout stars{"Stars",
                                      {"Name", "Mag", "Dbl", "Var", "Con"},
                                      {"alpha Andromedae  ", "888.8  ", "Dbl  ", "Var  ", "Leo  "},
                                      "StarListCol%1d",
                                      "Stars Visible on the Map\r\n\r\n"};
    static const StarListLayout variables{"Variable Stars",
                                          {"Name", "Var Type", "Max Mag", "Min Mag"},
                                          {"alpha Andromedae  ", "ABC+DEF+GHI  ", "Max Mag  ", "Min Mag  "},
                                          "ListVarCol%1d",
                                          "Variable Stars Visible on the Map\r\n\r\n"};
    static const StarListLayout doubles{"Double Stars",
                                        {"Name", "Mag", "Con"},
                                        {"alpha Andromedae  ", "888.8  ", "Leo  "},
                                        "ListDblCol%1d",
                                        "Double Stars Visible on the Map\r\n\r\n"};
    switch (kind) {
        case StarListKind::Variables:
            return variables;
        case StarListKind::Doubles:
            return doubles;
        default:
            return stars;
    }
}

std::vector<std::string> StarListCells(const StarListRow& row) {
    return {row.Designation, StrFormat("%.2f", static_cast<double>(row.Magnitude)), row.Double ? "Y" : "N",
            row.Variable ? "Y" : "N", ConstellationAbbreviation(row.Constellation)};
}

std::vector<std::string> StarListCells(const VariableStarSummary& row) {
    return {row.Designation, row.VariabilityType, Magnitude(row.MaxMagnitude), Magnitude(row.MinMagnitude)};
}

std::vector<std::string> StarListCells(const DoubleStarListRow& row) {
    return {row.Designation, StrFormat("%.2f", static_cast<double>(row.Magnitude)),
            ConstellationAbbreviation(row.Constellation)};
}

int CompareStarListRows(const StarListRow& a, const StarListRow& b, int column) {
    switch (column) {
        case 0:
            if (int c = CompareDesignationKeys(a, b)) return c;
            // Two rows without a Tycho-2 number go by name. When only one lacks it, its 0 puts it
            // before any positive number.
            if (a.Tycho2Id == 0 && b.Tycho2Id == 0)
                return SignOf(strcasecmp(a.Designation.c_str(), b.Designation.c_str()));
            return Sign(a.Tycho2Id, b.Tycho2Id);
        case 1:
            return CompareMagnitudes(a.Magnitude, b.Magnitude);
        case 2:
            return CompareFlags(a.Double, b.Double);
        case 3:
            return CompareFlags(a.Variable, b.Variable);
        case 4:
            return Sign(a.Constellation, b.Constellation);
        default:
            return 0;
    }
}

int CompareStarListRows(const VariableStarSummary& a, const VariableStarSummary& b, int column) {
    switch (column) {
        case 0:
            if (int c = CompareDesignationKeys(a, b)) return c;
            // strcmp promises only the sign of its result, so SignOf brings it to -1, 0 or 1.
            return SignOf(std::strcmp(a.Designation.c_str(), b.Designation.c_str()));
        case 1:
            // An empty type, meaning unknown, sorts before the known ones.
            return SignOf(std::strcmp(a.VariabilityType.c_str(), b.VariabilityType.c_str()));
        case 2:
            return CompareMagnitudes(a.MaxMagnitude, b.MaxMagnitude);
        case 3:
            return CompareMagnitudes(a.MinMagnitude, b.MinMagnitude);
        default:
            return 0;
    }
}

int CompareStarListRows(const DoubleStarListRow& a, const DoubleStarListRow& b, int column) {
    switch (column) {
        case 0:
            if (int c = CompareDesignationKeys(a, b)) return c;
            return Sign(a.Tycho2Id, b.Tycho2Id);
        case 1:
            return CompareMagnitudes(a.Magnitude, b.Magnitude);
        case 2:
            return Sign(a.Constellation, b.Constellation);
        default:
            return 0;
    }
}
