// Objects of the chart by index and by name: the deep-sky hits' objects, the chart rectangle, the
// pictures of named objects, the lookups, summaries and finds of the object-name resolver that the
// object menu, the information windows and the find commands use, the go-to steps, the star
// information window of the star lists.
#include "ChartProgram.h"
#include "Codec.h"
#include "CommandIds.h"
#include "Constellations.h"
#include "Format.h"
#include "InfoWindows.h"
#include "MapDoc.h"
#include "MapView.h"
#include "MessageBox.h"
#include "ProgramStrings.h"
#include "StarInfo.h"
#include "StringTable.h"
#include "TextHelpers.h"
#include "Utility.h"
#include "WaitCursor.h"

#include <QDialog>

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

bool CMapView::GetObjectPosition(const std::string& name, int type, double& ra, double& dec) {
    CWaitCursorScope wait;
    return m_Doc.Resolver().GetObjectPosition(name, type, ra, dec);
}

bool CMapView::IdentifyObjectName(const std::string& name, int& type) {
    CWaitCursorScope wait;
    return m_Doc.Resolver().IdentifyObjectName(name, type);
}

std::string CMapView::GetDisplayName(const std::string& name, int& type) {
    return m_Doc.Resolver().GetDisplayName(name, type);
}

std::vector<std::string> CMapView::GetAlternativeNames(const std::string& name, int& type) {
    return m_Doc.Resolver().GetAlternativeNames(name, type);
}

bool CMapView::GetStarSummary(ObjectSummary& summary) {
    CWaitCursorScope wait;
    return m_Doc.Resolver().GetStarSummary(summary);
}

bool CMapView::GetObjectSummary(ObjectSummary& summary) {
    CWaitCursorScope wait;
    return m_Doc.Resolver().GetObjectSummary(summary);
}

bool CMapView::GetPlanetSummary(int body, ObjectSummary& summary) {
    return m_Doc.Resolver().GetPlanetSummary(body, summary);
}

bool CMapView::GetCometSummary(int item, ObjectSummary& summary) {
    return m_Doc.Resolver().GetCometSummary(item, summary);
}

bool CMapView::GetAsteroidSummary(int item, ObjectSummary& summary) {
    return m_Doc.Resolver().GetAsteroidSummary(item, summary);
}

bool CMapView::FindStar(const std::string& name, int reopen, int showWindow, int report) {
    CMapDoc& doc = m_Doc;
    if (showWindow) {
        CInfoStarDlg window(this->window());
        bool found = false;
        {
            CWaitCursorScope wait;
            found = FindStarInfo(name, window.Info, doc.m_Observer, &doc.m_SolarSystem);
        }
        if (found) {
            window.Name = StarInfoDisplayName(window.Info);
            window.Observer = &doc.m_Observer;
            window.View = this;
            window.Services = InfoServices();
            window.Flag = 1;
            int code = 0;
            {
                CBusyScope busy(Busy);
                code = window.DoModal();
            }
            if (code == QDialog::Accepted && window.Result == kInfoGoTo)
                CentreOnPosition(window.GoToRA, window.GoToDec);
            return true;
        }
    } else {
        double ra = 0, dec = 0;
        if (doc.FindStarPosition(name, ra, dec, true)) {
            CentreOnPosition(ra, dec);
            return true;
        }
    }
    if (report)
        ShowMessage(StrFormat(LoadResString(IDS_STAR_NOT_FOUND).c_str(), Cp1252ToUtf8(name).c_str()),
                    MsgIcon::Information);
    if (reopen) PostCommand(cmd::MSearchStar);
    return false;
}

bool CMapView::FindAndShowObject(const std::string& name, int showInfo, int type, int reportMissing) {
    CatalogObjectHit hit;
    {
        CWaitCursorScope wait;
        hit = m_Doc.Resolver().FindCatalogObject(name, type, false);
    }
    return ShowCatalogObject(hit, name, showInfo, type, reportMissing);
}

bool CMapView::ShowCatalogObject(const CatalogObjectHit& hit, const std::string& name, int showInfo, int type,
                                 int reportMissing) {
    CMapDoc& doc = m_Doc;
    auto missing = [reportMissing] {
        if (reportMissing) ShowMessage(LoadResString(IDS_OBJECT_NOT_FOUND), MsgIcon::Information);
        return false;
    };
    if (hit.From == CatalogObjectHit::None) return missing();
    if (!showInfo) {
        CentreOnPosition(hit.RA, hit.Dec);
        return true;
    }
    auto run = [this](CInfoWindow& window) {
        window.Observer = &m_Doc.m_Observer;
        window.View = this;
        window.Services = InfoServices();
        window.Flag = 1;
        int code = 0;
        {
            CBusyScope busy(Busy);
            code = window.DoModal();
        }
        if (code == QDialog::Accepted && window.Result == kInfoGoTo)
            CentreOnPosition(window.GoToRA, window.GoToDec);
    };
    switch (hit.From) {
        case CatalogObjectHit::DeepSky: {
            CInfoDeepSkyDlg window(this->window());
            bool read = false;
            {
                CWaitCursorScope wait;
                int displayType = type;
                window.Name = GetDisplayName(name, displayType);
                read =
                    doc.m_DeepSky.GetObjectInfo(hit.Record, doc.m_Observer, &doc.m_SolarSystem, window.Info);
            }
            if (!read) return missing();
            window.Index = hit.Record;
            run(window);
            break;
        }
        case CatalogObjectHit::DataCatalog: {
            // The window titles the object by its record.
            CInfoDataCatDlg window(this->window());
            bool read = false;
            {
                CWaitCursorScope wait;
                read = doc.m_DataCatalogs.GetObjectInfoAt(hit.Catalog, hit.Offset, doc.m_Observer,
                                                          &doc.m_SolarSystem, window.Info);
            }
            if (!read) return missing();
            window.Name = window.Info.Name.empty() ? name : window.Info.Name;
            window.Index = hit.Catalog;
            run(window);
            break;
        }
        case CatalogObjectHit::QuickCatalog: {
            CInfoQuickCatDlg window(this->window());
            bool read = false;
            {
                CWaitCursorScope wait;
                read = doc.m_QuickCatalog.GetObjectInfoAt(hit.Index, doc.m_Observer, &doc.m_SolarSystem,
                                                          window.Info);
            }
            if (!read) return missing();
            window.Name = window.Info.Name.empty() ? name : window.Info.Name;
            window.Index = hit.Index;
            run(window);
            break;
        }
        case CatalogObjectHit::None:
            break;
    }
    return true;
}

// ---- Going to an object ----

void CMapView::CentreOnPlanet(int body) {
    if (body < 0 || body >= kBodyCount) return;
    double ra = 0, dec = 0;
    m_Doc.m_SolarSystem.GetTopocentricRADec(body, ra, dec);
    CentreOnPosition(ra, dec);
}

void CMapView::CentreOnAsteroid(int index) {
    const auto& places = m_Doc.m_Asteroids.Places();
    if (index < 0 || static_cast<size_t>(index) >= places.size()) return;
    CentreOnPosition(places[static_cast<size_t>(index)].ra, places[static_cast<size_t>(index)].dec);
}

void CMapView::CentreOnComet(int index) {
    const auto& places = m_Doc.m_Comets.Places();
    if (index < 0 || static_cast<size_t>(index) >= places.size()) return;
    CentreOnPosition(places[static_cast<size_t>(index)].ra, places[static_cast<size_t>(index)].dec);
}

void CMapView::CentreOnConstellation(int index) {
    CMapDoc& doc = m_Doc;
    double ra = 0, dec = 0;
    if (!GetConstellationLabelPosition(doc.m_Constellations, index, doc.m_Observer, ra, dec)) return;
    // A constellation is no object found: the search marker stays where it was.
    PushViewHistory();
    m_Projection.SetCentreRADec(doc.m_Observer, ra, dec);
    LockOn = 0;
    doc.FieldValid = doc.PositionsValid = 0;
    RecomputeMap(1, 1);
}

bool CMapView::ShowStarInformation(int starObjectId) {
    CMapDoc& doc = m_Doc;
    CInfoStarDlg window(this->window());
    {
        CWaitCursorScope wait;
        if (!FillStarInfoFromHit(m_StarLayer, doc.m_StarCatalog, doc.m_Observer, &doc.m_SolarSystem,
                                 starObjectId, window.Info))
            return false;
    }
    window.Name = StarInfoDisplayName(window.Info);
    window.Observer = &doc.m_Observer;
    window.View = this;
    window.Services = InfoServices();
    window.DoModal();
    return true;
}
