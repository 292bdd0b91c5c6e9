// The chart's telescope control: the cross-hair over the chart image, its move on the clock tick,
// auto-track, the Telescope menu and the slew step, against a real INDI server running the
// telescope simulator on 127.0.0.1 (started and stopped here). A second INDI client (the probe)
// reads and moves the simulated mount as another program would.
#include "ChartTestFixture.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "IndiTestServer.h"
#include "ProgramStrings.h"
#include "ScopeUnits.h"
#include "SearchBoxInput.h"
#include "TelescopeControl.h"
#include "TestAngles.h"

#include <erfa.h>

#include <QAction>
#include <QFocusEvent>
#include <QImage>
#include <QMenu>
#include <QTest>

#include <cmath>
#include <ctime>

namespace {

// The cross-hair's centre against where the telescope should appear: a pixel of truncation each
// way, and the simulator's tracking between the reading and the tick.
constexpr int kPixelTol = 2;
// The simulator ends a slew within this of its target (degrees).
constexpr double kArrivedDeg = 0.01;
// What normally takes a second or less may take far longer on a loaded machine; every wait returns
// as soon as its condition holds.
constexpr int kWaitMs = kTestDeadlineMs;
constexpr int kSlewWaitMs = kTestDeadlineMs;

class TelescopeControlTest : public ChartFixtureTest {
protected:
    CTelescope& Scope() { return app->Telescope; }

    static void Focus(CMapView& view, QEvent::Type type) {
        QFocusEvent event(type, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(&view, &event);
    }

    bool Enabled(int id) { return app->Commands().Update(id, true); }

    // Starts the server and points the application's telescope at it.
    bool StartServer() {
        if (!server.Start()) return false;
        TelescopeSettings settings;
        settings.host = "127.0.0.1";
        settings.port = server.Port();
        Scope().SetSettings(settings);
        Scope().Timeouts = {kWaitMs, kWaitMs, kWaitMs, kWaitMs};
        return probe.Connect(server.Port());
    }

    // Another program tells the mount where it points (right ascension and declination of date,
    // radians); returns once the application's telescope reports it.
    bool SyncMountTo(double ra, double dec) {
        probe.SendSwitch("ON_COORD_SET", "SYNC");
        probe.SendNumbers("EQUATORIAL_EOD_COORD", {{"RA", RadiansToHours(ra)}, {"DEC", dec * 180 / kPi}});
        return WaitFor(
            [&] {
                double r = 0, d = 0;
                return Scope().GetRADec(r, d) &&
                       std::fabs(std::remainder(r - ra * 180 / kPi, 360.0)) < kArrivedDeg &&
                       std::fabs(d - dec * 180 / kPi) < kArrivedDeg;
            },
            kWaitMs);
    }

    // One tick of the frame's clock, as its timer gives it to every chart.
    void Tick() { emit Frame()->clockTick(); }

    // Makes the chart's window the active one and clicks into the chart, as the user does to give
    // it the keyboard focus; false when the focus did not come.
    static bool ClickIntoChart(CMapView& view, QPoint at) {
        QWidget* window = view.window();
        if (!WaitFor([window] {
                if (QApplication::activeWindow() == window) return true;
                window->activateWindow();
                return false;
            }))
            return false;
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, at);
        return WaitFor([&view] { return view.hasFocus(); });
    }

    // Right-clicks the chart at `at` and clicks the object menu's item `text`; false when the menu
    // had no such item (it is closed then).
    bool ChooseFromObjectMenu(CMapView& view, QPoint at, const QString& text) {
        bool found = false;
        WhenPopup([&found, text](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            QAction* item = nullptr;
            if (menu)
                for (QAction* action : menu->actions())
                    if (action->text() == text) item = action;
            if (!item) {
                popup->close();
                return;
            }
            found = true;
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
        });
        QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, at);
        Flush();
        return found;
    }

    // Whether the window shows the cross-hair's lines about `at`: the chart image's pixels inverted
    // at the middle and the four ends, and left alone between the arms.
    static bool CrossHairDrawnAt(CMapView& view, QPoint at) {
        const QImage shown = view.grab().toImage();
        const QImage& image = view.ChartImage();
        auto inverted = [&](QPoint p) {
            return image.rect().contains(p) && ((shown.pixel(p) ^ image.pixel(p)) & 0xFFFFFFu) == 0xFFFFFFu;
        };
        for (QPoint onLine :
             {at, at + QPoint(0, -10), at + QPoint(0, 9), at + QPoint(-10, 0), at + QPoint(9, 0)})
            if (!inverted(onLine)) return false;
        for (QPoint offLine : {at + QPoint(3, -5), at + QPoint(-4, 6)})
            if (shown.pixel(offLine) != image.pixel(offLine)) return false;
        return true;
    }

    // Waits until the application's telescope reports a place of date (radians).
    bool MountReaches(double ra, double dec, int timeoutMs) {
        return WaitFor(
            [&] {
                double r = 0, d = 0;
                return Scope().GetRADec(r, d) && std::fabs(d - dec * 180 / kPi) < kArrivedDeg &&
                       std::fabs(std::remainder(r - ra * 180 / kPi, 360.0)) < kArrivedDeg;
            },
            timeoutMs);
    }

    CIndiTestServer server;
    CIndiProbe probe;
};

TEST_F(TelescopeControlTest, WithoutAConnection) {
    CMapView* settled = SettledChart();
    ASSERT_NE(settled, nullptr);
    CMapView& view = *settled;

    // On a screen of 96 pixels per inch the cross-hair is 20 x 20 with its lines at 10, whichever
    // widget has the focus; it is not shown while nothing is connected.
    for (QEvent::Type focus : {QEvent::FocusIn, QEvent::FocusOut}) {
        Focus(view, focus);
        EXPECT_EQ(view.CrossHairSize(), QSize(20, 20)) << focus;
        EXPECT_FALSE(view.CrossHairShown()) << focus;
    }

    EXPECT_TRUE(Enabled(cmd::MTelescopeConfigure));
    EXPECT_TRUE(Enabled(cmd::MTelescopeOpen));
    for (int id : std::initializer_list<int>{
             cmd::MTelescopeClose, cmd::MTelescopeUpdatePos, cmd::MTelescopeUpdateTime, cmd::MTelescopeSync,
             cmd::MTelescopeAutoTrack, cmd::PopupSlewPoint, cmd::PopupSlewBody, cmd::PopupSlewStar})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(app->Commands().Action(cmd::MTelescopeAutoTrack)->isChecked());

    // A slew that cannot reach the telescope: the warning, and no target.
    Scope().SetSlewTarget("Old target");
    EXPECT_EQ(view.SlewTelescope(1.0, 0.5, "Vega"), -1);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], LoadResString(IDS_TELESCOPE_COMMAND_FAILED));
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);
    char name[CTelescope::kTargetNameSize];
    Scope().GetSlewTarget(name);
    EXPECT_STREQ(name, "");

    // Sources whose catalogues give no slew position yet are not available; the clicked point and
    // a body are.
    double ra = 0, dec = 0;
    std::string target;
    for (int id : std::initializer_list<int>{cmd::PopupSlewStar, cmd::PopupSlewDeepSky, cmd::PopupSlewComet,
                                             cmd::PopupSlewAsteroid, cmd::PopupSlewTargetList,
                                             cmd::PopupSlewQuickCatalog})
        EXPECT_FALSE(view.TelescopeTarget(id, ra, dec, target)) << id;
    view.ObjectMenu().ClickPoint = QPoint(view.m_Projection.m_CentreX, view.m_Projection.m_CentreY);
    ASSERT_TRUE(view.TelescopeTarget(cmd::PopupSlewPoint, ra, dec, target));
    EXPECT_EQ(target, "user defined position");
    // The centre pixel is the chart's centre of date (tolerance: half a pixel at this field).
    const double halfPixel = view.m_Projection.m_Field / view.height() * kPi / 180;
    EXPECT_NEAR(std::remainder(ra - view.m_Projection.m_RA, 2 * kPi) * std::cos(dec), 0.0, halfPixel);
    EXPECT_NEAR(dec - view.m_Projection.m_Dec, 0.0, halfPixel);
    view.PlanetHit = 3;
    ASSERT_TRUE(view.TelescopeTarget(cmd::PopupSlewBody, ra, dec, target));
    EXPECT_EQ(target, "Sun");
}

TEST_F(TelescopeControlTest, CrossHairSlewSyncSiteAndAutoTrack) {
    const std::string missing = CIndiTestServer::MissingReason();
    if (!missing.empty()) GTEST_SKIP() << missing;
    ASSERT_TRUE(StartServer()) << "indiserver did not start";
    CMapView* settled = SettledChart();
    ASSERT_NE(settled, nullptr);
    CMapView& view = *settled;
    Focus(view, QEvent::FocusIn);
    ASSERT_EQ(view.m_Clock.TimeMode, 0);

    // Connecting shows the cross-hair and puts the chart in real time.
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MTelescopeOpen))
        << (messages.Count() ? messages.Texts().front() : "");
    ASSERT_EQ(Scope().IsConnected(), 1) << (messages.Count() ? messages.Texts().front() : "");
    EXPECT_EQ(view.m_Clock.TimeMode, 1);
    EXPECT_FALSE(Enabled(cmd::MTelescopeOpen));
    for (int id :
         std::initializer_list<int>{cmd::MTelescopeClose, cmd::MTelescopeUpdatePos, cmd::MTelescopeUpdateTime,
                                    cmd::MTelescopeAutoTrack, cmd::PopupSlewPoint})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(cmd::MTelescopeSync));  // no target yet

    // The mount points at the chart's centre: on the clock tick the cross-hair is at the centre.
    const double ra0 = view.m_Projection.m_RA, dec0 = view.m_Projection.m_Dec;
    const QPoint centre(view.m_Projection.m_CentreX, view.m_Projection.m_CentreY);
    ASSERT_TRUE(SyncMountTo(ra0, dec0));
    view.OnClockTick();
    ASSERT_TRUE(view.CrossHairShown());
    EXPECT_LE((view.CrossHairCentre() - centre).manhattanLength(), kPixelTol);

    // It is painted over the chart image, not into it: its lines invert the image's pixels under
    // them, and the window shows the image as it is elsewhere. The focus leaving the view and coming
    // back changes nothing of it.
    const QImage with = view.grab().toImage();
    const QImage without = view.ChartImage();
    const QPoint at = view.CrossHairCentre();
    Focus(view, QEvent::FocusOut);
    EXPECT_TRUE(view.CrossHairShown());
    Focus(view, QEvent::FocusIn);
    EXPECT_TRUE(view.CrossHairShown());
    EXPECT_EQ(view.CrossHairCentre(), at);
    auto inverted = [&](QPoint p) { return ((with.pixel(p) ^ without.pixel(p)) & 0xFFFFFFu) == 0xFFFFFFu; };
    for (QPoint onLine : {at, at + QPoint(0, -10), at + QPoint(0, 9), at + QPoint(-10, 0), at + QPoint(9, 0)})
        EXPECT_TRUE(inverted(onLine)) << onLine.x() << "," << onLine.y();
    for (QPoint offLine : {at + QPoint(3, -5), at + QPoint(-4, 6), at + QPoint(0, -12)})
        EXPECT_EQ(with.pixel(offLine), without.pixel(offLine)) << offLine.x() << "," << offLine.y();

    // The mount moves 3 degrees north: the cross-hair stays until the tick, then moves up (the chart
    // faces south with the zenith up), on the meridian.
    ASSERT_TRUE(SyncMountTo(ra0, dec0 + 3 * kPi / 180));
    EXPECT_EQ(view.CrossHairCentre(), at);
    view.OnClockTick();
    const QPoint moved = view.CrossHairCentre();
    EXPECT_LT(moved.y(), at.y() - 10);
    EXPECT_LE(std::abs(moved.x() - at.x()), kPixelTol);

    // Slew to a clicked point a few pixels from the centre: the mount goes there, and on the tick the
    // cross-hair lands on that pixel again (pixel -> sky of date -> INDI hours -> back).
    view.ObjectMenu().ClickPoint = centre + QPoint(0, 6);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::PopupSlewPoint));
    char name[CTelescope::kTargetNameSize];
    Scope().GetSlewTarget(name);
    EXPECT_STREQ(name, "user defined position");
    double targetRA = 0, targetDec = 0;
    std::string targetName;
    ASSERT_TRUE(view.TelescopeTarget(cmd::PopupSlewPoint, targetRA, targetDec, targetName));
    EXPECT_TRUE(probe.WaitForNumber(
        "EQUATORIAL_EOD_COORD", "DEC",
        [&](double d) { return std::fabs(d - targetDec * 180 / kPi) < kArrivedDeg; }, kSlewWaitMs));
    ASSERT_TRUE(WaitFor(
        [&] {
            double r = 0, d = 0;
            return Scope().GetRADec(r, d) && std::fabs(d - targetDec * 180 / kPi) < kArrivedDeg &&
                   std::fabs(std::remainder(r - targetRA * 180 / kPi, 360.0)) < kArrivedDeg;
        },
        kSlewWaitMs));
    view.OnClockTick();
    EXPECT_LE((view.CrossHairCentre() - view.ObjectMenu().ClickPoint).manhattanLength(), kPixelTol);

    // Sync names the target; on OK the mount is told it points there.
    EXPECT_TRUE(Enabled(cmd::MTelescopeSync));
    EXPECT_EQ(app->Commands().Action(cmd::MTelescopeSync)->text().section('\t', 0, 0),
              "&Sync on user defined position");
    ASSERT_TRUE(SyncMountTo(ra0, dec0));
    messages.Clear();
    messages.Answer(MsgAnswer::Ok);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MTelescopeSync));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Texts()[0].find("user defined position"), std::string::npos);
    EXPECT_TRUE(probe.WaitForNumber(
        "EQUATORIAL_EOD_COORD", "DEC",
        [&](double d) { return std::fabs(d - targetDec * 180 / kPi) < kArrivedDeg; }, kWaitMs));

    // The chart's site goes to the mount: INDI's longitude is east positive, its offset hours ahead of UT.
    CObserverDoc& observer = view.GetDocument().m_Observer;
    const double westDeg = observer.LongitudeHr() * 15.0;
    messages.Clear();
    messages.Answer(MsgAnswer::Yes);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MTelescopeUpdatePos));
    EXPECT_EQ(messages.Texts().at(0), LoadResString(IDS_TELESCOPE_SET_SITE));
    EXPECT_TRUE(probe.WaitForNumber(
        "GEOGRAPHIC_COORD", "LONG",
        [&](double v) { return std::fabs(v - WestLongitudeToIndi(westDeg)) < 1e-6; }, kWaitMs));
    EXPECT_TRUE(probe.WaitForText(
        "TIME_UTC", "OFFSET",
        [&](const std::string& t) {
            return std::fabs(std::stod(t) + observer.TimeDifferenceMin() / 60.0) < 1e-6;
        },
        kWaitMs));
    messages.Clear();
    messages.Answer(MsgAnswer::Yes);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MTelescopeUpdateTime));
    EXPECT_EQ(messages.Texts().at(0), LoadResString(IDS_TELESCOPE_SET_TIME));

    // Below that site's horizon (its nadir now, from ERFA's sidereal time): the warning, no target,
    // and so no sync.
    const double jd = JulianDateFromPosix(static_cast<double>(std::time(nullptr)));
    const double nadirRA = std::fmod(eraGmst82(jd, 0.0) - westDeg * kPi / 180 + 5 * kPi, 2 * kPi);
    messages.Clear();
    EXPECT_EQ(view.SlewTelescope(nadirRA, -observer.LatitudeRad(), "Nadir"), 1);
    EXPECT_EQ(messages.Texts().at(0), LoadResString(IDS_TELESCOPE_BELOW_HORIZON));
    Scope().GetSlewTarget(name);
    EXPECT_STREQ(name, "");
    EXPECT_FALSE(Enabled(cmd::MTelescopeSync));

    // Auto-track: a telescope inside the inner part of the window leaves the chart alone; one
    // outside it brings the chart's centre to itself.
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MTelescopeAutoTrack));
    EXPECT_EQ(view.AutoTrack, 1);
    EXPECT_TRUE(Enabled(cmd::MTelescopeAutoTrack));
    EXPECT_TRUE(app->Commands().Action(cmd::MTelescopeAutoTrack)->isChecked());
    ASSERT_TRUE(SyncMountTo(ra0, dec0 + 3 * kPi / 180));
    view.OnClockTick();
    EXPECT_DOUBLE_EQ(view.m_Projection.m_RA, ra0);
    // The field reaches 45 degrees from the centre to the top and bottom edges: 70 degrees south is
    // off the chart.
    const double farDec = dec0 - 70 * kPi / 180;
    ASSERT_TRUE(SyncMountTo(ra0, farDec));
    view.OnClockTick();
    EXPECT_NEAR(view.m_Projection.m_Dec, farDec, 2 * kArrivedDeg * kPi / 180);
    EXPECT_NEAR(std::remainder(view.m_Projection.m_RA - ra0, 2 * kPi) * std::cos(farDec), 0.0,
                2 * kArrivedDeg * kPi / 180);
    EXPECT_LE((view.CrossHairCentre() - QPoint(view.m_Projection.m_CentreX, view.m_Projection.m_CentreY))
                  .manhattanLength(),
              kPixelTol);

    // Closing hides the cross-hair; the chart image under it is as before.
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MTelescopeClose));
    EXPECT_EQ(Scope().IsConnected(), 0);
    EXPECT_FALSE(view.CrossHairShown());
    EXPECT_FALSE(Enabled(cmd::MTelescopeAutoTrack));
    EXPECT_FALSE(app->Commands().Action(cmd::MTelescopeAutoTrack)->isChecked());  // never checked unconnected

    // A chart already in real time stays there when the connection opens; a server that goes
    // away takes the cross-hair with it on the next tick.
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MTelescopeOpen));
    ASSERT_EQ(Scope().IsConnected(), 1);
    EXPECT_EQ(view.m_Clock.TimeMode, 1);
    view.OnClockTick();
    EXPECT_TRUE(view.CrossHairShown());
    // A chart opened while the telescope is connected starts in real time.
    CMapChildFrame* later = NewChart();
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->View().m_Clock.TimeMode, 1);
    server.Stop();
    ASSERT_TRUE(WaitFor([&] { return Scope().IsConnected() == 0; }, kWaitMs));
    view.OnClockTick();
    EXPECT_FALSE(view.CrossHairShown());
}

// The user works in the search box while the telescope slews: the chart still draws the cross-hair
// where the mount is and, with auto-track, still follows it off the chart, on the frame's ticks.
TEST_F(TelescopeControlTest, CrossHairAndAutoTrackWhileTheSearchBoxHasTheFocus) {
    const std::string missing = CIndiTestServer::MissingReason();
    if (!missing.empty()) GTEST_SKIP() << missing;
    ASSERT_TRUE(StartServer()) << "indiserver did not start";
    CMapView* settled = SettledChart();
    ASSERT_NE(settled, nullptr);
    CMapView& view = *settled;
    ASSERT_TRUE(ClickIntoChart(view, QPoint(5, 5)));

    // Connected, with auto-track on; the mount points at the chart's centre.
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MTelescopeOpen));
    ASSERT_EQ(Scope().IsConnected(), 1) << (messages.Count() ? messages.Texts().front() : "");
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MTelescopeAutoTrack));
    ASSERT_EQ(view.AutoTrack, 1);
    const double ra0 = view.m_Projection.m_RA, dec0 = view.m_Projection.m_Dec;
    const QPoint centre(view.m_Projection.m_CentreX, view.m_Projection.m_CentreY);
    ASSERT_TRUE(SyncMountTo(ra0, dec0));
    Tick();
    ASSERT_TRUE(view.CrossHairShown());
    EXPECT_LE((view.CrossHairCentre() - centre).manhattanLength(), kPixelTol);

    // A slew from the object menu to a point above the centre; while the mount moves the user
    // clicks into the search box and types.
    const QPoint above = centre - QPoint(0, 40);
    ASSERT_TRUE(ChooseFromObjectMenu(view, above, "Slew Telescope"));
    ASSERT_EQ(messages.Count(), 0u) << messages.Texts().front();
    double targetRA = 0, targetDec = 0;
    std::string targetName;
    ASSERT_TRUE(view.TelescopeTarget(cmd::PopupSlewPoint, targetRA, targetDec, targetName));
    QWidget* box = ClickIntoSearchBox(*Frame());
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, "Vega");
    ASSERT_TRUE(MountReaches(targetRA, targetDec, kSlewWaitMs));

    // The frame's tick: the cross-hair is drawn on the mount's pixel, the chart left as it is; the
    // typing stays in the box.
    Tick();
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(Frame()->SearchBar->Edit()->text(), "VEGA");  // the box takes names in capitals
    ASSERT_TRUE(view.CrossHairShown()) << "no cross-hair while the search box has the focus";
    EXPECT_LE((view.CrossHairCentre() - above).manhattanLength(), kPixelTol);
    EXPECT_TRUE(CrossHairDrawnAt(view, view.CrossHairCentre()));
    EXPECT_DOUBLE_EQ(view.m_Projection.m_Dec, dec0);

    // The mount is moved 70 degrees south, off the chart (another program syncs it there): on the
    // tick the chart centres on it, and the cross-hair is drawn at the middle.
    const double farDec = dec0 - 70 * kPi / 180;
    ASSERT_TRUE(SyncMountTo(ra0, farDec));
    Tick();
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_NEAR(view.m_Projection.m_Dec, farDec, 2 * kArrivedDeg * kPi / 180) << "auto-track stopped";
    EXPECT_NEAR(std::remainder(view.m_Projection.m_RA - ra0, 2 * kPi) * std::cos(farDec), 0.0,
                2 * kArrivedDeg * kPi / 180);
    const QPoint middle(view.m_Projection.m_CentreX, view.m_Projection.m_CentreY);
    ASSERT_TRUE(view.CrossHairShown());
    EXPECT_LE((view.CrossHairCentre() - middle).manhattanLength(), kPixelTol);
    EXPECT_TRUE(CrossHairDrawnAt(view, view.CrossHairCentre()));
    EXPECT_EQ(messages.Count(), 0u);
}

// The connection going away on its own (the INDI server killed) while two charts are open, the
// mount at rest or on its way to a target the user chose: the user is told once, whatever the
// charts' ticks do; the cross-hair goes from the chart and the menu offers Connect again; a slew
// that had not finished is said so, and Sync no longer offers its target.
class TelescopeLossTest : public TelescopeControlTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TelescopeLossTest, ALostConnectionIsSaidOnce) {
    const bool slewing = GetParam();
    const std::string missing = CIndiTestServer::MissingReason();
    if (!missing.empty()) GTEST_SKIP() << missing;
    ASSERT_TRUE(StartServer()) << "indiserver did not start";
    CMapView* settled = SettledChart();
    ASSERT_NE(settled, nullptr);
    CMapView& view = *settled;
    CMapChildFrame* other = NewChart();
    ASSERT_NE(other, nullptr);
    Focus(view, QEvent::FocusIn);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MTelescopeOpen));
    ASSERT_EQ(Scope().IsConnected(), 1) << (messages.Count() ? messages.Texts().front() : "");
    const double ra0 = view.m_Projection.m_RA, dec0 = view.m_Projection.m_Dec;
    if (slewing) {
        // The mount eight hours of right ascension away from the chart's centre (high in the south),
        // sent there: the simulator takes many seconds over it.
        ASSERT_TRUE(SyncMountTo(std::fmod(ra0 + 2 * kPi / 3, 2 * kPi), dec0));
        ASSERT_EQ(view.SlewTelescope(ra0, dec0, "Vega"), 0)
            << (messages.Count() ? messages.Texts().front() : "");
        ASSERT_TRUE(Enabled(cmd::MTelescopeSync));
    } else {
        ASSERT_TRUE(SyncMountTo(ra0, dec0));
    }
    Tick();
    ASSERT_TRUE(view.CrossHairShown());
    ASSERT_EQ(messages.Count(), 0u) << messages.Texts().front();

    server.Kill();
    ASSERT_TRUE(WaitFor(
        [&] {
            Tick();
            return Scope().IsConnected() == 0;
        },
        kWaitMs));
    Tick();
    Flush();
    Tick();

    ASSERT_EQ(messages.Count(), 1u);
    const std::string text = messages.Texts()[0];
    EXPECT_EQ(text.rfind("The connection to the telescope was lost.\nThe INDI server at 127.0.0.1:", 0), 0u)
        << text;
    EXPECT_EQ(text.find("The slew to Vega had not finished") != std::string::npos, slewing) << text;
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);
    EXPECT_FALSE(view.CrossHairShown());
    EXPECT_TRUE(Enabled(cmd::MTelescopeOpen));
    for (int id : std::initializer_list<int>{cmd::MTelescopeClose, cmd::MTelescopeSync, cmd::PopupSlewPoint})
        EXPECT_FALSE(Enabled(id)) << id;
    char name[CTelescope::kTargetNameSize];
    Scope().GetSlewTarget(name);
    EXPECT_STREQ(name, "");
}

INSTANTIATE_TEST_SUITE_P(Mount, TelescopeLossTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "DuringASlew" : "AtRest");
                         });

// Before the chart's site was sent, a slew is tested against the horizon of the site the mount
// reports (when it has been set) or else of the chart's observer. The target is picked as the user
// picks it: a right click on the chart's centre and the object menu's slew item.
struct HorizonCase {
    const char* name;
    // Whether the mount's own site is set before the chart connects: to the antipode of the chart's
    // observer, whose zenith is then 90 degrees below the mount's horizon. Else the mount has never
    // been told a site (the simulator then reports 0, 0 in the idle state).
    bool mountSiteSet;
    // The chart's centre: the zenith (+90) or the nadir (-90) of the chart's observer.
    double centreAltDeg;
};

class TelescopeHorizonTest : public TelescopeControlTest,
                             public ::testing::WithParamInterface<HorizonCase> {};

TEST_P(TelescopeHorizonTest, ASlewBelowTheMountsHorizonIsRefusedBeforeAnySiteWasSent) {
    const HorizonCase& c = GetParam();
    const std::string missing = CIndiTestServer::MissingReason();
    if (!missing.empty()) GTEST_SKIP() << missing;
    ASSERT_TRUE(StartServer()) << "indiserver did not start";
    CMapView* first = SettledChart();
    ASSERT_NE(first, nullptr);
    const CObserverDoc& observer = first->GetDocument().m_Observer;
    const double latDeg = observer.LatitudeRad() * 180 / kPi, westDeg = observer.LongitudeHr() * 15.0;
    if (c.mountSiteSet) {
        // Another program (the mount's hand box, say) connects the mount and sets its site.
        ASSERT_TRUE(probe.WaitForNumber(
            "CONNECTION", "CONNECT", [](double) { return true; }, kWaitMs));
        probe.SendSwitch("CONNECTION", "CONNECT");
        ASSERT_TRUE(probe.WaitForNumber(
            "GEOGRAPHIC_COORD", "LAT", [](double) { return true; }, kWaitMs));
        const double antipodeEast = std::fmod(WestLongitudeToIndi(westDeg) + 180.0, 360.0);
        probe.SendNumbers("GEOGRAPHIC_COORD", {{"LAT", -latDeg}, {"LONG", antipodeEast}, {"ELEV", 0.0}});
        ASSERT_TRUE(probe.WaitForNumber(
            "GEOGRAPHIC_COORD", "LONG", [&](double v) { return std::fabs(v - antipodeEast) < 1e-6; },
            kWaitMs));
    }
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MTelescopeOpen));
    ASSERT_EQ(Scope().IsConnected(), 1) << (messages.Count() ? messages.Texts().front() : "");
    ASSERT_TRUE(probe.WaitForReport("EQUATORIAL_EOD_COORD", kWaitMs));
    double mountDec = 0;
    ASSERT_TRUE(probe.WaitForNumber(
        "EQUATORIAL_EOD_COORD", "DEC", [](double) { return true; }, kWaitMs, &mountDec));

    // A chart (in real time, as the connection is open) about the zenith or the nadir.
    app->NewChart(0, c.centreAltDeg * kPi / 180, kPi, 45.0);
    auto* child = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
    ASSERT_NE(child, nullptr);
    CMapView& view = child->View();
    ASSERT_TRUE(Settle(view));
    ASSERT_EQ(view.m_Clock.TimeMode, 1);
    const QPoint centre(view.m_Projection.m_CentreX, view.m_Projection.m_CentreY);

    messages.Clear();
    Scope().SetSlewTarget("Earlier target");
    ASSERT_TRUE(ChooseFromObjectMenu(view, centre, "Slew Telescope"));
    ASSERT_EQ(messages.Count(), 1u) << "the slew was not refused";
    EXPECT_EQ(messages.Texts()[0], LoadResString(IDS_TELESCOPE_BELOW_HORIZON));
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);
    char name[CTelescope::kTargetNameSize];
    Scope().GetSlewTarget(name);
    EXPECT_STREQ(name, "");
    // The mount stays where it was: a slew sent would have turned it at once.
    double seen = mountDec;
    EXPECT_FALSE(probe.WaitForNumber(
        "EQUATORIAL_EOD_COORD", "DEC", [&](double d) { return std::fabs(d - mountDec) > kArrivedDeg; }, 1000,
        &seen))
        << "the mount moved from " << mountDec << " to " << seen;
}

INSTANTIATE_TEST_SUITE_P(Sites, TelescopeHorizonTest,
                         ::testing::Values(HorizonCase{"MountSiteSetChartZenith", true, 90.0},
                                           HorizonCase{"NoMountSiteChartNadir", false, -90.0}),
                         [](const ::testing::TestParamInfo<HorizonCase>& info) { return info.param.name; });

}  // namespace
