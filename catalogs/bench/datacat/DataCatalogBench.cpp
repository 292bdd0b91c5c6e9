// Costs of a user data catalog on the chart: a synthetic catalogue of 200,000 records compiled by
// Catforge's compiler, collected for a field (the catalog set reads the hours of right ascension
// the field touches), filtered into the layer's display list and drawn on a 1920 x 1080 picture,
// for a 2 degree and a 45 degree field.
#include "AstroHelpers.h"
#include "ColourTables.h"
#include "DataCatalogFixtures.h"
#include "DataCatalogLayer.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "DeviceMetrics.h"
#include "FontConvert.h"
#include "FontTables.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "StarLayer.h"
#include "SymbolRaster.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;
constexpr int kRecords = 200000;
constexpr int kWidth = 1920, kHeight = 1080;

// A private profile and folder (never the user's), the catalogue compiled once, and the painting
// library on an offscreen display.
struct BenchData {
    std::string root, path;
    std::unique_ptr<QGuiApplication> app;
    BenchData() {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvex-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create the bench folder");
        root = pattern;
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "datacat_bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
        path = CompileDataCatalog(SyntheticDefinition(), SyntheticLines(RandomObjects(kRecords, 7)), root,
                                  "big.cvd");
        if (path.empty()) throw std::runtime_error("cannot compile the bench catalogue");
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

enum class Steps { All, CollectOnly, DrawOnly, Labels, LabelsByGlyph };

void CollectAndDraw(benchmark::State& state, double fieldDeg, Steps steps = Steps::All) {
    BenchData& data = Data();
    CObserverDoc observer;
    observer.SetTime(0, 0, 22, 15, 10, 2024);
    // Centred on RA 6h, Dec +20 (J2000), the field fitted to the picture's height.
    double ra = 90 * kDeg, dec = 20 * kDeg;
    PrecessRADec(observer, ra, dec, -1);
    CMapProjection projection(1, ra, dec, fieldDeg);
    projection.SetCentreRADec(observer, ra, dec);
    projection.m_CentreMode = CMapProjection::kCentreRADec;
    projection.UpdateCentre(observer);
    DeviceMetrics dc;
    dc.widthPixels = kWidth;
    dc.heightPixels = kHeight;
    projection.FitToRect(dc, kWidth, kHeight);

    CDataCatalogSet set({{"Synthetic", "", data.path, -1, -1}});
    set.Entries[0].Active = 1;
    CDeepSkyCatalog deepSky;
    CDataCatalogLayer layer;
    CStarLayer stars;
    const ColourTable& colours = DefaultScreenColours();
    const FontTable fonts = DefaultScreenFonts();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);  // a night sky, and pictures that compare pixel for pixel
    if (steps != Steps::All && steps != Steps::CollectOnly) {
        set.CollectInField(observer, nullptr, projection, "");
        layer.Collect(set, deepSky, 0, 9999, 0, projection);
    }
    if (steps == Steps::Labels || steps == Steps::LabelsByGlyph) {
        // The layer's labels alone, set straight into the picture.
        const CatalogDrawPlan plan = layer.PlanDrawing(set, projection, dc, colours, kColourModeNormal);
        const QFont font = FontFromLogFont(fonts[kFontDeepSkyLabels], image.logicalDpiY());
        CSymbolRaster raster(image, Qt::green, Qt::yellow, font);
        for (auto _ : state)
            for (const CatalogDrawItem& item : plan.Items) {
                if (item.LabelTop < 0 || item.Label.empty()) continue;
                const int left = item.X - raster.TextWidth(item.Label) / 2;
                if (steps == Steps::Labels)
                    raster.Text(left, item.LabelTop, item.Label);
                else
                    raster.TextByGlyph(left, item.LabelTop, item.Label);
            }
        return;
    }
    for (auto _ : state) {
        if (steps != Steps::DrawOnly) {
            set.Invalidate();
            set.CollectInField(observer, nullptr, projection, "");
            layer.Clear();
            layer.Collect(set, deepSky, 0, 9999, 0, projection);
        }
        if (steps != Steps::CollectOnly) {
            QPainter painter(&image);
            layer.Draw(painter, set, projection, stars, &colours, &fonts, false, kColourModeNormal);
        }
    }
    // The picture of one pass, to compare a change's pixels with those before it. The passes
    // drew over each other, and the smoothed edges of labels grow more opaque with every one, so
    // the picture is drawn once more on a clear sky: the same whatever number of passes were timed.
    if (const char* folder = std::getenv("CORVEX_BENCH_PICTURES"); folder && steps != Steps::CollectOnly) {
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            layer.Draw(painter, set, projection, stars, &colours, &fonts, false, kColourModeNormal);
        }
        image.save(QStringLiteral("%1/field%2-steps%3.png")
                       .arg(QString::fromUtf8(folder))
                       .arg(fieldDeg)
                       .arg(static_cast<int>(steps)));
    }
    state.counters["found"] = static_cast<double>(set.Found.size());
    state.counters["listed"] = static_cast<double>(layer.Entries.size());
    double onScreen = 0;
    for (const DataCatalogDisplayEntry& e : layer.Entries)
        if (e.ScreenX >= 0 && e.ScreenX < kWidth && e.ScreenY >= 0 && e.ScreenY < kHeight) ++onScreen;
    state.counters["on_screen"] = onScreen;
    state.counters["radius_deg"] = projection.m_CoverRadius / kDeg;
}

void BM_CollectAndDraw2DegreeField(benchmark::State& state) {
    CollectAndDraw(state, 2.0);
}
BENCHMARK(BM_CollectAndDraw2DegreeField)->Unit(benchmark::kMillisecond);

void BM_CollectAndDraw45DegreeField(benchmark::State& state) {
    CollectAndDraw(state, 45.0);
}
BENCHMARK(BM_CollectAndDraw45DegreeField)->Unit(benchmark::kMillisecond);

// The two halves of the 45 degree field apart.
void BM_Collect45DegreeField(benchmark::State& state) {
    CollectAndDraw(state, 45.0, Steps::CollectOnly);
}
BENCHMARK(BM_Collect45DegreeField)->Unit(benchmark::kMillisecond);

void BM_Draw45DegreeField(benchmark::State& state) {
    CollectAndDraw(state, 45.0, Steps::DrawOnly);
}
BENCHMARK(BM_Draw45DegreeField)->Unit(benchmark::kMillisecond);

// The labels of the 45 degree field alone: a label at a time, and glyph by glyph.
void BM_Labels45DegreeField(benchmark::State& state) {
    CollectAndDraw(state, 45.0, Steps::Labels);
}
BENCHMARK(BM_Labels45DegreeField)->Unit(benchmark::kMillisecond);

void BM_LabelsByGlyph45DegreeField(benchmark::State& state) {
    CollectAndDraw(state, 45.0, Steps::LabelsByGlyph);
}
BENCHMARK(BM_LabelsByGlyph45DegreeField)->Unit(benchmark::kMillisecond);

}  // namespace
