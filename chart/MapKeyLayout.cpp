#include "MapKeyLayout.h"

#include "Format.h"

#include <algorithm>

namespace {

// Integer division rounded towards minus infinity (C++ rounds towards zero).
int FloorDiv(int a, int b) {
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The disc's vertical radius in pixels for a size in ten-thousandths of an inch.
int DiscRadiusY(int size, int dpiY) {
    return static_cast<int>(size * static_cast<double>(dpiY) / 10000.0 + 0.5);
}

}  // namespace

int MapKeyScaleStep(int span) {
    if (span < 81) return 10;
    if (span < 201) return 20;
    if (span < 401) return 50;
    return 100;
}

std::string MapKeyMagnitudeText(const char* prefix, int magnitude) {
    if (magnitude % 100 != 0) return StrFormat("%s%.1f", prefix, magnitude / 100.0);
    return StrFormat("%s%1d", prefix, magnitude / 100);
}

std::vector<MapKeyScaleRow> MapKeyScaleRows(const MapKeyStarSettings& stars) {
    const int faint = stars.magLimit, bright = stars.magBright;
    std::vector<MapKeyScaleRow> rows;
    if (faint <= bright) {
        // No span to scale over (and a slope that would divide by zero).
        rows.push_back({faint, stars.radBright, MapKeyMagnitudeText("<", faint)});
        return rows;
    }
    const int span = faint - bright;
    const int step = MapKeyScaleStep(span);
    const double slope = static_cast<double>(stars.radBright - stars.radFaint) / span;
    auto size = [&](int m) { return static_cast<int>(stars.radFaint + (faint - m) * slope); };
    rows.push_back({bright, size(bright), MapKeyMagnitudeText("<", bright)});
    // The first multiple of the step above the bright end; floored, so that a negative bright
    // end (-1.30 with steps of 0.5) is followed by -1.0 and not by -0.5.
    for (int m = step * (FloorDiv(bright, step) + 1); m < faint; m += step)
        rows.push_back({m, size(m), MapKeyMagnitudeText("", m)});
    rows.push_back({faint, size(faint), MapKeyMagnitudeText(">", faint)});
    return rows;
}

MapKeyLayout LayoutMapKey(const MapKeyInput& in) {
    const int lpx = in.dpiX, lpy = in.dpiY;
    const int lh = in.lineHeight;
    const MapKeyFrame& f = in.frame;
    MapKeyLayout out;
    out.headingY = f.headingY;
    const int y0 = f.headingY + lh;

    // The star columns: a disc and its magnitude per row; a row that would not stay whole above
    // the bottom limit starts the next column (each column holds at least one row).
    int discX = f.left + lpx / 6, textX = f.left + lpx / 3;
    int y = y0;
    bool first = true;
    for (MapKeyScaleRow& row : MapKeyScaleRows(in.stars)) {
        if (!first) {
            y += lh;
            if (y + lh > f.bottomLimit) {
                y = y0;
                discX += lpx / 2;
                textX += lpx / 2;
            }
        }
        first = false;
        MapKeyStarRow r;
        r.magnitude = row.magnitude;
        r.size = row.size;
        r.text = std::move(row.text);
        r.radiusY = DiscRadiusY(row.size, lpy);
        // Horizontal radius = vertical x ASPECTY / ASPECTX.
        r.radiusX = lpy > 0 ? r.radiusY * lpx / lpy : r.radiusY;
        r.discX = discX;
        r.discY = y + in.textHeight / 2;
        r.textX = textX;
        r.textY = y;
        out.stars.push_back(std::move(r));
    }
    out.starEnd = textX + lpx / 2;
    out.starHeadingX = (f.left + out.starEnd) / 2;

    // The symbol columns: each further column moves by the widest label of the one before.
    out.halfWidth = lpx / 20;
    out.halfHeight = lpx > 0 ? out.halfWidth * lpy / lpx : out.halfWidth;  // x ASPECTX / ASPECTY
    int x = out.starEnd + lpx / 6, labelX = out.starEnd + lpx / 3;
    int symbol = 0, widest = 0;
    for (int column = 0; column < kMapKeyColumnCount; ++column) {
        if (column > 0) {
            x += widest + lpx / 3;
            labelX += widest + lpx / 3;
        }
        widest = 0;
        for (int row = 0; row < kMapKeyColumnRows[column]; ++row, ++symbol) {
            const int rowY = y0 + row * lh;
            out.symbols.push_back({symbol, x, rowY + in.textHeight / 2, labelX, rowY});
            widest = std::max(widest, in.labelWidths[symbol]);
        }
    }
    out.symbolEnd = labelX + widest + lpx / 6;
    out.symbolHeadingX = (out.starEnd + out.symbolEnd) / 2;
    return out;
}
