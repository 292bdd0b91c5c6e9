// The chart's clock: how the chart's time runs (fixed, real time, animation forward or backward),
// the deadlines of the clock tick, the unit and number of one time step, the guard that asks to
// leave a running mode, and the time commands with their dialogs. The chart window owns one and
// hands it the frame's clock tick.
//
// Real time steps on a grid of deadlines started when the mode was switched on, one period of the
// program's real-time setting apart, and a new place or zone in real time takes the computer's
// clock at once; animation steps every TimeUpdateInterval seconds. The tick
// count is a wrapping 32-bit millisecond count (ChartTime.h gives the rule that compares them).
#pragma once

#include "ChartHost.h"

#include <cstdint>
#include <functional>

class QWidget;

class CChartClock {
public:
    // realTimePeriod: the program's seconds between the steps of real time, read at every use.
    CChartClock(CChartHost& chart, QWidget& view, const int& realTimePeriod);

    // Milliseconds of the monotonic clock that paces real time and animation, as a 32-bit count
    // that wraps (every 49.7 days). Tests put their own clock in; an empty function restores it.
    static uint32_t TickCountMs();
    static void SetTickSource(std::function<uint32_t()> source);

    // 0 fixed, 1 real time (the clock is set to now at once), 2 animate forward, 3 animate backward
    // (one step at once); the next deadline is set from now.
    void SetTimeMode(int mode);
    // The observer's clock to the computer's; with recompute the chart is computed again.
    void SetTimeToNow(int recompute);
    // `count` units of TimeUnit forward (+1) or backward (-1); the chart is computed and painted.
    void StepTime(int direction, int count);
    // The observer's local clock to a local Julian date (to the second); the chart is computed
    // again.
    void SetLocalTime(double jdLocal);
    // The chart's time set from a result (a table's row, an event, a converted date): real time
    // and animation stop, the observer's local clock goes to the date (a UT one less the time
    // difference, a dynamical-time one less Delta T first), and the chart is computed again.
    void SetChartTime(double jd, CChartHost::TimeScale scale);
    // 1 to go on: in real time or animation the user is asked whether to leave that mode first
    // (Yes leaves it); 0 when the user says No.
    int ConfirmLeaveTimeMode();
    // The step commands: one step of TimeNumber units (forward is refused in real time).
    void StepForward();
    void StepBack();
    // The clock tick's time step: real time or animation when its deadline has come.
    void OnTick();
    // The real-time period changed: the next deadline follows from the previous one.
    void OnRealTimePeriodChanged();
    // The time toolbar's unit list and number arrows, kept as the defaults of new charts.
    void SetStepUnit(int unit);
    void SetStepCount(int number);

    // The time commands of the chart (modes, steps, the time-increment, time and place dialogs).
    void RegisterCommands();
    // The keys "TimeMode", "TimeUnit", "TimeNumber" and "TimeUpdateInterval" of "AreaMap".
    void ReadSettings();
    void SaveSettings() const;

    // Called after the time-increment dialog changed the step (the time toolbar shows it).
    std::function<void()> StepChanged;

    int TimeMode = 0, TimeUnit = 3, TimeNumber = 1, TimeUpdateInterval = 10;
    uint32_t NextTickDeadline = 0, PreviousTickDeadline = 0;  // TickCountMs()

private:
    void OnTimeSetup();
    void OnViewTime();
    void OnViewObserver();

    CChartHost& m_Chart;
    QWidget& m_View;
    const int& m_RealTimePeriod;
};
