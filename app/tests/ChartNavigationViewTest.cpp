// Moving around a chart window, offscreen: the rubber-band zoom and the distance measurement of
// the left button, the wheel, rotation of mirrored charts, scrolling in each centring mode, zoom,
// look and last-view commands, the level push order and level commands, the sky background in the
// window, lock-on across time steps, centring, and what the download command does afterwards.
#include "AstroHelpers.h"
#include "ChartNavigation.h"
#include "ChartNavigationFixture.h"
#include "ChartTime.h"
#include "CommandIds.h"
#include "DownloadDataDlg.h"
#include "FontConvert.h"
#include "Utility.h"

#include <QLabel>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using Steps = std::vector<std::string>;

// The angle on the sky between the chart's centre and a point `pixels` from it on a chart of half
// height `fieldDeg` drawn `height` pixels high: the stereographic radius of an angle c is
// 2 tan(c / 2), and the field fills half the height (Snyder, Map Projections: A Working Manual,
// eq. 21-4).
double StereographicAngle(double pixels, double fieldDeg, int height) {
    const double pixelsPerUnit = (height / 2.0) / (2.0 * std::tan(fieldDeg * kDeg / 2.0));
    return 2.0 * std::atan(pixels / pixelsPerUnit / 2.0);
}

// ---- The left button ----

TEST_F(ChartNavigationTest, AZoomRectangleGivesTheExpectedCentreAndField) {
    CMapView& view = Chart();
    const CMapProjection before = view.m_Projection;
    const int cx = before.m_CentreX, cy = before.m_CentreY, height = before.m_Height;
    ASSERT_GT(height, 100);
    // A rectangle 60 pixels wide and high whose centre lies 40 pixels right of and 30 above the
    // chart's centre: 50 pixels away.
    const QPoint start(cx + 10, cy - 60), end(cx + 70, cy);
    double ra0 = 0, dec0 = 0;
    view.ClientToRADec(cx + 40, cy - 30, ra0, dec0);
    QTest::mousePress(&view, Qt::LeftButton, {}, start);
    QTest::mouseMove(&view, end);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, end);

    // The full height of the new chart: 60 of `height` pixels of a 90-degree chart, in hundredths.
    const double full = 60.0 * 90.0 / height;
    ASSERT_GE(full, 1.0);
    EXPECT_NEAR(view.m_Projection.m_Field, std::floor(full * 100.0 + 1e-9) / 100.0 / 2.0, kFieldTolerance);
    EXPECT_EQ(view.CurrentLevel, LevelForField(DefaultLevels(), view.m_Projection.m_Field));
    // The new centre is the rectangle's centre, 50 pixels of the old chart from the old centre.
    EXPECT_NEAR(AngularDistance(view.m_Projection.m_RA, view.m_Projection.m_Dec, ra0, dec0), 0.0,
                kCentreTolerance);
    EXPECT_NEAR(AngularDistance(view.m_Projection.m_RA, view.m_Projection.m_Dec, before.m_RA, before.m_Dec),
                StereographicAngle(50.0, before.m_Field, height), kCentreTolerance);
    // The old view went onto the history.
    ASSERT_EQ(view.m_ViewHistory.GetCount(), 1);
    ViewHistoryEntry entry;
    view.m_ViewHistory.Pop(entry);
    EXPECT_EQ(entry.field, before.m_Field);
    EXPECT_EQ(entry.ra, before.m_RA);
}

TEST_F(ChartNavigationTest, ARectangleWithNoFieldLeftIsRefused) {
    CMapView& view = Chart();
    view.m_Projection.SetField(0.001);
    view.RecomputeMap(0, 0);
    const double ra = view.m_Projection.m_RA;
    // 6 pixels of a 0.002-degree chart: 0.00004 degree, nothing after the truncation.
    const int cx = view.m_Projection.m_CentreX, cy = view.m_Projection.m_CentreY;
    view.m_Navigator.OnLeftButtonReleased(QPoint(cx, cy), QPoint(cx + 6, cy + 6));
    EXPECT_EQ(view.m_Projection.m_Field, 0.001);
    EXPECT_EQ(view.m_Projection.m_RA, ra);
    EXPECT_TRUE(view.m_ViewHistory.IsEmpty());
    EXPECT_EQ(view.m_Navigator.MeasureStarted, 0) << "nor is it a click";
}

TEST_F(ChartNavigationTest, SmallDragsMeasureDistances) {
    CMapView& view = Chart();
    const int cx = view.m_Projection.m_CentreX, cy = view.m_Projection.m_CentreY;
    const double field = view.m_Projection.m_Field;
    const int least = view.logicalDpiX() / 20;  // a twentieth of an inch
    // The first click starts the measurement; nothing is measured yet.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(cx, cy));
    EXPECT_EQ(view.m_Navigator.MeasureStarted, 1);
    EXPECT_EQ(view.m_Navigator.MeasuredDistance, -1);
    // A drag no longer than a twentieth of an inch is a click where the button went down.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(cx + 50, cy));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(cx + 50 + least, cy + least));
    EXPECT_EQ(view.m_Projection.m_Field, field);
    const double expected = StereographicAngle(50.0, field, view.m_Projection.m_Height) * kArcsecPerRad;
    EXPECT_NEAR(view.m_Navigator.MeasuredDistance, expected, kMeasureTolerance);
    EXPECT_GE(view.m_Navigator.MeasuredAngle, 0);
    EXPECT_LT(view.m_Navigator.MeasuredAngle, 360);

    // The same point twice: 0 and 0, as the status bar shows it.
    view.m_Navigator.MeasureAt(cx + 50, cy);
    EXPECT_EQ(view.m_Navigator.MeasuredDistance, 0);
    EXPECT_EQ(view.m_Navigator.MeasuredAngle, 0);
    QLabel* pane = Frame()->StatusPane(pane::Separation);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->text(), QString::fromUtf8("0' 0\" @ 0\u00b0"));

    // A recomputed chart ends the measurement: the next click starts again.
    view.RecomputeMap(0, 0);
    EXPECT_EQ(view.m_Navigator.MeasuredDistance, -1);
    EXPECT_EQ(view.m_Navigator.MeasureStarted, 0);
}

// ---- The wheel ----

TEST_F(ChartNavigationTest, TheWheelAndItsButtonsPickTheirCommands) {
    CMapView& view = Chart();
    std::vector<int> ran;
    for (int id : {cmd::GScrollUp, cmd::GScrollDown, cmd::GScrollLeft, cmd::GScrollRight,
                   cmd::TRotateClockwise, cmd::TRotateAnticlockwise})
        view.OnCommand(id, [&ran](int id) { ran.push_back(id); });
    auto wheel = [&view](int delta, Qt::MouseButtons buttons) {
        const QPointF at(20, 20);
        QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, delta), buttons, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    };
    // Towards the user (a negative delta) picks the first of each pair.
    wheel(-120, Qt::NoButton);
    wheel(120, Qt::NoButton);
    wheel(-120, Qt::LeftButton);
    wheel(120, Qt::LeftButton);
    wheel(-120, Qt::RightButton);
    wheel(120, Qt::RightButton);
    EXPECT_EQ(ran, (std::vector<int>{cmd::GScrollDown, cmd::GScrollUp, cmd::GScrollRight, cmd::GScrollLeft,
                                     cmd::TRotateClockwise, cmd::TRotateAnticlockwise}));
    // Half notches add up; two notches at once are two steps.
    ran.clear();
    wheel(60, Qt::NoButton);
    EXPECT_TRUE(ran.empty());
    wheel(60, Qt::NoButton);
    wheel(-240, Qt::NoButton);
    EXPECT_EQ(ran, (std::vector<int>{cmd::GScrollUp, cmd::GScrollDown, cmd::GScrollDown}));
}

// ---- Rotation and scrolling ----

TEST_F(ChartNavigationTest, RotationTurnsAMirroredChartAsTheUserSeesIt) {
    CMapView& view = Chart(true);
    Record(view);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TRotateClockwise));
    EXPECT_EQ(view.m_Projection.m_RotationDegrees, 359);
    EXPECT_TRUE(Only("compute").empty()) << "rotation only reprojects" << ::testing::PrintToString(steps);
    EXPECT_FALSE(Only("reproject").empty());
    EXPECT_FALSE(Only("draw").empty()) << "and redraws at once";
    // Mirrored left to right: clockwise as seen is anticlockwise for the projection.
    view.m_Projection.m_FlipH = -1;
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TRotateClockwise));
    EXPECT_EQ(view.m_Projection.m_RotationDegrees, 0);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::GRotateClockwise10));
    EXPECT_EQ(view.m_Projection.m_RotationDegrees, 10);
    // Mirrored both ways: as unmirrored.
    view.m_Projection.m_FlipV = -1;
    ASSERT_TRUE(app->Commands().Dispatch(cmd::GRotateAnticlickwise10));
    EXPECT_EQ(view.m_Projection.m_RotationDegrees, 20);
}

TEST_F(ChartNavigationTest, ScrollingKeepsToTheCentringMode) {
    CMapView& view = Chart();
    CMapProjection& p = view.m_Projection;
    CObserverDoc& observer = view.GetDocument().m_Observer;
    CCommandTable& commands = app->Commands();

    // Right ascension and declination fixed: up stops at the pole, left wraps past 24 h.
    p.m_CentreMode = CMapProjection::kCentreRADec;
    p.SetCentreRADec(observer, 23 * kHourAngle, 80 * kDeg);
    view.RecomputeMap(0, 1);
    ASSERT_TRUE(commands.Dispatch(cmd::GScrollUp));
    EXPECT_NEAR(p.m_Dec, kPi / 2, kRoundoff);
    p.SetCentreRADec(observer, 23 * kHourAngle, 10 * kDeg);
    view.RecomputeMap(0, 1);
    ASSERT_TRUE(commands.Dispatch(cmd::GScrollLeft));  // 15 degrees east
    EXPECT_NEAR(std::remainder(p.m_RA, 2 * kPi), 0.0, kRoundoff);
    EXPECT_NEAR(p.m_Dec, 10 * kDeg, kRoundoff);

    // Altitude and azimuth fixed.
    p.m_CentreMode = CMapProjection::kCentreAltAz;
    p.SetCentreAltAz(observer, 30 * kDeg, 180 * kDeg);
    view.RecomputeMap(0, 1);
    // (The centre's altitude and azimuth are taken from its right ascension and declination.)
    ASSERT_TRUE(commands.Dispatch(cmd::GScrollUp));
    EXPECT_NEAR(p.m_Alt, 45 * kDeg, kCentreTolerance);
    ASSERT_TRUE(commands.Dispatch(cmd::GScrollLeft));
    EXPECT_NEAR(p.m_Az, 165 * kDeg, kCentreTolerance);
    EXPECT_TRUE(view.m_ViewHistory.IsEmpty()) << "scrolling leaves no history";

    // A turned chart moves by a quarter of the window, and stays turned.
    ASSERT_TRUE(commands.Dispatch(cmd::TRotateAnticlockwise));
    double ra = 0, dec = 0;
    view.ClientToRADec(view.width() / 2, view.height() / 4, ra, dec);
    ASSERT_TRUE(commands.Dispatch(cmd::GScrollUp));
    EXPECT_NEAR(AngularDistance(p.m_RA, p.m_Dec, ra, dec), 0.0, kCentreTolerance);
    EXPECT_EQ(p.m_RotationDegrees, 1);
}

// ---- Zoom, look and last view ----

TEST_F(ChartNavigationTest, ZoomLookAndLastViewCommands) {
    CMapView& view = Chart();
    CMapProjection& p = view.m_Projection;
    CCommandTable& commands = app->Commands();
    ASSERT_EQ(view.CurrentLevel, 1);

    // Zoom locked (the default): the level stays.
    ASSERT_EQ(p.m_ZoomLocked, 1);
    ASSERT_TRUE(commands.Dispatch(cmd::TZoomOut));
    EXPECT_DOUBLE_EQ(p.m_Field, 67.5);
    EXPECT_EQ(view.CurrentLevel, 1);
    // Released: the level follows the field.
    ASSERT_TRUE(commands.Dispatch(cmd::TZoomLock));
    EXPECT_EQ(p.m_ZoomLocked, 0);
    EXPECT_EQ(view.CurrentLevel, 0);
    EXPECT_FALSE(IsChecked(cmd::TZoomLock));
    // 67.5 gives 90, not 101.25; at 90 nothing happens.
    ASSERT_TRUE(commands.Dispatch(cmd::TZoomOut));
    EXPECT_DOUBLE_EQ(p.m_Field, 90.0);
    const int pushed = view.m_ViewHistory.GetCount();
    ASSERT_TRUE(commands.Dispatch(cmd::TZoomOut));
    EXPECT_DOUBLE_EQ(p.m_Field, 90.0);
    EXPECT_EQ(view.m_ViewHistory.GetCount(), pushed);
    // In from 90: 60, and the level for 60.
    ASSERT_TRUE(commands.Dispatch(cmd::TZoomIn));
    EXPECT_DOUBLE_EQ(p.m_Field, 60.0);
    EXPECT_EQ(view.CurrentLevel, 0);
    ASSERT_TRUE(commands.Dispatch(cmd::TZoomIn));
    EXPECT_DOUBLE_EQ(p.m_Field, 40.0);
    EXPECT_EQ(view.CurrentLevel, 1);

    // Back through the history: 60, 90, 67.5, 45, then nothing more.
    for (double field : {60.0, 90.0, 67.5, 45.0}) {
        ASSERT_TRUE(commands.Dispatch(cmd::MViewLastView));
        EXPECT_DOUBLE_EQ(p.m_Field, field);
        EXPECT_EQ(view.CurrentLevel, LevelForField(DefaultLevels(), field));
    }
    EXPECT_FALSE(commands.Update(cmd::MViewLastView));

    // Look North from another field: a level switch; then Look East at 45 degrees: the chart moves
    // without one.
    p.SetField(30.0);
    Record(view);
    ASSERT_TRUE(commands.Dispatch(cmd::TViewNorth));
    EXPECT_FALSE(Only("level").empty());
    EXPECT_DOUBLE_EQ(p.m_Field, 45.0);
    EXPECT_NEAR(p.m_Alt / kDeg, 45.0, kLookTolerance);
    EXPECT_NEAR(std::remainder(p.m_Az / kDeg, 360.0), 0.0, kLookTolerance);
    EXPECT_TRUE(IsChecked(cmd::TViewNorth));
    Record(view);
    ASSERT_TRUE(commands.Dispatch(cmd::TViewEast));
    EXPECT_TRUE(Only("level").empty());
    EXPECT_FALSE(Only("compute").empty());
    EXPECT_NEAR(p.m_Az / kDeg, 90.0, kLookTolerance);
    EXPECT_TRUE(IsChecked(cmd::TViewEast));
    EXPECT_FALSE(IsChecked(cmd::TViewNorth));
    // The zenith: 91 degrees, the level of a 90-degree field.
    ASSERT_TRUE(commands.Dispatch(cmd::TViewZenith));
    EXPECT_DOUBLE_EQ(p.m_Field, 91.0);
    EXPECT_NEAR(p.m_Alt / kDeg, 90.0, kLookTolerance);
    EXPECT_EQ(view.CurrentLevel, 0);
    EXPECT_TRUE(IsChecked(cmd::TViewZenith));
}

TEST_F(ChartNavigationTest, ZoomingInStopsAtTheSmallestField) {
    CMapView& view = Chart();
    view.m_Projection.SetField(kMinHalfFieldDeg * 1.2);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TZoomIn));
    EXPECT_DOUBLE_EQ(view.m_Projection.m_Field, kMinHalfFieldDeg);
    const int pushed = view.m_ViewHistory.GetCount();
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TZoomIn));
    EXPECT_DOUBLE_EQ(view.m_Projection.m_Field, kMinHalfFieldDeg);
    EXPECT_EQ(view.m_ViewHistory.GetCount(), pushed) << "nothing to go back to";
}

// ---- Levels ----

const Steps kLevelOrder = {
    "level planets",
    "level stars",
    "level comets",
    "level asteroids",
    "level deep sky",
    "level data catalogs",
    "level overlays",
    "level quick catalog",
    "level target list",
    "level alt-azimuth grid",
    "level RA/Dec grid",
    "level recompute alt-azimuth grid",
    "level recompute RA/Dec grid",
    "level ecliptic grid",
    "level recompute ecliptic grid",
    "level galactic grid",
    "level recompute galactic grid",
    "level scale bar",
    "level constellations",
    "level lighting",
    "level Earth shadow",
    "level compass",
    "level horizon",
};

TEST_F(ChartNavigationTest, SetViewLevelPushesTheLevelInItsOrder) {
    CMapView& view = Chart();
    CMapDoc& doc = view.GetDocument();
    // A computed chart: the grids are computed again on the way.
    ASSERT_EQ(doc.PositionsValid, 1);
    Record(view);
    view.SetViewLevel(3, 0, 0, 1);
    EXPECT_EQ(Only("level"), kLevelOrder);
    EXPECT_TRUE(Only("compute").empty()) << "without recompute nothing else runs";
    EXPECT_EQ(doc.FieldValid, 0);
    EXPECT_EQ(doc.PositionsValid, 0);
    EXPECT_EQ(view.CurrentLevel, 3);
    EXPECT_EQ(view.m_Projection.m_CentreMode, 1) << "the level's scroll mode";
    EXPECT_DOUBLE_EQ(view.m_Projection.m_Field, 45.0) << "the field was not asked for";
    EXPECT_EQ(view.VaryLighting, 0) << "level 3 lies outside the lighting levels 0 to 2";

    // Positions stale: the same order without the grid computations; then the chart computes.
    Steps withoutGrids;
    for (const std::string& s : kLevelOrder)
        if (s.find("recompute") == std::string::npos) withoutGrids.push_back(s);
    view.VaryLighting = 0;
    Record(view);
    view.SetViewLevel(1, 1, 1, 1);
    EXPECT_EQ(Only("level"), withoutGrids);
    EXPECT_FALSE(Only("compute").empty());
    EXPECT_EQ(view.VaryLighting, 1) << "lighting follows its range whatever it was";
    EXPECT_DOUBLE_EQ(view.m_Projection.m_Field, 45.0);
    EXPECT_EQ(doc.PositionsValid, 1);
}

TEST_F(ChartNavigationTest, LevelCommandsSetTheLevelWithItsField) {
    CMapView& view = Chart();
    ASSERT_EQ(view.m_Projection.m_CentreMode, 0);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::GLevel05));
    EXPECT_EQ(view.CurrentLevel, 4);
    EXPECT_DOUBLE_EQ(view.m_Projection.m_Field, 4.0);
    EXPECT_EQ(view.m_Projection.m_CentreMode, 1);
    EXPECT_EQ(view.m_ViewHistory.GetCount(), 1);
    // The scroll mode changed, so the chart was turned north up for its new mode.
    EXPECT_NEAR(view.m_Projection.m_Rotation, view.m_Projection.NorthUpAngle(view.GetDocument().m_Observer),
                kRoundoff);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::GLevel01));
    EXPECT_EQ(view.CurrentLevel, 0);
    EXPECT_DOUBLE_EQ(view.m_Projection.m_Field, 90.0);
}

// ---- Sky background ----

TEST_F(ChartNavigationTest, TheBackgroundFollowsTheSun) {
    CMapView& view = Chart();
    ASSERT_EQ(view.CurrentLevel, 1);
    app->SkyColours = {RGBColour(0, 0, 10), RGBColour(0, 0, 20), RGBColour(0, 0, 30)};
    CSolarSystem& sky = view.GetDocument().m_SolarSystem;
    auto skyAt = [&](double sunDeg, double moonDeg, double fraction) {
        sky.m_Placements[kBodySun].altitude = sunDeg * kPi / 180.0;
        sky.m_Placements[kBodyMoon].altitude = moonDeg * kPi / 180.0;
        sky.m_Bodies[kBodyMoon].fraction = fraction;
        return view.GetSkyBackgroundColour();
    };
    EXPECT_EQ(skyAt(20, -30, 0), app->SkyColours[kSkyDay]);
    EXPECT_EQ(view.Daylight, 1);
    EXPECT_EQ(skyAt(-6, -30, 0), app->SkyColours[kSkyTwilight]);
    EXPECT_EQ(view.Daylight, 0);
    EXPECT_EQ(skyAt(-30, 10, 0.25), app->SkyColours[kSkyTwilight]);
    EXPECT_EQ(skyAt(-30, 5, 0.9), app->SkyColours[kSkyNight]);
    // The window fills its background by the rule in the configured colours only; the other modes
    // leave Daylight as it was.
    skyAt(20, -30, 0);
    EXPECT_EQ(view.BackgroundColour(kColourModeMono), QColor(Qt::white));
    sky.m_Placements[kBodySun].altitude = -1.0;
    EXPECT_EQ(view.BackgroundColour(kColourModeRed), QColor(Qt::black));
    EXPECT_EQ(view.Daylight, 1);
    EXPECT_EQ(view.BackgroundColour(kColourModeNormal), ToQColor(app->SkyColours[kSkyNight]));
    EXPECT_EQ(view.Daylight, 0);

    // At level 3 (shown 4) the rule is off: night whatever the Sun does.
    view.SetViewLevel(3, 0, 0, 1);
    EXPECT_EQ(view.VaryLighting, 0);
    EXPECT_EQ(skyAt(20, 50, 1.0), app->SkyColours[kSkyNight]);
    EXPECT_EQ(view.Daylight, 0);
}

// ---- Lock-on and centring ----

TEST_F(ChartNavigationTest, ALockFollowsThePlanetAcrossTimeStepsAndScrolls) {
    CMapView& view = Chart();
    CMapDoc& doc = view.GetDocument();
    CCommandTable& commands = app->Commands();
    EXPECT_FALSE(commands.Update(cmd::TViewUnlock));
    view.PlanetHit = kBodyMoon;
    ASSERT_TRUE(commands.Dispatch(cmd::PopupLockPlanet));
    EXPECT_EQ(view.LockOn, 1);
    EXPECT_EQ(view.LockOnKind, 1);
    EXPECT_TRUE(commands.Update(cmd::TViewUnlock));
    EXPECT_TRUE(IsChecked(cmd::TViewUnlock));

    auto onTheMoon = [&] {
        double ra = 0, dec = 0;
        doc.m_SolarSystem.GetTopocentricRADec(kBodyMoon, ra, dec);
        return AngularDistance(view.m_Projection.m_RA, view.m_Projection.m_Dec, ra, dec);
    };
    view.m_Clock.TimeUnit = kTimeUnitHours;
    ASSERT_TRUE(commands.Dispatch(cmd::TTimeForward));
    EXPECT_NEAR(onTheMoon(), 0.0, kRoundoff);
    // Scrolling moves away but keeps the lock; the next step comes back.
    ASSERT_TRUE(commands.Dispatch(cmd::GScrollRight));
    EXPECT_EQ(view.LockOn, 1);
    EXPECT_GT(onTheMoon(), 1.0 * kDeg);
    ASSERT_TRUE(commands.Dispatch(cmd::TTimeForward));
    EXPECT_NEAR(onTheMoon(), 0.0, kRoundoff);

    ASSERT_TRUE(commands.Dispatch(cmd::TViewUnlock));
    EXPECT_EQ(view.LockOn, 0);
    EXPECT_FALSE(commands.Update(cmd::TViewUnlock));
    // Kinds other than planet, comet and asteroid are not locked on.
    view.LockOnObject(2, 0, "");
    EXPECT_EQ(view.LockOn, 0);
}

TEST_F(ChartNavigationTest, CentringOnAPositionAndOnThePointOfTheObjectMenu) {
    CMapView& view = Chart();
    CMapDoc& doc = view.GetDocument();
    view.CentreOnPosition(5.0, -0.3);
    EXPECT_NEAR(view.m_Projection.m_RA, 5.0, kCentreTolerance);
    EXPECT_NEAR(view.m_Projection.m_Dec, -0.3, kCentreTolerance);
    EXPECT_EQ(view.m_ViewHistory.GetCount(), 1);
    EXPECT_TRUE(doc.m_SearchMarker.HasPosition());

    const int cx = view.m_Projection.m_CentreX, cy = view.m_Projection.m_CentreY;
    view.ObjectMenu().ClickPoint = QPoint(cx + 30, cy + 20);
    double ra = 0, dec = 0;
    view.ClientToRADec(cx + 30, cy + 20, ra, dec);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::PopupCentre));
    EXPECT_NEAR(AngularDistance(view.m_Projection.m_RA, view.m_Projection.m_Dec, ra, dec), 0.0,
                kCentreTolerance);
    EXPECT_EQ(view.m_ViewHistory.GetCount(), 2);
}

// ---- After a download ----

TEST_F(ChartNavigationTest, DownloadedCataloguesReplaceTheChartsAndEndItsLock) {
    CMapView& view = Chart(true);
    CMapDoc& doc = view.GetDocument();
    const std::string folder = MakeScratchFolder("downloaded");
    const std::string tle = folder + "/satellite.txt";
    std::ofstream(tle) << "";
    DownloadInstallers install = view.ChartDownloadInstallers();
    doc.m_Asteroids.CatalogType = 2;
    install.comets(folder + "/comet.cat");
    install.asteroids(folder + "/asteroid.cat");
    install.satellites(tle);
    EXPECT_EQ(doc.m_Comets.Catalog, folder + "/comet.cat");
    EXPECT_EQ(doc.m_Asteroids.Catalog, folder + "/asteroid.cat");
    EXPECT_EQ(doc.m_Asteroids.CatalogType, 0);
    EXPECT_EQ(doc.m_Satellites.TleFile(), tle);

    // New comets: a comet lock ends and the shown comet layer collects again; asteroids untouched.
    view.m_CometLayer.Visible = 1;
    view.m_AsteroidLayer.Visible = 1;
    view.LockOnObject(3, 0, "C/2099 A1");
    Record(view);
    view.AfterDownload(true, false);
    EXPECT_EQ(view.LockOn, 0);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), "download comets");
    EXPECT_EQ(Only("draw").size() + 1, steps.size())
        << "collected, then redrawn" << ::testing::PrintToString(steps);
    EXPECT_FALSE(Only("draw").empty());
    // An asteroid lock stays when only comets came.
    view.LockOnObject(4, 0, "Ceres");
    view.AfterDownload(true, false);
    EXPECT_EQ(view.LockOn, 1);
    // Through the command: the dialog says asteroids were installed.
    WhenModal([](QWidget* dialog) {
        auto* download = qobject_cast<CDownloadDataDlg*>(dialog);
        ASSERT_NE(download, nullptr);
        download->AsteroidsInstalled = true;
        download->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MToolsDownloadData));
    EXPECT_EQ(view.LockOn, 0);
    // Nothing shown, nothing installed: no redraw.
    view.m_CometLayer.Visible = 0;
    Record(view);
    view.AfterDownload(true, false);
    EXPECT_TRUE(steps.empty());
}

}  // namespace
