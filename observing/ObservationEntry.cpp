// The observing log's entry points that run its windows: logging and editing an observation and
// the observation search.
#include "LogWindows.h"
#include "MessageBox.h"
#include "ObservationForm.h"
#include "ObserverDoc.h"
#include "ObservingLog.h"
#include "Profile.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kDegreesPerHour = 15.0;

}  // namespace

bool CObservingLog::LogObservation(const std::string& name, int type, CObserverDoc& observer, double ra,
                                   double dec, double altitude, double azimuth, int magnitude) {
    const auto& editor = InstalledObservingLogWindows().observationEditor;
    if (!editor) return false;
    // No observation can be stored without a site: a log that has none takes the chart's place,
    // which is where the observer most likely stands, and offers it.
    int32_t placeSite = -1;
    if (m_bLoaded && GetSiteCount() == 0)
        placeSite = AddPlaceSite(observer.LatitudeRad() * kDegreesPerRadian,
                                 observer.LongitudeHr() * kDegreesPerHour, observer.GetHeight());
    ObservationForm form =
        NewObservationForm(*this, name, type, observer, ra, dec, altitude, azimuth, magnitude);
    if (placeSite >= 0) form.site = placeSite;
    form.chartObserver = &observer;
    form.lookup = FindObservationNameLookup(observer);
    int navigation = 0;
    if (!editor(*this, form, navigation)) return false;
    if (StoreNewObservation(*this, form) < 0) return false;
    ChangeConfirmed();
    // The choices the next observation starts from, in the profile at once: a run cut short
    // must not leave the next observation without its site (a save above may have given a site
    // added here another id, which the remembered choices follow).
    if (m_bSaveEachChange) {
        SaveEditorSettings();
        AppProfile().Sync();
    }
    return true;
}

int CObservingLog::EditObservation(int index, bool previousEnabled, bool nextEnabled, bool& changed,
                                   int& newIndex) {
    changed = false;
    newIndex = index;
    const auto& editor = InstalledObservingLogWindows().observationEditor;
    ObservationForm form;
    if (!editor || !ObservationFormOfRecord(*this, index, form)) return 0;
    form.previousEnabled = previousEnabled;
    form.nextEnabled = nextEnabled;
    int navigation = 0;
    if (!editor(*this, form, navigation)) return 0;
    const int stored = StoreEditedObservation(*this, index, form);
    if (stored >= 0) {
        changed = true;
        newIndex = stored;
        // Saved at once; when another copy wrote the file meanwhile, the merged log may hold the
        // record at another index, found by its id.
        const int32_t id = m_Data.observations.records[static_cast<size_t>(stored)].id;
        ChangeConfirmed();
        const int moved = FindObservationById(id);
        if (moved >= 0) newIndex = moved;
    }
    // "<<" answers 2 and ">>" 1.
    return navigation == 1 ? 2 : (navigation == 2 ? 1 : 0);
}

void CObservingLog::Search() {
    const ObservingLogWindows& windows = InstalledObservingLogWindows();
    LogSearchForm form = SearchFormOfCriteria(*this);
    if (!windows.searchDialog || !windows.searchDialog(*this, form)) return;
    StoreSearchForm(*this, form);
    // The bounds as entered: the lower one normally at 00:00, the upper one at its clock time.
    const int selected =
        ApplySearchCriteria(FormJulianDate(m_Search.lowerDate), FormJulianDate(m_Search.upperDate));
    if (selected > 0) {
        if (windows.resultsWindow) windows.resultsWindow(*this);
        return;
    }
    ShowMessage("No entries in the observing log match\nthe specified search conditions.",
                MsgIcon::Information);
}
