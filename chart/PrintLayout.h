// The printed page of a chart: the area inside the margins, and the boxes that come off it in
// turn (the title at the top, the status lines at the bottom, the key above the status lines),
// leaving the rest to the chart, framed. A pure function of the printer's metrics, the margins,
// the box switches and the sizes of the texts, so that a page can be laid out without a printer.
//
// Coordinates are the printer's device pixels with the origin at the top left of the printable
// area, where a painter on the printer puts it; DeviceMetrics::page gives that area and ::paper
// the whole sheet, both in pixels from the sheet's top left corner. Margins are thousandths of an
// inch from the edges of the sheet.
//
// Also the margins as the print options show them: centimetres or inches with two decimals.
#pragma once

#include "DeviceMetrics.h"
#include "MapKeyLayout.h"

#include <cstdint>
#include <string>

struct PrintMargins {
    int top = 500, bottom = 500, left = 500, right = 500;
};

// Which boxes the page carries (the title only when it has a text).
struct PrintBoxes {
    bool title = false;
    bool status = false;
    bool key = false;
};

struct PrintTextSizes {
    int titleWidth = 0;     // the widest line of the title
    int titleHeight = 0;    // all its lines, as laid out
    int keyLineHeight = 0;  // text height plus external leading of the key font (the status lines too)
};

struct PrintPageLayout {
    DeviceRect inside;     // the printable area moved to the margins
    bool hasArea = false;  // false: the margins leave nothing to print on, and nothing is
    PrintBoxes boxes;
    // Title: the box (outline) and the rectangle its lines are centred in.
    DeviceRect titleBox, titleText;
    // Status: the box (outline), the inner left and right ends and the tops of the two rows.
    DeviceRect statusBox;
    int statusLeft = 0, statusRight = 0, statusRow1 = 0, statusRow2 = 0;
    // Key: the box (left, top and right sides; its bottom line only without the status box),
    // where the key goes inside it, and the top and bottom of the notes.
    DeviceRect keyBox;
    bool keyBottomLine = false;
    MapKeyFrame keyFrame;
    int notesTop = 0, notesBottom = 0;
    // Chart: what is left (left, top and right sides; its bottom line only without the key box).
    DeviceRect chart;
    bool chartBottomLine = false;
};

// The printable area moved in to the margins: the paper's edges are at -OX, -OY and PW - OX,
// PH - OY in the painter's coordinates.
DeviceRect PrintMarginRect(const DeviceMetrics& dc, const PrintMargins& margins);
PrintPageLayout LayoutPrintedPage(const DeviceMetrics& dc, const PrintMargins& margins,
                                  const PrintBoxes& boxes, const PrintTextSizes& sizes);

// ---- Margins in the options ----
// The user's measurement system: centimetres (metric) or inches (US).
enum MarginUnit : int { kMarginCentimetres = 0, kMarginInches = 1 };
// Hundredths of the display unit per thousandth of an inch: 0.254 (cm) or 0.1 (in).
double MarginUnitFactor(int unit);
// The margin as shown: round(margin x factor) / 100 (500 shows as 1.27 cm or 0.5 in).
double MarginToDisplay(int margin, int unit);
// The text of an edit that shows the margin.
std::string MarginDisplayText(int margin, int unit);
// An entered value back in thousandths of an inch: round(value / factor x 100); false when that
// is not a finite value from 0 to 32767 (the 16-bit field of the map settings file).
bool MarginFromDisplay(double value, int unit, int16_t& margin);
// True when margins of these sizes leave some of a sheet of paperWidth x paperHeight (thousandths
// of an inch) to print on.
bool MarginsLeaveArea(const PrintMargins& margins, int paperWidth, int paperHeight);
