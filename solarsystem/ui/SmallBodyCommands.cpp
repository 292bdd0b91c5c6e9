#include "SmallBodyCommands.h"

#include "AsteroidCatalog.h"
#include "AsteroidLayer.h"
#include "ChartHost.h"
#include "CometCatalog.h"
#include "CometLayer.h"
#include "CommandIds.h"

namespace {

// The kinds of object a chart's lock follows.
constexpr int kLockComet = 3, kLockAsteroid = 4;

// The layer's dialog; then a lock on that kind of object ends, a shown layer collects from its
// catalogue again (fully when the dialog cleared it) and the chart is drawn again.
template <typename Layer, typename Catalog>
void AddLayerCommand(CChartHost& chart, int id, Layer& layer, Catalog& catalog, int lockKind) {
    AddChartCommand(chart, id, [&chart, &layer, &catalog, lockKind](int) {
        layer.ConfigureDialog(catalog, chart.DialogParent());
        chart.EndLockOn(lockKind);
        const ChartState state = chart.State();
        if (layer.Visible && state.PositionsValid) {
            catalog.CollectVisible(chart.Observer(), &chart.SolarSystem(), chart.Projection(),
                                   state.TimeValid);
            layer.BuildDisplayList(catalog, chart.Projection());
        }
        chart.Redraw();
    });
}

}  // namespace

void RegisterSmallBodyCommands(CChartHost& chart, CCometLayer& cometLayer, CCometCatalog& comets,
                               CAsteroidLayer& asteroidLayer, CAsteroidCatalog& asteroids) {
    AddLayerCommand(chart, cmd::TObjectComet, cometLayer, comets, kLockComet);
    AddLayerCommand(chart, cmd::TObjectAsteroid, asteroidLayer, asteroids, kLockAsteroid);
}
