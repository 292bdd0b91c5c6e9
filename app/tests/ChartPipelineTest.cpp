// The chart's pipeline: the compute, reproject, draw and hit-test sequences recorded step by step,
// the document's validity flags, painting through the cached image, pictures, mail, defaults and
// the status panes.
#include "ChartTestFixture.h"
#include "CommandIds.h"
#include "FontConvert.h"
#include "Format.h"
#include "ProgramStrings.h"

#include <FreeImage.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using Steps = std::vector<std::string>;

// Each test installs a hook on a chart's view, drives the view, and compares the collected step
// names with an expected list. The hook also decides whether a step succeeds, so the same
// recording shows which steps a failure cuts off.
class ChartPipelineTest : public ChartFixtureTest {
protected:
    // Records every step of the view; a step named in `failing` reports failure.
    void Record(CMapView& view, const std::string& failing = {}) {
        // Emptying the list first lets one test record several passes, each compared on its own.
        steps.clear();
        // The hook outlives this call, so it keeps its own copy of `failing`; the captured `this`
        // ties it to the fixture, whose `steps` it fills.
        view.SetStepHook([this, failing](const char* step) {
            steps.emplace_back(step);
            // This compares the text, not the pointers. With `failing` empty no named step
            // matches, so every step reports success.
            return failing != step;
        });
    }

    // The steps that begin with a prefix ("compute", "draw" ...), in order.
    Steps Only(const std::string& prefix) const {
        Steps out;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. "compute" picks "compute stars" but not "level recompute RA/Dec grid",
        // which merely contains the word.
        for (const std::string& s : steps)
            if (s.rfind(prefix, 0) == 0) out.push_back(s);
        return out;
    }

    // Every component that has a condition switched on.
    static void SwitchEverythingOn(CMapView& view) {
        // Only components with a switch of their own are set. Background images, annotations,
        // tracks, satellites and the catalogue steps have none here, yet they still appear in
        // kComputeOrder.
        CConstellationLayer& c = view.m_ConstellationLayer;
        c.ConFigureVisible = c.ConNameVisible = c.ConBoundaryVisible = c.CornerNamesShown = 1;
        view.m_CometLayer.Visible = view.m_AsteroidLayer.Visible = 1;
        view.m_EarthShadowLayer.On = 1;
        view.m_RADecGridLayer.Visible = 2;
        view.m_AltAzGridLayer.Visible = view.m_EclipticGridLayer.Visible = view.m_GalacticGridLayer.Visible =
            1;
        view.m_HorizonLayer.Visible = view.m_ScaleLineLayer.Visible = view.m_CompassLayer.Visible = 1;
        view.m_DeepSkyLayer.Visible = view.m_PlanetLayer.Visible = view.m_StarLayer.Visible = 1;
    }

    // A full recomputation of the chart, as after a change of time.
    static void Recompute(CMapView& view) {
        // Both flags are needed: with PositionsValid at 1 the document returns at once, and with
        // TimeValid at 1 it keeps the bodies it has and rebuilds only the field.
        view.GetDocument().TimeValid = view.GetDocument().PositionsValid = 0;
        view.RecomputeMap(0, 0);
    }

    // Names stand in the order the view reported them, failing step included. Tests read the list
    // directly when no other kind of step may occur, and through Only() when others may be mixed
    // in.
    Steps steps;
};

// The order has three parts. Background images to asteroids form a first chain, and a failure
// there also drops the grids and what follows them. The Earth shadow runs in any case. The grid
// chain follows, and a failure there drops the later steps too. Overlays come last and survive
// both failures. The tests below cut their expectations out of this list, so a new step must be
// put at its true place.
const Steps kComputeOrder = {
    "compute background images",
    "compute stars",
    "compute planets",
    "compute deep sky",
    "compute constellation figures",
    "compute constellation names",
    "compute constellation boundaries",
    "compute comets",
    "compute asteroids",
    "compute Earth shadow",
    "compute RA/Dec grid",
    "compute alt-azimuth grid",
    "compute ecliptic grid",
    "compute galactic grid",
    "compute horizon",
    "compute annotations",
    "compute tracks",
    "compute satellites",
    "compute scale bar",
    "compute data catalogs",
    "compute quick catalog",
    "compute target list",
    "compute overlays",
};

// The whole list is compared, so a missing, extra or misplaced step fails the test. The first pass
// has everything on; the second shows that a hidden component is skipped without counting as a
// failure.
TEST_F(ChartPipelineTest, ComputeSequence) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    SwitchEverythingOn(view);
    Record(view);
    Recompute(view);
    EXPECT_EQ(Only("compute"), kComputeOrder);
    EXPECT_EQ(view.ChartComputed, 1);
    // Busy must be back at 0 once the recomputation has returned.
    EXPECT_EQ(view.Busy, 0);

    // Components that are off are left out; the chain goes on past them.
    view.m_CometLayer.Visible = 0;
    view.m_ConstellationLayer.ConNameVisible = 0;
    view.m_RADecGridLayer.Visible = 0;
    view.m_AltAzGridLayer.Visible = 0;
    view.m_AltAzGridLayer.SolidHorizon = 1;  // the solid horizon needs the alt-azimuth grid
    view.m_HorizonLayer.Visible = view.m_ScaleLineLayer.Visible = view.m_EarthShadowLayer.On = 0;
    Record(view);
    Recompute(view);
    Steps expected = kComputeOrder;
    // Six of the 23 steps go, leaving 17. The alt-azimuth grid is not among them although its
    // Visible is 0, because SolidHorizon keeps its step. Each name must occur in kComputeOrder
    // exactly as written, since erasing at end() is undefined.
    for (const char* off : {"compute comets", "compute constellation names", "compute RA/Dec grid",
                            "compute horizon", "compute scale bar", "compute Earth shadow"})
        expected.erase(std::find(expected.begin(), expected.end(), off));
    EXPECT_EQ(Only("compute"), expected);
}

TEST_F(ChartPipelineTest, AFailureInTheFirstChainLeavesTheShadowAndTheOverlays) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    SwitchEverythingOn(view);
    // These are the second, third, sixth and ninth steps, so the chain is broken near its start,
    // in its middle and at its last member.
    for (const char* failing :
         {"compute stars", "compute planets", "compute constellation names", "compute asteroids"}) {
        SCOPED_TRACE(failing);
        Record(view, failing);
        Recompute(view);
        // The + 1 keeps the failing step itself, which is recorded before the hook answers false.
        // For "compute stars" the result is background images, stars, Earth shadow and overlays;
        // for "compute asteroids" it is the first nine steps and the same two.
        Steps expected(kComputeOrder.begin(),
                       std::find(kComputeOrder.begin(), kComputeOrder.end(), failing) + 1);
        expected.push_back("compute Earth shadow");
        expected.push_back("compute overlays");
        EXPECT_EQ(Only("compute"), expected);
    }
}

TEST_F(ChartPipelineTest, AFailureInTheGridChainSkipsTheRestButTheOverlays) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    SwitchEverythingOn(view);
    Record(view, "compute alt-azimuth grid");
    Recompute(view);
    // The alt-azimuth grid is the twelfth step, so the Earth shadow, the tenth, is already in this
    // part and only the overlays are added: 13 steps in all.
    Steps expected(kComputeOrder.begin(),
                   std::find(kComputeOrder.begin(), kComputeOrder.end(), "compute alt-azimuth grid") + 1);
    expected.push_back("compute overlays");
    EXPECT_EQ(Only("compute"), expected);

    // A failure among the later steps stops none of the others.
    Record(view, "compute annotations");
    Recompute(view);
    EXPECT_EQ(Only("compute"), kComputeOrder);
}

TEST_F(ChartPipelineTest, ReprojectSequence) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    Record(view);
    // The layers are reprojected directly, without a recomputation. All of `steps` is compared
    // below, so a compute or draw step slipping in would fail the test as well.
    view.ReprojectLayers(DeviceMetrics{});
    const Steps expected = {
        "reproject stars",         "reproject planets",          "reproject constellations",
        "reproject RA/Dec grid",   "reproject alt-azimuth grid", "reproject ecliptic grid",
        "reproject galactic grid", "reproject horizon",          "reproject deep sky",
        "reproject comets",        "reproject asteroids",        "reproject tracks",
        "reproject annotations",   "reproject data catalogs",    "reproject satellites",
        "reproject quick catalog", "reproject target list",      "reproject background images",
        "reproject Earth shadow",  "reproject overlays",
    };
    EXPECT_EQ(steps, expected);
}

TEST_F(ChartPipelineTest, HitTestsAreGatheredInTheOrderOfKinds) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    SwitchEverythingOn(view);
    Record(view);
    const std::vector<HitCandidate> none = view.GatherHits(DeviceMetrics{}, 10, 10);
    const Steps all = {"hit planets",       "hit comets",      "hit asteroids",     "hit deep sky",
                       "hit data catalogs", "hit target list", "hit quick catalog", "hit stars"};
    EXPECT_EQ(steps, all);
    EXPECT_TRUE(none.empty()) << "nothing is drawn yet, so nothing is under the cursor";
    // PlanetHit holds the index of a body when a planet is hit, so -1 marks none.
    EXPECT_EQ(view.PlanetHit, -1);

    // Hidden layers are not asked; the deep-sky layer's switch hides the data catalogs as well.
    view.m_PlanetLayer.Visible = view.m_CometLayer.Visible = view.m_AsteroidLayer.Visible = 0;
    // Five switches take away six of the eight steps, because the data catalogs go with the deep
    // sky. The target list and the quick catalog do not depend on these switches and remain.
    view.m_DeepSkyLayer.Visible = view.m_StarLayer.Visible = 0;
    Record(view);
    view.GatherHits(DeviceMetrics{}, 10, 10);
    EXPECT_EQ(steps, (Steps{"hit target list", "hit quick catalog"}));

    // No tooltip while tooltips are off: the layers are not asked.
    app->DisplayTTInfo = 0;
    // Recording anew drops the two steps gathered above; otherwise the list could not be empty
    // below.
    Record(view);
    EXPECT_EQ(view.GetToolTipText(10, 10), "");
    EXPECT_TRUE(steps.empty());
    app->DisplayTTInfo = 1;
    Record(view);
    EXPECT_EQ(view.GetToolTipText(10, 10), "");
    // The layers are still hidden, so these two are the target list and the quick catalog. They
    // were asked and found nothing, hence the empty text.
    EXPECT_EQ(steps.size(), 2u);
}

// ---- The document's flags ----

TEST_F(ChartPipelineTest, TheDocumentRecomputesOnlyWhatIsStale) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    CMapDoc& doc = view.GetDocument();
    ASSERT_EQ(doc.PositionsValid, 1);
    ASSERT_EQ(doc.ResetPending, 0);
    // A sum of 3 means that all three flags are 1, as long as each holds 0 or 1.
    ASSERT_EQ(doc.LayersBuilt + doc.TimeValid + doc.FieldValid, 3);
    // Markers in the solar system's state, which a recomputation of the bodies overwrites.
    const double jd = doc.m_SolarSystem.m_LastJD;
    constexpr double kMarker = 99.0;

    // Nothing changed: the second computation returns at once.
    doc.m_SolarSystem.m_Bodies[kBodyMoon].ra = kMarker;
    doc.m_SolarSystem.m_LastJD = 12345.0;
    doc.ComputePositions(view.m_Projection, view.m_StarLayer.MagLimit);
    EXPECT_EQ(doc.m_SolarSystem.m_LastJD, 12345.0);
    doc.m_SolarSystem.m_LastJD = jd;

    // A change of field: the field is rebuilt, the bodies are not computed again.
    doc.FieldValid = doc.PositionsValid = 0;
    doc.ComputePositions(view.m_Projection, view.m_StarLayer.MagLimit);
    EXPECT_EQ(doc.m_SolarSystem.m_Bodies[kBodyMoon].ra, kMarker);
    // New positions make the built layers out of date. ComputePositions only clears this flag;
    // RebuildLayers sets it again together with the time and field flags.
    EXPECT_EQ(doc.LayersBuilt, 0);
    EXPECT_EQ(doc.PositionsValid, 1);
    view.RebuildLayers(0, 0);
    EXPECT_EQ(doc.LayersBuilt + doc.TimeValid + doc.FieldValid, 3);

    // A step of the clock: the bodies are computed for the new time.
    doc.m_Observer.SetTime(0, 0, 12, 1, 6, 2030);
    doc.TimeValid = doc.PositionsValid = 0;
    doc.ComputePositions(view.m_Projection, view.m_StarLayer.MagLimit);
    EXPECT_NE(doc.m_SolarSystem.m_Bodies[kBodyMoon].ra, kMarker);
    EXPECT_EQ(doc.m_SolarSystem.m_LastJD, doc.m_Observer.JulianDate());
    EXPECT_EQ(doc.TimeValid, 0) << "set again when the layers are rebuilt";
    view.RebuildLayers(0, 0);

    // A chart just opened recomputes everything, whatever the other flags say.
    doc.m_SolarSystem.m_Bodies[kBodyMoon].ra = kMarker;
    // TimeValid is 1 again after the rebuild above, so it is ResetPending alone that forces the
    // bodies to be computed here.
    doc.ResetPending = 1;
    doc.PositionsValid = 0;
    doc.ComputePositions(view.m_Projection, view.m_StarLayer.MagLimit);
    EXPECT_NE(doc.m_SolarSystem.m_Bodies[kBodyMoon].ra, kMarker);
    EXPECT_EQ(doc.LayersBuilt, 0);
    view.RebuildLayers(0, 0);
    EXPECT_EQ(doc.ResetPending, 0);
}

TEST_F(ChartPipelineTest, ALockedChartFollowsItsBodyWhenTheTimeChanges) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    CMapDoc& doc = view.GetDocument();
    // The lock is set through its fields, without the command: kind 1 is a planet, and LockOnBody
    // says which. The chart is not moved until the recomputation below.
    view.LockOn = 1;
    view.LockOnKind = 1;
    view.LockOnBody = kBodyMoon;
    doc.m_Observer.SetTime(0, 0, 22, 15, 3, 2024);
    Recompute(view);
    double ra = 0, dec = 0;
    doc.m_SolarSystem.GetTopocentricRADec(kBodyMoon, ra, dec);
    // The chart's centre of date is the Moon's topocentric place, as the solar system gives it.
    constexpr double kSameAngle = 1e-12;  // radians
    EXPECT_NEAR(view.m_Projection.m_RA, ra, kSameAngle);
    EXPECT_NEAR(view.m_Projection.m_Dec, dec, kSameAngle);
    EXPECT_EQ(view.LockOn, 1);

    // A comet that the chart does not show ends the lock.
    view.LockOnKind = 3;
    view.LockOnName = "C/2099 A1";
    Recompute(view);
    EXPECT_EQ(view.LockOn, 0);
}

// ---- Painting ----

TEST_F(ChartPipelineTest, AChartWindowPaintsOffscreen) {
    // A grid line running through one of the sampled pixels would spoil the comparison with the
    // plain sky colour.
    HideGridsInNewCharts();
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    ASSERT_TRUE(WaitFor([&] { return view.IsPaintEnabled(); }));
    const QImage shot = view.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The picture is measured in device pixels and the view in logical ones: at a ratio of 2, a
    // view of 300 by 200 gives a picture of 600 by 400.
    EXPECT_EQ(shot.size(), view.size() * shot.devicePixelRatio());
    // An empty chart at night: the whole window in the night sky colour.
    const QColor night = ToQColor(app->SkyColours[kSkyNight]);
    for (const QPoint& p : {QPoint(0, 0), QPoint(shot.width() / 2, shot.height() / 2),
                            QPoint(shot.width() - 1, shot.height() - 1)})
        EXPECT_EQ(shot.pixelColor(p), night) << p.x() << "," << p.y();
    // The red scheme paints black, the monochrome scheme white.
    app->ColourScheme = kColourModeRed;
    // The window paints from a cached image, so the new scheme shows only after a redraw. The
    // scheme belongs to the application, not to this view, and is therefore put back at the end.
    view.Redraw();
    EXPECT_EQ(view.grab().toImage().pixelColor(5, 5), QColor(Qt::black));
    app->ColourScheme = kColourModeNormal;
}

TEST_F(ChartPipelineTest, ResizingPaintsNothingUntilItStopsThenRecomputesOnce) {
    // The chart must not fill the main window, or its size would not be its own to change.
    app->MaximizeMap = 0;
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    ASSERT_TRUE(WaitFor([&] { return view.IsPaintEnabled(); }));
    int computations = 0;
    view.SetStepHook([&](const char* step) {
        // "compute stars" occurs once in each full computation, so counting it counts the
        // computations.
        if (std::string(step) == "compute stars") ++computations;
        return true;
    });
    for (int size : {300, 320, 340}) {
        chart->resize(size, size);
        EXPECT_FALSE(view.IsPaintEnabled());
        view.repaint();
    }
    EXPECT_EQ(computations, 0) << "no paint while resizing";
    // Painting comes back by itself some time after the last resize, so the test has to wait for
    // it. Of the two repaints that follow, only the first computes; the second finds the chart up
    // to date.
    ASSERT_TRUE(WaitFor([&] { return view.IsPaintEnabled(); }));
    view.repaint();
    view.repaint();
    EXPECT_EQ(computations, 1);
    EXPECT_EQ(view.m_LastComputeRect, view.rect());
}

// ---- Pictures ----

TEST_F(ChartPipelineTest, AChartIsSavedAsBmpPngAndJpeg) {
    HideGridsInNewCharts();
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    const QColor night = ToQColor(app->SkyColours[kSkyNight]);
    constexpr int kJpegTolerance = 3;  // a flat colour in JPEG comes back within a few levels
    for (const auto& [format, name] : {std::pair{FIF_BMP, "chart.bmp"}, std::pair{FIF_PNG, "chart.png"},
                                       std::pair{FIF_JPEG, "chart.jpg"}}) {
        SCOPED_TRACE(name);
        const std::string path = folder + "/" + name;
        ASSERT_TRUE(view.RenderToBitmap(format, path, 320, 200));
        // FreeImage judges the type by the signature inside the file, so this proves the format
        // written and not merely the extension.
        EXPECT_EQ(FreeImage_GetFileType(path.c_str(), 0), format);
        FIBITMAP* dib = FreeImage_Load(format, path.c_str(), 0);
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(dib), 320u);
        EXPECT_EQ(FreeImage_GetHeight(dib), 200u);
        RGBQUAD c{};
        ASSERT_TRUE(FreeImage_GetPixelColor(dib, 10, 10, &c));
        EXPECT_NEAR(c.rgbRed, night.red(), kJpegTolerance);
        EXPECT_NEAR(c.rgbGreen, night.green(), kJpegTolerance);
        EXPECT_NEAR(c.rgbBlue, night.blue(), kJpegTolerance);
        FreeImage_Unload(dib);
    }
    EXPECT_TRUE(messages.Texts().empty());
    // The window's chart is computed for the window again.
    EXPECT_EQ(view.m_Projection.m_Width, view.width());
    EXPECT_EQ(view.m_Projection.m_Height, view.height());
    EXPECT_EQ(view.ChartComputed, 1);
}

TEST_F(ChartPipelineTest, APictureThatCannotBeMadeOrWrittenIsReported) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    const int windowWidth = view.m_Projection.m_Width;
    int computations = 0;
    // Every step is counted here, so a count of 0 shows that the request was refused before any
    // computing began.
    view.SetStepHook([&](const char*) {
        ++computations;
        return true;
    });
    // Larger than any memory allows: the message, nothing written, the chart untouched.
    const std::string huge = folder + "/huge.bmp";
    // 99999 by 99999 is 9,999,800,001 pixels, more than a 32-bit number can count.
    EXPECT_FALSE(view.RenderToBitmap(kPictureFormatBitmap, huge, 99999, 99999));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Unable to create a bitmap of the requested size");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);
    EXPECT_FALSE(std::filesystem::exists(huge));
    EXPECT_EQ(computations, 0);
    EXPECT_EQ(view.m_Projection.m_Width, windowWidth);

    // A folder that does not exist.
    messages.Clear();
    const std::string nowhere = folder + "/missing/chart.bmp";
    // A picture of 64 by 64 is easily made, so what fails here is the writing, and the message
    // names the path.
    EXPECT_FALSE(view.RenderToBitmap(kPictureFormatBitmap, nowhere, 64, 64));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text,
              StrFormat(LoadResString(IDS_PICTURE_NOT_SAVED).c_str(), nowhere.c_str()));
    messages.Clear();
    EXPECT_FALSE(view.GetDocument().OnSaveDocument(nowhere));
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_TRUE(view.GetDocument().OnSaveDocument(folder + "/window.bmp"));
}

TEST_F(ChartPipelineTest, SendMailAttachesAPictureAndKeepsTheDocument) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapDoc& doc = chart->View().GetDocument();
    doc.SetTitle("Orion tonight");
    ASSERT_TRUE(doc.GetPathName().empty());
    std::string attached;
    // The launcher is static and shared by all documents. The replacements capture locals of this
    // test by reference, so the saved one must be back in place before the test ends.
    const auto savedLauncher = CMapDoc::MailLauncher;
    CMapDoc::MailLauncher = [&](const std::string& path) {
        attached = path;
        return true;
    };
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFileSendTo));
    EXPECT_EQ(QFileInfo(QString::fromStdString(attached)).fileName(), "Orion tonight.BMP");
    // What reaches the mail script keeps letters, digits, blanks, '-', '_' and '.' only.
    const struct {
        // The title is in Windows-1252 and the resulting name in UTF-8, so an accented letter is
        // one byte here and two in the name.
        std::string title;
        std::string name;
    } names[] = {
        {"", "Map.BMP"},
        {"M 31-v2_final.x", "M 31-v2_final.x.BMP"},
        {"a/b\\c$(rm -rf ~);`x`'\"|&<img src=x>", "a_b_c__rm -rf ____x______img src_x_.BMP"},
        {"C\xE9ph\xE9"
         "e \xAB\xBB",
         "C\u00e9ph\u00e9e __.BMP"},  // Windows-1252 letters are letters
    };
    // Each character that is not kept becomes one underscore, with no merging: the four characters
    // after the second "rf" part, a tilde, a bracket, a semicolon and a backquote, give four. An
    // empty title falls back to "Map".
    for (const auto& n : names)
        EXPECT_EQ(CMapDoc::AttachmentName(n.title), n.name) << n.title;
    // The file must still be there after a successful launch, because the mail program reads it
    // later. "BM" is the signature of a bitmap file.
    std::ifstream in(attached, std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");
    // An untitled chart stays without a path; the modified flag is what it was.
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_EQ(doc.IsModified(), 0);
    EXPECT_TRUE(messages.Texts().empty());

    // A chart with a file keeps it; a mail program that cannot start is reported.
    doc.SetPathName(folder + "/orion.cvp");
    // The flag is set to 1 this time, so that both values are shown to survive sending.
    doc.SetModifiedFlag(1);
    std::string unsent;
    CMapDoc::MailLauncher = [&](const std::string& path) {
        unsent = path;
        return false;
    };
    doc.OnFileSendMail();
    // Nobody will read that attachment: its folder is gone.
    ASSERT_FALSE(unsent.empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(unsent).parent_path()));
    EXPECT_EQ(doc.GetPathName(), folder + "/orion.cvp");
    EXPECT_EQ(doc.IsModified(), 1);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, LoadResString(IDS_MAIL_NOT_STARTED));
    CMapDoc::MailLauncher = savedLauncher;
    // Only the first attachment needs removing; the folder of the unsent one went when its launch
    // failed.
    std::filesystem::remove_all(QFileInfo(QString::fromStdString(attached)).absolutePath().toStdString());
}

// ---- Settings ----

TEST_F(ChartPipelineTest, SaveDefaultsAsksFirst) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    view.m_Print.PrintKey = 0;
    view.m_PlanetLayer.PlanetAbbrev = 2;
    // The answer is queued before the command runs, because the question is asked and answered
    // inside Dispatch.
    messages.Answer(MsgAnswer::No);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFileSaveDefaults));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question);
    EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_FALSE(AppProfile().HasKey("AreaMap", "PrintKey"));

    messages.Answer(MsgAnswer::Yes);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFileSaveDefaults));
    // The fallback passed here differs from the expected value, so a key that was never written
    // would give 1 and fail.
    EXPECT_EQ(GetProfileInt("AreaMap", "PrintKey", 1), 0);
    EXPECT_EQ(GetProfileInt("Planets", "PlanetAbbrev", 0), 2);
    // Every component wrote its section.
    for (const auto& [section, key] :
         {std::pair{"AreaMap", "AutoTrack"}, std::pair{"Stars", "BV4"}, std::pair{"Stars", "LevelHighWDS"},
          std::pair{"DeepSky", "LabelOption"}, std::pair{"Constellations", "CornerLabel"},
          std::pair{"Comets", "MagLimit"}, std::pair{"Comets", "SelectionInterval"},
          std::pair{"Asteroids", "AHigh"}, std::pair{"QuickCat", "LevelHigh"},
          std::pair{"TargetList", "CatLevelLow"}, std::pair{"Observer", "Latitude"},
          std::pair{"Coordinates", "InitField"}})
        EXPECT_TRUE(AppProfile().HasKey(section, key)) << section << " " << key;
    EXPECT_EQ(GetProfileInt("Constellations", "CornerLabel", 0), 3210);

    // A new chart starts from them.
    CMapChildFrame* second = NewChart();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->View().m_Print.PrintKey, 0);
    EXPECT_EQ(second->View().m_PlanetLayer.PlanetAbbrev, 2);
}

TEST_F(ChartPipelineTest, StatusPanesWaitForTheEndOfStartUp) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    QLabel* stars = Frame()->StatusPane(pane::MagLimit);
    QLabel* level = Frame()->StatusPane(pane::Level);
    QLabel* deepSky = Frame()->StatusPane(pane::DeepSkyMagLimit);
    QLabel* date = Frame()->StatusPane(pane::TimeDate);
    ASSERT_TRUE(stars && level && deepSky && date);

    // StartupComplete is a global that holds back the star, level and deep-sky panes. Changing it
    // does nothing to the panes until UpdateStatusPanes runs.
    StartupComplete = 0;
    Frame()->UpdateStatusPanes();
    EXPECT_FALSE(stars->isEnabled());
    EXPECT_TRUE(stars->text().isEmpty());
    EXPECT_FALSE(level->isEnabled());
    EXPECT_FALSE(deepSky->isEnabled());
    EXPECT_TRUE(date->isEnabled()) << "the date does not wait";

    StartupComplete = 1;
    // Magnitude limits are kept in hundredths, so 650 is shown as 6.5. Levels count from 0 but are
    // shown from 1, so level 1 reads "Lvl 2".
    view.m_StarLayer.MagLimit = 650;
    view.CurrentLevel = 1;
    view.GetDocument().m_DeepSky.m_DSMagnitude = 0;
    Frame()->UpdateStatusPanes();
    EXPECT_EQ(stars->text(), "S:6.5");
    EXPECT_EQ(level->text(), "Lvl 2");
    EXPECT_EQ(deepSky->text(), "D:All");
    // With m_DSMagnitude at 0 the pane says "All" whatever the limit; at 1 the limit counts, and
    // 1150 becomes 11.5.
    view.GetDocument().m_DeepSky.m_DSMagnitude = 1;
    view.GetDocument().m_DeepSky.m_MagLimit = 1150;
    Frame()->UpdateStatusPanes();
    EXPECT_EQ(deepSky->text(), "D:11.5");
}

TEST_F(ChartPipelineTest, TheAddInsRunForTheActiveChart) {
    // The add-in commands are the chart view's: enabled while a chart is active.
    EXPECT_FALSE(app->Commands().Update(CAddInManager::kFirstCommand));
    ASSERT_NE(NewChart(), nullptr);
    EXPECT_TRUE(app->Commands().Update(CAddInManager::kFirstCommand));
    EXPECT_TRUE(app->Commands().Update(CAddInManager::kConfigureCommand));
    // Closing the last chart takes away the view that owns these commands, so they must be
    // disabled again.
    CloseCharts();
    EXPECT_FALSE(app->Commands().Update(CAddInManager::kFirstCommand));
}

TEST_F(ChartPipelineTest, ANewChartTakesTheLevelOfItsField) {
    // Half height 45 degrees is level 1 (shown 2) with the default levels; its star limit 5.50.
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    EXPECT_EQ(view.CurrentLevel, 1);
    EXPECT_EQ(view.m_StarLayer.MagLimit, 550);
    EXPECT_DOUBLE_EQ(view.m_Projection.m_Field, 45.0);
    // Constellation figures (0..4) and names (0..3) are on, abbreviated up to level 2.
    EXPECT_EQ(view.m_ConstellationLayer.ConFigureVisible, 1);
    // Level 1 lies within the ranges for figures and names and also within the abbreviated levels,
    // while the boundaries are off at this level.
    EXPECT_EQ(view.m_ConstellationLayer.NamesAbbreviated, 1);
    EXPECT_EQ(view.m_ConstellationLayer.ConBoundaryVisible, 0);
}

}  // namespace
