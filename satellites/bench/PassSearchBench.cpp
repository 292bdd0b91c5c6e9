// Pass searches over 1,000 satellites (the 979 element sets of tests/data/gpredict-2018.tle and the
// verification set) at one site: every satellite for 10 days, with and without visible passes only,
// and all satellites for 24 hours. The goals: the 10-day search of all passes under 3 s on one
// core, the 24-hour search of all satellites under 1 s. TenDaysListedPositionsOnly works out only
// the positions of the 10-day lists: the floor of any search that gives them.
//
//   build/bin/satellites_pass_bench [--benchmark_filter=...]
//
// The 10-day cases also print a fingerprint of every field of every list (on stderr), so that
// two builds can be shown to give the same lists.

#include "SatelliteElements.h"
#include "SatellitePasses.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// A fingerprint of every field of every record, to show that two builds give the same lists.
uint64_t Fingerprint(uint64_t h, const SatellitePassList& list) {
    const auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001b3ULL; };
    const auto bits = [](double d) {
        uint64_t v = 0;
        std::memcpy(&v, &d, sizeof v);
        return v;
    };
    for (const SatellitePassRecord& r : list) {
        for (double d : {r.time, r.altitude, r.azimuth, r.ra, r.dec, r.range, r.rangeRate})
            mix(bits(d));
        mix(static_cast<uint64_t>(static_cast<uint32_t>(r.satellite)));
        mix(static_cast<uint64_t>(static_cast<uint32_t>(r.countOrState)));
    }
    return h;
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
    size_t passes = 0, positions = 0, calls = 0;
    uint64_t fingerprint = 0;
    for (auto _ : state) {
        CSgp4PassModel model(sats, Site());
        CSatellitePassSearch search(model, sats, settings);
        SatellitePassList list;
        passes = positions = calls = 0;
        fingerprint = 0xcbf29ce484222325ULL;
        for (size_t i = 0; i < sats.size(); ++i) {
            search.SearchSelected(static_cast<int>(i), kStart, 10, {}, list);
            const size_t found = PassHeaders(list).size();
            passes += found;
            state.PauseTiming();
            positions += list.size() - found;
            calls += search.ModelCalls();
            fingerprint = Fingerprint(fingerprint, list);
            state.ResumeTiming();
        }
    }
    state.counters["satellites"] = static_cast<double>(sats.size());
    state.counters["passes"] = static_cast<double>(passes);
    // Positions kept in the lists, and positions the model worked out (both in millions).
    state.counters["positions_M"] = static_cast<double>(positions) / 1e6;
    state.counters["model_calls_M"] = static_cast<double>(calls) / 1e6;
    std::fprintf(stderr, "%s fingerprint %016llx\n", visible ? "visible only" : "all passes",
                 static_cast<unsigned long long>(fingerprint));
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

// The floor under TenDays: only the positions its lists hold, each propagated, looked at and
// given its eclipse state once, in the lists' order, with no search around them. A search that
// finds the same lists cannot take less than this.
void TenDaysListedPositionsOnly(benchmark::State& state, bool visible) {
    const auto& sats = Satellites();
    PassSearchSettings settings;
    settings.visibleOnly = visible;
    settings.minAltitudeFlag = true;
    std::vector<std::vector<double>> times(sats.size());
    size_t positions = 0;
    {
        CSgp4PassModel model(sats, Site());
        CSatellitePassSearch search(model, sats, settings);
        SatellitePassList list;
        for (size_t i = 0; i < sats.size(); ++i) {
            search.SearchSelected(static_cast<int>(i), kStart, 10, {}, list);
            for (size_t h : PassHeaders(list))
                for (size_t j = h + 1; j <= h + static_cast<size_t>(-list[h].countOrState); ++j)
                    times[i].push_back(list[j].time);
            positions += times[i].size();
        }
    }
    for (auto _ : state) {
        CSgp4PassModel model(sats, Site());
        int eclipses = 0;
        for (size_t i = 0; i < sats.size(); ++i) {
            if (times[i].empty()) continue;
            model.Select(static_cast<int>(i));
            for (double t : times[i]) {
                const PassSample s = model.At(t);
                benchmark::DoNotOptimize(s);
                eclipses += model.LastEclipse();
            }
        }
        benchmark::DoNotOptimize(eclipses);
    }
    state.counters["positions_M"] = static_cast<double>(positions) / 1e6;
}

BENCHMARK_CAPTURE(TenDays, all_passes, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(TenDays, visible_only, true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(TenDaysListedPositionsOnly, all_passes, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(TenDaysListedPositionsOnly, visible_only, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(AllSatellites, all_passes, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AllSatellites, visible_only, true)->Unit(benchmark::kMillisecond);

}  // namespace
