// The deep-sky layer's rules without a display: labels, tooltips, what is drawn for objects with
// outlines and star symbols, the outline pens, the pick box and the order of hits, the list rows,
// the levels dialog's row, the slew target and the pixel positions.
#include "AstroHelpers.h"
#include "ChartCoreStrings.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyLayer.h"
#include "DeepSkyTestData.h"
#include "DeviceMetrics.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "SymbolCanvas.h"
#include "TestAngles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The defaults describe an object without a size (0 by 0) and without a position angle (-1).
// HasOutline is not a parameter; tests that need it set it on the catalogue's copy after adding
// the object.
VisibleDeepSkyObject Object(const std::string& designation, const std::string& popular, int type, int symbol,
                            int16_t magnitude = 900, int32_t major = 0, int32_t minor = 0, int16_t pa = -1) {
    VisibleDeepSkyObject o;
    o.Designation = designation;
    o.PopularName = popular;
    o.Type = static_cast<uint8_t>(type);
    o.Symbol = static_cast<uint8_t>(symbol);
    o.Magnitude = magnitude;
    o.MajorSize = major;
    o.MinorSize = minor;
    o.PositionAngle = pa;
    return o;
}

// Objects put straight at pixels, as Collect would have placed them.
struct Field {
    CDeepSkyCatalog catalog;
    CDeepSkyLayer layer;
    // Appends to both lists together, so the display index returned equals the index in m_Objects.
    // The catalogue holds a copy: later changes have to go through m_Objects, not through the
    // object passed in.
    int Add(const VisibleDeepSkyObject& o, int x, int y) {
        catalog.m_Objects.push_back(o);
        DeepSkyDisplayItem item;
        item.ScreenX = x;
        item.ScreenY = y;
        item.Entry = static_cast<int32_t>(catalog.m_Objects.size() - 1);
        item.Magnitude = o.Magnitude;
        layer.Items.push_back(item);
        return static_cast<int>(layer.Items.size() - 1);
    }
};

// Every call as a line of text; each character of a label is 6 pixels wide.
class CRecordingCanvas : public CSymbolCanvas {
public:
    // The same 800 by 600 as the projection in Measures96, so the canvas and the measures agree on
    // the chart's edges.
    int Width() const override { return 800; }
    int Height() const override { return 600; }
    // Records how many shapes and points a symbol has but not where it is. The tests therefore see
    // that a symbol was drawn and in which order, while positions are checked through the labels.
    void Symbol(const SymbolGeometry& g) override {
        events.push_back("symbol " + std::to_string(g.ShapeCount) + "+" + std::to_string(g.PointCount));
    }
    void StarSymbol(int x, int y, int16_t magnitude, const std::string& label) override {
        events.push_back("star " + std::to_string(x) + "," + std::to_string(y) + " " +
                         std::to_string(magnitude) + " '" + label + "'");
    }
    // Fixed widths make label positions computable: a one-character label is 6 wide and starts 3
    // pixels left of the object when centred.
    int TextWidth(const std::string& text) override { return 6 * static_cast<int>(text.size()); }
    int TextHeight() override { return 12; }
    void Text(int left, int top, const std::string& text) override {
        events.push_back("text " + std::to_string(left) + "," + std::to_string(top) + " '" + text + "'");
    }
    void SelectOutlinePen(bool dotted) override { events.push_back(dotted ? "pen dotted" : "pen solid"); }
    void MoveTo(int x, int y) override {
        events.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void LineTo(int x, int y) override {
        events.push_back("line " + std::to_string(x) + "," + std::to_string(y));
    }
    // One list for all kinds of calls, so comparing it also checks their order.
    std::vector<std::string> events;
};

// Sets the projection's members by hand to get a round scale. 3600 pixels per degree is one pixel
// per arc second, so an object 40 arc seconds long has a radius of 20 pixels.
SymbolMeasures Measures96() {
    DeviceMetrics dc;
    CMapProjection projection(1, 0, 0, 10.0);
    projection.m_Width = 800;
    projection.m_Height = 600;
    projection.m_Field = 600.0 / 3600.0 / 2.0;  // 3600 pixels per degree: r = major / 2
    projection.m_FitMode = 0;
    return MeasureSymbols(dc, projection);
}

// Option 0 gives no label, 1 the designation, 2 the popular name and 3 both. Options 2 and 3 fall
// back to the designation when there is no popular name.
TEST(DeepSkyLayer, LabelsByOption) {
    CDeepSkyLayer layer;
    const VisibleDeepSkyObject m31 = Object("NGC 224", "Andromeda Galaxy", 1, 3);
    const VisibleDeepSkyObject ic342 = Object("IC 342", "", 1, 3);
    const VisibleDeepSkyObject ngc7000 = Object("NGC 7000", "", 6, 1);
    const VisibleDeepSkyObject noBlank = Object("NGC224", "", 1, 3);
    // The table holds references, so the objects above must outlive it; as named locals of the
    // test they do.
    const struct {
        int option;
        const VisibleDeepSkyObject& object;
        const char* label;
    } cases[] = {
        {0, m31, ""},
        {1, m31, "224"},
        {1, ic342, "IC 342"},
        {1, noBlank, "NGC224"},  // only "NGC " with its blank is taken off
        {2, m31, "Andromeda Galaxy"},
        {2, ngc7000, "7000"},
        {3, m31, "NGC 224 - Andromeda Galaxy"},
        {3, ngc7000, "7000"},
        {3, ic342, "IC 342"},
    };
    for (const auto& c : cases) {
        // The "NGC " prefix goes when the designation stands alone, but stays when option 3 joins
        // it to a popular name: "224" against "NGC 224 - Andromeda Galaxy".
        layer.LabelOption = static_cast<int16_t>(c.option);
        EXPECT_EQ(layer.LabelText(c.object), c.label) << c.option << " " << c.object.Designation;
    }
}

// Magnitudes are hundredths shown with one decimal, so 345 becomes 3.5. Sizes are arc seconds,
// shown as such below 60 and in arc minutes from 60 on: 59 gives 59.0", 60 gives 1.0' and 10680
// gives 178.0'.
TEST(DeepSkyLayer, TooltipTexts) {
    CDeepSkyLayer layer;
    auto hit = [](int16_t magnitude, int type, int32_t major, int32_t minor, int16_t pa) {
        CatalogTooltipHit h;
        h.Name = "NGC 1";
        h.Magnitude = magnitude;
        h.Type = static_cast<int16_t>(type);
        h.MajorSize = major;
        h.MinorSize = minor;
        h.PositionAngle = pa;
        return h;
    };
    // A position angle of 0 is a real angle and is shown, while -1 means none. An unknown type
    // such as 99 gets the same text as type 0. The degree sign is the single byte B0, not a UTF-8
    // sequence.
    const struct {
        CatalogTooltipHit hit;
        const char* text;
    } cases[] = {
        // 7990 (not applicable) and 9999 (none) give no magnitude line.
        {hit(7990, 6, 0, 0, -1), "NGC 1\nBright Nebula"},
        {hit(9999, 0, 0, 0, -1), "NGC 1\nUnclassified"},
        {hit(345, 1, 0, 0, 40), "NGC 1\nGalaxy\nMag: 3.5"},  // no size: no angle either
        {hit(1020, 1, 45, 30, -1), "NGC 1\nGalaxy\nMag: 10.2\nSize: 45.0\"x30.0\""},
        {hit(1020, 4, 60, 0, -1), "NGC 1\nGlobular Cluster\nMag: 10.2\nSize: 1.0'"},
        {hit(500, 1, 10680, 3800, 35), "NGC 1\nGalaxy\nMag: 5.0\nSize: 178.0'x63.3'\nPA: 35\xB0"},
        {hit(500, 1, 59, 0, 0), "NGC 1\nGalaxy\nMag: 5.0\nSize: 59.0\"\nPA: 0\xB0"},
        {hit(-150, 99, 0, 0, -1), "NGC 1\nUnclassified\nMag: -1.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layer.GetTooltipText(c.hit), c.text);
}

// Each object stands for one rule, and the expected list follows the order in which they were
// added.
TEST(DeepSkyLayer, OutlinesStandForSymbolsButForDefaultGalaxiesAndStars) {
    Field f;
    f.layer.LabelOption = 1;
    // The radius is 40 / 2 = 20, so the label's top is 100 + 20 + 1 = 121 and its left edge 100 -
    // 3 = 97.
    f.Add(Object("NGC 1", "", 6, 1, 900, 40), 100, 100);
    f.catalog.m_Objects.back().HasOutline = 1;  // nebula with outline: label only
    // Without a size the galaxy gets the default symbol. Its label at 103 means that this symbol
    // reaches 2 pixels below the centre.
    f.Add(Object("NGC 2", "", 1, 3), 200, 100);
    f.catalog.m_Objects.back().HasOutline = 1;  // default galaxy: drawn in any case
    // With a size of 40 by 20 and no angle, the ellipse reaches 10 pixels down, hence the label's
    // top at 111.
    f.Add(Object("NGC 3", "", 1, 3, 900, 40, 20), 300, 100);
    f.catalog.m_Objects.back().HasOutline = 1;  // galaxy with a size: label only
    // Type 8 goes to StarSymbol with its magnitude and label in one call, so no separate text
    // event follows.
    f.Add(Object("NGC 4", "", 8, 9, 450), 400, 100);
    f.catalog.m_Objects.back().HasOutline = 1;               // a star: the star layer, with the label
    f.Add(Object("NGC 5", "", 3, 5), 500, 100);              // no outline: symbol and label
    // 20000 arc seconds is a radius of 10000 pixels on this scale, far beyond the 800 by 600
    // chart, so neither symbol nor label appears.
    f.Add(Object("NGC 6", "", 6, 1, 900, 20000), 600, 100);  // larger than the chart: nothing
    f.Add(Object("NGC 7", "", 3, 5), 700, -30);              // label above the chart: none

    CRecordingCanvas canvas;
    f.layer.DrawObjects(canvas, f.catalog, Measures96());
    const std::vector<std::string> expected = {
        "text 97,121 '1'",                           // r 20: the box ends at 121; "1" is 6 wide
        "symbol 1+0",           "text 197,103 '2'",  // default galaxy, label at y + G + 1
        "text 297,111 '3'",                          // the ellipse's label top: y + 10 + 1
        "star 400,100 450 '4'", "symbol 1+0",       "text 497,105 '5'",
        "symbol 1+0",  // NGC 7: symbol, but its label top (-25) is above the chart
    };
    EXPECT_EQ(canvas.events, expected);

    // Without labels the symbols stay and the star keeps an empty label.
    f.layer.LabelOption = 0;
    // Cleared because the canvas keeps adding to its list. In the second run NGC 1 and NGC 3 leave
    // no event at all, as their label was the only thing drawn.
    canvas.events.clear();
    f.layer.DrawObjects(canvas, f.catalog, Measures96());
    EXPECT_EQ(canvas.events,
              (std::vector<std::string>{"symbol 1+0", "star 400,100 450 ''", "symbol 1+0", "symbol 1+0"}));
}

// Codes 0 and 2 move, 1 draws a solid line and 3 a dotted one. A pen is selected just before the
// first line of a new kind, so the second of two equal lines has no pen event.
TEST(DeepSkyLayer, OutlinePensChangeWhereTheKindOfLineDoes) {
    Field f;
    auto point = [&f](int16_t code, int x) {
        OutlineScreenPoint p;
        p.Code = code;
        p.ScreenX = x;
        p.ScreenY = 0;
        f.layer.OutlineScreen.push_back(p);
    };
    point(0, 1);
    point(1, 2);
    point(1, 3);
    point(3, 4);
    point(3, 5);
    point(2, 6);  // kept but not drawn: the next line starts there
    // The line before the move was dotted, so this one has to select the solid pen again before it
    // is drawn.
    point(1, 7);
    point(0, 8);
    point(3, 9);
    point(17, 10);  // any other code: nothing
    CRecordingCanvas canvas;
    // The catalogue is empty here, so every recorded event comes from the outline points.
    f.layer.DrawObjects(canvas, f.catalog, Measures96());
    const std::vector<std::string> expected = {
        "move 1,0", "pen solid", "line 2,0", "line 3,0", "pen dotted", "line 4,0", "line 5,0",
        "move 6,0", "pen solid", "line 7,0", "move 8,0", "pen dotted", "line 9,0"};
    EXPECT_EQ(canvas.events, expected);
}

TEST(DeepSkyLayer, PickBoxIsATenthOfAnInchBothWays) {
    for (const int dpi : {96, 300}) {
        Field f;
        // Integer division: 9 pixels at 96 dpi and 30 at 300 dpi.
        const int box = dpi / 10;
        f.Add(Object("NGC 10", "", 1, 3), 500 + box, 500);      // at the edge: in
        f.Add(Object("NGC 11", "", 1, 3), 500 - box - 1, 500);  // one pixel beyond: out
        f.Add(Object("NGC 12", "", 1, 3), 500, 500 - box);      // in
        f.Add(Object("NGC 13", "", 1, 3), 500, 500 + box + 1);  // out
        // Inside the box across but one pixel beyond it down. Both directions must fit, so this
        // one is out.
        f.Add(Object("NGC 14", "", 1, 3), 500 + box, 500 + box + 1);
        DeviceMetrics dc;
        dc.dpiX = dc.dpiY = dpi;
        std::vector<CatalogTooltipHit> hits;
        ASSERT_TRUE(f.layer.HitTest(f.catalog, dc, 500, 500, hits)) << dpi;
        // Unsorted, the hits come in display order: NGC 10 first, then NGC 12.
        ASSERT_EQ(hits.size(), 2u) << dpi;
        EXPECT_EQ(hits[0].Name, "NGC 10");
        EXPECT_EQ(hits[0].Distance, box);
        EXPECT_EQ(hits[1].Name, "NGC 12");
        // The hit is second in the list but third in the display, so Id must not be mistaken for
        // the position among the hits.
        EXPECT_EQ(hits[1].Id, 2);  // the display index
    }
}

// Three objects lie exactly 5 pixels away (3-4-5 triangles and a straight 5), so magnitude decides
// between them: 100, then 800, then 1200, since a smaller number is brighter.
TEST(DeepSkyLayer, HitsCarryTheObjectAndSortNearestThenBrightest) {
    Field f;
    // Only the popular name is taken over from the label rule. Objects without one keep the full
    // designation, "NGC 23" and not "23".
    f.layer.LabelOption = 2;
    f.Add(Object("NGC 20", "", 1, 3, 1200, 300, 100, 45), 103, 104);  // 5 pixels away
    f.Add(Object("NGC 21", "", 3, 5, 800), 100, 95);                  // 5 pixels, brighter
    f.Add(Object("NGC 22", "Owl Cluster", 3, 5, 700), 101, 101);      // 1.4 -> 1 pixel
    f.Add(Object("NGC 23", "", 3, 5, 100), 96, 97);                   // 5 pixels, brightest
    std::vector<CatalogTooltipHit> hits;
    DeviceMetrics dc;
    ASSERT_TRUE(f.layer.HitTest(f.catalog, dc, 100, 100, hits));
    CDeepSkyLayer::SortTooltipHits(hits);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].Name, "Owl Cluster");  // popular names with label option 2
    EXPECT_EQ(hits[0].Distance, 1);
    EXPECT_EQ(hits[1].Name, "NGC 23");
    EXPECT_EQ(hits[2].Name, "NGC 21");
    EXPECT_EQ(hits[3].Name, "NGC 20");
    EXPECT_EQ(hits[3].Magnitude, 1200);
    EXPECT_EQ(hits[3].Type, 1);
    EXPECT_EQ(hits[3].PositionAngle, 45);
    EXPECT_EQ(hits[3].MajorSize, 300);
    EXPECT_EQ(hits[3].MinorSize, 100);
    // Sorting moved this object from first to last, but its Id still names display index 0.
    EXPECT_EQ(hits[3].Id, 0);

    // Hidden, the layer hits nothing.
    f.layer.Visible = 0;
    // Emptied first, so that an empty list afterwards shows that the hidden layer added nothing.
    hits.clear();
    EXPECT_FALSE(f.layer.HitTest(f.catalog, dc, 100, 100, hits));
    EXPECT_TRUE(hits.empty());
}

TEST(DeepSkyLayer, ListRowsAndSingleObjects) {
    Field f;
    VisibleDeepSkyObject m31 = Object("NGC 224", "Andromeda Galaxy", 1, 3, 340, 10680, 3800, 35);
    // Positions are integers of 1/360000 degree, a hundredth of an arc second; 41.2690 degrees
    // becomes about 14856840.
    m31.RA = static_cast<int32_t>(10.6847 * 360000);  // 00h42m44s, +41d16m (And)
    m31.Dec = static_cast<int32_t>(41.2690 * 360000);
    VisibleDeepSkyObject m42 = Object("NGC 1976", "Orion Nebula", 6, 1, 400, 5400, 3600);
    m42.RA = static_cast<int32_t>(83.8221 * 360000);  // 05h35m17s, -5d23m (Ori)
    m42.Dec = static_cast<int32_t>(-5.3911 * 360000);
    f.Add(m31, 10, 10);
    f.Add(m42, 20, 20);
    // One default row stands for an earlier layer. ListVisible appends, so this layer's rows start
    // at index 1.
    std::vector<VisibleObjectRow> rows(1);  // rows of earlier layers stay
    f.layer.ListVisible(f.catalog, rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].Name, "NGC 224");
    EXPECT_EQ(rows[1].TypeText, "Galaxy");
    EXPECT_EQ(rows[1].Type, 1);
    EXPECT_EQ(rows[1].Magnitude, 340);
    EXPECT_EQ(rows[1].MajorSize, 10680);
    EXPECT_EQ(rows[1].MinorSize, 3800);
    // No constellation is set on the objects here; the expected ones follow from their right
    // ascension and declination.
    EXPECT_STREQ(ConstellationAbbreviation(rows[1].Constellation), "And");
    EXPECT_EQ(rows[2].TypeText, "Bright Nebula");
    EXPECT_STREQ(ConstellationAbbreviation(rows[2].Constellation), "Ori");

    EXPECT_EQ(f.layer.GetObjectName(f.catalog, 0, true), "Andromeda Galaxy");
    EXPECT_EQ(f.layer.GetObjectName(f.catalog, 0, false), "NGC 224");
    // Index 2 is one past the last item. A bad index gives an empty name here and type 9999 below,
    // so callers need not check it first.
    EXPECT_EQ(f.layer.GetObjectName(f.catalog, 2, true), "");
    EXPECT_EQ(f.layer.GetObjectType(f.catalog, 1), 6);
    EXPECT_EQ(f.layer.GetObjectType(f.catalog, -1), 9999);

    std::vector<PlaneDistanceEntry> distances;
    f.layer.Items[1].PlaneX = 0.3;
    f.layer.Items[1].PlaneY = -0.4;
    // Measured from the origin, the second item gives 0.3 * 0.3 + 0.4 * 0.4 = 0.25. The value is
    // the square of the distance, without a root, and the small tolerance allows for rounding.
    f.layer.GetDistances(0.0, 0.0, distances);
    ASSERT_EQ(distances.size(), 2u);
    EXPECT_DOUBLE_EQ(distances[1].X, 0.3);
    EXPECT_NEAR(distances[1].Distance2, 0.25, 1e-15);
}

// A separate suite name is needed because GoogleTest does not allow TEST and TEST_F with different
// fixture classes in one suite.
class DeepSkyLayerData : public DeepSkyDataTest {};

TEST_F(DeepSkyLayerData, CollectKeepsEveryObjectAndReprojectFollowsTheProjection) {
    CMapProjection projection(1, 0, 0, 10.0);
    DeviceMetrics dc;
    projection.FitToRect(dc, 800, 600);
    CDeepSkyCatalog catalog;
    catalog.m_Objects.push_back(Object("NGC 30", "", 1, 3));
    catalog.m_Objects.back().PlaneX = 0.01;
    catalog.m_Objects.back().PlaneY = -0.02;
    catalog.m_Objects.push_back(Object("NGC 31", "", 1, 3));
    catalog.m_Objects.back().PlaneX = 3.0;  // far off the window: kept all the same
    catalog.m_Outlines.push_back({kShapeMove, 0.0, 0.0});
    catalog.m_Outlines.push_back({kShapeDotted, 0.02, 0.0});
    CDeepSkyLayer layer;
    // The result is 1 although there are two objects, so it is not a count.
    EXPECT_EQ(layer.Collect(catalog, projection), 1);
    EXPECT_EQ(layer.Built, 1);
    ASSERT_EQ(layer.Items.size(), 2u);
    ASSERT_EQ(layer.OutlineScreen.size(), 2u);
    // Holds the projection by reference, so the calls after the rotation and the flip compute
    // their expected pixels from the changed projection.
    auto expectAt = [&projection](double px, double py, int x, int y) {
        int ex = 0, ey = 0;
        projection.PlaneToScreen(px, py, ex, ey);
        EXPECT_EQ(x, ex);
        EXPECT_EQ(y, ey);
    };
    expectAt(0.01, -0.02, layer.Items[0].ScreenX, layer.Items[0].ScreenY);
    EXPECT_EQ(layer.Items[1].Entry, 1);
    EXPECT_EQ(layer.OutlineScreen[1].Code, kShapeDotted);
    // Turned and mirrored: new pixels from the same plane positions.
    projection.SetRotation(1.0);
    projection.m_FlipH = -1;
    // Takes no catalogue: the items and outline points carry their own plane positions, so a
    // turned chart needs no new collection. Both lists have to follow, or outlines would drift
    // away from their objects.
    layer.Reproject(projection);
    expectAt(0.01, -0.02, layer.Items[0].ScreenX, layer.Items[0].ScreenY);
    expectAt(0.02, 0.0, layer.OutlineScreen[1].ScreenX, layer.OutlineScreen[1].ScreenY);
    layer.Clear();
    EXPECT_TRUE(layer.Items.empty());
    EXPECT_EQ(layer.Built, 0);
}

TEST_F(DeepSkyLayerData, LevelsRowCollectsOnlyWhenTheSwitchChanges) {
    CDeepSkyDatabaseWriter writer;
    writer.Add(MakeDeepSkyObject(10.0, 20.0, {"NGC 40"}, 1, 1000));
    WriteDatabase(writer);
    auto observer = std::make_unique<CObserverDoc>();
    CMapProjection projection(1, 10.0 * kDeg, 20.0 * kDeg, 10.0);
    DeviceMetrics dc;
    projection.SetCentreRADec(*observer, 10.0 * kDeg, 20.0 * kDeg);
    projection.FitToRect(dc, 800, 600);
    CDeepSkyCatalog catalog;
    catalog.m_Active = 1;
    CDeepSkyLayer layer;
    // A marker that is not in the database, which holds only NGC 40. If the catalogue were
    // collected again, the marker would be replaced, and that is how the test notices.
    catalog.m_Objects.push_back(Object("kept", "", 1, 3));
    layer.Collect(catalog, projection);

    // Same switch: the levels are taken, nothing is collected; the row is gone from the front.
    std::vector<CatalogLevelRow> rows = {{"Deep Sky", 3, 7, 1, 0}, {"next", 0, 0, 1, 0}};
    // The call uses up the front row, so that the next layer finds its own row at the front.
    layer.ApplyCatalogLevels(projection, catalog, *observer, nullptr, rows);
    EXPECT_EQ(catalog.m_LevelLowDeepSky, 3);
    EXPECT_EQ(catalog.m_LevelHighDeepSky, 7);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "next");
    ASSERT_EQ(catalog.m_Objects.size(), 1u);
    EXPECT_EQ(catalog.m_Objects[0].Designation, "kept");

    // Switched off: collected again (off: nothing), and the layer follows.
    rows = {{"Deep Sky", 3, 7, 0, 0}};
    layer.ApplyCatalogLevels(projection, catalog, *observer, nullptr, rows);
    EXPECT_EQ(catalog.m_Active, 0);
    EXPECT_TRUE(rows.empty());
    // The layer's items index into the catalogue's objects, so after a new collection both must
    // have the same size; stale items would point at objects that are gone.
    EXPECT_EQ(layer.Items.size(), catalog.m_Objects.size());
    // On again: the database's object is collected.
    rows = {{"Deep Sky", 0, 9, 1, 0}};
    layer.ApplyCatalogLevels(projection, catalog, *observer, nullptr, rows);
    ASSERT_EQ(catalog.m_Objects.size(), 1u);
    EXPECT_EQ(catalog.m_Objects[0].Designation, "NGC 40");
    EXPECT_EQ(layer.Items.size(), 1u);
    // No row: nothing happens.
    rows.clear();
    // With an empty list there is no front row to read or remove, so the call must leave both the
    // catalogue and the layer alone.
    layer.ApplyCatalogLevels(projection, catalog, *observer, nullptr, rows);
    EXPECT_EQ(layer.Items.size(), 1u);
}

TEST_F(DeepSkyLayerData, SlewTargetIsTheRecordsApparentPlaceAndFailsWithoutIt) {
    CDeepSkyDatabaseWriter writer;
    writer.Add(MakeDeepSkyObject(83.8221, -5.3911, {"NGC 1976"}, 6, 400));
    WriteDatabase(writer);
    auto observer = std::make_unique<CObserverDoc>();
    Field f;
    VisibleDeepSkyObject m42 = Object("NGC 1976", "", 6, 1);
    // Links the object to the database entry. Its RA and Dec are not set, so a correct target can
    // only come from the record.
    m42.Record = writer.RecordNumber(0);
    f.Add(m42, 0, 0);
    VisibleDeepSkyObject lost = Object("lost", "", 6, 1);
    lost.Record = 99;  // no such record
    f.Add(lost, 0, 0);

    double ra = -1, dec = -1;
    ASSERT_TRUE(f.layer.GetSlewTarget(0, f.catalog, *observer, nullptr, ra, dec));
    // The expected place passes through the database's units first. One unit is 1/360000 degree,
    // about 5e-8 radians, so starting from the unrounded degrees could miss the tolerance of
    // 1e-12.
    double expectedRA = ToDeepSkyUnits(83.8221) * kDeepSkyUnitToRad,
           expectedDec = ToDeepSkyUnits(-5.3911) * kDeepSkyUnitToRad;
    // Converts both values in place, with the same observer and null argument as the call under
    // test.
    MeanToApparent(*observer, nullptr, expectedRA, expectedDec);
    EXPECT_NEAR(ra, expectedRA, 1e-12);
    EXPECT_NEAR(dec, expectedDec, 1e-12);

    // The record cannot be read: false, and the telescope is given nothing.
    ra = dec = 42;
    EXPECT_FALSE(f.layer.GetSlewTarget(1, f.catalog, *observer, nullptr, ra, dec));
    // Display index 7 does not exist. It fails in the same way as the unreadable record, and the
    // 42s show that neither failure wrote to the outputs.
    EXPECT_FALSE(f.layer.GetSlewTarget(7, f.catalog, *observer, nullptr, ra, dec));
    EXPECT_EQ(ra, 42);
    EXPECT_EQ(dec, 42);
}

}  // namespace
