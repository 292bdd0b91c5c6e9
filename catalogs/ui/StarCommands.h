// The chart's star commands: the "Stars" sheet (32853, the chart redrawn after OK), and the lists
// of the stars (33068), variable stars (33007) and double stars (33009) visible on the chart,
// whose Go To centres the chart on the chosen star with the search marker there and whose Target
// List opens the target-list window on the chosen stars.
#pragma once

class CChartHost;
class CStarCatalog;
class CStarLayer;

void RegisterStarCommands(CChartHost& chart, CStarLayer& layer, CStarCatalog& catalog);
