/*
 * Runs the chart's satellite menu commands: a modal dialog opens on the manager's data and its
 * results are copied back into the manager. The command functions take just the chart and the
 * manager, so they also run without the menu. RegisterSatelliteCommands ties them to the menu ids
 * and then rebuilds or clears the pass layer and redraws the chart. Prediction leads straight into
 * display: the passes found go to the manager, and ShowPassesOnChart carries on from there.
 */
#include "SatelliteCommands.h"

#include "ChartHost.h"
#include "CommandIds.h"
#include "Format.h"
#include "MessageBox.h"
#include "ObserverDoc.h"
#include "SatelliteGndTrkSheet.h"
#include "SatelliteListDlg.h"
#include "SatelliteManager.h"
#include "SatellitePassDisplayDlg.h"
#include "SatellitePassLayer.h"
#include "SatellitePassSheet.h"

namespace {

// The observer's local date and time, or, for a clock before 1900, now at the observer's place.
void StartTime(CObserverDoc& observer, int& year, int& month, int& day, int& hour, int& minute) {
    int second = 0;
    observer.GetLocalTime(second, minute, hour, day, month, year);
    if (year < 1900) {
        // TimeIsNow changes a copy, so the chart's own observer keeps its date before 1900.
        CObserverDoc now = observer;
        now.TimeIsNow();
        now.GetLocalTime(second, minute, hour, day, month, year);
    }
}

}  // namespace

bool LoadTleCommand(CChartHost& chart, CSatelliteManager& manager) {
    const FontTable& fonts = chart.Program().ScreenFontTable();
    CSatelliteListDlg dialog(manager.m_TleFile, manager.m_Satellites, fonts[kFontMessageTitle],
                             fonts[kFontMessageText], chart.DialogParent());
    if (dialog.exec() != QDialog::Accepted) return false;
    manager.SetTleFile(dialog.Path());
    return true;
}

void GroundTrackCommand(CChartHost& chart, CSatelliteManager& manager) {
    int year, month, day, hour, minute;
    StartTime(chart.Observer(), year, month, day, hour, minute);
    CSatelliteGndTrkSheet sheet(manager.m_Satellites, chart.Observer(), manager.m_Settings,
                                manager.m_Selection, year, month, day, hour, minute,
                                chart.Program().ScreenFontTable(), chart.Program().ScreenColourMode(),
                                chart.DialogParent());
    // The result of exec is not looked at, because the sheet has a Close button and nothing to
    // confirm. Just the three ground track fields and the selection go back; the manager's other
    // settings stay as they are.
    sheet.exec();
    manager.m_Settings.GTDuration = sheet.Settings().GTDuration;
    manager.m_Settings.GTLength = sheet.Settings().GTLength;
    manager.m_Settings.GTInterval = sheet.Settings().GTInterval;
    manager.m_Selection = sheet.Selection();
}

bool PassPredictionCommand(CChartHost& chart, CSatelliteManager& manager) {
    int year, month, day, hour, minute;
    StartTime(chart.Observer(), year, month, day, hour, minute);
    CSatellitePassSheet sheet(manager.m_Satellites, chart.Observer(), chart.SolarSystem(), manager.m_Settings,
                              manager.m_Selection, year, month, day, chart.Program().ScreenFontTable(),
                              chart.DialogParent());
    // Cancel returns before the settings, the selection and the earlier passes are replaced.
    if (sheet.exec() != QDialog::Accepted) return false;
    manager.m_Settings = sheet.Settings();
    manager.m_Selection = sheet.Selection();
    // The passes are moved into the manager before the display dialog opens, so cancelling that
    // dialog does not throw the prediction away.
    manager.TakePasses(std::move(sheet.Passes()));
    return ShowPassesOnChart(chart, manager);
}

bool ShowPassesOnChart(CChartHost& chart, CSatelliteManager& manager) {
    // The old plot tracks go before the dialog opens, so after Cancel the manager holds none,
    // which matches the layer that the menu handler clears on false.
    manager.ClearPlotTracks();
    CSatellitePassDisplayDlg dialog(manager.m_Satellites, manager.m_Passes,
                                    manager.m_Settings.PassDisplayInterval, chart.Observer().TimeDifference(),
                                    chart.Program().ScreenFontTable()[kFontReportText], chart.DialogParent());
    if (dialog.exec() != QDialog::Accepted) return false;
    manager.m_Passes = dialog.Passes();
    manager.m_Settings.PassDisplayInterval = dialog.MarkInterval();
    // A name returned here gets its own error message, but the command still counts as confirmed
    // and the result is true.
    for (const std::string& name : manager.MakePlotTracks(chart.Observer(), chart.Projection()))
        ShowMessage(StrFormat(kPassTooManyPoints, name.c_str()), MsgIcon::Error);
    return true;
}

void RegisterSatelliteCommands(CChartHost& chart, CSatelliteManager& manager, CSatellitePassLayer& layer) {
    // The handlers keep these pointers after this function has returned, so the chart, the manager
    // and the layer must live as long as the registered commands.
    CChartHost* host = &chart;
    CSatelliteManager* m = &manager;
    CSatellitePassLayer* l = &layer;
    AddChartCommand(chart, cmd::MToolsSatLoadTLE, [host, m, l](int) {
        if (!LoadTleCommand(*host, *m)) return;
        l->ClearTracks();
        host->Redraw();
    });
    AddChartCommand(chart, cmd::MToolsSatGroundTrack, [host, m](int) { GroundTrackCommand(*host, *m); });
    // Shared by the prediction and display commands. False clears the layer, whichever dialog was
    // cancelled, and the chart is redrawn in both cases.
    const auto showResult = [host, m, l](bool shown) {
        if (shown)
            l->Rebuild(*m, host->Projection());
        else
            l->ClearTracks();
        host->Redraw();
    };
    AddChartCommand(chart, cmd::MToolsSatPassPredict,
                    [host, m, showResult](int) { showResult(PassPredictionCommand(*host, *m)); });
    AddChartCommand(chart, cmd::MToolsSatDisplayTracks,
                    [host, m, showResult](int) { showResult(ShowPassesOnChart(*host, *m)); });
    CProgramHost* program = &chart.Program();
    chart.Commands().OnUpdate(cmd::MToolsSatDisplayTracks, [program, m](CCmdUI& ui) {
        program->UpdateMenuText(ui);
        ui.Enable(m->HasPasses());
    });
}
