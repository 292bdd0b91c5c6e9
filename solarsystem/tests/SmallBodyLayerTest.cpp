// The comet and asteroid layers: the magnitude filters at their limits, labels of unnumbered
// asteroids, nearest-item ties, comet tails that all point the same way, and the layers' blocks of
// the map settings file in the versions that stored less.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstring>
#include <fstream>

#include "AsteroidCatalog.h"
#include "AsteroidLayer.h"
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "CometCatalog.h"
#include "CometLayer.h"
#include "DeviceMetrics.h"
#include "ElementFiles.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "SolarSystem.h"
#include "StarLayer.h"
#include "TestEnvironment.h"
#include "Utility.h"

namespace {

constexpr int kSize = 240;

const ColourEntry kSymbols{0, RGBColour(255, 255, 0)};
const ColourEntry kLabels{0, RGBColour(0, 255, 255)};
const LogFont kFont = [] {
    LogFont f;
    f.height = 8;
    return f;
}();

AsteroidDisplayItem Asteroid(int number, const char* name, int16_t magnitude, int x, int y) {
    AsteroidDisplayItem item;
    item.number = number;
    std::strncpy(item.name, name, sizeof item.name - 1);
    item.magnitude = magnitude;
    item.screenX = x;
    item.screenY = y;
    return item;
}

CometDisplayItem Comet(const char* name, int16_t magnitude, int x, int y) {
    CometDisplayItem item;
    std::strncpy(item.name, name, sizeof item.name - 1);
    item.magnitude = magnitude;
    item.screenX = x;
    item.screenY = y;
    return item;
}

QImage Blank() {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

bool AnyLit(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0)) return true;
    return false;
}

QImage Draw(const CAsteroidLayer& layer, const CStarLayer& stars) {
    QImage image = Blank();
    QPainter painter(&image);
    layer.Draw(painter, kSymbols, kLabels, kFont, stars, kColourModeNormal);
    return image;
}

QImage Draw(const CCometLayer& layer, int mode = kColourModeNormal) {
    QImage image = Blank();
    QPainter painter(&image);
    layer.Draw(painter, kSymbols, kLabels, kFont, mode);
    return image;
}

DeviceMetrics Screen() {
    DeviceMetrics dc;
    dc.dpiX = dc.dpiY = 96;
    return dc;
}

class SmallBodyLayers : public ::testing::Test {
protected:
    void SetUp() override { AppProfile().DeleteAll(); }
};

// MagFilter 1 keeps what is no fainter than MagLimit: 12.00 is drawn and hit, 12.01 is not; with
// MagFilter 2 the star layer's limit decides, with 0 nothing is left out.
TEST_F(SmallBodyLayers, AsteroidMagnitudeFilterAtItsLimit) {
    CStarLayer stars;
    stars.MagLimit = 1150;
    CAsteroidLayer layer;
    layer.LabelName = layer.LabelNumber = layer.LabelMag = 0;
    layer.MagFilter = 1;
    layer.MagLimit = 1200;
    layer.Items() = {Asteroid(1, "Bright", 1200, 60, 120), Asteroid(2, "Faint", 1201, 180, 120)};
    const QImage image = Draw(layer, stars);
    EXPECT_TRUE(AnyLit(image, QRect(55, 115, 11, 11)));
    EXPECT_FALSE(AnyLit(image, QRect(170, 110, 21, 21)));
    int distance = 0;
    EXPECT_EQ(layer.HitTest(Screen(), 60, 120, stars.MagLimit, distance), 0);
    EXPECT_EQ(layer.HitTest(Screen(), 180, 120, stars.MagLimit, distance), -1);
    layer.MagFilter = 2;  // the star layer's 11.50: neither
    EXPECT_EQ(layer.HitTest(Screen(), 60, 120, stars.MagLimit, distance), -1);
    EXPECT_FALSE(AnyLit(Draw(layer, stars), QRect(0, 0, kSize, kSize)));
    layer.MagFilter = 0;
    EXPECT_EQ(layer.HitTest(Screen(), 180, 120, stars.MagLimit, distance), 1);
    layer.Visible = 0;
    EXPECT_FALSE(AnyLit(Draw(layer, stars), QRect(0, 0, kSize, kSize)));
}

TEST_F(SmallBodyLayers, CometMagnitudeFilterAtItsLimit) {
    CCometLayer layer;
    layer.LabelName = layer.LabelMag = 0;
    layer.MagFilter = 1;
    layer.MagLimit = 1300;
    layer.Items() = {Comet("Bright", 1300, 60, 120), Comet("Faint", 1301, 180, 120)};
    const QImage image = Draw(layer);
    EXPECT_TRUE(AnyLit(image, QRect(50, 100, 40, 30)));
    EXPECT_FALSE(AnyLit(image, QRect(170, 100, 40, 30)));
    int distance = 0;
    EXPECT_EQ(layer.HitTest(Screen(), 60, 120, distance), 0);
    EXPECT_EQ(layer.HitTest(Screen(), 180, 120, distance), -1);
    layer.MagFilter = 0;
    EXPECT_EQ(layer.HitTest(Screen(), 180, 120, distance), 1);
}

// The number label is drawn for numbered asteroids only: with the name and magnitude labels off,
// an unnumbered asteroid draws the same whether numbers are asked for or not.
TEST_F(SmallBodyLayers, UnnumberedAsteroidsShowNoNumber) {
    CStarLayer stars;
    CAsteroidLayer layer;
    layer.MagFilter = 0;
    layer.LabelName = layer.LabelMag = 0;
    for (int number : {0, 5}) {
        layer.Items() = {Asteroid(number, "2010 AB123", 800, 60, 60)};
        layer.LabelNumber = 0;
        const QImage without = Draw(layer, stars);
        layer.LabelNumber = 1;
        const QImage with = Draw(layer, stars);
        EXPECT_EQ(with == without, number == 0) << "number " << number;
    }
    layer.Items() = {Asteroid(0, "2010 AB123", 800, 60, 60), Asteroid(4, "Vesta", 600, 90, 60)};
    std::string text;
    ASSERT_TRUE(layer.GetItemLabel(0, text));
    EXPECT_EQ(text, "2010 AB123");
    ASSERT_TRUE(layer.GetItemLabel(1, text));
    EXPECT_EQ(text, "4 Vesta");
    ASSERT_TRUE(layer.GetItemName(1, text));
    EXPECT_EQ(text, "Vesta");
    EXPECT_FALSE(layer.GetItemLabel(2, text));
}

TEST_F(SmallBodyLayers, EqualDistancesGoToTheEarlierItem) {
    CAsteroidLayer asteroids;
    asteroids.MagFilter = 0;
    asteroids.Items() = {Asteroid(7, "Iris", 800, 103, 100), Asteroid(8, "Flora", 800, 97, 100),
                         Asteroid(9, "Metis", 800, 100, 130)};
    int distance = 0;
    EXPECT_EQ(asteroids.HitTest(Screen(), 100, 100, 9999, distance), 0);
    EXPECT_EQ(distance, 3);
    // Within a tenth of an inch (9 pixels at 96 dpi) in both directions, not beyond.
    EXPECT_EQ(asteroids.HitTest(Screen(), 100, 121, 9999, distance), 2);
    EXPECT_EQ(asteroids.HitTest(Screen(), 100, 120, 9999, distance), -1);
    CCometLayer comets;
    comets.MagFilter = 0;
    comets.Items() = {Comet("A", 800, 100, 104), Comet("B", 800, 100, 96)};
    EXPECT_EQ(comets.HitTest(Screen(), 100, 100, distance), 0);
    EXPECT_EQ(distance, 4);
}

// Every comet's tail leaves its circle toward the upper right of the screen, the same for every
// comet wherever it stands: the drawings of two comets are the same pixels, shifted.
TEST_F(SmallBodyLayers, EveryTailPointsTheSameWay) {
    int strokes[5][4];
    CCometLayer::TailStrokes(100, 100, 4, 4, strokes);
    for (const auto& s : strokes) {
        EXPECT_GT(s[2], s[0]);
        EXPECT_LT(s[3], s[1]);
        EXPECT_GE(s[0], 100);
        EXPECT_LE(s[1], 100);
    }
    // The first stroke at 15 degrees, the last at 75: from 4 to 20 pixels out.
    EXPECT_EQ(strokes[0][2], 100 + static_cast<int>(20 * std::cos(15 * 3.14159265358979 / 180)));
    EXPECT_EQ(strokes[4][3], 100 - static_cast<int>(20 * std::sin(75 * 3.14159265358979 / 180)));

    CCometLayer layer;
    layer.MagFilter = 0;
    layer.LabelName = layer.LabelMag = 0;
    layer.Items() = {Comet("West", 500, 40, 200), Comet("East", 500, 150, 80)};
    const QImage image = Draw(layer);
    const QImage first = image.copy(40 - 10, 200 - 30, 40, 40);
    const QImage second = image.copy(150 - 10, 80 - 30, 40, 40);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(AnyLit(image, QRect(40 + 6, 200 - 16, 12, 12))) << "tail above and right";
    EXPECT_FALSE(AnyLit(image, QRect(40 - 20, 200 + 6, 14, 14))) << "nothing below and left";
    // Printing in black: the same strokes, black on white.
    QImage white(kSize, kSize, QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter painter(&white);
    layer.Draw(painter, kSymbols, kLabels, kFont, kColourModeMono);
    painter.end();
    const int rx = white.logicalDpiX() / 25;
    CCometLayer::TailStrokes(40, 200, rx, rx, strokes);
    EXPECT_EQ(white.pixel(strokes[2][2], strokes[2][3]), qRgb(0, 0, 0));
}

// ---- Map settings file blocks ----

std::vector<uint8_t> I16s(std::initializer_list<int> values) {
    CBinaryWriter w;
    for (int v : values)
        w.WriteI16(static_cast<int16_t>(v));
    return w.Bytes();
}

TEST_F(SmallBodyLayers, AsteroidBlockOfEveryVersion) {
    WriteProfileInt("Asteroids", "LabelMag", 1);
    WriteProfileInt("Asteroids", "LabelName", 0);
    WriteProfileInt("Asteroids", "LabelNumber", 0);
    struct Case {
        int version;
        std::vector<uint8_t> bytes;
        int visible, filter, limit, labelMag, labelName, labelNumber;
    };
    for (const Case& c :
         {Case{1, I16s({0, 77}), 0, 2, 1200, 1, 0, 0}, Case{4, I16s({0, 77, 1, 1050}), 0, 1, 1050, 1, 0, 0},
          Case{11, I16s({1, 0, 900, 0, 1, 1}), 1, 0, 900, 0, 1, 1}}) {
        CAsteroidLayer layer;
        CBinaryReader in(c.bytes.data(), c.bytes.size());
        layer.ReadMapFile(in, c.version);
        EXPECT_TRUE(in.AtEnd()) << c.version;
        EXPECT_EQ(layer.Visible, c.visible) << c.version;
        EXPECT_EQ(layer.MagFilter, c.filter) << c.version;
        EXPECT_EQ(layer.MagLimit, c.limit) << c.version;
        EXPECT_EQ(layer.LabelMag, c.labelMag) << c.version;
        EXPECT_EQ(layer.LabelName, c.labelName) << c.version;
        EXPECT_EQ(layer.LabelNumber, c.labelNumber) << c.version;
        CBinaryWriter out;
        layer.WriteMapFile(out);
        EXPECT_EQ(out.Size(), 12u) << "the writer always writes the current layout";
    }
    CAsteroidLayer layer;
    const std::vector<uint8_t> cut = I16s({1, 0, 900});
    CBinaryReader in(cut.data(), cut.size());
    EXPECT_THROW(layer.ReadMapFile(in, 11), CFileFormatError);
}

TEST_F(SmallBodyLayers, CometBlockOfVersionsFourAndFive) {
    CCometCatalog catalog;
    catalog.Catalog = "/before/comet.cat";
    catalog.SelectionMethod = 1;
    catalog.SelectionInterval = 180;
    CCometLayer layer;
    layer.LabelName = 1;
    layer.LabelMag = 1;
    // Version 4: Visible, a skipped word, MagFilter and MagLimit; the catalogue is kept.
    std::vector<uint8_t> v4 = I16s({0, 99, 0, 1150});
    CBinaryReader in4(v4.data(), v4.size());
    layer.ReadMapFile(in4, 4, catalog);
    EXPECT_TRUE(in4.AtEnd());
    EXPECT_EQ(layer.Visible, 0);
    EXPECT_EQ(layer.MagFilter, 0);
    EXPECT_EQ(layer.MagLimit, 1150);
    EXPECT_EQ(layer.LabelName, 1);
    EXPECT_EQ(catalog.Catalog, "/before/comet.cat");
    EXPECT_EQ(catalog.SelectionInterval, 180);
    // Version 5: everything, the catalogue's settings and file included.
    std::vector<uint8_t> v5 = I16s({1, 0, 0, 1, 980, 0, 45, 2, 6, 11});
    const std::string path = "/x/my.cat";
    v5.insert(v5.end(), path.begin(), path.end());
    v5[v5.size() - path.size() - 2] = static_cast<uint8_t>(path.size());
    CBinaryReader in5(v5.data(), v5.size());
    layer.ReadMapFile(in5, 5, catalog);
    EXPECT_TRUE(in5.AtEnd());
    EXPECT_EQ(layer.Visible, 1);
    EXPECT_EQ(layer.LabelName, 0);
    EXPECT_EQ(layer.LabelMag, 0);
    EXPECT_EQ(layer.MagFilter, 1);
    EXPECT_EQ(layer.MagLimit, 980);
    EXPECT_EQ(catalog.SelectionMethod, 0);
    EXPECT_EQ(catalog.SelectionInterval, 45);
    EXPECT_EQ(catalog.LevelLow, 2);
    EXPECT_EQ(catalog.LevelHigh, 6);
    EXPECT_EQ(catalog.Catalog, path);
    // Written back and read again: the same block.
    CBinaryWriter out;
    layer.WriteMapFile(out, catalog);
    EXPECT_EQ(out.Bytes(), v5);
    // A stored path longer than the reader's buffer is refused; the catalogue keeps its file.
    std::vector<uint8_t> tooLong = I16s({1, 0, 0, 1, 980, 0, 45, 2, 6, 300});
    tooLong.resize(tooLong.size() + 300, 'x');
    CBinaryReader inLong(tooLong.data(), tooLong.size());
    EXPECT_THROW(layer.ReadMapFile(inLong, 11, catalog), CFileFormatError);
    EXPECT_EQ(catalog.Catalog, path);
}

// ---- Tooltips and names through a real catalogue ----

TEST_F(SmallBodyLayers, TooltipsAndNamesOfComputedPlaces) {
    StoreDataRoot((SourceRoot() + "/data/root").c_str());
    const std::string file = MakeScratchFolder("layer") + "/asteroid.cat";
    AsteroidElements numbered, unnumbered;
    numbered.number = 4;
    SetSmallBodyName(numbered.name, "Vesta");
    numbered.epochYear = 2022, numbered.epochMonth = 8, numbered.epochDay = 9;
    numbered.meanAnomaly = 61.19, numbered.semiMajorAxis = 2.362, numbered.eccentricity = 0.0884;
    numbered.argPerihelion = 151.26, numbered.ascendingNode = 103.8, numbered.inclination = 7.14;
    numbered.absMagH = 3.2, numbered.slopeG = 0.32;
    unnumbered = numbered;
    unnumbered.number = 0;
    SetSmallBodyName(unnumbered.name, "2010 AB123");
    unnumbered.meanAnomaly = 62.0;
    ASSERT_TRUE(WriteAsteroidCatalog(file, {numbered, unnumbered}));

    CObserverDoc doc;
    doc.SetTimeDifference(0);
    doc.SetDST(0);
    doc.SetTime(0, 0, 0, 10, 8, 2022);
    CSolarSystem ss;
    ss.ComputeAll(doc);
    CAsteroidCatalog catalog;
    catalog.Catalog = file;
    catalog.CatalogType = 0;
    catalog.SelectionMethod = 1;
    catalog.NumberLimit = 100;
    CMapProjection projection(CMapProjection::kCentreRADec, 0, 0, 30.0);
    const DeviceRect rect{0, 0, 600, 400};
    projection.PrepareForDC(Screen(), rect, rect, 0);
    catalog.CollectVisible(doc, &ss, projection, 0);
    ASSERT_EQ(catalog.Places().size(), 2u);
    projection.SetCentreRADec(doc, catalog.Places()[0].topoRa, catalog.Places()[0].topoDec);
    projection.UpdateCentre(doc);
    catalog.ListCurrent = 0;
    catalog.CollectVisible(doc, &ss, projection, 1);
    CAsteroidLayer layer;
    layer.BuildDisplayList(catalog, projection);
    ASSERT_EQ(layer.Items().size(), 2u);
    // At the centre, within the pixel that truncation may take away.
    EXPECT_NEAR(layer.Items()[0].screenX, projection.m_CentreX, 1);
    EXPECT_NEAR(layer.Items()[0].screenY, projection.m_CentreY, 1);
    const std::string vesta = layer.GetToolTipText(catalog, 0);
    EXPECT_EQ(vesta.rfind("(4) Vesta\nMag: ", 0), 0u) << vesta;
    const std::string other = layer.GetToolTipText(catalog, 1);
    EXPECT_EQ(other.rfind("2010 AB123\nMag: ", 0), 0u) << other;
    EXPECT_NE(other.find(" AU\nR: "), std::string::npos);
    EXPECT_EQ(layer.FindElementIndex("2010 AB123", catalog), 1);
    EXPECT_EQ(layer.FindElementIndex("vesta", catalog), -1) << "the chart's lock compares exactly";
    EXPECT_EQ(layer.GetElementIndex(0), 0);
    EXPECT_EQ(layer.GetElementIndex(2), -1);
}

}  // namespace
