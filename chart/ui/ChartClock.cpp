/*
 * Drives the time shown by a chart, which stands still, follows the computer's clock or is
 * animated forward or backward. OnTick passes the current tick count and the two deadlines to
 * ClockTick, then sets the time to now or steps it as the answer says. The commands and the
 * toolbar change the same mode and step fields that the ticks read. The time itself is kept in the
 * observer document, so a change is written there first and the chart is recomputed afterwards.
 * The mode and step settings are kept in the profile between runs.
 */
#include "ChartClock.h"

#include "ChartHost.h"
#include "ChartTime.h"
#include "CommandIds.h"
#include "MessageBox.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "StringTable.h"
#include "TimeIncrementDlg.h"

#include <QWidget>

#include <chrono>
#include <utility>

namespace {

constexpr const char* kSection = "AreaMap";

// One source shared by all clocks, created on first use. While it is empty, TickCountMs reads the
// steady clock.
std::function<uint32_t()>& TickSource() {
    static std::function<uint32_t()> source;
    return source;
}

}  // namespace

CChartClock::CChartClock(CChartHost& chart, QWidget& view, const int& realTimePeriod)
    : m_Chart(chart), m_View(view), m_RealTimePeriod(realTimePeriod) {
    // A chart's deadlines count from its opening.
    NextTickDeadline = PreviousTickDeadline = TickCountMs();
}

uint32_t CChartClock::TickCountMs() {
    if (const auto& source = TickSource()) return source();
    // A monotonic clock (never set back with the wall clock), as a wrapping 32-bit count.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The count wraps after 2^32 ms, about 49.7 days, and the deadlines wrap with it: 4294967000
    // plus 1000 ms is 704. A deadline therefore cannot be judged by a plain less-than comparison.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void CChartClock::SetTickSource(std::function<uint32_t()> source) {
    TickSource() = std::move(source);
}

// ---- Modes and the tick ----

void CChartClock::SetTimeMode(int mode) {
    // Must come before the steps below: StepForward refuses to work in real-time mode, so a switch
    // from real time to forward animation would show its error message if the old mode were still
    // set.
    TimeMode = mode;
    const uint32_t now = TickCountMs();
    switch (mode) {
        case kTimeModeRealTime:
            // The grid of real-time updates starts now.
            PreviousTickDeadline = now;
            NextTickDeadline = now + static_cast<uint32_t>(m_RealTimePeriod) * 1000u;
            SetTimeToNow(1);
            break;
        case kTimeModeForward:
            // The interval is in seconds and the deadline in milliseconds. It counts from `now`,
            // read before the first step, so the time spent on recomputing that step is part of
            // the interval.
            NextTickDeadline = now + static_cast<uint32_t>(TimeUpdateInterval) * 1000u;
            StepForward();
            break;
        case kTimeModeBackward:
            NextTickDeadline = now + static_cast<uint32_t>(TimeUpdateInterval) * 1000u;
            StepBack();
            break;
        // Stopping leaves the deadlines as they are; OnTick returns before using them in fixed
        // mode, and switching on another mode sets the next one anew.
        default:
            break;
    }
}

void CChartClock::OnTick() {
    if (TimeMode == kTimeModeFixed) return;
    switch (ClockTick(TimeMode, TickCountMs(), NextTickDeadline, PreviousTickDeadline, m_RealTimePeriod,
                      TimeUpdateInterval)) {
        case ClockTickAction::SetTimeToNow:
            SetTimeToNow(1);
            break;
        case ClockTickAction::StepForward:
            StepForward();
            break;
        case ClockTickAction::StepBack:
            StepBack();
            break;
        case ClockTickAction::None:
            break;
    }
}

void CChartClock::OnRealTimePeriodChanged() {
    // The new period is laid from the last grid point, not from the present: with that point at
    // 10000 and a period of 5 s the next deadline is 15000, even if that has already gone by. In
    // the animation modes the deadline belongs to TimeUpdateInterval and must not be overwritten.
    if (TimeMode == kTimeModeRealTime)
        NextTickDeadline = PreviousTickDeadline + static_cast<uint32_t>(m_RealTimePeriod) * 1000u;
}

// With `recompute` 0 the chart is only marked stale, and recomputing it is left to the caller.
void CChartClock::SetTimeToNow(int recompute) {
    m_Chart.Observer().TimeIsNow();
    // A clock set to now starts the chart afresh.
    m_Chart.MarkStale(CChartHost::Change::Time, true);
    if (recompute) m_Chart.Recompute(CChartHost::Change::Time);
}

void CChartClock::StepTime(int direction, int count) {
    CObserverDoc& observer = m_Chart.Observer();
    const LocalDateTime t =
        StepLocalTime(observer.JulianDate(), observer.TimeDifference(), TimeUnit, direction, count);
    observer.SetTime(t.second, t.minute, t.hour, t.day, t.month, t.year);
    m_Chart.Recompute(CChartHost::Change::Time);
    // repaint() draws at once, where update() would let Qt merge several requests, so each step
    // reaches the screen before the next one.
    m_View.repaint();
}

void CChartClock::SetLocalTime(double jdLocal) {
    int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
    // The calendar fields are whole numbers, so fractions of a second in jdLocal are not carried
    // over.
    CObserverDoc::CalendarDate(jdLocal, second, minute, hour, day, month, year);
    m_Chart.Observer().SetTime(second, minute, hour, day, month, year);
    m_Chart.Recompute(CChartHost::Change::Time);
}

void CChartClock::SetChartTime(double jd, CChartHost::TimeScale scale) {
    CObserverDoc& observer = m_Chart.Observer();
    // The two conversions chain: dynamical time first loses Delta T, given in seconds, and then
    // goes through the step from universal to local time as well. TimeDifference is in days,
    // universal minus local, so 0.25 turns 18:00 UT into 12:00 local. A local time passes through
    // unchanged.
    if (scale == CChartHost::TimeScale::Dynamical) jd = jd - observer.DeltaT(jd) / 86400.0;
    if (scale != CChartHost::TimeScale::Local) jd = jd - observer.TimeDifference();
    // A running clock would replace the requested time at a later tick, so it is stopped first.
    if (TimeMode != kTimeModeFixed) SetTimeMode(kTimeModeFixed);
    SetLocalTime(jd);
}

// Returns 1 when the caller may go on, either because the clock already stands still or because
// the user agreed to stop it. After any other answer the mode keeps running and the caller must
// give up.
int CChartClock::ConfirmLeaveTimeMode() {
    if (TimeMode == kTimeModeFixed) return 1;
    const MsgAnswer answer = ShowMessage(
        "This operation is not permitted while the map\nis in \"real time\" or \"animation\" mode.\nWould "
        "you "
        "like to exit this time mode and carry\nout the selected operation?",
        MsgIcon::Question, MsgButtons::YesNo);
    if (answer != MsgAnswer::Yes) return 0;
    TimeMode = kTimeModeFixed;
    return 1;
}

// ---- Commands ----

void CChartClock::StepForward() {
    if (TimeMode == kTimeModeRealTime) {
        ShowMessage(LoadResString(IDS_REAL_TIME_STEP), MsgIcon::Error);
        return;
    }
    StepTime(+1, TimeNumber);
}

void CChartClock::StepBack() {
    StepTime(-1, TimeNumber);
}

void CChartClock::OnTimeSetup() {
    CTimeIncrementDlg dlg(m_Chart.DialogParent());
    dlg.TimeNumber = TimeNumber;
    dlg.TimeUnit = TimeUnit;
    dlg.TimeUpdateInterval = TimeUpdateInterval;
    // The dialog works on copies, so cancelling it leaves the step settings untouched.
    if (dlg.exec() != QDialog::Accepted) return;
    TimeNumber = dlg.TimeNumber;
    TimeUnit = dlg.TimeUnit;
    TimeUpdateInterval = dlg.TimeUpdateInterval;
    if (StepChanged) StepChanged();
}

void CChartClock::OnViewTime() {
    // Asked before the dialog opens, so cancelling the dialog afterwards still leaves the clock
    // stopped.
    if (!ConfirmLeaveTimeMode()) return;
    if (!m_Chart.Observer().TimeDlg(m_Chart.DialogParent())) return;
    m_Chart.Recompute(CChartHost::Change::Time);
}

void CChartClock::OnViewObserver() {
    if (!m_Chart.Observer().LocationDlg(m_Chart.DialogParent())) return;
    // The dialog keeps the local clock reading, which for a stopped chart is the time it shows. A
    // chart in real time shows now: the computer's UTC, read in the new zone at once rather than
    // hours off until the next real-time step. Its schedule of steps stays as it was.
    if (TimeMode == kTimeModeRealTime) {
        SetTimeToNow(1);
        return;
    }
    m_Chart.Recompute(CChartHost::Change::Time);
}

// The handlers capture `this`, so the clock must live as long as the commands can be called.
void CChartClock::RegisterCommands() {
    CCommandTarget& commands = m_Chart.Commands();
    CProgramHost* program = &m_Chart.Program();
    auto keyText = [program](CCmdUI& ui) { program->UpdateMenuText(ui); };
    // Each mode command switches its mode on, or off again when it is the mode already.
    const struct {
        int id, mode;
    } modeCommands[] = {{cmd::TTimeRealTime, kTimeModeRealTime},
                        {cmd::TTimeAnimateForward, kTimeModeForward},
                        {cmd::TTimeAnimateBack, kTimeModeBackward}};
    for (const auto& c : modeCommands) {
        // A copy for the lambdas to capture by value, as the table and the loop's reference are
        // gone when a command runs.
        const int mode = c.mode;
        commands.OnCommand(c.id,
                           [this, mode](int) { SetTimeMode(TimeMode == mode ? kTimeModeFixed : mode); });
        commands.OnUpdate(c.id, [this, mode, keyText](CCmdUI& ui) {
            keyText(ui);
            ui.SetCheck(TimeMode == mode);
        });
    }
    commands.OnCommand(cmd::TTimeStop, [this](int) { SetTimeMode(kTimeModeFixed); });
    commands.OnUpdate(cmd::TTimeStop, [this, keyText](CCmdUI& ui) {
        keyText(ui);
        ui.Enable(TimeMode != kTimeModeFixed);
    });
    commands.OnCommand(cmd::TTimeForward, [this](int) { StepForward(); });
    commands.OnCommand(cmd::TTimeBack, [this](int) { StepBack(); });
    for (int id : {cmd::TTimeForward, cmd::TTimeBack})
        commands.OnUpdate(id, [this, keyText](CCmdUI& ui) {
            keyText(ui);
            // Single steps by hand are offered only while the clock stands still; otherwise they
            // would mix with the clock's own changes.
            ui.Enable(TimeMode == kTimeModeFixed);
        });
    AddChartCommand(m_Chart, cmd::TTimeSetup, [this](int) { OnTimeSetup(); });
    AddChartCommand(m_Chart, cmd::TViewTime, [this](int) { OnViewTime(); });
    AddChartCommand(m_Chart, cmd::TViewObserver, [this](int) { OnViewObserver(); });
}

// ---- The time toolbar and the saved settings ----

void CChartClock::SetStepUnit(int unit) {
    // An index outside 0 to kTimeUnitCount - 1 is ignored, and neither the field nor the profile
    // changes.
    if (unit < 0 || unit >= kTimeUnitCount) return;
    TimeUnit = unit;
    WriteProfileInt(kSection, "TimeUnit", TimeUnit);
}

void CChartClock::SetStepCount(int number) {
    // Unlike a bad unit, a count out of range is brought into range, and the corrected value is
    // the one stored.
    TimeNumber = ClampToolbarTimeNumber(number);
    WriteProfileInt(kSection, "TimeNumber", TimeNumber);
}

void CChartClock::ReadSettings() {
    // The mode is assigned directly and not through SetTimeMode, so reading the settings neither
    // moves the observer's time nor resets the deadlines. The current values serve as defaults for
    // missing entries.
    TimeMode = GetProfileInt(kSection, "TimeMode", TimeMode);
    TimeUnit = GetProfileInt(kSection, "TimeUnit", TimeUnit);
    TimeNumber = GetProfileInt(kSection, "TimeNumber", TimeNumber);
    TimeUpdateInterval = GetProfileInt(kSection, "TimeUpdateInterval", TimeUpdateInterval);
}

// The key names must match those in ReadSettings, or a setting would fall back to its default at
// the next start.
void CChartClock::SaveSettings() const {
    WriteProfileInt(kSection, "TimeMode", TimeMode);
    WriteProfileInt(kSection, "TimeUnit", TimeUnit);
    WriteProfileInt(kSection, "TimeNumber", TimeNumber);
    WriteProfileInt(kSection, "TimeUpdateInterval", TimeUpdateInterval);
}
