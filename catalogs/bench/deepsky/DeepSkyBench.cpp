// Costs of the deep-sky database on a synthetic database of 200,000 objects (about the size of
// NGC/IC with the PGC galaxies brighter than 16th magnitude): collecting a wide and a narrow chart
// field, a name lookup, and the whole-sky search.
#include "DeepSkyCatalog.h"
#include "DeepSkyDatabaseWriter.h"
#include "DeepSkyReader.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "Utility.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;
constexpr int kObjects = 200000;

// A private profile and data folder (never the user's), with the database written once.
struct BenchData {
    std::string root;
    BenchData() {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvex-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create the bench folder");
        root = pattern;
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        StoreDataRoot((root + "/root").c_str());
        std::mt19937 random(7);
        std::uniform_real_distribution<double> unit(0, 1);
        CDeepSkyDatabaseWriter writer;
        for (int i = 0; i < kObjects; ++i) {
            DeepSkyObjectSource object =
                MakeDeepSkyObject(360 * unit(random), std::asin(2 * unit(random) - 1) / kDeg,
                                  {"PGC " + std::to_string(i), "MCG " + std::to_string(i)},
                                  static_cast<int16_t>(1 + i % 12), static_cast<int16_t>(600 + i % 1000));
            object.MajorSize = 30 + i % 600;
            object.Sources = 1u << (i % 5);
            writer.Add(object);
        }
        if (!writer.Write(root + "/root")) throw std::runtime_error("cannot write the bench database");
    }
    ~BenchData() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

BenchData& Data() {
    static BenchData data;
    return data;
}

void Collect(benchmark::State& state, double radiusDeg, int magLimit) {
    Data();
    CObserverDoc doc;
    doc.SetTime(0, 0, 22, 15, 10, 2024);
    CMapProjection projection(1, 1.0, 0.5, radiusDeg);
    projection.m_RA2000 = 1.0;
    projection.m_Dec2000 = 0.5;
    projection.m_CoverRadius = radiusDeg * kDeg;
    CDeepSkyCatalog catalog;
    catalog.m_Active = 1;
    catalog.m_DSMagnitude = 1;
    catalog.m_MagLimit = static_cast<int16_t>(magLimit);
    size_t shown = 0;
    for (auto _ : state) {
        catalog.Invalidate();
        catalog.Collect(doc, projection, nullptr);
        shown = catalog.m_Objects.size();
    }
    state.counters["objects"] = static_cast<double>(shown);
}

void BM_CollectWideField(benchmark::State& state) {
    Collect(state, 45, 1300);
}
BENCHMARK(BM_CollectWideField)->Unit(benchmark::kMillisecond);

void BM_CollectNarrowField(benchmark::State& state) {
    Collect(state, 2, 1600);
}
BENCHMARK(BM_CollectNarrowField)->Unit(benchmark::kMillisecond);

void BM_FindRecordByName(benchmark::State& state) {
    Data();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(CDeepSkyReader::FindRecord("mcg " + std::to_string(i++ % kObjects), 0));
}
BENCHMARK(BM_FindRecordByName)->Unit(benchmark::kMicrosecond);

void BM_SearchWholeSky(benchmark::State& state) {
    Data();
    CObserverDoc doc;
    CDeepSkyCatalog catalog;
    catalog.m_SearchIncludes = {1, 1, 1, 1, 1};
    DeepSkySearchCriteria criteria;
    criteria.MagnitudeMode = 1;
    criteria.MagBrighterThan = 1000;
    criteria.PositionMode = 1;
    criteria.MinAltitude = 200;
    std::vector<SearchResultEntry> results;
    for (auto _ : state) {
        results.clear();
        catalog.Search(criteria, results, doc);
    }
    state.counters["found"] = static_cast<double>(results.size());
}
BENCHMARK(BM_SearchWholeSky)->Unit(benchmark::kMillisecond);

}  // namespace
