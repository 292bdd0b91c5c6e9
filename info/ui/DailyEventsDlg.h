// The daily events window (dialog 241): for one local day at the observer's place, the rise,
// transit and set of the Sun, the Moon and (optionally) the planets and (optionally) the twilight
// times, sorted by time, as a report page. << and >> step a day; Options switches the twilight
// and planet rows (profile "DailyEvents"); Set time closes the window with the selected event's
// moment (a UT Julian date) for the chart's clock. Placement: "WindowPos" / "DailyEvents".
#pragma once

#include "DailyEvents.h"
#include "HtmlReportDlg.h"

#include <functional>
#include <vector>

class CObserverDoc;
class CSolarSystem;

enum DailyEventsControl {
    IDC_DAILY_PREVIOUS = 393,
    IDC_DAILY_NEXT = 394,
    IDC_DAILY_OPTIONS = 395,
    IDC_DAILY_SET_TIME = 392,
};

class CDailyEventsDlg : public CHtmlReportDlg {
    Q_OBJECT
public:
    // The options dialog the program provides: shows the two switches, true with the new values
    // on OK.
    using OptionsDialog = std::function<bool(QWidget* parent, bool& showTwilight, bool& showPlanets)>;

    CDailyEventsDlg(CObserverDoc& observer, CSolarSystem& solarSystem, OptionsDialog options,
                    QWidget* parent = nullptr);

    void WriteBody(CHtmlPage& page) override;
    void OnButton(int id) override;
    void StepDay(int days);
    void OnOptions();
    void OnSetTime();

    double JulianDate() const { return m_JD; }
    const std::vector<DailyEvent>& Events() const { return m_Events; }
    bool SetTimeChosen() const { return m_SetTime; }
    double SetTimeResult() const { return m_SetTimeJD; }  // UT
    bool ShowTwilight() const { return m_ShowTwilight; }
    bool ShowPlanets() const { return m_ShowPlanets; }

private:
    void Collect();

    CObserverDoc& m_Observer;
    CSolarSystem& m_SolarSystem;
    OptionsDialog m_Options;
    double m_JD;  // UT, any instant of the day
    std::vector<DailyEvent> m_Events;
    bool m_ShowTwilight = true, m_ShowPlanets = true;
    bool m_SetTime = false;
    double m_SetTimeJD = 0;
};
