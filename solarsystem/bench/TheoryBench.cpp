// One heliocentric position per theory, and the Moon. Run from the source root (the data files
// are found under data/root) or with CORVEX_DATA_ROOT pointing at a prepared data folder.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "ObserverDoc.h"
#include "PlanetaryTheories.h"
#include "SolarSystem.h"
#include "Utility.h"

namespace {

// Each benchmark that needs the data files calls this first. The static flag makes later calls
// return at once, so whichever benchmark runs first under a filter does the loading.
void Load() {
    static bool done = false;
    if (done) return;
    const char* root = std::getenv("CORVEX_DATA_ROOT");
    StoreDataRoot(root ? root : "data/root");
    // The data root must be stored before this object is constructed. The object is gone when Load
    // returns, yet the static calls timed later rely on the data it mapped.
    CSolarSystem solarSystem;  // maps the files
    done = true;
    // Stops the run when either file is absent, so that no timing is reported without the theory
    // data.
    if (!IsEphem96Loaded() || !IsVSOP87Loaded()) std::abort();
}

void BM_SeriesFileMars(benchmark::State& state) {
    Load();
    CObserverDoc doc;
    double ecl[3], rect[3], jd = 2451545.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CSolarSystem::HeliocentricPosition(doc, 4, jd, ecl, rect));
        // Each pass asks for a new date, so a result kept for the previous one cannot answer. From
        // 2451545.0 (noon, 1 January 2000) the limit is passed after 49,879 steps of 0.37 day, and
        // the dates repeat.
        jd += 0.37;
        if (jd > 2470000.0) jd = 2451545.0;
    }
}
BENCHMARK(BM_SeriesFileMars);

void BM_SeriesFileEarth(benchmark::State& state) {
    Load();
    CObserverDoc doc;
    double ecl[3], rect[3], jd = 2451545.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CSolarSystem::HeliocentricPosition(doc, 3, jd, ecl, rect));
        jd += 0.37;
        if (jd > 2470000.0) jd = 2451545.0;
    }
}
BENCHMARK(BM_SeriesFileEarth);

void BM_Vsop87Mars(benchmark::State& state) {
    Load();
    CObserverDoc doc;
    // The call matches BM_SeriesFileMars, planet 4 included; only the dates differ, here from the
    // end of 1799 to 1858. Moving this range can change which theory is timed.
    double ecl[3], rect[3], jd = 2378495.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CSolarSystem::HeliocentricPosition(doc, 4, jd, ecl, rect));
        jd += 0.37;
        if (jd > 2400000.0) jd = 2378495.0;
    }
}
BENCHMARK(BM_Vsop87Mars);

void BM_Vsop87Mercury(benchmark::State& state) {
    Load();
    CObserverDoc doc;
    double ecl[3], rect[3], jd = 2378495.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CSolarSystem::HeliocentricPosition(doc, 1, jd, ecl, rect));
        jd += 0.37;
        if (jd > 2400000.0) jd = 2378495.0;
    }
}
BENCHMARK(BM_Vsop87Mercury);

void BM_Pluto95(benchmark::State& state) {
    CObserverDoc doc;
    double ecl[3], rect[3], jd = 2378495.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlutoPosition(doc, jd, ecl, rect));
        jd += 0.37;
        if (jd > 2400000.0) jd = 2378495.0;
    }
}
BENCHMARK(BM_Pluto95);

void BM_PlutoMeanElements(benchmark::State& state) {
    CObserverDoc doc;
    // Same call as BM_Pluto95, at dates some twenty centuries BC.
    double ecl[3], rect[3], jd = 1000000.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlutoPosition(doc, jd, ecl, rect));
        jd += 0.37;
        if (jd > 1020000.0) jd = 1000000.0;
    }
}
BENCHMARK(BM_PlutoMeanElements);

void BM_Moon(benchmark::State& state) {
    CObserverDoc doc;
    double ra, dec, km, jd = 2451545.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CSolarSystem::MoonPosition(jd, doc, ra, dec, km));
        jd += 0.37;
        if (jd > 2470000.0) jd = 2451545.0;
    }
}
BENCHMARK(BM_Moon);

void BM_EarthMoonOffset(benchmark::State& state) {
    double off[3], jd = 2451545.0;
    for (auto _ : state) {
        EarthMoonOffset(jd, off);
        // The result comes back in the array, so the array is what must be kept from being
        // optimized away.
        benchmark::DoNotOptimize(off);
        jd += 0.37;
    }
}
BENCHMARK(BM_EarthMoonOffset);

}  // namespace
