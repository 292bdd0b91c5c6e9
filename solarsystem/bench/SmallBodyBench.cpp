// The asteroid and comet catalogues' recompute for a new time, as the chart runs it in animation:
// Load (or ReadCatalogFile) + ComputePositions + ComputeTopocentric + CollectVisible, over all the
// shipped asteroids (selection by semi-major axis 0-99 AU) and all the shipped comets; the share
// of it that reads the asteroid file; and the reading of a synthetic mpcorb.dat of 1,000,000
// records. Run from the source root (the files are found under
// data/root) or with CORVEX_DATA_ROOT pointing at a prepared data folder.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "AsteroidCatalog.h"
#include "CometCatalog.h"
#include "ElementFiles.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "PlanetaryTheories.h"
#include "SolarSystem.h"
#include "TempFile.h"
#include "Utility.h"

namespace {

std::string DataRoot() {
    const char* root = std::getenv("CORVEX_DATA_ROOT");
    return root ? root : "data/root";
}

struct Chart {
    CObserverDoc doc;
    CSolarSystem ss;
    CMapProjection projection{CMapProjection::kCentreRADec, 0.3, 0.1, 45.0};
    int minute = 0;

    Chart() {
        doc.SetLatitude(48.8566);
        doc.SetLongitude(-2.3522);
        doc.SetTimeDifference(60);
        doc.SetTime(0, 0, 22, 6, 9, 2022);
        ss.ComputeAll(doc);
        const DeviceRect rect{0, 0, 1200, 900};
        projection.PrepareForDC(DeviceMetrics{}, rect, rect, 0);
    }
    // The next time step (a minute on), as animation makes it.
    void Step() {
        ++minute;
        doc.SetTime(0, minute % 60, 22 + minute / 60 % 2, 6, 9, 2022);
    }
};

void UseShippedData() {
    StoreDataRoot(DataRoot().c_str());
    if (!LoadVSOP87() || !LoadEphem96()) std::abort();
}

void BM_AsteroidRecompute(benchmark::State& state) {
    UseShippedData();
    Chart chart;
    CAsteroidCatalog asteroids;
    asteroids.Catalog = DataRoot() + "/Data/asteroid.cat";
    asteroids.CatalogType = 0;
    asteroids.SelectionMethod = 2;
    asteroids.ALow = 0;
    asteroids.AHigh = 99;
    for (auto _ : state) {
        chart.Step();
        asteroids.Clear();
        asteroids.ComputePositions(chart.doc, &chart.ss);
        asteroids.ComputeTopocentric(chart.doc);
        asteroids.PositionsComputed = 1;
        asteroids.CollectVisible(chart.doc, &chart.ss, chart.projection, 1);
        benchmark::DoNotOptimize(asteroids.InField().data());
    }
    state.counters["asteroids"] = static_cast<double>(asteroids.Places().size());
}
BENCHMARK(BM_AsteroidRecompute)->Unit(benchmark::kMillisecond);

void BM_AsteroidFileRead(benchmark::State& state) {
    const std::string path = DataRoot() + "/Data/asteroid.cat";
    const AsteroidSelection all{2, 0, 0, 99};
    std::vector<AsteroidElements> records;
    for (auto _ : state)
        ReadAsteroidCatalog(path, &all, records);
    state.counters["asteroids"] = static_cast<double>(records.size());
}
BENCHMARK(BM_AsteroidFileRead)->Unit(benchmark::kMillisecond);

void BM_CometRecompute(benchmark::State& state) {
    UseShippedData();
    Chart chart;
    CCometCatalog comets;
    comets.Catalog = DataRoot() + "/Data/comet.cat";
    comets.SelectionMethod = 1;
    comets.SelectionInterval = 99999;
    for (auto _ : state) {
        chart.Step();
        comets.Clear();
        comets.ComputePositions(chart.doc, &chart.ss);
        comets.ComputeTopocentric(chart.doc);
        comets.PositionsComputed = 1;
        comets.CollectVisible(chart.doc, &chart.ss, chart.projection, 1);
        benchmark::DoNotOptimize(comets.InField().data());
    }
    state.counters["comets"] = static_cast<double>(comets.Places().size());
}
BENCHMARK(BM_CometRecompute)->Unit(benchmark::kMillisecond);

// A synthetic mpcorb.dat: the header rule, then 1,000,000 records in the export layout.
std::string WriteSyntheticMpcorb() {
    const std::string path = MakeTempFile("mpcorb", ".dat");
    std::ofstream out(path, std::ios::binary);
    out << "MINOR PLANET CENTER ORBIT DATABASE (MPCORB)\n" << std::string(160, '-') << "\n";
    char line[256];
    for (int i = 1; i <= 1000000; ++i) {
        std::snprintf(line, sizeof line,
                      "%07d %5.2f %5.2f K239D %9.5f  %9.5f  %9.5f  %9.5f  %9.7f %11.8f %11.7f  0 MPO123456  "
                      "7330 125 1801-2023 0.65 M-v 30k MPCLINUX   4000 %8s %-20s20230321\n",
                      i, 10 + i % 900 / 100.0, 0.15, i * 0.37 - static_cast<int>(i * 0.37 / 360) * 360.0,
                      (i * 7) % 360 + 0.5, (i * 13) % 360 + 0.25, i % 30 + 0.125, 0.05 + (i % 40) / 100.0,
                      0.2, 2.1 + (i % 150) / 100.0, "", "Synthetic");
        out << line;
    }
    return path;
}

// The synthetic file, written once and removed when the program ends.
struct SyntheticFile {
    std::string path = WriteSyntheticMpcorb();
    ~SyntheticFile() { ::unlink(path.c_str()); }
};

const std::string& SyntheticMpcorb() {
    static const SyntheticFile file;
    return file.path;
}

void BM_MpcorbMillionRead(benchmark::State& state) {
    const std::string& path = SyntheticMpcorb();  // written before the timing starts
    const AsteroidSelection all{0};
    std::vector<AsteroidElements> records;
    for (auto _ : state)
        ReadMpcorb(path, all, records);
    state.counters["records"] = static_cast<double>(records.size());
}
BENCHMARK(BM_MpcorbMillionRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
