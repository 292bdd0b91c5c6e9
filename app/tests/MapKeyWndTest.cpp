// The map key window offscreen: the command that opens it (disabled while it is open), its first
// size at 96 dpi, what it paints (white on black, red on black in the red scheme), and its place
// in the profile when it closes and when its chart goes.
#include "ChartTestFixture.h"
#include "ColourTables.h"
#include "CommandIds.h"
#include "MapKeyDraw.h"
#include "MapKeyWnd.h"

#include <QFontMetrics>
#include <QImage>
#include <QPointer>

namespace {

class MapKeyTest : public ChartFixtureTest {
protected:
    CMapKeyWnd* OpenKey(CMapView& view) {
        EXPECT_TRUE(app->Commands().Update(cmd::MViewMapKey)) << "enabled while no key is open";
        EXPECT_TRUE(app->Commands().Dispatch(cmd::MViewMapKey));
        Flush();
        return view.MapKey();
    }

    // The key's layout for its own font and size, as its paint lays it out.
    static MapKeyLayout LayoutOf(CMapKeyWnd& key) {
        const QFontMetrics fm(key.font(), &key);
        MapKeyInput in;
        in.dpiX = key.logicalDpiX();
        in.dpiY = key.logicalDpiY();
        in.frame = {in.dpiX / 20, in.dpiY / 20, key.height() - in.dpiY / 20};
        in.textHeight = fm.height();
        in.lineHeight = fm.height() + std::max(0, fm.leading());
        const CStarLayer& s = key.Owner().m_StarLayer;
        in.stars = {s.MagLimit, s.StarMagBright, s.StarRadBright, s.StarRadFaint};
        for (int i = 0; i < kKeySymbolCount; ++i)
            in.labelWidths[i] = fm.horizontalAdvance(MapKeySymbolLabel(i));
        return LayoutMapKey(in);
    }

    static std::string Placement() { return GetProfileString("MapKey", "WindowPos"); }
};

TEST_F(MapKeyTest, TheCommandOpensOneKeyAt432By144PixelsOnA96DpiScreen) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    EXPECT_EQ(view.MapKey(), nullptr);
    CMapKeyWnd* key = OpenKey(view);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->windowTitle(), "Map Key");
    EXPECT_TRUE(key->isVisible());
    EXPECT_TRUE(key->windowFlags() & Qt::Tool);
    ASSERT_EQ(key->logicalDpiX(), 96);
    // 4.5 x 1.5 inches.
    EXPECT_EQ(key->size(), QSize(432, 144));
    // While it is open the command is disabled, and it opens no second key.
    EXPECT_FALSE(app->Commands().Update(cmd::MViewMapKey));
    EXPECT_FALSE(app->Commands().Dispatch(cmd::MViewMapKey));
    EXPECT_EQ(view.MapKey(), key);
}

TEST_F(MapKeyTest, TheKeyIsWhiteOnBlackAndRedInTheRedScheme) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    CMapKeyWnd* key = OpenKey(view);
    ASSERT_NE(key, nullptr);
    const MapKeyLayout layout = LayoutOf(*key);
    ASSERT_FALSE(layout.stars.empty());
    const MapKeyStarRow& first = layout.stars.front();
    ASSERT_GE(first.radiusY, 2) << "the bright end is a disc";
    const MapKeySymbolPlace& multiple = layout.symbols[kKeyMultipleStar];

    QImage image = key->grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(first.discX, first.discY), QColor(Qt::white)) << "the brightest disc";
    EXPECT_EQ(image.pixelColor(multiple.x, multiple.y), QColor(Qt::white)) << "the filled multiple-star disc";
    // Between the star columns and the symbols there is nothing.
    EXPECT_EQ(image.pixelColor(layout.starEnd, first.discY), QColor(Qt::black));
    // A zero faint radius: the faint end is one pixel.
    const MapKeyStarRow& faint = layout.stars.back();
    ASSERT_EQ(key->Owner().m_StarLayer.StarRadFaint, 0);
    ASSERT_EQ(faint.radiusY, 0);
    EXPECT_EQ(image.pixelColor(faint.discX, faint.discY), QColor(Qt::white));
    for (const QPoint& next : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
        EXPECT_EQ(image.pixelColor(QPoint(faint.discX, faint.discY) + next), QColor(Qt::black));

    app->ColourScheme = kColourModeRed;
    image = key->grab().toImage();
    EXPECT_EQ(image.pixelColor(first.discX, first.discY), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    app->ColourScheme = kColourModeNormal;
}

TEST_F(MapKeyTest, ClosingAndOpeningAgainRestoresThePlaceAndSize) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    CMapKeyWnd* key = OpenKey(view);
    ASSERT_NE(key, nullptr);
    key->setGeometry(100, 120, 500, 200);
    QPointer<CMapKeyWnd> closing = key;
    key->close();
    Flush();
    EXPECT_TRUE(closing.isNull()) << "the window is gone";
    EXPECT_EQ(view.MapKey(), nullptr) << "the view forgot it";
    EXPECT_EQ(Placement(), "1 100 120 600 320 -1 -1 -1 -1");

    key = OpenKey(view);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->geometry(), QRect(100, 120, 500, 200));
}

TEST_F(MapKeyTest, AKeyGoesWithItsChartAndKeepsItsPlace) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    QPointer<CMapKeyWnd> key = OpenKey(chart->View());
    ASSERT_FALSE(key.isNull());
    key->setGeometry(30, 40, 300, 100);
    CloseCharts();
    EXPECT_TRUE(key.isNull());
    EXPECT_EQ(Placement(), "1 30 40 330 140 -1 -1 -1 -1");
    // A damaged placement is not applied: the key takes its default size.
    WriteProfileString("MapKey", "WindowPos", "1 30 40");
    chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapKeyWnd* fresh = OpenKey(chart->View());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->size(), QSize(432, 144));
}

}  // namespace
