// The satellites at one instant: Saturn's eight (TASS 1.7), Uranus's five (GUST86) and Jupiter's
// four seen from the Earth and from the Sun. The Jupiter event search samples thousands of
// instants, so ComputeJupiterMoons should stay within about 20 us and TASS within 200 us. Each
// iteration takes a new instant (an hour later), so nothing is reused. Run from the source root
// (the data files are found under data/root) or with CORVEX_DATA_ROOT pointing at a data folder.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Gust86.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"
#include "Tass17.h"
#include "Utility.h"

namespace {

constexpr double kStart = 2460400.5;
constexpr double kHour = 1.0 / 24;

// On x86 a library that leaves the upper halves of the AVX registers in use before the timed loop
// makes every SSE instruction after it wait on them: measured here, ComputeJupiterMoons took about
// 70 us instead of 10. The theories now clear that state on entry themselves
// (theory::ClearUpperVectorState); the loops still start from a clean one, so that the figures are
// those of the computation.
void CleanVectorState() {
#if defined(__x86_64__)
    asm volatile("vzeroupper");
#endif
}

void UseShippedData() {
    const char* root = std::getenv("CORVEX_DATA_ROOT");
    StoreDataRoot(root ? root : "data/root");
}

CObserverDoc MakeObserver() {
    CObserverDoc doc;
    doc.SetLatitude(48.8566);
    doc.SetLongitude(-2.3522);
    doc.SetTimeDifference(60);
    doc.SetTime(0, 0, 22, 15, 3, 2024);
    return doc;
}

// The eight satellites of Saturn by TASS 1.7 (the series already read).
void BM_SaturnMoons(benchmark::State& state) {
    UseShippedData();
    if (!InitTass17()) std::abort();
    double jd = kStart, position[8][3], velocity[8][3];
    CleanVectorState();
    for (auto _ : state) {
        benchmark::DoNotOptimize(TassAllPositions(jd, position, velocity));
        jd += kHour;
    }
}
BENCHMARK(BM_SaturnMoons);

void BM_UranusMoons(benchmark::State& state) {
    double jd = kStart;
    UranusSatelliteState moons;
    CleanVectorState();
    for (auto _ : state) {
        UranusSatelliteTheory(jd, moons);
        benchmark::DoNotOptimize(moons.position[0][0]);
        jd += kHour;
    }
}
BENCHMARK(BM_UranusMoons);

// Both views, with Jupiter's and the Earth's places of the instant, as the event search calls it.
void BM_ComputeJupiterMoons(benchmark::State& state) {
    UseShippedData();
    CSolarSystem ss;
    CObserverDoc doc = MakeObserver();
    double jd = kStart;
    CleanVectorState();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ss.ComputeJupiterMoons(doc, jd));
        jd += kHour;
    }
}
BENCHMARK(BM_ComputeJupiterMoons);

}  // namespace
