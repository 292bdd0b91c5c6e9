// Drawing pieces the asteroid and comet layers share (not part of the public interface): colours by
// the chart's colour mode, texts placed by their top-left corner, the tolerance of the hit tests.
#pragma once

#include "ColourTables.h"
#include "FontConvert.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <climits>
#include <cmath>
#include <cstdlib>

namespace smallbodydraw {

// The configured colour (mode 0), black (1) or pure red (2).
inline QColor ModeColour(ColourRef colour, int colourMode) {
    if (colourMode == kColourModeMono) return QColor(0, 0, 0);
    if (colourMode == kColourModeRed) return QColor(255, 0, 0);
    return ToQColor(colour);
}

// Draws text with its top-left corner at (x, y) and returns its width.
inline int TextAt(QPainter& dc, const QFontMetrics& metrics, int x, int y, const QString& text) {
    dc.drawText(x, y + metrics.ascent(), text);
    return metrics.horizontalAdvance(text);
}

// The nearest of the points (x_i, y_i) that lie within a box of a tenth of an inch each side of
// (x, y): `eligible(i)` says whether item i takes part; distances are whole pixels, the first item
// wins a tie.
template <typename Eligible, typename Point>
int Nearest(int count, int dpiX, int dpiY, int x, int y, Eligible eligible, Point point, int& distance) {
    const int boxX = dpiX / 10, boxY = dpiY / 10;
    int best = -1;
    int bestDistance = 100000000;
    for (int i = 0; i < count; ++i) {
        if (!eligible(i)) continue;
        int px, py;
        point(i, px, py);
        const long long dx = static_cast<long long>(px) - x, dy = static_cast<long long>(py) - y;
        if (std::llabs(dx) > boxX || std::llabs(dy) > boxY) continue;
        const int d = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    distance = best >= 0 ? bestDistance : INT_MAX;
    return best;
}

}  // namespace smallbodydraw
