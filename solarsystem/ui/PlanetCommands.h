// The chart's planet command: the sheet "Planets and Satellites" (32854); after OK the chart is
// drawn again.
#pragma once

class CChartHost;
class CPlanetLayer;

void RegisterPlanetCommands(CChartHost& chart, CPlanetLayer& layer);
