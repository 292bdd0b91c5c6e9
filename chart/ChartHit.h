// One star under the cursor, as the star layer's hit test fills the chart view's star hit list.
#pragma once

#include <cstdint>
#include <string>

struct ChartHit {
    int16_t Magnitude = 0;  // x 100
    // StarObjectId: below 1000000 a visible Tycho-2 star, 1000000 + i the i-th Guide Star Catalog
    // star, 2000000 + i the i-th GCVS variable of the field.
    int32_t Id = 0;
    int32_t Distance = 0;    // pixels from the cursor
    int32_t LightYears = 0;  // 0 = unknown
    std::string Designation;
};
