// The planet layer: its level rule and map settings block, the drawing as shapes (labels, the
// Moon's terminator, Saturn's rings, Jupiter's belts, Red Spot, shadows and satellites), the hit
// test and tooltips, the painting in the three colour modes, and the sheet "Planets and
// Satellites". Pictures of the bodies at high zoom go to $PLANET_RENDER_DIR when it is set.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTabWidget>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ColourTables.h"
#include "DeviceMetrics.h"
#include "FontConvert.h"
#include "Format.h"
#include "MapProjection.h"
#include "MessageRecorder.h"
#include "ObserverDoc.h"
#include "PlanetLayer.h"
#include "PlanetSheet.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "SolarSystem.h"
#include "SolarTestSupport.h"
#include "StarLayer.h"
#include "Tass17.h"

using namespace solartest;

namespace {

constexpr int kSize = 480;

// One chart centred on a body at a given field (degrees), rendered into a kSize x kSize picture.
class PlanetChart : public ::testing::Test {
protected:
    void SetUp() override {
        theorytest::UseShippedData();
        FreeTass17();
        AppProfile().DeleteSection("Planets");
        SetSite(doc, 48.85, 2.35);
    }
    void TearDown() override { FreeTass17(); }

    void CentreOn(double jdUT, int body, double fieldDeg, int width = kSize, int height = kSize) {
        SetClockUT(doc, jdUT);
        ss.m_LastJD = -1;
        ss.ComputeAll(doc);
        const BodyEphemeris& rec = ss.GetBody(body);
        projection = std::make_unique<CMapProjection>(1, rec.topoRa, rec.topoDec, fieldDeg);
        projection->SetCentreRADec(doc, rec.topoRa, rec.topoDec);
        projection->SetField(fieldDeg);
        metrics.dpiX = metrics.dpiY = 96;
        metrics.widthPixels = width;
        metrics.heightPixels = height;
        projection->FitToRect(metrics, width, height);
        ss.PrepareChart(doc, *projection, 1);
        layer.CollectVisible(ss, *projection);
    }
    PlanetScene Scene() {
        PlanetScene scene;
        layer.BuildScene(scene, metrics, doc, ss, *projection, stars);
        return scene;
    }
    QImage Render(int mode) {
        QImage image(metrics.widthPixels, metrics.heightPixels, QImage::Format_RGB32);
        image.fill(mode == kColourModeMono ? Qt::white : Qt::black);
        QPainter painter(&image);
        const FontTable fonts = DefaultScreenFonts();
        const ColourTable& c = DefaultScreenColours();
        const CPlanetLayer::Colours colours = {c[kColourPlanetSymbols],
                                               c[kColourPlanetLabels],
                                               c[kColourSun],
                                               c[kColourMoonBrightLimb],
                                               c[kColourMoonDarkLimb],
                                               c[kColourPlanetOutlines],
                                               c[kColourPlanetFeatures],
                                               c[kColourPlanetDarkBelts],
                                               c[kColourPlanetBrightZones],
                                               c[kColourGreatRedSpot],
                                               c[kColourPlanetRings],
                                               c[kColourPlanetarySatellites],
                                               c[kColourPlanetarySatelliteLabels]};
        layer.Draw(painter, doc, ss, *projection, stars, colours, fonts[kFontPlanetNames],
                   fonts[kFontPlanetarySatelliteLabels], mode);
        return image;
    }
    static void Save(const QImage& image, const char* name) {
        if (const char* dir = std::getenv("PLANET_RENDER_DIR"))
            image.save(QString("%1/%2.png").arg(dir, name));
    }
    static int Count(const PlanetScene& scene, std::function<bool(const PlanetShape&)> pred) {
        int n = 0;
        for (const PlanetShape& s : scene)
            n += pred(s) ? 1 : 0;
        return n;
    }
    static const PlanetShape* First(const PlanetScene& scene, PlanetPen pen) {
        for (const PlanetShape& s : scene)
            if (s.pen == pen) return &s;
        return nullptr;
    }

    CObserverDoc doc;
    CSolarSystem ss;
    CStarLayer stars;
    CPlanetLayer layer;
    std::unique_ptr<CMapProjection> projection;
    DeviceMetrics metrics;
};

// A date the independent theory gives for a shadow transit of Europa with all four satellites in
// view (1992 June 2).
constexpr double kJupiterShadowTT = 2448776.48870402;

// ---- Settings, level and the map settings block ----

TEST(PlanetLayerSettings, LevelRuleAndMapBlock) {
    AppProfile().DeleteSection("Planets");
    CPlanetLayer layer;
    // OutlineLevel 7: discs from level index 7; 0 and -1 never switch them on.
    for (auto [outlineLevel, level, discs] : {std::tuple{7, 6, 0},
                                              {7, 7, 1},
                                              {7, 9, 1},
                                              {0, 0, 0},
                                              {0, 9, 0},
                                              {-1, 0, 0},
                                              {-1, 9, 0},
                                              {1, 1, 1}}) {
        layer.OutlineLevel = outlineLevel;
        layer.DrawOutlines = 1 - discs;
        layer.UpdateLevel(level);
        EXPECT_EQ(layer.DrawOutlines, discs) << outlineLevel << " at " << level;
    }

    // Nine i16 as written; version 2 holds Visible only, 3 and 4 an obsolete value before
    // PlanetAbbrev, 5 adds MoonDarkLimb, 6 and later the rest.
    auto block = [](std::initializer_list<int> values) {
        CBinaryWriter w;
        for (int v : values)
            w.WriteI16(static_cast<int16_t>(v));
        w.WriteI16(0x5555);  // what follows the block
        return w.Bytes();
    };
    struct Case {
        int version;
        std::vector<uint8_t> bytes;
        int abbrev, dark, outlines, level, features, satellites, magLimit;
    } cases[] = {
        {2, block({0}), 0, 1, 0, 7, 1, 1, 0},
        {3, block({0, 0x7777, 2}), 2, 1, 0, 7, 1, 1, 0},
        {4, block({0, 0x7777, 1}), 1, 1, 0, 7, 1, 1, 0},
        {5, block({0, 2, 0}), 2, 0, 0, 7, 1, 1, 0},
        {6, block({0, 2, 0, 1, 1, 3, 0, 2, 1}), 2, 0, 1, 3, 0, 2, 1},
        {11, block({0, 1, 0, 1, 1, -1, 0, 0, 1}), 1, 0, 1, -1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        CPlanetLayer read;
        CBinaryReader in(c.bytes);
        read.ReadMapFile(in, c.version);
        EXPECT_EQ(read.Visible, 0) << c.version;
        EXPECT_EQ(read.PlanetAbbrev, c.abbrev) << c.version;
        EXPECT_EQ(read.MoonDarkLimb, c.dark) << c.version;
        EXPECT_EQ(read.DrawOutlines, c.outlines) << c.version;
        EXPECT_EQ(read.OutlineLevel, c.level) << c.version;
        EXPECT_EQ(read.DrawFeatures, c.features) << c.version;
        EXPECT_EQ(read.LabelSatellites, c.satellites) << c.version;
        EXPECT_EQ(read.SatStarMagLimit, c.magLimit) << c.version;
        EXPECT_EQ(in.ReadI16(), 0x5555) << c.version;  // the block read to its end, no further
    }
    CBinaryWriter w;
    layer.WriteMapFile(w);
    EXPECT_EQ(w.Bytes().size(), 18u);
}

// ---- The drawing as shapes ----

TEST_F(PlanetChart, JupiterWithBeltsRedSpotShadowAndSatellites) {
    CentreOn(kJupiterShadowTT - 60.0 / 86400, kBodyJupiter, 0.006);
    ss.JupiterPhysical(doc);
    // The Red Spot turned toward the Earth: 20 degrees past the central meridian.
    ss.m_Jupiter.grsLong = std::fmod(ss.m_Jupiter.centralMeridian2 + 340, 360);
    ss.m_Jupiter.valid = 0;
    layer.DrawOutlines = 1;
    layer.LabelOutline = 1;
    const PlanetScene scene = Scene();
    ASSERT_EQ(ss.m_Jupiter.flags[1] & 4, 4);  // Europa's shadow on the disc
    EXPECT_EQ(ss.m_Jupiter.redSpotVisible, 1);
    const double Req = ss.GetBody(kBodyJupiter).equatorialSD / 3600 * kSize / (2 * 0.006);
    ASSERT_GT(Req, 96 / 10);
    // The disc, its clip, 15 belts, the Red Spot, one shadow, four satellites with their labels.
    EXPECT_EQ(Count(scene, [](const PlanetShape& s) { return s.kind == PlanetShape::ClipToDisc; }), 1);
    EXPECT_EQ(
        Count(scene,
              [](const PlanetShape& s) { return s.pen == PlanetPen::BeltA || s.pen == PlanetPen::BeltB; }),
        15);
    EXPECT_EQ(Count(scene, [](const PlanetShape& s) { return s.pen == PlanetPen::RedSpot; }), 1);
    EXPECT_EQ(Count(scene, [](const PlanetShape& s) { return s.pen == PlanetPen::Shadow; }), 1);
    EXPECT_EQ(Count(scene, [](const PlanetShape& s) { return s.pen == PlanetPen::Satellite; }), 4);
    std::vector<std::string> labels;
    for (const PlanetShape& s : scene)
        if (s.kind == PlanetShape::Text) labels.push_back(s.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"IO", "EUR", "GAN", "CAL", "Jupiter"}));
    // The shadow and the features lie inside the clip; the satellites come after it.
    int clip = -1, restore = -1, shadow = -1, satellite = -1;
    for (int i = 0; i < static_cast<int>(scene.size()); ++i) {
        if (scene[i].kind == PlanetShape::ClipToDisc) clip = i;
        if (scene[i].kind == PlanetShape::RestoreClip) restore = i;
        if (scene[i].pen == PlanetPen::Shadow) shadow = i;
        if (scene[i].pen == PlanetPen::Satellite && satellite < 0) satellite = i;
    }
    EXPECT_LT(clip, shadow);
    EXPECT_LT(shadow, restore);
    EXPECT_LT(restore, satellite);
    // Each satellite sits its X, Y (in radii, turned with Jupiter's axis) from the disc's centre.
    const PlanetBodyEntry& jupiter = layer.State().bodies[kBodyJupiter];
    int m = 0;
    for (const PlanetShape& s : scene) {
        if (s.pen != PlanetPen::Satellite) continue;
        const double cx = (s.points[0].x + s.points[1].x) / 2.0, cy = (s.points[0].y + s.points[1].y) / 2.0;
        EXPECT_NEAR(std::hypot(cx - jupiter.screenX, cy - jupiter.screenY),
                    Req * std::hypot(ss.m_Jupiter.X[m], ss.m_Jupiter.Y[m]), 2.0)
            << m;
        ++m;
    }

    // A disc under a tenth of an inch: no belts, the Red Spot and the satellites all the same.
    CentreOn(kJupiterShadowTT - 60.0 / 86400, kBodyJupiter, 0.006 * Req / 9.0);
    ss.m_Jupiter.grsLong = std::fmod(ss.m_Jupiter.centralMeridian2 + 340, 360);
    ss.m_Jupiter.valid = 0;
    const PlanetScene small = Scene();
    EXPECT_EQ(
        Count(small,
              [](const PlanetShape& s) { return s.pen == PlanetPen::BeltA || s.pen == PlanetPen::BeltB; }),
        0);
    EXPECT_EQ(Count(small, [](const PlanetShape& s) { return s.pen == PlanetPen::RedSpot; }), 1);
    EXPECT_EQ(Count(small, [](const PlanetShape& s) { return s.pen == PlanetPen::Satellite; }), 4);

    Save(Render(kColourModeNormal), "planets-jupiter");
}

// Labels 2 and 2: not one text; the single-pixel and symbol forms.
TEST_F(PlanetChart, NoLabelsAndSymbols) {
    CentreOn(2452650.5, kBodySaturn, 0.004);  // 2003 January: the rings wide open
    layer.DrawOutlines = 1;
    layer.LabelOutline = 1;
    layer.PlanetAbbrev = 2;
    layer.LabelSatellites = 2;
    PlanetScene scene = Scene();
    EXPECT_EQ(Count(scene, [](const PlanetShape& s) { return s.kind == PlanetShape::Text; }), 0);
    EXPECT_EQ(Count(scene, [](const PlanetShape& s) { return s.pen == PlanetPen::Satellite; }), 8);
    layer.PlanetAbbrev = 1;
    layer.LabelSatellites = 0;
    scene = Scene();
    std::vector<std::string> labels;
    for (const PlanetShape& s : scene)
        if (s.kind == PlanetShape::Text) labels.push_back(s.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"Sa", "I", "II", "III", "IV", "V", "VI", "VII", "VIII"}));
    Save(Render(kColourModeNormal), "planets-saturn");

    // Symbols: an ellipse of the star layer's radius with the label at half the radius.
    layer.DrawOutlines = 0;
    layer.PlanetAbbrev = 0;
    scene = Scene();
    int rx = 0, ry = 0;
    stars.MagnitudeToRadius(metrics, layer.State().bodies[kBodySaturn].magnitude, &rx, &ry);
    ASSERT_GT(rx, 0);
    const PlanetBodyEntry& saturn = layer.State().bodies[kBodySaturn];
    ASSERT_EQ(scene.size(), 2u);
    EXPECT_EQ(scene[0].points[0], (PlanetPoint{saturn.screenX - rx, saturn.screenY - ry}));
    EXPECT_EQ(scene[1].text, "Saturn");
    EXPECT_EQ(scene[1].points[0], (PlanetPoint{saturn.screenX + rx / 2, saturn.screenY + ry / 2}));
    // Faint satellites are hidden by the star limit when asked.
    layer.DrawOutlines = 1;
    layer.SatStarMagLimit = 1;
    stars.MagLimit = 1000;
    int brightEnough = 0;
    for (const SatelliteRecord& moon : ss.m_SaturnMoons)
        brightEnough += moon.magnitude <= 1000 ? 1 : 0;
    EXPECT_GE(brightEnough, 2);  // Titan and Rhea at least; Mimas, Enceladus and Hyperion never
    EXPECT_LE(brightEnough, 5);
    scene = Scene();
    EXPECT_EQ(Count(scene, [](const PlanetShape& s) { return s.pen == PlanetPen::Satellite; }), brightEnough);
}

// Saturn's first ring pass runs over 0..180 degrees when B >= 0 (B = 0 included), 180..360 when
// B < 0; the globe comes between the two passes.
TEST_F(PlanetChart, SaturnRingPasses) {
    CentreOn(2452650.5, kBodySaturn, 0.004);
    layer.DrawOutlines = 1;
    for (double B : {0.0, 0.3, -0.3}) {
        ss.m_SaturnRing.B = B;
        const PlanetScene scene = Scene();
        const PlanetShape* first = First(scene, PlanetPen::Rings);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(first->points.size(), 19u);
        const PlanetBodyEntry& e = layer.State().bodies[kBodySaturn];
        // The pass's first point is at phi 0 (the +a end of the major axis) or 180 (the -a end);
        // the two ends lie either side of the centre along the direction theta.
        const double theta = ss.m_SaturnRing.P - ss.m_Placements[kBodySaturn].northAngle - kPi / 2;
        const double along = (first->points[0].x - e.screenX) * std::sin(theta) +
                             (first->points[0].y - e.screenY) * std::cos(theta);
        if (B >= 0)
            EXPECT_GT(along, 0) << B;
        else
            EXPECT_LT(along, 0) << B;
        int globe = -1, lastRing = -1, firstRing = -1;
        for (int i = 0; i < static_cast<int>(scene.size()); ++i) {
            if (scene[i].pen == PlanetPen::Disc) globe = i;
            if (scene[i].pen == PlanetPen::Rings) {
                lastRing = i;
                if (firstRing < 0) firstRing = i;
            }
        }
        EXPECT_LT(firstRing, globe);
        EXPECT_LT(globe, lastRing);
    }
}

// A Moon half lit draws a straight terminator (b = 0) over 180..360; crescent and gibbous bulge.
TEST_F(PlanetChart, MoonTerminator) {
    CentreOn(2458954.5, kBodyMoon, 1.0);  // 2020 April 15, just after last quarter
    const PlanetBodyEntry& moon = layer.State().bodies[kBodyMoon];
    PlanetLayerState state = layer.State();
    for (double fraction : {0.5, 0.2, 0.8}) {
        state.moonFraction = fraction;
        PlanetScene scene;
        PlanetDrawSettings settings;
        settings.MoonDarkLimb = 1;
        BuildPlanetScene(scene, state, settings, doc, ss, *projection, metrics, {}, 600);
        std::vector<const PlanetShape*> moonShapes;
        for (const PlanetShape& s : scene)
            if (s.body == kBodyMoon) moonShapes.push_back(&s);
        ASSERT_EQ(moonShapes.size(), 3u);  // dark limb, bright limb, terminator
        EXPECT_EQ(moonShapes[0]->pen, PlanetPen::MoonDark);
        const PlanetShape& terminator = *moonShapes[2];
        // Distance of the terminator's middle point from the line through its two ends.
        const PlanetPoint a = terminator.points.front(), b = terminator.points.back();
        const PlanetPoint m = terminator.points[terminator.points.size() / 2];
        const double cross = double(b.x - a.x) * (m.y - a.y) - double(b.y - a.y) * (m.x - a.x);
        const double offLine = std::fabs(cross) / std::hypot(b.x - a.x, b.y - a.y);
        if (fraction == 0.5) {
            EXPECT_LE(offLine, 1.0);
            // The midpoint of a straight terminator is the centre.
            EXPECT_LE(std::hypot(m.x - moon.screenX, m.y - moon.screenY), 1.5);
        } else {
            EXPECT_GT(offLine, 5.0) << fraction;
        }
    }
    Save(Render(kColourModeNormal), "planets-moon");
}

// Venus as a crescent: the bright half and the terminator on the same side, the dark limb dotted.
TEST_F(PlanetChart, CrescentVenus) {
    CentreOn(2458984.5, kBodyVenus, 0.01);  // 2020 May 15
    ASSERT_LT(ss.GetBody(kBodyVenus).fraction, 0.2);
    layer.DrawOutlines = 1;
    const PlanetScene scene = Scene();
    ASSERT_GE(scene.size(), 2u);
    EXPECT_EQ(scene[0].kind, PlanetShape::Polygon);
    EXPECT_EQ(scene[0].points.size(), 36u);
    EXPECT_EQ(scene[1].pen, PlanetPen::DiscDotted);
    Save(Render(kColourModeNormal), "planets-venus");
}

// The bodies at high zoom in one picture (for a look under Xvfb): Jupiter with belts, the Red
// Spot, Europa's shadow and the four satellites labelled; Saturn with its rings open and its
// satellites; a crescent Venus; the Moon.
TEST_F(PlanetChart, Picture) {
    const char* dir = std::getenv("PLANET_RENDER_DIR");
    if (!dir) GTEST_SKIP() << "PLANET_RENDER_DIR not set: no picture wanted";
    QImage picture(1000, 1500, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter out(&picture);
    layer.DrawOutlines = 1;
    layer.LabelOutline = 1;
    CentreOn(kJupiterShadowTT - 60.0 / 86400, kBodyJupiter, 0.046, 1000, 500);
    ss.JupiterPhysical(doc);
    ss.m_Jupiter.grsLong = std::fmod(ss.m_Jupiter.centralMeridian2 + 340, 360);
    ss.m_Jupiter.valid = 0;
    out.drawImage(0, 0, Render(kColourModeNormal));
    CentreOn(2452650.5, kBodySaturn, 0.028, 1000, 500);
    out.drawImage(0, 500, Render(kColourModeNormal));
    CentreOn(2458984.5, kBodyVenus, 0.012, 500, 500);
    out.drawImage(0, 1000, Render(kColourModeNormal));
    CentreOn(2458946.5, kBodyMoon, 0.7, 500, 500);  // 2020 April 7, a day before full
    out.drawImage(500, 1000, Render(kColourModeNormal));
    out.setPen(Qt::darkGray);
    out.drawLine(0, 500, 1000, 500);
    out.drawLine(0, 1000, 1000, 1000);
    out.drawLine(500, 1000, 500, 1500);
    out.end();
    EXPECT_TRUE(picture.save(QString("%1/planets-picture.png").arg(dir)));
}

// ---- Hit test and tooltips ----

TEST(PlanetLayerHits, NearestTiesAndReach) {
    PlanetLayerState state;
    auto place = [&](int body, int x, int y) {
        state.bodies[body].visible = 1;
        state.bodies[body].screenX = x;
        state.bodies[body].screenY = y;
    };
    place(5, 103, 100);
    place(2, 97, 100);  // as far as Jupiter: the lower index wins
    place(7, 100, 109);
    DeviceMetrics dc;
    int distance = -7;
    EXPECT_EQ(HitTestPlanetBodies(state, dc, 100, 100, distance), 2);
    EXPECT_EQ(distance, 3);
    EXPECT_EQ(HitTestPlanetBodies(state, dc, 100, 106, distance), 7);
    EXPECT_EQ(distance, 3);
    EXPECT_EQ(HitTestPlanetBodies(state, dc, 103, 110, distance), 7);  // sqrt(10): 3 whole pixels
    EXPECT_EQ(distance, 3);
    EXPECT_EQ(HitTestPlanetBodies(state, dc, 200, 100, distance), -1);  // beyond 9 pixels each way
    state.bodies[2].visible = 0;
    EXPECT_EQ(HitTestPlanetBodies(state, dc, 100, 100, distance), 5);
}

TEST_F(PlanetChart, HiddenLayerAndTooltips) {
    CentreOn(2460600.5, kBodyMars, 10);
    layer.Visible = 0;
    EXPECT_TRUE(Scene().empty());
    const PlanetBodyEntry& mars = layer.State().bodies[kBodyMars];
    int distance = 0;
    EXPECT_EQ(layer.HitTest(metrics, mars.screenX, mars.screenY, distance), -1);
    layer.Visible = 1;
    EXPECT_EQ(layer.HitTest(metrics, mars.screenX, mars.screenY, distance), kBodyMars);

    const BodyEphemeris& m = ss.GetBody(kBodyMars);
    EXPECT_EQ(layer.GetToolTipText(ss, kBodyMars),
              StrFormat("Mars\nMag: %.1f\nPhase: %.1f%%\nD: %.4f AU\nR: %.4f AU", m.magnitude / 100.0,
                        m.fraction * 100, m.distance, m.r));
    const BodyEphemeris& j = ss.GetBody(kBodyJupiter);
    EXPECT_EQ(layer.GetToolTipText(ss, kBodyJupiter),
              StrFormat("Jupiter\nMag: %.1f\nD: %.4f AU\nR: %.4f AU", j.magnitude / 100.0, j.distance, j.r));
    const BodyEphemeris& moon = ss.GetBody(kBodyMoon);
    EXPECT_EQ(layer.GetToolTipText(ss, kBodyMoon),
              StrFormat("Moon\nPhase: %.1f%%\nD: %d km", moon.fraction * 100,
                        static_cast<int>(std::lround(moon.distance))));
    EXPECT_EQ(layer.GetToolTipText(ss, kBodySun), StrFormat("Sun\nD: %.4f AU", ss.GetBody(kBodySun).r));
}

// ---- Painting ----

// Mars's axis stubs stand outside its disc on the chart's background: black on white in the
// printing mode, red on black at night (black there would not show), the entry's colour otherwise.
TEST_F(PlanetChart, FeaturesInTheThreeModes) {
    CentreOn(2459130.5, kBodyMars, 0.004);  // 2020 October, Mars near opposition
    layer.DrawOutlines = 1;
    const PlanetScene scene = Scene();
    const PlanetShape* stub = First(scene, PlanetPen::Features);
    ASSERT_NE(stub, nullptr);
    ASSERT_EQ(stub->points.size(), 2u);
    // A point well inside the stub, away from the disc's outline.
    const int x = (stub->points[0].x + 3 * stub->points[1].x) / 4,
              y = (stub->points[0].y + 3 * stub->points[1].y) / 4;
    auto colourNear = [&](const QImage& image, QColor want) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.pixelColor(x + dx, y + dy) == want) return true;
        return false;
    };
    const QImage night = Render(kColourModeRed);
    EXPECT_TRUE(colourNear(night, QColor(255, 0, 0)));
    const QImage mono = Render(kColourModeMono);
    EXPECT_TRUE(colourNear(mono, QColor(Qt::black)));
    const QImage normal = Render(kColourModeNormal);
    EXPECT_TRUE(colourNear(normal, ToQColor(DefaultScreenColours()[kColourPlanetFeatures].colour)));
    Save(night, "planets-mars-red");
    Save(mono, "planets-mars-mono");
    Save(normal, "planets-mars");
}

// ---- The sheet ----

class PlanetSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppProfile().DeleteSection("Planets");
        CPlanetSheet::LastPage = 0;
    }
    bool Run(std::function<void(CPlanetSheet&)> act) {
        WhenModalOf<CPlanetSheet>([act = std::move(act)](CPlanetSheet* sheet) { act(*sheet); });
        return layer.ConfigureDialog(nullptr, ss);
    }
    static QLineEdit* Edit(QWidget* page, int id) {
        return page->findChild<QLineEdit*>(QString("edit%1").arg(id));
    }
    static QRadioButton* Radio(QWidget* page, int id) {
        return page->findChild<QRadioButton*>(QString("radio%1").arg(id));
    }
    static QCheckBox* Check(QWidget* page, int id) {
        return page->findChild<QCheckBox*>(QString("check%1").arg(id));
    }

    CPlanetLayer layer;
    CSolarSystem ss;
    CMessageRecorder messages;
};

TEST_F(PlanetSheetTest, ShowsTakesAndRefuses) {
    layer.DrawOutlines = 3;
    layer.OutlineLevel = 7;
    layer.SatStarMagLimit = 1;
    ss.m_Jupiter.grsLong = 80;
    const bool ok = Run([&](CPlanetSheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), "Planets and Satellites");
        ASSERT_EQ(sheet.Tabs()->count(), 3);
        EXPECT_EQ(sheet.Tabs()->tabText(0), "Planets");
        EXPECT_EQ(sheet.Tabs()->tabText(1), "Satellites");
        EXPECT_EQ(sheet.Tabs()->tabText(2), "Miscellaneous");
        QWidget* planet = sheet.PlanetPage();
        EXPECT_TRUE(Radio(planet, 233)->isChecked());
        EXPECT_TRUE(Radio(planet, 161)->isChecked());  // outlines: DrawOutlines non-zero
        EXPECT_EQ(Edit(planet, 484)->text(), "8");     // OutlineLevel + 1
        EXPECT_TRUE(Check(planet, 475)->isChecked());
        EXPECT_TRUE(Radio(sheet.SatellitePage(), 165)->isChecked());
        EXPECT_EQ(Edit(sheet.MiscPage(), 922)->text(), "80");
        if (const char* dir = std::getenv("PLANET_RENDER_DIR"))
            for (int page = 0; page < 3; ++page) {
                sheet.Tabs()->setCurrentIndex(page);
                sheet.grab().save(QString("%1/planet-sheet-%2.png").arg(dir).arg(page));
            }
        sheet.Tabs()->setCurrentIndex(0);

        // 12 is refused with its range named, and the sheet stays open; so is leaving the page.
        Edit(planet, 484)->setText("12");
        sheet.accept();
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0], "Please enter an integer between 0 and 11.");
        EXPECT_TRUE(sheet.isVisible());
        sheet.Tabs()->setCurrentIndex(2);
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
        EXPECT_EQ(messages.Count(), 2u);
        Edit(planet, 484)->setText("0");
        Radio(planet, 234)->setChecked(true);
        Radio(planet, 483)->setChecked(true);
        Check(planet, 542)->setChecked(false);

        sheet.Tabs()->setCurrentIndex(1);
        Radio(sheet.SatellitePage(), 163)->setChecked(true);
        Radio(sheet.SatellitePage(), 543)->setChecked(true);

        sheet.Tabs()->setCurrentIndex(2);
        Edit(sheet.MiscPage(), 922)->setText("360");
        sheet.accept();
        ASSERT_EQ(messages.Count(), 3u);
        EXPECT_EQ(messages.Texts()[2], "Please enter a number between 0 and 359.999.");
        EXPECT_TRUE(sheet.isVisible());
        Edit(sheet.MiscPage(), 922)->setText("359.999");
        sheet.accept();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(layer.OutlineLevel, -1);  // level number 0
    EXPECT_EQ(layer.PlanetAbbrev, 1);
    EXPECT_EQ(layer.DrawOutlines, 0);
    EXPECT_EQ(layer.MoonDarkLimb, 0);
    EXPECT_EQ(layer.LabelSatellites, 2);
    EXPECT_EQ(layer.SatStarMagLimit, 0);
    EXPECT_EQ(ss.m_Jupiter.grsLong, 359.999);
    // Reopened on the page shown last; level number 1 stores 0; Cancel changes nothing.
    EXPECT_EQ(CPlanetSheet::LastPage, 2);
    EXPECT_TRUE(Run([&](CPlanetSheet& sheet) {
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 2);
        sheet.Tabs()->setCurrentIndex(0);
        Edit(sheet.PlanetPage(), 484)->setText("1");
        Radio(sheet.PlanetPage(), 161)->setChecked(true);
        sheet.accept();
    }));
    EXPECT_EQ(layer.OutlineLevel, 0);
    EXPECT_EQ(layer.DrawOutlines, 1);  // drawn as discs at once, whatever the level
    EXPECT_FALSE(Run([&](CPlanetSheet& sheet) {
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
        Edit(sheet.PlanetPage(), 484)->setText("5");
        Check(sheet.PlanetPage(), 475)->setChecked(false);
        sheet.reject();
    }));
    EXPECT_EQ(layer.OutlineLevel, 0);
    EXPECT_EQ(layer.Visible, 1);
}

}  // namespace
