// The cost of the chart's own pipeline with no layer content: a full recomputation (document and
// layers, as after a change of time) and the draw of every layer into a 1920 x 1080 picture. This
// is the baseline that the layers, as they are filled in, are measured against.
#include "CorvexApp.h"
#include "MapDoc.h"
#include "MapView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

QApplication& Application() {
    static int argc = 1;
    static char name[] = "chart_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

// An empty chart: altitude 45 degrees, azimuth 180 degrees, a 45-degree field.
struct EmptyChart {
    EmptyChart() : view((app.SetInitialView(0, 0.7853981633974483, 3.141592653589793, 45.0), app), doc) {}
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

}  // namespace
