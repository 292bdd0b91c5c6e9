// Propagations per second over the SGP4 verification set (the element sets and the start, stop
// and step times of tests/data/SGP4-VER.TLE), to set beside sgp4_python_bench.py, which runs
// python3-sgp4 on the same elements and times.
//
//   build/satellites/bench/satellites_bench [--benchmark_filter=...]

#include "Sgp4Propagator.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Job {
    SatelliteElements elements;
    std::vector<double> times;
};

// The sets of the verification file with the times listed after their line 2.
const std::vector<Job>& Jobs() {
    static const std::vector<Job> jobs = [] {
        std::vector<Job> out;
        std::ifstream in(SGP4_VER_FILE);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", SGP4_VER_FILE);
            std::exit(1);
        }
        std::string line, line1;
        while (std::getline(in, line)) {
            if (line.rfind("1 ", 0) == 0) line1 = line;
            if (line.rfind("2 ", 0) != 0) continue;
            Job job;
            job.elements = ParseTle("V", line1, line.substr(0, 69));
            std::istringstream rest(line.size() > 69 ? line.substr(69) : std::string());
            double start = 0, stop = 0, step = 0;
            rest >> start >> stop >> step;
            for (double t = start; t <= stop + 1e-9 && step > 0; t += step)
                job.times.push_back(t);
            if (job.times.empty() || job.times.back() != stop) job.times.push_back(stop);
            // 33334 (a mean motion of 1e-5 rev/day) is refused by python3-sgp4 at initialisation;
            // leave it out so that both run the same work.
            if (job.elements.usable && job.elements.catalogNumber != 33334) out.push_back(job);
        }
        return out;
    }();
    return jobs;
}

// Propagation only: one initialised propagator per satellite, every listed time in order.
void BM_PropagateVerificationSet(benchmark::State& state) {
    const std::vector<Job>& jobs = Jobs();
    std::vector<CSgp4Propagator> props(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        props[i].SetElements(jobs[i].elements);
        EciVector r, v;
        props[i].Propagate(0, r, v);
    }
    int64_t count = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < jobs.size(); ++i) {
            for (double t : jobs[i].times) {
                EciVector r, v;
                props[i].Propagate(t, r, v);
                benchmark::DoNotOptimize(r);
                ++count;
            }
        }
    }
    state.SetItemsProcessed(count);
}
BENCHMARK(BM_PropagateVerificationSet);

// Element set to first position: SetElements, the model's initialisation and one propagation.
void BM_InitialiseAndPropagate(benchmark::State& state) {
    const std::vector<Job>& jobs = Jobs();
    CSgp4Propagator p;
    int64_t count = 0;
    for (auto _ : state) {
        for (const Job& job : jobs) {
            p.SetElements(job.elements);
            EciVector r, v;
            p.Propagate(job.times.front(), r, v);
            benchmark::DoNotOptimize(r);
            ++count;
        }
    }
    state.SetItemsProcessed(count);
}
BENCHMARK(BM_InitialiseAndPropagate);

// A pass-search style load: one near-Earth satellite stepped minute by minute over a day, with
// look angles and eclipse state at each step.
void BM_MinuteStepsWithGeometry(benchmark::State& state) {
    const SatelliteElements iss =
        ParseTle("ISS", "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
                 "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537");
    CSgp4Propagator p;
    p.SetElements(iss);
    GeodeticPoint observer;
    observer.latitude = 0.9163;
    observer.longitude = 0.2339;
    int64_t count = 0;
    for (auto _ : state) {
        for (int minute = 0; minute < 1440; ++minute) {
            const double jd = iss.epochJD + minute / 1440.0;
            EciVector r, v;
            p.PropagateAtJD(jd, r, v);
            CSgp4Propagator::ToKilometres(r, v);
            benchmark::DoNotOptimize(p.EclipseState(r, jd));
            benchmark::DoNotOptimize(p.LookAngles(r, v, observer, jd));
            ++count;
        }
    }
    state.SetItemsProcessed(count);
}
BENCHMARK(BM_MinuteStepsWithGeometry);

}  // namespace
