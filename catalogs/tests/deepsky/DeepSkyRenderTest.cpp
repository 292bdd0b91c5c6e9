// The deep-sky layer painted offscreen: symbols, outlines, labels and a star symbol in the three
// colour modes, checked pixel by pixel where the rules fix the result (a box covers exactly
// 2 S + 1 pixels about its object, at 96 and at 300 dpi; a hidden layer paints nothing). With
// DEEPSKY_RENDER_DIR set the pictures are also saved there as PNG files to be looked at.
#include "ColourTables.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyLayer.h"
#include "DeviceMetrics.h"
#include "FontTables.h"
#include "MapProjection.h"
#include "StarLayer.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr ColourRef kSymbolColour = RGBColour(0, 255, 0);
constexpr ColourRef kLabelColour = RGBColour(255, 255, 0);
constexpr ColourRef kStarColour = RGBColour(0, 160, 255);

void SavePicture(const QImage& image, const std::string& name) {
    if (const char* dir = std::getenv("DEEPSKY_RENDER_DIR"))
        image.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

VisibleDeepSkyObject Object(const std::string& designation, int symbol, int32_t major = 0,
                            int16_t magnitude = 900) {
    VisibleDeepSkyObject o;
    o.Designation = designation;
    o.Type = 1;
    o.Symbol = static_cast<uint8_t>(symbol);
    o.MajorSize = major;
    o.Magnitude = magnitude;
    return o;
}

class DeepSkyRender : public ::testing::Test {
protected:
    void SetUp() override {
        colours = DefaultScreenColours();
        colours[kColourDeepSkySymbols].colour = kSymbolColour;
        colours[kColourDeepSkyLabels].colour = kLabelColour;
        colours[kColourStarSymbols].colour = kStarColour;
        fonts = DefaultScreenFonts();
        stars.ShowBitmaps = 0;
        stars.MagLimit = 800;
        layer.LabelOption = 1;
        layer.Visible = 1;
        // 600 pixels per degree at 96 dpi: a size-based radius is major / 12 pixels.
        DeviceMetrics dc;
        projection.FitToRect(dc, kWidth, kHeight);
        projection.m_Field = 0.5;
        Add(Object("NGC 1", 1), 200, 200);          // default box: 196..204
        Add(Object("NGC 2", 2, 240), 300, 200);     // dotted box, r 20: 280..320
        Add(Object("NGC 3", 4), 400, 200);          // globular cluster: the cross through the centre
        Add(Object("NGC 100", 5), 200, 400);        // labelled "100" under it
        Add(Object("NGC 5", 9, 0, 300), 600, 200);  // a star symbol
        auto outline = [this](int16_t code, int x, int y) {
            OutlineScreenPoint p;
            p.Code = code;
            p.ScreenX = x;
            p.ScreenY = y;
            layer.OutlineScreen.push_back(p);
        };
        outline(0, 400, 400);
        outline(1, 500, 400);
        outline(3, 500, 500);
    }
    void Add(const VisibleDeepSkyObject& o, int x, int y) {
        catalog.m_Objects.push_back(o);
        DeepSkyDisplayItem item;
        item.ScreenX = x;
        item.ScreenY = y;
        item.Entry = static_cast<int32_t>(catalog.m_Objects.size() - 1);
        item.Magnitude = o.Magnitude;
        layer.Items.push_back(item);
    }
    // Straight into the picture's pixels, or (clipped, as a printer's page may be) through the
    // painter: the two ways give the same pixels where the rules fix them.
    QImage Render(int colourMode, int dpi = 96, bool throughPainter = false) {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(dpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        image.fill(colourMode == kColourModeMono ? Qt::white : Qt::black);
        QPainter painter(&image);
        if (throughPainter) painter.setClipRect(image.rect());
        layer.Draw(painter, catalog, projection, stars, &colours, &fonts, false, colourMode);
        return image;
    }

    ColourTable colours{};
    FontTable fonts{};
    CStarLayer stars;
    CDeepSkyCatalog catalog;
    CDeepSkyLayer layer;
    CMapProjection projection{1, 0, 0, 0.5};
};

TEST_F(DeepSkyRender, ThreeColourModes) {
    const struct {
        int mode;
        const char* name;
        QRgb background, symbol, star;
    } modes[] = {
        {kColourModeNormal, "deepsky-normal", qRgb(0, 0, 0), qRgb(0, 255, 0), qRgb(0, 160, 255)},
        {kColourModeMono, "deepsky-mono", qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(0, 0, 0)},
        {kColourModeRed, "deepsky-red", qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(255, 0, 0)},
    };
    for (const bool throughPainter : {false, true})
        for (const auto& m : modes) {
            SCOPED_TRACE(std::string(m.name) + (throughPainter ? " through the painter" : ""));
            const QImage image = Render(m.mode, 96, throughPainter);
            if (!throughPainter) SavePicture(image, m.name);
            auto at = [&image](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
            const QRgb bg = m.background & 0xFFFFFF, sym = m.symbol & 0xFFFFFF;
            // The default box covers 196..204 both ways, hollow.
            EXPECT_EQ(at(196, 200), sym);
            EXPECT_EQ(at(204, 200), sym);
            EXPECT_EQ(at(200, 196), sym);
            EXPECT_EQ(at(200, 204), sym);
            EXPECT_EQ(at(195, 200), bg);
            EXPECT_EQ(at(205, 200), bg);
            EXPECT_EQ(at(200, 205), bg);
            EXPECT_EQ(at(200, 200), bg);
            // The dark nebula's box of radius 20 is dotted: some of its edge is drawn, some not.
            int set = 0;
            for (int y = 181; y < 220; ++y)
                set += at(280, y) == sym ? 1 : 0;
            EXPECT_GT(set, 8);
            EXPECT_LT(set, 32);
            // The globular cluster's cross goes through its centre.
            EXPECT_EQ(at(400, 200), sym);
            // The outline: a solid line, then a dotted one.
            for (int x = 401; x < 500; x += 7)
                EXPECT_EQ(at(x, 400), sym) << x;
            set = 0;
            for (int y = 401; y < 500; ++y)
                set += at(500, y) == sym ? 1 : 0;
            EXPECT_GT(set, 20);
            EXPECT_LT(set, 80);
            // The star symbol in the star colour of the mode.
            EXPECT_EQ(at(600, 200), m.star & 0xFFFFFF);
            // The label "100" under the open cluster (its box ends at 405), in the label colour.
            int label = 0;
            for (int y = 405; y < 430; ++y)
                for (int x = 180; x < 220; ++x) {
                    const QColor c(image.pixel(x, y));
                    const bool labelled = m.mode == kColourModeNormal ? c.red() > 128 && c.green() > 128
                                          : m.mode == kColourModeMono ? c.red() < 128
                                                                      : c.red() > 128 && c.green() < 64;
                    label += labelled ? 1 : 0;
                }
            EXPECT_GT(label, 10);
        }
}

TEST_F(DeepSkyRender, SymbolsScaleWithTheDevice) {
    // At 300 dpi S is 15: the default box covers 185..215.
    for (const bool throughPainter : {false, true}) {
        const QImage image = Render(kColourModeNormal, 300, throughPainter);
        if (!throughPainter) SavePicture(image, "deepsky-300dpi");
        auto at = [&image](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
        EXPECT_EQ(at(185, 200), 0x00FF00u);
        EXPECT_EQ(at(215, 200), 0x00FF00u);
        EXPECT_EQ(at(184, 200), 0u);
        EXPECT_EQ(at(216, 200), 0u);
    }
}

TEST_F(DeepSkyRender, HiddenLayerPaintsNothing) {
    layer.Visible = 0;
    const QImage image = Render(kColourModeNormal);
    QImage black(kWidth, kHeight, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(image, black);
}

}  // namespace
