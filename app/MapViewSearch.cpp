// Finding objects from the chart: the search box's Enter, the Search menu's find dialogs, the
// advanced object search, and the step commands that hop the search marker from one object shown
// on the chart to the next.
#include "ChartProgram.h"
#include "Codec.h"
#include "CommandIds.h"
#include "FindObjectDlgs.h"
#include "FindSmallBodyDlg.h"
#include "FindStarDlg.h"
#include "Format.h"
#include "InfoWindows.h"
#include "MapDoc.h"
#include "MapView.h"
#include "MessageBox.h"
#include "SearchSheet.h"
#include "SearchToolBar.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QCursor>

std::function<void()> CMapView::Beep = [] { QApplication::beep(); };

void CMapView::PostCommand(int id) {
    QMetaObject::invokeMethod(
        this, [this, id] { RunCommand(id); }, Qt::QueuedConnection);
}

// ---- The search box ----

int CMapView::OnSearchToolbarEnter() {
    setFocus(Qt::OtherFocusReason);
    const std::string text = m_App.SearchText();
    if (text.empty()) return 0;
    CMapDoc& doc = m_Doc;
    SearchBoxTarget target;
    {
        CWaitCursorScope wait;
        // The selected asteroids and comets have places even while their layers are off.
        if (!doc.m_Asteroids.PositionsComputed)
            doc.m_Asteroids.ComputePositions(doc.m_Observer, &doc.m_SolarSystem);
        if (!doc.m_Comets.PositionsComputed)
            doc.m_Comets.ComputePositions(doc.m_Observer, &doc.m_SolarSystem);
        target = doc.Resolver().ResolveSearchText(text);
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
            CentreOnPosition(target.RA, target.Dec);
            break;
        case SearchBoxTarget::Nothing:
            ShowMessage(StrFormat("Unable to find the object \"%s\"", Cp1252ToUtf8(text).c_str()),
                        MsgIcon::Error);
            break;
    }
    return 0;
}

// ---- Stepping through the objects shown ----

void CMapView::StepToVisibleObject(bool forward) {
    const QPoint global = QCursor::pos();
    // Only over the chart itself: not outside the window, not over a child window.
    if (QApplication::widgetAt(global) != this) return;
    const QPoint point = mapFromGlobal(global);
    CMapDoc& doc = m_Doc;
    if (!m_VisibleObjectCursor.IsValid()) {
        double x = 0, y = 0;
        m_Projection.ScreenToPlane(point.x(), point.y(), x, y);
        std::vector<PlaneDistanceEntry> entries;
        // The layers that show catalogue objects, in this order, each with what it draws: the user
        // catalogues are drawn with the deep-sky objects, and only their switched-on catalogues.
        if (m_DeepSkyLayer.Visible) {
            m_DeepSkyLayer.GetDistances(x, y, entries);
            m_DataCatalogLayer.GetDistances(doc.m_DataCatalogs, x, y, entries);
        }
        if (doc.m_QuickCatalog.Active) doc.m_QuickCatalog.GetDistances(x, y, entries);
        if (doc.m_TargetList.Active) doc.m_TargetList.GetDistances(x, y, entries);
        m_VisibleObjectCursor.Gather(std::move(entries));
    }
    double x = 0, y = 0;
    const bool found = forward ? m_VisibleObjectCursor.StepForward(x, y, m_Projection)
                               : m_VisibleObjectCursor.StepBack(x, y, m_Projection);
    if (!found) {
        if (Beep) Beep();
        return;
    }
    // A step shows the marker even when the user had switched it off.
    m_App.ShowSearchMarker = 1;
    double ra = 0, dec = 0;
    m_Projection.PlaneToSky(x, y, ra, dec);
    doc.m_SearchMarker.Set(ra, dec);
    doc.m_SearchMarker.Project(doc.m_Observer, m_Projection);
    Redraw();
}

// ---- The find dialogs ----

namespace {

ToolbarHistoryHook ToolbarHistoryOf(CChartProgram& app) {
    return [&app](const std::string& name) { app.AddToSearchHistory(name); };
}

}  // namespace

void CMapView::OnFindPlanet() {
    CFindPlanetDlg dlg(window());
    dlg.ToolbarHistory = ToolbarHistoryOf(m_App);
    if (dlg.exec() != QDialog::Accepted || dlg.Body < 0) return;
    CMapDoc& doc = m_Doc;
    switch (dlg.ChosenAction) {
        case CFindPlanetDlg::kGoTo:
            CentreOnPlanet(dlg.Body);
            break;
        case CFindPlanetDlg::kInformation:
            ShowPlanetInfo(dlg.Body, 0);
            break;
        case CFindPlanetDlg::kEphemeris:
            m_EphemerisTable.Generate(CEphemerisTable::kBody, dlg.Body, doc.m_Observer, doc.m_SolarSystem,
                                      doc.m_Comets, doc.m_Asteroids);
            break;
        default:
            break;
    }
}

void CMapView::OnFindConstellation() {
    CFindConstellationDlg dlg(window());
    dlg.ToolbarHistory = ToolbarHistoryOf(m_App);
    if (dlg.exec() == QDialog::Accepted && dlg.Index >= 0) CentreOnConstellation(dlg.Index);
}

void CMapView::OnFindCommonName() {
    CFindCommonNameDlg dlg(window());
    dlg.ToolbarHistory = ToolbarHistoryOf(m_App);
    if (dlg.exec() != QDialog::Accepted) return;
    if (!FindAndShowObject(dlg.Designation, dlg.ShowInformation, 0, 1))
        PostCommand(cmd::MSearchDeepSkyPopName);
}

void CMapView::OnFindDeepSky() {
    CFindDeepSkyDlg dlg(window());
    dlg.ToolbarHistory = ToolbarHistoryOf(m_App);
    if (dlg.exec() != QDialog::Accepted) return;
    if (!FindAndShowObject(dlg.Text, dlg.ShowInformation, dlg.Type, 1))
        PostCommand(cmd::MSearchDeepSkyCatNumber);
}

namespace {

// What follows a pick in the comet and asteroid dialogs.
void AfterSmallBodyPick(CMapView& view, const CFindSmallBodyDlg& dlg, bool asteroids) {
    if (dlg.Index < 0) return;
    CMapDoc& doc = view.GetDocument();
    switch (dlg.ChosenAction) {
        case CFindSmallBodyDlg::kGoTo:
            asteroids ? view.CentreOnAsteroid(dlg.Index) : view.CentreOnComet(dlg.Index);
            break;
        case CFindSmallBodyDlg::kInformation:
            asteroids ? view.ShowAsteroidInfo(dlg.Index, 0) : view.ShowCometInfo(dlg.Index, 0);
            break;
        case CFindSmallBodyDlg::kEphemeris:
            view.m_EphemerisTable.Generate(asteroids ? CEphemerisTable::kAsteroid : CEphemerisTable::kComet,
                                           dlg.Index, doc.m_Observer, doc.m_SolarSystem, doc.m_Comets,
                                           doc.m_Asteroids);
            break;
        case CFindSmallBodyDlg::kTargetList:
            view.ClearObjectList();
            for (const TargetListRequest& target : dlg.Targets)
                view.AddToObjectList(target.Name, target.Type);
            view.ShowTargetListDlg();
            break;
        default:
            break;
    }
}

}  // namespace

void CMapView::OnFindAsteroid() {
    CMapDoc& doc = m_Doc;
    std::vector<CFindSmallBodyDlg::Row> rows;
    {
        CWaitCursorScope wait;
        doc.m_Asteroids.CollectVisible(doc.m_Observer, &doc.m_SolarSystem, m_Projection, 0);
        const auto& places = doc.m_Asteroids.Places();
        for (size_t i = 0; i < places.size(); ++i)
            rows.push_back({places[i].name, places[i].number, static_cast<int>(i)});
    }
    CFindSmallBodyDlg dlg(CFindSmallBodyDlg::kAsteroids, std::move(rows), window());
    dlg.ToolbarHistory = ToolbarHistoryOf(m_App);
    if (dlg.exec() == QDialog::Accepted) AfterSmallBodyPick(*this, dlg, true);
}

void CMapView::OnFindComet() {
    CMapDoc& doc = m_Doc;
    std::vector<CFindSmallBodyDlg::Row> rows;
    {
        CWaitCursorScope wait;
        doc.m_Comets.CollectVisible(doc.m_Observer, &doc.m_SolarSystem, m_Projection, 0);
        const auto& places = doc.m_Comets.Places();
        for (size_t i = 0; i < places.size(); ++i)
            rows.push_back({places[i].name, 0, static_cast<int>(i)});
    }
    CFindSmallBodyDlg dlg(CFindSmallBodyDlg::kComets, std::move(rows), window());
    dlg.ToolbarHistory = ToolbarHistoryOf(m_App);
    if (dlg.exec() == QDialog::Accepted) AfterSmallBodyPick(*this, dlg, false);
}

void CMapView::OnFindStar() {
    CFindStarDlg dlg(window());
    dlg.ToolbarHistory = ToolbarHistoryOf(m_App);
    if (dlg.exec() == QDialog::Accepted) FindStar(dlg.Name, 1, dlg.ShowInformation, 1);
}

// ---- The advanced object search ----

void CMapView::OnObjectSearch() {
    CMapDoc& doc = m_Doc;
    CSearchSheet sheet(window());
    sheet.Criteria = SearchCriteria;
    doc.m_DeepSky.GetSearchCatalogs(sheet.CatalogRows);
    doc.m_DataCatalogs.GetSearchSelection(sheet.CatalogRows);
    if (sheet.exec() != QDialog::Accepted) return;
    SearchCriteria = sheet.Criteria;
    // The deep-sky catalogue takes its rows from the front, the data catalogs the rest.
    doc.m_DeepSky.SetSearchCatalogs(sheet.CatalogRows);
    doc.m_DataCatalogs.SetSearchSelection(sheet.CatalogRows);

    std::vector<SearchResultEntry> found;
    {
        CWaitCursorScope wait;
        ClearObjectList();
        doc.m_DeepSky.Search(SearchCriteria, found, doc.m_Observer);
        doc.m_DataCatalogs.Search(SearchCriteria, found, doc.m_Observer);
        for (const SearchResultEntry& entry : found)
            AddToObjectList(entry.Name, entry.Type);
    }

    CSearchResultsDlg results(window());
    if (found.empty()) {
        results.Message = tr("No objects match the specified search conditions.");
        results.NothingFound = 1;
    } else {
        results.Message = QString::fromStdString(
            StrFormat("%1d objects match the specified search conditions.", static_cast<int>(found.size())));
    }
    if (results.exec() != QDialog::Accepted) return;
    if (results.Repeat)
        PostCommand(cmd::MPlanningSearch);
    else
        ShowTargetListDlg();
}

// ---- Registration ----

void CMapView::RegisterSearchCommands() {
    const std::pair<int, void (CMapView::*)()> finds[] = {
        {cmd::MSearchPlanet, &CMapView::OnFindPlanet},
        {cmd::MSearchConstellation, &CMapView::OnFindConstellation},
        {cmd::MSearchDeepSkyPopName, &CMapView::OnFindCommonName},
        {cmd::MSearchDeepSkyCatNumber, &CMapView::OnFindDeepSky},
        {cmd::MSearchAsteroid, &CMapView::OnFindAsteroid},
        {cmd::MSearchComet, &CMapView::OnFindComet},
        {cmd::MSearchStar, &CMapView::OnFindStar},
        {cmd::MPlanningSearch, &CMapView::OnObjectSearch},
    };
    auto keyText = [this](CCmdUI& ui) { KeyText(ui); };
    for (const auto& [id, handler] : finds) {
        OnCommand(id, [this, handler = handler](int) { (this->*handler)(); });
        OnUpdate(id, keyText);
    }
    OnCommand(cmd::GSnapToForward, [this](int) { StepToVisibleObject(true); });
    OnCommand(cmd::GSnapToBack, [this](int) { StepToVisibleObject(false); });
    OnUpdate(cmd::GSnapToForward, keyText);
    OnUpdate(cmd::GSnapToBack, keyText);
}
