// One deep-sky or user-catalogue object under the cursor, as the deep-sky and data-catalog hit
// tests fill it for the chart's tooltip and object menu.
#pragma once

#include <cstdint>
#include <string>

struct CatalogTooltipHit {
    int16_t Magnitude = 0;  // x 100
    // A deep-sky display index (below kDataCatalogHitBase), or a data-catalog display index plus
    // kDataCatalogHitBase.
    int32_t Id = 0;
    int16_t Type = 0;  // ObjectType
    int16_t PositionAngle = -1;
    int32_t MajorSize = 0, MinorSize = 0;  // arcseconds
    int32_t Distance = 0;                  // pixels from the cursor
    std::string Name;
};

inline constexpr int32_t kDataCatalogHitBase = 1000000;
