// Benchmarks of the observer's hot paths: rise/transit/set of a fixed point, and the reduction
// chain a chart applies to every catalogue position (J2000 -> precession -> nutation -> hour
// angle -> altitude -> refraction), with the per-date context cached and rebuilt every call.
#include "ObserverDoc.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

CObserverDoc MakeObserver() {
    CObserverDoc observer;
    observer.SetLatitude(53.45);
    observer.SetLongitude(2.5167);
    observer.SetTimeDifference(60);
    observer.SetTime(0, 30, 22, 15, 3, 2024);
    return observer;
}

// A spread of positions over the sky, radians.
struct Position {
    double ra, dec;
};

Position PositionAt(int i) {
    return {std::fmod(i * 0.7390851332, 2 * M_PI), std::asin(std::fmod(i * 0.6180339887, 2.0) - 1.0)};
}

void BM_RiseSetTransit(benchmark::State& state) {
    CObserverDoc observer = MakeObserver();
    const double jd = observer.JulianDate();
    int i = 0;
    for (auto _ : state) {
        const Position p = PositionAt(i++ & 1023);
        double rise, set, transit;
        observer.RiseSetTransit(jd, p.ra, p.dec, rise, set, transit);
        benchmark::DoNotOptimize(rise);
        benchmark::DoNotOptimize(set);
        benchmark::DoNotOptimize(transit);
    }
}
BENCHMARK(BM_RiseSetTransit);

// One catalogue position through the whole chain with the observer's cached matrices.
double ReducePosition(CObserverDoc& observer, const Position& p) {
    double v[3] = {std::cos(p.dec) * std::cos(p.ra), std::cos(p.dec) * std::sin(p.ra), std::sin(p.dec)};
    observer.PrecessXYZ(v, -1);
    observer.NutateXYZ(v);
    const double ra = std::atan2(v[1], v[0]);
    const double dec = std::asin(v[2]);
    const double hourAngle = observer.LAST() * M_PI / 12.0 - ra;
    const double phi = observer.LatitudeRad();
    const double alt =
        std::asin(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(hourAngle));
    return alt + observer.Refraction(alt);
}

void BM_ReductionChainCached(benchmark::State& state) {
    CObserverDoc observer = MakeObserver();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReducePosition(observer, PositionAt(i++ & 1023)));
}
BENCHMARK(BM_ReductionChainCached);

// The same with the clock set before every position, so the time scales, nutation series and
// matrices are all rebuilt: the cost of a new date.
void BM_ReductionChainNewDate(benchmark::State& state) {
    CObserverDoc observer = MakeObserver();
    int i = 0;
    for (auto _ : state) {
        observer.SetTime(i % 60, 30, 22, 15, 3, 2024);
        benchmark::DoNotOptimize(ReducePosition(observer, PositionAt(i++ & 1023)));
    }
}
BENCHMARK(BM_ReductionChainNewDate);

void BM_NutationTerms(benchmark::State& state) {
    CObserverDoc observer = MakeObserver();
    double jd = 2460385.0;
    for (auto _ : state) {
        double dpsi, deps;
        observer.NutationTerms(jd, dpsi, deps);
        benchmark::DoNotOptimize(dpsi);
        benchmark::DoNotOptimize(deps);
        jd += 0.001;
    }
}
BENCHMARK(BM_NutationTerms);

}  // namespace
