// The chart's comet and asteroid commands: the comet catalogue dialog (10018) and the "Asteroids"
// sheet (10025). Each ends a lock on that kind of object, collects the layer's objects again when
// it is shown and the chart is computed, and redraws the chart.
#pragma once

class CAsteroidCatalog;
class CAsteroidLayer;
class CChartHost;
class CCometCatalog;
class CCometLayer;

void RegisterSmallBodyCommands(CChartHost& chart, CCometLayer& cometLayer, CCometCatalog& comets,
                               CAsteroidLayer& asteroidLayer, CAsteroidCatalog& asteroids);
