// Start-up, the frame's clock and shut-down, watched through recording hooks.
#include "AppFixture.h"
#include "BinaryWriter.h"
#include "ChartFixture.h"
#include "ExternalFileList.h"
#include "Format.h"
#include "MapChildFrame.h"
#include "MapView.h"
#include "RegionBoundaries.h"
#include "SplashDlg.h"

#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>

#include <fstream>
#include <map>
#include <string_view>

namespace {

using Log = std::vector<std::string>;

// Wraps every hook so that it writes its name into the log (and runs a check, when one is given
// for that name) before it does its work.
void RecordHooks(SubsystemHooks& h, Log& log, std::map<std::string, std::function<void()>>& checks) {
    auto note = [&log, &checks](const char* name) {
        log.push_back(name);
        if (auto it = checks.find(name); it != checks.end()) it->second();
    };
    auto wrap = [&note](const char* name, std::function<void()>& f) {
        f = [note, name, inner = f] {
            note(name);
            if (inner) inner();
        };
    };
    auto wrapBool = [&note](const char* name, std::function<bool()>& f) {
        f = [note, name, inner = f] {
            note(name);
            return inner ? inner() : true;
        };
    };
    wrap("TargetListLoadSettings", h.TargetListLoadSettings);
    wrap("LoadStarBitmaps", h.LoadStarBitmaps);
    h.ReadCatalogHeader = [note, inner = h.ReadCatalogHeader](const std::string& p, std::string& n,
                                                              std::string& d) {
        note("ReadCatalogHeader");
        return inner ? inner(p, n, d) : false;
    };
    wrap("LoadAddIns", h.LoadAddIns);
    wrap("NotesLoadSettings", h.NotesLoadSettings);
    wrapBool("NotesLoad", h.NotesLoad);
    wrap("ObservingLogLoadSettings", h.ObservingLogLoadSettings);
    wrapBool("ObservingLogLoad", h.ObservingLogLoad);
    wrap("TelescopeLoadDefaults", h.TelescopeLoadDefaults);
    wrapBool("LoadGscRegionTable", h.LoadGscRegionTable);
    wrap("SaveSearchHistory", h.SaveSearchHistory);
    wrapBool("TargetListOnAppClose", h.TargetListOnAppClose);
    wrap("TelescopeCloseIfConnected", h.TelescopeCloseIfConnected);
    wrap("FreeGscRegionTable", h.FreeGscRegionTable);
    wrap("FreeConstellationFigures", h.FreeConstellationFigures);
    wrap("ReleaseSolarSystemFiles", h.ReleaseSolarSystemFiles);
    wrap("ReleaseStarCatalogues", h.ReleaseStarCatalogues);
    wrap("ReleaseDeepSkyTables", h.ReleaseDeepSkyTables);
    wrap("ObservingLogSaveSettings", h.ObservingLogSaveSettings);
    wrap("NotesSaveSettings", h.NotesSaveSettings);
    wrap("ObservingLogSaveIfModified", h.ObservingLogSaveIfModified);
    wrap("NotesSaveIfModified", h.NotesSaveIfModified);
}

class StartupTest : public AppFixture {
protected:
    bool StartRecorded(const QStringList& arguments = {}) {
        return Start(arguments, [this](CCorvexApp& a) {
            SubsystemHooks hooks = a.Hooks();
            RecordHooks(hooks, log, checks);
            a.SetHooks(hooks);
        });
    }
    CMapView& ChartView() {
        auto* child = qobject_cast<CMapChildFrame*>(Frame()->MdiArea()->subWindowList().front());
        return child->View();
    }

    Log log;
    std::map<std::string, std::function<void()>> checks;
};

TEST_F(StartupTest, StartsTicksAndShutsDownInOrder) {
    // A catalogue list with one entry: the frame asks for its header while it is created.
    ASSERT_TRUE(WriteFileList(UserCatalogListPath(), {{dataRoot + "/gone.cvd", 0, 9}}));

    checks["TargetListLoadSettings"] = [this] { EXPECT_EQ(app->MainFrame(), nullptr); };
    checks["NotesLoadSettings"] = [this] { EXPECT_TRUE(Frame()->isVisible()) << "the frame is shown first"; };
    checks["LoadGscRegionTable"] = [this] {
        EXPECT_EQ(SinTable.size(), 361u);
        EXPECT_EQ(app->ScreenColours, DefaultScreenColours());
        EXPECT_FALSE(app->ScreenFonts[kFontConstellationNames].faceName.empty() &&
                     app->ScreenFonts[kFontConstellationNames].height == 0);
        EXPECT_NE(Frame()->Splash, nullptr) << "the splash shows before the tables are read";
        EXPECT_EQ(ChildCount(), 0) << "the chart opens last";
    };
    ASSERT_TRUE(StartRecorded());
    EXPECT_EQ(log, (Log{"TargetListLoadSettings", "LoadStarBitmaps", "ReadCatalogHeader", "LoadAddIns",
                        "NotesLoadSettings", "NotesLoad", "ObservingLogLoadSettings", "ObservingLogLoad",
                        "TelescopeLoadDefaults", "LoadGscRegionTable"}));
    EXPECT_TRUE(UserCatalogList.empty()) << "a catalogue whose header does not read is dropped";
    ASSERT_EQ(ChildCount(), 1);
    EXPECT_EQ(Frame()->ActiveChild()->DocumentName(), "Map");
    EXPECT_EQ(Frame()->CurrentMenuKind(), MenuKind::Chart);
    EXPECT_NEAR(SinTable[30], 0.5, 1e-15);
    EXPECT_NEAR(CosTable[360], 1.0, 1e-15);
    // A new chart: mode 0 at altitude 45 and azimuth 180 degrees with a 45-degree field.
    int mode = -1;
    double alt = 0, az = 0, field = 0;
    app->GetInitialView(mode, alt, az, field);
    EXPECT_EQ(mode, 0);
    EXPECT_NEAR(alt, 45.0 * 0.017453292519943295, 1e-12);
    EXPECT_NEAR(az, 180.0 * 0.017453292519943295, 1e-12);
    EXPECT_DOUBLE_EQ(field, 45.0);

    // The clock: ticks are counted but no chart hears them until the splash has closed.
    QSignalSpy ticks(Frame(), &CMainFrame::clockTick);
    for (int i = 0; i < 8; ++i)
        Frame()->OnTimer(CMainFrame::kFrameTimer);
    EXPECT_EQ(TickCount, 8u);
    EXPECT_EQ(ticks.count(), 0);
    EXPECT_EQ(StartupComplete, 0);
    Frame()->OnTimer(CMainFrame::kSplashTimer);
    Flush();
    EXPECT_EQ(StartupComplete, 1);
    EXPECT_EQ(Frame()->Splash, nullptr);
    for (int i = 0; i < 8; ++i)
        Frame()->OnTimer(CMainFrame::kFrameTimer);
    EXPECT_EQ(ticks.count(), 2) << "every fourth tick with the default TickFreq";
    EXPECT_EQ(ChartView().ClockTicks(), 2);

    log.clear();
    checks.clear();
    checks["TargetListOnAppClose"] = [this] { EXPECT_EQ(ChildCount(), 1) << "the windows close last"; };
    checks["TelescopeCloseIfConnected"] = [] {
        EXPECT_FALSE(GetProfileString("Preferences", "WindowPos2").empty());
    };
    CloseFrame();
    EXPECT_EQ(app->MainFrame(), nullptr);
    EXPECT_EQ(app->ExitInstance(), 0);
    EXPECT_EQ(log, (Log{"SaveSearchHistory", "TargetListOnAppClose", "TelescopeCloseIfConnected",
                        "FreeGscRegionTable", "FreeConstellationFigures", "ReleaseSolarSystemFiles",
                        "ReleaseStarCatalogues", "ReleaseDeepSkyTables", "ObservingLogSaveSettings",
                        "NotesSaveSettings", "ObservingLogSaveIfModified", "NotesSaveIfModified"}));
    EXPECT_TRUE(SinTable.empty());
    // What shut-down writes, and what it leaves alone when no dialog was confirmed.
    EXPECT_EQ(GetProfileInt("Preferences", "NewMap", -1), 0);
    EXPECT_EQ(GetProfileInt("Preferences", "PrintOrientation", -1), 1);
    EXPECT_FALSE(AppProfile().GetBinary("ControlBar", "State").empty());
    for (const char* section :
         {"ScreenColours", "PrinterColours", "SkyColour", "CustomColour", "ScreenFonts", "PrinterFonts"})
        EXPECT_TRUE(AppProfile().Keys(section).empty()) << section;
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(StartupTest, TickFrequencyIsClampedAndPacesTheClock) {
    const struct {
        int stored;
        int used;
        int ticks;     // frame ticks driven
        int messages;  // clock messages expected
    } cases[] = {{4, 4, 8, 2}, {1, 1, 4, 4}, {0, 1, 4, 4}, {-3, 1, 2, 2}, {20, 20, 40, 2}, {50, 20, 40, 2}};
    for (auto c : cases) {
        SCOPED_TRACE(c.stored);
        WriteProfileInt("Preferences", "TickFreq", c.stored);
        ASSERT_TRUE(Start());
        EXPECT_EQ(app->TickFreq, c.used);
        Frame()->OnTimer(CMainFrame::kSplashTimer);
        TickCount = 0;
        QSignalSpy ticks(Frame(), &CMainFrame::clockTick);
        for (int i = 0; i < c.ticks; ++i)
            Frame()->OnTimer(CMainFrame::kFrameTimer);
        EXPECT_EQ(ticks.count(), c.messages);
        CloseFrame();
        app->ExitInstance();
        app.reset();
        messages.Clear();
    }
}

TEST_F(StartupTest, TheRealTimerDrivesTheCharts) {
    CMainFrame::SetRealTimers(true);
    WriteProfileInt("Preferences", "TickFreq", 1);
    ASSERT_TRUE(Start());
    Frame()->OnTimer(CMainFrame::kSplashTimer);
    // 250 ms ticks, each one a clock message: the chart hears them without any help from the test.
    EXPECT_TRUE(WaitFor([this] { return ChartView().ClockTicks() >= 2; }));
}

TEST_F(StartupTest, WindowPlacement) {
    // An empty WindowPos2: the default place; closing writes nine numbers.
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Frame()->isMaximized());
    Frame()->setGeometry(40, 50, 700, 500);
    CloseFrame();
    app->ExitInstance();
    int v[9] = {};
    ASSERT_EQ(std::sscanf(GetProfileString("Preferences", "WindowPos2").c_str(), "%d %d %d %d %d %d %d %d %d",
                          &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]),
              9);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[3] - v[1], 700);
    EXPECT_EQ(v[4] - v[2], 500);
    app.reset();

    // A stored placement is applied at the next start.
    WriteProfileString("Preferences", "WindowPos2", "1 30 40 630 440 -1 -1 -1 -1");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame()->geometry().size(), QSize(600, 400));
    const QRect room = Frame()->screen()->availableGeometry();
    CloseFrame();
    app->ExitInstance();
    app.reset();

    // One kept on a larger screen (or at a smaller scale), or on a screen since taken away, comes
    // back whole on this one.
    const struct {
        const char* what;
        QRect stored;
    } cases[] = {
        {"twice the screen's size", QRect(room.topLeft() + QPoint(68, 38), room.size() * 2)},
        {"beyond the right and the bottom", QRect(room.bottomRight() - QPoint(100, 100), QSize(400, 300))},
        {"left of and above the screen", QRect(room.topLeft() - QPoint(3000, 2000), QSize(400, 300))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect& r = c.stored;
        WriteProfileString("Preferences", "WindowPos2",
                           StrFormat("1 %d %d %d %d -1 -1 -1 -1", r.left(), r.top(), r.left() + r.width(),
                                     r.top() + r.height()));
        ASSERT_TRUE(Start());
        const QRect placed = Frame()->geometry();
        // The window system's frame around it may move it by the frame's width.
        EXPECT_TRUE(room.adjusted(-8, -8, 8, 8).contains(placed))
            << "placed at " << placed.x() << "," << placed.y() << " " << placed.width() << "x"
            << placed.height();
        EXPECT_EQ(placed.size(), r.size().boundedTo(room.size()));
        CloseFrame();
        app->ExitInstance();
        app.reset();
    }
}

TEST_F(StartupTest, PrintRequestPrintsWithoutSplashAndEnds) {
    // A chart file: the magic with its seventh byte, version 11, map type 2.
    const std::string folder = MakeScratchFolder("print");
    const std::string chart = folder + "/chart.cvp";
    ASSERT_TRUE(SaveFileAtomically(chart, ChartFixture::Bytes(11)));
    const std::string pdf = folder + "/chart.pdf";

    ASSERT_TRUE(StartRecorded({"--printer", QString::fromStdString(pdf), QString::fromStdString(chart)}));
    EXPECT_EQ(app->PrintOnOpen, 1);
    EXPECT_EQ(StartupComplete, 1) << "no splash: the clock runs at once";
    // The chart printed and asked the frame to close.
    EXPECT_TRUE(WaitFor([this] { return app->MainFrame() == nullptr; }));
    std::ifstream in(pdf, std::ios::binary);
    std::string magic(5, '\0');
    in.read(magic.data(), 5);
    EXPECT_EQ(magic, "%PDF-");
    EXPECT_EQ(app->RecentFiles().front(), chart);
}

// The first chart is computed once, for the size its window is shown at: the first paint after the
// window has settled has nothing to compute again, whether the window is maximised or not and
// whether the chart is new or read from a file named on the command line.
struct FirstChartCase {
    const char* name;
    int maximizeMap;
    bool fromFile;
};

class FirstChartTest : public StartupTest, public ::testing::WithParamInterface<FirstChartCase> {};

TEST_P(FirstChartTest, TheFirstChartIsComputedOnceForItsShownSize) {
    const FirstChartCase& c = GetParam();
    WriteProfileInt("Preferences", "MaximizeMap", c.maximizeMap);
    QStringList arguments;
    std::string chart;
    if (c.fromFile) {
        chart = MakeScratchFolder("first") + "/chart.cvp";
        ASSERT_TRUE(SaveFileAtomically(chart, ChartFixture::Bytes(11)));
        arguments << QString::fromStdString(chart);
    }
    ASSERT_TRUE(Start(arguments));
    CMapView& view = ChartView();
    EXPECT_EQ(view.parentWidget()->isMaximized(), c.maximizeMap == 1);
    EXPECT_EQ(view.ChartComputed, 1);
    if (c.fromFile) {
        EXPECT_EQ(app->RecentFiles().front(), chart) << "the file was read and closed";
    }

    int computes = 0;
    view.SetStepHook([&computes](const char* step) {
        if (std::string_view(step) == "compute stars") ++computes;
        return true;
    });
    // The window's paint waits for its size to settle; then it shows the chart already computed.
    ASSERT_TRUE(WaitFor([&view] { return view.IsPaintEnabled(); }));
    view.repaint();
    EXPECT_EQ(computes, 0) << "the first paint computed the chart again";
    EXPECT_TRUE(view.IsChartCurrent());
    view.SetStepHook({});
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FirstChartTest,
    ::testing::Values(FirstChartCase{"NewMaximised", 1, false}, FirstChartCase{"NewNormal", 0, false},
                      FirstChartCase{"FileMaximised", 1, true}, FirstChartCase{"FileNormal", 0, true}),
    [](const ::testing::TestParamInfo<FirstChartCase>& info) { return std::string(info.param.name); });

TEST_F(StartupTest, RegionTableOfTheWrongSizeLeavesTheGuideStarCatalogOff) {
    // The region boundaries are read whole at start-up, or not at all.
    std::filesystem::create_directories(dataRoot + "/data");
    const std::string table = dataRoot + "/data/rgnbound.dat";
    for (size_t size : {kRegionBoundaryFileSize - 16, kRegionBoundaryFileSize + 1, kRegionBoundaryFileSize}) {
        SCOPED_TRACE(size);
        std::ofstream(table, std::ios::binary) << std::string(size, '\0');
        ASSERT_TRUE(Start());
        EXPECT_EQ(GscRegionTable().size(), size == kRegionBoundaryFileSize ? 9537u : 0u);
        CloseFrame();
        app->ExitInstance();
        EXPECT_TRUE(GscRegionTable().empty()) << "freed at exit";
        app.reset();
    }
}

TEST_F(StartupTest, AFailedStartWritesNoSettingsBack) {
    // The data check ends the start when the user quits at the CD question.
    std::filesystem::remove(dataRoot + "/star");
    app = std::make_unique<CCorvexApp>();
    DataCDPrompts quit;
    quit.askPath = [](std::string&) { return false; };
    app->SetDataCDPrompts(quit);
    EXPECT_FALSE(app->InitInstance({}));
    EXPECT_EQ(app->MainFrame(), nullptr);
    app->ExitInstance();
    // Nothing that start-up never read is written over (the databases' paths above all).
    EXPECT_TRUE(AppProfile().Keys("ObsLog").empty());
    EXPECT_TRUE(AppProfile().Keys("Preferences").empty());
}

}  // namespace

// A start that ends without the frame being closed (a failed start, or the program torn down
// from outside its window) still takes the chart windows down in order: every chart and world
// map window first, while the frame is whole; then the frame lets go of the telescope; only then
// do its own bars go.
TEST_F(AppFixture, TheApplicationGoesWithChartsStillOpen) {
    Log log;
    ASSERT_TRUE(Start({}, [&log](CCorvexApp& a) {
        SubsystemHooks hooks = a.Hooks();
        hooks.TelescopeCloseIfConnected = [&log, inner = hooks.TelescopeCloseIfConnected] {
            log.push_back("telescope");
            if (inner) inner();
        };
        a.SetHooks(hooks);
    }));
    Flush();
    ASSERT_NE(app->MainFrame(), nullptr);
    app->NewChart(1, 1.0, 0.5, 20.0);
    Flush();
    const QList<QMdiSubWindow*> windows = Frame()->MdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    for (QMdiSubWindow* window : windows)
        QObject::connect(window, &QObject::destroyed, [&log] { log.push_back("chart window"); });
    std::vector<QWidget*> bars{Frame()->menuBar(), Frame()->statusBar()};
    for (QToolBar* bar : Frame()->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        bars.push_back(bar);
    ASSERT_GT(bars.size(), 4u);
    for (QWidget* bar : bars)
        QObject::connect(bar, &QObject::destroyed, [&log] { log.push_back("bar"); });

    app.reset();
    Flush();
    Log expected{"chart window", "chart window", "telescope"};
    expected.insert(expected.end(), bars.size(), "bar");
    EXPECT_EQ(log, expected);
}
