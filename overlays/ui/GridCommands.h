// The chart's grid commands: the four grid toggles (10010 alt-azimuth, 10022 RA/Dec, 33031
// ecliptic, 33032 galactic) cycle their layer's display 0 (hidden), 1 (reference circle only),
// 2 (whole grid), then compute that grid again while the chart's positions are valid, and redraw;
// the solid-horizon toggle (10066) switches the ground below the horizon on or off, computing the
// alt-azimuth grid (whose horizon line edges the ground) when it comes on.
#pragma once

class CAltAzGrid;
class CAltAzGridLayer;
class CChartHost;
class CCoordGrid;
class CEclipticGrid;
class CEclipticGridLayer;
class CGalacticGrid;
class CGalacticGridLayer;
class CGridLayer;
class CRADecGrid;
class CRADecGridLayer;

struct ChartGridParts {
    CRADecGrid& radec;
    CRADecGridLayer& radecLayer;
    CAltAzGrid& altaz;
    CAltAzGridLayer& altazLayer;
    CEclipticGrid& ecliptic;
    CEclipticGridLayer& eclipticLayer;
    CGalacticGrid& galactic;
    CGalacticGridLayer& galacticLayer;
};

void RegisterGridCommands(CChartHost& chart, const ChartGridParts& parts);

// Computes the grids again and rebuilds their layers (alt-azimuth, RA/Dec, ecliptic, galactic),
// while the chart's positions are valid.
void RecomputeGrids(CChartHost& chart, const ChartGridParts& parts);
