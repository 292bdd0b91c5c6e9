// The target-list report's rows: one summary per target with its place and times at the chart's
// time, the texts of its cells by target report item (ReportItems.h) and the orders its columns
// sort in.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct TargetReportRow {
    std::string Name;  // Windows-1252
    int16_t Type = 0;
    bool Observed = false;
    int16_t Day = 0, Month = 0, Year = 0;
    double RA = 0, Dec = 0;                          // radians, of date
    int16_t Constellation = -1;                      // index of ConstellationNames, -1 none
    int16_t Magnitude = 9999;                        // x 100; 9999 none (7990 not applicable)
    int32_t Size1 = 0, Size2 = 0;                    // arcseconds
    int16_t SurfaceBrightness = 9999;                // x 100
    double Rise = -999, Transit = -999, Set = -999;  // hours of the local day; <= -100 none
};

using MonthNames = std::array<std::string, 12>;

// The cell text (UTF-8) of an item for the row; row and column count from 0 and name the
// placeholder of an item outside the vocabulary.
std::string TargetReportCell(int item, const TargetReportRow& row, const MonthNames& months, int rowNumber,
                             int columnNumber);
// <0, 0 or >0 as a sorts before, with or after b in the item's own order.
int CompareTargetReportRows(int item, const TargetReportRow& a, const TargetReportRow& b);
// The date order of observed targets: year x 10000 + month x 100 + day, 0 when not observed.
int TargetDateKey(bool observed, int day, int month, int year);
// "%02d %s %1d": day, abbreviated month, year; empty when not observed.
std::string TargetDateText(bool observed, int day, int month, int year, const MonthNames& months);
