// The chart's clock: time modes, the clock tick, time steps, setting the time to now, the guard
// that asks to leave a running mode, the time commands, the time-increment dialog and the time
// toolbar.
#include "ChartProgram.h"
#include "ChartTime.h"
#include "CommandIds.h"
#include "MapDoc.h"
#include "MapView.h"
#include "MessageBox.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "TimeIncrementDlg.h"
#include "TimeToolBar.h"

#include <chrono>

namespace {

std::function<uint32_t()>& TickSource() {
    static std::function<uint32_t()> source;
    return source;
}

}  // namespace

uint32_t CMapView::TickCountMs() {
    if (const auto& source = TickSource()) return source();
    // A monotonic clock (never set back with the wall clock), as a wrapping 32-bit count.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void CMapView::SetTickSource(std::function<uint32_t()> source) {
    TickSource() = std::move(source);
}

// ---- Modes and the tick ----

void CMapView::SetTimeMode(int mode) {
    TimeMode = mode;
    const uint32_t now = TickCountMs();
    switch (mode) {
        case kTimeModeRealTime:
            // The grid of real-time updates starts now.
            PreviousTickDeadline = now;
            NextTickDeadline = now + static_cast<uint32_t>(RealTimeUpdatePeriod) * 1000u;
            SetTimeToNow(1);
            break;
        case kTimeModeForward:
            NextTickDeadline = now + static_cast<uint32_t>(TimeUpdateInterval) * 1000u;
            OnTimeForward();
            break;
        case kTimeModeBackward:
            NextTickDeadline = now + static_cast<uint32_t>(TimeUpdateInterval) * 1000u;
            OnTimeBack();
            break;
        default:
            break;
    }
}

void CMapView::OnClockTick() {
    ++m_ClockTicks;
    // A tick that comes while the chart computes (inside a message box's or a dialog's loop) is
    // dropped; the deadline makes a late tick catch up with one step.
    if (Busy) return;
    // The telescope's cross-hair follows the telescope on every tick, whatever the time mode.
    OnTelescopeTick();
    if (TimeMode == kTimeModeFixed) return;
    switch (ClockTick(TimeMode, TickCountMs(), NextTickDeadline, PreviousTickDeadline, RealTimeUpdatePeriod,
                      TimeUpdateInterval)) {
        case ClockTickAction::SetTimeToNow:
            SetTimeToNow(1);
            break;
        case ClockTickAction::StepForward:
            OnTimeForward();
            break;
        case ClockTickAction::StepBack:
            OnTimeBack();
            break;
        case ClockTickAction::None:
            break;
    }
}

void CMapView::OnRealTimePeriodChanged() {
    if (TimeMode == kTimeModeRealTime)
        NextTickDeadline = PreviousTickDeadline + static_cast<uint32_t>(RealTimeUpdatePeriod) * 1000u;
}

void CMapView::SetTimeToNow(int recompute) {
    CMapDoc& doc = m_Doc;
    doc.m_Observer.TimeIsNow();
    doc.ResetPending = 1;
    doc.TimeValid = doc.PositionsValid = 0;
    if (recompute) RecomputeMap(1, 1);
}

void CMapView::StepTime(int direction, int count) {
    CMapDoc& doc = m_Doc;
    CObserverDoc& observer = doc.m_Observer;
    const LocalDateTime t =
        StepLocalTime(observer.JulianDate(), observer.TimeDifference(), TimeUnit, direction, count);
    observer.SetTime(t.second, t.minute, t.hour, t.day, t.month, t.year);
    doc.TimeValid = doc.PositionsValid = 0;
    RecomputeMap(1, 1);
    repaint();
}

int CMapView::ConfirmLeaveTimeMode() {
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

void CMapView::OnTimeForward() {
    if (TimeMode == kTimeModeRealTime) {
        ShowMessage(LoadResString(IDS_REAL_TIME_STEP), MsgIcon::Error);
        return;
    }
    StepTime(+1, TimeNumber);
}

void CMapView::OnTimeBack() {
    StepTime(-1, TimeNumber);
}

void CMapView::OnTimeSetup() {
    CTimeIncrementDlg dlg(window());
    dlg.TimeNumber = TimeNumber;
    dlg.TimeUnit = TimeUnit;
    dlg.TimeUpdateInterval = TimeUpdateInterval;
    if (dlg.exec() != QDialog::Accepted) return;
    TimeNumber = dlg.TimeNumber;
    TimeUnit = dlg.TimeUnit;
    TimeUpdateInterval = dlg.TimeUpdateInterval;
    UpdateTimeToolBar();
}

void CMapView::OnViewTime() {
    if (!ConfirmLeaveTimeMode()) return;
    CMapDoc& doc = m_Doc;
    if (!doc.m_Observer.TimeDlg(window())) return;
    doc.TimeValid = doc.PositionsValid = 0;
    RecomputeMap(1, 1);
}

void CMapView::OnViewObserver() {
    CMapDoc& doc = m_Doc;
    if (!doc.m_Observer.LocationDlg(window())) return;
    doc.TimeValid = doc.PositionsValid = 0;
    RecomputeMap(1, 1);
}

void CMapView::RegisterTimeCommands() {
    auto keyText = [this](CCmdUI& ui) { KeyText(ui); };
    // Each mode command switches its mode on, or off again when it is the mode already.
    const struct {
        int id, mode;
    } modeCommands[] = {{cmd::TTimeRealTime, kTimeModeRealTime},
                        {cmd::TTimeAnimateForward, kTimeModeForward},
                        {cmd::TTimeAnimateBack, kTimeModeBackward}};
    for (const auto& c : modeCommands) {
        const int mode = c.mode;
        OnCommand(c.id, [this, mode](int) { SetTimeMode(TimeMode == mode ? kTimeModeFixed : mode); });
        OnUpdate(c.id, [this, mode, keyText](CCmdUI& ui) {
            keyText(ui);
            ui.SetCheck(TimeMode == mode);
        });
    }
    OnCommand(cmd::TTimeStop, [this](int) { SetTimeMode(kTimeModeFixed); });
    OnUpdate(cmd::TTimeStop, [this, keyText](CCmdUI& ui) {
        keyText(ui);
        ui.Enable(TimeMode != kTimeModeFixed);
    });
    OnCommand(cmd::TTimeForward, [this](int) { OnTimeForward(); });
    OnCommand(cmd::TTimeBack, [this](int) { OnTimeBack(); });
    for (int id : {cmd::TTimeForward, cmd::TTimeBack})
        OnUpdate(id, [this, keyText](CCmdUI& ui) {
            keyText(ui);
            ui.Enable(TimeMode == kTimeModeFixed);
        });
    OnCommand(cmd::TTimeSetup, [this](int) { OnTimeSetup(); });
    OnCommand(cmd::TViewTime, [this](int) { OnViewTime(); });
    OnCommand(cmd::TViewObserver, [this](int) { OnViewObserver(); });
    for (int id : {cmd::TTimeSetup, cmd::TViewTime, cmd::TViewObserver})
        OnUpdate(id, keyText);
}

// ---- The time toolbar ----

void CMapView::UpdateTimeToolBar() {
    CTimeToolBar* bar = m_App.TimeToolBar();
    if (!bar) return;
    bar->SetStepUnit(TimeUnit);
    bar->SetStepCount(TimeNumber);
}

void CMapView::OnTimeUnitChanged(int unit) {
    if (unit < 0 || unit >= kTimeUnitCount) return;
    TimeUnit = unit;
    WriteProfileInt("AreaMap", "TimeUnit", TimeUnit);
}

void CMapView::OnTimeNumberChanged(int number) {
    TimeNumber = ClampToolbarTimeNumber(number);
    WriteProfileInt("AreaMap", "TimeNumber", TimeNumber);
}

void CMapView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    UpdateTimeToolBar();
}
