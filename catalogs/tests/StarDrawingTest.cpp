// The rules of the star drawing, on a canvas that records what it is asked to paint: which
// stars are drawn, symbols or bitmaps, colours by colour mode, labels and where they go, the
// variable pass, the GSC pass and proper-motion lines.
#include "MapProjection.h"
#include "SphericalMath.h"
#include "StarCanvas.h"
#include "StarCatalog.h"
#include "StarChartFixture.h"
#include "StarLayer.h"
#include "TestAngles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr ColourRef kSymbolColour = RGBColour(200, 200, 255);
constexpr ColourRef kLabelColour = RGBColour(0, 180, 0);
constexpr ColourRef kLineColour = RGBColour(90, 90, 0);
constexpr ColourRef kBlack = RGBColour(0, 0, 0);
constexpr ColourRef kWhite = RGBColour(255, 255, 255);
constexpr ColourRef kRed = RGBColour(255, 0, 0);

struct Painted {
    std::string kind;  // "pixel", "ellipse", "line", "text", "bitmap"
    int x = 0, y = 0, x2 = 0, y2 = 0;
    ColourRef colour = 0;
    bool filled = false;
    StarFont font = StarFont::Symbol;
    std::string text;
    int n = -1;
    int mode = -1;
};

Painted Make(const char* kind, int x, int y, int x2, int y2, ColourRef colour) {
    Painted p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.x2 = x2;
    p.y2 = y2;
    p.colour = colour;
    return p;
}

// Fonts: heights -13 (names, Bayer), -11 (numbers, variables, doubles); texts 7 pixels a character;
// bitmaps 5, 7, 9 ... pixels wide.
class CRecordingCanvas : public CStarCanvas {
public:
    int DpiX() const override { return 96; }
    int DpiY() const override { return 96; }
    bool IsRasterDisplay() const override { return raster; }
    StarFontMetrics FontMetrics(StarFont font) const override {
        const int h = (font == StarFont::ProperName || font == StarFont::Bayer) ? -13
                      : font == StarFont::Superscript                           ? -7
                                                                                : -11;
        return {h, -h + 3, -h};
    }
    int Text(StarFont font, int x, int y, const std::string& text, ColourRef colour) override {
        Painted p = Make("text", x, y, 0, 0, colour);
        p.font = font;
        p.text = text;
        calls.push_back(p);
        return 7 * static_cast<int>(text.size());
    }
    void Pixel(int x, int y, ColourRef colour) override {
        calls.push_back(Make("pixel", x, y, 0, 0, colour));
    }
    void Ellipse(int left, int top, int right, int bottom, ColourRef pen, bool filled,
                 ColourRef fill) override {
        Painted p = Make("ellipse", left, top, right, bottom, filled ? fill : pen);
        p.filled = filled;
        calls.push_back(p);
    }
    void Line(int x1, int y1, int x2, int y2, const ColourEntry& pen) override {
        calls.push_back(Make("line", x1, y1, x2, y2, pen.colour));
    }
    int BitmapCount() const override { return bitmaps; }
    int BitmapWidth(int n) const override { return 5 + 2 * n; }
    void Bitmap(int n, int x, int y, ColourRef tint, int mode) override {
        Painted p = Make("bitmap", x, y, 0, 0, tint);
        p.n = n;
        p.mode = mode;
        calls.push_back(p);
    }

    std::vector<Painted> Of(const std::string& kind) const {
        std::vector<Painted> out;
        for (const Painted& p : calls)
            if (p.kind == kind) out.push_back(p);
        return out;
    }
    const Painted* TextOf(const std::string& text) const {
        for (const Painted& p : calls)
            if (p.kind == "text" && p.text == text) return &p;
        return nullptr;
    }

    bool raster = true;
    int bitmaps = 0;
    std::vector<Painted> calls;
};

class StarDrawing : public StarChartTest {
protected:
    void SetUp() override {
        StarChartTest::SetUp();
        observer = ObserverAt(2026, 3, 1);
        projection = ChartAt(*observer, 120.0, 10.0, 5.0);
        layer.MagLimit = 600;
        layer.StarMagBright = 200;
    }

    // A visible star at a pixel offset from the centre.
    VisibleStar& AddStar(int dx, int dy, int16_t magnitude, uint32_t flags = 0, int16_t colourIndex = -9999) {
        VisibleStar s;
        s.X = -(dx + 0.5) / projection.m_ScaleX;  // east is left: plane x grows to the left
        s.Y = (dy + 0.5) / projection.m_ScaleY;
        s.Magnitude = magnitude;
        s.Flags = flags;
        s.ColourIndex = colourIndex;
        catalog.VisibleStars.push_back(s);
        return catalog.VisibleStars.back();
    }

    void Draw(CRecordingCanvas& dc, int mode = kColourModeNormal, bool daylight = false) {
        layer.Project(catalog, projection);
        const ColourEntry c1{0, kSymbolColour}, c2{0, kLabelColour}, c39{1, kLineColour, kPenDot, 2};
        layer.DrawStars(dc, projection, catalog, c1, c2, c39, daylight, mode);
    }

    std::unique_ptr<CObserverDoc> observer;
    CMapProjection projection{1, 0, 0, 10};
    CStarCatalog catalog;
    CStarLayer layer;
};

TEST_F(StarDrawing, StarsAtTheLimitAreDrawnFainterOnesNot) {
    AddStar(0, 0, 600);
    AddStar(50, 0, 601);
    AddStar(-50, 0, 200);
    CRecordingCanvas dc;
    Draw(dc);
    // 6.00 has radius 0: a pixel; 2.00 a circle of radius 6; 6.01 nothing.
    ASSERT_EQ(dc.Of("pixel").size(), 1u);
    EXPECT_EQ(dc.Of("pixel")[0].x, projection.m_CentreX);
    ASSERT_EQ(dc.Of("ellipse").size(), 1u);
    const Painted e = dc.Of("ellipse")[0];
    EXPECT_EQ(e.x2 - e.x, 12);
    EXPECT_EQ(e.y2 - e.y, 12);
    EXPECT_TRUE(e.filled);
    EXPECT_EQ(e.colour, kSymbolColour);  // no colour index: the symbol colour
}

TEST_F(StarDrawing, ColoursByColourMode) {
    AddStar(0, 0, 200, 0, 2500);  // a red star
    layer.ShowColour = 1;
    struct {
        int mode;
        bool daylight, raster;
        ColourRef colour;
    } const cases[] = {
        {kColourModeNormal, false, true, RGBColour(255, 0, 0)},  // the star's own colour
        {kColourModeNormal, true, true, kSymbolColour},          // a daylight chart: no star colours
        {kColourModeNormal, false, false, kSymbolColour},        // a printer: no star colours
        {kColourModeMono, false, true, kBlack},
        {kColourModeRed, false, true, kRed},
    };
    for (const auto& c : cases) {
        CRecordingCanvas dc;
        dc.raster = c.raster;
        Draw(dc, c.mode, c.daylight);
        ASSERT_EQ(dc.Of("ellipse").size(), 1u);
        EXPECT_EQ(dc.Of("ellipse")[0].colour & 0xFFFFFF, c.colour) << c.mode << c.daylight << c.raster;
    }
    layer.ShowColour = 0;
    CRecordingCanvas dc;
    Draw(dc);
    EXPECT_EQ(dc.Of("ellipse")[0].colour, kSymbolColour);
}

TEST_F(StarDrawing, BitmapsByMagnitudeOnlyOnRasterDisplays) {
    AddStar(0, 0, 600);
    AddStar(40, 0, 200);
    AddStar(80, 0, -100, 0, 2500);
    layer.ShowBitmaps = 1;
    layer.ShowColour = 1;
    CRecordingCanvas dc;
    dc.bitmaps = 8;
    Draw(dc);
    const auto bitmaps = dc.Of("bitmap");
    ASSERT_EQ(bitmaps.size(), 3u);
    EXPECT_EQ(bitmaps[0].n, 0);  // 6.00: the first bitmap
    EXPECT_EQ(bitmaps[1].n, 7);  // 2.00 and brighter: the last
    EXPECT_EQ(bitmaps[2].n, 7);
    EXPECT_EQ(bitmaps[0].colour, kWhite);                           // no colour: white
    EXPECT_EQ(bitmaps[2].colour & 0xFFFFFF, RGBColour(255, 0, 0));  // tinted with its colour
    EXPECT_TRUE(dc.Of("ellipse").empty());
    // Printing: symbols, no bitmaps.
    CRecordingCanvas printer;
    printer.bitmaps = 8;
    printer.raster = false;
    Draw(printer, kColourModeMono);
    EXPECT_TRUE(printer.Of("bitmap").empty());
    EXPECT_EQ(printer.Of("ellipse").size(), 2u);
    // No bitmap loaded: the circles instead.
    CRecordingCanvas none;
    Draw(none);
    EXPECT_EQ(none.Of("ellipse").size(), 2u);
}

TEST_F(StarDrawing, LabelsAndWhereTheyGo) {
    VisibleStar& s = AddStar(0, 0, 200, VisibleStarFlagLabel | VisibleStarFlagProperName);
    s.LightYears = 25;
    catalog.StarLabels.push_back({"Vega", 3, 0, 2, 51});
    layer.ShowBayer = layer.ShowFlamsteed = layer.ShowDistances = 1;
    CRecordingCanvas dc;
    Draw(dc);
    const int x = projection.m_CentreX, y = dc.Of("ellipse")[0].y + 6;
    // The Bayer letter (alpha as the symbol face's "a") at the radius's gap, its superscript six
    // tenths up, the Flamsteed number in parentheses on the Flamsteed font's line.
    const Painted* letter = dc.TextOf("a");
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->font, StarFont::Bayer);
    EXPECT_EQ(letter->x, x + 6);
    EXPECT_EQ(letter->y, y);
    const Painted* superscript = dc.TextOf("2");
    ASSERT_NE(superscript, nullptr);
    EXPECT_EQ(superscript->x, x + 6 + 7);
    EXPECT_EQ(superscript->y, y + 26 / 3);  // (-h8 x 2) / 3 with h8 = -13
    const Painted* flamsteed = dc.TextOf(" (3)");
    ASSERT_NE(flamsteed, nullptr);
    EXPECT_EQ(flamsteed->x, x + 6 + 14);
    EXPECT_EQ(flamsteed->y, y + 2);  // h7 - h8 = -11 + 13
    // The distance one Flamsteed line above.
    const Painted* distance = dc.TextOf(" 25 ly");
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->y, y - 11);
    EXPECT_EQ(distance->colour, kLabelColour);

    // The proper name wins while its switch is on.
    layer.ShowProperNames = 1;
    CRecordingCanvas named;
    Draw(named);
    ASSERT_NE(named.TextOf("Vega"), nullptr);
    EXPECT_EQ(named.TextOf("a"), nullptr);
    // The label filter: no labels for stars fainter than its limit.
    layer.StarLabelMagFilter = 1;
    layer.StarLabelMagLimit = 150;
    CRecordingCanvas filtered;
    Draw(filtered);
    EXPECT_EQ(filtered.TextOf("Vega"), nullptr);
    EXPECT_EQ(filtered.TextOf(" 25 ly"), nullptr);
}

TEST_F(StarDrawing, DistanceZeroHasNoLabel) {
    AddStar(0, 0, 300);
    layer.ShowDistances = 1;
    CRecordingCanvas dc;
    Draw(dc);
    EXPECT_TRUE(dc.Of("text").empty());
}

TEST_F(StarDrawing, VariableRangeFollowsTheBayerLabel) {
    // beta Lyr: a Tycho-2 star with a Bayer label, also in the GCVS list (code 9002).
    AddStar(0, 0, 350, VisibleStarFlagLabel | VisibleStarFlagVariable);
    catalog.StarLabels.push_back({"", 10, 1, 0, 51});
    VariableStarEntry v;
    v.X = catalog.VisibleStars[0].X;
    v.Y = catalog.VisibleStars[0].Y;
    v.Constellation = 52;
    v.NumberCode = 9002;
    v.MaxMagnitude = 330;
    v.MinMagnitude = 435;
    v.Flags = kGcvsFlagTycho;
    catalog.VariableStars.push_back(v);
    // RR Lyr-like variable of the list only, and one fainter than the limit.
    VariableStarEntry rr = v;
    rr.NumberCode = 10;
    rr.Flags = 0;
    rr.Y += 60 / projection.m_ScaleY;
    rr.MaxMagnitude = 550;
    rr.MinMagnitude = 650;
    catalog.VariableStars.push_back(rr);
    VariableStarEntry faint = rr;
    faint.Y += 60 / projection.m_ScaleY;
    faint.MaxMagnitude = 700;
    catalog.VariableStars.push_back(faint);
    catalog.GcvsActive = 1;
    layer.ShowBayer = 1;
    layer.LabelMag = 1;
    layer.LabelMagVar = 1;
    layer.LabelMagOption = 1;  // between 5.00 and 7.00: minimum >= 5.00 and maximum <= 7.00
    layer.LabelMagBetween1 = 400;
    CRecordingCanvas dc;
    Draw(dc);
    // The Tycho-2 star: a hollow circle with its Bayer letter; no magnitude label of its own.
    const auto ellipses = dc.Of("ellipse");
    ASSERT_EQ(ellipses.size(), 2u);  // beta Lyr (pass 1) and the list's variable (pass 2)
    EXPECT_FALSE(ellipses[0].filled);
    EXPECT_FALSE(ellipses[1].filled);
    const Painted* letter = dc.TextOf("b");
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(dc.TextOf(" [350]"), nullptr);
    // Its range follows the Bayer label on the same line.
    const Painted* range = dc.TextOf(" [330 - 435]");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->x, letter->x + 7);
    EXPECT_EQ(range->y, letter->y + 2);  // the Bayer label's line offset
    // The list's variable: its name in the variable font, then its range.
    const Painted* name = dc.TextOf("RR");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->font, StarFont::Variable);
    const Painted* rrRange = dc.TextOf(" [550 - 650]");
    ASSERT_NE(rrRange, nullptr);
    EXPECT_EQ(rrRange->x, name->x + 14);
    EXPECT_EQ(rrRange->y, name->y);  // h7 - h16 = 0 here
    EXPECT_EQ(dc.TextOf(" [700 - 650]"), nullptr);
}

TEST_F(StarDrawing, DoublesAndHollowVariables) {
    AddStar(0, 0, 200, VisibleStarFlagDouble);
    AddStar(50, 0, 200, VisibleStarFlagVariable);
    CRecordingCanvas dc;
    Draw(dc);
    const auto lines = dc.Of("line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].x2 - lines[0].x, 18);  // 1.5 radii each side
    const auto ellipses = dc.Of("ellipse");
    EXPECT_TRUE(ellipses[0].filled);
    EXPECT_FALSE(ellipses[1].filled);
    layer.ShowDoubles = layer.ShowVariables = 0;
    CRecordingCanvas off;
    Draw(off);
    EXPECT_TRUE(off.Of("line").empty());
    EXPECT_TRUE(off.Of("ellipse")[1].filled);
}

TEST_F(StarDrawing, ProperMotionLines) {
    VisibleStar& s = AddStar(0, 0, 300);
    s.ProperMotion = 1000;                   // 1"/yr: one inch with PMLine 100
    s.ProperMotionAngle = 0;                 // north
    AddStar(100, 0, 300).ProperMotion = 10;  // 0.96 pixel: not drawn
    layer.ShowProperMotion = 1;
    CRecordingCanvas dc;
    Draw(dc);
    const auto lines = dc.Of("line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].colour, kLineColour);
    EXPECT_EQ(lines[0].x2, lines[0].x);
    EXPECT_EQ(lines[0].y - lines[0].y2, 96);  // north is up
    // East is to the left; a flipped chart mirrors it.
    catalog.VisibleStars[0].ProperMotionAngle = 90;
    CRecordingCanvas east;
    Draw(east);
    EXPECT_EQ(east.Of("line")[0].x - east.Of("line")[0].x2, 96);
    projection.m_FlipH = -1;
    CRecordingCanvas flipped;
    Draw(flipped);
    EXPECT_EQ(flipped.Of("line")[0].x2 - flipped.Of("line")[0].x, 96);
    // Not with bitmaps.
    layer.ShowBitmaps = 1;
    CRecordingCanvas bitmaps;
    bitmaps.bitmaps = 4;
    Draw(bitmaps);
    EXPECT_TRUE(bitmaps.Of("line").empty());
}

TEST_F(StarDrawing, GscPassRules) {
    catalog.GscActive = 1;
    GscListEntry a, b, c, d;
    a.Magnitude = 500;
    b.Magnitude = 500;
    b.Flags = kGscAlsoTycho;
    c.Magnitude = 500;
    c.Class = 1;
    d.Magnitude = 650;
    catalog.GscStars = {a, b, c, d};
    layer.LabelMag = 1;
    layer.LabelMagOption = 0;  // brighter than 5.00
    CRecordingCanvas dc;
    Draw(dc);
    EXPECT_EQ(dc.Of("ellipse").size(), 2u);  // a and the galaxy; b is a Tycho-2 star, d too faint
    EXPECT_EQ(dc.Of("text").size(), 2u);
    layer.StarGSCShowAllObjects = 0;
    layer.GSCHideTycho = 0;
    CRecordingCanvas stars;
    Draw(stars);
    EXPECT_EQ(stars.Of("ellipse").size(), 2u);  // a and b
    catalog.GscActive = 0;
    CRecordingCanvas off;
    Draw(off);
    EXPECT_TRUE(off.Of("ellipse").empty());
}

TEST_F(StarDrawing, ReprojectionAndNewColours) {
    AddStar(10, 20, 300, VisibleStarFlagLabel, 1000);
    AddStar(-30, 5, 400, 0, -9999);
    catalog.StarLabels.push_back({"", 1, 0, 0, 5});
    VariableStarEntry v;
    v.X = 0.01;
    catalog.VariableStars.push_back(v);
    GscListEntry g;
    g.Y = -0.01;
    catalog.GscStars.push_back(g);
    layer.Project(catalog, projection);
    EXPECT_EQ(layer.ProjectedStars()[0].LabelIndex, 0);
    EXPECT_EQ(layer.ProjectedStars()[1].LabelIndex, -1);
    EXPECT_EQ(layer.ProjectedStars()[1].Colour, 0u);
    // A turn of the chart: new pixels from the stored plane positions, the same as a projection
    // from scratch, labels and colours kept.
    projection.SetRotation(0.7);
    layer.Reproject(catalog, projection);
    CStarLayer fresh;
    fresh.Project(catalog, projection);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(layer.ProjectedStars()[i].X, fresh.ProjectedStars()[i].X);
        EXPECT_EQ(layer.ProjectedStars()[i].Y, fresh.ProjectedStars()[i].Y);
    }
    EXPECT_EQ(layer.VariablePoints()[0].X, fresh.VariablePoints()[0].X);
    EXPECT_EQ(layer.GscPoints()[0].Y, fresh.GscPoints()[0].Y);
    EXPECT_EQ(layer.ProjectedStars()[0].LabelIndex, 0);
    // New colour limits recolour the stars that have a colour index.
    const ColourRef before = layer.ProjectedStars()[0].Colour;
    layer.BV3 = 1200;
    layer.RecomputeColours(catalog);
    EXPECT_NE(layer.ProjectedStars()[0].Colour, before);
    EXPECT_EQ(layer.ProjectedStars()[0].Colour, layer.ColourFromBV(1000));
    EXPECT_EQ(layer.ProjectedStars()[1].Colour, 0u);
}

TEST_F(StarDrawing, SingleStarSymbolForOtherLayers) {
    CRecordingCanvas dc;
    const ColourEntry labels{0, kLabelColour};
    layer.DrawStarSymbol(dc, 100, 100, 700, "NGC 1", kSymbolColour, labels, kColourModeNormal);
    EXPECT_TRUE(dc.calls.empty());  // fainter than the limit
    layer.DrawStarSymbol(dc, 100, 100, 200, "NGC 2", kSymbolColour, labels, kColourModeNormal);
    ASSERT_EQ(dc.Of("ellipse").size(), 1u);
    const Painted* label = dc.TextOf("NGC 2");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x, 106);
    EXPECT_EQ(label->font, StarFont::Symbol);
    CRecordingCanvas red;
    layer.DrawStarSymbol(red, 100, 100, 600, "", kSymbolColour, labels, kColourModeRed);
    ASSERT_EQ(red.Of("pixel").size(), 1u);
    EXPECT_EQ(red.Of("pixel")[0].colour, kRed);
    EXPECT_TRUE(red.Of("text").empty());
    layer.ShowBitmaps = 1;
    CRecordingCanvas bitmaps;
    bitmaps.bitmaps = 3;
    layer.DrawStarSymbol(bitmaps, 100, 100, 200, "X", kSymbolColour, labels, kColourModeNormal);
    ASSERT_EQ(bitmaps.Of("bitmap").size(), 1u);
    EXPECT_EQ(bitmaps.Of("bitmap")[0].n, 2);
    EXPECT_EQ(bitmaps.Of("bitmap")[0].colour, kSymbolColour);
    EXPECT_EQ(bitmaps.TextOf("X")->x, 100 + 9 / 2 + 1);
}

}  // namespace
