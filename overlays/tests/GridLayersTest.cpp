// The grid layers and the solid horizon drawn offscreen at 96 dpi: a grid crossing in the grid's
// colour, labels standing where their text rectangles put them, the ground exactly where the
// apparent altitude is below 0 in each colour mode, the visibility rules of the layers.
#include "GridTestSupport.h"

#include "ChartLayerContext.h"
#include "ChartLayers.h"
#include "FontConvert.h"
#include "GridLayers.h"
#include "HorizonProfile.h"
#include "PixelLines.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace gridtest;

namespace {

constexpr int kWidth = 640, kHeight = 480;

QImage Canvas(int width, int height, QColor fill) {
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);  // 96 dpi
    image.setDotsPerMeterY(3780);
    image.fill(fill);
    return image;
}

ColourEntry Line(ColourRef colour) {
    ColourEntry e;
    e.kind = 1;
    e.colour = colour;
    return e;
}

}  // namespace

TEST(GridLayers, TheGridsColourStandsWhereRA6hCrossesDeclination20) {
    auto doc = MakeObserver();
    const CMapProjection p = ChartAt(*doc, 92.0, 18.0, 20.0, kWidth, kHeight);
    CRADecGrid grid;
    grid.Method = 1;
    grid.Interval1 = 60;
    grid.Interval2 = 10;
    grid.Compute(*doc, p);
    CRADecGridLayer layer;
    layer.Visible = 2;
    layer.BuildFromGrid(grid, p);
    // The crossing's pixel: RA 6h, +20 of date on the chart.
    double ra = 90 * kDeg, dec = 20 * kDeg, x = 0, y = 0;
    PrecessRADec(*doc, ra, dec, 1);
    p.SkyToPlane(ra, dec, x, y);
    int px = 0, py = 0;
    p.PlaneToScreen(x, y, px, py);
    ASSERT_TRUE(QRect(0, 0, kWidth, kHeight).contains(px, py));
    const ColourRef green = RGBColour(0, 255, 0), blue = RGBColour(0, 0, 255);
    const struct {
        int mode;
        QColor background, expected;
    } modes[] = {{kColourModeNormal, Qt::black, QColor(0, 255, 0)},
                 {kColourModeMono, Qt::white, QColor(0, 0, 0)},
                 {kColourModeRed, Qt::black, QColor(255, 0, 0)}};
    for (const auto& m : modes) {
        QImage image = Canvas(kWidth, kHeight, m.background);
        QPainter painter(&image);
        grid.LabelVisible = 0;
        layer.Draw(painter, grid, Line(green), Line(blue), Line(green),
                   DefaultScreenFonts()[kFontRADecGridLabels], m.mode);
        painter.end();
        EXPECT_EQ(image.pixelColor(px, py), m.expected) << m.mode;
        EXPECT_EQ(image.pixelColor(px + 7, py + 7), m.background) << "off the lines";
    }
}

TEST(GridLayers, LabelTextStandsInItsRectangleBesideItsPoint) {
    EXPECT_EQ(CGridLayer::LabelText(CCoordGrid::kLabelRA, 90), "1h30m");
    EXPECT_EQ(CGridLayer::LabelText(CCoordGrid::kLabelRA, 120), "2h");
    EXPECT_EQ(CGridLayer::LabelText(CCoordGrid::kLabelRA, 0), "0h");
    EXPECT_EQ(CGridLayer::LabelText(CCoordGrid::kLabelDec, -30), QString("-30") + QChar(0x00B0));
    EXPECT_EQ(CGridLayer::LabelText(CCoordGrid::kLabelAzimuth, 350), QString("350") + QChar(0x00B0));

    auto doc = MakeObserver();
    const CMapProjection p = ChartAt(*doc, 92.0, 18.0, 20.0, kWidth, kHeight);
    CRADecGrid grid;
    grid.Compute(*doc, p);
    const LogFont font = DefaultScreenFonts()[kFontRADecGridLabels];
    for (int visible : {1, 2}) {
        CRADecGridLayer layer;
        layer.Visible = static_cast<int16_t>(visible);
        layer.BuildFromGrid(grid, p);
        QImage image = Canvas(kWidth, kHeight, Qt::black);
        const QFontMetrics metrics(FontFromLogFont(font, 96), &image);
        const auto boxes = layer.LabelBoxes(metrics, 96, 96, true);
        ASSERT_FALSE(boxes.empty());
        int ra = 0, dec = 0, crosses = 0;
        for (const CGridLayer::LabelBox& box : boxes) {
            const QPoint a = box.anchor;
            if (box.cross) {
                // Centred under the cross, a twentieth of an inch below the point.
                ++crosses;
                EXPECT_EQ(box.rect.top(), a.y() + 4);
                EXPECT_NEAR(box.rect.center().x(), a.x(), 1);
            } else if (box.text.endsWith('h') || box.text.endsWith('m')) {
                // Right ascension: left of and below the point.
                ++ra;
                EXPECT_EQ(box.rect.left() + box.rect.width(), a.x());
                EXPECT_EQ(box.rect.top(), a.y());
            } else {
                // Declination: right of and above the point.
                ++dec;
                EXPECT_EQ(box.rect.left(), a.x());
                EXPECT_EQ(box.rect.top() + box.rect.height(), a.y());
            }
        }
        if (visible == 1) {
            EXPECT_EQ(crosses, static_cast<int>(boxes.size())) << "only the equator's labels, with crosses";
        } else {
            EXPECT_GT(ra, 0);
            EXPECT_GT(dec, 0);
        }
        // Every label's ink lies in its rectangle: the text is placed by its top-left corner.
        QPainter painter(&image);
        layer.Draw(painter, grid, Line(0), Line(0), Line(RGBColour(255, 255, 255)), font, kColourModeNormal);
        painter.end();
        QRegion boxesRegion;
        for (const CGridLayer::LabelBox& box : boxes)
            boxesRegion += box.rect.adjusted(-1, -1, 1, 1);
        int inked = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (qRed(image.pixel(x, y)) > 128) {
                    ++inked;
                    EXPECT_TRUE(boxesRegion.contains(QPoint(x, y))) << x << "," << y;
                }
        EXPECT_GT(inked, 50);
    }
}

namespace {

// The apparent altitude of the sky at a pixel, as the chart computes it for an object there.
double AltitudeAt(CObserverDoc& doc, const CMapProjection& p, int px, int py) {
    double x = 0, y = 0, ra = 0, dec = 0, alt = 0, az = 0;
    p.ScreenToPlane(px, py, x, y);
    p.PlaneToSky(x, y, ra, dec);
    PrecessRADec(doc, ra, dec, -1);
    RADecToAltAz(doc, ra, dec, alt, az);
    return alt;
}

}  // namespace

TEST(SolidHorizon, TheGroundIsPaintedExactlyBelowTheApparentHorizon) {
    auto doc = MakeObserver();
    struct Case {
        const char* name;
        double alt, az, field;
        int width, height;
        double rotationDeg;
        bool flipH, flipV;
    };
    const Case cases[] = {
        {"across the south", 10, 180, 30, kWidth, kHeight, 0, false, false},
        // The ground is a band in the middle: no corner of the chart is below the horizon.
        {"a wide strip below the horizon", -3, 180, 1, 1600, 10, 0, false, false},
        // From the zenith the ground is the outside of a circle.
        {"round the zenith", 90, 0, 95, kWidth, kHeight, 0, false, false},
        {"turned and mirrored", 20, 45, 45, kWidth, kHeight, 30, true, false},
        {"mirrored both ways", 5, 300, 60, kWidth, kHeight, 0, true, true},
        {"the nadir", -90, 0, 30, kWidth, kHeight, 0, false, false},
        {"a degree across the horizon", 0.3, 90, 0.5, kWidth, kHeight, 0, false, false},
    };
    const ColourEntry fill = DefaultScreenColours()[kColourHorizonFill];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMapProjection p = ChartAtAltAz(*doc, c.alt, c.az, c.field, c.width, c.height);
        p.m_FlipH = c.flipH ? -1 : 1;
        p.m_FlipV = c.flipV ? -1 : 1;
        p.SetRotation(c.rotationDeg * kDeg);
        if (std::string(c.name) == "a wide strip below the horizon") {
            for (const QPoint& corner : {QPoint(0, 0), QPoint(c.width - 1, 0), QPoint(0, c.height - 1),
                                         QPoint(c.width - 1, c.height - 1)})
                ASSERT_GT(AltitudeAt(*doc, p, corner.x(), corner.y()), 0);
            ASSERT_LT(AltitudeAt(*doc, p, c.width / 2, c.height / 2), 0);
        }
        CAltAzGrid grid;
        grid.Compute(*doc, p);
        CAltAzGridLayer layer;
        layer.BuildFromGrid(grid, p);
        layer.SolidHorizon = 1;
        // The samples of a 40 x 40 grid, each below the horizon or not; within two pixels of the
        // horizon the pixel grid decides, and those are left out.
        struct Sample {
            int px, py;
            bool ground;
        };
        std::vector<Sample> samples;
        for (int i = 0; i < 40; ++i) {
            for (int j = 0; j < 40; ++j) {
                const int px = (2 * i + 1) * c.width / 80, py = (2 * j + 1) * c.height / 80;
                int below = 0;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        below += AltitudeAt(*doc, p, px + dx, py + dy) < 0;
                if (below == 0 || below == 25) samples.push_back({px, py, below == 25});
            }
        }
        ASSERT_GT(samples.size(), 1400u);
        ASSERT_TRUE(std::any_of(samples.begin(), samples.end(), [](const Sample& s) { return s.ground; }));
        for (int mode : {kColourModeNormal, kColourModeRed, kColourModeMono}) {
            const QColor ground = ToQColor(CAltAzGridLayer::GroundColour(fill, mode));
            const QColor sky = mode == kColourModeMono ? QColor(Qt::white) : QColor(Qt::black);
            QImage image = Canvas(c.width, c.height, sky);
            QPainter painter(&image);
            layer.DrawSolidHorizon(painter, *doc, p, fill, mode);
            painter.end();
            for (const Sample& s : samples)
                EXPECT_EQ(image.pixelColor(s.px, s.py), s.ground ? ground : sky)
                    << s.px << "," << s.py << " mode " << mode;
        }
    }
    // Off, nothing is painted.
    CMapProjection p = ChartAtAltAz(*doc, 10, 180, 30, kWidth, kHeight);
    CAltAzGridLayer layer;
    layer.SolidHorizon = 0;
    QImage image = Canvas(kWidth, kHeight, Qt::black);
    QPainter painter(&image);
    layer.DrawSolidHorizon(painter, *doc, p, fill, kColourModeNormal);
    painter.end();
    EXPECT_EQ(image.pixelColor(kWidth / 2, kHeight - 1), QColor(Qt::black));
}

TEST(GridLayers, LevelsSwitchTheLayers) {
    struct Case {
        int low, high, low2, high2, level, visible;
    };
    const Case cases[] = {
        {3, 5, -1, -1, 4, 2}, {3, 5, -1, -1, 2, 0}, {3, 5, -1, -1, 6, 0},   {0, 2, 3, 5, 4, 1},
        {0, 2, 3, 5, 2, 2},   {-1, -1, 0, 4, 0, 1}, {-1, -1, -1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        CRADecGridLayer layer;
        layer.Visible = 2;  // what a toggle left: the level decides
        layer.LevelLow = static_cast<int16_t>(c.low);
        layer.LevelHigh = static_cast<int16_t>(c.high);
        layer.LevelLow2 = static_cast<int16_t>(c.low2);
        layer.LevelHigh2 = static_cast<int16_t>(c.high2);
        layer.SetViewLevel(c.level);
        EXPECT_EQ(layer.Visible, c.visible)
            << c.low << ".." << c.high << " / " << c.low2 << ".." << c.high2 << " at " << c.level;
    }
    // Defaults: the ecliptic alone at levels 0 to 4; the ground at 0 to 2 with the alt-az grid.
    CEclipticGridLayer ecliptic;
    ecliptic.SetViewLevel(4);
    EXPECT_EQ(ecliptic.Visible, 1);
    ecliptic.SetViewLevel(5);
    EXPECT_EQ(ecliptic.Visible, 0);
    CAltAzGridLayer altaz;
    altaz.SetViewLevel(2);
    EXPECT_EQ(altaz.Visible, 2);
    EXPECT_EQ(altaz.SolidHorizon, 1);
    altaz.SetViewLevel(3);
    EXPECT_EQ(altaz.Visible, 1);
    EXPECT_EQ(altaz.SolidHorizon, 0);
    // The marks and the horizon line: on exactly within their range.
    CScaleLineLayer scale;
    scale.SetViewLevel(6);
    EXPECT_EQ(scale.Visible, 1);
    scale.SetViewLevel(5);
    EXPECT_EQ(scale.Visible, 0);
    CHorizonLayer horizon;
    horizon.SetViewLevel(2);
    EXPECT_EQ(horizon.Visible, 1);
    CCompassLayer compass;
    compass.SetViewLevel(0);
    EXPECT_EQ(compass.Visible, 0);
}

TEST(MarkLayers, ScaleBarLabelsAndTheDrawnMarks) {
    EXPECT_EQ(CScaleLineLayer::LabelText(36000), QString("10") + QChar(0x00B0));
    EXPECT_EQ(CScaleLineLayer::LabelText(1800), "30'");
    EXPECT_EQ(CScaleLineLayer::LabelText(30), "30\"");
    EXPECT_EQ(CScaleLineLayer::LabelText(0), "0\"");

    QImage image = Canvas(1000, 700, Qt::black);
    DeviceMetrics dc;
    CScaleLineLayer scale;
    const QRect rect(0, 0, 1000, 700);
    EXPECT_EQ(scale.ChooseLength(dc, 35.0, rect, 0), 200);
    EXPECT_EQ(scale.Length(), 36000);
    CCompassLayer compass;
    const LogFont font = DefaultScreenFonts()[kFontMapScale];
    QPainter painter(&image);
    scale.Draw(painter, rect, 3, Line(RGBColour(255, 255, 0)), font, kColourModeNormal);
    compass.Draw(painter, rect, 90 * kDeg, false, false, Line(RGBColour(0, 255, 255)), font,
                 kColourModeNormal);
    const CompassLayout rose = CCompassLayer::Layout(painter, rect, 90 * kDeg, false, false, font);
    painter.end();
    // The bar's middle, a quarter inch above the bottom, and the rose's arms.
    EXPECT_EQ(image.pixelColor(1000 - 24 - 100, 700 - 24), QColor(255, 255, 0));
    EXPECT_EQ(image.pixelColor(rose.centre.x, rose.centre.y), QColor(0, 255, 255));
    // Turned a quarter: N stands left of the centre.
    EXPECT_LT(rose.letterTopLeft[0].x, rose.centre.x - 24);
    EXPECT_EQ(CCompassLayer::Letter(kCompassNorth), "N");
    EXPECT_EQ(CCompassLayer::Letter(kCompassEast), "E");
    // A chart with no room chooses no bar and draws nothing.
    EXPECT_EQ(scale.ChooseLength(dc, 35.0, QRect(0, 0, 0, 0), 0), 0);
    EXPECT_FALSE(scale.HasBar());
}

TEST(HorizonLayer, TheProfileIsDrawnAsPolylines) {
    auto doc = MakeObserver();
    const CMapProjection p = ChartAtAltAz(*doc, 10, 90, 20, kWidth, kHeight);
    CHorizonProfile profile;
    HorizonAltitudes altitudes{};
    altitudes.fill(5);
    profile.SetAltitudes(altitudes);
    profile.SetLoaded(true);
    profile.Invalidate();
    profile.Compute(*doc, p);
    CHorizonLayer layer;
    layer.BuildFromProfile(profile, p);
    layer.Visible = 1;
    ASSERT_GE(layer.Points().size(), 10u);
    QImage image = Canvas(kWidth, kHeight, Qt::black);
    QPainter painter(&image);
    layer.Draw(painter, Line(RGBColour(255, 0, 255)), kColourModeNormal);
    painter.end();
    // A point of the line due east, in the line's colour.
    int onLine = 0;
    for (const CHorizonLayer::ScreenPoint16& point : layer.Points())
        if (QRect(0, 0, kWidth, kHeight).contains(point.px, point.py))
            onLine += image.pixelColor(point.px, point.py) == QColor(255, 0, 255);
    EXPECT_GT(onLine, 5);
}

TEST(PixelLines, LightTheSamePixelsAsThePainter) {
    // Lines inside, across the edges, along them and out to points far off the picture.
    const std::vector<QPolygon> runs = {
        QPolygon({QPoint(10, 10), QPoint(290, 30), QPoint(150, 190), QPoint(12, 11)}),
        QPolygon({QPoint(-50, 100), QPoint(350, 120)}),
        QPolygon({QPoint(150, -1000000), QPoint(160, 1000000)}),
        QPolygon({QPoint(0, 0), QPoint(0, 199), QPoint(299, 199), QPoint(299, 0)}),
        QPolygon({QPoint(-100000000, -100000000), QPoint(100000000, 100000000)}),
        QPolygon({QPoint(400, 400), QPoint(500, 500)}),
    };
    for (int width : {0, 2}) {
        SCOPED_TRACE(width);
        auto draw = [&](bool direct) {
            QImage image = Canvas(300, 200, Qt::black);
            QPainter painter(&image);
            painter.setPen(QPen(Qt::white, width));
            if (!direct) painter.setClipRect(image.rect());  // clipping leaves the drawing to the painter
            DrawPixelPolylines(painter, runs.data(), static_cast<int>(runs.size()));
            painter.end();
            return image;
        };
        const QImage direct = draw(true), painted = draw(false);
        auto near = [](const QImage& image, int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (image.rect().contains(x + dx, y + dy) && qRed(image.pixel(x + dx, y + dy)) > 0)
                        return true;
            return false;
        };
        int lit = 0, litByPainter = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 300; ++x) {
                if (qRed(direct.pixel(x, y))) {
                    ++lit;
                    EXPECT_TRUE(near(painted, x, y)) << x << "," << y;
                }
                if (qRed(painted.pixel(x, y))) {
                    ++litByPainter;
                    EXPECT_TRUE(near(direct, x, y)) << x << "," << y;
                }
            }
        }
        // A two-pixel line is two pixels across in x or y, where the painter's is two across its
        // direction: on a diagonal it lights some 40% more.
        EXPECT_NEAR(lit, litByPainter, litByPainter / (width == 0 ? 20 : 4));
        EXPECT_GT(lit, 1500);
    }
}

// Through the chart's paint context each grid layer takes the colour role of its own kind: with
// every kind's grid-line role in a colour of its own, a layer's lines show its kind's colour and
// none of the other kinds'.
TEST(GridLayers, ThePaintContextGivesEachGridItsOwnLineColour) {
    auto doc = MakeObserver();
    const CMapProjection p = ChartAt(*doc, 92.0, 18.0, 60.0, kWidth, kHeight);
    const int lineRoles[] = {kColourRADecGridLines, kColourAltAzGridLines, kColourEclipticGridLines,
                             kColourGalacticGridLines};
    ColourTable colours = DefaultScreenColours();
    for (int i = 0; i < 4; ++i)
        colours[lineRoles[i]] = Line(RGBColour(40 + 50 * i, 255 - 50 * i, 17 * i));
    const QColor lineColours[] = {QColor(40, 255, 0), QColor(90, 205, 17), QColor(140, 155, 34),
                                  QColor(190, 105, 51)};

    CRADecGrid raDec;
    CAltAzGrid altAz;
    CEclipticGrid ecliptic;
    CGalacticGrid galactic;
    CRADecGridLayer raDecLayer;
    CAltAzGridLayer altAzLayer;
    CEclipticGridLayer eclipticLayer;
    CGalacticGridLayer galacticLayer;
    const DeviceMetrics device = Screen(kWidth, kHeight);
    const ChartComputeContext cx{*doc, nullptr, p, device};
    struct Case {
        CGridLayer& layer;
        CCoordGrid& grid;
    };
    const Case cases[] = {
        {raDecLayer, raDec}, {altAzLayer, altAz}, {eclipticLayer, ecliptic}, {galacticLayer, galactic}};
    raDecLayer.Compute(cx, raDec);
    altAzLayer.Compute(cx, altAz);
    eclipticLayer.Compute(cx, ecliptic);
    galacticLayer.Compute(cx, galactic);
    const FontTable& fonts = DefaultScreenFonts();
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        cases[kind].layer.Visible = 2;
        cases[kind].grid.LabelVisible = 0;
        QImage image = Canvas(kWidth, kHeight, Qt::black);
        QPainter painter(&image);
        const ChartPaintContext pc{painter, p, colours, fonts, kColourModeNormal};
        cases[kind].layer.Draw(pc, cases[kind].grid);
        painter.end();
        int counts[4] = {};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int other = 0; other < 4; ++other)
                    if (image.pixelColor(x, y) == lineColours[other]) ++counts[other];
        constexpr int kSomeLine = 200;  // pixels: at least a line across part of the chart
        for (int other = 0; other < 4; ++other) {
            if (other == kind)
                EXPECT_GT(counts[other], kSomeLine);
            else
                EXPECT_EQ(counts[other], 0) << "the colour of grid kind " << other;
        }
    }
}
