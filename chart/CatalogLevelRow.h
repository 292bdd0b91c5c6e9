// One row of the chart's catalogue levels dialog: every catalogue of the chart appends its rows
// before the dialog runs and takes them back from the front, in the same order, after it.
#pragma once

#include <cstdint>
#include <string>

struct CatalogLevelRow {
    std::string Name;
    int16_t LevelLow = -1;   // 0-based view level, -1 = none
    int16_t LevelHigh = -1;  // 0-based view level, -1 = none
    int32_t Enabled = 0;     // 1 = checked
    int32_t Kind = 0;        // 0 an ordinary row, 1 the target-list row
    // The catalogue's files are not in the data folder: the row is shown greyed and its switch
    // is kept as it is.
    bool NotInDataFolder = false;
};
