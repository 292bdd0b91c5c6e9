// One deep-sky object as the chart view's deep-sky layer draws it: its place on the projection
// plane and the device, and which entry of the catalogue's visible objects it shows.
#pragma once

#include <cstdint>

struct DeepSkyDisplayItem {
    double PlaneX = 0, PlaneY = 0;     // projection plane
    int32_t ScreenX = 0, ScreenY = 0;  // device pixels
    // Index into CDeepSkyCatalog::m_Objects. 32 bits: a wide field of a faint limit shows far more
    // than 32767 objects, and a 16-bit index would wrap onto the wrong object.
    int32_t Entry = 0;
    int16_t Magnitude = 0;  // x 100
};
