// The background-image command of the chart: 33028, the display dialog. When it changes how the
// images look, the chart renders its tiles again (reprojecting) and is redrawn.
#pragma once

class CBkImageLayer;
class CChartHost;

void RegisterBkImageCommands(CChartHost& chart, CBkImageLayer& layer);
