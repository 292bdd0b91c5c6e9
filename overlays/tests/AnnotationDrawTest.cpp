// The annotation layer's drawing offscreen: a frame stored at 330 degrees on a chart turned by 30
// is square to the window, circles larger than the chart are left out while frame outlines are
// not, a line half outside the field is drawn, text boxes with and without their background, the
// three colour modes, and the layer's settings in the profile.
#include "AnnotationLayer.h"
#include "MapAnnotation.h"
#include "OverlayTestSupport.h"
#include "Profile.h"

#include <QImage>
#include <QPainter>

#include <numbers>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kBlack = 0xFF000000;

QImage Black() {
    QImage image(800, 600, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);  // 96 dpi
    image.setDotsPerMeterY(3780);
    image.fill(Qt::black);
    return image;
}

// The bounding box of the pixels that are not black, and how many there are.
struct Lit {
    int count = 0;
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
Lit LitPixels(const QImage& image) {
    Lit lit;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kBlack) {
                ++lit.count;
                lit.left = std::min(lit.left, x), lit.right = std::max(lit.right, x);
                lit.top = std::min(lit.top, y), lit.bottom = std::max(lit.bottom, y);
            }
    return lit;
}

class AnnotationDraw : public ::testing::Test {
protected:
    void SetUp() override {
        observer = TestObserver();
        chart = ChartAbout(*observer, 0, 0, 10);  // 600 pixels for 10 degrees, centre (400, 300)
        screen.widthPixels = 800, screen.heightPixels = 600;
    }
    QImage Draw(const std::vector<MapAnnotation>& marks, int colourMode = 0,
                const DeviceMetrics* dc = nullptr) {
        CAnnotationList list;
        list.Annotations = marks;
        list.Compute(chart);
        CAnnotationLayer layer;
        layer.BuildScreenShapes(dc ? *dc : screen, list, chart);
        QImage image = Black();
        QPainter painter(&image);
        layer.Draw(chart, painter, colourMode);
        return image;
    }
    std::unique_ptr<CObserverDoc> observer;
    CMapProjection chart{0, 0, 0, 45};
    DeviceMetrics screen;
};

MapAnnotation FrameMark(int hundredths, double widthDeg, double heightDeg) {
    MapAnnotation a;
    a.Kind = kAnnotFrame;
    a.Sizes = {widthDeg, heightDeg, 0, 0};
    a.Styles = {hundredths, 0, 0, 0, 0};
    a.Colours = {0xFFFFFF, 0, 0, 0};
    return a;
}

TEST_F(AnnotationDraw, AFrameAt330DegreesOnAChartTurnedBy30IsSquareToTheWindow) {
    chart.SetRotation(30 * std::numbers::pi / 180);
    // 4 x 2 degrees: half sizes of 60 and 30 pixels.
    const Lit square = LitPixels(Draw({FrameMark(33000, 4, 2)}));
    EXPECT_EQ(square.left, 340);
    EXPECT_EQ(square.right, 460);
    EXPECT_EQ(square.top, 270);
    EXPECT_EQ(square.bottom, 330);
    // An outline of an axis-parallel rectangle: two rows and two columns of pixels.
    EXPECT_EQ(square.count, 2 * 121 + 2 * 61 - 4);
    // The same frame stored at 0 degrees turns with the chart.
    const Lit turned = LitPixels(Draw({FrameMark(0, 4, 2)}));
    EXPECT_GT(turned.bottom - turned.top, 61);
}

TEST_F(AnnotationDraw, CirclesLargerThanTheChartAreLeftOutFrameOutlinesAreNot) {
    MapAnnotation big;
    big.Kind = kAnnotEyepiece;
    big.Colours[0] = 0xFFFFFF;
    big.Sizes[0] = 30;  // 901 pixels across on an 800-pixel chart
    EXPECT_EQ(LitPixels(Draw({big})).count, 0);
    big.Sizes[0] = 20;  // 601 pixels: drawn
    EXPECT_GT(LitPixels(Draw({big})).count, 1000);

    // A frame 40 degrees wide (2400 pixels) and 2 high: its long sides cross the window; its
    // rotation circle (radius 1200) is left out.
    MapAnnotation frame = FrameMark(0, 40, 2);
    frame.Flags[1] = 1;
    const Lit lit = LitPixels(Draw({frame}));
    EXPECT_EQ(lit.left, 0);
    EXPECT_EQ(lit.right, 799);
    EXPECT_EQ(lit.top, 270);
    EXPECT_EQ(lit.bottom, 330);
    EXPECT_EQ(lit.count, 2 * 800);
}

TEST_F(AnnotationDraw, ALineHalfOutsideIsDrawnUpToTheEdge) {
    MapAnnotation line;
    line.Kind = kAnnotLine;
    line.Sizes[2] = 60 * kTestDeg;  // 60 degrees east: far left of the window
    line.Colours[0] = 0x00FF00;
    line.Styles[1] = 1;  // an arrow head at that end, off the window
    const Lit lit = LitPixels(Draw({line}));
    EXPECT_EQ(lit.left, 0);
    EXPECT_NEAR(lit.right, 400, 1);
    EXPECT_EQ(lit.top, 300);
    EXPECT_EQ(lit.bottom, 300);
}

TEST_F(AnnotationDraw, TextBoxesColourModesAndPrinters) {
    MapAnnotation text;
    text.Kind = kAnnotText;
    text.Flags = {1, 0};                    // fixed on the window, coloured background
    text.Styles = {0, -160, 1440, 720, 6};  // top left; 192 x 96 pixels; a border of 8 pixels
    text.Colours = {int32_t(0xFFFFFF), 0, int32_t(0xFF0000), int32_t(0x00FF00)};
    text.Text = "Coloured box";
    const QImage coloured = Draw({text});
    // The background fills the box grown by the border: from (-8, -8) to (200, 104).
    EXPECT_EQ(coloured.pixel(199, 103), qRgb(0, 0, 255));
    EXPECT_EQ(coloured.pixel(200, 104), kBlack);
    text.Flags[1] = 1;
    const Lit transparent = LitPixels(Draw({text}));
    EXPECT_GT(transparent.count, 20);
    EXPECT_LT(transparent.right, 192) << "the text stays in its box";
    EXPECT_LT(transparent.bottom, 96);

    // Black in mode 1 (on white it shows), pure red in mode 2; on a printer the printer colours.
    MapAnnotation eyepiece;
    eyepiece.Kind = kAnnotEyepiece;
    eyepiece.Sizes[0] = 2;
    eyepiece.Colours = {int32_t(0xFFFFFF), int32_t(0x00FFFF), 0, 0};
    auto colourAt = [](const QImage& image) { return image.pixel(400, 300 - 30); };
    EXPECT_EQ(colourAt(Draw({eyepiece}, 0)), qRgb(255, 255, 255));
    EXPECT_EQ(colourAt(Draw({eyepiece}, 2)), qRgb(255, 0, 0));
    // In mode 1 a coloured box is white paper and its text black; in mode 2 the box is black.
    text.Flags[1] = 0;
    const QImage mono = Draw({text}, 1);
    EXPECT_EQ(mono.pixel(199, 103), qRgb(255, 255, 255));
    const QImage red = Draw({text}, 2);
    EXPECT_EQ(red.pixel(199, 103), kBlack);
    const Lit redText = LitPixels(red);
    ASSERT_GT(redText.count, 20);
    for (int y = redText.top; y <= redText.bottom; ++y)
        for (int x = redText.left; x <= redText.right; ++x)
            if (red.pixel(x, y) != kBlack) {
                EXPECT_EQ(qGreen(red.pixel(x, y)), 0) << "red only";
            }
    DeviceMetrics printer = screen;
    printer.isPrinter = true;
    EXPECT_EQ(colourAt(Draw({eyepiece}, 0, &printer)), qRgb(255, 255, 0));
}

TEST(AnnotationSettings, ProfileRoundTrip) {
    AppProfile().DeleteSection("Annotation");
    WriteProfileString("Annotation", "TextFont", "-21 0 0 0 700 1 0 0 0 3 2 1 34 junk");
    WriteProfileString("Annotation", "TextFace", "DejaVu Serif");
    WriteProfileInt("Annotation", "BarlowPower", 2500);
    WriteProfileInt("Annotation", "FrameScreen", 0x123456);
    CAnnotationLayer layer;
    EXPECT_EQ(layer.textFont.height, -21);
    EXPECT_EQ(layer.textFont.weight, 700);
    EXPECT_EQ(layer.textFont.pitchAndFamily, 34);
    EXPECT_EQ(layer.textFont.faceName, "DejaVu Serif");
    EXPECT_DOUBLE_EQ(layer.BarlowPower, 2.5);
    EXPECT_EQ(layer.FrameScreen, 0x123456);
    EXPECT_EQ(layer.TextBkScreen, 0xFF0000) << "the default";
    EXPECT_EQ(layer.TextBorder, 6);
    EXPECT_EQ(layer.textBoxWidth, 192) << "two inches of the screen";
    layer.TextAnchor = 3;
    layer.BarlowPower = 1.75;
    layer.SaveSettings();
    EXPECT_EQ(GetProfileString("Annotation", "TextFont"), "-21 0 0 0 700 1 0 0 0 3 2 1 34");
    EXPECT_EQ(GetProfileInt("Annotation", "BarlowPower", 0), 1750);
    CAnnotationLayer again;
    EXPECT_EQ(again.TextAnchor, 3);
    AppProfile().DeleteSection("Annotation");
}

}  // namespace
