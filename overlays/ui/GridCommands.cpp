/*
 * Connects the chart's grid commands to the grids and their layers. A command changes a display
 * setting on the layer, recomputes the grid where needed and asks the host to redraw. Computing
 * always comes before the layer is rebuilt, because the layer takes its content from the grid.
 */
#include "GridCommands.h"

#include "ChartHost.h"
#include "CommandIds.h"
#include "CoordGrid.h"
#include "GridLayers.h"

namespace {

// Computes one grid again and rebuilds its layer, while the chart's positions are valid.
template <class Grid>
void Recompute(CChartHost& chart, Grid& grid, CGridLayer& layer) {
    // Without valid positions the grid and its layer keep their earlier content.
    if (!chart.State().PositionsValid) return;
    grid.Compute(chart.Observer(), chart.Projection());
    layer.BuildFromGrid(grid, chart.Projection());
}

template <class Grid>
void AddToggle(CChartHost& chart, int id, Grid& grid, CGridLayer& layer) {
    // The handler outlives this call, so it captures pointers to the objects themselves, which
    // must live as long as the command.
    CChartHost* host = &chart;
    Grid* g = &grid;
    CGridLayer* l = &layer;
    AddChartCommand(chart, id, [host, g, l](int) {
        l->Visible = static_cast<int16_t>((l->Visible + 1) % 3);
        Recompute(*host, *g, *l);
        host->Redraw();
    });
}

}  // namespace

// Hidden grids are included, and redrawing is left to the caller.
void RecomputeGrids(CChartHost& chart, const ChartGridParts& parts) {
    Recompute(chart, parts.altaz, parts.altazLayer);
    Recompute(chart, parts.radec, parts.radecLayer);
    Recompute(chart, parts.ecliptic, parts.eclipticLayer);
    Recompute(chart, parts.galactic, parts.galacticLayer);
}

void RegisterGridCommands(CChartHost& chart, const ChartGridParts& parts) {
    AddToggle(chart, cmd::TGridAltAz, parts.altaz, parts.altazLayer);
    AddToggle(chart, cmd::TGridRADec, parts.radec, parts.radecLayer);
    AddToggle(chart, cmd::TGridEcliptic, parts.ecliptic, parts.eclipticLayer);
    AddToggle(chart, cmd::TGridGalactic, parts.galactic, parts.galacticLayer);
    CChartHost* host = &chart;
    CAltAzGrid* altaz = &parts.altaz;
    CAltAzGridLayer* layer = &parts.altazLayer;
    AddChartCommand(chart, cmd::GSolidHorizon, [host, altaz, layer](int) {
        layer->SolidHorizon = layer->SolidHorizon ? 0 : 1;
        // Switching the ground off needs no new grid.
        if (layer->SolidHorizon) Recompute(*host, *altaz, *layer);
        host->Redraw();
    });
}
