// The chart view's commands that open the small dialogs of the application shell: the window
// title (32827), the map information (32822) and saving the chart as a picture (32846).
#pragma once

#include <functional>
#include <string>

class CCorvexApp;
class CMapView;
class QWidget;

void RegisterChartDialogCommands(CMapView& view, CCorvexApp& app);

// Save as picture: the picture dialog, then the file name (with the format's extension when it
// has none), then the chart rendered at the chosen size and saved; a saved picture is confirmed.
void SaveChartAsPicture(CMapView& view, CCorvexApp& app);
// The same for any map window: `render` draws the map at the size and saves it in the picture
// library's format (with the library's flags), false when it reported a failure.
using PictureRenderer =
    std::function<bool(int format, const std::string& path, int width, int height, int flags)>;
void SaveWindowAsPicture(QWidget& view, CCorvexApp& app, const PictureRenderer& render);
