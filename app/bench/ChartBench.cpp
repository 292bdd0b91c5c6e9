// The cost of the chart's own pipeline with no layer content: a full recomputation (document and
// layers, as after a change of time) and the draw of every layer into a 1920 x 1080 picture. This
// is the baseline that the layers, as they are filled in, are measured against.
//
// Then the grids, the horizon and the marks on that chart, each alone and all at once, at fields
// of 45 and 90 degrees: recomputed and drawn (a step of the clock), and reprojected and drawn (a
// turn of the chart: only the pixels move).
#include "CorvexApp.h"
#include "DeviceMetricsQt.h"
#include "MapDoc.h"
#include "MapView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

QApplication& Application() {
    static int argc = 1;
    static char name[] = "chart_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A profile of its own, so that the user's settings do not decide what the chart shows.
    static QTemporaryDir config;
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    static QApplication application(argc, argv);
    return application;
}

// What the grid benchmarks switch on.
enum Shown : int64_t {
    kRADecGrid,
    kAltAzGrid,
    kEclipticGrid,
    kGalacticGrid,
    kHorizon,
    kMarks,
    kAll,
    kNothing
};

// A chart centred at altitude 45 degrees, azimuth 180 degrees, showing what is asked.
struct EmptyChart {
    explicit EmptyChart(Shown shown = kNothing, double field = 45.0)
        : view((app.SetInitialView(0, 0.7853981633974483, 3.141592653589793, field), app), doc) {
        auto off = [](CGridLayer& layer) {
            layer.Visible = 0;
            layer.LevelLow = layer.LevelHigh = layer.LevelLow2 = layer.LevelHigh2 = -1;
        };
        off(view.m_RADecGridLayer);
        off(view.m_AltAzGridLayer);
        off(view.m_EclipticGridLayer);
        off(view.m_GalacticGridLayer);
        view.m_AltAzGridLayer.SolidHorizon = 0;
        view.m_HorizonLayer.Visible = view.m_CompassLayer.Visible = view.m_ScaleLineLayer.Visible = 0;
        const bool all = shown == kAll;
        if (all || shown == kRADecGrid) view.m_RADecGridLayer.Visible = 2;
        if (all || shown == kAltAzGrid) view.m_AltAzGridLayer.Visible = 2;
        if (all || shown == kEclipticGrid) view.m_EclipticGridLayer.Visible = 2;
        if (all || shown == kGalacticGrid) view.m_GalacticGridLayer.Visible = 2;
        if (all || shown == kHorizon) {
            // A skyline of hills and a tree line, and the ground below the horizon.
            HorizonAltitudes altitudes{};
            for (int i = 0; i < 360; ++i)
                altitudes[static_cast<size_t>(i)] = static_cast<int8_t>(i % 40 < 20 ? 3 + i % 20 / 4 : 8);
            doc.m_HorizonProfile.SetAltitudes(altitudes);
            doc.m_HorizonProfile.SetLoaded(true);
            view.m_HorizonLayer.Visible = 1;
            view.m_AltAzGridLayer.SolidHorizon = 1;
        }
        if (all || shown == kMarks) view.m_CompassLayer.Visible = view.m_ScaleLineLayer.Visible = 1;
    }
    CCorvexApp app;
    CMapDoc doc;
    CMapView view;
};

void BM_RecomputeAndDrawEmptyChart(benchmark::State& state) {
    Application();
    EmptyChart chart;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        // RenderToImage marks the field stale; the time is made stale too, so that the solar
        // system, the stars and every layer are computed as after a step of the clock.
        chart.doc.TimeValid = 0;
        chart.view.RenderToImage(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel("1920x1080");
}
BENCHMARK(BM_RecomputeAndDrawEmptyChart)->Unit(benchmark::kMicrosecond);

void BM_DrawEmptyChart(benchmark::State& state) {
    Application();
    EmptyChart chart;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    chart.view.RenderToImage(image);
    for (auto _ : state) {
        image.fill(chart.view.BackgroundColour(kColourModeNormal));
        QPainter painter(&image);
        chart.view.DrawMap(painter, kColourModeNormal, chart.app.ScreenColours, chart.app.ScreenFonts);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel("1920x1080");
}
BENCHMARK(BM_DrawEmptyChart)->Unit(benchmark::kMicrosecond);

const char* ShownName(int64_t shown) {
    static const char* const kNames[] = {"RA/Dec grid",   "alt-az grid",      "ecliptic grid",
                                         "galactic grid", "horizon + ground", "compass + scale bar",
                                         "all",           "nothing"};
    return kNames[shown];
}

// Recomputed as after a step of the clock, and drawn.
void BM_GridsRecomputeAndDraw(benchmark::State& state) {
    Application();
    EmptyChart chart(static_cast<Shown>(state.range(0)), static_cast<double>(state.range(1)));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        chart.doc.TimeValid = 0;
        chart.view.RenderToImage(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(std::string(ShownName(state.range(0))) + ", field " + std::to_string(state.range(1)));
}

// Turned by a degree: new pixels for every layer, then drawn.
void BM_GridsReprojectAndDraw(benchmark::State& state) {
    Application();
    EmptyChart chart(static_cast<Shown>(state.range(0)), static_cast<double>(state.range(1)));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    chart.view.RenderToImage(image);
    DeviceMetrics dc = MetricsFromPaintDevice(image);
    dc.isPrinter = false;
    int degrees = 0;
    for (auto _ : state) {
        chart.view.m_Projection.SetRotation((++degrees % 360) * 3.141592653589793 / 180.0);
        chart.view.ReprojectLayers(dc);
        image.fill(chart.view.BackgroundColour(kColourModeNormal));
        QPainter painter(&image);
        chart.view.DrawMap(painter, kColourModeNormal, chart.app.ScreenColours, chart.app.ScreenFonts);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(std::string(ShownName(state.range(0))) + ", field " + std::to_string(state.range(1)));
}

void GridArguments(benchmark::internal::Benchmark* b) {
    for (int64_t shown = kRADecGrid; shown <= kNothing; ++shown)
        for (int64_t field : {45, 90})
            b->Args({shown, field});
}
BENCHMARK(BM_GridsRecomputeAndDraw)->Apply(GridArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridsReprojectAndDraw)->Apply(GridArguments)->Unit(benchmark::kMicrosecond);

}  // namespace
