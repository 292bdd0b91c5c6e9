// The target-list report's cells and orders.
#include "Constellation.h"
#include "TargetReport.h"
#include "TestAngles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Checks the text of each report cell and the sort order of the report's rows. The cell tests fill
// one row, ask TargetReportCell for an item number and compare the string, then change single
// fields to reach the edge cases. The order test sorts row indices with CompareTargetReportRows,
// using the same item numbers as the cells. ConstellationNames is shared global state, so each
// test that reads a name fills the table first.
constexpr double kHour = std::numbers::pi / 12;
const MonthNames kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

TargetReportRow Row(const std::string& name) {
    TargetReportRow r;
    r.Name = name;
    return r;
}

}  // namespace

TEST(TargetReportCells, Table) {
    TargetReportRow r = Row("M 31");
    r.Type = 1;
    r.Observed = true;
    r.Day = 20;
    r.Month = 6;
    r.Year = 1999;
    r.RA = 0.5 * kHour;
    r.Dec = -(45 + 30 / 60.0 + 15 / 3600.0) * kDeg;
    // Magnitude and surface brightness are held in hundredths: 440 shows as 4.4 and 1350 as 13.5.
    r.Magnitude = 440;
    r.Size1 = 45;
    r.Size2 = 30;
    r.SurfaceBrightness = 1350;
    r.Rise = 18.5;
    // 0.999 h is 59.94 min and 0.94 min is 56.4 s, so the cell reads 23h 59m 56s.
    r.Transit = 23.999;
    // -999 marks a time that does not exist, and its cell stays empty.
    r.Set = -999;
    ConstellationNames.assign(88, "");
    ConstellationNames[0] = "Andromeda";
    r.Constellation = 0;
    struct Case {
        int item;
        const char* text;
    };
    // Item 12 has no column of its own, so it shows the zero-based row 2 and column 4 counted from
    // one.
    const Case cases[] = {{0, "M 31"},
                          {1, "Galaxy"},
                          {2, "20 Jun 1999"},
                          {3, "00h 30m 00.0s"},
                          {4, "-45\u00b030' 15\""},
                          {5, "4.4"},
                          {6, "45\"x30\""},
                          {7, "13.5"},
                          {8, "18h 30m 00s"},
                          {9, "23h 59m 56s"},
                          {10, ""},
                          {11, "Andromeda"},
                          {12, "(row 3, column 5)"}};
    for (const Case& c : cases)
        EXPECT_EQ(TargetReportCell(c.item, r, kMonths, 2, 4), c.text) << c.item;

    // From here the sizes are shown in arcminutes: 90" / 60 gives 1.5'.
    r.Size1 = 90;
    r.Size2 = 60;
    EXPECT_EQ(TargetReportCell(6, r, kMonths, 0, 0), "1.5'x1.0'");
    r.Size2 = 0;
    EXPECT_EQ(TargetReportCell(6, r, kMonths, 0, 0), "1.5'");
    r.Size1 = 0;
    EXPECT_EQ(TargetReportCell(6, r, kMonths, 0, 0), "");
    // The last tenth of a second of the day wraps, not "24h".
    r.RA = (24 - 0.03 / 3600) * kHour;
    EXPECT_EQ(TargetReportCell(3, r, kMonths, 0, 0), "00h 00m 00.0s");
    r.Dec = 0;
    EXPECT_EQ(TargetReportCell(4, r, kMonths, 0, 0), "+00\u00b000' 00\"");
    r.Magnitude = 7990;
    EXPECT_EQ(TargetReportCell(5, r, kMonths, 0, 0), "");
    // The day, month and year are still set; the flag alone empties the date cell.
    r.Observed = false;
    EXPECT_EQ(TargetReportCell(2, r, kMonths, 0, 0), "");
    r.Constellation = -1;
    EXPECT_EQ(TargetReportCell(11, r, kMonths, 0, 0), "");
}

// The report is UTF-8: a constellation name holds the Windows-1252 bytes of the names file.
TEST(TargetReportCells, ConstellationNameInUtf8) {
    ConstellationNames.assign(88, "");
    ConstellationNames[8] = "Bo\xf6tes";
    TargetReportRow r = Row("Arcturus");
    r.Constellation = 8;
    EXPECT_EQ(TargetReportCell(11, r, kMonths, 0, 0), "Bo\u00f6tes");
}

TEST(TargetReportOrder, EachItemSortsInItsOwnOrder) {
    std::vector<TargetReportRow> rows = {Row("M 13"), Row("M 2"), Row("NGC 224"), Row("M 101")};
    rows[0].Dec = 36 * kDeg;
    rows[1].Dec = -1 * kDeg;
    rows[2].Dec = 41 * kDeg;
    rows[3].Dec = 54 * kDeg;
    rows[0].Rise = 3;
    rows[1].Rise = -999;
    rows[2].Rise = 0.5;
    rows[3].Rise = 22;
    rows[1].Observed = rows[3].Observed = true;
    rows[1].Year = 2001;
    rows[3].Year = 2003;
    rows[0].Size1 = 600;
    rows[2].Size1 = 100;
    rows[2].Size2 = 11000;

    // Sorts indices, not rows, so every call starts from the same input order. Direction -1 flips
    // the sign of the comparison, while rows that compare equal keep their input order because the
    // sort is stable.
    auto order = [&](int item, int direction) {
        std::vector<int> idx(rows.size());
        std::iota(idx.begin(), idx.end(), 0);
        std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
            return direction * CompareTargetReportRows(item, rows[a], rows[b]) < 0;
        });
        std::vector<std::string> names;
        for (int i : idx)
            names.push_back(rows[i].Name);
        return names;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(order(0, 1), (V{"M 2", "M 13", "M 101", "NGC 224"}));
    EXPECT_EQ(order(4, 1), (V{"M 101", "NGC 224", "M 13", "M 2"}));  // northernmost first
    EXPECT_EQ(order(4, -1), (V{"M 2", "M 13", "NGC 224", "M 101"}));
    EXPECT_EQ(order(8, 1), (V{"NGC 224", "M 13", "M 101", "M 2"}));   // a missing time last
    EXPECT_EQ(order(2, 1), (V{"M 101", "M 2", "M 13", "NGC 224"}));   // newest first, unobserved last
    // The larger of the two sizes counts: NGC 224 has 100 and 11000, so it precedes M 13 with 600.
    EXPECT_EQ(order(6, 1), (V{"NGC 224", "M 13", "M 2", "M 101"}));   // larger size first
    EXPECT_EQ(order(99, 1), (V{"M 13", "M 2", "NGC 224", "M 101"}));  // unknown items keep the order
}
