/*
 * Connects the chart's event menu commands to their dialogs and moves the chart to the event the
 * user picks. Each command handler opens its dialog under a busy mark, and a picked instant comes
 * back as a Julian date that is applied once that mark's scope has ended. The general and daily
 * events hand over UT, while the Jupiter events use dynamical time and also recentre the chart.
 * The two list commands show the last results again, and their menu items are enabled from the
 * state of the same search objects.
 */
#include "EventCommands.h"

#include "ChartHost.h"
#include "CommandIds.h"
#include "DailyEventsDlg.h"
#include "DailyEventsOptionsDlg.h"
#include "EventSearchDlg.h"
#include "JupSatEventsDlg.h"
#include "JupiterEvents.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"
#include "WaitCursor.h"

#include <QWidget>

#include <cmath>

void GoToJupiterEvent(CChartHost& chart, double jdTT) {
    chart.SetChartTime(jdTT, CChartHost::TimeScale::Dynamical);
    CSolarSystem& solar = chart.SolarSystem();
    // The positions must be computed for the new time before Jupiter's place is read, or the chart
    // would be centred on an earlier place.
    solar.ComputeAll(chart.Observer());
    double ra = 0, dec = 0;
    solar.GetTopocentricRADec(kBodyJupiter, ra, dec);
    // Without a usable position the new time stays set, but the centre is left alone and the field
    // is not recomputed here.
    if (!std::isfinite(ra) || !std::isfinite(dec)) return;
    chart.SetCentre(ra, dec);
    chart.Recompute(CChartHost::Change::Field);
}

void RegisterEventCommands(CChartHost& chart, const EventCommandParts& parts) {
    // The handlers outlive this call, so they capture pointers and a copy of the sources function
    // rather than parts itself. The chart, the searches and the view must outlive the handlers.
    CChartHost* host = &chart;
    CEventSearch* search = &parts.search;
    CJupiterEventSearch* jupiter = &parts.jupiter;
    std::function<EventSources()> sourcesOf = parts.sources;
    QWidget* view = &parts.view;

    AddChartCommand(chart, cmd::MToolsPhenEvents, [host, search, sourcesOf](int) {
        EventSources sources = sourcesOf();
        double jd = 0;
        bool go = false;
        {
            CBusyScope busy(host->BusyMark());
            go = RunEventSearch(*search, sources, host->DialogParent(), jd);
        }
        if (go) host->SetChartTime(jd, CChartHost::TimeScale::UT);
    });
    AddChartCommand(chart, cmd::MToolsPhenEventList, [host, search, sourcesOf](int) {
        EventSources sources = sourcesOf();
        double jd = 0;
        bool go = false;
        {
            CBusyScope busy(host->BusyMark());
            go = ShowEventResults(*search, sources, host->DialogParent(), jd);
        }
        if (go) host->SetChartTime(jd, CChartHost::TimeScale::UT);
    });
    AddChartCommand(chart, cmd::MToolsPhenDailyEvents, [host](int) {
        CDailyEventsDlg::OptionsDialog options = [](QWidget* parent, bool& twilight, bool& planets) {
            CDailyEventsOptionsDlg dialog(parent);
            dialog.ShowTwilight = twilight ? 1 : 0;
            dialog.ShowPlanetEvents = planets ? 1 : 0;
            dialog.UpdateData(false);
            // Cancel returns before the two references are written, so the caller's choices stay
            // as they were.
            if (dialog.exec() != QDialog::Accepted) return false;
            twilight = dialog.ShowTwilight != 0;
            planets = dialog.ShowPlanetEvents != 0;
            return true;
        };
        CDailyEventsDlg dialog(host->Observer(), host->SolarSystem(), options, host->DialogParent());
        {
            CBusyScope busy(host->BusyMark());
            dialog.DoModal();
        }
        if (dialog.SetTimeChosen()) host->SetChartTime(dialog.SetTimeResult(), CChartHost::TimeScale::UT);
    });
    AddChartCommand(chart, cmd::MToolsPhenJupEvents, [host, jupiter, view](int) {
        CObserverDoc& observer = host->Observer();
        CSolarSystem& solar = host->SolarSystem();
        CSolarSystemJupiterSource source(solar, observer);
        double jd = 0;
        bool go = false;
        {
            CBusyScope busy(host->BusyMark());
            go = RunJupiterEventSearch(*jupiter, observer, source, host->DialogParent(), jd);
        }
        // The search sampled other instants: the chart's Jupiter is its own time's again.
        solar.JupiterPhysical(observer);
        if (go)
            GoToJupiterEvent(*host, jd);
        else
            view->update();
    });
    AddChartCommand(chart, cmd::MToolsPhenJupEventList, [host, jupiter](int) {
        double jd = 0;
        bool go = false;
        {
            CBusyScope busy(host->BusyMark());
            go = ShowJupiterEventResults(*jupiter, host->Observer(), host->DialogParent(), jd);
        }
        if (go) GoToJupiterEvent(*host, jd);
    });
    CProgramHost* program = &chart.Program();
    // A search that found nothing can still enable this item, whereas the Jupiter list below needs
    // at least one event.
    chart.Commands().OnUpdate(cmd::MToolsPhenEventList, [program, search](CCmdUI& ui) {
        program->UpdateMenuText(ui);
        ui.Enable(search->HasSearched);
    });
    chart.Commands().OnUpdate(cmd::MToolsPhenJupEventList, [program, jupiter](CCmdUI& ui) {
        program->UpdateMenuText(ui);
        ui.Enable(!jupiter->Events.empty());
    });
}
