// The chart view's commands on its catalogues as a whole: the catalogue levels dialog (10048),
// whose rows every catalogue of the chart fills and takes back in one order, and the quick
// catalog dialog (33114).
#include "ChartProgram.h"
#include "CommandIds.h"
#include "DataCatalogLevelDlg.h"
#include "MapDoc.h"
#include "MapView.h"
#include "TargetCatalogOptionsDlg.h"
#include "WaitCursor.h"

void CMapView::RegisterCatalogCommands() {
    OnCommand(cmd::TObjectCatalog, [this](int) { OnCatalogLevels(); });
    OnUpdate(cmd::TObjectCatalog, [this](CCmdUI& ui) { KeyText(ui); });
    OnCommand(cmd::MToolsQuickCatalog, [this](int) { OnQuickCatalog(); });
    OnUpdate(cmd::MToolsQuickCatalog, [this](CCmdUI& ui) { KeyText(ui); });
}

void CMapView::OnCatalogLevels() {
    CMapDoc& doc = m_Doc;
    // The rows in this order: the star catalogue's, the deep sky's, one per user data catalog,
    // the quick catalog's, the target list's, one per overlay file.
    std::vector<CatalogLevelRow> rows;
    uint8_t targetListOption = 0;
    doc.m_StarCatalog.AddLevelListEntries(rows);
    doc.m_DeepSky.AddLevelListEntry(rows);
    doc.m_DataCatalogs.GetLevelList(rows);
    doc.m_QuickCatalog.AddLevelListEntry(rows);
    m_TargetListLayer.AddLevelListEntry(doc.m_TargetList, rows, targetListOption);
    doc.m_Overlays.FillSelectionList(rows);

    CDataCatalogLevelDlg dlg(window());
    dlg.Rows = rows;
    dlg.TargetListOption = targetListOption;
    dlg.EditTargetListRow = EditTargetListLevelRow;
    {
        CBusyScope busy(Busy);
        if (dlg.exec() != QDialog::Accepted) return;
    }
    rows = dlg.Rows;
    {
        // Each part takes its rows from the front, in the same order.
        CWaitCursorScope wait;
        CObserverDoc& observer = doc.m_Observer;
        CSolarSystem* solarSystem = &doc.m_SolarSystem;
        const CMapProjection& p = m_Projection;
        m_StarLayer.ApplyCatalogLevels(p, doc.m_StarCatalog, observer, solarSystem, rows);
        m_DeepSkyLayer.ApplyCatalogLevels(p, doc.m_DeepSky, observer, solarSystem, rows);
        m_DataCatalogLayer.ApplyCatalogLevels(p, doc.m_DataCatalogs, doc.m_DeepSky, observer, solarSystem,
                                              DataCatalogMagLimit(), DataCatalogSizeLimit(), rows);
        m_QuickCatalogLayer.ApplyCatalogLevels(p, doc.m_QuickCatalog, observer, solarSystem, rows);
        if (m_TargetListLayer.ApplyCatalogLevels(doc.m_TargetList, rows, dlg.TargetListOption)) {
            doc.m_TargetList.Invalidate();
            doc.m_TargetList.Compute(m_App.TargetList, doc.TargetLookup(), observer, solarSystem, p);
            m_TargetListLayer.Collect(doc.m_TargetList, p);
        }
        m_OverlayLayer.ApplySelection(p, doc.m_Overlays, observer, solarSystem, rows);
    }
    Redraw();
}

void CMapView::OnQuickCatalog() {
    CMapDoc& doc = m_Doc;
    int gotoRequested = 0;
    double ra = 0, dec = 0;
    {
        CBusyScope busy(Busy);
        if (!doc.m_QuickCatalog.ShowDialog(window(), m_App.ScreenFonts, doc.m_Observer, &doc.m_SolarSystem,
                                           gotoRequested, ra, dec))
            return;
    }
    // The chart reads the file again: only what was saved reaches it.
    doc.m_QuickCatalog.Invalidate();
    if (gotoRequested)
        CentreOnPosition(ra, dec);
    else
        RecomputeMap(1, 1);
}
