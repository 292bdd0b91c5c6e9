// The chart's satellite commands: load elements (33069), ground track (33070), pass prediction
// (33071) and show passes (33073, enabled while passes exist).
#pragma once

class CChartHost;
class CSatelliteManager;
class CSatellitePassLayer;

void RegisterSatelliteCommands(CChartHost& chart, CSatelliteManager& manager, CSatellitePassLayer& layer);

// What the commands do, for the chart and for tests.
// The satellite list on the manager's file; on OK the manager takes the file. True on OK.
bool LoadTleCommand(CChartHost& chart, CSatelliteManager& manager);
void GroundTrackCommand(CChartHost& chart, CSatelliteManager& manager);
// True when passes were shown (the prediction and the display dialog were confirmed).
bool PassPredictionCommand(CChartHost& chart, CSatelliteManager& manager);
// True when the display dialog was confirmed.
bool ShowPassesOnChart(CChartHost& chart, CSatelliteManager& manager);
