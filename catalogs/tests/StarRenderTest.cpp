// The stars painted offscreen: a synthetic field in the three colour modes and with the shipped
// star bitmaps. The pictures are checked pixel by pixel where the rules fix the result; with
// STAR_RENDER_DIR set they are also saved there as PNG files to be looked at.
#include "ChartCoreStrings.h"
#include "ColourTables.h"
#include "FontTables.h"
#include "ProgramStrings.h"
#include "StarBitmaps.h"
#include "StarCatalog.h"
#include "StarChartFixture.h"
#include "StarLayer.h"
#include "StringTable.h"
#include "TestEnvironment.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace {
constexpr int kWidth = 800, kHeight = 600;

class StarRender : public StarChartTest {
protected:
    void SetUp() override {
        StarChartTest::SetUp();
        AddStringTable(ProgramStringTable());
        observer = ObserverAt(2026, 3, 1);
        projection = ChartAt(*observer, 84.0, -2.0, 10.0, kWidth, kHeight);
        // A field of 600 random stars from 0.00 to 8.00 with colour indices across the ramps, in
        // the lower part of the chart (plane y grows southward, down the picture).
        std::mt19937 rng(42);
        std::uniform_real_distribution<double> x(-0.17, 0.17), y(0.01, 0.13);
        std::uniform_int_distribution<int> magnitude(0, 800), colour(-600, 2200);
        for (int i = 0; i < 600; ++i)
            Add(x(rng), y(rng), static_cast<int16_t>(magnitude(rng)), static_cast<int16_t>(colour(rng)));
        // Named and labelled bright stars: a blue one, a red one, a Bayer letter with its
        // Flamsteed number, a variable with a range after its Bayer label, a double.
        // Above them: named and labelled bright stars.
        blue = Add(0.05, -0.03, 20, -400, VisibleStarFlagLabel | VisibleStarFlagProperName);
        catalog.StarLabels.push_back({"Rigel", 19, 1, 0, 60});
        red = Add(-0.06, -0.09, 50, 1850, VisibleStarFlagLabel);
        catalog.StarLabels.push_back({"", 58, 0, 0, 60});
        Add(-0.02, -0.05, 160, 200, VisibleStarFlagLabel | VisibleStarFlagVariable);
        catalog.StarLabels.push_back({"", 0, 6, 2, 60});  // eta2 Ori, a variable
        Add(0.12, -0.1, 220, 0, VisibleStarFlagDouble);
        catalog.DoubleStarNames.push_back("STF 774");
        catalog.VisibleStars.back().DoubleNameIndex = 0;
        catalog.VisibleStars.back().LightYears = 736;
        VariableStarEntry v;
        v.X = catalog.VisibleStars[static_cast<size_t>(blue + 2)].X;
        v.Y = catalog.VisibleStars[static_cast<size_t>(blue + 2)].Y;
        v.Constellation = 61;
        v.Component = '2';
        v.NumberCode = 9007;
        v.MaxMagnitude = 160;
        v.MinMagnitude = 220;
        v.Flags = kGcvsFlagTycho;
        catalog.VariableStars.push_back(v);
        catalog.GcvsActive = catalog.WdsActive = 1;
        layer.MagLimit = 800;
        layer.StarMagBright = 100;
        layer.StarRadBright = 900;
        layer.ShowProperNames = layer.ShowBayer = layer.ShowFlamsteed = layer.ShowDistances = 1;
        layer.LabelMag = 1;
        layer.LabelMagOption = 0;
        layer.LabelMagBright = 250;
        layer.Project(catalog, projection);
        bitmaps.LoadFromFolder(SourceRoot() + "/data/root/Bitmaps");
        layer.Bitmaps = &bitmaps;
    }

    int Add(double x, double y, int16_t magnitude, int16_t colourIndex, uint32_t flags = 0) {
        VisibleStar s;
        s.X = x;
        s.Y = y;
        s.Magnitude = magnitude;
        s.ColourIndex = colourIndex;
        s.Flags = flags;
        catalog.VisibleStars.push_back(s);
        return static_cast<int>(catalog.VisibleStars.size()) - 1;
    }

    QImage Render(int mode, const char* name) { return Render(mode, name, DefaultScreenFonts()); }

    QImage Render(int mode, const char* name, const FontTable& fonts) {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(mode == kColourModeMono ? Qt::white : QColor(0, 0, 24));
        const ColourTable& colours = DefaultScreenColours();
        QPainter painter(&image);
        layer.Draw(painter, projection, catalog, colours[kColourStarSymbols], colours[kColourStarLabels],
                   colours[kColourProperMotion], fonts[kFontStarNames], fonts[kFontStarFlamsteed],
                   fonts[kFontStarBayer], fonts[kFontVariableStarLabels], fonts[kFontDoubleStarLabels], false,
                   mode);
        painter.end();
        if (const char* folder = std::getenv("STAR_RENDER_DIR"))
            image.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
        return image;
    }

    QPoint PixelOf(int star) const {
        const ProjectedStar& p = layer.ProjectedStars()[static_cast<size_t>(star)];
        return {p.X, p.Y};
    }

    // Pixels in a rectangle that differ from the background.
    static int Painted(const QImage& image, const QRect& rect, QRgb background) {
        int n = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (image.rect().contains(x, y) && image.pixel(x, y) != background) ++n;
        return n;
    }

    std::unique_ptr<CObserverDoc> observer;
    CMapProjection projection{1, 0, 0, 10};
    CStarCatalog catalog;
    CStarLayer layer;
    CStarBitmaps bitmaps;
    int blue = -1, red = -1;
};

TEST_F(StarRender, ColoursLabelsInTheThreeModes) {
    const QImage normal = Render(kColourModeNormal, "stars-normal");
    const QRgb night = qRgb(0, 0, 24);
    // Star colours from the colour index: Rigel blue, the red star red.
    const QRgb b = normal.pixel(PixelOf(blue));
    EXPECT_GT(qBlue(b), qRed(b) + 40);
    const QRgb r = normal.pixel(PixelOf(red));
    EXPECT_GT(qRed(r), 200);
    EXPECT_LT(qBlue(r), 40);
    // Its proper name to the right of Rigel, in the label colour.
    const QPoint rigel = PixelOf(blue);
    EXPECT_GT(Painted(normal, QRect(rigel.x() + 12, rigel.y(), 30, 12), night), 20);
    EXPECT_EQ(Painted(normal, QRect(rigel.x() - 60, rigel.y() - 50, 20, 10), night) > 0, false);

    const QImage mono = Render(kColourModeMono, "stars-mono");
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(mono.pixel(PixelOf(blue)), qRgb(0, 0, 0));
    EXPECT_EQ(mono.pixel(PixelOf(red)), qRgb(0, 0, 0));
    // Black on white only: every painted pixel is grey (text antialiasing) or black.
    int coloured = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb p = mono.pixel(x, y);
            if (p != white && !(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p))) ++coloured;
        }
    EXPECT_EQ(coloured, 0);

    const QImage nightVision = Render(kColourModeRed, "stars-red");
    int notRed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb p = nightVision.pixel(x, y);
            if (p != night && (qGreen(p) > 0 || qBlue(p) > 24)) ++notRed;
        }
    EXPECT_EQ(notRed, 0);
    EXPECT_EQ(qRed(nightVision.pixel(PixelOf(blue))), 255);
}

// A label in pieces (name, Bayer letter, Flamsteed number) puts each piece after the width of the
// one before. Widths are kept from chart to chart: after a chart in other fonts the pieces stand
// where a first chart in these fonts puts them (a thread of its own starts with nothing kept).
TEST_F(StarRender, LabelPiecesFollowTheirOwnFontsWidths) {
    FontTable large = DefaultScreenFonts();
    for (const int role :
         {kFontStarNames, kFontStarFlamsteed, kFontStarBayer, kFontVariableStarLabels, kFontDoubleStarLabels})
        large[static_cast<size_t>(role)].height *= 2;
    QImage first;
    std::thread([&] { first = Render(kColourModeNormal, "stars-large-fonts", large); }).join();
    Render(kColourModeNormal, "stars-normal");
    const QImage after = Render(kColourModeNormal, "stars-large-fonts-after", large);
    ASSERT_EQ(after.size(), first.size());
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (after.pixel(x, y) != first.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
    const QPoint rigel = PixelOf(blue);
    EXPECT_GT(Painted(after, QRect(rigel.x() + 12, rigel.y(), 120, 30), qRgb(0, 0, 24)), 40)
        << "the label is there";
}

TEST_F(StarRender, WithBitmaps) {
    ASSERT_EQ(bitmaps.Count(), 8);
    layer.ShowBitmaps = 1;
    const QImage image = Render(kColourModeNormal, "stars-bitmaps");
    // Rigel: the largest bitmap (17 pixels), its full core in the star's colour, its rim blended
    // toward the background.
    const QPoint c = PixelOf(blue);
    const QColor tint = QColor(image.pixel(c));
    const QColor expected(RedOf(layer.ColourFromBV(-400)), GreenOf(layer.ColourFromBV(-400)),
                          BlueOf(layer.ColourFromBV(-400)));
    EXPECT_NEAR(tint.red(), expected.red(), 2);
    EXPECT_NEAR(tint.green(), expected.green(), 2);
    EXPECT_NEAR(tint.blue(), expected.blue(), 2);
    const QColor rim = QColor(image.pixel(c.x() + 7, c.y()));
    EXPECT_LT(rim.red(), expected.red());
    EXPECT_GT(rim.red(), 0);
    EXPECT_EQ(QColor(image.pixel(c.x() + 9, c.y() + 9)), QColor(0, 0, 24));
    // The same field in the red scheme keeps only the bitmaps' red.
    const QImage red = Render(kColourModeRed, "stars-bitmaps-red");
    EXPECT_EQ(QColor(red.pixel(c)), QColor(255, 0, 0));
}

TEST_F(StarRender, BitmapsLoadedFromTheDataFolderUpToTheFirstGap) {
    const std::string shipped = SourceRoot() + "/data/root/Bitmaps/";
    std::filesystem::create_directories(m_root + "/bitmaps");
    for (const char* name : {"star1.bmp", "star2.bmp", "star4.bmp"})
        std::filesystem::copy_file(shipped + name, m_root + "/bitmaps/" + name);
    CStarBitmaps set;
    set.Load();  // "Bitmaps\star1.bmp" found without regard to case
    EXPECT_EQ(set.Count(), 2);
    int width = 0, height = 0;
    set.GetSize(1, &width, &height);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 5);
    // A file that is no picture ends the set as a gap does.
    std::filesystem::remove(m_root + "/bitmaps/star2.bmp");
    std::ofstream(m_root + "/bitmaps/star2.bmp") << "not a bitmap";
    set.Load();
    EXPECT_EQ(set.Count(), 1);
    std::filesystem::remove_all(m_root + "/bitmaps");
    set.Load();
    EXPECT_EQ(set.Count(), 0);
}

TEST_F(StarRender, SingleSymbolForOtherLayers) {
    QImage image(100, 60, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    const FontTable fonts = DefaultScreenFonts();
    layer.DrawStarSymbol(painter, 20, 30, 100, "M 42", RGBColour(255, 255, 0),
                         ColourEntry{0, RGBColour(0, 255, 0)}, fonts[kFontVariableStarLabels],
                         kColourModeNormal);
    painter.end();
    EXPECT_EQ(QColor(image.pixel(20, 30)), QColor(255, 255, 0));
    EXPECT_GT(Painted(image, QRect(30, 30, 40, 14), qRgb(0, 0, 0)), 10);
    int rx = 0, ry = 0;
    QPainter probe(&image);
    layer.MagnitudeToRadius(probe, 100, &rx, &ry);
    EXPECT_EQ(ry, 9);  // 96 x 900 / 10000 = 8.64, + 0.5: 9
}

}  // namespace
