// The planetary theory files: Data\Ephem96.dat, Data\VSOP87.idx and Data\VSOP87.dat, as three
// parts of one input written to the data root. Each loader, then the series of every body at
// dates inside and outside the files' spans.
#include "FuzzSupport.h"
#include "PlanetaryTheories.h"

#include <cmath>

namespace {

const char* const kFiles[] = {"Data\\Ephem96.dat", "Data\\VSOP87.idx", "Data\\VSOP87.dat"};
const double kDates[] = {2415020.5, 2451545.0, 2488070.0, 2300000.0, -1e7};

void CheckPlace(bool served, const double place[3]) {
    if (served)
        for (int i = 0; i < 3; ++i)
            FUZZ_CHECK(!std::isnan(place[i]));
    else
        for (int i = 0; i < 3; ++i)
            FUZZ_CHECK(std::isnan(place[i]));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parts = fuzz::SplitParts(data, size, 3);
    for (size_t i = 0; i < 3; ++i)
        fuzz::WriteDataFile(kFiles[i], parts[i]);
    UnloadEphem96();
    UnloadVSOP87();
    const bool series = LoadEphem96();
    const bool vsop = LoadVSOP87();
    FUZZ_CHECK(series == IsEphem96Loaded() && vsop == IsVSOP87Loaded());
    for (int body = 0; body <= 10; ++body) {
        for (const double jd : kDates) {
            double rect[3], lbr[3];
            CheckPlace(Ephem96Rect(body, jd, rect), rect);
            CheckPlace(VSOP87Series(body, jd, lbr), lbr);
        }
    }
    return 0;
}
