// The chart view's commands that open the small dialogs of the application shell: the window
// title (32827), the map information (32822) and saving the chart as a picture (32846).
#pragma once

class CCorvexApp;
class CMapView;

void RegisterChartDialogCommands(CMapView& view, CCorvexApp& app);

// Save as picture: the picture dialog, then the file name (with the format's extension when it
// has none), then the chart rendered at the chosen size and saved; a saved picture is confirmed.
void SaveChartAsPicture(CMapView& view, CCorvexApp& app);
