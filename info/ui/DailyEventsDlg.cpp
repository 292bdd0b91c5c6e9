/*
 * Shows the events of one day as a report page and lets the user move to another day or pick an
 * event's time. Everything is derived from m_JD and the two switches: Collect computes m_Events
 * and the title from them, WriteBody lays the events out as rows, and BuildPage has to follow
 * Collect for the page to match. A row number is an index into m_Events, which links the page, the
 * selection and OnSetTime.
 */
#include "DailyEventsDlg.h"

#include "HtmlBrowserWnd.h"
#include "MessageBox.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "SolarSystem.h"
#include "TextHelpers.h"

#include <QPushButton>

namespace {
constexpr const char* kSection = "DailyEvents";
}

CDailyEventsDlg::CDailyEventsDlg(CObserverDoc& observer, CSolarSystem& solarSystem, OptionsDialog options,
                                 QWidget* parent)
    : CHtmlReportDlg("DailyEvents", parent, "DEV"),
      m_Observer(observer),
      m_SolarSystem(solarSystem),
      m_Options(std::move(options)) {
    setObjectName(QStringLiteral("DailyEventsDlg"));
    AddReportButtons(UpperLeft);
    AddButton(IDC_DAILY_OPTIONS, tr("&Options"), LowerLeft);
    AddButton(IDC_REPORT_OK, tr("Close"), LowerRight);
    AddButton(IDC_DAILY_SET_TIME, tr("Set t&ime"), LowerRight);
    AddButton(IDC_DAILY_NEXT, tr(">>"), LowerRight);
    AddButton(IDC_DAILY_PREVIOUS, tr("<<"), LowerRight);
    // The switches and m_JD must be set before Collect, which reads all three. Both switches are
    // on when the profile has no entry.
    m_ShowTwilight = GetProfileInt(kSection, "ShowTwilight", 1) != 0;
    m_ShowPlanets = GetProfileInt(kSection, "ShowPlanets", 1) != 0;
    m_JD = m_Observer.JulianDate();
    Collect();
    BuildPage();
    Browser().setFocus();
}

// Recomputes the events for m_JD. The selection is dropped because the old row number could point
// at a different event in the new list. The title takes the local date, which is UT minus the time
// difference in days: with a difference of -0.25, 2451545.4 (21:36 UT on 1 January 2000) becomes
// 2451545.65, 03:36 on 2 January.
void CDailyEventsDlg::Collect() {
    const DailyEventTimes times = ComputeDailyEventTimes(m_JD, m_Observer, m_SolarSystem);
    m_Events = CollectDailyEvents(times, m_ShowTwilight, m_ShowPlanets);
    SetSelectedRow(-1);
    std::string date;
    FormatJulianDate(m_JD - m_Observer.TimeDifference(), date);
    SetTitle("Daily events - " + date);
}

void CDailyEventsDlg::WriteBody(CHtmlPage& page) {
    page.BeginReportTable();
    page.HeadCell("Time");
    page.HeadCell("Event");
    page.EndReportHead();
    for (size_t r = 0; r < m_Events.size(); ++r) {
        const int row = static_cast<int>(r);
        page.BeginBodyRow(row == SelectedRow());
        // The row number goes into the link cell, so it must stay the index that OnSetTime uses to
        // look the event up.
        page.BodyLinkCell(row, DailyEventTimeText(m_Events[r].time));
        page.BodyCell(DailyEventText(m_Events[r].number));
        page.EndRow();
    }
    page.EndReportTable();
}

void CDailyEventsDlg::OnButton(int id) {
    switch (id) {
        case IDC_DAILY_PREVIOUS:
            StepDay(-1);
            return;
        case IDC_DAILY_NEXT:
            StepDay(+1);
            return;
        case IDC_DAILY_OPTIONS:
            OnOptions();
            return;
        case IDC_DAILY_SET_TIME:
            OnSetTime();
            return;
        case IDC_REPORT_OK:
            m_SetTime = false;
            accept();
            return;
        default:
            CHtmlReportDlg::OnButton(id);
    }
}

// Adding whole days keeps the time of day in m_JD, so repeated steps land on the same UT time of
// successive days.
void CDailyEventsDlg::StepDay(int days) {
    m_JD += days;
    Collect();
    BuildPage();
}

void CDailyEventsDlg::OnOptions() {
    bool twilight = m_ShowTwilight, planets = m_ShowPlanets;
    // The dialog works on copies, so a cancel changes neither the switches nor the profile. The
    // first test is needed because calling an empty std::function throws.
    if (!m_Options || !m_Options(this, twilight, planets)) return;
    m_ShowTwilight = twilight;
    m_ShowPlanets = planets;
    WriteProfileInt(kSection, "ShowTwilight", twilight ? 1 : 0);
    WriteProfileInt(kSection, "ShowPlanets", planets ? 1 : 0);
    Collect();
    BuildPage();
}

void CDailyEventsDlg::OnSetTime() {
    const int row = SelectedRow();
    // This also catches the -1 that Collect sets, so after a day step or an options change a row
    // must be chosen again.
    if (row < 0 || row >= static_cast<int>(m_Events.size())) {
        ShowMessage("Please choose an item from the list before pressing Set time.", MsgIcon::Error);
        return;
    }
    // The event holds just a time, so the day of m_JD and the time difference are needed to make a
    // full Julian date. The result has meaning only while m_SetTime is true.
    m_SetTimeJD = DailyEventJulianDate(m_JD, m_Observer.TimeDifference(), m_Events[row].time);
    m_SetTime = true;
    accept();
}
