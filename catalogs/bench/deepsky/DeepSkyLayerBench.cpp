// Costs of the deep-sky layer on a 1920 x 1080 chart: its Collect (pixel positions of every object
// and outline point) and its Draw (symbols, labels of designation and popular name, outlines) of
// 94,000 synthetic objects, about the size of the real database (94,663), every one of them in
// the field: once in a 90-degree field (centre to the top edge) and once in a 45-degree one. A
// third are galaxies with sizes (ellipses of 37 points from 40' up), the rest the other symbols;
// one object in a hundred has a popular name, one in a thousand a five-point outline.
#include "ColourTables.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyLayer.h"
#include "DeviceMetrics.h"
#include "FontTables.h"
#include "MapProjection.h"
#include "StarLayer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kObjects = 94000;

// Painting text needs the application's fonts: an offscreen one, made once and kept to the end
// of the process (destroying it after main has returned would come too late).
void EnsureApplication() {
    static QGuiApplication* application = nullptr;
    if (application) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "deepsky_layer_bench";
    static char* argv[] = {name, nullptr};
    application = new QGuiApplication(argc, argv);
}

struct Field {
    CMapProjection projection{1, 1.0, 0.5, 45.0};
    CDeepSkyCatalog catalog;

    explicit Field(double fieldDeg) {
        DeviceMetrics dc;
        dc.widthPixels = kWidth;
        dc.heightPixels = kHeight;
        projection.SetField(fieldDeg);
        projection.FitToRect(dc, kWidth, kHeight);
        std::mt19937 random(11);
        std::uniform_int_distribution<int> px(0, kWidth - 1), py(0, kHeight - 1), code(0, 10), type(2, 12);
        std::uniform_int_distribution<int> size(2400, 10800), pa(-1, 179), magnitude(500, 1500);
        catalog.m_Objects.reserve(kObjects);
        for (int i = 0; i < kObjects; ++i) {
            VisibleDeepSkyObject o;
            projection.ScreenToPlane(px(random), py(random), o.PlaneX, o.PlaneY);
            o.Magnitude = static_cast<int16_t>(magnitude(random));
            if (i % 3 == 0) {
                o.Designation = "PGC " + std::to_string(i);
                o.Type = 1;
                o.Symbol = 3;
                o.MajorSize = size(random);
                o.MinorSize = o.MajorSize / 2;
                o.PositionAngle = static_cast<int16_t>(pa(random));
            } else {
                o.Designation = "NGC " + std::to_string(i % 7840 + 1);
                o.Type = static_cast<uint8_t>(type(random));
                o.Symbol = static_cast<uint8_t>(code(random));
            }
            if (i % 100 == 0) o.PopularName = "Popular name " + std::to_string(i);
            if (i % 1000 == 0) {
                o.HasOutline = 1;
                for (int k = 0; k < 5; ++k)
                    catalog.m_Outlines.push_back({static_cast<int16_t>(k == 0 ? 0 : 1),
                                                  o.PlaneX + 0.01 * (k % 2), o.PlaneY + 0.01 * (k / 2)});
            }
            catalog.m_Objects.push_back(std::move(o));
        }
    }
};

void CollectAndDraw(benchmark::State& state, double fieldDeg) {
    EnsureApplication();
    Field field(fieldDeg);
    CDeepSkyLayer layer;
    layer.LabelOption = 3;
    layer.Visible = 1;
    CStarLayer stars;
    stars.ShowBitmaps = 0;
    const ColourTable& colours = DefaultScreenColours();
    const FontTable fonts = DefaultScreenFonts();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::black);
        layer.Collect(field.catalog, field.projection);
        QPainter painter(&image);
        layer.Draw(painter, field.catalog, field.projection, stars, &colours, &fonts, false,
                   kColourModeNormal);
    }
    state.counters["objects"] = static_cast<double>(layer.Items.size());
}

void BM_CollectAndDraw90DegreeField(benchmark::State& state) {
    CollectAndDraw(state, 90.0);
}
BENCHMARK(BM_CollectAndDraw90DegreeField)->Unit(benchmark::kMillisecond);

void BM_CollectAndDraw45DegreeField(benchmark::State& state) {
    CollectAndDraw(state, 45.0);
}
BENCHMARK(BM_CollectAndDraw45DegreeField)->Unit(benchmark::kMillisecond);

// The layer's Collect alone.
void BM_Collect45DegreeField(benchmark::State& state) {
    Field field(45.0);
    CDeepSkyLayer layer;
    for (auto _ : state) {
        layer.Collect(field.catalog, field.projection);
        benchmark::DoNotOptimize(layer.Items.data());
    }
}
BENCHMARK(BM_Collect45DegreeField)->Unit(benchmark::kMillisecond);

}  // namespace
