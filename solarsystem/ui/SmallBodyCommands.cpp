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

// A shown layer collects from its catalogue again (fully when the dialog cleared it).
template <typename Layer, typename Catalog>
void Recollect(CChartHost& chart, Layer& layer, Catalog& catalog) {
    const ChartState state = chart.State();
    if (!layer.Visible || !state.PositionsValid) return;
    catalog.CollectVisible(chart.Observer(), &chart.SolarSystem(), chart.Projection(), state.TimeValid);
    layer.BuildDisplayList(catalog, chart.Projection());
}

}  // namespace

void RegisterSmallBodyCommands(CChartHost& chart, CCometLayer& cometLayer, CCometCatalog& comets,
                               CAsteroidLayer& asteroidLayer, CAsteroidCatalog& asteroids) {
    AddChartCommand(chart, cmd::TObjectComet, [&chart, &cometLayer, &comets](int) {
        cometLayer.ConfigureDialog(comets, chart.DialogParent());
        chart.EndLockOn(kLockComet);
        Recollect(chart, cometLayer, comets);
        chart.Redraw();
    });
    AddChartCommand(chart, cmd::TObjectAsteroid, [&chart, &asteroidLayer, &asteroids](int) {
        asteroidLayer.ConfigureDialog(asteroids, chart.DialogParent());
        chart.EndLockOn(kLockAsteroid);
        Recollect(chart, asteroidLayer, asteroids);
        chart.Redraw();
    });
}
