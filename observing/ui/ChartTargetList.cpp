// The chart's target-list window, its tour and the planning commands, on this chart's document and
// the program's target list and log.
#include "AsteroidCatalog.h"
#include "ChartHost.h"
#include "ChartObjectMenu.h"
#include "CometCatalog.h"
#include "FontTables.h"
#include "ObjectResolver.h"
#include "ObjectSummary.h"
#include "ObjectTypes.h"
#include "ObservingLog.h"
#include "PlanningCommands.h"
#include "SolarSystem.h"
#include "TargetListCatalog.h"
#include "TargetListCommands.h"
#include "TargetListDlg.h"
#include "TargetListLayer.h"
#include "TargetListPromptsQt.h"
#include "TargetNames.h"
#include "TargetTourDlg.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>

#include <cstring>

namespace {

// The date of an observation from the date dialog; false when cancelled.
bool AskObservedDate(QWidget* parent, int& day, int& month, int& year) {
    CMarkObservedDlg dlg(parent);
    // The three outputs are written after the dialog is accepted, so a cancel leaves the caller's
    // day, month and year as they were.
    if (dlg.exec() != QDialog::Accepted) return false;
    day = dlg.Day;
    month = dlg.Month;
    year = dlg.Year;
    return true;
}

}  // namespace

bool CChartObjectMenu::ResolveTarget(const std::string& name, int& type, double& ra, double& dec) {
    // The wait cursor lasts until the return, covering the placing of the asteroids and comets as
    // well as the name search.
    CWaitCursorScope wait;
    CObserverDoc& observer = m_Chart.Observer();
    CSolarSystem* solar = &m_Chart.SolarSystem();
    // Placing is skipped while the catalogue's flag says its positions stand. It has to come
    // before the search, because the resolver gives a place for these bodies and would otherwise
    // work on positions not yet computed.
    if (!m_Parts.asteroids.PositionsComputed) m_Parts.asteroids.ComputePositions(observer, solar);
    if (!m_Parts.comets.PositionsComputed) m_Parts.comets.ComputePositions(observer, solar);
    return ResolveTargetName(Resolver(), name, type, ra, dec);
}

void CChartObjectMenu::RegisterTargetListCommands() {
    // The layer keeps this closure and calls it later, so this menu object must live as long as
    // the layer may open a tour. The call below needs its leading ::, since the plain name would
    // find this member function instead of the free one.
    m_Parts.targetListLayer.MakeTour = [this] { return CreateTargetTour(); };
    ::RegisterTargetListCommands(m_Chart, m_Parts.targetListLayer, [this] { OpenTargetListDlg(false); });
}

CTargetTourWindow* CChartObjectMenu::CreateTargetTour() {
    // The tour lives on after this function returns. Capturing this local reference by reference
    // still refers to the chart itself, so the callbacks need the chart to stay alive, not this
    // stack frame.
    CChartHost& chart = m_Chart;
    TargetTourServices services;
    services.list = &m_Parts.targetList;
    // The type comes in by value, so when ResolveTarget replaces an unknown type with the one it
    // found, the change ends here; the tour gets the place alone.
    services.findPosition = [this](const std::string& name, int type, double& ra, double& dec) {
        return ResolveTarget(name, type, ra, dec);
    };
    services.centreOn = [&chart](double ra, double dec) { chart.CentreOnPosition(ra, dec); };
    services.displayName = [&chart](const std::string& name, int& type) {
        return chart.GetDisplayName(name, type);
    };
    services.showInfo = [&chart](const std::string& name, int type) { chart.ShowObjectInfo(type, name); };
    // The log is asked at each call, so a log opened or closed while the tour is showing is
    // noticed.
    services.logLoaded = [log = &m_Parts.log] { return log->IsLoaded(); };
    services.alternativeNames = [&chart](const std::string& name, int& type) {
        return chart.GetAlternativeNames(name, type);
    };
    services.queryLog = [&chart](const std::vector<std::string>& names, int type) {
        chart.Program().ShowLogRecordsForNames(names, type);
    };
    services.askDate = [&chart](int& day, int& month, int& year) {
        return AskObservedDate(chart.DialogParent(), day, month, year);
    };
    QWidget* view = &m_Parts.view;
    auto* tour = new CTargetTourDlg(view, std::move(services));
    CTargetListLayer* layer = &m_Parts.targetListLayer;
    // Queued delivery runs HideTour from the event loop, after the tour's own closing code has
    // returned, rather than in the middle of it. With the chart's window as context object, the
    // connection ends when that window is destroyed.
    QObject::connect(
        tour, &CTargetTourDlg::closing, view, [layer] { layer->HideTour(); }, Qt::QueuedConnection);
    return tour;
}

void CChartObjectMenu::OpenTargetListDlg(bool prefilled) {
    CChartHost& chart = m_Chart;
    // The services hold a bare pointer to this object. It is declared ahead of the dialog and so
    // is destroyed after it, and exec blocks until the window closes, so the pointer stays good
    // throughout.
    CTargetListPromptsQt files;
    TargetListWindowServices s;
    s.list = &m_Parts.targetList;
    s.files = &files;
    s.log = &m_Parts.log;
    s.identify = [&chart](const std::string& name) {
        int type = 9999;
        // 9999 stands for a name that could not be identified. It is returned explicitly on
        // failure, whatever the lookup may have left in type.
        return chart.IdentifyObjectName(name, type) ? type : 9999;
    };
    s.displayName = [&chart](const std::string& name, int& type) { return chart.GetDisplayName(name, type); };
    s.showInfo = [&chart](const std::string& name, int type) { chart.ShowObjectInfo(type, name); };
    s.alternativeNames = [&chart](const std::string& name, int& type) {
        return chart.GetAlternativeNames(name, type);
    };
    s.queryLog = [&chart](const std::vector<std::string>& names, int type) {
        chart.Program().ShowLogRecordsForNames(names, type);
    };
    // Names are taken as the search box takes them, with the selected comets and asteroids placed.
    auto placedResolver = [this, &chart] {
        // These steps run at each lookup, not once when the window opens, so positions dropped in
        // the meantime are computed again before the resolver is handed out.
        CObserverDoc& observer = chart.Observer();
        CSolarSystem* solar = &chart.SolarSystem();
        if (!m_Parts.asteroids.PositionsComputed) m_Parts.asteroids.ComputePositions(observer, solar);
        if (!m_Parts.comets.PositionsComputed) m_Parts.comets.ComputePositions(observer, solar);
        return Resolver();
    };
    SetChartNameLookups(s, placedResolver);
    s.findPosition = [this](const std::string& name, int type, double& ra, double& dec) {
        return ResolveTarget(name, type, ra, dec);
    };
    s.askDate = [&chart](int& day, int& month, int& year) {
        return AskObservedDate(chart.DialogParent(), day, month, year);
    };
    // Gets a report row in two stages: the three star types try the star catalogue first, and
    // whatever is still not found goes on by type. A type 8 name missing from the star catalogue
    // therefore ends in the last branch, with GetObjectSummary. Planets, comets and asteroids are
    // looked up by name for an index first.
    s.summarize = [this, &chart](const std::string& name, int type, TargetReportRow& row) {
        ObjectSummary summary;
        summary.Name = name;
        summary.Type = static_cast<int16_t>(type);
        bool found = false;
        if (type == 8 || type == 103 || type == 104) found = chart.GetStarSummary(summary);
        if (!found) {
            const CObjectResolver resolver = Resolver();
            if (type == 100) {
                const int body = CSolarSystem::FindPlanetByName(name.c_str());
                // A negative index means the name is unknown; the test comes first so that it is
                // not passed on to the resolver.
                found = body >= 0 && resolver.GetPlanetSummary(body, summary);
            } else if (type == 101) {
                const int item = m_Parts.comets.FindByName(name);
                found = item >= 0 && resolver.GetCometSummary(item, summary);
            } else if (type == 102) {
                const int item = m_Parts.asteroids.FindByName(name);
                found = item >= 0 && resolver.GetAsteroidSummary(item, summary);
            } else {
                found = chart.GetObjectSummary(summary);
            }
        }
        // The row is filled after this test, so an object that is not found leaves it untouched.
        if (!found) return false;
        row.RA = summary.RA;
        row.Dec = summary.Dec;
        row.Constellation = summary.Constellation;
        row.Magnitude = summary.Magnitude;
        row.Size1 = summary.MajorSize;
        row.Size2 = summary.MinorSize;
        row.SurfaceBrightness = summary.SurfaceBrightness;
        row.Rise = summary.Rise;
        row.Transit = summary.Transit;
        row.Set = summary.Set;
        return true;
    };
    s.listFont = chart.Program().ScreenFontTable()[kFontReportText];
    // The services are moved into the dialog, so s must not be used from here on.
    CTargetListDlg dlg(chart.DialogParent(), std::move(s));
    if (prefilled) {
        dlg.Prefilled = true;
        for (const ObjectListEntry& e : ObjectList) {
            TargetEntry row;
            // At most the field's size less one byte is copied, so a longer name is cut and the
            // field's last byte is not written.
            std::strncpy(row.name, e.Name.c_str(), sizeof row.name - 1);
            row.type = static_cast<int16_t>(e.Type);
            dlg.PrefillRows.push_back(row);
        }
    }
    int result = 0;
    {
        // The chart is marked busy just while the window is open; the inner block ends the mark
        // before the recomputing, redrawing and centring below.
        CBusyScope busy(chart.BusyMark());
        result = dlg.exec();
    }
    if (result != QDialog::Accepted) return;
    CTargetListCatalog& targets = m_Parts.targets;
    // The order matters: the catalogue is computed anew from the edited list, then the layer
    // collects from that catalogue, then the chart is drawn. Collecting earlier would pick up the
    // places of the old list. With the catalogue inactive, nothing is recomputed here.
    if (dlg.Changed && targets.Active) {
        targets.Invalidate();
        targets.Compute(m_Parts.targetList, m_Parts.targetLookup, chart.Observer(), &chart.SolarSystem(),
                        chart.Projection());
        CTargetListLayer& layer = m_Parts.targetListLayer;
        layer.Invalidate();
        layer.Collect(targets, chart.Projection());
        chart.Redraw();
    }
    // Centring comes last, once the layer already shows the changed list. The dialog is a local
    // object, so its fields can still be read after exec has returned.
    if (dlg.GotoRequested) chart.CentreOnPosition(dlg.GotoRA, dlg.GotoDec);
}

void CChartObjectMenu::RegisterPlanningCommands() {
    CChartHost& chart = m_Chart;
    PlanningCommandParts parts;
    parts.list = &m_Parts.targetList;
    // Sources and hooks are handed over as functions that build them on request, so each call
    // takes the chart's observer and solar system as they are then, not as they were at
    // registration.
    parts.sources = [this, &chart] {
        PlanningSources sources;
        sources.observer = &chart.Observer();
        sources.solar = &chart.SolarSystem();
        sources.comets = &m_Parts.comets;
        sources.asteroids = &m_Parts.asteroids;
        sources.horizon = &m_Parts.horizon;
        sources.findStar = [this](const std::string& name, double& ra, double& dec) {
            return Resolver().FindStarPosition(name, ra, dec, false);
        };
        sources.findObject = [this](const std::string& name, int type, double& ra, double& dec) {
            return Resolver().FindObjectPosition(name, type, ra, dec, false);
        };
        return sources;
    };
    parts.hooks = [this, &chart] {
        PlanningHooks hooks;
        hooks.logOpen = [log = &m_Parts.log] { return log->IsLoaded(); };
        hooks.displayName = [&chart](const std::string& name, int& type) {
            return chart.GetDisplayName(name, type);
        };
        hooks.alternativeNames = [&chart](const std::string& name, int& type) {
            return chart.GetAlternativeNames(name, type);
        };
        hooks.showObjectInfo = [&chart](int type, const std::string& name) {
            chart.ShowObjectInfo(type, name);
        };
        hooks.showLogRecords = [&chart](const std::vector<std::string>& names, int type) {
            chart.Program().ShowLogRecordsForNames(names, type);
        };
        // Two names are used: display finds stars and database objects, while elementName finds
        // the planet, comet or asteroid index. For a comet whose elementName gives -1, found is
        // false and ra, dec and magnitude keep the caller's values.
        hooks.summary = [this, &chart](const std::string& display, const std::string& elementName, int type,
                                       double& ra, double& dec, int& magnitude) {
            ObjectSummary summary;
            summary.Name = display;
            summary.Type = static_cast<int16_t>(type);
            bool found = false;
            if (type == kObjectStar || type == kObjectDoubleStar || type == kObjectVariableStar) {
                // The object databases are asked only when the star catalogue has no such star.
                found = chart.GetStarSummary(summary) || chart.GetObjectSummary(summary);
            } else if (type == kObjectPlanet) {
                const int body = CSolarSystem::FindPlanetByName(elementName.c_str());
                found = body >= 0 && Resolver().GetPlanetSummary(body, summary);
            } else if (type == kObjectComet) {
                const int item = m_Parts.comets.FindByName(elementName);
                found = item >= 0 && Resolver().GetCometSummary(item, summary);
            } else if (type == kObjectAsteroid) {
                const int item = m_Parts.asteroids.FindByName(elementName);
                found = item >= 0 && Resolver().GetAsteroidSummary(item, summary);
            } else {
                found = chart.GetObjectSummary(summary);
            }
            if (found) {
                ra = summary.RA;
                dec = summary.Dec;
                magnitude = summary.Magnitude;
            }
            return found;
        };
        hooks.logObservation = [&chart](const std::string& name, int type, double ra, double dec, double alt,
                                        double az, int magnitude) {
            // The observer is read when the observation is logged, so the entry carries the
            // chart's observer of that moment.
            return chart.Program().LogObservation(name, type, chart.Observer(), ra, dec, alt, az, magnitude);
        };
        // The target list window's date dialog, opened on the sheet's default date.
        hooks.chooseMarkDate = [view = &m_Parts.view](int& year, int& month, int& day) {
            // An open modal window becomes the parent, so the date dialog stacks above it; without
            // one, the chart's window is the parent.
            CMarkObservedDlg dlg(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                   : view);
            // The order here is year, month, day, the reverse of AskObservedDate. A date that does
            // not exist, such as 2023, 2, 30, is invalid and leaves the dialog on its own starting
            // date.
            const QDate date(year, month, day);
            if (date.isValid()) dlg.DateEdit()->setDate(date);
            if (dlg.exec() != QDialog::Accepted) return false;
            year = dlg.Year;
            month = dlg.Month;
            day = dlg.Day;
            return true;
        };
        return hooks;
    };
    parts.listChanged = [&chart] { chart.Program().TargetListChanged(); };
    // The time is a UT Julian date and its scale is named, since local Julian dates are in use as
    // well, as for the track labels.
    parts.setTime = [&chart](double jdUT) { chart.SetChartTime(jdUT, CChartHost::TimeScale::UT); };
    ::RegisterPlanningCommands(chart, parts);
}
