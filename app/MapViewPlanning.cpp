// The chart view's planning commands: the visibility of the current target list and the
// darkness-times table, on this chart's document and the program's target list and log.

#include "ChartProgram.h"
#include "MapDoc.h"
#include "MapView.h"
#include "ObjectSummary.h"
#include "ObjectTypes.h"
#include "PlanningCommands.h"
#include "SolarSystem.h"
#include "TargetListCommands.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>

// Hands the planning commands what they need from this view as callbacks, bundled in one structure
// that is registered at the end. The sources point at the observer, solar system and catalogues of
// this chart's document, and the hooks lead to the view's lookups and the program's log. Both are
// built anew on each request, but they hold pointers to live members, so they always show the
// current state and must not outlive the view.
void CMapView::RegisterPlanning() {
    PlanningCommandParts parts;
    parts.list = &m_App.TargetList;
    parts.sources = [this] {
        PlanningSources sources;
        sources.observer = &m_Doc.m_Observer;
        sources.solar = &m_Doc.m_SolarSystem;
        sources.comets = &m_Doc.m_Comets;
        sources.asteroids = &m_Doc.m_Asteroids;
        sources.horizon = &m_Doc.m_HorizonProfile;
        sources.findStar = [this](const std::string& name, double& ra, double& dec) {
            return m_Doc.FindStarPosition(name, ra, dec, false);
        };
        sources.findObject = [this](const std::string& name, int type, double& ra, double& dec) {
            return m_Doc.FindObjectPosition(name, type, ra, dec, false);
        };
        return sources;
    };
    parts.hooks = [this] {
        PlanningHooks hooks;
        hooks.logOpen = [this] { return m_App.ObservingLog.IsLoaded(); };
        hooks.displayName = [this](const std::string& name, int& type) { return GetDisplayName(name, type); };
        hooks.alternativeNames = [this](const std::string& name, int& type) {
            return GetAlternativeNames(name, type);
        };
        hooks.showObjectInfo = [this](int type, const std::string& name) { ShowObjectInfo(type, name); };
        hooks.showLogRecords = [this](const std::vector<std::string>& names, int type) {
            m_App.ShowLogRecordsForNames(names, type);
        };
        // Stars and other catalogued objects are looked up by the display name, while planets,
        // comets and asteroids are looked up by the element name.
        hooks.summary = [this](const std::string& display, const std::string& elementName, int type,
                               double& ra, double& dec, int& magnitude) {
            ObjectSummary summary;
            summary.Name = display;
            summary.Type = static_cast<int16_t>(type);
            bool found = false;
            if (type == kObjectStar || type == kObjectDoubleStar || type == kObjectVariableStar) {
                // A star without a star summary gets a second chance in the general object
                // summary.
                found = GetStarSummary(summary) || GetObjectSummary(summary);
            } else if (type == kObjectPlanet) {
                const int body = CSolarSystem::FindPlanetByName(elementName.c_str());
                // An unknown name gives a negative index, which is stopped here before it is used.
                found = body >= 0 && GetPlanetSummary(body, summary);
            } else if (type == kObjectComet) {
                const int item = m_Doc.m_Comets.FindByName(elementName);
                found = item >= 0 && GetCometSummary(item, summary);
            } else if (type == kObjectAsteroid) {
                const int item = m_Doc.m_Asteroids.FindByName(elementName);
                found = item >= 0 && GetAsteroidSummary(item, summary);
            } else {
                found = GetObjectSummary(summary);
            }
            // The outputs are written only on success, so the caller's values survive a failed
            // lookup.
            if (found) {
                ra = summary.RA;
                dec = summary.Dec;
                magnitude = summary.Magnitude;
            }
            return found;
        };
        hooks.logObservation = [this](const std::string& name, int type, double ra, double dec, double alt,
                                      double az, int magnitude) {
            return m_App.LogObservation(name, type, m_Doc.m_Observer, ra, dec, alt, az, magnitude);
        };
        // The target list window's date dialog, opened on the sheet's default date.
        hooks.chooseMarkDate = [this](int& year, int& month, int& day) {
            // The planning sheet may itself be modal; parenting to the active modal window keeps
            // this dialog above it, with the view as the fallback.
            CMarkObservedDlg dlg(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                   : this);
            const QDate date(year, month, day);
            // An invalid date is not passed on, and the dialog then keeps the date it opened with.
            if (date.isValid()) dlg.DateEdit()->setDate(date);
            if (dlg.exec() != QDialog::Accepted) return false;
            // Reached only when accepted. The order here is year, month, day, the reverse of the
            // target-list window's askDate.
            year = dlg.Year;
            month = dlg.Month;
            day = dlg.Day;
            return true;
        };
        return hooks;
    };
    parts.listChanged = [this] { m_App.TargetListChanged(); };
    parts.setTime = [this](double jdUT) { SetTimeTo(jdUT); };
    // Comes last, because the parts have to be complete when the commands are registered.
    RegisterPlanningCommands(*this, parts);
}
