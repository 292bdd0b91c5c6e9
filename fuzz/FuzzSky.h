// An observer and charts for the harnesses that collect a field of the sky (stars, deep-sky
// objects, constellations): a fixed place and time, and charts fitted to a small window.
#pragma once

#include "MapProjection.h"
#include "ObserverDoc.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace fuzz {

// London, 2024 March 20, 22:15 UT.
CObserverDoc& Observer();
// A chart centred on J2000 (raDeg, decDeg) with a field of fieldDeg (centre to edge), 640 x 480.
CMapProjection Chart(double raDeg, double decDeg, double fieldDeg);

// The region and zone tables that the star and deep-sky harnesses read once and keep loaded
// across runs (an input brings its own only when its first byte asks), as the bytes of their
// files. The seeds (fuzz_seeds) are written for these tables and check that the project's writers
// give the same bytes. Plain bytes here, so that this header needs no catalogue headers; the
// readers themselves refuse a table of the wrong size.
namespace sky_tables {

inline void AppendLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// "data\rgnbound.dat", 9537 regions of {RA min, RA max, Dec min, Dec max} in 1/36000 degree:
// region 0 is RA 80..90 degrees, Dec -10..0 (about Orion's belt), region 1 RA 270..290, Dec
// +30..+50 (about Vega), every other region a sliver at the south pole, so that a chart's field
// selects few regions.
inline std::vector<uint8_t> RegionBoundaryFile() {
    constexpr int32_t u = 36000;
    std::vector<uint8_t> out;
    for (int k = 0; k < 9537; ++k) {
        const int32_t box[3][4] = {{80 * u, 90 * u, -10 * u, 0},
                                   {270 * u, 290 * u, 30 * u, 50 * u},
                                   {0, u / 10, -90 * u, -90 * u + u / 10}};
        for (const int32_t value : box[k < 2 ? k : 2])
            AppendLE(out, static_cast<uint32_t>(value), 4);
    }
    return out;
}

// "star\Tycho2\t2region.idx", 9538 entries {first record, brightest magnitude x 100}: region 0
// holds Tycho2.dat records 0-3 (brightest 1.69), region 1 records 4-5 (brightest 0.03), every
// other region none; the catalogue must hold at least 6 records.
inline std::vector<uint8_t> Tycho2RegionFile() {
    std::vector<uint8_t> out;
    for (int k = 0; k < 9538; ++k) {
        const int32_t entry[3][2] = {{0, 169}, {4, 3}, {6, 9999}};
        AppendLE(out, static_cast<uint32_t>(entry[k < 2 ? k : 2][0]), 4);
        AppendLE(out, static_cast<uint32_t>(entry[k < 2 ? k : 2][1]), 2);
    }
    return out;
}

// The bytes of gsc.dat that region 0 holds (the star seed's two stars); the file must be at
// least this long.
inline constexpr uint32_t kGscRegionBytes = 37;

// "star\gsc\rgnstart.dat", 9538 offsets into gsc.dat: region 0 holds its first kGscRegionBytes
// bytes, every other region none.
inline std::vector<uint8_t> GscRegionStartFile() {
    std::vector<uint8_t> out;
    for (int k = 0; k < 9538; ++k)
        AppendLE(out, k == 0 ? 0 : kGscRegionBytes, 4);
    return out;
}

// "DeepSky\Boundary.dat", the first record of each of the 432 zones and the end: records 0-1 in
// zone 96 (M 31, M 32), 2 in zone 136 (M 13), 3 in zone 138 (M 57), 4 in zone 221 (M 42), the
// order of the deep-sky seed; a shorter DeepSky.dat cuts the zones.
inline std::vector<uint8_t> DeepSkyZoneFile() {
    std::vector<uint8_t> out;
    uint32_t start = 0;
    for (int zone = 0; zone <= 432; ++zone) {
        AppendLE(out, start, 4);
        start += zone == 96 ? 2 : (zone == 136 || zone == 138 || zone == 221) ? 1 : 0;
    }
    return out;
}

}  // namespace sky_tables

}  // namespace fuzz
