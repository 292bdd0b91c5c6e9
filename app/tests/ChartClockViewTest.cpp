// The chart's clock in a chart window, on a driven tick count and a fixed computer clock: the
// animation and real-time tick rules through the frame's timer, the busy guard, the time-step
// commands and the real-time guard, the question that leaves a running mode, the time-increment
// dialog and the time toolbar.
#include "ChartTestFixture.h"
#include "ChartTime.h"
#include "ClockHolder.h"
#include "CommandIds.h"
#include "LocationDlg.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "TimeToolBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTime>

#include <cstdio>
#include <ctime>
#include <ostream>

// Test messages show a local clock reading as 2010-06-01 10:00:00.
static void PrintTo(const LocalDateTime& t, std::ostream* os) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    *os << text;
}

namespace {

class ChartClockTest : public ChartFixtureTest {
protected:
    void SetUp() override {
        // The clocks are ours before any chart reads them.
        CChartClock::SetTickSource([this] { return now; });
        SetComputerClock([this] { return UtcMomentOf(computerClock); });
        ChartFixtureTest::SetUp();
        savedPeriod = RealTimeUpdatePeriod;
        RealTimeUpdatePeriod = 300;
    }
    void TearDown() override {
        RealTimeUpdatePeriod = savedPeriod;
        ChartFixtureTest::TearDown();
        CChartClock::SetTickSource({});
        ReleaseComputerClock();
    }

    // A chart whose clock reads 2010-06-01 10:00:00 local time, stepping by hours.
    CMapView& Chart() {
        CMapChildFrame* chart = NewChart();
        EXPECT_NE(chart, nullptr);
        CMapView& view = chart->View();
        view.GetDocument().m_Observer.SetTime(0, 0, 10, 1, 6, 2010);
        view.m_Clock.TimeUnit = kTimeUnitHours;
        view.m_Clock.TimeNumber = 1;
        view.m_Clock.TimeUpdateInterval = 10;
        return view;
    }

    static LocalDateTime Clock(CMapView& view) {
        LocalDateTime t;
        view.GetDocument().m_Observer.GetLocalTime(t.second, t.minute, t.hour, t.day, t.month, t.year);
        return t;
    }
    static int Hour(CMapView& view) { return Clock(view).hour; }

    // One clock message to the charts: the frame's 250 ms timer fires TickFreq (4) times.
    void FrameTicks() {
        for (int i = 0; i < app->TickFreq; ++i)
            Frame()->OnTimer(CMainFrame::kFrameTimer);
    }

    uint32_t now = 7000000;
    ClockDateTime computerClock{2012, 2, 14, 21, 45, 30};  // UTC, the zone of the profile's observer
    int savedPeriod = 300;
};

TEST_F(ChartClockTest, ANewChartsDeadlinesCountFromItsOpening) {
    now = 0xFFFFF000u;  // far from zero, and just before the count wraps
    CMapView& view = Chart();
    EXPECT_EQ(view.m_Clock.NextTickDeadline, 0xFFFFF000u);
    EXPECT_EQ(view.m_Clock.PreviousTickDeadline, 0xFFFFF000u);
}

TEST_F(ChartClockTest, AnimationStepsOnTheFirstTickAfterEachDeadline) {
    CMapView& view = Chart();
    const uint32_t start = now;
    // Forward animation: one step at once, then one every 10 s.
    view.SetTimeMode(kTimeModeForward);
    EXPECT_EQ(Hour(view), 11);
    EXPECT_EQ(view.m_Clock.NextTickDeadline, start + 10000);
    std::vector<uint32_t> stepped;
    int hour = Hour(view);
    for (uint32_t t = 1000; t <= 30000; t += 1000) {
        now = start + t;
        FrameTicks();
        if (Hour(view) != hour) stepped.push_back(t);
        hour = Hour(view);
    }
    EXPECT_EQ(stepped, (std::vector<uint32_t>{10000, 20000, 30000}));
    EXPECT_EQ(Hour(view), 14);
    EXPECT_EQ(Clock(view).minute, 0) << "whole hours, not 13:59:59";
    EXPECT_EQ(view.m_Clock.PreviousTickDeadline, start + 30000);

    // A minute busy: the ticks are dropped, and one step follows, not six.
    view.Busy = 1;
    for (uint32_t t = 31000; t <= 90000; t += 1000) {
        now = start + t;
        FrameTicks();
    }
    EXPECT_EQ(Hour(view), 14);
    view.Busy = 0;
    for (uint32_t t = 91000; t <= 99000; t += 1000) {
        now = start + t;
        FrameTicks();
    }
    EXPECT_EQ(Hour(view), 15);
    EXPECT_EQ(view.m_Clock.NextTickDeadline, start + 101000);

    // Backward: one step back at once and on each deadline.
    view.SetTimeMode(kTimeModeBackward);
    EXPECT_EQ(Hour(view), 14);
    now += 10000;
    FrameTicks();
    EXPECT_EQ(Hour(view), 13);
    // Stopped: nothing moves.
    view.SetTimeMode(kTimeModeFixed);
    now += 60000;
    FrameTicks();
    EXPECT_EQ(Hour(view), 13);
}

TEST_F(ChartClockTest, RealTimeFollowsTheComputerClockOnItsGrid) {
    CMapView& view = Chart();
    const uint32_t start = now;
    view.SetTimeMode(kTimeModeRealTime);
    EXPECT_EQ(Clock(view), (LocalDateTime{30, 45, 21, 14, 2, 2012})) << "the clock is read at once";
    EXPECT_EQ(view.GetDocument().ResetPending, 0) << "and the chart computed";

    // The computer's clock moves on; the chart takes it only on its deadline, and the next
    // deadline keeps to the 300 s grid although the tick came 1.5 s late.
    computerClock = {2012, 2, 14, 21, 50, 0};
    now = start + 299000;
    view.OnClockTick();
    EXPECT_EQ(Clock(view).minute, 45);
    now = start + 301500;
    view.OnClockTick();
    EXPECT_EQ(Clock(view).minute, 50);
    EXPECT_EQ(view.m_Clock.NextTickDeadline, start + 600000);
    EXPECT_EQ(view.m_Clock.PreviousTickDeadline, start + 300000);

    // A new period (the general options) counts from the last update.
    RealTimeUpdatePeriod = 60;
    view.OnRealTimePeriodChanged();
    EXPECT_EQ(view.m_Clock.NextTickDeadline, start + 360000);
    // Other modes keep their deadline.
    view.m_Clock.TimeMode = kTimeModeForward;
    const uint32_t deadline = view.m_Clock.NextTickDeadline;
    RealTimeUpdatePeriod = 120;
    view.OnRealTimePeriodChanged();
    EXPECT_EQ(view.m_Clock.NextTickDeadline, deadline);
    view.m_Clock.TimeMode = kTimeModeFixed;

    // The tick count wraps: a deadline set just before the wrap is met just after it.
    now = 0xFFFFFC00u;
    view.SetTimeMode(kTimeModeRealTime);
    RealTimeUpdatePeriod = 2;
    view.OnRealTimePeriodChanged();
    EXPECT_LT(view.m_Clock.NextTickDeadline, 0x00000400u) << "a deadline beyond the wrap";
    computerClock = {2012, 2, 14, 21, 55, 0};
    now = 0x00000400u;
    view.OnClockTick();
    EXPECT_EQ(Clock(view).minute, 55);
}

// A chart on a computer whose own time zone is not the chart's place: opened, and in real time,
// its UT is the computer's UTC to the second and its local time is the place's; the status bar's
// panes (the chart's UTC and local time, the computer clock's UT) agree.
struct PlaceCase {
    const char* name;
    const char* computerZone;  // the process's TZ, as a POSIX rule
    int observerZone;          // the profile's "Observer"/"TimeZone", minutes east of UT
    int observerDst;           // and "DST"
    ClockDateTime utc;         // the computer's clock
    const char* utcPane;       // the chart's UTC pane
    const char* localTime;     // the chart's local time of day
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class ChartClockPlace : public ChartClockTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(ChartClockPlace, TheChartsUTIsTheComputersUTC) {
    const PlaceCase& c = GetParam();
    const CProcessTimeZone zone(c.computerZone);
    WriteProfileInt("Observer", "TimeZone", c.observerZone);
    WriteProfileInt("Observer", "DST", c.observerDst);
    app->PaneTimeDate = app->PaneUTCTimeDate = app->PaneUTC = 1;
    Frame()->SetStatusIndicators();
    computerClock = c.utc;
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    CObserverDoc& observer = view.GetDocument().m_Observer;
    const auto utcOf = [&observer] {
        ClockDateTime t;
        observer.GetUTC(t.second, t.minute, t.hour, t.day, t.month, t.year);
        return t;
    };
    EXPECT_EQ(utcOf(), c.utc) << "a new chart";
    EXPECT_EQ(Clock(view).hour * 3600 + Clock(view).minute * 60 + Clock(view).second,
              QTime::fromString(c.localTime).msecsSinceStartOfDay() / 1000)
        << "the place's local time";

    // Real time, a period later: the chart follows the computer's UTC.
    view.SetTimeMode(kTimeModeRealTime);
    EXPECT_EQ(utcOf(), c.utc) << "real time";
    const std::time_t later = UtcMomentOf(c.utc) + RealTimeUpdatePeriod;
    computerClock = UtcDateTimeOf(later);
    now += static_cast<uint32_t>(RealTimeUpdatePeriod) * 1000u;
    view.OnClockTick();
    EXPECT_EQ(utcOf(), computerClock) << "real time, one period later";

    computerClock = c.utc;
    view.SetTimeToNow(1);
    Frame()->UpdateStatusPanes();
    EXPECT_EQ(Frame()->StatusPane(pane::UTCTimeDate)->text().toStdString(), c.utcPane);
    EXPECT_TRUE(Frame()->StatusPane(pane::TimeDate)->text().endsWith(QString::fromLatin1(c.localTime)))
        << Frame()->StatusPane(pane::TimeDate)->text().toStdString();
    const std::string ut = Frame()->StatusPane(pane::UTC)->text().toStdString();
    EXPECT_EQ(ut, "UT: " + std::string(c.utcPane).substr(std::string(c.utcPane).size() - 8));
    view.SetTimeMode(kTimeModeFixed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChartClockPlace,
    ::testing::Values(
        // A laptop left on UTC with a profile at Madrid (one hour east, summer time).
        PlaceCase{"utc_computer_madrid_profile",
                  "UTC0",
                  60,
                  1,
                  {2026, 6, 21, 21, 30, 15},
                  "UTC: 21 Jun 2026 21:30:15",
                  "23:30:15"},
        // A computer in New York and the default site (zone 0): late evening there, the next
        // morning at the site.
        PlaceCase{"new_york_computer_default_site",
                  "EST5EDT,M3.2.0,M11.1.0",
                  0,
                  0,
                  {2026, 1, 15, 3, 4, 5},
                  "UTC: 15 Jan 2026 03:04:05",
                  "03:04:05"},
        // A computer east of the date line (14 hours ahead) and a place 11 hours behind UT.
        PlaceCase{"east_of_the_date_line_computer_west_place",
                  "<+14>-14",
                  -660,
                  0,
                  {2026, 3, 1, 10, 0, 0},
                  "UTC: 01 Mar 2026 10:00:00",
                  "23:00:00"}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// A new place, zone or daylight saving from the location dialog. A chart in real time shows now:
// its UT is the computer's UTC at once (not a period later), read in the new zone. A stopped chart
// keeps its local clock reading, so its UT moves with the zone.
struct NewPlaceCase {
    const char* name;
    int timeMode;
    const char* zoneMinutes;  // typed into the dialog
    const char* zoneSide;     // "Ahead of UT" or "Behind UT"
    bool dst;
    const char* longitude;  // degrees west
    ClockDateTime utc;      // the chart's UTC after OK
    LocalDateTime local;    // and its local clock
};

void PrintTo(const NewPlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class ChartClockNewPlace : public ChartClockTest, public ::testing::WithParamInterface<NewPlaceCase> {};

TEST_P(ChartClockNewPlace, RealTimeKeepsNowAndFixedTimeItsLocalReading) {
    const NewPlaceCase& c = GetParam();
    // The profile's site: zone 0 without daylight saving (the computer's clock is UTC).
    WriteProfileInt("Observer", "TimeZone", 0);
    WriteProfileInt("Observer", "DST", 0);
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    CObserverDoc& observer = view.GetDocument().m_Observer;
    observer.SetTime(0, 0, 10, 1, 6, 2010);
    const uint32_t start = now;
    if (c.timeMode == kTimeModeRealTime) view.SetTimeMode(kTimeModeRealTime);
    ASSERT_EQ(view.m_Clock.TimeMode, c.timeMode);
    const uint32_t deadline = view.m_Clock.NextTickDeadline;

    // Two minutes and ten seconds later, well before the next real-time step, the user chooses
    // another place in the location dialog.
    computerClock = {2012, 2, 14, 21, 47, 40};
    now = start + 130000;
    bool shown = false;
    WhenModalOf<CLocationDlg>([&](CLocationDlg* dialog) {
        shown = true;
        const auto edit = [dialog](int id) {
            return dialog->findChild<QLineEdit*>(QString("ctl%1").arg(id));
        };
        ASSERT_TRUE(edit(IDC_ZONE_MINUTES) && edit(IDC_ZONE_DIRECTION) && edit(IDC_LON_DEGREES));
        edit(IDC_ZONE_MINUTES)->setText(c.zoneMinutes);
        edit(IDC_ZONE_DIRECTION)->setText(c.zoneSide);
        edit(IDC_LON_DEGREES)->setText(c.longitude);
        auto* dst = dialog->findChild<QCheckBox*>(QString("ctl%1").arg(IDC_DST));
        ASSERT_NE(dst, nullptr);
        dst->setChecked(c.dst);
        dialog->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TViewObserver));
    ASSERT_TRUE(shown);
    ASSERT_EQ(messages.Count(), 0u) << messages.Texts().front();

    ClockDateTime utc;
    observer.GetUTC(utc.second, utc.minute, utc.hour, utc.day, utc.month, utc.year);
    EXPECT_EQ(utc, c.utc);
    EXPECT_EQ(Clock(view), c.local);
    EXPECT_EQ(view.m_Clock.TimeMode, c.timeMode) << "the chart's time mode stays";
    EXPECT_EQ(view.m_Clock.NextTickDeadline, deadline) << "and so does its schedule";
    EXPECT_EQ(view.GetDocument().TimeValid, 1) << "the chart was computed for the new place";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChartClockNewPlace,
    ::testing::Values(
        // Sydney's zone, ten hours ahead: the next morning there, at the computer's moment.
        NewPlaceCase{"real_time_zone_ahead",
                     kTimeModeRealTime,
                     "600",
                     "Ahead of UT",
                     false,
                     "0",
                     {2012, 2, 14, 21, 47, 40},
                     {40, 47, 7, 15, 2, 2012}},
        // A place five hours behind UT, farther west.
        NewPlaceCase{"real_time_zone_behind_and_place",
                     kTimeModeRealTime,
                     "300",
                     "Behind UT",
                     false,
                     "75",
                     {2012, 2, 14, 21, 47, 40},
                     {40, 47, 16, 14, 2, 2012}},
        // Only daylight saving turned on: an hour ahead of the computer's UTC.
        NewPlaceCase{"real_time_daylight_saving",
                     kTimeModeRealTime,
                     "0",
                     "Ahead of UT",
                     true,
                     "0",
                     {2012, 2, 14, 21, 47, 40},
                     {40, 47, 22, 14, 2, 2012}},
        // A stopped chart keeps reading 10:00 on 1 June 2010 in the new zone.
        NewPlaceCase{"fixed_time_keeps_its_local_reading",
                     kTimeModeFixed,
                     "600",
                     "Ahead of UT",
                     false,
                     "0",
                     {2010, 6, 1, 0, 0, 0},
                     {0, 0, 10, 1, 6, 2010}}),
    [](const ::testing::TestParamInfo<NewPlaceCase>& info) { return std::string(info.param.name); });

TEST_F(ChartClockTest, StepCommandsAndTheirUnits) {
    CMapView& view = Chart();
    CObserverDoc& observer = view.GetDocument().m_Observer;
    CCommandTable& commands = app->Commands();
    observer.SetTime(0, 0, 12, 31, 1, 2000);
    view.m_Clock.TimeUnit = kTimeUnitMonths;
    ASSERT_TRUE(commands.Dispatch(cmd::TTimeForward));
    EXPECT_EQ(Clock(view), (LocalDateTime{0, 0, 12, 29, 2, 2000}));
    view.m_Clock.TimeNumber = 13;
    ASSERT_TRUE(commands.Dispatch(cmd::TTimeBack));
    EXPECT_EQ(Clock(view), (LocalDateTime{0, 0, 12, 29, 1, 1999}));
    EXPECT_EQ(view.GetDocument().TimeValid, 1) << "the chart was computed for the new time";

    // The mode commands switch their mode on, and off again.
    ASSERT_TRUE(commands.Dispatch(cmd::TTimeAnimateForward));
    EXPECT_EQ(view.m_Clock.TimeMode, kTimeModeForward);
    EXPECT_FALSE(commands.Update(cmd::TTimeForward)) << "stepping by hand only in fixed time";
    EXPECT_TRUE(commands.Update(cmd::TTimeStop));
    ASSERT_TRUE(commands.Dispatch(cmd::TTimeAnimateForward));
    EXPECT_EQ(view.m_Clock.TimeMode, kTimeModeFixed);
    EXPECT_FALSE(commands.Update(cmd::TTimeStop));
    ASSERT_TRUE(commands.Dispatch(cmd::TTimeAnimateBack));
    EXPECT_EQ(view.m_Clock.TimeMode, kTimeModeBackward);
    ASSERT_TRUE(commands.Dispatch(cmd::TTimeStop));
    EXPECT_EQ(view.m_Clock.TimeMode, kTimeModeFixed);

    // In real time a step by hand is refused with a message and changes nothing.
    ASSERT_TRUE(commands.Dispatch(cmd::TTimeRealTime));
    EXPECT_EQ(view.m_Clock.TimeMode, kTimeModeRealTime);
    const LocalDateTime before = Clock(view);
    EXPECT_FALSE(commands.Dispatch(cmd::TTimeForward));
    const auto* forward = view.FindHandler(cmd::TTimeForward);
    ASSERT_NE(forward, nullptr);
    (*forward)(cmd::TTimeForward);
    EXPECT_EQ(Clock(view), before);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], LoadResString(IDS_REAL_TIME_STEP));
    ASSERT_TRUE(commands.Dispatch(cmd::TTimeRealTime));
    EXPECT_EQ(view.m_Clock.TimeMode, kTimeModeFixed);
}

TEST_F(ChartClockTest, TheTimeDialogAsksToLeaveARunningMode) {
    CMapView& view = Chart();
    view.SetTimeMode(kTimeModeForward);
    // No: nothing happens, the animation goes on.
    messages.Answer(MsgAnswer::No);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TViewTime));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question);
    EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(
        messages.Texts()[0],
        "This operation is not permitted while the map\nis in \"real time\" or \"animation\" mode.\nWould "
        "you like to exit this time mode and carry\nout the selected operation?");
    EXPECT_EQ(view.m_Clock.TimeMode, kTimeModeForward);
    // Yes: fixed time, then the time dialog (cancelled here).
    messages.Answer(MsgAnswer::Yes);
    bool dialogShown = false;
    WhenModal([&](QWidget* dialog) {
        dialogShown = true;
        static_cast<QDialog*>(dialog)->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TViewTime));
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(view.m_Clock.TimeMode, kTimeModeFixed);
    // In fixed time nobody asks.
    messages.Clear();
    EXPECT_EQ(view.ConfirmLeaveTimeMode(), 1);
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(ChartClockTest, TimeIncrementDialogAndToolbar) {
    CMapView& view = Chart();
    CTimeToolBar* bar = Frame()->TimeBar;
    ASSERT_NE(bar, nullptr);
    // A number out of range keeps the dialog open; then the three values are taken.
    WhenModal([&](QWidget* dialog) {
        auto* number = dialog->findChild<QLineEdit*>("edit902");
        auto* unit = dialog->findChild<QComboBox*>("combo904");
        auto* interval = dialog->findChild<QLineEdit*>("edit905");
        ASSERT_TRUE(number && unit && interval);
        EXPECT_EQ(number->text(), "1");
        EXPECT_EQ(unit->currentIndex(), kTimeUnitHours);
        EXPECT_EQ(interval->text(), "10");
        number->setText("10001");
        static_cast<QDialog*>(dialog)->accept();
        EXPECT_TRUE(dialog->isVisible());
        number->setText("1500");
        unit->setCurrentIndex(kTimeUnitSiderealDays);
        interval->setText("20");
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TTimeSetup));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Please enter an integer between 1 and 10000.");
    EXPECT_EQ(view.m_Clock.TimeNumber, 1500);
    EXPECT_EQ(view.m_Clock.TimeUnit, kTimeUnitSiderealDays);
    EXPECT_EQ(view.m_Clock.TimeUpdateInterval, 20);
    EXPECT_EQ(GetProfileInt("AreaMap", "TimeNumber", 0), 1500);
    EXPECT_EQ(GetProfileInt("AreaMap", "TimeUnit", 0), kTimeUnitSiderealDays);
    EXPECT_EQ(GetProfileInt("AreaMap", "TimeUpdateInterval", 0), 20);
    // The toolbar shows the chart's unit and as much of the number as it can.
    EXPECT_EQ(bar->StepUnit(), kTimeUnitSiderealDays);
    EXPECT_EQ(bar->StepCount(), 999);
    EXPECT_EQ(view.m_Clock.TimeNumber, 1500) << "showing it does not change the chart's number";

    // A click on the number's arrows at 999 stores 999.
    bar->CountBox()->stepBy(1);
    EXPECT_EQ(view.m_Clock.TimeNumber, 999);
    // A number typed beyond the box's end, too.
    bar->CountBox()->setValue(1000);
    EXPECT_EQ(view.m_Clock.TimeNumber, 999);
    EXPECT_EQ(GetProfileInt("AreaMap", "TimeNumber", 0), 999);
    bar->CountBox()->stepBy(-4);
    EXPECT_EQ(view.m_Clock.TimeNumber, 995);
    // The unit list.
    emit bar->UnitBox()->activated(kTimeUnitDays);
    EXPECT_EQ(view.m_Clock.TimeUnit, kTimeUnitDays);
    EXPECT_EQ(GetProfileInt("AreaMap", "TimeUnit", 0), kTimeUnitDays);

    // Another chart with its own settings: the toolbar follows the chart that gets the focus, and
    // speaks only to the active chart.
    CMapView& second = Chart();
    second.m_Clock.TimeUnit = kTimeUnitMinutes;
    second.m_Clock.TimeNumber = 5;
    QApplication::setActiveWindow(Frame());
    second.setFocus();
    Flush();
    ASSERT_TRUE(second.hasFocus());
    EXPECT_EQ(bar->StepUnit(), kTimeUnitMinutes);
    EXPECT_EQ(bar->StepCount(), 5);
    bar->CountBox()->stepBy(1);
    EXPECT_EQ(second.m_Clock.TimeNumber, 6);
    EXPECT_EQ(view.m_Clock.TimeNumber, 995);
}

}  // namespace
