/*
 * Connects two chart commands to the deep-sky objects and the user data catalogues. One runs the
 * configuration and then rebuilds the display lists before redrawing; the other gathers the
 * visible objects into a list window and acts on the user's choice there. Both handlers get the
 * chart and the same bundle of references, captured at registration.
 */
#include "DeepSkyCommands.h"

#include "ChartHost.h"
#include "CommandIds.h"
#include "DataCatalogLayer.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyLayer.h"
#include "DeepSkyListDlg.h"
#include "QuickCatalog.h"

#include <QApplication>

namespace {

// The set is searched afresh only when `again` is true, and it is invalidated before that. The
// layer's list is rebuilt either way, because the label option and limits passed to it may have
// changed.
void CollectDataCatalogs(CChartHost& chart, const DeepSkyCommandParts& p, bool again) {
    const CDeepSkyCatalog& ds = p.Catalog;
    const CMapProjection& projection = chart.Projection();
    if (again) {
        p.DataCatalogs.Invalidate();
        p.DataCatalogs.CollectInField(chart.Observer(), &chart.SolarSystem(), projection, ds.m_NameFilter);
    }
    p.DataCatalogLayer.Collect(p.DataCatalogs, ds, p.Layer.LabelOption,
                               ds.m_DSMagnitude ? ds.m_MagLimit : 9999, ds.m_DSSize ? ds.m_DSSizeLimit : 0,
                               projection);
}

void OnConfigure(CChartHost& chart, const DeepSkyCommandParts& p) {
    int nameFilterChanged = 0, levelsEdited = 0;
    if (!p.Catalog.Configure(p.Layer, nameFilterChanged, levelsEdited, chart.DialogParent())) return;
    // Without valid positions nothing is collected and the chart is just redrawn. Otherwise the
    // catalogue collects first, since the layer builds its list from it.
    if (chart.State().PositionsValid) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        p.Catalog.Collect(chart.Observer(), chart.Projection(), &chart.SolarSystem());
        p.Layer.Collect(p.Catalog, chart.Projection());
        CollectDataCatalogs(chart, p, nameFilterChanged != 0);
        QApplication::restoreOverrideCursor();
    }
    chart.Redraw();
}

void OnListVisible(CChartHost& chart, const DeepSkyCommandParts& p) {
    chart.ClearObjectList();
    std::vector<VisibleObjectRow> rows;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    p.Layer.ListVisible(p.Catalog, rows);
    p.DataCatalogLayer.ListVisible(p.DataCatalogs, rows);
    if (p.ListTargets) p.ListTargets(rows);
    p.QuickCatalog.ListVisible(rows);
    QApplication::restoreOverrideCursor();

    CDeepSkyListDlg dialog(std::move(rows), &chart, chart.Program().ScreenFontTable()[kFontReportText],
                           chart.DialogParent());
    if (dialog.exec() != QDialog::Accepted) return;
    if (dialog.Action == 1 && dialog.ChosenRow >= 0) {
        // The rows were moved into the dialog, so the chosen one has to be read back from there.
        const VisibleObjectRow& row = dialog.Rows()[static_cast<size_t>(dialog.ChosenRow)];
        chart.FindAndShowObject(row.Name, 0, row.Type, 1);
    } else if (dialog.Action == 2) {
        for (const TargetListRequest& target : dialog.TargetRows)
            chart.AddToObjectList(target.Name, target.Type);
        chart.ShowTargetListDlg();
    }
}

}  // namespace

// The handlers hold a copy of `parts`, but its members are references. The chart, layers and
// catalogues must therefore outlive the registered commands.
void RegisterDeepSkyCommands(CChartHost& chart, const DeepSkyCommandParts& parts) {
    CChartHost* host = &chart;
    AddChartCommand(chart, cmd::TObjectDeepSky, [host, parts](int) { OnConfigure(*host, parts); });
    AddChartCommand(chart, cmd::MSearchListDeepSky, [host, parts](int) { OnListVisible(*host, parts); });
}
