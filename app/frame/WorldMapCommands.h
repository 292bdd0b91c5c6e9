// The world map's commands that open the application shell's dialogs: printing and its preview
// with the print options sheet (57607, 57609), saving the map as a picture (32846), the window
// title (32827) and copying the window to the clipboard (32847); and the program's part of a
// new world-map window (printing a map opened to be printed).
#pragma once

class CChartProgram;
class CWorldChildFrame;
class CWorldView;
class QPrinter;

void RegisterWorldMapCommands(CWorldView& view, CChartProgram& app);
// Before printing: the print options sheet with the map's settings (general page: black and
// white, title and heading; layout page: margins and the fit), then, unless for the preview, the
// printer dialog; false when either is cancelled.
bool PrepareWorldMapPrinting(CWorldView& view, CChartProgram& app, QPrinter& printer, bool preview);
// The application's part of a new world-map window.
void PrepareWorldMapWindow(CWorldChildFrame& frame, CChartProgram& app);
