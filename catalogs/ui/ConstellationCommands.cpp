#include "ConstellationCommands.h"

#include "ChartHost.h"
#include "CommandIds.h"
#include "ConstellationLayer.h"

namespace {

// What one registration hands every command.
struct ConstellationChart {
    CChartHost& chart;
    CConstellationLayer& layer;
    CConstellations& constellations;
    CStarCatalog& stars;

    void ComputeShown(int kinds) const {
        const ChartState state = chart.State();
        if (!state.PositionsValid) return;
        layer.ComputeShown(kinds, constellations, chart.Observer(), stars, &chart.SolarSystem(),
                           state.TimeValid, chart.Projection(), state.ChartComputed);
    }
};

}  // namespace

void RegisterConstellationCommands(CChartHost& chart, CConstellationLayer& layer,
                                   CConstellations& constellations, CStarCatalog& stars) {
    const ConstellationChart c{chart, layer, constellations, stars};
    AddChartCommand(chart, cmd::GConstellationFigure, [c](int) {
        c.layer.ConFigureVisible = c.layer.ConFigureVisible ? 0 : 1;
        if (c.layer.ConFigureVisible) c.ComputeShown(CConstellationLayer::kShowFigures);
        c.chart.Redraw();
    });
    AddChartCommand(chart, cmd::GConstellationBoundary, [c](int) {
        c.layer.ConBoundaryVisible = c.layer.ConBoundaryVisible ? 0 : 1;
        if (c.layer.ConBoundaryVisible) c.ComputeShown(CConstellationLayer::kShowBoundaries);
        c.chart.Redraw();
    });
    AddChartCommand(chart, cmd::TObjectConstellation, [c](int) {
        if (!c.layer.Configure(c.chart.DialogParent())) return;
        c.ComputeShown(CConstellationLayer::kShowBoundaries | CConstellationLayer::kShowFigures |
                       CConstellationLayer::kShowNames);
        c.chart.Redraw();
    });
}
