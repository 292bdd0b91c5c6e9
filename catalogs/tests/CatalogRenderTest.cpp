// The user catalogues' and the quick catalog's layers painted offscreen, checked pixel by pixel:
// boxes whose right and bottom edges lie outside the figure, a catalogue in its own colour with
// its user symbol and the labels in the label colour, and the colour modes.
#include "DataCatalogLayer.h"
#include "DataCatalogSet.h"
#include "FontTables.h"
#include "QuickCatalog.h"
#include "QuickCatalogLayer.h"
#include "StarChartFixture.h"
#include "StarLayer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

class CatalogRender : public ::testing::Test {
protected:
    void SetUp() override {
        observer = ObserverAt(2010, 1, 1);
        colours[kColourDeepSkySymbols].colour = RGBColour(0, 160, 0);
        colours[kColourDeepSkyLabels].colour = RGBColour(0, 0, 255);
        fonts = DefaultScreenFonts();
        image.fill(kWhite);
    }

    // Saves the picture as <name>.png in $DATACAT_RENDER_DIR when that is set.
    void Save(const char* name) const {
        if (const char* folder = std::getenv("DATACAT_RENDER_DIR"))
            image.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    }

    QRgb At(int x, int y) const { return image.pixel(x, y) | 0xFF000000; }
    // Whether some pixel of the rectangle has the colour.
    bool Holds(const QRect& rect, QRgb colour) const {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (At(x, y) == (colour | 0xFF000000)) return true;
        return false;
    }

    // Whether some pixel of the rectangle is mostly blue (text is drawn smoothed: its edges blend
    // with the background).
    bool HoldsBlueText(const QRect& rect) const {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QRgb c = At(x, y);
                if (qBlue(c) - std::max(qRed(c), qGreen(c)) > 100) return true;
            }
        return false;
    }

    std::unique_ptr<CObserverDoc> observer;
    ColourTable colours{};
    FontTable fonts{};
    QImage image{400, 300, QImage::Format_RGB32};
    CStarLayer stars;
};

// The chart's picture takes stamps and glyphs straight into its pixels; any other painter (here a
// clipped one, as a printer's page) draws shapes and text itself. Both give the same figures.
class CatalogRenderPaths : public CatalogRender, public ::testing::WithParamInterface<bool> {};

TEST_P(CatalogRenderPaths, QuickCatalogBoxesAndModes) {
    const bool clipped = GetParam();
    const CMapProjection p = ChartAt(*observer, 0, 0, 1.0, 400, 300);
    CQuickCatalog catalog;
    catalog.Visible.resize(2);
    catalog.Visible[0].Symbol = 1;  // bright nebula: the default box (96, 96, 105, 105)
    catalog.Visible[0].Name = "Box";
    catalog.Visible[1].Symbol = 0;  // the general symbol
    CQuickCatalogLayer layer;
    layer.Points = {{100, 100}, {200, 100}};
    {
        QPainter painter(&image);
        if (clipped) painter.setClipRect(image.rect());
        layer.Draw(painter, catalog, p, stars, &colours, &fonts, false, kColourModeNormal);
    }
    Save(clipped ? "quick-catalog-painter" : "quick-catalog");
    const QRgb green = 0xFF00A000;
    // The box covers 96..104 each way: the right and bottom edges of the figure lie outside it.
    EXPECT_EQ(At(96, 100), green);
    EXPECT_EQ(At(104, 100), green);
    EXPECT_EQ(At(100, 96), green);
    EXPECT_EQ(At(100, 104), green);
    EXPECT_EQ(At(105, 100), kWhite);
    EXPECT_EQ(At(95, 100), kWhite);
    EXPECT_EQ(At(100, 105), kWhite);
    EXPECT_EQ(At(100, 100), kWhite) << "hollow";
    // The label in the label colour under the box, centred on the object.
    EXPECT_TRUE(HoldsBlueText(QRect(85, 105, 30, 20)));
    EXPECT_FALSE(Holds(QRect(85, 105, 30, 20), green));
    // The general symbol's ellipse reaches its box's edges in the middle of each side.
    EXPECT_EQ(At(196, 100), green);
    EXPECT_EQ(At(204, 100), green);
    EXPECT_EQ(At(195, 100), kWhite);

    // Red for night vision: symbols and labels alike.
    image.fill(kWhite);
    {
        QPainter painter(&image);
        if (clipped) painter.setClipRect(image.rect());
        layer.Draw(painter, catalog, p, stars, &colours, &fonts, false, kColourModeRed);
    }
    EXPECT_EQ(At(96, 100), 0xFFFF0000);
    EXPECT_FALSE(HoldsBlueText(QRect(85, 105, 30, 20)));
    EXPECT_TRUE(Holds(QRect(85, 105, 30, 20), 0xFFFF0000));
    EXPECT_FALSE(Holds(QRect(0, 0, 400, 300), green));
}

INSTANTIATE_TEST_SUITE_P(PictureAndPainter, CatalogRenderPaths, ::testing::Bool());

TEST_F(CatalogRender, ACatalogueInItsOwnColourWithItsUserSymbol) {
    const CMapProjection p = ChartAt(*observer, 0, 0, 1.0, 400, 300);
    CDataCatalogSet set;
    set.Entries.resize(2);
    for (DataCatalogEntry& e : set.Entries)
        e.Active = 1;
    set.Entries[0].UseOwnColour = 1;
    set.Entries[0].ScreenColour = static_cast<int32_t>(RGBColour(255, 0, 255));
    // A cross: 16 units each way at 0.3 pixels per unit (4.8 pixels).
    set.Entries[0].UserSymbols = {{-1600, 0, 10001, 1600, 0, 10003, 0, -1600, 10001, 0, 1600, 10003}};
    auto add = [&](int catalog, int symbol, const char* name) {
        DataCatalogObject o;
        o.Catalog = static_cast<int16_t>(catalog);
        o.Symbol = static_cast<int16_t>(symbol);
        o.Type = 1;
        std::string n = name;
        std::copy(n.begin(), n.end(), o.Name.begin());
        set.Found.push_back(o);
    };
    add(0, -1, "Own");   // at (100, 150)
    add(1, 1, "Chart");  // at (250, 150): the chart's deep-sky colour
    CDataCatalogLayer layer;
    layer.Entries = {{0, 0, 100, 150, 0, 9999}, {0, 0, 250, 150, 1, 9999}};
    {
        QPainter painter(&image);
        layer.Draw(painter, set, p, stars, &colours, &fonts, false, kColourModeNormal);
    }
    Save("data-catalog-own-colour");
    const QRgb magenta = 0xFFFF00FF, green = 0xFF00A000;
    // The cross from (95, 150) to (104, 150) and from (100, 154) up to (100, 145).
    EXPECT_EQ(At(96, 150), magenta);
    EXPECT_EQ(At(103, 150), magenta);
    EXPECT_EQ(At(100, 146), magenta);
    EXPECT_EQ(At(100, 153), magenta);
    EXPECT_EQ(At(97, 147), kWhite);
    // The next catalogue's box in the chart's colour: the pens changed back.
    EXPECT_EQ(At(246, 150), green);
    EXPECT_FALSE(Holds(QRect(240, 140, 20, 20), magenta));
    // Both labels in the label colour.
    EXPECT_TRUE(HoldsBlueText(QRect(85, 155, 30, 20)));
    EXPECT_FALSE(Holds(QRect(85, 156, 30, 19), magenta)) << "the label is not in the symbol colour";
    EXPECT_TRUE(HoldsBlueText(QRect(230, 155, 40, 20)));

    // Printing in black and white.
    image.fill(kWhite);
    {
        QPainter painter(&image);
        layer.Draw(painter, set, p, stars, &colours, &fonts, false, kColourModeMono);
    }
    EXPECT_EQ(At(96, 150), 0xFF000000);
    EXPECT_FALSE(Holds(QRect(0, 0, 400, 300), magenta));
    EXPECT_FALSE(HoldsBlueText(QRect(0, 0, 400, 300)));
}

// Star-type objects of a user catalogue: the star layer draws each star, and the layer sets its
// label where the star layer puts it, from glyphs shaped once. The oracle is the star layer's own
// drawing of the same stars with their labels on a like picture: the two agree pixel for pixel,
// on the first drawing and on a redraw (the glyphs kept), in the red mode's label colour, and for a
// label running off the picture's edge.
TEST_F(CatalogRender, StarTypeObjectsAsTheStarLayerDrawsThem) {
    const CMapProjection p = ChartAt(*observer, 0, 0, 1.0, 400, 300);
    colours[kColourStarLabels].colour = RGBColour(255, 128, 0);
    CDataCatalogSet set;
    set.Entries.resize(1);
    set.Entries[0].Active = 1;
    struct Star {
        int x, y;
        int16_t magnitude;
        const char* name;
    };
    const Star kStars[] = {{60, 50, 150, "Alpha Lyrae"},
                           {200, 120, 420, "SYN 12345"},
                           {350, 200, 580, "Faint one"},
                           {380, 260, 100, "Edge of the chart"},
                           {120, 280, 9000, "Too faint"}};
    CDataCatalogLayer layer;
    for (const Star& star : kStars) {
        DataCatalogObject o;
        o.Catalog = 0;
        o.Symbol = 9;  // a star
        o.Type = 8;
        o.Magnitude = star.magnitude;
        const std::string n = star.name;
        std::copy(n.begin(), n.end(), o.Name.begin());
        set.Found.push_back(o);
        layer.Entries.push_back({0, 0, star.x, star.y, static_cast<int32_t>(set.Found.size() - 1), 9999});
    }
    for (const int mode : {kColourModeNormal, kColourModeNormal, kColourModeRed}) {
        image.fill(kWhite);
        {
            QPainter painter(&image);
            layer.Draw(painter, set, p, stars, &colours, &fonts, false, mode);
        }
        QImage expected(image.size(), image.format());
        expected.fill(kWhite);
        {
            QPainter painter(&expected);
            for (const Star& star : kStars)
                stars.DrawStarSymbol(painter, star.x, star.y, star.magnitude, star.name,
                                     colours[kColourDeepSkySymbols].colour, colours[kColourStarLabels],
                                     fonts[kFontVariableStarLabels], mode);
        }
        Save(mode == kColourModeRed ? "data-catalog-stars-red" : "data-catalog-stars");
        ASSERT_EQ(image, expected) << "colour mode " << mode;
        // The labels are there: the label colour beside the bright star.
        const QRgb label = mode == kColourModeRed ? 0xFFFF0000 : 0xFFFF8000;
        EXPECT_TRUE(Holds(QRect(60, 30, 120, 40), label)) << "colour mode " << mode;
    }
}

}  // namespace
