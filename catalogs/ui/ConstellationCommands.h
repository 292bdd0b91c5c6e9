// The chart's constellation commands: the figure and boundary toggles (269, 270) and the
// constellation options sheet (10047). Each computes what it switched on while the chart's
// positions are valid, then redraws the chart.
#pragma once

class CChartHost;
class CConstellationLayer;
class CConstellations;
class CStarCatalog;

void RegisterConstellationCommands(CChartHost& chart, CConstellationLayer& layer,
                                   CConstellations& constellations, CStarCatalog& stars);
