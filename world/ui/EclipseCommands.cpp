/*
 * Connects the eclipse menu commands with their dialogs, reports, search and chart changes. Each
 * command handler gets an eclipse entry from a list or from search results and passes it to a
 * local circumstances report, the world map or the chart. The chart is set through the two
 * callbacks of EclipseChartView, so the handlers need not know the shadow layer. A search runs in
 * order through the options, Run and ShowResults; the last can also start from the file left by an
 * earlier search.
 */
#include "EclipseCommands.h"

#include "ChartHost.h"
#include "CommandIds.h"
#include "EarthShadowLayer.h"
#include "EclipseReports.h"
#include "EclipseSearchOptionsDlg.h"
#include "EclipseSearchProgressDlg.h"
#include "EclipseSearchResultsDlg.h"
#include "FileLoad.h"
#include "Format.h"
#include "InfoLocalCircumstancesDlg.h"
#include "InfoLunarCircumstancesDlg.h"
#include "LunarEclipseListDlg.h"
#include "MessageBox.h"
#include "ObserverDoc.h"
#include "SaveReports.h"
#include "SolarCircumstancesRecord.h"
#include "SolarEclipse.h"
#include "SolarEclipseListDlg.h"
#include "SolarSystem.h"

#include <cstdio>

void ShowSolarEclipseCircumstances(CChartHost& chart, const EclipseListEntry& entry) {
    CObserverDoc& observer = chart.Observer();
    const double jd = EclipseListJulianDate(entry);
    const double deltaT = observer.DeltaT(jd);
    CSolarEclipse eclipse;
    eclipse.m_DeltaT = deltaT;
    // The list's date is in UT while the elements are computed for dynamical time, so deltaT is
    // added as a fraction of a day: 86.4 s adds 0.001.
    eclipse.ComputeElements(observer, chart.SolarSystem(), jd + deltaT / 86400.0);
    SolarEclipseLocalCircumstances result;
    // Without a result the user is told so and no report opens.
    if (!eclipse.LocalCircumstances(observer, result)) {
        ShowMessage("Unable to calculate the local circumstances of this eclipse.", MsgIcon::Information);
        return;
    }
    SolarCircumstancesRecord record = MakeSolarCircumstancesRecord(eclipse, observer, entry.type, result);
    record.heading = StrFormat("%s solar eclipse --- %s", EclipseListTypeWord(true, entry.type),
                               EclipseListDateText(entry.year, entry.month, entry.day).c_str());
    CInfoLocalCircumstancesDlg report(record, chart.DialogParent());
    report.DoModal();
}

void ShowLunarEclipseCircumstances(CChartHost& chart, const EclipseListEntry& entry) {
    CInfoLunarCircumstancesDlg report(
        MakeLunarCircumstancesRecord(entry, chart.Observer(), chart.SolarSystem()), chart.DialogParent());
    report.DoModal();
}

void ShowEclipseWorldMap(CChartHost& chart, const EclipseListEntry& entry) {
    chart.Program().NewWorldMap(static_cast<unsigned char>(entry.type), EclipseListJulianDate(entry));
}

CEclipseSearch::CEclipseSearch(CChartHost& chart)
    : Settings(ReadEclipseSearchSettings()), Path(EclipseSearchFilePath()), m_Chart(chart) {}

bool CEclipseSearch::ResultsFileExists() {
    // A look that fails for another reason than "nothing there" is no proof that there are no
    // results: the command is offered, and says why it cannot show them.
    return SomethingMayBeAt(EclipseSearchFilePath());
}

// The dialog works on a copy, so cancelling leaves both the current and the stored settings as
// they were.
bool CEclipseSearch::OptionsDialog() {
    CEclipseSearchOptionsDlg dialog(m_Chart.DialogParent());
    dialog.Settings = Settings;
    if (dialog.exec() != QDialog::Accepted) return false;
    Settings = dialog.Settings;
    WriteEclipseSearchSettings(Settings);
    return true;
}

bool CEclipseSearch::Run() {
    Results.clear();
    // The years are kept beside the results, apart from Settings, because the results file and the
    // results dialog need the span that was really searched.
    StartYear = Settings.startYear;
    EndYear = Settings.endYear;
    // The earlier results are deleted before the search, so that one that finds nothing does not
    // leave them behind to be offered as its own. There may be no file yet, so the outcome is not
    // looked at.
    std::remove(Path.c_str());
    {
        // The inner block destroys the progress window before any message below appears. The
        // callback holds a reference to it and is used only while the search runs.
        CEclipseSearchProgressDlg progress(EclipseSearchSteps(Settings), m_Chart.DialogParent());
        progress.show();
        Results = SearchEclipses(Settings, m_Chart.Observer(), m_Chart.SolarSystem(),
                                 [&progress](int years, int found) { progress.Update(years, found); });
    }
    if (Results.empty()) {
        ShowMessage("No eclipses are visible during the specified time period.", MsgIcon::Information);
        return false;
    }
    FileSaveError error;
    // A failed save is reported but does not fail the run: the results are still in memory, and
    // ShowResults uses them from there.
    if (!WriteEclipseSearchFile(Path, StartYear, EndYear, Results, &error))
        ShowMessage(SaveFailureText(StrFormat("Unable to create file\n\"%s\"", Path.c_str()), Path, error),
                    MsgIcon::Error);
    return true;
}

// Returns the action picked, or 0 when the dialog was closed or the file could not be read. These
// early exits leave chosen as it was, so a caller has to look at the action before using it.
int CEclipseSearch::ShowResults(EclipseSearchResult& chosen) {
    // Results are empty when no search was run on this object, as with the command that shows the
    // last results; the file then supplies the years as well as the list.
    if (Results.empty()) {
        FileLoad load;
        if (!ReadEclipseSearchFile(Path, StartYear, EndYear, Results, &load)) {
            // Results that could not be read, or that a newer version wrote, are said; the file
            // stays as it is until a search replaces it. A damaged file shows nothing.
            ReportFileNotRead("eclipse search results file", load,
                              "The results of the last search are not shown because of that. A new search "
                              "replaces them.");
            return 0;
        }
    }
    CEclipseSearchResultsDlg dialog(StartYear, EndYear, Results,
                                    m_Chart.Program().ScreenFontTable()[kFontEclipseLineLabels],
                                    m_Chart.DialogParent());
    CChartHost* chart = &m_Chart;
    // Local circumstances are shown from within the results dialog, which stays open behind the
    // report, so several eclipses can be looked at in turn.
    dialog.ShowLocal = [chart](const EclipseSearchResult& r) {
        if (r.solar)
            ShowSolarEclipseCircumstances(*chart, r.entry);
        else
            ShowLunarEclipseCircumstances(*chart, r.entry);
    };
    if (dialog.exec() != QDialog::Accepted || dialog.Action == kResultsClosed) return 0;
    chosen = dialog.Chosen;
    return dialog.Action;
}

namespace {
void ActOnResult(CChartHost& chart, const EclipseChartView& view, int action, const EclipseSearchResult& r) {
    if (action == kResultsGoto) {
        if (r.solar)
            view.SetChartToEclipse(r.entry);
        else
            view.SetChartToLunarEclipse(r.entry);
    } else if (action == kResultsMap && r.solar) {
        ShowEclipseWorldMap(chart, r.entry);
    }
}
}  // namespace

// The handlers outlive this call, so they hold their own copy of the view and a pointer to the
// chart, which has to exist for as long as the commands do.
void RegisterEclipseCommands(CChartHost& chart, EclipseChartView view) {
    CChartHost* c = &chart;
    // After Local Circumstances the list comes back on the eclipse just chosen (it was stored as
    // the last one), so that the user can go on to its map or set the chart to it.
    AddChartCommand(chart, cmd::MToolsEclipseSun, [c, view](int) {
        // The dialog is created outside the loop, so that each new exec works on the same object
        // with its last choice.
        CSolarEclipseListDlg dialog(c->DialogParent());
        dialog.ChartJulianDate = c->Observer().JulianDate();
        for (;;) {
            // The entry is used only if it was really read, even when the dialog was accepted.
            if (dialog.exec() != QDialog::Accepted || !dialog.EntryRead) return;
            switch (dialog.Action) {
                case kSolarListWorldMap:
                    ShowEclipseWorldMap(*c, dialog.Entry);
                    return;
                case kSolarListLocal:
                    ShowSolarEclipseCircumstances(*c, dialog.Entry);
                    // This break leaves only the switch, so the loop shows the list again, while
                    // the other cases end the command.
                    break;
                case kSolarListChart:
                    view.SetChartToEclipse(dialog.Entry);
                    return;
                default:
                    return;
            }
        }
    });
    AddChartCommand(chart, cmd::MToolsEclipseMoon, [c, view](int) {
        CLunarEclipseListDlg dialog(c->DialogParent());
        dialog.ChartJulianDate = c->Observer().JulianDate();
        for (;;) {
            if (dialog.exec() != QDialog::Accepted || !dialog.EntryRead) return;
            // Here the break leaves the loop itself, and the chart is set after it if that was the
            // choice.
            if (dialog.Action != kLunarListLocal) break;
            ShowLunarEclipseCircumstances(*c, dialog.Entry);
        }
        if (dialog.Action == kLunarListChart) view.SetChartToLunarEclipse(dialog.Entry);
    });
    AddChartCommand(chart, cmd::MToolsEclipseSearch, [c, view](int) {
        CEclipseSearch search(*c);
        // Cancelled options or a search without results end the command here; Run has already told
        // the user about the latter.
        if (!search.OptionsDialog() || !search.Run()) return;
        EclipseSearchResult chosen;
        const int action = search.ShowResults(chosen);
        ActOnResult(*c, view, action, chosen);
    });
    AddChartCommand(chart, cmd::MToolsEclipseSearchResults, [c, view](int) {
        CEclipseSearch search(*c);
        EclipseSearchResult chosen;
        const int action = search.ShowResults(chosen);
        ActOnResult(*c, view, action, chosen);
    });
    CProgramHost* program = &chart.Program();
    chart.Commands().OnUpdate(cmd::MToolsEclipseSearchResults, [program](CCmdUI& ui) {
        // The disk is looked at on each update, so the command becomes available once a search has
        // written its file, without a restart.
        ui.Enable(CEclipseSearch::ResultsFileExists());
        program->UpdateMenuText(ui);
    });
}

// The values are narrowed without a check: the year has to fit 16 signed bits and the other
// numbers 0 to 255.
EclipseListEntry EclipseEntry(int year, int month, int day, int hour, int minute, char type) {
    EclipseListEntry e;
    e.year = static_cast<int16_t>(year);
    e.month = static_cast<uint8_t>(month);
    e.day = static_cast<uint8_t>(day);
    e.hour = static_cast<uint8_t>(hour);
    e.minute = static_cast<uint8_t>(minute);
    e.type = type;
    return e;
}

void SetChartToEclipse(CChartHost& chart, const EclipseListEntry& entry) {
    chart.SetChartTime(EclipseListJulianDate(entry), CChartHost::TimeScale::UT);
}

void SetChartToLunarEclipse(CChartHost& chart, CEarthShadowLayer& shadow, const EclipseListEntry& entry) {
    // The time is set first, because the Moon's place read next has to be the one at the eclipse.
    SetChartToEclipse(chart, entry);
    const BodyEphemeris& moon = chart.SolarSystem().GetBody(kBodyMoon);
    // The view is stored before centre and field change, so that the history holds the one the
    // user had.
    chart.PushViewHistory();
    chart.SetCentre(moon.topoRa, moon.topoDec);
    chart.SetField(2.5, false);
    // Centre, field and the layer's switch are all in place before the single recompute. Only the
    // switch is touched, so a later change of view level can turn the layer off again.
    shadow.On = 1;
    chart.Recompute(CChartHost::Change::Field);
}

// The callbacks hold references, so the chart and the shadow layer have to outlive the view and
// every copy of it, including those inside the registered commands.
EclipseChartView ChartEclipseView(CChartHost& chart, CEarthShadowLayer& shadow) {
    EclipseChartView view;
    view.SetChartToEclipse = [&chart](const EclipseListEntry& e) { SetChartToEclipse(chart, e); };
    view.SetChartToLunarEclipse = [&chart, &shadow](const EclipseListEntry& e) {
        SetChartToLunarEclipse(chart, shadow, e);
    };
    return view;
}
