// The chart with the real data folder (scripts/prepare-data builds it into build/share/corvex):
// a recomputation and draw of the whole chart at 1920 x 1080, as after a step of the clock, at each
// of the ten default view levels (its field and star limit) centred on Orion, on the galactic
// centre and on the north celestial pole, a 180-degree chart centred on the zenith, and a pan of the
// default chart in its window.
//
//     sky_chart_bench [benchmark options]
//     sky_chart_bench --screenshots=FOLDER   writes the default chart and Orion at a 10-degree field
//                                            as the program's window shows them, the deep-sky
//                                            objects of Sagittarius with the deep-sky sheet and the
//                                            list of visible objects open, and a chart with every
//                                            grid, the horizon, the ground, the compass and the
//                                            scale bar, normal and red (run it under Xvfb)
#include "CommandIds.h"
#include "CorvexApp.h"
#include "LevelDefinition.h"
#include "MainFrame.h"
#include "MapChildFrame.h"
#include "MapDoc.h"
#include "MapView.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "StringTable.h"

#include "AstroHelpers.h"
#include "ChartNavigation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMdiArea>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kDeg = 3.141592653589793 / 180.0;

struct Place {
    const char* name;
    double raDeg, decDeg;  // J2000
};
// Orion between Betelgeuse and Rigel; Sagittarius A*; the north celestial pole.
constexpr Place kPlaces[] = {{"Orion", 83.8, 1.0}, {"GalacticCentre", 266.405, -28.936}, {"Pole", 0.0, 90.0}};

// The program started as a user starts it, on a fresh profile, with the data folder of the build
// tree and the clock fixed at 2026-01-15 22:00 UT (50 N, 0 E: Orion high in the south).
class Program {
public:
    Program() {
        const auto config = std::filesystem::temp_directory_path() / "corvex-sky-bench-config";
        std::filesystem::remove_all(config);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("CORVEX_DATA_ROOT", CORVEX_DATA_FOLDER, 1);
        if (!std::filesystem::exists(std::string(CORVEX_DATA_FOLDER) + "/manifest.txt")) {
            std::fprintf(stderr, "The data folder %s is missing: run scripts/prepare-data %s first.\n",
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
        auto* child = qobject_cast<CMapChildFrame*>(m_App->MainFrame()->ActiveChild());
        if (!child) {
            std::fprintf(stderr, "No chart was opened.\n");
            std::exit(1);
        }
        m_View = &child->View();
        m_View->SetTimeMode(0);
        m_View->GetDocument().m_Observer.SetLatitude(50.0);
        m_View->GetDocument().m_Observer.SetLongitude(0.0);
        m_View->GetDocument().m_Observer.SetTimeDifference(0);
        m_View->GetDocument().m_Observer.SetDST(0);
        m_View->GetDocument().m_Observer.SetTime(0, 0, 22, 15, 1, 2026);
        m_View->GetDocument().TimeValid = 0;
        m_DefaultProjection = m_View->m_Projection;
        m_DefaultLevel = m_View->CurrentLevel;
    }

    CMapView& View() { return *m_View; }
    CCorvexApp& App() { return *m_App; }

    // The chart centred on a J2000 place at a half height of fieldDeg; the level follows the field.
    void GoTo(double raDeg, double decDeg, double fieldDeg) {
        double ra = raDeg * kDeg, dec = decDeg * kDeg;
        PrecessRADec(m_View->GetDocument().m_Observer, ra, dec, -1);
        m_View->GoToPosition(ra, dec, fieldDeg, false);
    }
    // The zenith of the observer's place and time.
    void GoToZenith(double fieldDeg) {
        CObserverDoc& observer = m_View->GetDocument().m_Observer;
        m_View->m_Projection.SetCentreAltAz(observer, 90 * kDeg, 0);
        m_View->m_Projection.SetField(fieldDeg);
        m_View->SetViewLevel(LevelForField(DefaultLevels(), fieldDeg), 0, 1, 1);
    }

    // The chart the program opened, with the default level's layers.
    void GoToDefaultChart() {
        CMapDoc& doc = m_View->GetDocument();
        m_View->m_Projection = *m_DefaultProjection;
        doc.TimeValid = doc.FieldValid = doc.PositionsValid = 0;
        m_View->m_Projection.UpdateCentre(doc.m_Observer);
        m_View->SetViewLevel(m_DefaultLevel, 1, 1, 1);
    }

private:
    std::unique_ptr<CCorvexApp> m_App;
    CMapView* m_View = nullptr;
    std::optional<CMapProjection> m_DefaultProjection;
    int m_DefaultLevel = 0;
};

Program* g_Program = nullptr;

Program& TheProgram() {
    return *g_Program;
}

void Render(benchmark::State& state, Program& program) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    CMapDoc& doc = program.View().GetDocument();
    for (auto _ : state) {
        // As after a step of the clock: the time, and with it every position, is stale.
        doc.TimeValid = 0;
        program.View().RenderToImage(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["stars"] = static_cast<double>(doc.m_StarCatalog.VisibleStars.size());
    state.counters["limit"] = program.View().m_StarLayer.MagLimit / 100.0;
    state.counters["field"] = program.View().m_Projection.m_Field;
}

void BM_LevelAtPlace(benchmark::State& state) {
    Program& program = TheProgram();
    const Place& place = kPlaces[state.range(0)];
    const int level = static_cast<int>(state.range(1));
    program.GoTo(place.raDeg, place.decDeg, DefaultLevels()[static_cast<size_t>(level)].Field);
    state.SetLabel(std::string(place.name) + " level " + std::to_string(level));
    Render(state, program);
}

void BM_WholeSkyAtZenith(benchmark::State& state) {
    Program& program = TheProgram();
    program.GoToZenith(90.0);
    state.SetLabel("180 degrees, zenith");
    Render(state, program);
}

// A pan of the default chart with the layers of its level, as the window does it: the chart's
// window at 1920 x 1080 moved by a third of the field (right and back left in turn), recomputed
// and painted. The window's picture is taken with grab(), which paints it as the screen does.
void BM_PanDefaultChart(benchmark::State& state) {
    Program& program = TheProgram();
    CMapView& view = program.View();
    view.setGeometry(0, 0, kWidth, kHeight);
    QElapsedTimer waited;
    waited.start();
    while (!view.IsPaintEnabled() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    program.GoToDefaultChart();
    int direction = kScrollRight;
    for (auto _ : state) {
        view.m_Navigator.Scroll(direction);
        direction = direction == kScrollRight ? kScrollLeft : kScrollRight;
        const QPixmap picture = view.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
    }
    state.SetLabel("default chart, level " + std::to_string(view.CurrentLevel) + ", " +
                   std::to_string(view.width()) + " x " + std::to_string(view.height()));
    state.counters["stars"] = static_cast<double>(view.GetDocument().m_StarCatalog.VisibleStars.size());
    state.counters["deepsky"] = static_cast<double>(view.m_DeepSkyLayer.Items.size());
    state.counters["field"] = view.m_Projection.m_Field;
}

void Arguments(benchmark::internal::Benchmark* b) {
    for (int place = 0; place < 3; ++place)
        for (int level = 0; level < kLevelCount; ++level)
            b->Args({place, level});
}
BENCHMARK(BM_LevelAtPlace)->Apply(Arguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeSkyAtZenith)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanDefaultChart)->Unit(benchmark::kMillisecond);

// Runs the event loop for a while: the chart waits for its resize timer before it paints, and the
// splash screen for its own.
void Settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// The program's main window as it stands, after the event loop has painted it.
bool Grab(Program& program, const std::string& path) {
    Settle(1500);
    return program.App().MainFrame()->grab().save(QString::fromStdString(path));
}

int Screenshots(const std::string& folder) {
    std::filesystem::create_directories(folder);
    Program& program = TheProgram();
    QWidget* window = program.App().MainFrame();
    window->showNormal();
    window->resize(1600, 1000);
    // The default chart (its centre is an altitude and azimuth) at the fixed time.
    CMapView& view = program.View();
    view.GetDocument().TimeValid = view.GetDocument().FieldValid = view.GetDocument().PositionsValid = 0;
    view.m_Projection.UpdateCentre(view.GetDocument().m_Observer);
    view.SetViewLevel(view.CurrentLevel, 1, 1, 1);
    bool ok = Grab(program, folder + "/default-chart.png");
    // Orion with the constellation boundaries switched on as well as the figures.
    program.View().m_ConstellationLayer.ConBoundaryVisible = 1;
    program.GoTo(83.8, 1.0, 10.0);
    ok = Grab(program, folder + "/orion-10-degrees.png") && ok;
    // The deep-sky objects of Sagittarius, then the screen with the deep-sky sheet and the list of
    // the visible objects opened over the chart (each dialog waits for its own answer).
    program.GoTo(271.0, -24.0, 3.0);
    ok = Grab(program, folder + "/deepsky-sagittarius.png") && ok;
    bool dialogs = false;
    QTimer::singleShot(1500, [&] {
        if (QWidget* sheet = QApplication::activeModalWidget()) sheet->move(900, 60);
        QTimer::singleShot(1500, [&] {
            if (QWidget* list = QApplication::activeModalWidget()) list->move(140, 520);
            Settle(500);
            dialogs = QGuiApplication::primaryScreen()->grabWindow(0).save(
                QString::fromStdString(folder + "/deepsky-sheet-and-list.png"));
            if (QWidget* list = QApplication::activeModalWidget()) list->close();
            QTimer::singleShot(200, [] {
                if (QWidget* sheet = QApplication::activeModalWidget()) sheet->close();
            });
        });
        if (const auto* handler = view.FindHandler(cmd::MSearchListDeepSky))
            (*handler)(cmd::MSearchListDeepSky);
    });
    if (const auto* handler = view.FindHandler(cmd::TObjectDeepSky)) (*handler)(cmd::TObjectDeepSky);
    ok = dialogs && ok;
    // Every grid, a horizon of hills and a tree line over the ground, the compass and the scale
    // bar, low in the south-east; in the normal colours and at night.
    CMapDoc& doc = view.GetDocument();
    for (CGridLayer* layer :
         std::initializer_list<CGridLayer*>{&view.m_RADecGridLayer, &view.m_AltAzGridLayer,
                                            &view.m_EclipticGridLayer, &view.m_GalacticGridLayer}) {
        layer->LevelLow = 0;
        layer->LevelHigh = 9;
    }
    view.m_AltAzGridLayer.SolidHorizonLevelLow = view.m_HorizonLayer.LevelLow = 0;
    view.m_AltAzGridLayer.SolidHorizonLevelHigh = view.m_HorizonLayer.LevelHigh = 9;
    view.m_CompassLayer.LevelLow = view.m_ScaleLineLayer.LevelLow = 0;
    view.m_CompassLayer.LevelHigh = view.m_ScaleLineLayer.LevelHigh = 9;
    HorizonAltitudes skyline{};
    for (int i = 0; i < 360; ++i)
        skyline[static_cast<size_t>(i)] = static_cast<int8_t>(
            i >= 100 && i < 125 ? 12 : 3 + 3 * std::sin(i * kDeg * 7) + (i > 150 && i < 200 ? 4 : 0));
    doc.m_HorizonProfile.SetAltitudes(skyline);
    doc.m_HorizonProfile.SetLoaded(true);
    doc.m_HorizonProfile.Invalidate();
    view.m_Projection.m_CentreMode = CMapProjection::kCentreAltAz;
    view.m_Projection.SetCentreAltAz(doc.m_Observer, 20 * kDeg, 135 * kDeg);
    view.m_Projection.SetField(40.0);
    view.SetViewLevel(LevelForField(DefaultLevels(), 40.0), 0, 1, 1);
    ok = Grab(program, folder + "/grids-normal.png") && ok;
    program.App().ColourScheme = kColourModeRed;
    view.Redraw();
    ok = Grab(program, folder + "/grids-red.png") && ok;
    program.App().ColourScheme = kColourModeNormal;
    std::printf(
        "%s: level %d, stars to %.2f, %zu stars, field %.1f degrees, %zu figure segments, %zu boundary "
        "points, %zu deep-sky objects\n",
        ok ? "written" : "FAILED", view.CurrentLevel, view.m_StarLayer.MagLimit / 100.0,
        view.GetDocument().m_StarCatalog.VisibleStars.size(), view.m_Projection.m_Field,
        view.m_ConstellationLayer.ProjectedFigures().size(),
        view.m_ConstellationLayer.ProjectedBoundaries().size(), view.m_DeepSkyLayer.Items.size());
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
