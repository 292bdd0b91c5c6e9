// An overlay file parsed again at every recompute: the constellation boundaries (the 12,829
// vertices of conbound.dat written as "move" and "draw" lines) read, parsed, projected onto a
// 1920 x 1080 chart about Orion and drawn, at half heights of 45 and 90 degrees; then the parse
// with the projection alone and the drawing alone.
#include "BinaryReader.h"
#include "Format.h"
#include "OverlayFile.h"
#include "OverlayLayer.h"
#include "OverlayTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

QApplication& Application() {
    static int argc = 1;
    static char name[] = "overlays_bench";
    static char* argv[] = {name, nullptr};
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first; the offscreen plugin needs no display. The arguments are static because QApplication
    // keeps referring to them for its whole life.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

// The boundary overlay, written once into the temporary folder.
const std::string& BoundaryOverlay() {
    // The lambda runs on the first call only; later charts get the same path without converting
    // the file again.
    static const std::string path = [] {
        std::vector<uint8_t> conbound;
        if (!ReadWholeFile(std::string(CORVEX_SOURCE_ROOT) + "/data/root/Data/conbound.dat", conbound)) {
            std::fprintf(stderr, "conbound.dat not found\n");
            std::exit(1);
        }
        std::string text =
            "title Constellation boundaries\ndefine line bounds dash, 4, cyan\nselect line bounds\n";
        CBinaryReader in(conbound);
        // A record is 28 bytes: 8 skipped, four floats and the pen. A shorter remainder at the end
        // is ignored.
        while (in.Remaining() >= 28) {
            in.Skip(8);
            const double sinRA = in.ReadF32(), cosRA = in.ReadF32(), sinDec = in.ReadF32(),
                         cosDec = in.ReadF32();
            const int32_t pen = in.ReadI32();
            double ra = std::atan2(sinRA, cosRA);
            // atan2 gives -pi to pi, while the overlay wants hours from 0: sine -1 and cosine 0
            // give -pi/2, which becomes 3 pi/2 and is written as 18 hours.
            if (ra < 0) ra += 2 * std::numbers::pi;
            text += StrFormat("%s %.7f, %.6f\n", pen == 0 ? "move" : "draw", ra * 12 / std::numbers::pi,
                              std::atan2(sinDec, cosDec) * 180 / std::numbers::pi);
        }
        const std::string file =
            (std::filesystem::temp_directory_path() / "corvex-bench-boundaries.cvo").string();
        std::FILE* out = std::fopen(file.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
        return file;
    }();
    return path;
}

// Members are initialised in the order they are declared, so observer has to stay ahead of
// projection, which is built from it.
struct Chart {
    explicit Chart(double fieldDeg)
        : observer(TestObserver()),
          projection(ChartAbout(*observer, 83.8, 1.0, fieldDeg, kWidth, kHeight)),
          set({{"Boundaries", BoundaryOverlay(), -1, -1}}),
          image(kWidth, kHeight, QImage::Format_RGB32) {
        set.Entries[0].active = true;
    }
    std::unique_ptr<CObserverDoc> observer;
    CMapProjection projection;
    COverlaySet set;
    COverlayLayer layer;
    QImage image;

    // Each pass starts again from black. The painter is local, so painting has ended before a
    // caller reads the image.
    void Draw() {
        image.fill(Qt::black);
        QPainter painter(&image);
        layer.Draw(set, painter, 0, RGBColour(255, 255, 255));
    }
};

// What a recompute and redraw of the chart does with the overlay.
void BM_RecomputeAndDraw(benchmark::State& state) {
    Application();
    // Built ahead of the loop, so its cost, with the writing of the overlay file for the first
    // chart, is not timed.
    Chart chart(static_cast<double>(state.range(0)));
    for (auto _ : state) {
        chart.set.ClearParsed();
        chart.set.Compute(*chart.observer, nullptr, chart.projection);
        chart.layer.BuildScreenPoints(chart.set, chart.projection);
        chart.Draw();
        // constBits hands out the pixels without the copy that bits may make of a shared image.
        benchmark::DoNotOptimize(chart.image.constBits());
    }
    state.counters["items"] = static_cast<double>(chart.set.ItemCount());
}

// Nothing is painted here, so no application object is needed; the chart's image is allocated but
// not used.
void BM_ParseAndProject(benchmark::State& state) {
    Chart chart(static_cast<double>(state.range(0)));
    for (auto _ : state) {
        chart.set.Compute(*chart.observer, nullptr, chart.projection);
        benchmark::DoNotOptimize(chart.set.Items.data());
    }
    state.counters["items"] = static_cast<double>(chart.set.ItemCount());
}

void BM_Draw(benchmark::State& state) {
    Application();
    Chart chart(static_cast<double>(state.range(0)));
    // Positions and screen points are prepared once, outside the timed loop, which leaves only the
    // drawing to be measured.
    chart.set.Compute(*chart.observer, nullptr, chart.projection);
    chart.layer.BuildScreenPoints(chart.set, chart.projection);
    for (auto _ : state) {
        chart.Draw();
        benchmark::DoNotOptimize(chart.image.constBits());
    }
}

// The arguments arrive as state.range(0) and become the half height of the field in degrees.
BENCHMARK(BM_RecomputeAndDraw)->Arg(45)->Arg(90)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndProject)->Arg(45)->Arg(90)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw)->Arg(45)->Arg(90)->Unit(benchmark::kMillisecond);

}  // namespace
