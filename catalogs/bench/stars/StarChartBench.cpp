// The cost of the stars of a 1920 x 1080 chart holding 100,000 and 1,000,000 synthetic Tycho-2
// stars: the collection (region walk, proper motion, window and field tests, plane positions), the
// projection to pixels, the drawing (symbols, and bitmaps) and the three together, as after a step
// of the clock. The stars lie uniformly in the chart's field, magnitudes -1 to 12 with the numbers
// of a real sky (ten times more stars every 2.5 magnitudes), all drawn (limit 12.00). With
// 1,000,000 stars the collection stops short of the GSC numbers and drops the faintest first.
#include "LevelDefinition.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "RegionBoundaries.h"
#include "StarBitmaps.h"
#include "StarCatalog.h"
#include "StarLayer.h"
#include "Tycho2Writer.h"
#include "Utility.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kDeg = 3.14159265358979323846 / 180;
constexpr double kCentreRA = 84.0, kCentreDec = 10.0, kFieldDeg = 30.0;
constexpr int kLimit = 1200;

QApplication& Application() {
    static int argc = 1;
    static char name[] = "stars_chart_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

// The region grid of the synthetic skies: 51 declination bands by 187 right-ascension sectors.
std::vector<RegionBoundary> RegionGrid() {
    std::vector<RegionBoundary> table;
    const int64_t dec = 180LL * kRegionUnitsPerDegree, ra = 360LL * kRegionUnitsPerDegree;
    for (int b = 0; b < 51; ++b)
        for (int s = 0; s < 187; ++s)
            table.push_back({static_cast<int32_t>(ra * s / 187), static_cast<int32_t>(ra * (s + 1) / 187),
                             static_cast<int32_t>(dec * b / 51 - dec / 2),
                             static_cast<int32_t>(dec * (b + 1) / 51 - dec / 2)});
    return table;
}

// A data folder with a synthetic Tycho-2 catalogue of `count` stars in the field.
struct Sky {
    std::string root;
    explicit Sky(int count) {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvex-stars-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create the bench folder");
        root = pattern;
        const std::vector<RegionBoundary> grid = RegionGrid();
        std::string error;
        if (!WriteRegionBoundaries(root, grid, &error)) throw std::runtime_error(error);
        std::mt19937 random(static_cast<unsigned>(count));
        std::uniform_real_distribution<double> unit(0, 1);
        CTycho2Writer writer;
        std::map<int, int> numbers;
        // Within 33 degrees of the centre: the 1920 x 1080 chart of a 30-degree field reaches 32
        // degrees in its corners.
        const double cosMax = std::cos(33 * kDeg);
        double c[3] = {std::cos(kCentreDec * kDeg) * std::cos(kCentreRA * kDeg),
                       std::cos(kCentreDec * kDeg) * std::sin(kCentreRA * kDeg), std::sin(kCentreDec * kDeg)};
        for (int made = 0; made < count;) {
            const double z = 2 * unit(random) - 1, phi = 2 * M_PI * unit(random);
            const double r = std::sqrt(1 - z * z);
            if (r * std::cos(phi) * c[0] + r * std::sin(phi) * c[1] + z * c[2] < cosMax) continue;
            const double raDeg = phi / kDeg, decDeg = std::asin(z) / kDeg;
            const int band = std::min(50, static_cast<int>((decDeg + 90) / 180 * 51));
            int sector = std::min(186, static_cast<int>(raDeg / 360 * 187));
            const int64_t raUnits = std::llround(raDeg * kRegionUnitsPerDegree);
            if (raUnits < grid[static_cast<size_t>(band * 187 + sector)].RAMin) --sector;
            if (raUnits > grid[static_cast<size_t>(band * 187 + sector)].RAMax) ++sector;
            const int region = band * 187 + sector;
            Tycho2Record rec;
            rec.Tyc1 = static_cast<int16_t>(region + 1);
            rec.Tyc2 = static_cast<uint16_t>(++numbers[region]);
            // N(m) grows tenfold every 2.5 magnitudes: m = 12 + 2.5 log10(u), from -1 to 12.
            rec.Magnitude =
                static_cast<int16_t>(std::max(-100.0, 1200 + 250 * std::log10(unit(random) + 1e-9)));
            rec.ColourIndex = static_cast<int16_t>(-300 + 2000 * unit(random));
            rec.RA = static_cast<int32_t>(std::llround(raDeg * 3600000));
            rec.Dec = static_cast<int32_t>(std::llround(decDeg * 3600000));
            rec.PmRA = static_cast<float>(100 * (unit(random) - 0.5));
            rec.PmDec = static_cast<float>(100 * (unit(random) - 0.5));
            rec.Parallax = static_cast<float>(10 * unit(random));
            rec.Flags = 1;
            writer.Add(rec);
            ++made;
        }
        if (!writer.Save(root, &error)) throw std::runtime_error(error);
    }
    ~Sky() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Use() const {
        FreeStarCatalogs();
        StoreDataRoot(root.c_str());
        LoadGscRegionTable();
    }
};

const Sky& SkyOf(int count) {
    static std::map<int, std::unique_ptr<Sky>> skies;
    auto& sky = skies[count];
    if (!sky) {
        setenv("XDG_CONFIG_HOME", (std::filesystem::temp_directory_path() / "corvex-stars-config").c_str(),
               1);
        sky = std::make_unique<Sky>(count);
    }
    sky->Use();
    return *sky;
}

struct Chart {
    std::unique_ptr<CObserverDoc> observer = std::make_unique<CObserverDoc>();
    CMapProjection projection{1, kCentreRA* kDeg, kCentreDec* kDeg, kFieldDeg};
    CStarCatalog catalog;
    CStarLayer layer;
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    ColourTable colours = DefaultScreenColours();
    FontTable fonts = DefaultScreenFonts();

    Chart() {
        observer->SetTime(0, 0, 22, 1, 3, 2026);
        projection.SetCentreRADec(*observer, kCentreRA * kDeg, kCentreDec * kDeg);
        DeviceMetrics dc;
        projection.FitToRect(dc, kWidth, kHeight);
        layer.MagLimit = kLimit;
        layer.StarMagBright = 100;
    }
    void Collect() { catalog.Collect(*observer, projection, nullptr, kLimit, true); }
    void Draw() {
        image.fill(QColor(0, 0, 24));
        QPainter painter(&image);
        layer.Draw(painter, projection, catalog, colours[kColourStarSymbols], colours[kColourStarLabels],
                   colours[kColourProperMotion], fonts[kFontStarNames], fonts[kFontStarFlamsteed],
                   fonts[kFontStarBayer], fonts[kFontVariableStarLabels], fonts[kFontDoubleStarLabels], false,
                   kColourModeNormal);
    }
};

void Label(benchmark::State& state, const Chart& chart) {
    state.counters["stars"] = static_cast<double>(chart.catalog.VisibleStars.size());
    state.counters["limit"] = chart.catalog.CollectedLimit / 100.0;
}

void BM_Collect(benchmark::State& state) {
    SkyOf(static_cast<int>(state.range(0)));
    Chart chart;
    for (auto _ : state) {
        chart.Collect();
        benchmark::DoNotOptimize(chart.catalog.VisibleStars.data());
    }
    Label(state, chart);
}

void BM_Project(benchmark::State& state) {
    SkyOf(static_cast<int>(state.range(0)));
    Chart chart;
    chart.Collect();
    for (auto _ : state)
        chart.layer.Project(chart.catalog, chart.projection);
    Label(state, chart);
}

void BM_Draw(benchmark::State& state, bool bitmaps) {
    Application();
    SkyOf(static_cast<int>(state.range(0)));
    Chart chart;
    chart.Collect();
    chart.layer.Project(chart.catalog, chart.projection);
    chart.layer.ShowBitmaps = bitmaps ? 1 : 0;
    for (auto _ : state) {
        chart.Draw();
        benchmark::DoNotOptimize(chart.image.constBits());
    }
    Label(state, chart);
}
void BM_DrawSymbols(benchmark::State& state) {
    BM_Draw(state, false);
}
void BM_DrawBitmaps(benchmark::State& state) {
    BM_Draw(state, true);
}

// What a step of the clock costs the stars: collect, project, draw.
void BM_CollectProjectDraw(benchmark::State& state) {
    Application();
    SkyOf(static_cast<int>(state.range(0)));
    Chart chart;
    for (auto _ : state) {
        chart.Collect();
        chart.layer.Project(chart.catalog, chart.projection);
        chart.Draw();
        benchmark::DoNotOptimize(chart.image.constBits());
    }
    Label(state, chart);
}

BENCHMARK(BM_Collect)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Project)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawSymbols)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBitmaps)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectProjectDraw)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
