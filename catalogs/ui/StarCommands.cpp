#include "StarCommands.h"

#include "AstroHelpers.h"
#include "ChartHost.h"
#include "CommandIds.h"
#include "MapProjection.h"
#include "StarCatalog.h"
#include "StarLayer.h"
#include "StarListDlg.h"

#include <QApplication>

namespace {

struct StarChart {
    CChartHost& chart;
    CStarLayer& layer;
    CStarCatalog& catalog;

    // What a list window asked for: the chart centred on the chosen star (with the search
    // marker), or the target-list window on the chosen stars.
    void Act(const CObjectListDlg& dialog, int objectId) const {
        if (dialog.Action == 1) {
            double x = 0, y = 0;
            if (!layer.GetStarPosition(catalog, objectId, &x, &y)) return;
            double ra = 0, dec = 0;
            chart.Projection().PlaneToSky(x, y, ra, dec);
            PrecessRADec(chart.Observer(), ra, dec, -1);
            chart.CentreOnPosition(ra, dec);
        } else if (dialog.Action == 2) {
            for (const TargetListRequest& target : dialog.TargetRows)
                chart.AddToObjectList(target.Name, target.Type);
            chart.ShowTargetListDlg();
        }
    }

    template <class Dialog, class Rows>
    void ShowList(Rows rows) const {
        chart.ClearObjectList();
        Dialog dialog(std::move(rows), &chart, chart.Program().ScreenFontTable()[kFontReportText],
                      chart.DialogParent());
        if (dialog.exec() != QDialog::Accepted) return;
        const int objectId =
            dialog.ChosenRow >= 0 ? dialog.Rows()[static_cast<size_t>(dialog.ChosenRow)].ObjectId : -1;
        Act(dialog, objectId);
    }

    template <class Build>
    auto Rows(Build build) const {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto rows = build();
        QApplication::restoreOverrideCursor();
        return rows;
    }
};

}  // namespace

void RegisterStarCommands(CChartHost& chart, CStarLayer& layer, CStarCatalog& catalog) {
    const StarChart s{chart, layer, catalog};
    AddChartCommand(chart, cmd::TObjectStar, [s](int) {
        if (!s.layer.Configure(s.chart.Projection(), s.catalog, s.chart.Observer(), &s.chart.SolarSystem(),
                               s.chart.DialogParent()))
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        s.chart.Redraw();
        QApplication::restoreOverrideCursor();
    });
    AddChartCommand(chart, cmd::MSearchListStars, [s](int) {
        s.ShowList<CStarListDlg>(s.Rows([&] { return s.layer.BuildStarList(s.catalog); }));
    });
    AddChartCommand(chart, cmd::MSearchListVariable, [s](int) {
        s.ShowList<CVariableStarListDlg>(s.Rows([&] { return s.layer.BuildVariableStarList(s.catalog); }));
    });
    AddChartCommand(chart, cmd::MSearchListDouble, [s](int) {
        s.ShowList<CDoubleStarListDlg>(s.Rows([&] { return s.layer.BuildDoubleStarList(s.catalog); }));
    });
}
