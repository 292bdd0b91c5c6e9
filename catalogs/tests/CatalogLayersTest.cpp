// The user data catalogs' and the quick catalog's layers without a display: which objects pass
// the deep-sky rules, hits, tooltips, the drawing plan's pens, user symbols and the quick
// catalog's general symbol, and the rows of the catalogue levels dialog taken back.
#include "CatalogSymbolPlan.h"
#include "DataCatalogLayer.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyLayer.h"
#include "DeviceMetrics.h"
#include "QuickCatalog.h"
#include "QuickCatalogLayer.h"
#include "StarChartFixture.h"
#include "SymbolLanguage.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

DeviceMetrics Screen(int dpi = 96) {
    DeviceMetrics dc;
    dc.dpiX = dc.dpiY = dpi;
    dc.widthPixels = 800;
    dc.heightPixels = 600;
    return dc;
}

// ---- Tooltips ----

TEST(CatalogTooltips, SizesInTheirUnitsAndThePositionAngleOnlyWithASize) {
    struct Case {
        int magnitude, major, minor, pa;
        const char* expected;
    };
    const Case cases[] = {
        {850, 45, 30, 30, "NGC 1\nGalaxy\nMag: 8.5\nSize: 45.0\"x30.0\"\nPA: 30\xB0"},
        {850, 120, 0, -1, "NGC 1\nGalaxy\nMag: 8.5\nSize: 2.0'"},
        {850, 60, 45, 0, "NGC 1\nGalaxy\nMag: 8.5\nSize: 1.0'x0.8'\nPA: 0\xB0"},
        {9999, 0, 0, 45, "NGC 1\nGalaxy"},  // no magnitude, and no angle without a size
        {-150, 59, 0, 90, "NGC 1\nGalaxy\nMag: -1.5\nSize: 59.0\"\nPA: 90\xB0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CatalogTooltipText("NGC 1", 1, c.magnitude, c.major, c.minor, c.pa), c.expected);
    EXPECT_EQ(CatalogTooltipText("X", 0, 9999, 0, 0, -1), "X\nUnclassified");
}

// ---- The quick catalog's layer ----

TEST(QuickCatalogLayer, NearestEntryInThePickBoxAndTheCatalogueSwitch) {
    std::unique_ptr<CObserverDoc> observer = ObserverAt(2010, 1, 1);
    CQuickCatalog catalog;
    catalog.Active = 1;
    catalog.Visible.resize(4);
    catalog.Visible[3].Name = "Third";
    CQuickCatalogLayer layer;
    // The points as a collection leaves them: 96 dpi picks within 9 pixels each way.
    layer.Points = {{100, 100}, {106, 104}, {103, 98}, {90, 100}};
    int distance = -1;
    EXPECT_EQ(layer.HitTest(catalog, Screen(), 104, 100, distance), 2) << "(103, 98) at 2.2 beats (106, 104)";
    EXPECT_EQ(distance, 2);
    EXPECT_EQ(layer.HitTest(catalog, Screen(), 95, 100, distance), 0) << "equal distances: the first";
    EXPECT_EQ(distance, 5);
    EXPECT_EQ(layer.HitTest(catalog, Screen(), 100, 120, distance), -1) << "everything outside the box";
    EXPECT_EQ(layer.HitTest(catalog, Screen(), 70, 100, distance), -1) << "20 pixels: beyond 96 dpi's box";
    EXPECT_EQ(layer.HitTest(catalog, Screen(300), 70, 100, distance), 3) << "300 dpi picks within 30";
    EXPECT_EQ(distance, 20);
    catalog.Active = 0;
    EXPECT_EQ(layer.HitTest(catalog, Screen(), 100, 100, distance), -1)
        << "switched off: nothing, points or not";
    EXPECT_EQ(layer.GetToolTipText(catalog, 3), "Third\nUnclassified");
    EXPECT_EQ(layer.GetToolTipText(catalog, 4), "");
}

TEST(QuickCatalogLayer, SymbolsOfThePlan) {
    std::unique_ptr<CObserverDoc> observer = ObserverAt(2010, 1, 1);
    const CMapProjection p = ChartAt(*observer, 0, 0, 1.0);
    CQuickCatalog catalog;
    catalog.Visible.resize(4);
    catalog.Visible[0].Symbol = 3;   // galaxy
    catalog.Visible[1].Symbol = 9;   // star: the star layer's
    catalog.Visible[2].Symbol = -4;  // no user symbols here: the general symbol
    catalog.Visible[3].Symbol = 0;
    catalog.Visible[3].MajorSize = 1;  // far below the default size
    catalog.Visible[0].Name = "G";
    CQuickCatalogLayer layer;
    layer.Points = {{100, 100}, {200, 200}, {300, 300}, {400, 400}};
    ColourTable colours{};
    colours[kColourDeepSkySymbols].colour = RGBColour(0, 200, 0);
    colours[kColourDeepSkyLabels].colour = RGBColour(0, 0, 200);
    const CatalogDrawPlan plan = layer.PlanDrawing(catalog, p, Screen(), colours, kColourModeNormal);
    ASSERT_EQ(plan.Items.size(), 4u);
    EXPECT_EQ(plan.TextColour, RGBColour(0, 0, 200));
    EXPECT_EQ(plan.Items[0].PenColour, RGBColour(0, 200, 0));
    EXPECT_EQ(plan.Items[0].Symbol, CatalogDrawItem::Kind::BuiltIn);
    EXPECT_EQ(plan.Items[0].BuiltIn.Shapes[0].Kind, SymbolShapeKind::Ellipse);
    EXPECT_EQ(plan.Items[0].LabelTop, 100 + 2 + 1) << "the default galaxy's G is 2 at 96 dpi";
    EXPECT_EQ(plan.Items[0].Label, "G");
    EXPECT_EQ(plan.Items[1].Symbol, CatalogDrawItem::Kind::Star);
    for (int i : {2, 3}) {
        const SymbolGeometry& g = plan.Items[static_cast<size_t>(i)].BuiltIn;
        const int x = 100 * (i + 1);
        ASSERT_TRUE(g.Drawn);
        EXPECT_EQ(g.Shapes[0].X1, x - 4);
        EXPECT_EQ(g.Shapes[0].X2, x + 5) << "the default ellipse, right edge outside";
        EXPECT_EQ(g.LabelTop, x + 5);
    }
    const CatalogDrawPlan red = layer.PlanDrawing(catalog, p, Screen(), colours, kColourModeRed);
    EXPECT_EQ(red.Items[0].PenColour, RGBColour(255, 0, 0));
    EXPECT_EQ(red.TextColour, RGBColour(255, 0, 0));
}

TEST(QuickCatalogLayer, GeneralSymbolNeverBelowTheDefault) {
    SymbolMeasures m;  // 96 dpi: S = Sv = 4
    m.P = 3600;        // r = major / 2 pixels
    m.MaxExtent = 600;
    struct Case {
        int major;
        int halfWidth;  // 0: nothing drawn
        bool sized;
    };
    for (const Case& c : {Case{0, 4, false}, Case{6, 4, false}, Case{8, 4, true}, Case{40, 20, true},
                          Case{1200, 600, true}, Case{1202, 0, true}}) {
        const SymbolGeometry g = BuildGeneralSymbolWithMinimum(m, 100, 100, c.major);
        if (c.halfWidth == 0) {
            EXPECT_FALSE(g.Drawn) << c.major << ": larger than the chart, no symbol and no label";
            EXPECT_LT(g.LabelTop, 0);
            continue;
        }
        ASSERT_TRUE(g.Drawn) << c.major;
        EXPECT_EQ(g.SizeBased, c.sized) << c.major;
        EXPECT_EQ(g.Shapes[0].X1, 100 - c.halfWidth) << c.major;
        EXPECT_EQ(g.Shapes[0].Y2, 100 + c.halfWidth + 1) << c.major;
        EXPECT_EQ(g.LabelTop, 100 + c.halfWidth + 1) << c.major;
    }
    // A printer whose pixels are twice as tall as wide: half the height in pixels.
    m.AspectX = 150;
    m.AspectY = 300;
    m.Aspect = 2.0;
    m.S = 15;
    m.Sv = 7;
    const SymbolGeometry tall = BuildGeneralSymbolWithMinimum(m, 100, 100, 32);  // r 16, rv 8
    EXPECT_TRUE(tall.SizeBased);
    EXPECT_EQ(tall.Shapes[0].X1, 100 - 16);
    EXPECT_EQ(tall.Shapes[0].Y1, 100 - 8);
    const SymbolGeometry small = BuildGeneralSymbolWithMinimum(m, 100, 100, 28);  // r 14 < S
    EXPECT_FALSE(small.SizeBased);
    EXPECT_EQ(small.Shapes[0].Y1, 100 - 7);
}

// ---- User symbols ----

TEST(UserSymbols, InterpretedOnTheDevice) {
    SymbolMeasures m;  // 96 dpi, square pixels: 0.3 pixels per unit without a size
    m.P = 320;
    m.MaxExtent = 600;
    // Move to (16, 0), then draw back to the centre.
    const std::vector<int16_t> back = {1600, 0, 10000, 0, 0, 10003};
    UserSymbolGeometry g = BuildUserSymbol(m, 100, 100, back, 0);
    ASSERT_EQ(g.Shapes.size(), 1u);
    EXPECT_FALSE(g.Shapes[0].Ellipse);
    EXPECT_EQ(std::tuple(g.Shapes[0].X1, g.Shapes[0].Y1, g.Shapes[0].X2, g.Shapes[0].Y2),
              std::tuple(104, 100, 100, 100));  // 16 x 0.3 = 4.8, truncated
    EXPECT_EQ(g.LabelTop, 105) << "16 units below, plus one";

    // With a size, 32 units span the major diameter: 3600" at 320 pixels per degree is 10 per unit.
    g = BuildUserSymbol(m, 100, 100, back, 3600);
    EXPECT_EQ(g.Shapes[0].X1, 260);
    EXPECT_EQ(g.LabelTop, 100 + 160 + 1);
    // A size whose symbol would be smaller than the default symbol draws at the default scale.
    g = BuildUserSymbol(m, 100, 100, back, 20);  // 15 units would be 0.8 pixels < Sv 4
    EXPECT_EQ(g.Shapes[0].X1, 104);

    // Upward is up the screen; the horizontal unit is stretched by the device's aspect.
    m.Aspect = 2.0;
    g = BuildUserSymbol(m, 100, 100, std::vector<int16_t>{1000, 1000, 10003}, 0);  // line to (10, 10)
    // 0.15 pixels per unit up, 0.3 across: (100 + 3, 100 - 1.5).
    EXPECT_EQ(std::tuple(g.Shapes[0].X2, g.Shapes[0].Y2), std::tuple(103, 98));
    m.Aspect = 1.0;

    // A circle of radius 8 about (0, 0), and one that reaches past the chart (left out); an empty
    // stack draws no circle.
    g = BuildUserSymbol(m, 100, 100, std::vector<int16_t>{800, 10004, 10004}, 0);
    ASSERT_EQ(g.Shapes.size(), 1u);
    EXPECT_TRUE(g.Shapes[0].Ellipse);
    EXPECT_EQ(std::tuple(g.Shapes[0].X1, g.Shapes[0].Y1, g.Shapes[0].X2, g.Shapes[0].Y2),
              std::tuple(97, 97, 102, 102));
    g = BuildUserSymbol(m, 100, 100, std::vector<int16_t>{9999, 10004}, 36000);  // 99.99 units of 100 px
    EXPECT_TRUE(g.Shapes.empty());
}

TEST(UserSymbols, AGeometryReusedFromObjectToObjectHoldsOnlyTheLatestSymbol) {
    SymbolMeasures m;
    m.P = 320;
    m.MaxExtent = 600;
    std::vector<int16_t> box, ring, nothing;
    ASSERT_TRUE(CompileSymbolText("-8,-8,MA,16,0,DR,0,16,DR,-16,0,DR,0,-16,DR", box));
    ASSERT_TRUE(CompileSymbolText("8,CIR", ring));

    UserSymbolGeometry reused;
    BuildUserSymbol(m, 50, 60, box, 0, reused);
    ASSERT_EQ(reused.Shapes.size(), 4u);
    const UserSymbolShape* room = reused.Shapes.data();
    // One object after another, in the order a chart meets them: each build equals a fresh one.
    const struct {
        const std::vector<int16_t>* codes;
        int x, y;
        int32_t size;
    } objects[] = {{&ring, 200, 210, 3600}, {&nothing, 10, 20, 0}, {&box, 300, 40, 7200}, {&ring, 5, 5, 0}};
    for (const auto& o : objects) {
        BuildUserSymbol(m, o.x, o.y, *o.codes, o.size, reused);
        const UserSymbolGeometry fresh = BuildUserSymbol(m, o.x, o.y, *o.codes, o.size);
        EXPECT_EQ(reused.LabelTop, fresh.LabelTop);
        ASSERT_EQ(reused.Shapes.size(), fresh.Shapes.size());
        for (size_t i = 0; i < fresh.Shapes.size(); ++i) {
            const UserSymbolShape &a = reused.Shapes[i], &b = fresh.Shapes[i];
            EXPECT_EQ(std::tuple(a.Ellipse, a.X1, a.Y1, a.X2, a.Y2),
                      std::tuple(b.Ellipse, b.X1, b.Y1, b.X2, b.Y2))
                << "shape " << i;
        }
        EXPECT_EQ(reused.Shapes.data(), room) << "no symbol larger than the first: its room is kept";
    }
}

// ---- The user data catalogs' layer ----

class DataCatalogLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        observer = ObserverAt(2010, 1, 1);
        projection = ChartAt(*observer, 0, 0, 10.0);
        for (int c = 0; c < 3; ++c) {
            DataCatalogEntry entry;
            entry.Name = "Catalogue " + std::to_string(c);
            entry.Active = 1;
            entry.MagFieldCount = 1;
            set.Entries.push_back(entry);
        }
    }

    // An object at a pixel of the chart.
    DataCatalogObject& Add(int catalog, int x, int y, int type, int magnitude, int major = 0,
                           int symbol = 0) {
        DataCatalogObject o;
        o.Catalog = static_cast<int16_t>(catalog);
        projection.ScreenToPlane(x, y, o.PlaneX, o.PlaneY);
        o.Type = static_cast<int16_t>(type);
        o.Magnitude = static_cast<int16_t>(magnitude);
        o.MajorSize = static_cast<int16_t>(major);
        o.Symbol = static_cast<int16_t>(symbol);
        const std::string name = "Obj " + std::to_string(set.Found.size());
        std::copy(name.begin(), name.end(), o.Name.begin());
        set.Found.push_back(o);
        pixels.emplace_back(x, y);
        return set.Found.back();
    }

    // The pixels the objects were put at (a plane position back to its pixel may truncate one
    // lower).
    void PlaceOnScreen() {
        for (DataCatalogDisplayEntry& e : layer.Entries) {
            e.ScreenX = pixels[static_cast<size_t>(e.FoundIndex)].first;
            e.ScreenY = pixels[static_cast<size_t>(e.FoundIndex)].second;
        }
    }

    std::vector<int> Displayed() const {
        std::vector<int> found;
        for (const DataCatalogDisplayEntry& e : layer.Entries)
            found.push_back(e.FoundIndex);
        return found;
    }

    std::unique_ptr<CObserverDoc> observer;
    CMapProjection projection{1, 0, 0, 10.0};
    CDataCatalogSet set;
    CDeepSkyCatalog deepSky;
    CDataCatalogLayer layer;
    std::vector<std::pair<int, int>> pixels;
};

TEST_F(DataCatalogLayerTest, DeepSkyRulesDecideWhatIsShown) {
    deepSky.m_ObjectTypes = 1;       // all types
    Add(0, 100, 100, 1, 1300);       // 0: a galaxy fainter than 12.00
    Add(0, 110, 100, 1, 1150);       // 1: brighter
    Add(0, 120, 100, 1, 9999);       // 2: without magnitude
    Add(0, 130, 100, 8, 1500);       // 3: a faint star: stars pass
    Add(0, 140, 100, 3, 1300);       // 4: an open cluster, adjusted by +2.00
    Add(0, 150, 100, 6, 1300);       // 5: a bright nebula, always visible
    Add(1, 160, 100, 1, 1300);       // 6: a catalogue without magnitudes
    Add(0, 170, 100, 1, 1000, 300);  // 7: smaller than the 10' limit
    Add(0, 180, 100, 1, 1000, 0);    // 8: no size: no size test
    Add(0, 190, 100, 1, 1000, 900);  // 9: larger
    set.Entries[1].MagFieldCount = 0;
    deepSky.m_MagAdjust[3] = 200;
    deepSky.m_AlwaysVisible[6] = 1;
    layer.Collect(set, deepSky, 0, 1200, 600, projection);
    EXPECT_EQ(Displayed(), (std::vector<int>{1, 3, 4, 5, 6, 8, 9}));
    EXPECT_EQ(layer.Valid, 1);
    // The pixel of each entry is its plane position's.
    EXPECT_NEAR(layer.Entries[0].ScreenX, 110, 1);
    EXPECT_NEAR(layer.Entries[0].ScreenY, 100, 1);

    // Without limits every object shows; the type mask still applies.
    deepSky.m_ObjectTypes = (1u << 8) | (1u << 6);
    layer.Collect(set, deepSky, 0, 9999, 0, projection);
    EXPECT_EQ(Displayed(), (std::vector<int>{3, 5}));
    EXPECT_EQ(layer.GetObjectIndex(1), 5);
    EXPECT_EQ(layer.GetObjectIndex(2), -1);
}

TEST_F(DataCatalogLayerTest, HitsSkipFaintStarsAndSwitchedOffCatalogues) {
    Add(0, 100, 100, 8, 1500);     // a star fainter than the star limit 12.00
    Add(0, 103, 104, 8, 1100);     // a star bright enough
    Add(0, 98, 101, 1, 1400, 45);  // a galaxy, fainter than the star limit: not a star
    Add(2, 101, 100, 1, 900);      // in a catalogue switched off
    Add(0, 120, 100, 1, 900);      // outside the pick box
    layer.Collect(set, deepSky, 0, 9999, 0, projection);
    PlaceOnScreen();
    set.Entries[2].Active = 0;
    std::vector<CatalogTooltipHit> hits = {CatalogTooltipHit{}};  // a deep-sky hit already there
    ASSERT_TRUE(layer.HitTest(set, Screen(), 100, 100, 1200, hits));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1].Id, kDataCatalogHitBase + 1);
    EXPECT_EQ(hits[1].Distance, 5);
    EXPECT_EQ(hits[1].Name, "Obj 1");
    EXPECT_EQ(hits[2].Id, kDataCatalogHitBase + 2);
    EXPECT_EQ(hits[2].Distance, 2);  // sqrt(5), truncated
    EXPECT_EQ(hits[2].MajorSize, 45);
    EXPECT_EQ(layer.GetTooltipText(set, hits[2]), "Obj 2\nGalaxy\nMag: 14.0\nSize: 45.0\"");

    // The distances for the steps between shown objects: every display entry of a switched-on
    // catalogue (object 3's catalogue is not drawn, so the steps pass it by).
    std::vector<PlaneDistanceEntry> distances;
    layer.GetDistances(set, set.Found[1].PlaneX, set.Found[1].PlaneY + 0.001, distances);
    ASSERT_EQ(distances.size(), 4u);
    EXPECT_NEAR(distances[1].Distance2, 1e-6, 1e-12);
    EXPECT_DOUBLE_EQ(distances[2].X, set.Found[2].PlaneX);
    EXPECT_DOUBLE_EQ(distances[3].X, set.Found[4].PlaneX);

    // The list of visible objects leaves the switched-off catalogue out.
    std::vector<VisibleObjectRow> rows;
    layer.ListVisible(set, rows);
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].TypeText, "Galaxy");
}

TEST_F(DataCatalogLayerTest, CataloguesInTheirOwnColoursSwitchPensAndKeepTheLabelColour) {
    set.Entries[0].UseOwnColour = 1;
    set.Entries[0].ScreenColour = static_cast<int32_t>(RGBColour(255, 0, 0));
    set.Entries[0].PrintColour = static_cast<int32_t>(RGBColour(128, 0, 0));
    set.Entries[1].UseOwnColour = 1;
    set.Entries[1].ScreenColour = static_cast<int32_t>(RGBColour(0, 255, 0));
    Add(0, 100, 100, 1, 900);
    Add(0, 110, 100, 1, 900);
    Add(1, 120, 100, 1, 900);
    Add(0, 130, 100, 1, 900);
    Add(2, 140, 100, 1, 900);  // the chart's deep-sky colour
    layer.Collect(set, deepSky, 0, 9999, 0, projection);
    ColourTable colours{};
    colours[kColourDeepSkySymbols].colour = RGBColour(200, 200, 200);
    colours[kColourDeepSkyLabels].colour = RGBColour(0, 0, 255);

    const CatalogDrawPlan screen = layer.PlanDrawing(set, projection, Screen(), colours, kColourModeNormal);
    ASSERT_EQ(screen.Items.size(), 5u);
    const ColourRef red = RGBColour(255, 0, 0), green = RGBColour(0, 255, 0), grey = RGBColour(200, 200, 200);
    const std::vector<ColourRef> pens = {red, red, green, red, grey};
    const std::vector<bool> changes = {true, false, true, true, true};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(screen.Items[i].PenColour, pens[i]) << i;
        EXPECT_EQ(screen.Items[i].NewPens, changes[i]) << i;
    }
    EXPECT_EQ(screen.TextColour, RGBColour(0, 0, 255)) << "labels keep the label colour";

    DeviceMetrics printer = Screen(300);
    printer.isPrinter = true;
    EXPECT_EQ(layer.PlanDrawing(set, projection, printer, colours, kColourModeNormal).Items[0].PenColour,
              RGBColour(128, 0, 0));
    const CatalogDrawPlan mono = layer.PlanDrawing(set, projection, printer, colours, kColourModeMono);
    for (const CatalogDrawItem& item : mono.Items)
        EXPECT_EQ(item.PenColour, RGBColour(0, 0, 0));
    EXPECT_EQ(mono.TextColour, RGBColour(0, 0, 0));

    // A catalogue switched off is not drawn.
    set.Entries[1].Active = 0;
    EXPECT_EQ(layer.PlanDrawing(set, projection, Screen(), colours, kColourModeNormal).Items.size(), 4u);
}

TEST_F(DataCatalogLayerTest, SymbolsOfThePlan) {
    set.Entries[0].UserSymbols = {{1600, 0, 10000, 0, 0, 10003}};
    Add(0, 100, 100, 1, 900, 0, -1);  // the catalogue's user symbol 1
    Add(0, 200, 100, 1, 900, 0, -2);  // no user symbol 2: nothing but the label
    Add(0, 300, 100, 8, 900, 0, 9);   // a star
    Add(0, 400, 100, 1, 900, 0, 5);   // an open cluster
    layer.Collect(set, deepSky, 0, 9999, 0, projection);
    PlaceOnScreen();
    const CatalogDrawPlan plan =
        layer.PlanDrawing(set, projection, Screen(), ColourTable{}, kColourModeNormal);
    ASSERT_EQ(plan.Items.size(), 4u);
    EXPECT_EQ(plan.Items[0].Symbol, CatalogDrawItem::Kind::User);
    ASSERT_EQ(plan.Items[0].User.Shapes.size(), 1u);
    EXPECT_EQ(plan.Items[0].User.Shapes[0].X1, 104);
    EXPECT_EQ(plan.Items[0].LabelTop, 105);
    EXPECT_TRUE(plan.Items[1].User.Shapes.empty());
    EXPECT_EQ(plan.Items[2].Symbol, CatalogDrawItem::Kind::Star);
    EXPECT_EQ(plan.Items[2].Magnitude, 900);
    EXPECT_TRUE(plan.Items[3].BuiltIn.Shapes[0].Dotted) << "open clusters are dotted";
}

TEST(CatalogLevelRows, LayersTakeTheirRowsFromTheFront) {
    const std::string folder = MakeScratchFolder("layer-rows");
    std::unique_ptr<CObserverDoc> observer = ObserverAt(2010, 1, 1);
    const CMapProjection p = ChartAt(*observer, 7.12, 41.04, 2.0);

    // The quick catalog: its row, and a switch turned on collects it at once.
    QuickCatalogEntry entry;
    entry.Name = "Here";
    entry.RA = 2564000;
    entry.Dec = 14776000;
    ASSERT_TRUE(WriteQuickCatalogFile(folder + "/q.qct", {entry}));
    CQuickCatalog catalog;
    catalog.Path = folder + "/q.qct";
    CQuickCatalogLayer layer;
    std::vector<CatalogLevelRow> rows = {{"Quick Catalog", 3, 7, 1, 0}, {"Target List", -1, -1, 0, 1}};
    layer.ApplyCatalogLevels(p, catalog, *observer, nullptr, rows);
    EXPECT_EQ(catalog.LevelLow, 3);
    EXPECT_EQ(catalog.LevelHigh, 7);
    EXPECT_EQ(catalog.Active, 1);
    ASSERT_EQ(catalog.Visible.size(), 1u);
    EXPECT_EQ(layer.Points.size(), 1u);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "Target List");

    // The user data catalogs: one row per catalogue.
    CDataCatalogSet set;
    set.Entries.resize(2);
    CDataCatalogLayer dataLayer;
    CDeepSkyCatalog deepSky;
    rows = {{"A", 0, 9, 1, 0}, {"B", -1, -1, 0, 0}, {"Quick Catalog", 0, 9, 0, 0}};
    dataLayer.ApplyCatalogLevels(p, set, deepSky, *observer, nullptr, 9999, 0, rows);
    EXPECT_EQ(set.Entries[0].Active, 1);
    EXPECT_EQ(set.Entries[0].LevelHigh, 9);
    EXPECT_EQ(set.Entries[1].LevelLow, -1);
    EXPECT_EQ(set.Entries[1].Active, 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "Quick Catalog");
}

}  // namespace
