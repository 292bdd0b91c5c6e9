// The chart view's constellation commands: the figure and boundary toggles (269, 270) and the
// constellation options sheet (10047). Each computes what it switched on while the chart's
// positions are valid, then redraws the chart.
#pragma once

class CCorvexApp;
class CMapView;

void RegisterConstellationCommands(CMapView& view, CCorvexApp& app);
