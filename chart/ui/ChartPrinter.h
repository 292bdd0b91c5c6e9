// Printing the chart. A printed page is laid out by LayoutPrintedPage (PrintLayout.h): inside the
// margins, an optional title box at the top, an optional status box at the bottom and an optional
// key box above it (the star scale and symbols of the map key, then the notes), and the chart in
// what is left, framed. The chart is computed again for the printer's resolution, drawn by the
// chart's one draw sequence like every other picture of it, and computed for the window
// afterwards.
#pragma once

#include "DeviceMetrics.h"
#include "MapKeyLayout.h"

#include <cstdint>
#include <functional>
#include <string>

class CChartHost;
class CMapProjection;
class QPainter;
class QPrinter;
class QWidget;

// The printer dialog of the chart and of the world map: true when the user chose to print. The
// output file box offers the file printed to last in this run (the printer forgets it once a
// printer has been chosen), else a file in the user's documents folder, never one in the folder
// the program was started from.
bool RunPrintDialog(QPrinter& printer, QWidget* parent);

// Says why a print could not start: the output file that cannot be created, or the printer.
void ReportPrintNotStarted(const QPrinter& printer);

// A chart's print options: kept in the chart's map settings file and as the defaults of new
// charts (profile section "AreaMap"). Margins in thousandths of an inch.
struct ChartPrintSettings {
    int16_t PrintTopMargin = 500, PrintBottomMargin = 500, PrintLeftMargin = 500, PrintRightMargin = 500;
    int16_t PrintScale = 0;
    int PrintKey = 1, PrintMono = 1, PrintTitle = 1, PrintStatus = 1;
    std::string PrintText1, PrintText2;  // Windows-1252, lines ended by CR LF

    // The keys "PrintKey" ... "PrintScale" of "AreaMap" (the texts stay with the file).
    void ReadSettings();
    void SaveSettings() const;
};

class CChartPrinter {
public:
    // The chart's window (its size is the window's chart the printed one scales from), its
    // projection and print options; keyStars gives the star settings the key box shows.
    CChartPrinter(CChartHost& chart, QWidget& view, CMapProjection& projection, ChartPrintSettings& settings,
                  std::function<MapKeyStarSettings()> keyStars);

    // Before printing: the print options sheet, then (unless for the preview) the printer dialog;
    // false when either is cancelled. What the sheet confirmed stays confirmed.
    bool Prepare(QPrinter& printer, bool preview);
    // Prints one page on a painter of a printer with its metrics: the title, status and key
    // boxes, then the chart computed for the printer and framed; the chart is computed for the
    // window again afterwards.
    void Print(QPainter& dc, const DeviceMetrics& printer);
    // Prints the chart on a printer that is set up; false when nothing was printed (margins that
    // leave no room on the paper and a printer that does not start are reported).
    bool PrintChart(QPrinter& printer);
    // The print and print preview commands, on the program's printer (made at its first use).
    void RegisterCommands(std::function<QPrinter&()> printer);

private:
    CChartHost& m_Chart;
    QWidget& m_View;
    CMapProjection& m_Projection;
    ChartPrintSettings& m_Settings;
    std::function<MapKeyStarSettings()> m_KeyStars;
};
