// CTelescope against a real INDI server running the telescope simulator on 127.0.0.1: connect,
// read the position, slew, sync, send the site and the clock, the horizon test, a lost server and
// the failures of opening. What the mount itself reports is read by a second client (the probe),
// so that the units at the edge are checked against the mount's own view.
#include "Format.h"
#include "IndiTestServer.h"
#include "MessageRecorder.h"
#include "ScopeUnits.h"
#include "Telescope.h"
#include "TestAngles.h"

#include <erfa.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cmath>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

namespace {

// The simulator reports a slew done when it is within this of the target (degrees); it tracks the
// target afterwards.
constexpr double kArrivedDeg = 0.01;
// Positions read through CTelescope against the probe's reading of the same moment (degrees).
constexpr double kSameReadingDeg = 0.01;
// Deadlines for what normally takes a second or less; generous, since a loaded machine is slow and
// every wait returns as soon as its condition holds.
constexpr int kSlewTimeoutMs = 60000;
constexpr int kAnswerTimeoutMs = 60000;

class TelescopeIndiTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = CIndiTestServer::MissingReason();
        if (!missing.empty()) GTEST_SKIP() << missing;
        ASSERT_TRUE(server.Start()) << "indiserver did not start";
        TelescopeSettings settings;
        settings.host = "127.0.0.1";
        settings.port = server.Port();
        scope.SetSettings(settings);
        scope.Timeouts = {kAnswerTimeoutMs, kAnswerTimeoutMs, kAnswerTimeoutMs, kAnswerTimeoutMs};
    }

    void TearDown() override {
        scope.CloseCommSession();
        server.Stop();
    }

    // Runs the UI thread's events until the condition holds or the time is up.
    static bool Pump(const std::function<bool()>& condition, int timeoutMs) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > timeoutMs) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    bool ProbeConnected() {
        return probe.Connect(server.Port()) &&
               probe.WaitForNumber(
                   "EQUATORIAL_EOD_COORD", "DEC", [](double) { return true; }, kAnswerTimeoutMs);
    }

    // Waits until the mount has reported where it points and our reading (degrees) is the mount's
    // (right ascension in hours), both taken from the same report: the sky turns between two
    // reports by more than the tolerance.
    bool ReadingsAgree(double& ra, double& dec, double& mountRAHours, double& mountDec) {
        if (!probe.WaitForReport("EQUATORIAL_EOD_COORD", kAnswerTimeoutMs)) return false;
        return Pump(
            [&] {
                probe.WaitForNumber(
                    "EQUATORIAL_EOD_COORD", "RA", [](double) { return true; }, 0, &mountRAHours);
                probe.WaitForNumber(
                    "EQUATORIAL_EOD_COORD", "DEC", [](double) { return true; }, 0, &mountDec);
                return scope.GetRADec(ra, dec) == 1 &&
                       std::fabs(std::remainder(ra - mountRAHours * 15.0, 360.0)) < kSameReadingDeg &&
                       std::fabs(dec - mountDec) < kSameReadingDeg;
            },
            kAnswerTimeoutMs);
    }

    CIndiTestServer server;
    CTelescope scope;
    CIndiProbe probe;
    CMessageRecorder messages;
};

TEST_F(TelescopeIndiTest, ConnectReadSlewAndSync) {
    double ra = -1, dec = -1;
    EXPECT_EQ(scope.GetRADec(ra, dec), 0);
    ASSERT_EQ(scope.OpenCommSession(), 1) << (messages.Count() ? messages.Texts().front() : "");
    EXPECT_EQ(scope.IsConnected(), 1);
    // The simulator is an equatorial mount with goto, sync, clock and site.
    EXPECT_EQ(scope.CanSlew, 1);
    EXPECT_EQ(scope.CanSync, 1);
    EXPECT_EQ(scope.CanUpdateTime, 1);
    EXPECT_EQ(scope.CanUpdatePosition, 1);
    EXPECT_EQ(scope.ReportsRADec, 1);
    EXPECT_EQ(scope.ReportsAltAz, 0);
    EXPECT_EQ(scope.GetAltAz(ra, dec), 0);

    // The position, in degrees, is the mount's (which INDI gives in hours).
    ASSERT_TRUE(ProbeConnected());
    double mountRAHours = 0, mountDec = 0;
    EXPECT_TRUE(ReadingsAgree(ra, dec, mountRAHours, mountDec))
        << ra << " " << dec << " against the mount's " << mountRAHours << " h " << mountDec;
    EXPECT_GE(ra, 0.0);
    EXPECT_LT(ra, 360.0);

    // A short slew (half a degree, so the simulator ends it within a second), given in radians.
    const double targetRA = std::fmod(ra + 0.5, 360.0), targetDec = dec > 0 ? dec - 0.5 : dec + 0.5;
    ASSERT_EQ(scope.SlewToRADec(targetRA * kDeg, targetDec * kDeg), 0);
    scope.SetSlewTarget("Target one");
    EXPECT_TRUE(probe.WaitForNumber(
        "EQUATORIAL_EOD_COORD", "DEC", [&](double d) { return std::fabs(d - targetDec) < kArrivedDeg; },
        kSlewTimeoutMs))
        << "the mount did not reach the target's declination";
    EXPECT_TRUE(probe.WaitForNumber(
        "EQUATORIAL_EOD_COORD", "RA",
        [&](double h) { return std::fabs(std::remainder(h * 15.0 - targetRA, 360.0)) < kArrivedDeg; },
        kSlewTimeoutMs))
        << "the mount did not reach the target's right ascension";
    ASSERT_TRUE(Pump(
        [&] {
            scope.GetRADec(ra, dec);
            return std::fabs(std::remainder(ra - targetRA, 360.0)) < kArrivedDeg &&
                   std::fabs(dec - targetDec) < kArrivedDeg;
        },
        kAnswerTimeoutMs));

    // Another program moves the mount's idea of where it points; Sync puts it back on the target.
    const double elsewhereHours = std::fmod(targetRA / 15.0 + 2.0, 24.0);
    probe.SendSwitch("ON_COORD_SET", "SYNC");
    probe.SendNumbers("EQUATORIAL_EOD_COORD", {{"RA", elsewhereHours}, {"DEC", 10.0}});
    ASSERT_TRUE(probe.WaitForNumber(
        "EQUATORIAL_EOD_COORD", "DEC", [](double d) { return std::fabs(d - 10.0) < kArrivedDeg; },
        kAnswerTimeoutMs));
    char name[CTelescope::kTargetNameSize];
    scope.GetSlewTarget(name);
    EXPECT_STREQ(name, "Target one");
    EXPECT_EQ(scope.Sync(), 1);
    EXPECT_TRUE(probe.WaitForNumber(
        "EQUATORIAL_EOD_COORD", "DEC", [&](double d) { return std::fabs(d - targetDec) < kArrivedDeg; },
        kAnswerTimeoutMs));
    double syncedHours = 0;
    probe.WaitForNumber(
        "EQUATORIAL_EOD_COORD", "RA", [](double) { return true; }, 0, &syncedHours);
    EXPECT_NEAR(std::remainder(syncedHours * 15.0 - targetRA, 360.0), 0.0, kArrivedDeg);
    // The mount is left ready to slew again, not to sync.
    EXPECT_TRUE(probe.WaitForNumber(
        "ON_COORD_SET", "TRACK", [](double on) { return on == 1.0; }, kAnswerTimeoutMs));

    // A failed slew clears the target, and with it what Sync would send.
    scope.SetSlewTarget("");
    scope.GetSlewTarget(name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(scope.Sync(), 0);
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(TelescopeIndiTest, SiteClockAndHorizon) {
    ASSERT_EQ(scope.OpenCommSession(), 1);
    ASSERT_TRUE(ProbeConnected());

    // 40.5 N, 75.25 W, US Eastern standard time (UT = local + 300 min): INDI wants 284.75 E and -5 h.
    EXPECT_EQ(scope.UpdatePosition(40.5, 75.25, 300), 1);
    EXPECT_TRUE(probe.WaitForNumber(
        "GEOGRAPHIC_COORD", "LONG", [](double v) { return std::fabs(v - 284.75) < 1e-6; }, kAnswerTimeoutMs));
    EXPECT_TRUE(probe.WaitForNumber(
        "GEOGRAPHIC_COORD", "LAT", [](double v) { return std::fabs(v - 40.5) < 1e-6; }, kAnswerTimeoutMs));
    std::string offset;
    EXPECT_TRUE(probe.WaitForText(
        "TIME_UTC", "OFFSET", [](const std::string& t) { return std::fabs(std::stod(t) + 5.0) < 1e-6; },
        kAnswerTimeoutMs, &offset))
        << offset;

    // The clock: the computer's UT, with the site's zone, read while the call ran.
    const std::time_t before = std::time(nullptr);
    EXPECT_EQ(scope.UpdateTime(), 1);
    const std::time_t after = std::time(nullptr);
    std::string utc;
    EXPECT_TRUE(probe.WaitForText(
        "TIME_UTC", "UTC",
        [&](const std::string& t) {
            for (std::time_t second = before; second <= after; ++second)
                if (t == FormatIndiUtc(second)) return true;
            return false;
        },
        kAnswerTimeoutMs, &utc))
        << utc;

    // The horizon of that site: the nadir is refused with 1 and the mount does not move; a place
    // at the zenith is slewed to. Zenith right ascension = local mean sidereal time (ERFA).
    const double jd = JulianDateFromPosix(static_cast<double>(std::time(nullptr)));
    const double zenithRA = std::fmod(eraGmst82(jd, 0.0) - 75.25 * kDeg + 4.0 * kPi, 2.0 * kPi);
    double ra = 0, dec = 0, mountRAHours = 0, mountDec = 0;
    ASSERT_TRUE(ReadingsAgree(ra, dec, mountRAHours, mountDec));
    EXPECT_EQ(scope.SlewToRADec(std::fmod(zenithRA + kPi, 2.0 * kPi), -40.5 * kDeg), 1);
    EXPECT_FALSE(probe.WaitForNumber(
        "EQUATORIAL_EOD_COORD", "DEC", [&](double d) { return std::fabs(d - dec) > kArrivedDeg; }, 300,
        &mountDec))
        << "the mount moved to " << mountDec;
    EXPECT_EQ(scope.SlewToRADec(zenithRA, 40.5 * kDeg), 0);
    EXPECT_EQ(messages.Count(), 0u);
}

// Before any site is sent, the horizon test takes the site the mount reports: here set by another
// program (the mount's hand box, say) before we connect.
TEST_F(TelescopeIndiTest, TheMountsOwnSiteBeforeAnyIsSent) {
    // The server passes a command on only once the driver has defined the property.
    ASSERT_TRUE(probe.Connect(server.Port()));
    ASSERT_TRUE(probe.WaitForNumber(
        "CONNECTION", "CONNECT", [](double) { return true; }, kAnswerTimeoutMs));
    probe.SendSwitch("CONNECTION", "CONNECT");
    ASSERT_TRUE(probe.WaitForNumber(
        "GEOGRAPHIC_COORD", "LAT", [](double) { return true; }, kAnswerTimeoutMs));
    // 33.9 S, 18.4 E.
    probe.SendNumbers("GEOGRAPHIC_COORD", {{"LAT", -33.9}, {"LONG", 18.4}, {"ELEV", 0.0}});
    ASSERT_TRUE(probe.WaitForNumber(
        "GEOGRAPHIC_COORD", "LONG", [](double v) { return std::fabs(v - 18.4) < 1e-6; }, kAnswerTimeoutMs));
    ASSERT_EQ(scope.OpenCommSession(), 1);

    // Its nadir is refused and the mount does not move; its zenith is slewed to. Zenith right
    // ascension = local mean sidereal time (ERFA).
    const double jd = JulianDateFromPosix(static_cast<double>(std::time(nullptr)));
    const double zenithRA = std::fmod(eraGmst82(jd, 0.0) + 18.4 * kDeg + 4.0 * kPi, 2.0 * kPi);
    double ra = 0, dec = 0, mountRAHours = 0, mountDec = 0;
    ASSERT_TRUE(ReadingsAgree(ra, dec, mountRAHours, mountDec));
    EXPECT_EQ(scope.SlewToRADec(std::fmod(zenithRA + kPi, 2.0 * kPi), 33.9 * kDeg), 1);
    EXPECT_FALSE(probe.WaitForNumber(
        "EQUATORIAL_EOD_COORD", "DEC", [&](double d) { return std::fabs(d - dec) > kArrivedDeg; }, 1000,
        &mountDec))
        << "the mount moved to " << mountDec;
    EXPECT_EQ(scope.SlewToRADec(zenithRA, -33.9 * kDeg), 0);
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(TelescopeIndiTest, ParkedMountRefusesASlewWithAMessage) {
    ASSERT_EQ(scope.OpenCommSession(), 1);
    ASSERT_TRUE(ProbeConnected());
    probe.SendSwitch("TELESCOPE_PARK", "PARK");
    ASSERT_TRUE(probe.WaitForNumber(
        "TELESCOPE_PARK", "PARK", [](double on) { return on == 1.0; }, kSlewTimeoutMs));
    // Our client hears of the park on its own connection, maybe later than the probe did.
    ASSERT_TRUE(Pump([&] { return scope.IsParked(); }, kAnswerTimeoutMs));
    double ra = 0, dec = 0;
    ASSERT_EQ(scope.GetRADec(ra, dec), 1);
    EXPECT_EQ(scope.SlewToRADec(ra * kDeg, (dec > 0 ? dec - 1 : dec + 1) * kDeg), 2);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);
}

TEST_F(TelescopeIndiTest, ALostServerIsHandedToTheUiThreadAndSaidOnce) {
    ASSERT_EQ(scope.OpenCommSession(), 1);
    server.Stop();
    // The flags and the connection change on the UI thread, when its events run.
    ASSERT_TRUE(Pump([&] { return scope.IsConnected() == 0; }, kAnswerTimeoutMs));
    EXPECT_EQ(scope.CanSlew, 0);
    EXPECT_EQ(scope.ReportsRADec, 0);
    double ra = 0, dec = 0;
    EXPECT_EQ(scope.GetRADec(ra, dec), 0);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "The connection to the telescope was lost.\nThe INDI server at 127.0.0.1:" +
                  std::to_string(server.Port()) + " no longer answers.");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);
    // Once: a slew now fails as any slew without a connection does (its caller says so).
    QCoreApplication::processEvents();
    EXPECT_EQ(scope.SlewToRADec(1.0, 0.5), -1);
    EXPECT_EQ(messages.Count(), 1u);

    // Opening again finds no server and says so.
    EXPECT_EQ(scope.OpenCommSession(), 0);
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_NE(messages.Texts()[1].find("127.0.0.1:" + std::to_string(server.Port())), std::string::npos);
    EXPECT_EQ(scope.IsConnected(), 0);
}

// The connection going away on its own, in the ways a night at the telescope ends it: the user is
// told once, with the server, and whether the mount was still on its way to a target (whose name,
// no longer a place the mount is known to point at, is dropped so that Sync cannot use it).
struct LossCase {
    const char* name;
    bool killServer;     // else another program disconnects the mount
    bool slewUnderway;   // a long slew has just started
    bool noticedBySlew;  // a slew is asked for before the UI thread has heard of the loss
    const char* reason;  // the message's second line ("%s": the server's address)
    const char* slew;    // its third, "" for none
};

void PrintTo(const LossCase& c, std::ostream* os) {
    *os << c.name;
}

class TelescopeLoss : public TelescopeIndiTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(TelescopeLoss, IsSaidOnce) {
    const LossCase& c = GetParam();
    ASSERT_EQ(scope.OpenCommSession(), 1);
    ASSERT_TRUE(ProbeConnected());
    double ra = 0, dec = 0;
    ASSERT_TRUE(Pump([&] { return scope.GetRADec(ra, dec) == 1; }, kAnswerTimeoutMs));
    scope.SetSlewTarget("Earlier target");
    if (c.slewUnderway) {
        // A third of the sky away: the simulator takes many seconds over it.
        ASSERT_EQ(
            scope.SlewToRADec(std::fmod(ra + 120.0, 360.0) * kDeg, (dec > 0 ? dec - 60 : dec + 60) * kDeg),
            0);
        scope.SetSlewTarget("M 31");
    }

    if (c.killServer) {
        server.Kill();
    } else {
        probe.SendSwitch("CONNECTION", "DISCONNECT");
    }
    if (c.noticedBySlew) {
        // The link knows (the position is gone with the server) before the UI thread does.
        QElapsedTimer timer;
        timer.start();
        while (scope.GetRADec(ra, dec) == 1 && timer.elapsed() < kAnswerTimeoutMs)
            QThread::msleep(10);
        ASSERT_EQ(scope.GetRADec(ra, dec), 0);
        ASSERT_EQ(scope.IsConnected(), 1);
        EXPECT_EQ(scope.SlewToRADec(1.0, 0.5), 2) << "the loss, said here";
        EXPECT_EQ(scope.IsConnected(), 0);
    }
    ASSERT_TRUE(Pump([&] { return scope.IsConnected() == 0; }, kAnswerTimeoutMs));
    QCoreApplication::processEvents();

    ASSERT_EQ(messages.Count(), 1u);
    std::string expected = "The connection to the telescope was lost.\n" +
                           StrFormat(c.reason, ("127.0.0.1:" + std::to_string(server.Port())).c_str());
    if (*c.slew) expected += std::string("\n") + c.slew;
    EXPECT_EQ(messages.Texts()[0], expected);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);
    char name[CTelescope::kTargetNameSize];
    scope.GetSlewTarget(name);
    EXPECT_STREQ(name, c.slewUnderway ? "" : "Earlier target");
    EXPECT_EQ(scope.CanSlew, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TelescopeLoss,
    ::testing::Values(
        LossCase{"server_killed", true, false, false, "The INDI server at %s no longer answers.", ""},
        LossCase{"server_killed_during_a_slew", true, true, false, "The INDI server at %s no longer answers.",
                 "The slew to M 31 had not finished: check where it points before you use it again."},
        LossCase{"server_killed_found_by_a_slew", true, false, true,
                 "The INDI server at %s no longer answers.", ""},
        LossCase{"mount_disconnected_by_another_program", false, false, false,
                 "The telescope \"Telescope Simulator\" was disconnected from the INDI server at %s.", ""},
        LossCase{"mount_disconnected_during_a_slew", false, true, false,
                 "The telescope \"Telescope Simulator\" was disconnected from the INDI server at %s.",
                 "The slew to M 31 had not finished: check where it points before you use it again."}),
    [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

TEST_F(TelescopeIndiTest, ANamedDeviceThatIsNotThereIsReported) {
    TelescopeSettings settings = scope.Settings();
    settings.device = "No Such Mount";
    scope.SetSettings(settings);
    scope.Timeouts.deviceMs = 300;
    EXPECT_EQ(scope.OpenCommSession(), 0);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Texts()[0].find("\"No Such Mount\""), std::string::npos) << messages.Texts()[0];
    EXPECT_EQ(scope.IsConnected(), 0);

    // The simulator by its name connects.
    scope.Timeouts.deviceMs = kAnswerTimeoutMs;
    settings.device = CIndiTestServer::kDevice;
    scope.SetSettings(settings);
    EXPECT_EQ(scope.OpenCommSession(), 1);
    // Closing leaves the server: nothing can be read any more.
    scope.CloseCommSession();
    double ra = 0, dec = 0;
    EXPECT_EQ(scope.IsConnected(), 0);
    EXPECT_EQ(scope.GetRADec(ra, dec), 0);
    EXPECT_EQ(scope.CanSlew, 0);
}

}  // namespace
