// The target-list layer drawn offscreen at 96 dpi (a tenth of an inch is 9 pixels, a twentieth 4),
// checked pixel by pixel; its hit test and tooltips.
#include "ColourTables.h"
#include "DataCatalogLevelDlg.h"
#include "FontTables.h"
#include "MapProjection.h"
#include "MessageRecorder.h"
#include "QtTestWaits.h"
#include "TargetCatalogOptionsDlg.h"
#include "TargetListCatalog.h"
#include "TargetListLayer.h"
#include "TextHelpers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 200;
const QRgb kBackground = qRgb(0, 0, 40);

DeviceMetrics Screen96() {
    DeviceMetrics dc;
    dc.widthPixels = dc.heightPixels = kSize;
    dc.page = dc.paper = {0, 0, kSize, kSize};
    return dc;
}

// A 10-degree chart 200 pixels high: 10 pixels per degree.
CMapProjection Projection(double rotationDegrees = 0) {
    CMapProjection p(1, 0, 0, 10);
    p.SetRotation(rotationDegrees * std::numbers::pi / 180);
    p.PrepareForDC(Screen96(), {0, 0, kSize, kSize}, {}, 0);
    return p;
}

// A target at a pixel (its plane place is found from the pixel when it is drawn).
TargetCatalogEntry Target(const std::string& name, int type, int x = kSize / 2, int y = kSize / 2,
                          int32_t size1 = 0, int32_t size2 = 0, int16_t pa = -1) {
    TargetCatalogEntry e;
    e.Name = name;
    e.Type = static_cast<int16_t>(type);
    e.SymbolGroup = static_cast<int16_t>(ObjectSymbolGroup(type));
    e.X = x;
    e.Y = y;
    e.Size1 = size1;
    e.Size2 = size2;
    e.PositionAngle = pa;
    return e;
}

struct Drawn {
    QImage image;
    std::vector<QPoint> points;
};

class TargetLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        colours = DefaultScreenColours();
        colours[kTargetSymbolColour].colour = 0x0000FF00;  // green symbols
        colours[kTargetLabelColour].colour = 0x00FFFF00;   // cyan labels
        fonts = DefaultScreenFonts();
    }

    // Through the picture's own pixels, or (painter) through a clipped painter as on a printer's page.
    Drawn Draw(std::vector<TargetCatalogEntry> entries, int mode = kColourModeNormal, double rotation = 0,
               std::optional<bool> painter = std::nullopt) {
        const CMapProjection p = Projection(rotation);
        for (TargetCatalogEntry& e : entries) {
            double x = 0, y = 0;
            p.ScreenToPlane(static_cast<int>(e.X), static_cast<int>(e.Y), x, y);
            e.X = x;
            e.Y = y;
        }
        catalog.SetEntries(entries);
        catalog.Active = true;
        layer.Collect(catalog, p);
        Drawn d{QImage(kSize, kSize, QImage::Format_RGB32), layer.Points()};
        d.image.setDotsPerMeterX(3780);  // 96 dpi
        d.image.setDotsPerMeterY(3780);
        d.image.fill(kBackground);
        QPainter dc(&d.image);
        if (painter.value_or(throughPainter)) dc.setClipRect(d.image.rect());
        layer.Draw(dc, catalog, p, &colours, &fonts, mode);
        return d;
    }

    // Pixels of a colour; for the label colour (cyan), any pixel of the text's smoothed edges
    // leaning to it.
    static int Lit(const QImage& image, QRgb colour, QRect area = QRect(0, 0, kSize, kSize)) {
        int n = 0;
        area &= image.rect();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (colour == qRgb(0, 255, 255))
                    n += qRed(p) < 60 && qGreen(p) > 100 && qBlue(p) > 100;
                else
                    n += p == colour;
            }
        return n;
    }

    ColourTable colours;
    FontTable fonts;
    CTargetListCatalog catalog;
    CTargetListLayer layer;
    bool throughPainter = false;  // the way Draw takes unless told
};

// The drawing rules hold both ways: into the chart picture's pixels and through a painter.
class TargetLayerPaths : public TargetLayerTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        TargetLayerTest::SetUp();
        throughPainter = GetParam();
    }
};

const QRgb kGreen = qRgb(0, 255, 0), kCyan = qRgb(0, 255, 255);

}  // namespace

TEST_P(TargetLayerPaths, EachSymbolGroupAtItsDefaultSize) {
    // r0 = 4, r0y = 4, r1 = 3, the small galaxy 2 high each way: the symbol's extent around (100, 100)
    // and whether its centre pixel is drawn.
    struct Case {
        int type;
        QRect extent;  // the lit pixels' bounding box
        bool centre;
    };
    const Case cases[] = {
        {6, QRect(96, 96, 9, 9), false},    // bright nebula: a square
        {7, QRect(96, 96, 9, 9), false},    // dark nebula: dotted
        {1, QRect(96, 98, 8, 4), false},    // galaxy: a flat ellipse
        {4, QRect(96, 96, 9, 9), true},     // globular cluster: crossed circle
        {3, QRect(96, 96, 9, 9), false},    // open cluster: dotted circle
        {5, QRect(94, 94, 13, 13), false},  // planetary nebula: circle of 3 with ticks
        {10, QRect(96, 96, 9, 9), true},    // quasar: circle with a diagonal
        {8, QRect(96, 96, 9, 9), false},    // star
        {103, QRect(96, 96, 9, 9), false},  // double star as a star
        {0, QRect(96, 96, 9, 9), false},    // unknown: the star's circle
        {9, QRect(96, 96, 9, 9), false},    // supernova remnant: the star's circle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TargetCatalogEntry e = Target("", c.type);
        const Drawn d = Draw({e});
        ASSERT_EQ(d.points.size(), 1u);
        EXPECT_EQ(d.points[0], QPoint(100, 100));
        QRect box;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (d.image.pixel(x, y) == kGreen) box |= QRect(x, y, 1, 1);
        EXPECT_LE(std::abs(box.left() - c.extent.left()), 1) << box.left();
        EXPECT_LE(std::abs(box.right() - c.extent.right()), 1) << box.right();
        EXPECT_LE(std::abs(box.top() - c.extent.top()), 1) << box.top();
        EXPECT_LE(std::abs(box.bottom() - c.extent.bottom()), 1) << box.bottom();
        EXPECT_EQ(d.image.pixel(100, 100) == kGreen, c.centre);
    }
    // Radio and X-ray sources are drawn around the point too.
    for (int type : {11, 12}) {
        const Drawn d = Draw({Target("", type)});
        EXPECT_GT(Lit(d.image, kGreen, QRect(95, 95, 11, 11)), 6) << type;
        EXPECT_EQ(Lit(d.image, kGreen, QRect(0, 0, 90, kSize)), 0) << type;
    }
}

TEST_P(TargetLayerPaths, SizesColourModesAndLabels) {
    // A star of 2 degrees is a circle of 10 pixels radius; the label starts below it.
    const Drawn sized = Draw({Target("Big", 8, 100, 100, 7200)});
    EXPECT_EQ(sized.image.pixel(110, 100), kGreen);
    EXPECT_EQ(sized.image.pixel(100, 90), kGreen);
    EXPECT_EQ(Lit(sized.image, kCyan, QRect(80, 80, 40, 31)), 0);  // nothing above the label line
    EXPECT_GT(Lit(sized.image, kCyan, QRect(80, 111, 40, 20)), 0);

    // Printing is black, night red, for symbols and labels alike.
    const Drawn mono = Draw({Target("Mono", 4)}, kColourModeMono);
    EXPECT_GT(Lit(mono.image, qRgb(0, 0, 0), QRect(94, 94, 13, 13)), 10);
    EXPECT_EQ(Lit(mono.image, kGreen) + Lit(mono.image, kCyan), 0);
    EXPECT_GT(Lit(mono.image, qRgb(0, 0, 0), QRect(70, 106, 60, 20)), 0);
    const Drawn red = Draw({Target("Red", 4)}, kColourModeRed);
    EXPECT_GT(Lit(red.image, qRgb(255, 0, 0)), 10);
    EXPECT_EQ(Lit(red.image, kGreen) + Lit(red.image, kCyan), 0);

    // A symbol larger than the chart is left out with its label; so is a label above the top.
    const Drawn huge = Draw({Target("Huge", 3, 100, 100, 7200 * 30)});
    EXPECT_EQ(Lit(huge.image, kGreen) + Lit(huge.image, kCyan), 0);
    const Drawn above = Draw({Target("Above the top", 8, 100, -7)});
    EXPECT_EQ(Lit(above.image, kCyan), 0);
    const Drawn justIn = Draw({Target("In", 8, 100, 3)});
    EXPECT_GT(Lit(justIn.image, kCyan), 0) << justIn.points[0].y();
}

TEST_P(TargetLayerPaths, OnlyUnobservedTargetsWhenAsked) {
    TargetCatalogEntry seen = Target("Seen", 8, 60, 100);
    seen.Observed = true;
    const TargetCatalogEntry open = Target("Open", 8, 140, 100);
    layer.ShowUnobserved = 1;
    const Drawn d = Draw({seen, open});
    EXPECT_EQ(Lit(d.image, kGreen, QRect(0, 0, 100, kSize)) + Lit(d.image, kCyan, QRect(0, 0, 100, kSize)),
              0);
    EXPECT_GT(Lit(d.image, kGreen, QRect(100, 0, 100, kSize)), 0);
    layer.ShowUnobserved = 0;
    EXPECT_GT(Lit(Draw({seen}).image, kGreen), 0);
}

TEST_P(TargetLayerPaths, GalaxyOutlineLiesAlongItsPositionAngleOnARotatedChart) {
    // 1 degree by 20 arcminutes: a = 5... too small; 6 by 2 degrees: a = 30, b = 10 pixels.
    const Drawn d = Draw({Target("", 1, 100, 100, 6 * 3600, 2 * 3600, 30)}, kColourModeNormal, 10);
    // The outline's principal axis from its pixels' second moments, measured from the y axis.
    double best = 0, suu = 0, svv = 0, suv = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (d.image.pixel(x, y) == kGreen) {
                const double v = x - 100, u = y - 100;
                best = std::max(best, std::hypot(u, v));
                suu += u * u;
                svv += v * v;
                suv += u * v;
            }
    EXPECT_NEAR(best, 30, 1.5);
    const double angle = 0.5 * std::atan2(2 * suv, suu - svv) * 180 / std::numbers::pi;
    EXPECT_NEAR(angle, 40, 1.5) << "the major axis makes 40 degrees with the y axis";
    // Without a size: the flat default ellipse.
    const Drawn flat = Draw({Target("", 1)});
    EXPECT_EQ(Lit(flat.image, kGreen, QRect(0, 0, kSize, 97)), 0);
    EXPECT_GT(Lit(flat.image, kGreen, QRect(95, 97, 3, 7)), 0);
}

TEST_F(TargetLayerTest, HitTestNearestWithinATenthOfAnInch) {
    Draw({Target("A", 8, 100, 100), Target("B", 8, 106, 100), Target("C", 8, 94, 100),
          Target("D", 8, 150, 150)});
    DeviceMetrics dc = Screen96();
    int distance = -1;
    EXPECT_EQ(layer.HitTest(catalog, dc, 104, 100, distance), 1);
    EXPECT_EQ(distance, 2);
    EXPECT_EQ(layer.HitTest(catalog, dc, 96, 100, distance), 2);
    // 3 from A and 3 from C: the first stays.
    EXPECT_EQ(layer.HitTest(catalog, dc, 97, 103, distance), 0);
    EXPECT_EQ(layer.HitTest(catalog, dc, 159, 159, distance), 3);
    EXPECT_EQ(distance, 12);  // 9 pixels each way, truncated diagonal
    EXPECT_EQ(layer.HitTest(catalog, dc, 160, 150, distance), -1);
    catalog.Active = false;
    EXPECT_EQ(layer.HitTest(catalog, dc, 100, 100, distance), -1);
}

TEST_F(TargetLayerTest, TooltipTexts) {
    TargetCatalogEntry m51 = Target("M 51", 1);
    m51.Magnitude = 840;
    m51.Size1 = 660;
    m51.Size2 = 420;
    m51.PositionAngle = 163;
    TargetCatalogEntry small = Target("NGC 7662", 5);
    small.Size1 = 45;
    small.Size2 = 30;
    TargetCatalogEntry round = Target("Mira", 104);
    round.Size1 = 30;
    TargetCatalogEntry none = Target("Nameless", 0);
    none.PositionAngle = 20;  // no size: no angle either
    catalog.SetEntries({m51, small, round, none});
    EXPECT_EQ(layer.GetToolTipText(catalog, 0), "M 51\nGalaxy\nMag: 8.4\nSize: 11.0'x7.0'\nPA: 163\u00b0");
    EXPECT_EQ(layer.GetToolTipText(catalog, 1), "NGC 7662\nPlanetary Nebula\nSize: 45.0\"x30.0\"");
    EXPECT_EQ(layer.GetToolTipText(catalog, 2), "Mira\nStar\nSize: 30.0\"");
    EXPECT_EQ(layer.GetToolTipText(catalog, 3), "Nameless\nUnclassified");
    EXPECT_EQ(layer.GetToolTipText(catalog, 4), "");
}

TEST_F(TargetLayerTest, LevelsDialogRowAndOptions) {
    catalog.LevelLow = 2;
    catalog.LevelHigh = 5;
    catalog.Active = false;
    layer.ShowUnobserved = 1;
    std::vector<CatalogLevelRow> rows = {{"Quick Catalog", 1, 1, 1, 0}};
    uint8_t option = 0;
    layer.AddLevelListEntry(catalog, rows, option);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Name, "Target List Catalog");
    EXPECT_EQ(rows[1].Kind, 1);
    EXPECT_EQ(option, 1);
    rows.erase(rows.begin());  // the quick catalog took its row back
    rows[0].Enabled = 1;
    rows[0].LevelLow = -1;
    EXPECT_TRUE(layer.ApplyCatalogLevels(catalog, rows, 0));
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(catalog.Active);
    EXPECT_EQ(catalog.LevelLow, -1);
    EXPECT_EQ(layer.ShowUnobserved, 0);

    // The options dialog shows the stored levels plus one and stores the entries minus one.
    CTargetCatalogOptionsDlg dlg;
    dlg.LevelLow = -1;
    dlg.LevelHigh = 4;
    dlg.ShowUnobserved = true;
    dlg.ShowValues();
    EXPECT_EQ(dlg.LowEdit()->text(), "0");
    EXPECT_EQ(dlg.HighEdit()->text(), "5");
    EXPECT_TRUE(dlg.UnobservedCheck()->isChecked());
    dlg.LowEdit()->setText("3");
    dlg.HighEdit()->setText("10");
    dlg.UnobservedCheck()->setChecked(false);
    dlg.accept();
    EXPECT_EQ(dlg.LevelLow, 2);
    EXPECT_EQ(dlg.LevelHigh, 9);
    EXPECT_FALSE(dlg.ShowUnobserved);
    CMessageRecorder messages;
    CTargetCatalogOptionsDlg bad;
    bad.ShowValues();
    bad.HighEdit()->setText("11");
    bad.accept();
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_EQ(bad.LevelHigh, -1);
}

namespace {

void ClickDialogButton(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    auto* box = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->button(which), Qt::LeftButton);
}

void ClickRow(QTreeWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->topLevelItem(row)).center());
}

}  // namespace

// The levels dialog with the chart view's editor: Edit on the target-list row opens the options
// dialog on that row's levels and option; a cancelled options dialog and a cancelled levels
// dialog change nothing; the other rows keep the level range dialog.
TEST_F(TargetLayerTest, LevelsDialogEditsTheTargetRowThroughItsOptions) {
    catalog.LevelLow = 1;
    catalog.LevelHigh = 3;
    catalog.Active = true;
    layer.ShowUnobserved = 0;
    std::vector<CatalogLevelRow> rows = {{"Quick Catalog", 0, 9, 1, 0}};
    uint8_t option = 0;
    layer.AddLevelListEntry(catalog, rows, option);

    const auto run = [&](bool acceptOptions, bool acceptLevels) {
        CDataCatalogLevelDlg dlg;
        dlg.Rows = rows;
        dlg.TargetListOption = option;
        dlg.EditTargetListRow = EditTargetListLevelRow;
        WhenModalOf<CDataCatalogLevelDlg>([&](CDataCatalogLevelDlg* d) {
            QTreeWidget* list = d->List();
            ASSERT_EQ(list->topLevelItemCount(), 2);
            ClickRow(list, 1);
            ASSERT_TRUE(list->topLevelItem(1)->isSelected());
            WhenModalOf<CTargetCatalogOptionsDlg>([&](CTargetCatalogOptionsDlg* o) {
                EXPECT_EQ(o->LowEdit()->text(), "2");
                EXPECT_EQ(o->HighEdit()->text(), "4");
                EXPECT_FALSE(o->UnobservedCheck()->isChecked());
                o->LowEdit()->setText("3");
                o->HighEdit()->setText("7");
                o->UnobservedCheck()->setChecked(true);
                ClickDialogButton(o, acceptOptions ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            });
            QTest::mouseClick(d->findChild<QPushButton*>("button275"), Qt::LeftButton);
            EXPECT_EQ(list->topLevelItem(1)->text(1), acceptOptions ? "3" : "2");
            EXPECT_EQ(list->topLevelItem(1)->text(2), acceptOptions ? "7" : "4");
            ClickDialogButton(d, acceptLevels ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        });
        const int result = dlg.exec();
        EXPECT_EQ(result, acceptLevels ? QDialog::Accepted : QDialog::Rejected);
        if (result == QDialog::Accepted) {
            rows = dlg.Rows;
            option = dlg.TargetListOption;
        }
    };

    run(false, true);  // the options dialog cancelled
    EXPECT_EQ(rows[1].LevelLow, 1);
    EXPECT_EQ(option, 0);
    run(true, false);  // the levels dialog cancelled
    EXPECT_EQ(rows[1].LevelHigh, 3);
    EXPECT_EQ(option, 0);
    run(true, true);
    rows.erase(rows.begin());  // the quick catalog took its row back
    EXPECT_FALSE(layer.ApplyCatalogLevels(catalog, rows, option));
    EXPECT_EQ(catalog.LevelLow, 2);
    EXPECT_EQ(catalog.LevelHigh, 6);
    EXPECT_EQ(layer.ShowUnobserved, 1);
}

// The chart's picture (its pixels set directly) and a painter draw each symbol and its label over
// the same pixels, give or take one at an edge. (The colour modes are checked through both ways
// below.)
TEST_F(TargetLayerTest, PictureAndPainterAgree) {
    std::vector<TargetCatalogEntry> targets;
    for (const char* type : {"6", "7", "1", "4", "3", "5", "10", "8", "103", "0", "9", "11", "12"})
        targets.push_back(Target(type, std::stoi(type)));
    targets.push_back(Target("M 31", 1, 100, 100, 3 * 3600, 3600, 35));
    targets.push_back(Target("Wide", 3, 100, 100, 2 * 3600, 0, -1));
    const auto boxes = [](const QImage& image, QRgb symbol) {
        QRect symbols, labels;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const QRgb p = image.pixel(x, y);
                if (p == symbol)
                    symbols |= QRect(x, y, 1, 1);
                else if (p != kBackground)
                    labels |= QRect(x, y, 1, 1);
            }
        return std::pair{symbols, labels};
    };
    const auto near = [](const QRect& a, const QRect& b) {
        return std::abs(a.left() - b.left()) <= 1 && std::abs(a.right() - b.right()) <= 1 &&
               std::abs(a.top() - b.top()) <= 1 && std::abs(a.bottom() - b.bottom()) <= 1;
    };
    for (const TargetCatalogEntry& t : targets) {
        SCOPED_TRACE(t.Name);
        const auto [fastSymbol, fastLabel] = boxes(Draw({t}, kColourModeNormal, 10, false).image, kGreen);
        const auto [plainSymbol, plainLabel] = boxes(Draw({t}, kColourModeNormal, 10, true).image, kGreen);
        EXPECT_FALSE(fastSymbol.isEmpty());
        EXPECT_FALSE(fastLabel.isEmpty());
        EXPECT_TRUE(near(fastSymbol, plainSymbol));
        EXPECT_TRUE(near(fastLabel, plainLabel));
    }
}

INSTANTIATE_TEST_SUITE_P(PictureAndPainter, TargetLayerPaths, ::testing::Bool());
