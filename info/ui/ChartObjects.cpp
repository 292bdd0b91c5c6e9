#include "ChartObjects.h"

#include "AsteroidCatalog.h"
#include "ChartHost.h"
#include "Codec.h"
#include "CometCatalog.h"
#include "CommandIds.h"
#include "CommonNameChoiceDlg.h"
#include "Constellations.h"
#include "DataCatalogLayer.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyLayer.h"
#include "EphemerisTable.h"
#include "FindObjectDlgs.h"
#include "FindSmallBodyDlg.h"
#include "FindStarDlg.h"
#include "Format.h"
#include "InfoWindows.h"
#include "MapProjection.h"
#include "MessageBox.h"
#include "ObjectMenu.h"
#include "ObjectResolver.h"
#include "ObjectSummary.h"
#include "ObserverDoc.h"
#include "ProgramStrings.h"
#include "QuickCatalog.h"
#include "SearchSheet.h"
#include "SmallBodyInfoPage.h"
#include "SolarSystem.h"
#include "StarCatalog.h"
#include "StarInfo.h"
#include "StarLayer.h"
#include "StringTable.h"
#include "TargetListCatalog.h"
#include "TextHelpers.h"
#include "Utility.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QWidget>

#include <cstdio>
#include <cstring>

std::function<void()> CChartObjects::Beep = [] { QApplication::beep(); };

namespace {

// The message of a body, comet or asteroid name that names none.
constexpr const char* kNoSuchObject = "The object \"%s\" was not found.";

ToolbarHistoryHook ToolbarHistoryOf(CProgramHost& program) {
    return [&program](const std::string& name) { program.AddToSearchHistory(name); };
}

}  // namespace

CChartObjects::CChartObjects(CChartHost& chart, const ChartObjectParts& parts)
    : SearchCriteria(InitialSearchCriteria()), m_Chart(chart), m_Parts(parts) {}

CObjectResolver CChartObjects::Resolver() const {
    return CObjectResolver(m_Chart.Observer(), m_Chart.SolarSystem(), m_Parts.deepSky, m_Parts.dataCatalogs,
                           m_Parts.quickCatalog, m_Parts.asteroids, m_Parts.comets);
}

void CChartObjects::PostCommand(int id) {
    CChartHost* chart = &m_Chart;
    QMetaObject::invokeMethod(
        &m_Parts.view,
        [chart, id] {
            if (const CCommandTarget::Handler* handler = chart->Commands().FindHandler(id)) (*handler)(id);
        },
        Qt::QueuedConnection);
}

// ---- Objects by name ----

std::string CChartObjects::GetDeepSkyObjectName(int id) const {
    if (id >= kDataCatalogHitBase) {
        const int found = m_Parts.dataCatalogLayer.GetObjectIndex(id - kDataCatalogHitBase);
        std::string name;
        if (found < 0 || !m_Parts.dataCatalogs.GetFoundObjectName(found, name)) return {};
        return name;
    }
    return m_Parts.deepSkyLayer.GetObjectName(m_Parts.deepSky, id, false);
}

int CChartObjects::GetDeepSkyObjectType(int id) const {
    if (id >= kDataCatalogHitBase) {
        const int found = m_Parts.dataCatalogLayer.GetObjectIndex(id - kDataCatalogHitBase);
        return found < 0 ? 9999 : m_Parts.dataCatalogs.GetFoundObjectType(found);
    }
    return m_Parts.deepSkyLayer.GetObjectType(m_Parts.deepSky, id);
}

bool CChartObjects::HasObjectPicture(const std::string& name, int type) {
    std::string path;
    for (const std::string& each : GetAlternativeNames(name, type)) {
        std::string key;
        MakeFileNameKey(key, each, true);
        if (FindImageFile(key, path)) return true;
    }
    return false;
}

bool CChartObjects::GetObjectPosition(const std::string& name, int type, double& ra, double& dec) {
    CWaitCursorScope wait;
    return Resolver().GetObjectPosition(name, type, ra, dec);
}

bool CChartObjects::IdentifyObjectName(const std::string& name, int& type) {
    CWaitCursorScope wait;
    return Resolver().IdentifyObjectName(name, type);
}

std::string CChartObjects::GetDisplayName(const std::string& name, int& type) {
    return Resolver().GetDisplayName(name, type);
}

std::vector<std::string> CChartObjects::GetAlternativeNames(const std::string& name, int& type) {
    return Resolver().GetAlternativeNames(name, type);
}

bool CChartObjects::GetStarSummary(ObjectSummary& summary) {
    CWaitCursorScope wait;
    return Resolver().GetStarSummary(summary);
}

bool CChartObjects::GetObjectSummary(ObjectSummary& summary) {
    CWaitCursorScope wait;
    return Resolver().GetObjectSummary(summary);
}

bool CChartObjects::GetPlanetSummary(int body, ObjectSummary& summary) {
    return Resolver().GetPlanetSummary(body, summary);
}

bool CChartObjects::GetCometSummary(int item, ObjectSummary& summary) {
    return Resolver().GetCometSummary(item, summary);
}

bool CChartObjects::GetAsteroidSummary(int item, ObjectSummary& summary) {
    return Resolver().GetAsteroidSummary(item, summary);
}

// ---- Finding an object ----

void CChartObjects::RunInfoWindow(CInfoWindow& window, int flag, int ephemerisKind) {
    const int index = window.Index;
    window.Observer = &m_Chart.Observer();
    window.View = &m_Chart;
    window.Services = InfoServices();
    window.Flag = flag;
    int code = 0;
    {
        CBusyScope busy(m_Chart.BusyMark());
        code = window.DoModal();
    }
    if (code != QDialog::Accepted) return;
    if (window.Result == kInfoEphemeris && ephemerisKind >= 0)
        m_Parts.ephemerides.Generate(ephemerisKind, index, m_Chart.Observer(), m_Chart.SolarSystem(),
                                     m_Parts.comets, m_Parts.asteroids);
    else if (window.Result == kInfoGoTo)
        m_Chart.CentreOnPosition(window.GoToRA, window.GoToDec);
}

bool CChartObjects::FindStar(const std::string& name, int reopen, int showWindow, int report) {
    CObserverDoc& observer = m_Chart.Observer();
    if (showWindow) {
        CInfoStarDlg window(m_Chart.DialogParent());
        bool found = false;
        {
            CWaitCursorScope wait;
            found = FindStarInfo(name, window.Info, observer, &m_Chart.SolarSystem());
        }
        if (found) {
            window.Name = StarInfoDisplayName(window.Info);
            RunInfoWindow(window, 1, -1);
            return true;
        }
    } else {
        double ra = 0, dec = 0;
        bool found = false;
        {
            CWaitCursorScope wait;
            found = Resolver().FindStarPosition(name, ra, dec, false);
        }
        if (found) {
            m_Chart.CentreOnPosition(ra, dec);
            return true;
        }
    }
    if (report)
        ShowMessage(StrFormat(LoadResString(IDS_STAR_NOT_FOUND).c_str(), Cp1252ToUtf8(name).c_str()),
                    MsgIcon::Information);
    if (reopen) PostCommand(cmd::MSearchStar);
    return false;
}

bool CChartObjects::FindAndShowObject(const std::string& name, int showInfo, int type, int reportMissing) {
    CatalogObjectHit hit;
    {
        CWaitCursorScope wait;
        hit = Resolver().FindCatalogObject(name, type, false);
    }
    return ShowCatalogObject(hit, name, showInfo, type, reportMissing);
}

bool CChartObjects::ShowCatalogObject(const CatalogObjectHit& hit, const std::string& name, int showInfo,
                                      int type, int reportMissing) {
    CObserverDoc& observer = m_Chart.Observer();
    CSolarSystem* solar = &m_Chart.SolarSystem();
    auto missing = [reportMissing] {
        if (reportMissing) ShowMessage(LoadResString(IDS_OBJECT_NOT_FOUND), MsgIcon::Information);
        return false;
    };
    if (hit.From == CatalogObjectHit::None) return missing();
    if (!showInfo) {
        m_Chart.CentreOnPosition(hit.RA, hit.Dec);
        return true;
    }
    switch (hit.From) {
        case CatalogObjectHit::DeepSky: {
            CInfoDeepSkyDlg window(m_Chart.DialogParent());
            bool read = false;
            {
                CWaitCursorScope wait;
                int displayType = type;
                window.Name = GetDisplayName(name, displayType);
                read = m_Parts.deepSky.GetObjectInfo(hit.Record, observer, solar, window.Info);
            }
            if (!read) return missing();
            window.Index = hit.Record;
            RunInfoWindow(window, 1, -1);
            break;
        }
        case CatalogObjectHit::DataCatalog: {
            // The window titles the object by its record.
            CInfoDataCatDlg window(m_Chart.DialogParent());
            bool read = false;
            {
                CWaitCursorScope wait;
                read = m_Parts.dataCatalogs.GetObjectInfoAt(hit.Catalog, hit.Offset, observer, solar,
                                                            window.Info);
            }
            if (!read) return missing();
            window.Name = window.Info.Name.empty() ? name : window.Info.Name;
            window.Index = hit.Catalog;
            RunInfoWindow(window, 1, -1);
            break;
        }
        case CatalogObjectHit::QuickCatalog: {
            CInfoQuickCatDlg window(m_Chart.DialogParent());
            bool read = false;
            {
                CWaitCursorScope wait;
                read = m_Parts.quickCatalog.GetObjectInfoAt(hit.Index, observer, solar, window.Info);
            }
            if (!read) return missing();
            window.Name = window.Info.Name.empty() ? name : window.Info.Name;
            window.Index = hit.Index;
            RunInfoWindow(window, 1, -1);
            break;
        }
        case CatalogObjectHit::None:
            break;
    }
    return true;
}

// ---- Going to an object ----

void CChartObjects::CentreOnPlanet(int body) {
    if (body < 0 || body >= kBodyCount) return;
    double ra = 0, dec = 0;
    m_Chart.SolarSystem().GetTopocentricRADec(body, ra, dec);
    m_Chart.CentreOnPosition(ra, dec);
}

void CChartObjects::CentreOnAsteroid(int index) {
    const auto& places = m_Parts.asteroids.Places();
    if (index < 0 || static_cast<size_t>(index) >= places.size()) return;
    m_Chart.CentreOnPosition(places[static_cast<size_t>(index)].ra, places[static_cast<size_t>(index)].dec);
}

void CChartObjects::CentreOnComet(int index) {
    const auto& places = m_Parts.comets.Places();
    if (index < 0 || static_cast<size_t>(index) >= places.size()) return;
    m_Chart.CentreOnPosition(places[static_cast<size_t>(index)].ra, places[static_cast<size_t>(index)].dec);
}

void CChartObjects::CentreOnConstellation(int index) {
    double ra = 0, dec = 0;
    if (!GetConstellationLabelPosition(m_Parts.constellations, index, m_Chart.Observer(), ra, dec)) return;
    // A constellation is no object found: the search marker stays where it was.
    m_Chart.PushViewHistory();
    m_Chart.SetCentre(ra, dec);
    // The chart stays where it was sent: a lock on any moving body ends.
    for (int kind : {1, 3, 4})
        m_Chart.EndLockOn(kind);
    m_Chart.Recompute(CChartHost::Change::Field);
}

// ---- Information windows ----

InfoWindowServices CChartObjects::InfoServices() {
    CProgramHost& program = m_Chart.Program();
    InfoWindowServices services;
    services.Notes = program.ObjectNotes();
    services.LogAvailable = [&program] { return program.ObservingLogLoaded(); };
    services.LogObservation = [&program](const std::string& name, int type, CObserverDoc& observer, double ra,
                                         double dec, double alt, double az, int magnitude) {
        return program.LogObservation(name, type, observer, ra, dec, alt, az, magnitude);
    };
    services.ShowLogRecords = [&program](const std::string& name, int type) {
        program.ShowLogRecords(name, type);
    };
    services.ShowLogRecordsForNames = [&program](const std::vector<std::string>& names, int type) {
        program.ShowLogRecordsForNames(names, type);
    };
    services.AddToTargetList = [&program](const std::string& name, int type) {
        program.AddToTargetList(name, type);
    };
    services.ShowPicture = [&program](const std::string& path, const std::string& caption) {
        return program.ShowPicture(path, caption);
    };
    services.DownloadPicture = program.DownloadsPictures();
    services.DownloadObjectPicture = [&program](const std::string& name, double ra, double dec,
                                                const std::string& key, std::string& path) {
        return program.DownloadObjectPicture(name, ra, dec, key, path);
    };
    services.ThumbnailSize = program.PictureThumbnailSize();
    services.AlternativeNames = [this](const std::string& name, int type) {
        return GetAlternativeNames(name, type);
    };
    return services;
}

void CChartObjects::ShowObjectInfo(int type, const std::string& name) {
    if (type == 9999) type = 0;
    auto notFound = [&name] {
        ShowMessage(StrFormat(kNoSuchObject, Cp1252ToUtf8(name).c_str()), MsgIcon::Error);
    };
    switch (type) {
        case 100: {
            const int body = FindBodyByName(name.c_str());
            if (body < 0) return notFound();
            ShowPlanetInfo(body, 0);
            return;
        }
        case 101: {
            const int item = m_Parts.comets.FindByName(name);
            if (item < 0) return notFound();
            ShowCometInfo(item, 0);
            return;
        }
        case 102: {
            const int item = m_Parts.asteroids.FindByName(name);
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

void CChartObjects::ShowPlanetInfo(int body, int flag) {
    if (body < 0 || body >= kBodyCount) return;
    CObserverDoc& observer = m_Chart.Observer();
    CSolarSystem& solar = m_Chart.SolarSystem();
    CInfoPlanetDlg window(m_Chart.DialogParent());
    {
        CWaitCursorScope wait;
        solar.FillInfo(body, observer, window.Info);
        FormatLocalDateTime(observer, window.DateTimeText);
        window.JulianDate = observer.JulianDate();
    }
    window.Name = Utf8ToCp1252(LoadResString(kBodyNameStringBase + body));
    window.Index = body;
    RunInfoWindow(window, flag, CEphemerisTable::kBody);
}

// The comet and asteroid windows differ only in their kind and their ephemeris table.
void CChartObjects::ShowSmallBodyInfo(bool comet, int item, int flag) {
    if (item < 0) return;
    CObserverDoc& observer = m_Chart.Observer();
    CSolarSystem& solar = m_Chart.SolarSystem();
    CInfoSolarSysDlg window(comet ? CInfoWindow::Kind::Comet : CInfoWindow::Kind::Asteroid,
                            m_Chart.DialogParent());
    {
        CWaitCursorScope wait;
        const bool filled = comet ? m_Parts.comets.FillInfo(item, observer, &solar, window.Info)
                                  : m_Parts.asteroids.FillInfo(item, observer, &solar, window.Info);
        if (!filled) return;
        std::string date;
        FormatLocalDateTime(observer, date);
        const std::string local = Utf8ToCp1252(date);
        snprintf(window.Info.dateText, sizeof window.Info.dateText, "%s", local.c_str());
        window.Info.julianDate = observer.JulianDate();
    }
    window.Name = std::string(window.Info.name, strnlen(window.Info.name, sizeof window.Info.name));
    window.Index = item;
    RunInfoWindow(window, flag, comet ? CEphemerisTable::kComet : CEphemerisTable::kAsteroid);
}

void CChartObjects::ShowCometInfo(int item, int flag) {
    ShowSmallBodyInfo(true, item, flag);
}

void CChartObjects::ShowAsteroidInfo(int item, int flag) {
    ShowSmallBodyInfo(false, item, flag);
}

bool CChartObjects::ShowStarInformation(int starObjectId) {
    CObserverDoc& observer = m_Chart.Observer();
    CInfoStarDlg window(m_Chart.DialogParent());
    {
        CWaitCursorScope wait;
        if (!FillStarInfoFromHit(m_Parts.starLayer, m_Parts.stars, observer, &m_Chart.SolarSystem(),
                                 starObjectId, window.Info))
            return false;
    }
    window.Name = StarInfoDisplayName(window.Info);
    window.Observer = &observer;
    window.View = &m_Chart;
    window.Services = InfoServices();
    window.DoModal();
    return true;
}

void CChartObjects::ShowStarHitWindows(std::vector<ChartHit> hits) {
    CObserverDoc& observer = m_Chart.Observer();
    const int count = static_cast<int>(hits.size());
    CBusyScope busy(m_Chart.BusyMark());
    for (int i = count > 0 ? 0 : -1; i >= 0;) {
        CInfoStarDlg window(m_Chart.DialogParent());
        {
            CWaitCursorScope wait;
            if (!FillStarInfoFromHit(m_Parts.starLayer, m_Parts.stars, observer, &m_Chart.SolarSystem(),
                                     hits[static_cast<size_t>(i)].Id, window.Info))
                return;
        }
        window.Name = StarInfoDisplayName(window.Info);
        window.Services = InfoServices();
        window.Index = i;
        window.Observer = &observer;
        window.View = &m_Chart;
        window.PreviousEnabled = i > 0;
        window.NextEnabled = i < count - 1;
        if (window.DoModal() != QDialog::Accepted) return;
        i = NextInfoHit(i, count, window.Result, true);
    }
}

void CChartObjects::ShowDeepSkyHitWindows(std::vector<CatalogTooltipHit> hits) {
    CObserverDoc& observer = m_Chart.Observer();
    CSolarSystem* solar = &m_Chart.SolarSystem();
    const int count = static_cast<int>(hits.size());
    CBusyScope busy(m_Chart.BusyMark());
    for (int i = count > 0 ? 0 : -1; i >= 0;) {
        const CatalogTooltipHit& hit = hits[static_cast<size_t>(i)];
        const bool previous = i > 0, next = i < count - 1;
        int code = 0, result = 0;
        if (hit.Id >= kDataCatalogHitBase) {
            CInfoDataCatDlg window(m_Chart.DialogParent());
            window.Name = GetDeepSkyObjectName(hit.Id);
            if (window.Name.empty()) return;
            window.Index = m_Parts.dataCatalogLayer.GetObjectIndex(hit.Id - kDataCatalogHitBase);
            {
                CWaitCursorScope wait;
                if (!m_Parts.dataCatalogs.GetObjectInfo(window.Index, observer, solar, window.Info)) return;
            }
            window.Services = InfoServices();
            window.Observer = &observer;
            window.PreviousEnabled = previous;
            window.NextEnabled = next;
            code = window.DoModal();
            result = window.Result;
        } else {
            CInfoDeepSkyDlg window(m_Chart.DialogParent());
            {
                CWaitCursorScope wait;
                if (!m_Parts.deepSkyLayer.GetObjectInfo(hit.Id, m_Parts.deepSky, observer, solar,
                                                        window.Info))
                    return;
            }
            window.Name = m_Parts.deepSkyLayer.GetObjectName(m_Parts.deepSky, hit.Id, false);
            window.Services = InfoServices();
            window.Index = hit.Id;
            window.Observer = &observer;
            window.View = &m_Chart;
            window.PreviousEnabled = previous;
            window.NextEnabled = next;
            code = window.DoModal();
            result = window.Result;
        }
        if (code != QDialog::Accepted) return;
        i = NextInfoHit(i, count, result, false);
    }
}

// ---- The search box ----

int CChartObjects::OnSearchToolbarEnter() {
    m_Parts.view.setFocus(Qt::OtherFocusReason);
    const std::string text = m_Chart.Program().SearchText();
    if (text.empty()) return 0;
    CObserverDoc& observer = m_Chart.Observer();
    CSolarSystem* solar = &m_Chart.SolarSystem();
    SearchBoxTarget target;
    {
        CWaitCursorScope wait;
        // The selected asteroids and comets have places even while their layers are off.
        if (!m_Parts.asteroids.PositionsComputed) m_Parts.asteroids.ComputePositions(observer, solar);
        if (!m_Parts.comets.PositionsComputed) m_Parts.comets.ComputePositions(observer, solar);
        target = Resolver().ResolveSearchText(text);
    }
    switch (target.What) {
        case SearchBoxTarget::Planet:
            CentreOnPlanet(target.Index);
            break;
        case SearchBoxTarget::Constellation:
            CentreOnConstellation(target.Index);
            break;
        case SearchBoxTarget::Asteroid:
            CentreOnAsteroid(target.Index);
            break;
        case SearchBoxTarget::Comet:
            CentreOnComet(target.Index);
            break;
        case SearchBoxTarget::CatalogObject:
        case SearchBoxTarget::Star:
            m_Chart.CentreOnPosition(target.RA, target.Dec);
            break;
        case SearchBoxTarget::SeveralObjects: {
            CCommonNameChoiceDlg dlg(m_Chart.DialogParent(), text, std::move(target.Choices));
            if (dlg.exec() != QDialog::Accepted || dlg.Designation.empty()) break;
            // The designation picked, as the box takes any text: a star's (of a proper name that
            // several stars carry) through the star finder, else a catalogue object's.
            SearchBoxTarget picked;
            {
                CWaitCursorScope wait;
                picked = Resolver().ResolveSearchText(dlg.Designation);
            }
            if (picked.What == SearchBoxTarget::Star)
                FindStar(dlg.Designation, 0, dlg.ShowInformation, 1);
            else
                FindAndShowObject(dlg.Designation, dlg.ShowInformation, 0, 1);
            break;
        }
        case SearchBoxTarget::Nothing:
            ShowMessage(StrFormat("Unable to find the object \"%s\"", Cp1252ToUtf8(text).c_str()),
                        MsgIcon::Error);
            break;
    }
    return 0;
}

// ---- Stepping through the objects shown ----

void CChartObjects::StepToVisibleObject(bool forward) {
    QWidget& view = m_Parts.view;
    const QPoint global = QCursor::pos();
    // Only over the chart itself: not outside the window, not over a child window.
    if (QApplication::widgetAt(global) != &view) return;
    const QPoint point = view.mapFromGlobal(global);
    const CMapProjection& projection = m_Chart.Projection();
    if (!m_VisibleObjects.IsValid()) {
        double x = 0, y = 0;
        projection.ScreenToPlane(point.x(), point.y(), x, y);
        std::vector<PlaneDistanceEntry> entries;
        // The layers that show catalogue objects, in this order, each with what it draws: the user
        // catalogues are drawn with the deep-sky objects, and only their switched-on catalogues.
        if (m_Parts.deepSkyLayer.Visible) {
            m_Parts.deepSkyLayer.GetDistances(x, y, entries);
            m_Parts.dataCatalogLayer.GetDistances(m_Parts.dataCatalogs, x, y, entries);
        }
        if (m_Parts.quickCatalog.Active) m_Parts.quickCatalog.GetDistances(x, y, entries);
        if (m_Parts.targetList.Active) m_Parts.targetList.GetDistances(x, y, entries);
        m_VisibleObjects.Gather(std::move(entries));
    }
    double x = 0, y = 0;
    const bool found = forward ? m_VisibleObjects.StepForward(x, y, projection)
                               : m_VisibleObjects.StepBack(x, y, projection);
    if (!found) {
        if (Beep) Beep();
        return;
    }
    double ra = 0, dec = 0;
    projection.PlaneToSky(x, y, ra, dec);
    m_Chart.ShowSearchMarkerAt(ra, dec);
}

// ---- The find dialogs ----

void CChartObjects::OnFindPlanet() {
    CFindPlanetDlg dlg(m_Chart.DialogParent());
    dlg.ToolbarHistory = ToolbarHistoryOf(m_Chart.Program());
    if (dlg.exec() != QDialog::Accepted || dlg.Body < 0) return;
    switch (dlg.ChosenAction) {
        case CFindPlanetDlg::kGoTo:
            CentreOnPlanet(dlg.Body);
            break;
        case CFindPlanetDlg::kInformation:
            ShowPlanetInfo(dlg.Body, 0);
            break;
        case CFindPlanetDlg::kEphemeris:
            m_Parts.ephemerides.Generate(CEphemerisTable::kBody, dlg.Body, m_Chart.Observer(),
                                         m_Chart.SolarSystem(), m_Parts.comets, m_Parts.asteroids);
            break;
        default:
            break;
    }
}

void CChartObjects::OnFindConstellation() {
    CFindConstellationDlg dlg(m_Chart.DialogParent());
    dlg.ToolbarHistory = ToolbarHistoryOf(m_Chart.Program());
    if (dlg.exec() == QDialog::Accepted && dlg.Index >= 0) CentreOnConstellation(dlg.Index);
}

void CChartObjects::OnFindCommonName() {
    CFindCommonNameDlg dlg(m_Chart.DialogParent());
    dlg.ToolbarHistory = ToolbarHistoryOf(m_Chart.Program());
    if (dlg.exec() != QDialog::Accepted) return;
    if (!FindAndShowObject(dlg.Designation, dlg.ShowInformation, 0, 1))
        PostCommand(cmd::MSearchDeepSkyPopName);
}

void CChartObjects::OnFindDeepSky() {
    CFindDeepSkyDlg dlg(m_Chart.DialogParent());
    dlg.ToolbarHistory = ToolbarHistoryOf(m_Chart.Program());
    if (dlg.exec() != QDialog::Accepted) return;
    if (!FindAndShowObject(dlg.Text, dlg.ShowInformation, dlg.Type, 1))
        PostCommand(cmd::MSearchDeepSkyCatNumber);
}

// What follows a pick in the comet and asteroid dialogs.
void CChartObjects::AfterSmallBodyPick(const CFindSmallBodyDlg& dlg, bool asteroids) {
    if (dlg.Index < 0) return;
    switch (dlg.ChosenAction) {
        case CFindSmallBodyDlg::kGoTo:
            asteroids ? CentreOnAsteroid(dlg.Index) : CentreOnComet(dlg.Index);
            break;
        case CFindSmallBodyDlg::kInformation:
            asteroids ? ShowAsteroidInfo(dlg.Index, 0) : ShowCometInfo(dlg.Index, 0);
            break;
        case CFindSmallBodyDlg::kEphemeris:
            m_Parts.ephemerides.Generate(asteroids ? CEphemerisTable::kAsteroid : CEphemerisTable::kComet,
                                         dlg.Index, m_Chart.Observer(), m_Chart.SolarSystem(), m_Parts.comets,
                                         m_Parts.asteroids);
            break;
        case CFindSmallBodyDlg::kTargetList:
            m_Chart.ClearObjectList();
            for (const TargetListRequest& target : dlg.Targets)
                m_Chart.AddToObjectList(target.Name, target.Type);
            m_Chart.ShowTargetListDlg();
            break;
        default:
            break;
    }
}

void CChartObjects::OnFindAsteroid() {
    std::vector<CFindSmallBodyDlg::Row> rows;
    {
        CWaitCursorScope wait;
        m_Parts.asteroids.CollectVisible(m_Chart.Observer(), &m_Chart.SolarSystem(), m_Chart.Projection(), 0);
        const auto& places = m_Parts.asteroids.Places();
        for (size_t i = 0; i < places.size(); ++i)
            rows.push_back({places[i].name, places[i].number, static_cast<int>(i)});
    }
    CFindSmallBodyDlg dlg(CFindSmallBodyDlg::kAsteroids, std::move(rows), m_Chart.DialogParent());
    dlg.ToolbarHistory = ToolbarHistoryOf(m_Chart.Program());
    if (dlg.exec() == QDialog::Accepted) AfterSmallBodyPick(dlg, true);
}

void CChartObjects::OnFindComet() {
    std::vector<CFindSmallBodyDlg::Row> rows;
    {
        CWaitCursorScope wait;
        m_Parts.comets.CollectVisible(m_Chart.Observer(), &m_Chart.SolarSystem(), m_Chart.Projection(), 0);
        const auto& places = m_Parts.comets.Places();
        for (size_t i = 0; i < places.size(); ++i)
            rows.push_back({places[i].name, 0, static_cast<int>(i)});
    }
    CFindSmallBodyDlg dlg(CFindSmallBodyDlg::kComets, std::move(rows), m_Chart.DialogParent());
    dlg.ToolbarHistory = ToolbarHistoryOf(m_Chart.Program());
    if (dlg.exec() == QDialog::Accepted) AfterSmallBodyPick(dlg, false);
}

void CChartObjects::OnFindStar() {
    CFindStarDlg dlg(m_Chart.DialogParent());
    dlg.ToolbarHistory = ToolbarHistoryOf(m_Chart.Program());
    if (dlg.exec() == QDialog::Accepted) FindStar(dlg.Name, 1, dlg.ShowInformation, 1);
}

// ---- The advanced object search ----

void CChartObjects::OnObjectSearch() {
    CObserverDoc& observer = m_Chart.Observer();
    CSearchSheet sheet(m_Chart.DialogParent());
    sheet.Criteria = SearchCriteria;
    m_Parts.deepSky.GetSearchCatalogs(sheet.CatalogRows);
    m_Parts.dataCatalogs.GetSearchSelection(sheet.CatalogRows);
    if (sheet.exec() != QDialog::Accepted) return;
    SearchCriteria = sheet.Criteria;
    // The deep-sky catalogue takes its rows from the front, the data catalogs the rest.
    m_Parts.deepSky.SetSearchCatalogs(sheet.CatalogRows);
    m_Parts.dataCatalogs.SetSearchSelection(sheet.CatalogRows);

    std::vector<SearchResultEntry> found;
    {
        CWaitCursorScope wait;
        m_Chart.ClearObjectList();
        m_Parts.deepSky.Search(SearchCriteria, found, observer);
        m_Parts.dataCatalogs.Search(SearchCriteria, found, observer);
        for (const SearchResultEntry& entry : found)
            m_Chart.AddToObjectList(entry.Name, entry.Type);
    }

    CSearchResultsDlg results(m_Chart.DialogParent());
    if (found.empty()) {
        results.Message = QObject::tr("No objects match the specified search conditions.");
        results.NothingFound = 1;
    } else {
        results.Message = QString::fromStdString(
            StrFormat("%1d objects match the specified search conditions.", static_cast<int>(found.size())));
    }
    if (results.exec() != QDialog::Accepted) return;
    if (results.Repeat)
        PostCommand(cmd::MPlanningSearch);
    else
        m_Chart.ShowTargetListDlg();
}

// ---- Registration ----

void RegisterSearchCommands(CChartHost& chart, CChartObjects& objects) {
    const std::pair<int, void (CChartObjects::*)()> finds[] = {
        {cmd::MSearchPlanet, &CChartObjects::OnFindPlanet},
        {cmd::MSearchConstellation, &CChartObjects::OnFindConstellation},
        {cmd::MSearchDeepSkyPopName, &CChartObjects::OnFindCommonName},
        {cmd::MSearchDeepSkyCatNumber, &CChartObjects::OnFindDeepSky},
        {cmd::MSearchAsteroid, &CChartObjects::OnFindAsteroid},
        {cmd::MSearchComet, &CChartObjects::OnFindComet},
        {cmd::MSearchStar, &CChartObjects::OnFindStar},
        {cmd::MPlanningSearch, &CChartObjects::OnObjectSearch},
    };
    CChartObjects* target = &objects;
    for (const auto& [id, handler] : finds)
        AddChartCommand(chart, id, [target, handler = handler](int) { (target->*handler)(); });
    AddChartCommand(chart, cmd::GSnapToForward, [target](int) { target->StepToVisibleObject(true); });
    AddChartCommand(chart, cmd::GSnapToBack, [target](int) { target->StepToVisibleObject(false); });
}
