// The picture of the stars: symbols or bitmaps, colours, labels, magnitude and distance labels
// and proper-motion lines, in three passes (Tycho-2 stars, GCVS variables, GSC stars), decided
// here and painted by a CStarCanvas.
#include "CatalogStrings.h"
#include "DeviceMetrics.h"
#include "Format.h"
#include "MapProjection.h"
#include "SphericalMath.h"
#include "StarCanvas.h"
#include "StarCatalog.h"
#include "StarLayer.h"
#include "Utility.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {
// The Latin letters under which a symbol face keeps alpha .. omega.
constexpr char kBayerSymbols[] = "abgdezhqiklmnxoprstufcyw";
// Brings the chart's rotation, held in radians, to degrees so that it can be added to the
// proper-motion angle.
constexpr double kRadToDeg = 57.29577951308232;
constexpr ColourRef kBlack = RGBColour(0, 0, 0);
// Passed with a bitmap when the star has no colour of its own.
constexpr ColourRef kWhite = RGBColour(255, 255, 255);
constexpr ColourRef kRed = RGBColour(255, 0, 0);

// A variable star's Bayer label drawn in the first pass, so that the second can put the star's
// magnitude range after it.
struct BayerVariable {
    // Letter and constellation count from 0 here, while the GCVS entry's codes count from 1; the
    // second pass converts before it compares.
    uint8_t letter;
    uint8_t superscript;
    uint8_t constellation;
    // The offset from the right edge of the symbol to the end of the text written there, and the
    // vertical shift for text that continues it.
    int32_t dx, dy;
    int32_t star;
};

// The GCVS name of a number code as the chart writes it beside the star: the letters, "V" and
// the number, or a single letter; nothing for a Greek letter (its Bayer label is drawn already).
std::string VariableLabel(int code) {
    // Codes count from 1, the table from 0.
    if (code >= 1 && code <= kStarLetterCount) return StarLetterTable[static_cast<size_t>(code - 1)];
    if (code >= 335 && code <= 8999) return StrFormat("V%1d", code);
    // Code 9101 gives 97, the letter a; in the next range 9201 gives 65, the letter A. Codes 9000
    // to 9099 match no case and end in the empty string.
    if (code >= 9100 && code <= 9199) return std::string(1, static_cast<char>(code - 9004));
    if (code >= 9200) return std::string(1, static_cast<char>(code - 9136));
    return {};
}
}  // namespace

// Works from the display lists as they stand and pairs them with the catalogue by index, so
// Project or Reproject must have run for the current view. Visible is not tested here. The order
// of the passes matters: the second relies on symbols and label offsets left by the first.
void CStarLayer::DrawStars(CStarCanvas& dc, const CMapProjection& projection, const CStarCatalog& catalog,
                           const ColourEntry& c1, const ColourEntry& c2, const ColourEntry& c39,
                           bool daylight, int colourMode) const {
    // Preparation: colours by colour mode.
    ColourRef symbol = c1.colour, label = c2.colour, line = c39.colour;
    if (colourMode == kColourModeMono) symbol = label = line = kBlack;
    if (colourMode == kColourModeRed) symbol = label = line = kRed;
    // A copy, so that the line keeps its other pen properties while the colour follows the colour
    // mode.
    ColourEntry pmPen = c39;
    pmPen.colour = line;

    const StarFontMetrics f6 = dc.FontMetrics(StarFont::ProperName);
    const StarFontMetrics f7 = dc.FontMetrics(StarFont::Flamsteed);
    const StarFontMetrics f8 = dc.FontMetrics(StarFont::Bayer);
    const StarFontMetrics f16 = dc.FontMetrics(StarFont::Variable);
    // Two thirds of the Bayer font's height with the sign reversed: a height of 12 gives -8.
    const int sup = (-f8.Height * 2) / 3;
    // Vertical shifts for Flamsteed-font text that follows text in another font; they are 0 when
    // the two fonts have the same height.
    const int d6 = f7.Height - f6.Height;
    const int d8 = f7.Height - f8.Height;
    const int d16 = f7.Height - f16.Height;

    const bool raster = dc.IsRasterDisplay();
    // Star colours need all of these conditions; otherwise each star gets colour 0 and is painted
    // in the plain symbol colour.
    const bool useColour = ShowColour == 1 && colourMode == kColourModeNormal && !daylight && raster;
    const int bitmapCount = dc.BitmapCount();
    // Without a bitmap to draw, bitmap mode falls back to the symbols.
    const bool useBitmaps = ShowBitmaps == 1 && raster && bitmapCount > 0;
    // 32767 is the largest 16-bit magnitude, so with the filter off every star passes the
    // comparison.
    const int labelLimit = StarLabelMagFilter == 1 ? StarLabelMagLimit : 32767;

    DeviceMetrics metrics;
    metrics.dpiX = dc.DpiX();
    metrics.dpiY = dc.DpiY();
    // Pixels for one unit of proper motion: at 96 dpi with PMLine 100 this is 0.096, so a motion
    // of 100 draws 9.6 pixels.
    const double pmScale = metrics.dpiY / 100000.0 * PMLine;
    const double rotationDeg = projection.m_Rotation * kRadToDeg;
    // Reduced to a sign, as it multiplies a length later; zero counts as not flipped.
    const int flipH = projection.m_FlipH < 0 ? -1 : 1;
    const int flipV = projection.m_FlipV < 0 ? -1 : 1;

    // Symbol or bitmap of magnitude m at (x, y); returns the label gap.
    auto drawSymbol = [&](int x, int y, int16_t m, ColourRef colour, bool hollow, bool doubleLine) {
        // A colour of 0 means none and becomes white for a bitmap or the symbol colour for a
        // shape. The hollow and double-star marks exist only for shapes; a bitmap ignores both.
        if (useBitmaps) {
            const int n = BitmapIndex(m, bitmapCount);
            dc.Bitmap(n, x, y, colour != 0 ? colour : kWhite, colourMode);
            return dc.BitmapWidth(n) / 2 + 1;
        }
        int rx = 0, ry = 0;
        MagnitudeToRadius(metrics, m, &rx, &ry);
        const ColourRef c = colour != 0 ? colour : symbol;
        // An ellipse of radius 0 would show nothing, so the faintest stars become a single pixel.
        if (ry < 1) {
            dc.Pixel(x, y, c);
        } else {
            dc.Ellipse(x - rx, y - ry, x + rx, y + ry, c, !hollow, c);
            // The line reaches one and a half radii to each side, so for a radius of 4 it shows 2
            // pixels beyond the disc.
            if (doubleLine) dc.Line(x - rx * 3 / 2, y, x + rx * 3 / 2, y, ColourEntry{1, c, kPenSolid, 0});
        }
        return ry;
    };

    // Tells the first pass whether the second will write names beside the variables, so that it
    // can leave them room.
    const bool variablePass = catalog.GcvsActive == 1 && !m_VariablePoints.empty();
    std::vector<BayerVariable> bayerVariables;

    // Pass 1: the Tycho-2 stars.
    const size_t visible = std::min(m_Projected.size(), catalog.VisibleStars.size());
    for (size_t i = 0; i < visible; ++i) {
        const VisibleStar& star = catalog.VisibleStars[i];
        const int16_t m = star.Magnitude;
        // After a change to a brighter limit the lists still hold the fainter stars, which are
        // dropped here.
        if (m > MagLimit) continue;
        const ProjectedStar& ps = m_Projected[i];
        const int x = ps.X, y = ps.Y;
        const bool variable = (star.Flags & VisibleStarFlagVariable) != 0;
        const bool isDouble = (star.Flags & VisibleStarFlagDouble) != 0;
        const ColourRef colour = useColour ? ps.Colour : 0;
        const int p =
            drawSymbol(x, y, m, colour, ShowVariables == 1 && variable, ShowDoubles == 1 && isDouble);

        const int x0 = x + p;
        // The cursor moves right with each piece of text, dy corrects the height of a magnitude
        // written after it, and lh is how far down the double-star name goes. If lh stays 0, that
        // name sits on the star's own line.
        int cursor = x0, dy = 0, lh = 0;
        const bool hasLabel =
            ps.LabelIndex >= 0 && static_cast<size_t>(ps.LabelIndex) < catalog.StarLabels.size();
        if (hasLabel && m <= labelLimit) {
            const VisibleStarLabel& rec = catalog.StarLabels[static_cast<size_t>(ps.LabelIndex)];
            // Only one designation is written: the proper name wins over the Bayer letter, and
            // that over the Flamsteed number. A class that is switched off, or a star without that
            // name, passes the choice on.
            if (ShowProperNames == 1 && !rec.Name.empty()) {
                cursor += dc.Text(StarFont::ProperName, cursor, y, rec.Name, label);
                dy = d6;
                lh = f6.CellHeight;
            } else if (ShowBayer == 1 && rec.BayerLetter < kGreekLetterCount) {
                // The test against the letter count keeps this index within the table; letter 0 is
                // written as a, 2 as g.
                cursor += dc.Text(StarFont::Bayer, cursor, y, std::string(1, kBayerSymbols[rec.BayerLetter]),
                                  label);
                if (rec.BayerSuperscript != 0)
                    cursor += dc.Text(StarFont::Superscript, cursor, y + sup,
                                      StrFormat("%1d", rec.BayerSuperscript), label);
                lh = f8.Ascent;
                if (ShowFlamsteed == 1 && ShowFlamsteedWithBayer == 1 && rec.Flamsteed != 0) {
                    cursor += dc.Text(StarFont::Flamsteed, cursor, y + d8, StrFormat(" (%1d)", rec.Flamsteed),
                                      label);
                    lh = std::max(f8.Ascent, f7.Ascent);
                }
                dy = d8;
            } else if (ShowFlamsteed == 1 && rec.Flamsteed != 0 && (!variable || !variablePass)) {
                // A variable's number is held back when the second pass will run, since that pass
                // starts its names at the edge of the symbol too.
                cursor += dc.Text(StarFont::Flamsteed, cursor, y, StrFormat("%1d", rec.Flamsteed), label);
                lh = f7.Ascent;
            }
            // 255 marks a star without a Bayer letter. The offset covers whatever was written
            // above, a proper name included, so the magnitude range will follow that text.
            if (LabelMag == 1 && LabelMagVar == 1 && rec.BayerLetter != 255 && variable)
                bayerVariables.push_back({rec.BayerLetter, rec.BayerSuperscript, rec.Constellation,
                                          cursor - x0, dy, static_cast<int32_t>(i)});
        }
        // Nothing is written yet, but the second pass will put the variable's name on this line,
        // so the double-star name has to go below it.
        if (variable && variablePass && lh == 0) lh = f16.Ascent;
        // With the GCVS active a variable is left out here, because its magnitude range belongs to
        // the second pass. The number is in hundredths, so 523 appears as [523].
        if (LabelMag == 1 && (catalog.GcvsActive == 0 || !variable) && WantsMagnitudeLabel(m)) {
            dc.Text(StarFont::Flamsteed, cursor, y + dy, StrFormat(" [%1d]", m), label);
            if (lh == 0) lh = f7.Ascent;
        }
        // Starts at the symbol's edge and not at the cursor, so the name stands beneath the other
        // label.
        if (catalog.WdsActive == 1 && star.DoubleNameIndex >= 0 &&
            static_cast<size_t>(star.DoubleNameIndex) < catalog.DoubleStarNames.size())
            dc.Text(StarFont::Double, x0, y + lh,
                    catalog.DoubleStarNames[static_cast<size_t>(star.DoubleNameIndex)], label);
        if (ShowDistances == 1 && m <= labelLimit && star.LightYears > 0)
            dc.Text(StarFont::Flamsteed, x + p, y + f7.Height,
                    StrFormat(" %1u ly", static_cast<unsigned>(star.LightYears)), label);
        if (ShowProperMotion == 1 && !useBitmaps && star.ProperMotion > 0) {
            const double length = star.ProperMotion * pmScale;
            // A line of a pixel or less would be hidden by the star: at 0.096 pixels per unit, a
            // motion of 10 gives 0.96 and draws none.
            if (length > 1.0) {
                // Whole degrees, as the tables of sines and cosines hold them.
                const int a = static_cast<int>(std::trunc(mod360(star.ProperMotionAngle + rotationDeg)));
                const double s = std::sin(a * sphere::kDegToRad), c = std::cos(a * sphere::kDegToRad);
                // Angle 0 points up the screen and 90 to the left, as a sky chart has north up and
                // east left; a flip mirrors its own axis.
                dc.Line(x, y, x - static_cast<int>(std::trunc(flipH * s * length)),
                        y - static_cast<int>(std::trunc(flipV * c * length)), pmPen);
            }
        }
    }

    // Pass 2: the GCVS variables (those that are Tycho-2 stars have their symbol already).
    if (catalog.GcvsActive == 1) {
        const size_t n = std::min(m_VariablePoints.size(), catalog.VariableStars.size());
        for (size_t i = 0; i < n; ++i) {
            const VariableStarEntry& v = catalog.VariableStars[i];
            // The magnitude at the star's brightest, so a variable is shown if it ever reaches the
            // limit.
            const int16_t maximum = v.MaxMagnitude;
            if (maximum > MagLimit) continue;
            const int x = m_VariablePoints[i].X, y = m_VariablePoints[i].Y;
            int p = 0;
            if (useBitmaps) {
                const int b = BitmapIndex(maximum, bitmapCount);
                // For a Tycho-2 star only the gap is needed, as the text must still clear the
                // symbol drawn in the first pass.
                if (!(v.Flags & kGcvsFlagTycho)) dc.Bitmap(b, x, y, kWhite, colourMode);
                p = dc.BitmapWidth(b) / 2 + 1;
            } else {
                int rx = 0, ry = 0;
                MagnitudeToRadius(metrics, maximum, &rx, &ry);
                if (!(v.Flags & kGcvsFlagTycho)) {
                    if (ry < 1)
                        dc.Pixel(x, y, symbol);
                    else
                        dc.Ellipse(x - rx, y - ry, x + rx, y + ry, symbol, false, symbol);
                }
                p = ry;
            }
            int cursor = x + p;
            cursor += dc.Text(StarFont::Variable, cursor, y, VariableLabel(v.NumberCode), label);
            if (LabelMag == 1 && LabelMagVar == 1) {
                int dy = d16;
                bool wanted = false;
                switch (LabelMagOption) {
                    case 2:
                        wanted = v.MinMagnitude >= LabelMagFaint;
                        break;
                    case 1:
                        // Asks whether the star's range overlaps the chosen one: 480 to 720 is
                        // labelled for 500 to 700, although both ends lie outside.
                        wanted = v.MinMagnitude >= LabelMagBetween1 && maximum <= LabelMagBetween2;
                        break;
                    case 0:
                        wanted = maximum <= LabelMagBright;
                        break;
                    default:
                        break;
                }
                if (wanted) {
                    if (v.NumberCode >= 9000 && v.NumberCode < 9100) {
                        // Code 9001 becomes 0, the index of the first Greek letter, to match the
                        // first pass.
                        const int letter = v.NumberCode - 9001;
                        // The component is a character: a blank stands for no superscript, and '2'
                        // becomes 2.
                        const int superscript = v.Component == ' ' ? 0 : v.Component - '0';
                        const int constellation = v.Constellation - 1;
                        for (const BayerVariable& b : bayerVariables) {
                            if (b.letter == letter && b.superscript == superscript &&
                                b.constellation == constellation) {
                                // The range moves past the label of the first matching star and
                                // takes over its vertical shift. Without a match it stays where
                                // the cursor is, with the shift for the variable font.
                                cursor += b.dx;
                                dy = b.dy;
                                break;
                            }
                        }
                    }
                    dc.Text(StarFont::Flamsteed, cursor, y + dy,
                            StrFormat(" [%1d - %1d]", maximum, v.MinMagnitude), label);
                }
            }
        }
    }

    // Pass 3: the Guide Star Catalog.
    if (catalog.GscActive == 1) {
        const size_t n = std::min(m_GscPoints.size(), catalog.GscStars.size());
        for (size_t i = 0; i < n; ++i) {
            const GscListEntry& g = catalog.GscStars[i];
            // An entry that is refused here gets neither symbol nor magnitude.
            if (!ShowsGscEntry(g)) continue;
            const int x = m_GscPoints[i].X, y = m_GscPoints[i].Y;
            // GSC stars are passed colour 0 and no marks, so they appear as plain symbols.
            const int p = drawSymbol(x, y, g.Magnitude, 0, false, false);
            if (LabelMag == 1 && WantsMagnitudeLabel(g.Magnitude))
                dc.Text(StarFont::Flamsteed, x + p, y, StrFormat(" [%1d]", g.Magnitude), label);
        }
    }
}

void CStarLayer::DrawStarSymbol(CStarCanvas& dc, int x, int y, int16_t magnitude, const char* text,
                                ColourRef symbolColour, const ColourEntry& labelColour,
                                int colourMode) const {
    // Leaves before anything is painted, so the label disappears together with the symbol.
    if (magnitude > MagLimit) return;
    ColourRef symbol = symbolColour, label = labelColour.colour;
    if (colourMode == kColourModeMono) symbol = label = kBlack;
    if (colourMode == kColourModeRed) symbol = label = kRed;
    int gap = 0;
    const int count = dc.BitmapCount();
    // The same fallback as in DrawStars: without a raster display or any bitmaps, the shape is
    // drawn.
    if (ShowBitmaps == 1 && dc.IsRasterDisplay() && count > 0) {
        const int n = BitmapIndex(magnitude, count);
        // The caller's colour goes through unchanged; here 0 is not replaced by white.
        dc.Bitmap(n, x, y, symbol, colourMode);
        gap = dc.BitmapWidth(n) / 2 + 1;
    } else {
        DeviceMetrics metrics;
        metrics.dpiX = dc.DpiX();
        metrics.dpiY = dc.DpiY();
        int rx = 0, ry = 0;
        MagnitudeToRadius(metrics, magnitude, &rx, &ry);
        if (ry <= 0)
            dc.Pixel(x, y, symbol);
        else
            dc.Ellipse(x - rx, y - ry, x + rx, y + ry, symbol, true, symbol);
        gap = ry;
    }
    // The text is optional: a null pointer or an empty string leaves the symbol alone. The gap
    // keeps the text clear of whichever symbol was drawn.
    if (text && *text) dc.Text(StarFont::Symbol, x + gap, y, text, label);
}
