// The chart view's commands that open the small dialogs of the application shell: the window
// title (32827), the map information (32822) and saving the chart as a picture (32846).
#pragma once

#include <functional>
#include <string>

class CChartHost;
class CChartProgram;
class CMapDoc;
class QWidget;

// Draws a map at the size and saves it in the picture library's format (with the library's
// flags); false when it reported a failure.
using PictureRenderer =
    std::function<bool(int format, const std::string& path, int width, int height, int flags)>;

// What the commands work on: the chart, its window and document, the program, and how the chart
// is rendered to a picture file.
struct ChartDialogParts {
    QWidget& view;
    CMapDoc& doc;
    CChartProgram& program;
    PictureRenderer render;
};

void RegisterChartDialogCommands(CChartHost& chart, const ChartDialogParts& parts);

// Save as picture for any map window: the picture dialog, then the file name (with the format's
// extension when it has none), then the map rendered at the chosen size and saved; a saved
// picture is confirmed.
void SaveWindowAsPicture(QWidget& view, CChartProgram& program, const PictureRenderer& render);
