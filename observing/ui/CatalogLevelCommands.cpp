/*
 * Runs two chart commands that act on whole catalogues. The levels command gathers rows from the
 * catalogues into one list, lets a dialog edit a copy, then passes the edited list along the
 * layers, which take their rows back by position. The order of filling and the order of applying
 * therefore have to match. The quick catalog command opens that catalogue's own dialog and makes
 * the chart take up the result. Both hold the chart's busy mark while their dialog is open and
 * release it before the chart changes.
 */
#include "CatalogLevelCommands.h"

#include "ChartHost.h"
#include "CommandIds.h"
#include "DataCatalogLayer.h"
#include "DataCatalogLevelDlg.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyLayer.h"
#include "OverlayFile.h"
#include "OverlayLayer.h"
#include "QuickCatalog.h"
#include "QuickCatalogLayer.h"
#include "StarCatalog.h"
#include "StarLayer.h"
#include "TargetCatalogOptionsDlg.h"
#include "TargetListCatalog.h"
#include "TargetListLayer.h"
#include "WaitCursor.h"

#include <vector>

namespace {

void OnCatalogLevels(CChartHost& chart, const CatalogLevelParts& parts) {
    std::vector<CatalogLevelRow> rows;
    uint8_t targetListOption = 0;
    parts.stars.AddLevelListEntries(rows);
    parts.deepSky.AddLevelListEntry(rows);
    parts.dataCatalogs.GetLevelList(rows);
    parts.quick.AddLevelListEntry(rows);
    parts.targetLayer.AddLevelListEntry(parts.targets, rows, targetListOption);
    parts.overlays.FillSelectionList(rows);

    CDataCatalogLevelDlg dlg(chart.DialogParent());
    dlg.Rows = rows;
    dlg.TargetListOption = targetListOption;
    dlg.EditTargetListRow = EditTargetListLevelRow;
    {
        CBusyScope busy(chart.BusyMark());
        // Cancelling leaves here before a layer has seen the rows, so the levels and the chart
        // stay as they were.
        if (dlg.exec() != QDialog::Accepted) return;
    }
    rows = dlg.Rows;
    {
        // Each part takes its rows from the front, in the same order.
        CWaitCursorScope wait;
        CObserverDoc& observer = chart.Observer();
        CSolarSystem* solarSystem = &chart.SolarSystem();
        const CMapProjection& p = chart.Projection();
        parts.starLayer.ApplyCatalogLevels(p, parts.stars, observer, solarSystem, rows);
        parts.deepSkyLayer.ApplyCatalogLevels(p, parts.deepSky, observer, solarSystem, rows);
        parts.dataCatalogLayer.ApplyCatalogLevels(p, parts.dataCatalogs, parts.deepSky, observer, solarSystem,
                                                  DataCatalogMagLimit(parts.deepSky),
                                                  DataCatalogSizeLimit(parts.deepSky), rows);
        parts.quickLayer.ApplyCatalogLevels(p, parts.quick, observer, solarSystem, rows);
        // The targets are computed again when the layer reports that its change calls for it. The
        // order matters: the old result is invalidated, places are computed, and the layer then
        // collects from them.
        if (parts.targetLayer.ApplyCatalogLevels(parts.targets, rows, dlg.TargetListOption)) {
            parts.targets.Invalidate();
            parts.targets.Compute(parts.targetList, parts.lookup, observer, solarSystem, p);
            parts.targetLayer.Collect(parts.targets, p);
        }
        parts.overlayLayer.ApplySelection(p, parts.overlays, observer, solarSystem, rows);
    }
    chart.Redraw();
}

void OnQuickCatalog(CChartHost& chart, CQuickCatalog& quick) {
    int gotoRequested = 0;
    double ra = 0, dec = 0;
    {
        CBusyScope busy(chart.BusyMark());
        if (!quick.ShowDialog(chart.DialogParent(), chart.Program().ScreenFontTable(), chart.Observer(),
                              &chart.SolarSystem(), gotoRequested, ra, dec))
            return;
    }
    // The chart reads the file again: only what was saved reaches it.
    quick.Invalidate();
    // The wanted position becomes the new centre; without one the chart stays where it is and is
    // recomputed for its changed parts.
    if (gotoRequested)
        chart.CentreOnPosition(ra, dec);
    else
        chart.Recompute(CChartHost::Change::Parts);
}

}  // namespace

int DataCatalogMagLimit(const CDeepSkyCatalog& deepSky) {
    return deepSky.m_DSMagnitude ? deepSky.m_MagLimit : 9999;
}

int DataCatalogSizeLimit(const CDeepSkyCatalog& deepSky) {
    return deepSky.m_DSSize ? deepSky.m_DSSizeLimit : 0;
}

void RegisterCatalogLevelCommands(CChartHost& chart, const CatalogLevelParts& parts) {
    // The handlers outlive this call, so they hold a pointer to the chart and a copy of the parts.
    // That copy is a set of references: the catalogues and layers themselves must live as long as
    // the commands.
    CChartHost* host = &chart;
    AddChartCommand(chart, cmd::TObjectCatalog, [host, parts](int) { OnCatalogLevels(*host, parts); });
    CQuickCatalog* quick = &parts.quick;
    AddChartCommand(chart, cmd::MToolsQuickCatalog, [host, quick](int) { OnQuickCatalog(*host, *quick); });
}
