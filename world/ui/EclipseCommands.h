// The sky chart's eclipse commands and what they show: the solar (33041) and lunar (33075) eclipse
// lists, the eclipse search (33138) and its stored results (33139, enabled while the results file
// exists), the local-circumstance windows of a listed eclipse, and the search's driver.
#pragma once

#include "EclipseSearch.h"

#include <functional>
#include <vector>

class CChartHost;
class CEarthShadowLayer;
class QWidget;

// What only the chart view can do: set its clock to an eclipse's list time (UT), and for a lunar
// eclipse also centre on the Moon with a 2.5 degree field and show the Earth's shadow.
struct EclipseChartView {
    std::function<void(const EclipseListEntry&)> SetChartToEclipse;
    std::function<void(const EclipseListEntry&)> SetChartToLunarEclipse;
};

// The local circumstances at the chart's observer in their report windows. The solar one reports
// "Unable to calculate the local circumstances of this eclipse." when the engine fails.
void ShowSolarEclipseCircumstances(CChartHost& chart, const EclipseListEntry& entry);
void ShowLunarEclipseCircumstances(CChartHost& chart, const EclipseListEntry& entry);
// A world map of the solar eclipse (its type letter and the list time's Julian date).
void ShowEclipseWorldMap(CChartHost& chart, const EclipseListEntry& entry);

void RegisterEclipseCommands(CChartHost& chart, EclipseChartView view);

// An eclipse of a list given by its UT date and time (and type letter, for a solar eclipse).
EclipseListEntry EclipseEntry(int year, int month, int day, int hour, int minute, char type = 0);
// The chart's clock to an eclipse's list time (UT); for a lunar eclipse the chart also goes to
// the Moon's topocentric place with a 2.5 degree field (a view history entry first) and shows
// the Earth's shadow.
void SetChartToEclipse(CChartHost& chart, const EclipseListEntry& entry);
void SetChartToLunarEclipse(CChartHost& chart, CEarthShadowLayer& shadow, const EclipseListEntry& entry);
// The chart view of a chart window with its shadow layer.
EclipseChartView ChartEclipseView(CChartHost& chart, CEarthShadowLayer& shadow);

// The eclipse search of one command: settings from the profile, the options dialog, the search
// with its progress window, the results file and the results window.
class CEclipseSearch {
public:
    explicit CEclipseSearch(CChartHost& chart);

    // The options dialog on the settings; on OK they are stored in the profile. True on OK.
    bool OptionsDialog();
    // Searches; true when something was found (the results file is then written: a failed write
    // is reported and the results are still held). The last search's results are replaced whether
    // or not they could be read: they are the program's own, computed again by any search.
    bool Run();
    // The results window on the held results, or on the results file when none are held: 0 closed
    // (or nothing to show), 1 Goto, 2 Map, with the chosen record. Results that could not be read
    // (with the system's reason), or that a newer version wrote, are said and show nothing.
    int ShowResults(EclipseSearchResult& chosen);
    // Whether results may be stored: the file is there, or a look at it failed.
    static bool ResultsFileExists();

    EclipseSearchSettings Settings;
    std::vector<EclipseSearchResult> Results;
    int StartYear = 0, EndYear = 0;
    // Where the results file is (the user data folder's "EclipseSearch.dat").
    std::string Path;

private:
    CChartHost& m_Chart;
};
