// The target-list layer at the scale of a long observing programme: 5,000 targets in the field of
// a 1920 x 1080 chart computed from the position cache, collected and drawn (goal under 5 ms), and
// the cache rebuilt for 1,000 names through the catalogues (figure only; set CORVEX_DATA_ROOT to a
// prepared data folder, else the names are not found and only the list's walk is timed).
#include "AsteroidCatalog.h"
#include "ColourTables.h"
#include "CometCatalog.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "FontTables.h"
#include "MapProjection.h"
#include "ObjectResolver.h"
#include "ObserverDoc.h"
#include "QuickCatalog.h"
#include "SolarSystem.h"
#include "TargetList.h"
#include "TargetListCatalog.h"
#include "TargetListLayer.h"
#include "Utility.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>

namespace {

constexpr double kDeg = std::numbers::pi / 180;

DeviceMetrics Screen(int width, int height) {
    DeviceMetrics dc;
    dc.widthPixels = width;
    dc.heightPixels = height;
    dc.page = dc.paper = {0, 0, width, height};
    return dc;
}

// Passes the list's lookups on to the resolver, with true as the last argument of both calls. It
// keeps only a reference, so the resolver must outlive it.
struct Resolved : CTargetLookup {
    explicit Resolved(CObjectResolver& r) : resolver(r) {}
    bool FindStarPosition(const std::string& name, double& ra, double& dec) override {
        return resolver.FindStarPosition(name, ra, dec, true);
    }
    bool FindObjectData(const std::string& name, int type, double& ra, double& dec, int16_t& magnitude,
                        int32_t& size1, int32_t& size2, int16_t& positionAngle) override {
        return resolver.FindObjectData(name, type, ra, dec, magnitude, size1, size2, positionAngle, true);
    }
    CObjectResolver& resolver;
};

// 5,000 targets of every type spread over a 40-degree field about RA 5h, Dec +20; with argument 0
// at the symbols' default size, with 1 two in three drawn to sizes up to 2.5 degrees (34 pixels).
void ComputeCollectDraw(benchmark::State& state) {
    CTargetList list;
    list.New();
    std::vector<TargetCacheRecord> records;
    // Taken in turn by i % 12, so the types are mixed evenly through the records.
    const int types[] = {1, 3, 4, 5, 6, 7, 8, 10, 11, 12, 0, 103};
    for (int i = 0; i < 5000; ++i) {
        TargetCacheRecord r;
        // Argument 2 uses the same sizes as argument 1 but leaves every name empty.
        r.Name = state.range(0) == 2 ? std::string() : "T " + std::to_string(i);
        // The multipliers scatter the targets the same way on every run: offsets go from -20 to
        // +19.99 degrees in RA and from -15 to +14.99 in Dec. For i = 1, 7919 % 4000 is 3919,
        // giving +19.19 and an RA of 94.19 degrees. The largest product, 4999 * 104729, still fits
        // a 32-bit int.
        r.RA = 75 * kDeg + ((i * 7919) % 4000 / 100.0 - 20) * kDeg;
        r.Dec = 20 * kDeg + ((i * 104729) % 3000 / 100.0 - 15) * kDeg;
        r.Type = static_cast<int16_t>(types[i % 12]);
        // Every third target keeps size 0, and so do all of them with argument 0. The others reach
        // at most 8990, as at i = 899, where Size2 is 4495.
        r.Size1 = state.range(0) && i % 3 ? (i % 900) * 10 : 0;
        r.Size2 = r.Size1 / 2;
        r.PositionAngle = static_cast<int16_t>(i % 180);
        r.Observed = i % 5 == 0;
        records.push_back(r);
    }
    // Nothing is added to the list itself. The targets come from this file, whose path is derived
    // from the list's path, so it has to be written before the first Compute.
    WriteTargetCache(CTargetList::CachePath(list.GetPath()), records);
    CObserverDoc observer;
    CSolarSystem solarSystem;
    CMapProjection p(1, 75 * kDeg, 20 * kDeg, 20);
    p.SetCentreRADec(observer, 75 * kDeg, 20 * kDeg);
    p.PrepareForDC(Screen(1920, 1080), {0, 0, 1920, 1080}, {}, 0);
    // Finds nothing, so no position can come from a catalogue search and the timing holds no such
    // work.
    struct None : CTargetLookup {
        bool FindStarPosition(const std::string&, double&, double&) override { return false; }
        bool FindObjectData(const std::string&, int, double&, double&, int16_t&, int32_t&, int32_t&,
                            int16_t&) override {
            return false;
        }
    } none;
    const ColourTable colours = DefaultScreenColours();
    const FontTable fonts = DefaultScreenFonts();
    QImage image(1920, 1080, QImage::Format_RGB32);
    CTargetListCatalog catalog;
    catalog.Active = true;
    CTargetListLayer layer;
    for (auto _ : state) {
        // Invalidated in every pass, so that the computation is timed each time and not the reuse
        // of the last result.
        catalog.Invalidate();
        catalog.Compute(list, none, observer, &solarSystem, p);
        layer.Collect(catalog, p);
        image.fill(Qt::black);
        // The painter lives for one pass only: its destructor ends painting before the next pass
        // fills the image again. Clearing the image and setting up the painter are part of the
        // measured time.
        QPainter painter(&image);
        layer.Draw(painter, catalog, p, &colours, &fonts, kColourModeNormal);
    }
    state.counters["targets"] = catalog.Count();
}
BENCHMARK(ComputeCollectDraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void RebuildCache(benchmark::State& state) {
    if (const char* root = std::getenv("CORVEX_DATA_ROOT")) StoreDataRoot(root);
    CObserverDoc observer;
    CSolarSystem solarSystem;
    CDeepSkyCatalog deepSky;
    CDataCatalogSet dataCatalogs;
    CQuickCatalog quick;
    CAsteroidCatalog asteroids;
    CCometCatalog comets;
    CObjectResolver resolver(observer, solarSystem, deepSky, dataCatalogs, quick, asteroids, comets);
    Resolved lookup(resolver);
    CTargetList list;
    list.New();
    // Three names in four are NGC numbers with type 9999, and every fourth is an HR number with
    // type 8: i = 1 gives NGC 7, i = 4 gives HR 12. That makes 750 and 250 names.
    for (int i = 1; i <= 1000; ++i)
        list.Add(i % 4 ? "NGC " + std::to_string(i * 7) : "HR " + std::to_string(i * 3), i % 4 ? 9999 : 8,
                 false, false);
    std::vector<TargetCacheRecord> records;
    for (auto _ : state) {
        // The cache file is removed in each pass, so LoadCache can't read back what an earlier
        // pass left. Removing a file that doesn't exist is no error.
        std::filesystem::remove(CTargetList::CachePath(list.GetPath()));
        CTargetListCatalog::LoadCache(list, lookup, records);
    }
    state.counters["found"] = static_cast<double>(records.size());
}
BENCHMARK(RebuildCache)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin when it is
    // constructed. Offscreen lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Qt has already taken its own options out of argc and argv, and the benchmark library now
    // reads its flags from the rest.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
