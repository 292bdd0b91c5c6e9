// The track layer offscreen: a track that leaves the field and comes back is drawn as two lines
// whose edge points carry no marks, labels beside or above their marks, a label interval of 0
// draws marks without labels, a second track of the same object replaces the first, the nearest
// position answers the label hit test, and the settings in the profile.
#include "CommaLocale.h"
#include "OverlayTestSupport.h"
#include "Profile.h"
#include "TrackLayer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kBlack = 0xFF000000;
const ColourEntry kLine{1, RGBColour(0, 0, 255), kPenSolid, 0};
const ColourEntry kMark{1, RGBColour(0, 255, 0), kPenSolid, 0};
const ColourEntry kLabel{0, RGBColour(255, 0, 0), kPenSolid, 0};

LogFont LabelFont() {
    LogFont f;
    f.height = 10;  // points
    f.faceName = "DejaVu Sans";
    return f;
}

class TrackDraw : public ::testing::Test {
protected:
    void SetUp() override {
        AppProfile().DeleteSection("Track");
        observer = TestObserver();
        chart = ChartAbout(*observer, 0, 0, 10);  // 800 x 600, the window reaches 16.7 degrees
        CTrackLayer::SetMonthNames([](int m) { return std::string(m == 3 ? "Mar" : "Mon"); });
    }
    void TearDown() override { CTrackLayer::SetMonthNames({}); }
    QImage Draw(const CTrackLayer& layer, const CTrackList& list) {
        QImage image(800, 600, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::black);
        QPainter painter(&image);
        layer.Draw(painter, list, kLine, kMark, kLabel, LabelFont(), 0);
        return image;
    }
    static int Count(const QImage& image, QRgb colour, const QRect& area) {
        int n = 0;
        for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
            for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    }
    std::unique_ptr<CObserverDoc> observer;
    CMapProjection chart{0, 0, 0, 45};
};

// Positions along the equator (degrees of right ascension east of the centre).
std::vector<TrackPoint> Along(std::initializer_list<double> degrees) {
    std::vector<TrackPoint> points;
    for (double d : degrees)
        points.push_back({d * kTestDeg, 0, 0});
    return points;
}

TEST_F(TrackDraw, LeavingAndComingBackDrawsTwoLinesWithUnmarkedEdges) {
    CTrackLayer layer;
    layer.MarkInterval = 1;
    layer.LabelInterval = 1;
    layer.LabelDate = 0;
    CTrackList list;
    // In, out to 40 degrees east, back in: two runs, each ending at the window's edge.
    layer.AddTrack(list, chart, kTrackBody, "Moon", Along({-10, -5, 0, 5, 40, 10, 5}), 2460000.5);
    ASSERT_EQ(layer.ScreenPoints().size(), 1u);
    int starts = 0, edges = 0;
    for (const TrackScreenPoint& p : layer.ScreenPoints()[0]) {
        starts += p.Draw == 0;
        edges += p.Real == 0;
    }
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(edges, 2);
    const QImage image = Draw(layer, list);
    // The line runs along row 300 to the left edge (east); ticks only at the computed positions:
    // each a vertical stroke of a tenth of an inch (9 pixels) in the mark colour.
    EXPECT_GT(Count(image, qRgb(0, 0, 255), QRect(0, 300, 800, 1)), 500);
    int ticks = 0;
    for (int x = 0; x < 800; ++x)
        ticks += image.pixel(x, 296) == qRgb(0, 255, 0);
    EXPECT_EQ(ticks, 5) << "-10, -5, 0, 5 and the 5 degrees of the return share one column; 10 is the fifth";
    EXPECT_EQ(image.pixel(0, 296), kBlack) << "no mark where the line leaves the window";
}

TEST_F(TrackDraw, LabelsBesideOrAboveTheirMarks) {
    CTrackLayer layer;
    layer.MarkInterval = 2;
    layer.LabelInterval = 2;  // a label at every fourth position
    layer.LabelDate = 1;
    layer.LabelDir = 0;
    CTrackList list;
    layer.AddTrack(list, chart, kTrackComet, "C/2026 A1", Along({0, 1, 2, 3, 4}), 2460381.5);
    const QImage horizontal = Draw(layer, list);
    // Positions 0 and 4 are labelled: to the right of their mark (at x 400 and 331).
    const int right = Count(horizontal, qRgb(255, 0, 0), QRect(405, 290, 120, 20));
    EXPECT_GT(right, 20);
    EXPECT_EQ(Count(horizontal, qRgb(255, 0, 0), QRect(350, 200, 40, 80)), 0);

    list.Tracks[0].LabelDir = 1;
    const QImage vertical = Draw(layer, list);
    // Read upwards from just above the mark.
    EXPECT_GT(Count(vertical, qRgb(255, 0, 0), QRect(390, 180, 20, 110)), 20);
    EXPECT_EQ(Count(vertical, qRgb(255, 0, 0), QRect(412, 290, 120, 20)), 0);

    // A label interval of 0 from a damaged file: marks, no labels, no division by zero.
    list.Tracks[0].LabelInterval = 0;
    const QImage marksOnly = Draw(layer, list);
    EXPECT_EQ(Count(marksOnly, qRgb(255, 0, 0), QRect(0, 0, 800, 600)), 0);
    EXPECT_GT(Count(marksOnly, qRgb(0, 255, 0), QRect(0, 0, 800, 600)), 20);
    // No marks at all: the line alone.
    list.Tracks[0].MarkInterval = 0;
    EXPECT_EQ(Count(Draw(layer, list), qRgb(0, 255, 0), QRect(0, 0, 800, 600)), 0);
}

TEST_F(TrackDraw, ASecondTrackOfTheSameAsteroidReplacesTheFirstAndTheNearestIsHit) {
    CTrackLayer layer;
    layer.Interval = 0.5;
    CTrackList list;
    layer.AddTrack(list, chart, kTrackAsteroid, "4 Vesta", Along({0, 1, 2}), 2460000.5);
    layer.AddTrack(list, chart, kTrackAsteroid, "1 Ceres", Along({-3, -2}), 2460100.5);
    layer.AddTrack(list, chart, kTrackAsteroid, "4 Vesta", Along({3, 4, 5}), 2460200.5);
    layer.AddTrack(list, chart, kTrackAsteroid, "4 Vesta", {}, 2460300.5);  // nothing without positions
    ASSERT_EQ(list.Count(), 2);
    ASSERT_EQ(layer.ScreenPoints().size(), 2u);
    EXPECT_EQ(list.Tracks[0].Name, "1 Ceres");
    EXPECT_EQ(list.Tracks[1].StartJD, 2460200.5);
    EXPECT_EQ(list.Tracks[1].Interval, 0.5);
    // Vesta's second position stands at 4 degrees east; a point 5 pixels from it and 12 from the
    // third finds it: the start plus one interval.
    int px = 0, py = 0;
    chart.PlaneToScreen(list.Tracks[1].PlanePoints[1].X, 0, px, py);
    DeviceMetrics dc;
    std::string name;
    EXPECT_DOUBLE_EQ(layer.HitTestLabel(list, dc, px + 5, py, chart, name), 2460201.0);
    EXPECT_EQ(name, "4 Vesta");
    // Farther than a tenth of an inch (9 pixels) from every position: nothing.
    name.clear();
    EXPECT_EQ(layer.HitTestLabel(list, dc, px, py + 30, chart, name), -1.0);
    EXPECT_TRUE(name.empty());
    // A long asteroid label is cut to what the record holds.
    layer.AddTrack(list, chart, kTrackAsteroid, "123456 " + std::string(31, 'x'), Along({0}), 0);
    EXPECT_EQ(list.Tracks.back().Name.size(), 31u);
}

TEST_F(TrackDraw, SettingsInTheProfile) {
    CScopedCommaLocale comma;
    CTrackLayer layer;
    EXPECT_EQ(layer.Points, 31);
    EXPECT_EQ(layer.LabelDir, 1);
    EXPECT_EQ(layer.Interval, 1.0);
    layer.Interval = 0.25;
    layer.MarkInterval = 3;
    layer.SaveSettings();
    // The interval in the C locale, whatever the user's.
    EXPECT_EQ(GetProfileString("Track", "Interval"), "0.25");
    CTrackLayer again;
    EXPECT_EQ(again.Interval, 0.25);
    EXPECT_EQ(again.MarkInterval, 3);
    WriteProfileString("Track", "Interval", "junk");
    EXPECT_EQ(CTrackLayer().Interval, 1.0);
}

}  // namespace
