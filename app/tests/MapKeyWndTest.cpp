// The map key window offscreen: the menu item that opens and closes it, the keyboard the key takes,
// its first size and place (every row in sight at 96 and 192 dpi, over the main window), what it
// paints (white on black, red on black in the red scheme), and its place in the profile when it
// closes and when its chart goes.
#include "ChartTestFixture.h"
#include "ColourTables.h"
#include "CommandIds.h"
#include "Format.h"
#include "MapKeyDraw.h"
#include "MapKeyWnd.h"
#include "QtTestWaits.h"
#include "WorldChildFrame.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>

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
        const CStarLayer& s = key.Stars();
        in.stars = {s.MagLimit, s.StarMagBright, s.StarRadBright, s.StarRadFaint};
        for (int i = 0; i < kKeySymbolCount; ++i)
            in.labelWidths[i] = fm.horizontalAdvance(MapKeySymbolLabel(i));
        return LayoutMapKey(in);
    }

    static std::string Placement() { return GetProfileString("MapKey", "WindowPos"); }

    static MapKeyStarSettings StarsOf(const CMapKeyWnd& key) {
        const CStarLayer& s = key.Stars();
        return {s.MagLimit, s.StarMagBright, s.StarRadBright, s.StarRadFaint};
    }

    // Over the middle of the main window (give or take the key's own title bar and borders).
    void ExpectCentredOverTheMainWindow(const CMapKeyWnd& key) const {
        const QPoint offset = key.geometry().center() - Frame()->geometry().center();
        EXPECT_LE(std::abs(offset.x()), 8) << "key at " << key.x() << "," << key.y();
        EXPECT_LE(std::abs(offset.y()), 24) << "key at " << key.x() << "," << key.y();
    }
};

TEST_F(MapKeyTest, TheCommandOpensAKeyBigEnoughForItsRowsOverTheMainWindow) {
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
    // At least 4.5 x 1.5 inches, and as wide as the last symbol column needs.
    EXPECT_GE(key->width(), 432);
    EXPECT_EQ(key->height(), 144);
    EXPECT_EQ(key->width(), LayoutOf(*key).symbolEnd);
    EXPECT_EQ(key->size(), CMapKeyWnd::FittingSize(key->font(), *key, StarsOf(*key)));
    ExpectCentredOverTheMainWindow(*key);
}

// Chosen from the View menu, the key takes the keyboard: Esc closes it at once and the keys go back
// to the chart. The menu item stays enabled, ticked while the key is open, and closes it when
// chosen again.
TEST_F(MapKeyTest, FromTheMenuTheKeyTakesTheKeyboardAndTheItemTogglesIt) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    ASSERT_TRUE(GiveFocus(&view));
    QMenu* menu = Frame()->Menu(MenuKind::Chart, "View");
    ASSERT_NE(menu, nullptr);
    QAction* item = app->Commands().Action(cmd::MViewMapKey);
    ASSERT_TRUE(menu->actions().contains(item));
    emit menu->aboutToShow();
    ASSERT_TRUE(item->isEnabled());
    EXPECT_FALSE(item->isChecked());

    item->trigger();
    QPointer<CMapKeyWnd> key = view.MapKey();
    ASSERT_FALSE(key.isNull());
    EXPECT_TRUE(WaitFor([&key] { return key && QApplication::focusWidget() == key; }))
        << "the keyboard is with "
        << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nobody");
    emit menu->aboutToShow();
    EXPECT_TRUE(item->isEnabled()) << "the item is greyed while the key is open";
    EXPECT_TRUE(item->isChecked());
    if (key && QApplication::focusWidget() == key) {
        QTest::keyClick(key, Qt::Key_Escape);
        EXPECT_TRUE(WaitFor([&key] { return key.isNull(); })) << "Esc left the key open";
        EXPECT_EQ(view.MapKey(), nullptr);
        EXPECT_TRUE(WaitFor([&view] { return QApplication::focusWidget() == &view; }))
            << "the chart did not get the keys back";
    }

    // Chosen again it opens the key, and once more it closes it.
    emit menu->aboutToShow();
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    key = view.MapKey();
    ASSERT_FALSE(key.isNull());
    emit menu->aboutToShow();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_TRUE(WaitFor([&key] { return key.isNull(); })) << "the item did not close the key";
    EXPECT_EQ(view.MapKey(), nullptr);
    EXPECT_EQ(Placement().substr(0, 2), "1 ") << "the place was saved as the key closed";
}

// Every text of the key lies inside the window it sizes itself to, with the margin, on screens of
// 96 and 192 dots per inch, for the usual font and a large one, for a short and a long star scale.
TEST_F(MapKeyTest, EveryRowFitsTheKeyAt96And192Dpi) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapKeyWnd* key = OpenKey(chart->View());
    ASSERT_NE(key, nullptr);
    QFont large = key->font();
    large.setPointSizeF(large.pointSizeF() * 2);
    const MapKeyStarSettings usual = StarsOf(*key);
    const MapKeyStarSettings longScale{1400, -150, 900, 0};  // 15.5 magnitudes in whole steps
    for (int dpi : {96, 192})
        for (const QFont& font : {key->font(), large})
            for (const MapKeyStarSettings& stars : {usual, longScale}) {
                SCOPED_TRACE(testing::Message()
                             << dpi << " dpi, " << font.pointSizeF() << " pt, limit " << stars.magLimit);
                // A picture with the screen's resolution stands for the screen.
                QImage screen(8, 8, QImage::Format_RGB32);
                screen.setDotsPerMeterX(qRound(dpi / 0.0254));
                screen.setDotsPerMeterY(qRound(dpi / 0.0254));
                ASSERT_EQ(screen.logicalDpiX(), dpi);
                const QSize size = CMapKeyWnd::FittingSize(font, screen, stars);
                EXPECT_GE(size.width(), dpi * 9 / 2);
                EXPECT_GE(size.height(), dpi * 3 / 2);
                const MapKeyLayout layout = CMapKeyWnd::Layout(font, screen, size.height(), stars);
                const QFontMetrics fm(font, &screen);
                const int margin = dpi / 20;
                for (const MapKeySymbolPlace& s : layout.symbols) {
                    const QString label = MapKeySymbolLabel(s.symbol);
                    EXPECT_LE(s.labelX + fm.horizontalAdvance(label), size.width() - margin)
                        << label.toStdString();
                    EXPECT_LE(s.labelY + fm.height(), size.height() - margin) << label.toStdString();
                }
                for (const MapKeyStarRow& row : layout.stars) {
                    EXPECT_LE(row.textX + fm.horizontalAdvance(QString::fromStdString(row.text)),
                              size.width())
                        << row.text;
                    EXPECT_LE(row.textY + fm.height(), size.height() - margin) << row.text;
                }
                EXPECT_LE(layout.symbolHeadingX + fm.horizontalAdvance(MapKeySymbolHeading()) / 2,
                          size.width());
            }
}

// A stored place that is off every screen, or shows too little of the key to take hold of, is
// not used: the key opens over the main window instead. One on a screen is used as it stands.
TEST_F(MapKeyTest, AStoredPlaceOffEveryScreenIsIgnored) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        QRect place;
        bool used;
    };
    const Case cases[] = {
        {"far to the left and above", QRect(-5000, -4000, 400, 150), false},
        {"beyond the right edge", QRect(screen.right() + 50, 100, 400, 150), false},
        {"a sliver at the bottom", QRect(100, screen.bottom() - 5, 400, 150), false},
        {"half off the right edge", QRect(screen.right() - 200, 100, 400, 150), true},
        {"inside", QRect(40, 50, 400, 150), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CloseCharts();
        const QRect& r = c.place;
        WriteProfileString("MapKey", "WindowPos",
                           StrFormat("1 %d %d %d %d -1 -1 -1 -1", r.left(), r.top(), r.left() + r.width(),
                                     r.top() + r.height()));
        CMapChildFrame* chart = NewChart();
        ASSERT_NE(chart, nullptr);
        CMapKeyWnd* key = OpenKey(chart->View());
        ASSERT_NE(key, nullptr);
        if (c.used) {
            EXPECT_EQ(key->geometry(), c.place);
        } else {
            EXPECT_EQ(key->size(), CMapKeyWnd::FittingSize(key->font(), *key, StarsOf(*key)));
            ExpectCentredOverTheMainWindow(*key);
        }
    }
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
    ASSERT_EQ(key->Stars().StarRadFaint, 0);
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

// The key left floating over a world map: a click on it, then Esc closes it, and its chart forgets
// it.
TEST_F(MapKeyTest, EscClosesTheKeyFloatingOverAWorldMap) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    QPointer<CMapKeyWnd> key = OpenKey(view);
    ASSERT_FALSE(key.isNull());
    app->NewWorldMap(' ', 0.0);
    Flush();
    ASSERT_NE(qobject_cast<CWorldChildFrame*>(Frame()->ActiveChild()), nullptr);
    ASSERT_TRUE(key->isVisible());
    QTest::mouseClick(key, Qt::LeftButton, Qt::NoModifier, key->rect().center());
    ASSERT_TRUE(GiveFocus(key));  // offscreen, a click does not activate a window by itself
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Flush();
    EXPECT_TRUE(key.isNull()) << "the key is still open";
    EXPECT_EQ(view.MapKey(), nullptr) << "its chart did not forget it";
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
    EXPECT_EQ(fresh->size(), CMapKeyWnd::FittingSize(fresh->font(), *fresh, StarsOf(*fresh)));
}

}  // namespace
