// The chart's z-order as the painted chart shows it: on a busy chart (a dense field of bright
// stars about Mars and the Moon, every grid, wide lines), wherever layers meet, the one drawn later
// covers the ones drawn before. The test looks only at pixels, so it holds whatever the code that
// calls the layers looks like.
#include "Format.h"
#include "PlanetaryTheories.h"
#include "StarChartAppFixture.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <array>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// The chart's layers that a switch shows alone, from the bottom up: the order in which they must
// cover one another where they meet.
struct ZLayer {
    const char* name;
    void (*show)(CMapView& view, int on);
};

const ZLayer kZOrder[] = {
    {"solid horizon",
     [](CMapView& v, int on) { v.m_AltAzGridLayer.SolidHorizon = static_cast<int16_t>(on); }},
    {"Earth shadow", [](CMapView& v, int on) { v.m_EarthShadowLayer.On = on; }},
    {"RA/Dec grid", [](CMapView& v, int on) { v.m_RADecGridLayer.Visible = on ? 2 : 0; }},
    {"alt-azimuth grid", [](CMapView& v, int on) { v.m_AltAzGridLayer.Visible = on; }},
    {"ecliptic grid", [](CMapView& v, int on) { v.m_EclipticGridLayer.Visible = on; }},
    {"galactic grid", [](CMapView& v, int on) { v.m_GalacticGridLayer.Visible = on; }},
    {"horizon", [](CMapView& v, int on) { v.m_HorizonLayer.Visible = on; }},
    {"constellation figures", [](CMapView& v, int on) { v.m_ConstellationLayer.ConFigureVisible = on; }},
    {"stars", [](CMapView& v, int on) { v.m_StarLayer.Visible = on; }},
    {"planets", [](CMapView& v, int on) { v.m_PlanetLayer.Visible = on; }},
    {"comets", [](CMapView& v, int on) { v.m_CometLayer.Visible = on; }},
    {"asteroids", [](CMapView& v, int on) { v.m_AsteroidLayer.Visible = on; }},
    {"deep sky", [](CMapView& v, int on) { v.m_DeepSkyLayer.Visible = on; }},
    {"constellation names", [](CMapView& v, int on) { v.m_ConstellationLayer.ConNameVisible = on; }},
    {"constellation corner names", [](CMapView& v, int on) { v.m_ConstellationLayer.CornerNamesShown = on; }},
    {"constellation boundaries", [](CMapView& v, int on) { v.m_ConstellationLayer.ConBoundaryVisible = on; }},
    {"scale bar", [](CMapView& v, int on) { v.m_ScaleLineLayer.Visible = on; }},
    {"compass", [](CMapView& v, int on) { v.m_CompassLayer.Visible = on; }},
};
constexpr int kZLayers = static_cast<int>(std::size(kZOrder));

// Every entry its own colour, every line a solid pen 7 pixels wide: the layers' lines cross one
// another over whole blocks of pixels, and each pixel tells which entry painted it last.
ColourTable DistinctColours(ColourTable colours) {
    for (int i = 0; i < kColourCount; ++i) {
        ColourEntry& e = colours[static_cast<size_t>(i)];
        e.colour = RGBColour(30 + 3 * i, 200 - 2 * i, 100 + (i % 2) * 100);
        if (e.kind == 1) {
            e.penStyle = kPenSolid;
            e.penWidth = 7;
        }
    }
    return colours;
}

class ChartZOrderTest : public StarChartAppTest {
protected:
    void SetUp() override {
        StarChartAppTest::SetUp();
        // The planets' theories, so that Mars and the Moon stand among the stars.
        LoadShippedPlanetTheories();
        // Bright stars a degree apart over Taurus, where Mars and the Moon were on 2021 March 19,
        // the ecliptic and the Milky Way pass: their discs touch and cover the field's middle.
        std::vector<SkyStar> stars;
        for (int ra = 55; ra <= 85; ++ra)
            for (int dec = 15; dec <= 30; ++dec)
                stars.push_back({static_cast<double>(ra), static_cast<double>(dec), 100});
        FreeAllStarTables();
        WriteSky(dataRoot, stars);
        computerClock = {2021, 3, 19, 21, 0, 0};
    }
};

// A busy chart painted whole, and each layer painted alone on a black and on a white ground. Where
// a layer alone paints the same colour on both grounds it covers the pixel whatever lies beneath;
// where it paints nothing on either ground it leaves the pixel alone. At every pixel the whole
// chart must show the colour of the highest layer (in kZOrder) that paints there, wherever that
// layer covers: two layers drawn the wrong way round show the lower one's colour instead.
TEST_F(ChartZOrderTest, OverlappingLayersPaintInTheChartsOrder) {
    // Centred on Taurus, 45 degrees from the centre to the top, seen from Paris at 21 h.
    app->NewChart(1, 70.0 * kDeg, 22.0 * kDeg, 45.0);
    auto* chart = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
    ASSERT_TRUE(chart && Settle(chart->View()));
    CMapView* view = &chart->View();
    CObserverDoc& observer = view->GetDocument().m_Observer;
    observer.SetLatitude(48.85);
    observer.SetLongitude(-2.35);
    observer.SetTimeDifference(-60);
    observer.SetTime(0, 0, 21, 19, 3, 2021);
    for (const ZLayer& layer : kZOrder)
        layer.show(*view, 1);
    view->GetDocument().TimeValid = view->GetDocument().PositionsValid = 0;
    view->RecomputeMap(0, 0);
    const ColourTable colours = DistinctColours(app->ScreenColours);
    const auto paint = [&](QColor ground) {
        QImage image(view->size(), QImage::Format_RGB32);
        image.fill(ground);
        QPainter painter(&image);
        view->DrawMap(painter, kColourModeNormal, colours, app->ScreenFonts);
        return image;
    };
    const QImage whole = paint(Qt::black);
    std::vector<std::array<QImage, 2>> alone(kZLayers);
    for (int k = 0; k < kZLayers; ++k) {
        for (const ZLayer& layer : kZOrder)
            layer.show(*view, 0);
        kZOrder[k].show(*view, 1);
        alone[static_cast<size_t>(k)] = {paint(Qt::black), paint(Qt::white)};
    }
    // A layer whose switch is off paints nothing.
    for (const ZLayer& layer : kZOrder)
        layer.show(*view, 0);
    const QImage none = paint(Qt::black);
    QImage blank(none.size(), none.format());
    blank.fill(Qt::black);
    EXPECT_TRUE(none == blank);
    for (const ZLayer& layer : kZOrder)
        layer.show(*view, 1);

    const QRgb black = QColor(Qt::black).rgb(), white = QColor(Qt::white).rgb();
    const auto paints = [&](int k, int x, int y) {
        const auto& a = alone[static_cast<size_t>(k)];
        return a[0].pixel(x, y) != black || a[1].pixel(x, y) != white;
    };
    const auto covers = [&](int k, int x, int y) {
        const auto& a = alone[static_cast<size_t>(k)];
        return a[0].pixel(x, y) == a[1].pixel(x, y);
    };
    // meets[j][k], j below k: pixels where both cover with different colours and nothing above k
    // paints, so that drawing j after k would show.
    std::vector<std::vector<int>> meets(kZLayers, std::vector<int>(kZLayers, 0));
    int checked = 0, wrong = 0;
    std::string firstWrong;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            int top = kZLayers - 1;
            while (top >= 0 && !paints(top, x, y))
                --top;
            if (top < 0 || !covers(top, x, y)) continue;
            const QRgb expected = alone[static_cast<size_t>(top)][0].pixel(x, y);
            ++checked;
            if (whole.pixel(x, y) != expected && wrong++ == 0) {
                int shown = -1;
                for (int k = 0; k < kZLayers; ++k)
                    if (covers(k, x, y) && alone[static_cast<size_t>(k)][0].pixel(x, y) == whole.pixel(x, y))
                        shown = k;
                firstWrong =
                    StrFormat("at %d,%d the %s shows over the %s", x, y,
                              shown >= 0 ? kZOrder[shown].name : "(nothing alone)", kZOrder[top].name);
            }
            for (int j = 0; j < top; ++j)
                if (covers(j, x, y) && alone[static_cast<size_t>(j)][0].pixel(x, y) != expected)
                    ++meets[static_cast<size_t>(j)][static_cast<size_t>(top)];
        }
    }
    EXPECT_EQ(wrong, 0) << firstWrong << " (" << wrong << " of " << checked << " pixels)";

    // The chart is busy enough for the order to show: each layer that paints here meets the next
    // one up that does (the scale bar and the compass, in two corners, meet the grids and the
    // ground instead). The Earth shadow (on the far side of the sky), the horizon profile and the
    // constellation, comet, asteroid and deep-sky layers have nothing to draw in this field.
    const std::pair<const char*, const char*> neighbours[] = {
        {"solid horizon", "RA/Dec grid"},
        {"RA/Dec grid", "alt-azimuth grid"},
        {"alt-azimuth grid", "ecliptic grid"},
        {"ecliptic grid", "galactic grid"},
        {"galactic grid", "stars"},
        {"stars", "planets"},
        {"solid horizon", "scale bar"},
        {"ecliptic grid", "compass"},
    };
    const auto index = [](const char* name) {
        for (int k = 0; k < kZLayers; ++k)
            if (std::string(kZOrder[k].name) == name) return k;
        return -1;
    };
    std::string matrix;
    for (int j = 0; j < kZLayers; ++j)
        for (int k = j + 1; k < kZLayers; ++k)
            if (meets[static_cast<size_t>(j)][static_cast<size_t>(k)] > 0)
                matrix += StrFormat("%s < %s: %d\n", kZOrder[j].name, kZOrder[k].name,
                                    meets[static_cast<size_t>(j)][static_cast<size_t>(k)]);
    for (const auto& [below, above] : neighbours) {
        const int j = index(below), k = index(above);
        ASSERT_TRUE(j >= 0 && k > j) << below << " " << above;
        EXPECT_GT(meets[static_cast<size_t>(j)][static_cast<size_t>(k)], 0)
            << below << " under " << above << "\n"
            << matrix;
    }
}

}  // namespace
