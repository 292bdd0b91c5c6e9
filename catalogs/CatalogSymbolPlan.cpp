/*
 * Turns an object's size and pixel position into shapes, colours and tooltip text without touching
 * a display. Symbol sizes start from the measures of the current chart, and a size that is
 * missing, too small or not finite falls back to the default symbol. Results are plain values, or
 * a geometry the caller passes in for reuse, and no state is kept between calls.
 */
#include "CatalogSymbolPlan.h"

#include "Format.h"
#include "ObjectTypes.h"
#include "SymbolLanguage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Pixels are ints; symbol arithmetic on absurd sizes stays inside them.
int ToPixel(double v) {
    // The limit fits a 32-bit int, so the casts below stay defined.
    constexpr double kLimit = 1e9;
    // The negated comparison also catches a value that is not a number, which becomes the lower
    // limit.
    if (!(v > -kLimit)) return -static_cast<int>(kLimit);
    if (v > kLimit) return static_cast<int>(kLimit);
    return static_cast<int>(std::trunc(v));
}

}  // namespace

// Builds into a new geometry, so each call allocates; a loop over many objects does better with
// the overload below.
UserSymbolGeometry BuildUserSymbol(const SymbolMeasures& m, int x, int y, std::span<const int16_t> codes,
                                   int32_t majorSize) {
    UserSymbolGeometry g;
    BuildUserSymbol(m, x, y, codes, majorSize, g);
    return g;
}

void BuildUserSymbol(const SymbolMeasures& m, int x, int y, std::span<const int16_t> codes, int32_t majorSize,
                     UserSymbolGeometry& g) {
    // Clearing keeps the vector's capacity, which is what makes reuse cheap.
    g.Shapes.clear();
    // Pixels per symbol unit: 32 units across the object's major diameter, or across a tenth of
    // an inch without a size or for a symbol smaller than the default symbol.
    const double defaultUnit = m.LogPixelsX / m.Aspect / 320.0;
    // At 96 pixels per inch and an aspect of 1 the default is 0.3 pixels per unit, or 9.6 pixels
    // for 32 units.
    double unit = defaultUnit;
    if (majorSize != 0) {
        // Arcseconds / 3600 are degrees and P is pixels per degree: 3600 arcseconds at P = 320
        // give 10 pixels per unit.
        unit = majorSize * m.P / 3600.0 / 32.0;
        if (!std::isfinite(unit) || 15.0 * unit < m.Sv) unit = defaultUnit;
    }
    // Depends on the scale alone, not on the shapes: y = 100 and 0.3 pixels per unit give 105.8,
    // cut to 105.
    g.LabelTop = ToPixel(y + 16.0 * unit + 1.0);

    InterpretSymbolCodes(
        codes,
        [&](double x0, double y0, double x1, double y1) {
            UserSymbolShape line;
            SymbolPointToDevice(x0, y0, x, y, unit * m.Aspect, unit, line.X1, line.Y1);
            SymbolPointToDevice(x1, y1, x, y, unit * m.Aspect, unit, line.X2, line.Y2);
            g.Shapes.push_back(line);
        },
        [&](double cx, double cy, double radius) {
            // A circle reaching past the chart is left out.
            if (!(radius * unit < m.MaxExtent)) return;
            UserSymbolShape circle;
            circle.Ellipse = true;
            // Symbol y grows upwards and device y downwards, hence the minus signs in the vertical
            // terms. Only the horizontal terms carry the aspect.
            const int left = ToPixel(x + unit * (cx - radius) * m.Aspect);
            const int right = ToPixel(x + m.Aspect * unit * (radius + cx));
            const int lower = ToPixel(y - unit * (cy - radius));
            const int upper = ToPixel(y - unit * (radius + cy));
            // A negative radius gives the same circle.
            circle.X1 = std::min(left, right);
            circle.X2 = std::max(left, right);
            circle.Y1 = std::min(lower, upper);
            circle.Y2 = std::max(lower, upper);
            g.Shapes.push_back(circle);
        });
}

// d and c are the horizontal and vertical half sizes in pixels. The object's own size replaces
// them only when it reaches the default in both directions.
SymbolGeometry BuildGeneralSymbolWithMinimum(const SymbolMeasures& m, int x, int y, int32_t majorSize) {
    SymbolGeometry g;
    int d = m.S, c = m.Sv;
    if (majorSize != 0) {
        // Dividing by 7200 rather than 3600 gives half the diameter: 3600 arcseconds at P = 40
        // give a radius of 20 pixels.
        const double radius = majorSize * m.P / 7200.0;
        const double r = std::isfinite(radius) ? std::trunc(radius) : 0.0;
        const double rv = std::trunc(r * m.AspectX / m.AspectY);
        if (r >= m.S && rv >= m.Sv) {
            // Larger than the chart: nothing, not even the label.
            if (r > m.MaxExtent || rv > m.MaxExtent) return g;
            // The casts come after the test against the chart size, so a huge radius never reaches
            // them.
            d = static_cast<int>(r);
            c = static_cast<int>(rv);
            g.SizeBased = true;
        }
    }
    // The extra 1 puts the right and bottom edges outside the figure: d = 20 spans 41 pixels,
    // centred on x.
    g.Shapes[0] = {SymbolShapeKind::Ellipse, false, x - d, y - c, x + d + 1, y + c + 1};
    g.ShapeCount = 1;
    g.LabelTop = y + c + 1;
    g.Drawn = true;
    return g;
}

// A mode other than mono or red falls through to the configured colour.
ColourRef CatalogModeColour(ColourRef configured, int colourMode) {
    if (colourMode == kColourModeMono) return RGBColour(0, 0, 0);
    if (colourMode == kColourModeRed) return RGBColour(255, 0, 0);
    return configured;
}

std::string CatalogTooltipText(const std::string& name, int type, int magnitude, int32_t majorSize,
                               int32_t minorSize, int positionAngle) {
    std::string text = name + "\n" + DeepSkyTypeText(type);
    // 9999 marks an unknown magnitude; 1234 is shown as 12.3.
    if (magnitude != 9999) text += StrFormat("\nMag: %.1lf", magnitude / 100.0);
    return text + CatalogSizeTooltipText(majorSize, minorSize, positionAngle);
}

std::string CatalogSizeTooltipText(int32_t majorSize, int32_t minorSize, int positionAngle) {
    // Without a major size the position angle is left out too.
    if (majorSize == 0) return {};
    // Both sizes in the unit of the major one.
    const bool minutes = majorSize >= 60;
    // The major size alone picks the unit: 120 by 30 arcseconds reads 2.0'x0.5'.
    const double scale = minutes ? 60.0 : 1.0;
    const char mark = minutes ? '\'' : '"';
    std::string text =
        minorSize != 0 ? StrFormat("\nSize: %.1f%cx%.1f%c", majorSize / scale, mark, minorSize / scale, mark)
                       : StrFormat("\nSize: %.1f%c", majorSize / scale, mark);
    // A negative angle means none. Text added directly after \xB0 needs a separate literal, since
    // a hex escape swallows any hex digits that follow.
    if (positionAngle >= 0) text += StrFormat("\nPA: %d\xB0", positionAngle);
    return text;
}
