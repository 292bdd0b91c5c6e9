// The geography layer's drawing of places offscreen: where city names crowd, the larger city
// (earlier in the list) keeps its name and the smaller one only its mark.
#include "ColourTables.h"
#include "DeviceMetrics.h"
#include "FontTables.h"
#include "WorldGeography.h"
#include "WorldGeographyView.h"
#include "WorldProjection.h"

#include <QImage>
#include <QPainter>
#include <QPoint>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

struct Place {
    double latDeg, lonWestDeg;
    const char* name;
};

DeviceMetrics Screen() {
    DeviceMetrics dc;
    dc.dpiX = dc.dpiY = 96;
    return dc;
}

// A map of Jamaica 400 x 300 pixels, 5 degrees from the centre to the edge.
CWorldProjection Jamaica() {
    const DeviceRect r{0, 0, 400, 300};
    CWorldProjection projection;
    projection.m_CentreLat = 18 * kDeg;
    projection.m_CentreLong = 77 * kDeg;
    projection.m_HalfField = 5;
    projection.SetupDevice(Screen(), r, r, 0);
    return projection;
}

QPoint PixelOf(const Place& p) {
    const CWorldProjection projection = Jamaica();
    double x = 0, y = 0;
    projection.GeoToPlane(p.lonWestDeg * kDeg, p.latDeg * kDeg, x, y);
    int px = 0, py = 0;
    projection.PlaneToPixel(x, y, px, py);
    return {px, py};
}

// The layer's picture of the places (a white page at 96 dpi, the default colours and fonts).
QImage Picture(const std::vector<Place>& places) {
    const DeviceMetrics dc = Screen();
    const CWorldProjection projection = Jamaica();
    CWorldGeography geography;
    for (const Place& p : places) {
        CityEntry city;
        projection.GeoToPlane(p.lonWestDeg * kDeg, p.latDeg * kDeg, city.x, city.y);
        city.name = p.name;
        geography.m_Cities.push_back(city);
    }
    CWorldGeographyView view;
    view.PlaceNames = true;
    view.Reproject(geography, projection);
    QImage image(400, 300, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.Draw(painter, geography, dc, DefaultScreenColours(), DefaultScreenFonts(), kColourModeNormal);
    return image;
}

TEST(WorldGeographyView, ACityCrowdedByALargerOneKeepsItsMarkButNotItsName) {
    // Kingston and, a few pixels away, a smaller place with a longer name.
    const Place kingston{18.00, 76.80, "Kingston"}, newKingston{18.01, 76.78, "New Kingston Heights"};
    const QImage both = Picture({kingston, newKingston}), alone = Picture({kingston});
    // The second place changes only the pixels of its own mark: an ellipse a twentieth of an inch
    // (4 pixels at 96 dpi) about its place, with a pixel of pen about it.
    const QPoint mark = PixelOf(newKingston);
    ASSERT_LT((mark - PixelOf(kingston)).manhattanLength(), 8) << "the two places crowd";
    const int a = 96 / 20 + 1;
    int changedOutsideMark = 0, changedInMark = 0;
    for (int j = 0; j < both.height(); ++j)
        for (int i = 0; i < both.width(); ++i) {
            if (both.pixel(i, j) == alone.pixel(i, j)) continue;
            const bool inMark = std::abs(i - mark.x()) <= a && std::abs(j - mark.y()) <= a;
            ++(inMark ? changedInMark : changedOutsideMark);
        }
    EXPECT_GT(changedInMark, 0) << "the mark is drawn";
    EXPECT_EQ(changedOutsideMark, 0) << "no part of the crowded name";

    // Far enough apart, both names are drawn.
    const Place montegoBay{18.47, 77.92, "Montego Bay"};
    const QImage apart = Picture({kingston, montegoBay}), first = Picture({kingston});
    int changed = 0;
    for (int j = 0; j < apart.height(); ++j)
        for (int i = 0; i < apart.width(); ++i)
            changed += apart.pixel(i, j) != first.pixel(i, j);
    EXPECT_GT(changed, 200) << "a mark and a name of eleven letters";
}

}  // namespace
