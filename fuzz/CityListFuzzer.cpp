// The world map's city list ("World\Cities.txt"): the line parser, the file reader, and the
// geography layer placing the cities on a map.
#include "FuzzSupport.h"

#include "CityList.h"
#include "WorldGeography.h"
#include "WorldProjection.h"

#include <cmath>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteDataFile("World\\Cities.txt", {data, size});
    const std::string path = fuzz::DataRoot() + "/World/Cities.txt";
    for (const CityRecord& c : LoadCityFile(path)) {
        FUZZ_CHECK(std::isfinite(c.latitude) && std::fabs(c.latitude) <= 90.0);
        FUZZ_CHECK(std::isfinite(c.longitude) && std::fabs(c.longitude) <= 360.0);
    }
    CWorldProjection projection;
    DeviceMetrics dc;
    projection.m_HalfField = 90.0;
    projection.SetupBitmap(dc, 400, 300);
    CWorldGeography geography;
    geography.SetLevel(9);
    geography.ReadCities(projection);
    for (const CityEntry& c : geography.m_Cities)
        FUZZ_CHECK(std::fabs(c.x) <= projection.PlaneLimit() && std::fabs(c.y) <= projection.PlaneLimit());
    return 0;
}
