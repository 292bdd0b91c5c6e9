// The overlay layer's drawing offscreen: the painter's pen until a file selects one, pens of the
// files' widths and colours, texts aligned about their point in the font's colour (the chart's
// label colour before the file's first font), runs longer than the point buffer drawn unbroken,
// the colour modes, and the levels dialog's rows applied.
#include "OverlayFile.h"
#include "OverlayLayer.h"
#include "OverlayTestSupport.h"
#include "TestEnvironment.h"

#include <QImage>
#include <QPainter>

#include <fstream>
#include <set>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kBlack = 0xFF000000;
// The chart's label colour the layer is given.
constexpr ColourRef kLabelColour = RGBColour(0, 255, 255);

class OverlayDraw : public ::testing::Test {
protected:
    void SetUp() override {
        observer = TestObserver();
        chart = ChartAbout(*observer, 0, 0, 10);  // 800 x 600, centre (400, 300)
    }
    QImage Draw(const std::string& text, int colourMode = 0) {
        COverlaySet set;
        set.SetProjection(chart);
        set.ParseText(text, *observer);
        COverlayLayer layer;
        layer.BuildScreenPoints(set, chart);
        QImage image(800, 600, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::gray, 0));
        layer.Draw(set, painter, colourMode, kLabelColour);
        return image;
    }
    // The pixel columns of a row that are not black.
    static std::vector<int> LitColumns(const QImage& image, int y) {
        std::vector<int> xs;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kBlack) xs.push_back(x);
        return xs;
    }
    std::unique_ptr<CObserverDoc> observer;
    CMapProjection chart{0, 0, 0, 45};
};

TEST_F(OverlayDraw, PensFromTheFileAndThePaintersBefore) {
    // Along the equator from 2 degrees east to 2 degrees west: row 300, x 340 to 459 (2 tan 1
    // degree of the plane at 1714.5 pixels a unit).
    const std::string line = "move 0 8, 0\ndraw 23 52, 0\n";
    const QImage plain = Draw(line);
    const std::vector<int> xs = LitColumns(plain, 300);
    ASSERT_FALSE(xs.empty());
    EXPECT_NEAR(xs.front(), 340, 1);
    EXPECT_NEAR(xs.back(), 459, 1);
    EXPECT_EQ(plain.pixel(400, 300), qRgb(160, 160, 164)) << "the painter's pen";
    EXPECT_EQ(plain.pixel(400, 301), kBlack);
    // A red pen 24/288 inch wide: 8 pixels at 96 dpi.
    const QImage wide = Draw("define line thick solid, 24, red\nselect line thick\n" + line);
    EXPECT_EQ(wide.pixel(400, 302), qRgb(255, 0, 0));
    EXPECT_EQ(wide.pixel(400, 298), qRgb(255, 0, 0));
    EXPECT_EQ(wide.pixel(400, 306), kBlack);
    // Mode 1 draws black, mode 2 pure red.
    EXPECT_EQ(Draw("define line thick solid, 24, blue\nselect line thick\n" + line, 2).pixel(400, 300),
              qRgb(255, 0, 0));
    EXPECT_EQ(LitColumns(Draw("define line t solid, 24, blue\nselect line t\n" + line, 1), 300).size(), 0u);
    // A dashed line leaves gaps.
    const std::vector<int> dashed =
        LitColumns(Draw("define line d dash, 0, white\nselect line d\n" + line), 300);
    EXPECT_LT(dashed.size(), xs.size() * 3 / 4);
    EXPECT_GT(dashed.size(), xs.size() / 4);
}

TEST_F(OverlayDraw, TextsAlignedAboutTheirPoint) {
    const std::string font = "define font big DejaVu Sans, 24, 1, 0, yellow\nselect font big\n";
    auto box = [&](const std::string& align) {
        const QImage image = Draw(font + align + "text 0, 0, Rigel\n");
        int left = 800, right = -1, top = 600, bottom = -1;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (image.pixel(x, y) != kBlack) {
                    EXPECT_EQ(qBlue(image.pixel(x, y)), 0) << "yellow text";
                    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                    bottom = std::max(bottom, y);
                }
        return QRect(QPoint(left, top), QPoint(right, bottom));
    };
    const QRect centred = box("");
    EXPECT_NEAR(centred.center().x(), 400, 4);
    EXPECT_NEAR(centred.center().y(), 300, 8);
    const QRect rightTop = box("select textalign right, top\n");
    EXPECT_LE(rightTop.right(), 400);
    EXPECT_GE(rightTop.right(), 390);
    EXPECT_GE(rightTop.top(), 300);
    const QRect leftBottom = box("select textalign left, bottom\n");
    EXPECT_GE(leftBottom.left(), 400);
    EXPECT_LE(leftBottom.bottom(), 300);
    // 24 points are 32 pixels at 96 dpi: the capitals stand about 23 pixels tall.
    EXPECT_GT(centred.height(), 18);
}

TEST_F(OverlayDraw, TextsBeforeAFontTakeTheLabelColour) {
    // The colours of the lit pixels of a drawing.
    auto colours = [](const QImage& image) {
        std::set<QRgb> lit;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != kBlack) lit.insert(image.pixel(x, y));
        return lit;
    };
    struct Case {
        const char* name;
        std::string text;
        int colourMode;
        QRgb strongest;  // the colour of the label's full pixels
    };
    const std::string label = "text 0, 0, Zosma\n";
    const std::string font = "define font f DejaVu Sans, 12, 0, 0, yellow\nselect font f\n";
    const Case cases[] = {
        {"before any font", label, kColourModeNormal, qRgb(0, 255, 255)},
        {"red for the night", label, kColourModeRed, qRgb(255, 0, 0)},
        {"the font's own colour after it", font + label, kColourModeNormal, qRgb(255, 255, 0)},
        {"a line selected is no font", "define line l solid, 0, red\nselect line l\n" + label,
         kColourModeNormal, qRgb(0, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::set<QRgb> lit = colours(Draw(c.text, c.colourMode));
        ASSERT_FALSE(lit.empty()) << "the label shows on the black sky";
        EXPECT_TRUE(lit.count(c.strongest));
        // Anti-aliasing mixes the colour with the black behind it, never with another hue.
        for (QRgb rgb : lit) {
            EXPECT_LE(qRed(rgb), qRed(c.strongest));
            EXPECT_LE(qGreen(rgb), qGreen(c.strongest));
            EXPECT_LE(qBlue(rgb), qBlue(c.strongest));
        }
    }
    // Black on white in colour mode 1 (the painter's page is white there).
    COverlaySet set;
    set.SetProjection(chart);
    set.ParseText(label, *observer);
    COverlayLayer layer;
    layer.BuildScreenPoints(set, chart);
    QImage page(800, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    layer.Draw(set, painter, kColourModeMono, kLabelColour);
    painter.end();
    bool black = false;
    for (int y = 280; y < 320 && !black; ++y)
        for (int x = 350; x < 450 && !black; ++x)
            black = page.pixel(x, y) == kBlack;
    EXPECT_TRUE(black);
}

TEST_F(OverlayDraw, LongRunsAreDrawnUnbroken) {
    // 1500 draws in one run (more than the point buffer holds), back and forth across the window:
    // every column along the equator is covered.
    std::string text = "move 0 4, 0\n";
    for (int i = 0; i < 750; ++i)
        text += "draw 23 56, 0\ndraw 0 4, 0\n";
    COverlaySet set;
    set.SetProjection(chart);
    set.ParseText(text, *observer);
    ASSERT_GT(set.ItemCount(), 1500);
    const std::vector<int> xs = LitColumns(Draw(text), 300);
    ASSERT_FALSE(xs.empty());
    EXPECT_EQ(static_cast<int>(xs.size()), xs.back() - xs.front() + 1);
}

TEST_F(OverlayDraw, TheLevelsDialogsRowsAreAppliedAndParsedAgain) {
    const std::string folder = MakeScratchFolder("levels");
    const std::string path = folder + "/one.cvo";
    std::ofstream(path) << "move 0 4, 0\ndraw 23 56, 0\n";
    COverlaySet set({{"One", path, -1, -1}});
    COverlayLayer layer;
    set.Compute(*observer, nullptr, chart);
    layer.BuildScreenPoints(set, chart);
    EXPECT_TRUE(layer.ScreenItems().empty());
    std::vector<CatalogLevelRow> rows;
    set.FillSelectionList(rows);
    rows[0].Enabled = 1;
    rows.push_back({"next catalogue", 0, 9, 1, 0});
    layer.ApplySelection(chart, set, *observer, nullptr, rows);
    EXPECT_TRUE(set.Entries[0].active);
    EXPECT_EQ(layer.ScreenItems().size(), set.Items.size());
    EXPECT_EQ(layer.ScreenItems().size(), 4u);  // the move and three steps
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "next catalogue");
    // Reprojected after a turn of the chart: new pixels from the same plane points.
    const int before = layer.ScreenItems()[1].y;
    chart.SetRotation(1.5707963267948966);
    layer.Reproject(set, chart);
    EXPECT_NE(layer.ScreenItems()[1].y, before);
}

}  // namespace
