// One row of the list of objects visible on the chart, as the deep-sky, data-catalog,
// quick-catalog and target-list parts fill it for the deep-sky list window, and one object handed
// to the target list by the list windows.
#pragma once

#include <cstdint>
#include <string>

inline constexpr size_t kVisibleObjectTextLength = 31;  // the rows' fixed 32-byte text fields

struct VisibleObjectRow {
    std::string Name;                      // Windows-1252, at most 31 characters
    std::string TypeText;                  // Windows-1252, at most 31 characters
    int32_t Type = 0;                      // ObjectType
    int32_t Magnitude = 9999;              // x 100; 9999 none, 7990 not applicable
    int32_t MajorSize = 0, MinorSize = 0;  // arcseconds, 0 none
    int32_t Constellation = 0;             // 0..87
};

// An object for the target list: its name (Windows-1252, at most 31 characters) and ObjectType.
struct TargetListRequest {
    std::string Name;
    int16_t Type = 0;
};
