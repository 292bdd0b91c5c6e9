// The world map with the real data folder (scripts/prepare-data builds it into build/share/corvex,
// the geography made from GSHHG and GeoNames): the map opened for the total solar eclipse of
// 2024 April 8, recomputed and drawn at 1920 x 1080 at the 45-degree default field and zoomed to
// 4 degrees, and the geography recomputed at print quality for an A4 page at 600 dpi.
//
//     world_map_bench [benchmark options]
//     world_map_bench --screenshots=FOLDER   writes the map as the program's window shows it, and a
//                                            zoomed view (run it under Xvfb)
#include "CorvexApp.h"
#include "MainFrame.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "StringTable.h"
#include "WorldChildFrame.h"
#include "WorldDoc.h"
#include "WorldView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kDeg = 3.141592653589793 / 180.0;
// Greatest eclipse of 2024 April 8, 18:17 UT, as the eclipse list gives it.
const double kEclipseJD = CObserverDoc::JulianDate(2024, 4, 8.0 + (18.0 + 17.0 / 60.0) / 24.0);

class Program {
public:
    Program() {
        const auto config = std::filesystem::temp_directory_path() / "corvex-world-bench-config";
        std::filesystem::remove_all(config);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("CORVEX_DATA_ROOT", CORVEX_DATA_FOLDER, 1);
        if (!std::filesystem::exists(std::string(CORVEX_DATA_FOLDER) + "/World/Cities.txt")) {
            std::fprintf(stderr, "The data folder %s has no world map: run scripts/prepare-data %s first.\n",
                         CORVEX_DATA_FOLDER, CORVEX_DATA_FOLDER);
            std::exit(1);
        }
        AddStringTable(ProgramStringTable());
        WriteProfileInt("Tip", "StartUp", 1);
        m_App = std::make_unique<CCorvexApp>();
        if (!m_App->InitInstance({})) {
            std::fprintf(stderr, "The program did not start.\n");
            std::exit(1);
        }
        m_App->NewWorldMap('T', kEclipseJD);
        m_Frame = qobject_cast<CWorldChildFrame*>(m_App->MainFrame()->ActiveChild());
        if (!m_Frame) {
            std::fprintf(stderr, "No world map was opened.\n");
            std::exit(1);
        }
    }
    CWorldView& View() { return m_Frame->View(); }
    CWorldChildFrame& Frame() { return *m_Frame; }
    CCorvexApp& App() { return *m_App; }

private:
    std::unique_ptr<CCorvexApp> m_App;
    CWorldChildFrame* m_Frame = nullptr;
};

Program* g_Program = nullptr;

// One recomputation and drawing of the map into a picture, as the window does after a change of
// view: the projection for the picture, every layer stale, computed, projected and drawn.
void Render(benchmark::State& state, double halfField) {
    CWorldView& view = g_Program->View();
    CWorldDoc& doc = view.GetDocument();
    view.m_Projection.m_HalfField = halfField;
    view.SetLevel(LevelForField(g_Program->App().ViewLevels(), halfField), false, false);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    DeviceMetrics dc;
    dc.dpiX = dc.dpiY = 96;
    for (auto _ : state) {
        image.fill(view.BackgroundColour(0));
        view.m_Projection.SetupBitmap(dc, kWidth, kHeight);
        doc.InvalidateView();
        doc.Recompute(view.m_Projection);
        view.m_GeographyView.Reproject(doc.m_Geography, view.m_Projection);
        view.m_GridView.Reproject(doc.m_Grid, view.m_Projection);
        view.m_AnnotationsView.Reproject(doc.m_Annotations, dc, view.m_Projection);
        QPainter painter(&image);
        view.DrawAll(painter, dc, 0, g_Program->App().ScreenColourTable(),
                     g_Program->App().ScreenFontTable());
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = static_cast<double>(doc.m_Geography.m_Points.size());
    state.counters["cities"] = static_cast<double>(doc.m_Geography.m_Cities.size());
    state.counters["gridPoints"] = static_cast<double>(doc.m_Grid.m_Lines.size());
    state.counters["level"] = view.level + 1;
}

void BM_DefaultField(benchmark::State& state) {
    state.SetLabel("45 degrees, 1920 x 1080");
    Render(state, 45.0);
}

void BM_ZoomedField(benchmark::State& state) {
    state.SetLabel("4 degrees, 1920 x 1080");
    Render(state, 4.0);
}

// The geography computed for a printed A4 page at 600 dpi (print quality 500).
void BM_PrintQualityRecompute(benchmark::State& state) {
    CWorldView& view = g_Program->View();
    CWorldDoc& doc = view.GetDocument();
    view.m_Projection.m_HalfField = 45.0;
    view.SetLevel(LevelForField(g_Program->App().ViewLevels(), 45.0), false, false);
    DeviceMetrics printer;
    printer.dpiX = printer.dpiY = 600;
    printer.isPrinter = true;
    const DeviceRect page{0, 0, 4800, 6800};
    for (auto _ : state) {
        view.m_Projection.SetupDevice(printer, page, page, 0);
        doc.InvalidateView();
        doc.Recompute(view.m_Projection);
        benchmark::DoNotOptimize(doc.m_Geography.m_Points.data());
    }
    state.SetLabel("45 degrees, A4 at 600 dpi");
    state.counters["points"] = static_cast<double>(doc.m_Geography.m_Points.size());
}

BENCHMARK(BM_DefaultField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomedField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintQualityRecompute)->Unit(benchmark::kMillisecond);

// Runs the event loop for a while: the map waits for its resize timer before it paints.
void Settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

int Screenshots(const std::string& folder) {
    std::filesystem::create_directories(folder);
    QWidget* window = g_Program->App().MainFrame();
    window->showNormal();
    window->resize(1600, 1000);
    g_Program->Frame().showMaximized();
    Settle(1500);
    CWorldView& view = g_Program->View();
    bool ok = window->grab().save(QString::fromStdString(folder + "/world-2024-04-08.png"));
    std::printf("%s: \"%s\", centre %.3f N %.3f W, half field %.1f, level %d, %zu points, %zu cities\n",
                ok ? "written" : "FAILED", view.GetDocument().GetTitle().c_str(),
                view.m_Projection.m_CentreLat / kDeg, view.m_Projection.m_CentreLong / kDeg,
                view.m_Projection.m_HalfField, view.level + 1, view.GetDocument().m_Geography.m_Points.size(),
                view.GetDocument().m_Geography.m_Cities.size());
    // Zoomed in three steps on the centre.
    for (int i = 0; i < 6; ++i)
        view.ZoomIn();
    Settle(800);
    ok = window->grab().save(QString::fromStdString(folder + "/world-2024-04-08-zoomed.png")) && ok;
    std::printf("zoomed: half field %.2f, level %d, %zu points, %zu cities\n", view.m_Projection.m_HalfField,
                view.level + 1, view.GetDocument().m_Geography.m_Points.size(),
                view.GetDocument().m_Geography.m_Cities.size());
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string screenshots;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--screenshots=", 0) == 0)
            screenshots = std::string(argv[i]).substr(14);
    if (screenshots.empty() && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    int result = 0;
    {
        Program program;
        g_Program = &program;
        if (!screenshots.empty()) {
            result = Screenshots(screenshots);
        } else {
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
        program.App().MainFrame()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        g_Program = nullptr;
    }
    return result;
}
