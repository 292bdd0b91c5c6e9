// Pass searches over 1,000 satellites (the 979 element sets of tests/data/gpredict-2018.tle and the
// verification set) at one site: every satellite for 10 days, with and without visible passes only,
// and all satellites for 24 hours. The goals: the 10-day searches under 5 s on one core, the
// 24-hour search of all satellites under 1 s.
//
//   build/bin/satellites_pass_bench [--benchmark_filter=...]

#include "SatelliteElements.h"
#include "SatellitePasses.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kStart = 2458138.5 + 0.5;  // 2018 January 20, noon UT
constexpr double kDeg = 0.017453292519943295;

const std::vector<SatelliteElements>& Satellites() {
    static const std::vector<SatelliteElements> sats = [] {
        std::vector<SatelliteElements> out;
        if (!ReadTleFile(GPREDICT_FILE, out)) {
            std::fprintf(stderr, "cannot read %s\n", GPREDICT_FILE);
            std::exit(1);
        }
        std::ifstream in(SGP4_VER_FILE);
        std::string line, line1;
        while (std::getline(in, line) && out.size() < 1000) {
            if (line.rfind("1 ", 0) == 0) line1 = line;
            if (line.rfind("2 ", 0) == 0) out.push_back(ParseTle("VER", line1, line.substr(0, 69)));
        }
        return out;
    }();
    return sats;
}

GeodeticPoint Site() {
    GeodeticPoint p;
    p.latitude = 51.4769 * kDeg;
    p.longitude = -0.0005 * kDeg;
    p.height = 0.046;
    return p;
}

void TenDays(benchmark::State& state, bool visible) {
    const auto& sats = Satellites();
    PassSearchSettings settings;
    settings.visibleOnly = visible;
    settings.minAltitudeFlag = true;
    size_t passes = 0;
    for (auto _ : state) {
        CSgp4PassModel model(sats, Site());
        CSatellitePassSearch search(model, sats, settings);
        SatellitePassList list;
        passes = 0;
        for (size_t i = 0; i < sats.size(); ++i) {
            search.SearchSelected(static_cast<int>(i), kStart, 10, {}, list);
            passes += PassHeaders(list).size();
        }
    }
    state.counters["satellites"] = static_cast<double>(sats.size());
    state.counters["passes"] = static_cast<double>(passes);
}

void AllSatellites(benchmark::State& state, bool visible) {
    const auto& sats = Satellites();
    PassSearchSettings settings;
    settings.visibleOnly = visible;
    size_t passes = 0;
    for (auto _ : state) {
        CSgp4PassModel model(sats, Site());
        CSatellitePassSearch search(model, sats, settings);
        SatellitePassList list;
        double from = kStart, to = kStart + 1;
        // About 16:40 to 07:20 UT in January at Greenwich.
        if (visible) DarkWindow(kStart, 16.67, 7.33, -40 * kDeg, from, to);
        search.SearchAll(kStart, from, to, {}, list);
        passes = PassHeaders(list).size();
    }
    state.counters["passes"] = static_cast<double>(passes);
}

BENCHMARK_CAPTURE(TenDays, all_passes, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(TenDays, visible_only, true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(AllSatellites, all_passes, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AllSatellites, visible_only, true)->Unit(benchmark::kMillisecond);

}  // namespace
