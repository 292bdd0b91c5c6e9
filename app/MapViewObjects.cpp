// The target-list window and the tour of this chart, with the object list the list and search
// commands hand to the target-list window.
#include "ChartProgram.h"
#include "MapDoc.h"
#include "MapView.h"
#include "TargetListCommands.h"
#include "TargetListDlg.h"
#include "TargetListPromptsQt.h"
#include "TargetTourDlg.h"
#include "WaitCursor.h"

#include <QDialog>

#include <cstring>

// Connects the target-list window and the tour to this view by filling a set of callbacks, so that
// the dialogs reach names, positions, summaries and the log through the view and the program. The
// tour is created and handed back to the caller, whereas OpenTargetListDlg runs its dialog to the
// end and then acts on the result: it refreshes the target layer if the list changed and moves the
// chart if asked to. The callbacks capture the view, so they must not be used after it is gone.
CTargetTourWindow* CMapView::CreateTargetTour() {
    TargetTourServices services;
    services.list = &m_App.TargetList;
    services.findPosition = [this](const std::string& name, int type, double& ra, double& dec) {
        return GetObjectPosition(name, type, ra, dec);
    };
    services.centreOn = [this](double ra, double dec) { CentreOnPosition(ra, dec); };
    services.displayName = [this](const std::string& name, int& type) { return GetDisplayName(name, type); };
    services.showInfo = [this](const std::string& name, int type) { ShowObjectInfo(type, name); };
    services.logLoaded = [this] { return m_App.ObservingLog.IsLoaded(); };
    services.alternativeNames = [this](const std::string& name, int& type) {
        return GetAlternativeNames(name, type);
    };
    services.queryLog = [this](const std::vector<std::string>& names, int type) {
        m_App.ShowLogRecordsForNames(names, type);
    };
    services.askDate = [this](int& day, int& month, int& year) {
        CMarkObservedDlg dlg(window());
        if (dlg.exec() != QDialog::Accepted) return false;
        day = dlg.Day;
        month = dlg.Month;
        year = dlg.Year;
        return true;
    };
    auto* tour = new CTargetTourDlg(this, std::move(services));
    // Queued, so HideTour runs from the event loop after the dialog's own closing code has
    // returned. With the view as context, Qt drops the connection when the view is destroyed.
    connect(
        tour, &CTargetTourDlg::closing, this, [this] { m_TargetListLayer.HideTour(); }, Qt::QueuedConnection);
    return tour;
}

void CMapView::ShowTargetListDlg() {
    OpenTargetListDlg(true);
}

void CMapView::OpenTargetListDlg(bool prefilled) {
    CMapDoc& doc = m_Doc;
    // The services hold a pointer to this object. It is declared before the dialog, so it is
    // destroyed after it.
    CTargetListPromptsQt files;
    TargetListWindowServices s;
    s.list = &m_App.TargetList;
    s.files = &files;
    s.log = &m_App.ObservingLog;
    s.identify = [this](const std::string& name) {
        int type = 9999;
        // 9999 stands for a name that could not be identified.
        return IdentifyObjectName(name, type) ? type : 9999;
    };
    s.displayName = [this](const std::string& name, int& type) { return GetDisplayName(name, type); };
    s.showInfo = [this](const std::string& name, int type) { ShowObjectInfo(type, name); };
    s.alternativeNames = [this](const std::string& name, int& type) {
        return GetAlternativeNames(name, type);
    };
    s.queryLog = [this](const std::vector<std::string>& names, int type) {
        m_App.ShowLogRecordsForNames(names, type);
    };
    s.findPosition = [this](const std::string& name, int type, double& ra, double& dec) {
        return GetObjectPosition(name, type, ra, dec);
    };
    s.askDate = [this](int& day, int& month, int& year) {
        CMarkObservedDlg dlg(window());
        // Cancelling returns false and leaves the three date values as they were.
        if (dlg.exec() != QDialog::Accepted) return false;
        day = dlg.Day;
        month = dlg.Month;
        year = dlg.Year;
        return true;
    };
    // Fills the row only when a summary was found; on false it is left as it came.
    s.summarize = [this, &doc](const std::string& name, int type, TargetReportRow& row) {
        ObjectSummary summary;
        summary.Name = name;
        summary.Type = static_cast<int16_t>(type);
        bool found = false;
        // Types 8, 103 and 104 try the star summary first and, if that fails, fall through to the
        // general object summary below.
        if (type == 8 || type == 103 || type == 104) found = GetStarSummary(summary);
        if (!found) {
            if (type == 100) {
                const int body = CSolarSystem::FindPlanetByName(name.c_str());
                // The lookup gives a negative index for an unknown name, which must not reach
                // GetPlanetSummary.
                found = body >= 0 && GetPlanetSummary(body, summary);
            } else if (type == 101) {
                const int item = doc.m_Comets.FindByName(name);
                found = item >= 0 && GetCometSummary(item, summary);
            } else if (type == 102) {
                const int item = doc.m_Asteroids.FindByName(name);
                found = item >= 0 && GetAsteroidSummary(item, summary);
            } else {
                found = GetObjectSummary(summary);
            }
        }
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
    s.listFont = m_App.ScreenFonts[kFontReportText];
    CTargetListDlg dlg(window(), std::move(s));
    if (prefilled) {
        dlg.Prefilled = true;
        for (const ObjectListEntry& e : m_ObjectList) {
            TargetEntry row;
            // Copies at most one byte less than the field holds, so a longer name is cut.
            std::strncpy(row.name, e.Name.c_str(), sizeof row.name - 1);
            row.type = static_cast<int16_t>(e.Type);
            dlg.PrefillRows.push_back(row);
        }
    }
    int result = 0;
    {
        // The view counts as busy only while the modal dialog runs; the scope ends before the
        // chart is updated.
        CBusyScope busy(Busy);
        result = dlg.exec();
    }
    if (result != QDialog::Accepted) return;
    if (dlg.Changed && doc.m_TargetList.Active) {
        // The document's places come first and the layer second, since Collect reads what Compute
        // has just worked out. A list that is not active on this chart needs neither.
        doc.m_TargetList.Invalidate();
        doc.m_TargetList.Compute(m_App.TargetList, doc.TargetLookup(), doc.m_Observer, &doc.m_SolarSystem,
                                 m_Projection);
        m_TargetListLayer.Invalidate();
        m_TargetListLayer.Collect(doc.m_TargetList, m_Projection);
        Redraw();
    }
    // Done last, so the chart moves with the changed list already in place; the move also records
    // the old view and ends a lock.
    if (dlg.GotoRequested) CentreOnPosition(dlg.GotoRA, dlg.GotoDec);
}
