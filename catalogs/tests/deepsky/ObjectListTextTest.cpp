// The rules of the list windows without a display: the order of every column of the list of
// visible objects and of the three star lists and their cell texts (the text that Copy puts on the
// clipboard is the shared list table's, chart/tests/ListTableTest.cpp).
#include "ChartCoreStrings.h"
#include "StarListTables.h"
#include "VisibleObjectList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int Sign(int v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

TEST(VisibleObjectList, NamesSortByCatalogueThenNumber) {
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"NGC 2", "NGC 10", -1},  // same catalogue: the numbers
        {"IC 5", "NGC 10", -1},   // different catalogues: the whole names
        {"NGC 10", "IC 5", 1},
        {"NGC", "NGC 1", -1},  // no number counts as -1
        {"NGC 0", "NGC", 1},
        {"", "M 1", -1},  // no first word: first
        {" M 1", "IC 1", -1},
        {"NGC 224A", "NGC 224B", -1},      // equal numbers: the whole names
        {"Abell 2", "Abell Cluster", -1},  // not a number: the whole names
        {"M 31", "M 31", 0},
        {"ngc 1", "NGC 2", 1},  // byte order: lower case after upper
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sign(CompareObjectNames(c.a, c.b)), c.order) << c.a << " / " << c.b;
}

TEST(VisibleObjectList, CellsAndColumnOrders) {
    VisibleObjectRow a{"NGC 224", "Galaxy", 1, 340, 10680, 3800, 0};
    VisibleObjectRow b{"NGC 7000", "Bright Nebula", 6, 9999, 59, 30, 30};
    VisibleObjectRow c{"Barnard 33", "Dark Nebula", 7, 7990, 0, 0, -1};
    VisibleObjectRow d{"M 1", "Supernova Remnant", 9, 840, 60, 0, 80};
    auto cells = VisibleObjectCells(a);
    EXPECT_EQ(cells[0], "NGC 224");
    EXPECT_EQ(cells[1], "Galaxy");
    EXPECT_EQ(cells[2], "3.4");
    EXPECT_EQ(cells[3], "178.0'x63.3'");
    EXPECT_EQ(cells[4], "And");
    cells = VisibleObjectCells(b);
    EXPECT_EQ(cells[2], "---");
    EXPECT_EQ(cells[3], "59.0\"x30.0\"");  // up to 59" in seconds of arc
    EXPECT_EQ(cells[4], ConstellationAbbreviation(30));
    cells = VisibleObjectCells(c);
    EXPECT_EQ(cells[2], "n/a");
    EXPECT_EQ(cells[3], "---");
    EXPECT_EQ(cells[4], "");  // no constellation
    EXPECT_EQ(VisibleObjectCells(d)[3], "1.0'");

    // Type texts in byte order, magnitudes ascending, the largest size first, constellations.
    EXPECT_LT(CompareVisibleObjects(b, c, 1), 0);
    EXPECT_GT(CompareVisibleObjects(d, a, 1), 0);
    EXPECT_LT(CompareVisibleObjects(a, d, 2), 0);
    EXPECT_GT(CompareVisibleObjects(b, a, 2), 0);  // 9999 sorts as the faintest
    EXPECT_LT(CompareVisibleObjects(a, b, 3), 0);
    EXPECT_GT(CompareVisibleObjects(c, d, 3), 0);
    EXPECT_LT(CompareVisibleObjects(c, a, 4), 0);
    EXPECT_EQ(CompareVisibleObjects(a, a, 4), 0);
}

StarListRow Star(const char* designation, int constellation, int bayer, int letter, int flamsteed,
                 int64_t tycho, float magnitude = 5) {
    StarListRow r;
    r.Designation = designation;
    r.Constellation = static_cast<uint8_t>(constellation);
    r.HasBayer = static_cast<uint8_t>(bayer);
    r.BayerLetter = static_cast<uint8_t>(letter);
    r.Flamsteed = static_cast<uint8_t>(flamsteed);
    r.Tycho2Id = tycho;
    r.Magnitude = magnitude;
    return r;
}

TEST(StarListTables, DesignationsSortByConstellationBayerFlamsteedAndNumber) {
    const struct {
        StarListRow a, b;
        int order;
    } cases[] = {
        {Star("alpha And", 0, 1, 0, 21, 10), Star("alpha Ant", 1, 1, 0, 255, 5), -1},  // constellation
        {Star("51 And", 0, 0, 0, 51, 1), Star("beta And", 0, 1, 1, 43, 9), 1},         // Bayer first
        {Star("beta And", 0, 1, 1, 43, 1), Star("alpha And", 0, 1, 0, 21, 9), 1},      // then the letter
        {Star("51 And", 0, 0, 0, 51, 1), Star("65 And", 0, 0, 0, 65, 0), -1},          // then Flamsteed
        {Star("TYC 2", 0, 0, 0, 255, 2000), Star("TYC 1", 0, 0, 0, 255, 1000), 1},     // then Tycho-2
        {Star("HIP 9", 0, 0, 0, 255, 0), Star("TYC 1", 0, 0, 0, 255, 1000), -1},
        {Star("gsc 10", 0, 0, 0, 255, 0), Star("GSC 9", 0, 0, 0, 255, 0), -1},  // both 0: text, any case
        {Star("GSC 9", 0, 0, 0, 255, 0), Star("gsc 9", 0, 0, 0, 255, 0), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sign(CompareStarListRows(c.a, c.b, 0)), c.order)
            << c.a.Designation << " / " << c.b.Designation;

    // Doubles: the same keys, then the Tycho-2 number only.
    DoubleStarListRow d1{.Designation = "b"}, d2{.Designation = "a"};
    EXPECT_EQ(CompareStarListRows(d1, d2, 0), 0);
    d2.Tycho2Id = -5;
    EXPECT_GT(CompareStarListRows(d1, d2, 0), 0);
}

TEST(StarListTables, MagnitudesFlagsAndVariables) {
    // Magnitudes by their difference x 100, truncated: within a hundredth they are equal.
    EXPECT_EQ(CompareStarListRows(Star("a", 0, 0, 0, 0, 0, 5.001f), Star("b", 0, 0, 0, 0, 0, 5.009f), 1), 0);
    EXPECT_LT(CompareStarListRows(Star("a", 0, 0, 0, 0, 0, 5.0f), Star("b", 0, 0, 0, 0, 0, 5.02f), 1), 0);
    EXPECT_GT(CompareStarListRows(Star("a", 0, 0, 0, 0, 0, -1.44f), Star("b", 0, 0, 0, 0, 0, -1.46f), 1), 0);
    // Flags: the rows that have them first.
    StarListRow dbl = Star("a", 0, 0, 0, 0, 0), single = Star("b", 0, 0, 0, 0, 0);
    dbl.Double = 1;
    EXPECT_LT(CompareStarListRows(dbl, single, 2), 0);
    EXPECT_EQ(CompareStarListRows(dbl, single, 3), 0);
    EXPECT_EQ(StarListCells(dbl), (std::vector<std::string>{"a", "5.00", "Y", "N", "And"}));

    const VariableStarSummary r{.Designation = "R Leo",
                                .Constellation = 46,
                                .VariabilityType = "M",
                                .MaxMagnitude = 4.4f,
                                .MinMagnitude = 11.3f};
    const VariableStarSummary s{.Designation = "r Leo",
                                .Constellation = 46,
                                .VariabilityType = "EA",
                                .MaxMagnitude = 6.0f,
                                .MinMagnitude = kUnknownMagnitude};
    // Variables compare their designations with case: "R" before "r".
    EXPECT_LT(CompareStarListRows(r, s, 0), 0);
    EXPECT_GT(CompareStarListRows(r, s, 1), 0);
    EXPECT_LT(CompareStarListRows(r, s, 2), 0);
    // A missing minimum shows "---" and sorts as 9999, after every known one.
    EXPECT_LT(CompareStarListRows(r, s, 3), 0);
    EXPECT_EQ(StarListCells(s), (std::vector<std::string>{"r Leo", "EA", "6.00", "---"}));
    EXPECT_EQ(StarListCells(r)[3], "11.30");
}

}  // namespace
