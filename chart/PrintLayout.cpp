#include "PrintLayout.h"

#include "Format.h"

#include <cmath>

DeviceRect PrintMarginRect(const DeviceMetrics& dc, const PrintMargins& margins) {
    const int dx = dc.dpiX, dy = dc.dpiY;
    const int ox = dc.page.left, oy = dc.page.top;            // offsets of the printable area
    const int hr = dc.page.Width(), vr = dc.page.Height();    // its size
    const int pw = dc.paper.Width(), ph = dc.paper.Height();  // the sheet
    DeviceRect r{0, 0, hr, vr};
    r.left += dx * margins.left / 1000 - ox;
    r.top += dy * margins.top / 1000 - oy;
    r.right += pw - dx * margins.right / 1000 - hr - ox;
    r.bottom += ph - dy * margins.bottom / 1000 - vr - oy;
    return r;
}

PrintPageLayout LayoutPrintedPage(const DeviceMetrics& dc, const PrintMargins& margins,
                                  const PrintBoxes& boxes, const PrintTextSizes& sizes) {
    const int dx = dc.dpiX, dy = dc.dpiY;
    PrintPageLayout out;
    DeviceRect r = PrintMarginRect(dc, margins);
    out.inside = r;
    out.hasArea = r.Width() > 0 && r.Height() > 0;
    if (!out.hasArea) return out;
    out.boxes = boxes;

    if (boxes.title) {
        // The lines are centred in a rectangle as wide as the widest, a tenth of an inch below the
        // top; the box is a fifth of an inch taller than the text.
        const int textTop = r.top + dy / 10;
        const int left = (r.left + r.right - sizes.titleWidth) / 2;
        out.titleText = {left, textTop, left + sizes.titleWidth, textTop + sizes.titleHeight};
        const int h = sizes.titleHeight + dy / 5;
        out.titleBox = {r.left, r.top, r.right, r.top + h};
        r.top += h;
    }
    const int lh = sizes.keyLineHeight;
    if (boxes.status) {
        const int h = dy / 5 + 2 * lh;
        out.statusBox = {r.left, r.bottom - h, r.right, r.bottom};
        out.statusLeft = r.left + dx / 10;
        out.statusRight = r.right - dx / 10;
        out.statusRow1 = r.bottom - h + dy / 10;
        out.statusRow2 = out.statusRow1 + lh;
        r.bottom -= h;
    }
    if (boxes.key) {
        const int h = dy / 5 + 6 * lh;
        out.keyBox = {r.left, r.bottom - h, r.right, r.bottom};
        // The status box's top line closes the key box.
        out.keyBottomLine = !boxes.status;
        out.keyFrame.left = r.left + dx / 10;
        out.keyFrame.headingY = out.keyBox.top + dy / 10;
        out.keyFrame.bottomLimit = out.keyBox.bottom - dy / 10;
        out.notesTop = out.keyBox.top + dy / 10;
        out.notesBottom = out.keyBox.bottom - dy / 10;
        r.bottom -= h;
    }
    out.chart = r;
    // The key box's top line closes the chart.
    out.chartBottomLine = !boxes.key;
    return out;
}

double MarginUnitFactor(int unit) {
    return unit == kMarginInches ? 0.1 : 0.254;
}

double MarginToDisplay(int margin, int unit) {
    return std::round(margin * MarginUnitFactor(unit)) / 100.0;
}

std::string MarginDisplayText(int margin, int unit) {
    return StrFormat("%.15g", MarginToDisplay(margin, unit));
}

bool MarginFromDisplay(double value, int unit, int16_t& margin) {
    if (!std::isfinite(value)) return false;
    const double thousandths = std::round(value / MarginUnitFactor(unit) * 100.0);
    if (thousandths < 0 || thousandths > 32767) return false;
    margin = static_cast<int16_t>(thousandths);
    return true;
}

bool MarginsLeaveArea(const PrintMargins& margins, int paperWidth, int paperHeight) {
    return margins.left + margins.right < paperWidth && margins.top + margins.bottom < paperHeight;
}
