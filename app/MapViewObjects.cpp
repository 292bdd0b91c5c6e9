// Objects of the chart by index and by name: the deep-sky hits' objects, the chart rectangle, the
// pictures of named objects, the name lookups, summaries and finds that the object menu and the
// information windows use, the star information window of the star lists, and the object list
// handed to the target list.
//
// The lookups by name belong to the object-name resolver and the star finder. Until they are
// built an object is known under the name it was given (its display name is that name, its only
// name is that name), no summary can be made, and a find finds nothing.
#include "Codec.h"
#include "Format.h"
#include "InfoWindows.h"
#include "MapDoc.h"
#include "MapView.h"
#include "MessageBox.h"
#include "TextHelpers.h"
#include "Utility.h"

namespace {

// The message of a find that found nothing.
constexpr const char* kObjectNotFound = "The object \"%s\" could not be found.";

}  // namespace

std::string CMapView::GetDeepSkyObjectName(int id) const {
    if (id >= kDataCatalogHitBase) {
        const int found = m_DataCatalogLayer.GetObjectIndex(id - kDataCatalogHitBase);
        std::string name;
        if (found < 0 || !m_Doc.m_DataCatalogs.GetFoundObjectName(found, name)) return {};
        return name;
    }
    return m_DeepSkyLayer.GetObjectName(m_Doc.m_DeepSky, id, false);
}

int CMapView::GetDeepSkyObjectType(int id) const {
    if (id >= kDataCatalogHitBase) {
        const int found = m_DataCatalogLayer.GetObjectIndex(id - kDataCatalogHitBase);
        return found < 0 ? 9999 : m_Doc.m_DataCatalogs.GetFoundObjectType(found);
    }
    return m_DeepSkyLayer.GetObjectType(m_Doc.m_DeepSky, id);
}

bool CMapView::IsInChartRect(int x, int y) const {
    const DeviceRect& r = m_Projection.m_Rect;
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool CMapView::HasObjectPicture(const std::string& name, int type) {
    std::string path;
    for (const std::string& each : GetAlternativeNames(name, type)) {
        std::string key;
        MakeFileNameKey(key, each, true);
        if (FindImageFile(key, path)) return true;
    }
    return false;
}

std::string CMapView::GetDisplayName(const std::string& name, int&) {
    return name;
}

std::vector<std::string> CMapView::GetAlternativeNames(const std::string& name, int&) {
    return {name};
}

bool CMapView::GetStarSummary(ObjectSummary&) {
    return false;
}

bool CMapView::GetObjectSummary(ObjectSummary&) {
    return false;
}

bool CMapView::GetPlanetSummary(int, ObjectSummary&) {
    return false;
}

bool CMapView::GetCometSummary(int, ObjectSummary&) {
    return false;
}

bool CMapView::GetAsteroidSummary(int, ObjectSummary&) {
    return false;
}

bool CMapView::FindStar(const std::string& name, int, int, int report) {
    if (report) ShowMessage(StrFormat(kObjectNotFound, Cp1252ToUtf8(name).c_str()), MsgIcon::Information);
    return false;
}

bool CMapView::FindAndShowObject(const std::string& name, int, int, int reportMissing) {
    if (reportMissing)
        ShowMessage(StrFormat(kObjectNotFound, Cp1252ToUtf8(name).c_str()), MsgIcon::Information);
    return false;
}

bool CMapView::ShowStarInformation(int starObjectId) {
    CMapDoc& doc = m_Doc;
    CInfoStarDlg window(this->window());
    if (!FillStarInfoFromHit(m_StarLayer, doc.m_StarCatalog, doc.m_Observer, &doc.m_SolarSystem, starObjectId,
                             window.Info))
        return false;
    window.Name = window.Info.Name;
    window.Observer = &doc.m_Observer;
    window.View = this;
    window.Services = InfoServices();
    window.DoModal();
    return true;
}

void CMapView::ShowTargetListDlg() {
    // The target-list window is not built yet: the object list waits for it.
}
