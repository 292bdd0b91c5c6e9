// The information windows the chart opens: of a named object (the services other windows call),
// of a body, a comet or an asteroid, and of the stars and deep-sky objects under the cursor, one
// after the other with Previous and Next.
//
// Every window runs a modal loop, which delivers the clock tick: the chart is marked busy
// meanwhile, so the lists the remembered hits point into are not rebuilt under them.
#include "ChartProgram.h"
#include "Codec.h"
#include "Format.h"
#include "InfoWindows.h"
#include "MapDoc.h"
#include "MapView.h"
#include "MessageBox.h"
#include "SmallBodyInfoPage.h"
#include "StringTable.h"
#include "TextHelpers.h"
#include "WaitCursor.h"

#include <QDialog>

#include <cstdio>
#include <cstring>

namespace {

// The message of a body, comet or asteroid name that names none.
constexpr const char* kNoSuchObject = "The object \"%s\" was not found.";

}  // namespace

// ---- What the windows use of the program ----

InfoWindowServices CMapView::InfoServices() {
    // The callbacks capture the program by reference and the view by pointer, so both must outlive
    // any window holding the services. LogAvailable asks at each call, whereas DownloadPicture and
    // ThumbnailSize are copied now: a changed setting reaches only services built afterwards.
    CChartProgram& app = m_App;
    InfoWindowServices services;
    services.Notes = &app.Notes;
    services.LogAvailable = [&app] { return app.ObservingLog.IsLoaded(); };
    services.LogObservation = [&app](const std::string& name, int type, CObserverDoc& observer, double ra,
                                     double dec, double alt, double az, int magnitude) {
        return app.LogObservation(name, type, observer, ra, dec, alt, az, magnitude);
    };
    services.ShowLogRecords = [&app](const std::string& name, int type) { app.ShowLogRecords(name, type); };
    services.ShowLogRecordsForNames = [&app](const std::vector<std::string>& names, int type) {
        app.ShowLogRecordsForNames(names, type);
    };
    services.AddToTargetList = [&app](const std::string& name, int type) {
        // The outcome is told to the user, and the list is saved at once.
        if (app.TargetList.AddObject(name, type, true, true)) app.TargetList.Save(true);
    };
    services.ShowPicture = [&app](const std::string& path, const std::string& caption) {
        return app.ShowPicture(path, caption);
    };
    services.DownloadPicture = app.DownloadPicture != 0;
    services.DownloadObjectPicture = [&app](const std::string& name, double ra, double dec,
                                            const std::string& key, std::string& path) {
        return app.DownloadObjectPicture(name, ra, dec, key, path);
    };
    services.ThumbnailSize = app.ThumbnailSize;
    services.AlternativeNames = [this](const std::string& name, int type) {
        return GetAlternativeNames(name, type);
    };
    return services;
}

// ---- Named objects ----

void CMapView::ShowObjectInfo(int type, const std::string& name) {
    // 9999 is handled as type 0, so it takes the default branch and the general search receives 0.
    if (type == 9999) type = 0;
    // The name is in Windows-1252 and is converted to UTF-8 for the message. The lambda returns
    // nothing, which lets the cases below report and leave in one statement.
    auto notFound = [&name] {
        ShowMessage(StrFormat(kNoSuchObject, Cp1252ToUtf8(name).c_str()), MsgIcon::Error);
    };
    CMapDoc& doc = m_Doc;
    switch (type) {
        // Types 100, 101 and 102 are a body, a comet and an asteroid. Each finder answers with an
        // index, negative when the name is unknown; 0 is a valid index, so the test is for less
        // than 0.
        case 100: {
            const int body = FindBodyByName(name.c_str());
            if (body < 0) return notFound();
            ShowPlanetInfo(body, 0);
            return;
        }
        case 101: {
            const int item = doc.m_Comets.FindByName(name);
            if (item < 0) return notFound();
            ShowCometInfo(item, 0);
            return;
        }
        case 102: {
            const int item = doc.m_Asteroids.FindByName(name);
            if (item < 0) return notFound();
            ShowAsteroidInfo(item, 0);
            return;
        }
        default:
            // A star is looked for among the stars first; what is not found there goes to the
            // general search, which says when nothing knows the name.
            if (IsStarType(type) && FindStar(name, 0, 1, 0)) return;
            FindAndShowObject(name, 1, type, 1);
            return;
    }
}

// An index outside 0 to kBodyCount - 1 opens nothing and gives no message. The data are gathered
// first under the wait cursor, then the window runs, then the result it closed with is carried
// out.
void CMapView::ShowPlanetInfo(int body, int flag) {
    if (body < 0 || body >= kBodyCount) return;
    CMapDoc& doc = m_Doc;
    CObserverDoc& observer = doc.m_Observer;
    CInfoPlanetDlg window(this->window());
    {
        CWaitCursorScope wait;
        doc.m_SolarSystem.FillInfo(body, observer, window.Info);
        FormatLocalDateTime(observer, window.DateTimeText);
        window.JulianDate = observer.JulianDate();
    }
    // The body names lie in the string table in index order, so body 3 is at kBodyNameStringBase +
    // 3. The text is converted to Windows-1252, the encoding ShowObjectInfo also takes names in.
    window.Name = Utf8ToCp1252(LoadResString(kBodyNameStringBase + body));
    window.Services = InfoServices();
    window.Index = body;
    window.Observer = &observer;
    window.View = this;
    window.Flag = flag;
    int code = 0;
    {
        // The busy mark covers only the modal loop; Generate and CentreOnPosition run after this
        // scope has ended.
        CBusyScope busy(Busy);
        code = window.DoModal();
    }
    if (code != QDialog::Accepted) return;
    // Only these two results ask something of the chart; any other just closes the window.
    if (window.Result == kInfoEphemeris)
        m_EphemerisTable.Generate(CEphemerisTable::kBody, body, observer, doc.m_SolarSystem, doc.m_Comets,
                                  doc.m_Asteroids);
    else if (window.Result == kInfoGoTo)
        CentreOnPosition(window.GoToRA, window.GoToDec);
}

namespace {

// The comet and asteroid windows differ only in their kind and their ephemeris table.
struct SmallBodyWindow {
    // Also decides whether the item is an index into the comets or the asteroids.
    CInfoWindow::Kind kind;
    // Must name the same sort of object as kind, because the same item index is handed to the
    // table.
    int ephemerisKind;
};

// A negative item, or one whose data cannot be filled in, ends the call without a window.
void ShowSmallBodyInfo(CMapView& view, const SmallBodyWindow& which, int item, int flag) {
    if (item < 0) return;
    CMapDoc& doc = view.GetDocument();
    CInfoSolarSysDlg window(which.kind, view.window());
    {
        CWaitCursorScope wait;
        const bool filled =
            which.kind == CInfoWindow::Kind::Comet
                ? doc.m_Comets.FillInfo(item, doc.m_Observer, &doc.m_SolarSystem, window.Info)
                : doc.m_Asteroids.FillInfo(item, doc.m_Observer, &doc.m_SolarSystem, window.Info);
        if (!filled) return;
        std::string date;
        FormatLocalDateTime(doc.m_Observer, date);
        const std::string local = Utf8ToCp1252(date);
        // The text is cut to the field's size and still terminated: a field of 20 bytes would hold
        // 19 characters.
        snprintf(window.Info.dateText, sizeof window.Info.dateText, "%s", local.c_str());
        window.Info.julianDate = doc.m_Observer.JulianDate();
    }
    // The name may fill its array with no terminator. strnlen stops at the array's end, where
    // building the string from the bare pointer would read on.
    window.Name = std::string(window.Info.name, strnlen(window.Info.name, sizeof window.Info.name));
    window.Services = view.InfoServices();
    window.Index = item;
    window.Observer = &doc.m_Observer;
    window.View = &view;
    window.Flag = flag;
    int code = 0;
    {
        CBusyScope busy(view.Busy);
        code = window.DoModal();
    }
    if (code != QDialog::Accepted) return;
    if (window.Result == kInfoEphemeris)
        view.m_EphemerisTable.Generate(which.ephemerisKind, item, doc.m_Observer, doc.m_SolarSystem,
                                       doc.m_Comets, doc.m_Asteroids);
    else if (window.Result == kInfoGoTo)
        view.CentreOnPosition(window.GoToRA, window.GoToDec);
}

}  // namespace

void CMapView::ShowCometInfo(int item, int flag) {
    ShowSmallBodyInfo(*this, {CInfoWindow::Kind::Comet, CEphemerisTable::kComet}, item, flag);
}

void CMapView::ShowAsteroidInfo(int item, int flag) {
    ShowSmallBodyInfo(*this, {CInfoWindow::Kind::Asteroid, CEphemerisTable::kAsteroid}, item, flag);
}

// ---- The hits under the cursor, one window after the other ----

void CMapView::ShowStarHitWindows() {
    CMapDoc& doc = m_Doc;
    // The list as the menu found it: a window's own actions may gather hits again.
    const std::vector<ChartHit> hits = m_StarHits;
    const int count = static_cast<int>(hits.size());
    // One busy scope spans the whole chain, so the chart also stays marked between one window
    // closing and the next opening.
    CBusyScope busy(Busy);
    // With no hits the index starts at -1 and the body never runs; a negative index from
    // NextInfoHit ends the chain the same way.
    for (int i = count > 0 ? 0 : -1; i >= 0;) {
        CInfoStarDlg window(this->window());
        {
            CWaitCursorScope wait;
            // The data are filled in anew for each window. A hit that cannot be filled ends the
            // chain instead of being skipped.
            if (!FillStarInfoFromHit(m_StarLayer, doc.m_StarCatalog, doc.m_Observer, &doc.m_SolarSystem,
                                     hits[static_cast<size_t>(i)].Id, window.Info))
                return;
        }
        window.Name = StarInfoDisplayName(window.Info);
        window.Services = InfoServices();
        window.Index = i;
        window.Observer = &doc.m_Observer;
        window.View = this;
        // With three hits the first window offers only Next, the second both, the third only
        // Previous; a single hit offers neither.
        window.PreviousEnabled = i > 0;
        window.NextEnabled = i < count - 1;
        if (window.DoModal() != QDialog::Accepted) return;
        i = NextInfoHit(i, count, window.Result, true);
    }
}

void CMapView::ShowDeepSkyHitWindows() {
    CMapDoc& doc = m_Doc;
    // A copy, like the star hits, so the count and the indexes hold while the windows run.
    const std::vector<CatalogTooltipHit> hits = m_DeepSkyHits;
    const int count = static_cast<int>(hits.size());
    CBusyScope busy(Busy);
    for (int i = count > 0 ? 0 : -1; i >= 0;) {
        const CatalogTooltipHit& hit = hits[static_cast<size_t>(i)];
        const bool previous = i > 0, next = i < count - 1;
        // Kept outside the branches because each uses its own window class, gone at the branch's
        // end, while the step to the next hit is shared.
        int code = 0, result = 0;
        // One range of ids serves two sources. From kDataCatalogHitBase up, the hit is a user data
        // catalog's object and the id less the base is the layer's number: base + 7 gives 7. Below
        // it, the deep-sky layer takes the id as it stands.
        if (hit.Id >= kDataCatalogHitBase) {
            CInfoDataCatDlg window(this->window());
            window.Name = GetDeepSkyObjectName(hit.Id);
            if (window.Name.empty()) return;
            // The layer's number is not yet the catalogue's index: GetObjectIndex translates it,
            // and GetObjectInfo takes the translated one. The name above is asked for with the
            // full id, base included.
            window.Index = m_DataCatalogLayer.GetObjectIndex(hit.Id - kDataCatalogHitBase);
            {
                CWaitCursorScope wait;
                if (!doc.m_DataCatalogs.GetObjectInfo(window.Index, doc.m_Observer, &doc.m_SolarSystem,
                                                      window.Info))
                    return;
            }
            window.Services = InfoServices();
            window.Observer = &doc.m_Observer;
            window.PreviousEnabled = previous;
            window.NextEnabled = next;
            code = window.DoModal();
            result = window.Result;
        } else {
            CInfoDeepSkyDlg window(this->window());
            {
                CWaitCursorScope wait;
                if (!m_DeepSkyLayer.GetObjectInfo(hit.Id, doc.m_DeepSky, doc.m_Observer, &doc.m_SolarSystem,
                                                  window.Info))
                    return;
            }
            window.Name = m_DeepSkyLayer.GetObjectName(doc.m_DeepSky, hit.Id, false);
            window.Services = InfoServices();
            window.Index = hit.Id;
            window.Observer = &doc.m_Observer;
            window.View = this;
            window.PreviousEnabled = previous;
            window.NextEnabled = next;
            code = window.DoModal();
            result = window.Result;
        }
        // Both branches meet here: a window closed without acceptance ends the chain, otherwise
        // its result picks the next index.
        if (code != QDialog::Accepted) return;
        i = NextInfoHit(i, count, result, false);
    }
}
