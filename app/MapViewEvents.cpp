// The chart's event searches: the event search and its results (the chart's time goes to the
// chosen event), the daily events (Set time) and the Jupiter satellite events (the chart goes to
// the event's time and centres on Jupiter).
#include "CommandIds.h"
#include "DailyEventsDlg.h"
#include "DailyEventsOptionsDlg.h"
#include "EventSearchDlg.h"
#include "JupSatEventsDlg.h"
#include "MapDoc.h"
#include "MapView.h"
#include "WaitCursor.h"

#include <cmath>

// The pointers and callbacks reach into the document and copy none of it, so the result is good
// only while the document lives. Capturing doc by reference binds the document itself, not the
// local name, so the callbacks still work after the return.
EventSources CMapView::EventSearchSources() {
    CMapDoc& doc = m_Doc;
    EventSources sources;
    sources.observer = &doc.m_Observer;
    sources.solarSystem = &doc.m_SolarSystem;
    sources.comets = &doc.m_Comets;
    sources.asteroids = &doc.m_Asteroids;
    sources.starAtEpoch = [&doc](const std::string& name, double jd, double& ra, double& dec) {
        return doc.FindStarPositionAtEpoch(name, jd, ra, dec);
    };
    sources.objectAtEpoch = [&doc](const std::string& name, int type, double jd, double& ra, double& dec) {
        return doc.FindObjectPositionAtEpoch(name, type, jd, ra, dec);
    };
    return sources;
}

void CMapView::GoToJupiterEvent(double jdTT) {
    CMapDoc& doc = m_Doc;
    // jdTT is dynamical time, hence this setter and not the SetTimeTo of the other searches. The
    // bodies are then computed for the new time before Jupiter's place is read, or the chart could
    // centre on an earlier place.
    SetTimeToDynamical(jdTT);
    doc.m_SolarSystem.ComputeAll(doc.m_Observer);
    double ra = 0, dec = 0;
    doc.m_SolarSystem.GetTopocentricRADec(kBodyJupiter, ra, dec);
    // Without a finite place the chart keeps its centre, though its time has already moved.
    if (!std::isfinite(ra) || !std::isfinite(dec)) return;
    m_Projection.SetCentreRADec(doc.m_Observer, ra, dec);
    Moved();
}

void CMapView::RegisterEventCommands() {
    CMapDoc& doc = m_Doc;
    OnCommand(cmd::MToolsPhenEvents, [this](int) {
        EventSources sources = EventSearchSources();
        double jd = 0;
        bool go = false;
        {
            // The scope ends before the time is changed, so its busy mark is gone when SetTimeTo
            // runs. jd counts only when go is true.
            CBusyScope busy(Busy);
            go = RunEventSearch(m_EventSearch, sources, window(), jd);
        }
        if (go) SetTimeTo(jd);
    });
    OnCommand(cmd::MToolsPhenEventList, [this](int) {
        EventSources sources = EventSearchSources();
        double jd = 0;
        bool go = false;
        {
            CBusyScope busy(Busy);
            // Works on m_EventSearch, the state this command shares with the search command.
            go = ShowEventResults(m_EventSearch, sources, window(), jd);
        }
        if (go) SetTimeTo(jd);
    });
    OnCommand(cmd::MToolsPhenDailyEvents, [this, &doc](int) {
        // Edits the caller's two flags through the dialog's own fields. They are written back only
        // on acceptance, so cancelling leaves both as they were.
        CDailyEventsDlg::OptionsDialog options = [](QWidget* parent, bool& twilight, bool& planets) {
            CDailyEventsOptionsDlg dialog(parent);
            dialog.ShowTwilight = twilight ? 1 : 0;
            dialog.ShowPlanetEvents = planets ? 1 : 0;
            dialog.UpdateData(false);
            if (dialog.exec() != QDialog::Accepted) return false;
            twilight = dialog.ShowTwilight != 0;
            planets = dialog.ShowPlanetEvents != 0;
            return true;
        };
        // Declared outside the busy scope, so the chosen time can still be read once the scope has
        // ended.
        CDailyEventsDlg dialog(doc.m_Observer, doc.m_SolarSystem, options, window());
        {
            CBusyScope busy(Busy);
            dialog.DoModal();
        }
        if (dialog.SetTimeChosen()) SetTimeTo(dialog.SetTimeResult());
    });
    OnCommand(cmd::MToolsPhenJupEvents, [this, &doc](int) {
        CSolarSystemJupiterSource source(doc.m_SolarSystem, doc.m_Observer);
        double jd = 0;
        bool go = false;
        {
            CBusyScope busy(Busy);
            go = RunJupiterEventSearch(m_JupiterEventSearch, doc.m_Observer, source, window(), jd);
        }
        // The search sampled other instants: the chart's Jupiter is its own time's again.
        doc.m_SolarSystem.JupiterPhysical(doc.m_Observer);
        // Going to an event computes the bodies again and moves the chart; otherwise a repaint is
        // enough.
        if (go)
            GoToJupiterEvent(jd);
        else
            update();
    });
    OnCommand(cmd::MToolsPhenJupEventList, [this, &doc](int) {
        double jd = 0;
        bool go = false;
        {
            CBusyScope busy(Busy);
            go = ShowJupiterEventResults(m_JupiterEventSearch, doc.m_Observer, window(), jd);
        }
        if (go) GoToJupiterEvent(jd);
    });
    for (int id : {cmd::MToolsPhenEvents, cmd::MToolsPhenDailyEvents, cmd::MToolsPhenJupEvents})
        OnUpdate(id, [this](CCmdUI& ui) { KeyText(ui); });
    OnUpdate(cmd::MToolsPhenEventList, [this](CCmdUI& ui) {
        KeyText(ui);
        // This list needs only the flag that a search has run, while the Jupiter list below needs
        // at least one event in it.
        ui.Enable(m_EventSearch.HasSearched);
    });
    OnUpdate(cmd::MToolsPhenJupEventList, [this](CCmdUI& ui) {
        KeyText(ui);
        ui.Enable(!m_JupiterEventSearch.Events.empty());
    });
}
