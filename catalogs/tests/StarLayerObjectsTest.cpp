// The stars as objects: hit order and tooltips, designations by every rule, plane positions and
// slew targets, the catalogue levels dialog's rows, and the rows of the three star lists.
#include "AstroHelpers.h"
#include "DeviceMetrics.h"
#include "GcvsWriter.h"
#include "GscPacker.h"
#include "SphericalMath.h"
#include "StarCatalog.h"
#include "StarChartFixture.h"
#include "StarDetailWriters.h"
#include "StarLayer.h"
#include "TestAngles.h"
#include "Tycho2Writer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
constexpr double kRoundoff = 1e-12;
constexpr int kLyr = 51, kCyg = 30;

DeviceMetrics Screen96() {
    DeviceMetrics dc;
    dc.dpiX = dc.dpiY = 96;
    return dc;
}

VisibleStar At(const CMapProjection& p, double raDeg, double decDeg, int16_t magnitude, uint32_t flags = 0) {
    VisibleStar s;
    s.RA = raDeg * kDeg;
    s.Dec = decDeg * kDeg;
    p.SkyToPlane(s.RA, s.Dec, s.X, s.Y);
    s.Magnitude = magnitude;
    s.Tyc1 = 1;
    s.Tyc2 = static_cast<uint16_t>(magnitude);
    s.Tyc3 = 1;
    s.Flags = flags;
    return s;
}

// ---- Hit order, on a catalogue made in memory ----

class StarHits : public StarChartTest {};

TEST_F(StarHits, NearestFirstThenBrighter) {
    auto observer = ObserverAt(2026, 3, 1);
    const CMapProjection p = ChartAt(*observer, 100.0, 0.0, 5.0);  // 800 x 600, centre pixel (400, 300)
    const double pixel = 1.0 / p.m_ScaleY;                         // plane units per pixel
    CStarCatalog catalog;
    catalog.GcvsActive = catalog.GscActive = 1;
    // Two stars at the same place (5.00 and 3.00), a brighter one 3 pixels off, one 20 pixels
    // off (beyond a tenth of an inch), and one fainter than the limit.
    catalog.VisibleStars = {At(p, 100.0, 0.0, 500), At(p, 100.0, 0.0, 300), At(p, 100.0, 0.0, 100),
                            At(p, 100.0, 0.0, 50), At(p, 100.0, 0.0, 1400)};
    catalog.VisibleStars[2].Y += 3 * pixel;
    catalog.VisibleStars[3].Y += 20 * pixel;
    // A variable 1 pixel off and a GSC star 2 pixels off.
    VariableStarEntry v;
    v.X = catalog.VisibleStars[0].X;
    v.Y = catalog.VisibleStars[0].Y - 1 * pixel;
    v.MaxMagnitude = 900;
    v.MinMagnitude = 1000;
    v.Constellation = kLyr + 1;
    v.NumberCode = 10;
    catalog.VariableStars = {v};
    GscListEntry g;
    g.X = catalog.VisibleStars[0].X - 2 * pixel;
    g.Y = catalog.VisibleStars[0].Y;
    g.Magnitude = 1200;
    g.Region = 17;
    g.Number = 42;
    catalog.GscStars = {g};
    CStarLayer layer;
    layer.MagLimit = 1300;
    layer.Project(catalog, p);  // the 14.00 star is not drawn, so it is not hit
    const ProjectedStar& centre = layer.ProjectedStars()[0];

    std::vector<ChartHit> hits;
    ASSERT_TRUE(layer.HitTest(catalog, Screen96(), centre.X, centre.Y, hits));
    std::vector<std::pair<int, int>> order;  // (id, distance)
    for (const ChartHit& h : hits)
        order.emplace_back(h.Id, h.Distance);
    const std::vector<std::pair<int, int>> expected = {
        {1, 0}, {0, 0}, {kVariableObjectBase, 1}, {kGscObjectBase, 2}, {2, 3}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(hits[3].Designation, "GSC 17-42");

    // The list grows: what it held before is sorted in.
    std::vector<ChartHit> more = {ChartHit{50, 77, 2, 0, "earlier"}};
    layer.HitTest(catalog, Screen96(), centre.X, centre.Y, more);
    ASSERT_EQ(more.size(), 6u);
    EXPECT_EQ(more[3].Designation, "earlier");  // distance 2, brighter than the GSC star
    // Nothing near: false, and the list untouched.
    std::vector<ChartHit> none;
    EXPECT_FALSE(layer.HitTest(catalog, Screen96(), centre.X + 100, centre.Y, none));
    EXPECT_TRUE(none.empty());
    // Without the GCVS and GSC switches only the Tycho-2 stars are hit.
    catalog.GcvsActive = catalog.GscActive = 0;
    hits.clear();
    layer.HitTest(catalog, Screen96(), centre.X, centre.Y, hits);
    EXPECT_EQ(hits.size(), 3u);
}

// Stars within a pixel of one another stand at one place: the brightest of them first, the
// group as near as its nearest member. (A star listed twice, a fraction of an arcsecond apart,
// may round to neighbouring pixels and put its faint twin nearer the cursor.)
TEST_F(StarHits, StarsAtOnePlaceBrightestFirst) {
    struct Star {
        int dxPixels, dyPixels;  // from the cursor
        int16_t magnitude;
    };
    struct Case {
        const char* label;
        std::vector<Star> stars;
        std::vector<int> order;  // indices into stars
    };
    const Case cases[] = {
        {"a twin a pixel nearer", {{0, 0, 825}, {0, 1, 498}}, {1, 0}},
        {"a twin a diagonal pixel off", {{0, 0, 825}, {1, 1, 498}}, {1, 0}},
        {"the same pixel", {{0, 0, 500}, {0, 0, 300}}, {1, 0}},
        {"two pixels apart: the nearer", {{0, 0, 825}, {0, 2, 498}}, {0, 1}},
        // The pair at 1 and 2 pixels is as near as 1, before the brighter star at 2 on the other
        // side (3 pixels from the pair's nearer member).
        {"a group is as near as its nearest", {{0, 1, 1000}, {0, 2, 500}, {0, -2, 300}}, {1, 0, 2}},
    };
    auto observer = ObserverAt(2026, 3, 1);
    const CMapProjection p = ChartAt(*observer, 100.0, 0.0, 5.0);
    const double pixelX = 1.0 / p.m_ScaleX, pixelY = 1.0 / p.m_ScaleY;  // plane units per pixel
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CStarCatalog catalog;
        // The first entry only marks the cursor: fainter than the limit, it is never hit.
        catalog.VisibleStars = {At(p, 100.0, 0.0, 1400)};
        for (const Star& star : c.stars) {
            VisibleStar s = At(p, 100.0, 0.0, star.magnitude);
            s.X += star.dxPixels * pixelX;
            s.Y += star.dyPixels * pixelY;
            catalog.VisibleStars.push_back(s);
        }
        CStarLayer layer;
        layer.MagLimit = 1300;
        layer.Project(catalog, p);
        const ProjectedStar& cursor = layer.ProjectedStars()[0];
        std::vector<ChartHit> hits;
        ASSERT_TRUE(layer.HitTest(catalog, Screen96(), cursor.X, cursor.Y, hits));
        std::vector<int> order;
        for (const ChartHit& h : hits)
            order.push_back(h.Id - 1);
        EXPECT_EQ(order, c.order);
    }
}

// ---- Designations and tooltips, on a sky written to files ----

class StarObjects : public StarChartTest {
protected:
    void SetUp() override {
        StarChartTest::SetUp();
        std::vector<SkyStar> stars(7);
        // 0: proper name and Bayer label; 1: WDS double without label; 2: WDS double whose WDS
        // record is missing; 3: GCVS variable without label; 4: GCVS variable with a Bayer label
        // (beta Lyr); 5: variable with no GCVS record; 6: Flamsteed only, a GCVS variable.
        const double ra[] = {279.2, 279.4, 279.6, 279.8, 282.5, 280.2, 280.4};
        for (size_t i = 0; i < stars.size(); ++i) {
            stars[i].raDeg = ra[i];
            stars[i].decDeg = 38.0;
            stars[i].magnitude = static_cast<int>(100 + 100 * i);
        }
        stars[0].flags = Tycho2FlagLabel | Tycho2FlagProperName;
        stars[0].parallax = 130.23f;  // 25 ly
        stars[1].flags = Tycho2FlagWds;
        stars[2].flags = Tycho2FlagWds;
        stars[3].flags = Tycho2FlagGcvs;
        stars[4].flags = Tycho2FlagGcvs | Tycho2FlagLabel;
        stars[5].flags = Tycho2FlagGcvs;
        stars[6].flags = Tycho2FlagGcvs | Tycho2FlagLabel;
        sky = WriteSky(m_root, stars);
        for (Tycho2Id id : sky.ids)
            record.push_back(
                static_cast<int>(std::find_if(sky.records.begin(), sky.records.end(),
                                              [id](const Tycho2Record& r) { return r.Id() == id; }) -
                                 sky.records.begin()));
        std::string error;
        ASSERT_TRUE(WriteStarLabels(
            m_root,
            {{sky.ids[0], kLyr, 3, 0, 0}, {sky.ids[4], kLyr, 10, 1, 0}, {sky.ids[6], kCyg, 61, 255, 0}},
            &error));
        ASSERT_TRUE(WriteStarNames(m_root, {{sky.ids[0], "Vega"}}, &error));
        WdsRecord w;
        w.Discoverer = "STF";
        w.Number = 2474;
        ASSERT_TRUE(WriteWdsFiles(m_root, {w}, {}, {}, {}, &error)) << error;
        ASSERT_TRUE(WriteWdsIndex(m_root, {{0, record[1]}, {5, record[2]}}, &error)) << error;
        // GCVS: RR Lyr (star 3), beta Lyr (star 4), V335 Cyg (a variable of the list only), and
        // the codes of star 6 (CD Cyg).
        std::vector<GcvsRecord> gcvs;
        auto add = [&](int constellation, char component, int code, double raDeg, const char* type,
                       const char* max, const char* min, bool amplitude, uint8_t flags) {
            GcvsRecord r =
                MakeGcvsRecord(constellation, component, static_cast<int16_t>(code),
                               static_cast<uint32_t>(std::lround(raDeg * 360000)), 38 * 360000, 0, 0, flags);
            SetGcvsText(r, 26, 9, type);
            SetGcvsText(r, 36, 7, max);
            SetGcvsText(r, 45, 6, min);
            if (amplitude) {
                r.Bytes[44] = '(';
                r.Bytes[53] = ')';
            }
            gcvs.push_back(r);
        };
        add(kLyr + 1, ' ', 10, 279.8, "RRAB/BL", "  7.06", "  8.12", false, 4);
        add(kLyr + 1, ' ', 9002, 282.5, "EB", "  3.30", "  1.05", true, 4);
        add(kCyg + 1, ' ', 335, 281.0, "M", " 12.0", "", false, 0);
        add(kCyg + 1, ' ', 99, 280.4, "SRB", "  9.5", " 10.3", false, 4);
        ASSERT_TRUE(WriteGcvsFiles(m_root, gcvs, nullptr, &error)) << error;
        ASSERT_TRUE(WriteGcvsIndex(m_root,
                                   {{record[3], kLyr + 1, ' ', 10},
                                    {record[4], kLyr + 1, ' ', 9002},
                                    {record[5], kLyr + 1, ' ', 77},
                                    {record[6], kCyg + 1, ' ', 99}},
                                   &error));
        // GSC: a star of the first star's region.
        std::map<int, std::vector<GscPackedStar>> gsc;
        GscMeasurement m;
        m.RA = 27960000;  // 279.6
        m.Dec = 3810000;
        m.Magnitude = 1250;
        gsc[SyntheticRegionOf(279.6, 38.1)] = {{7, {m}}};
        ASSERT_TRUE(WriteGscFiles(m_root, SyntheticRegionBoundaries(), gsc, &error)) << error;

        observer = ObserverAt(2026, 8, 1);
        projection = ChartAt(*observer, 280.5, 38.0, 4.0);
        catalog.GcvsActive = catalog.GscActive = catalog.WdsActive = 1;
        catalog.Collect(*observer, projection, nullptr, 1000, true);
        layer.MagLimit = 1300;
        layer.Project(catalog, projection);
    }

    // The visible-star id of input star i.
    int Visible(int i) const {
        for (size_t k = 0; k < catalog.VisibleStars.size(); ++k)
            if (catalog.VisibleStars[k].RecordIndex == record[static_cast<size_t>(i)])
                return static_cast<int>(k);
        ADD_FAILURE() << "star " << i << " not collected";
        return -1;
    }
    int Variable(int code) const {
        for (size_t k = 0; k < catalog.VariableStars.size(); ++k)
            if (catalog.VariableStars[k].NumberCode == code) return kVariableObjectBase + static_cast<int>(k);
        ADD_FAILURE() << "variable " << code << " not collected";
        return -1;
    }

    WrittenSky sky;
    std::vector<int> record;
    std::unique_ptr<CObserverDoc> observer;
    CMapProjection projection{1, 0, 0, 10};
    CStarCatalog catalog;
    CStarLayer layer;
};

TEST_F(StarObjects, DesignationsByEveryRule) {
    ASSERT_EQ(catalog.VisibleStars.size(), 7u);
    // A proper name while proper-name labels are on, the Bayer designation otherwise.
    layer.ShowProperNames = 1;
    EXPECT_EQ(layer.GetStarDesignation(catalog, Visible(0), true), "Vega");
    layer.ShowProperNames = 0;
    EXPECT_EQ(layer.GetStarDesignation(catalog, Visible(0), true), "alpha Lyr");
    EXPECT_EQ(layer.GetStarDesignation(catalog, Visible(0), false), "alpha Lyrae");
    // A WDS double without label; one whose WDS record is missing.
    EXPECT_EQ(layer.GetStarDesignation(catalog, Visible(1), true), "STF 2474");
    const VisibleStar& s2 = catalog.VisibleStars[static_cast<size_t>(Visible(2))];
    EXPECT_EQ(layer.GetStarDesignation(catalog, Visible(2), true),
              "TYC " + std::to_string(s2.Tyc1) + "-" + std::to_string(s2.Tyc2) + "-1");
    // A GCVS variable: its GCVS name; with a label, the label; Flamsteed only.
    EXPECT_EQ(layer.GetStarDesignation(catalog, Visible(3), false), "RR Lyrae");
    EXPECT_EQ(layer.GetStarDesignation(catalog, Visible(4), true), "beta Lyr");
    EXPECT_EQ(layer.GetStarDesignation(catalog, Visible(6), false), "61 Cygni");
    // Variables of the list: also a Tycho-2 star (its label), or its GCVS name.
    EXPECT_EQ(layer.GetStarDesignation(catalog, Variable(9002), true), "beta Lyr");
    EXPECT_EQ(layer.GetStarDesignation(catalog, Variable(335), true), "V335 Cygni");
    // GSC stars without leading zeros.
    ASSERT_EQ(catalog.GscStars.size(), 1u);
    EXPECT_EQ(layer.GetStarDesignation(catalog, kGscObjectBase, true),
              "GSC " + std::to_string(SyntheticRegionOf(279.6, 38.1) + 1) + "-7");
}

TEST_F(StarObjects, Tooltips) {
    auto tip = [&](int id) {
        ChartHit hit;
        hit.Id = id;
        hit.Designation = layer.GetStarDesignation(catalog, id, true);
        if (id < kGscObjectBase) {
            hit.Magnitude = catalog.VisibleStars[static_cast<size_t>(id)].Magnitude;
            hit.LightYears = catalog.VisibleStars[static_cast<size_t>(id)].LightYears;
        } else if (id >= kVariableObjectBase) {
            hit.Magnitude = catalog.VariableStars[static_cast<size_t>(id - kVariableObjectBase)].MaxMagnitude;
        }
        return layer.GetTooltipText(catalog, hit);
    };
    EXPECT_EQ(tip(Visible(0)), "alpha Lyr\nMag: 1.00\nDistance: 25 ly");
    EXPECT_EQ(tip(Visible(1)), "STF 2474\nMag: 2.00");
    EXPECT_EQ(tip(Visible(3)), "RR Lyrae\nMag range: 7.06 to 8.12\nVar: RRAB/BL");
    // An amplitude: the minimum lies that far below the maximum.
    EXPECT_EQ(tip(Visible(4)), "beta Lyr\nMag range: 3.30 to 4.35\nVar: EB");
    // A variable without a GCVS record: no range, no variability line.
    EXPECT_EQ(tip(Visible(5)), layer.GetStarDesignation(catalog, Visible(5), true) + "\nMag: 6.00");
    // A variable of the list without a minimum.
    EXPECT_EQ(tip(Variable(335)), "V335 Cygni\nMag: 12.00\nVar: M");
}

TEST_F(StarObjects, VariableSummaries) {
    VariableStarSummary s;
    layer.GetVariableStarSummary(catalog, Visible(4), s);
    EXPECT_EQ(s.Designation, "beta Lyrae");
    EXPECT_EQ(s.Constellation, kLyr + 1);
    EXPECT_EQ(s.HasBayer, 1);
    EXPECT_EQ(s.BayerLetter, 1);
    EXPECT_EQ(s.Flamsteed, 255);
    EXPECT_EQ(s.VariabilityType, "EB");
    EXPECT_FLOAT_EQ(s.MaxMagnitude, 3.30f);
    EXPECT_FLOAT_EQ(s.MinMagnitude, 4.35f);
    layer.GetVariableStarSummary(catalog, Visible(6), s);
    EXPECT_EQ(s.Designation, "61 Cygni");
    EXPECT_EQ(s.HasBayer, 0);
    EXPECT_EQ(s.Flamsteed, 61);
    layer.GetVariableStarSummary(catalog, Visible(5), s);
    EXPECT_TRUE(s.VariabilityType.empty());
    EXPECT_EQ(s.MaxMagnitude, kUnknownMagnitude);
    EXPECT_EQ(s.MinMagnitude, kUnknownMagnitude);
}

TEST_F(StarObjects, PositionsAndSlewTargets) {
    double x = 0, y = 0;
    ASSERT_TRUE(layer.GetStarPosition(catalog, Visible(1), &x, &y));
    EXPECT_EQ(x, catalog.VisibleStars[static_cast<size_t>(Visible(1))].X);
    ASSERT_TRUE(layer.GetStarPosition(catalog, kGscObjectBase, &x, &y));
    EXPECT_EQ(y, catalog.GscStars[0].Y);
    EXPECT_FALSE(layer.GetStarPosition(catalog, 999, &x, &y));
    EXPECT_FALSE(layer.GetStarPosition(catalog, kGscObjectBase + 5, &x, &y));

    // Slew targets: the apparent place of date, as MeanToApparent gives it.
    double ra = 0, dec = 0;
    ASSERT_TRUE(layer.GetSlewTarget(catalog, *observer, nullptr, Variable(335), &ra, &dec));
    double r = 281.0 * kDeg, d = 38.0 * kDeg;
    MeanToApparent(*observer, nullptr, r, d);
    EXPECT_NEAR(ra, r, kRoundoff);
    EXPECT_NEAR(dec, d, kRoundoff);
    ASSERT_TRUE(layer.GetSlewTarget(catalog, *observer, nullptr, kGscObjectBase, &ra, &dec));
    r = 279.6 * kDeg;
    d = 38.1 * kDeg;
    MeanToApparent(*observer, nullptr, r, d);
    EXPECT_NEAR(ra, r, kRoundoff);
    ASSERT_TRUE(layer.GetSlewTarget(catalog, *observer, nullptr, Visible(0), &ra, &dec));
    Tycho2Record rec;
    ASSERT_TRUE(GetTycho2Record(record[0], rec));
    CStarCatalog::Tycho2ToApparent(*observer, nullptr, rec, false, r, d);
    EXPECT_EQ(ra, r);
    EXPECT_FALSE(layer.GetSlewTarget(catalog, *observer, nullptr, kVariableObjectBase + 50, &ra, &dec));
}

TEST_F(StarObjects, CatalogueLevelRowsTakenBack) {
    CStarCatalog fresh;
    fresh.Collect(*observer, projection, nullptr, 1000, true);
    CStarLayer freshLayer;
    freshLayer.Project(fresh, projection);
    std::vector<CatalogLevelRow> rows;
    fresh.AddLevelListEntries(rows);
    rows.push_back({"the next catalogue", 1, 2, 1, 0});
    rows[0].Enabled = 1;  // GSC on: collected and projected at once
    rows[0].LevelLow = 6;
    rows[1].Enabled = 1;  // GCVS on
    rows[2].Enabled = 0;
    freshLayer.ApplyCatalogLevels(projection, fresh, *observer, nullptr, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "the next catalogue");
    EXPECT_EQ(fresh.LevelLowGSC, 6);
    EXPECT_EQ(fresh.GscStars.size(), 1u);
    EXPECT_EQ(freshLayer.GscPoints().size(), 1u);
    EXPECT_EQ(fresh.VariableStars.size(), 4u);
    EXPECT_EQ(freshLayer.VariablePoints().size(), 4u);
    // Switching GCVS off keeps the collected list.
    fresh.AddLevelListEntries(rows);
    rows.erase(rows.begin());  // drop "the next catalogue"
    rows[1].Enabled = 0;
    freshLayer.ApplyCatalogLevels(projection, fresh, *observer, nullptr, rows);
    EXPECT_EQ(fresh.GcvsActive, 0);
    EXPECT_EQ(fresh.VariableStars.size(), 4u);
    // Fewer than three rows: nothing is taken.
    std::vector<CatalogLevelRow> two(2);
    freshLayer.ApplyCatalogLevels(projection, fresh, *observer, nullptr, two);
    EXPECT_EQ(two.size(), 2u);
}

TEST_F(StarObjects, ListRows) {
    const std::vector<StarListRow> stars = layer.BuildStarList(catalog);
    // The seven Tycho-2 stars, the list's variable that is no Tycho-2 star (V335 Cyg), the GSC star.
    ASSERT_EQ(stars.size(), 9u);
    const StarListRow& vega = stars[static_cast<size_t>(Visible(0))];
    EXPECT_EQ(vega.Designation, "alpha Lyrae");  // proper names are not used in the lists
    EXPECT_EQ(vega.HasBayer, 1);
    EXPECT_EQ(vega.Flamsteed, 3);
    EXPECT_EQ(vega.Constellation, kLyr);
    const StarListRow& rr = stars[static_cast<size_t>(Visible(3))];
    EXPECT_EQ(rr.Designation, "RR Lyrae");
    EXPECT_EQ(rr.Tycho2Id, 0);
    EXPECT_EQ(rr.Variable, 1);
    EXPECT_EQ(rr.Flamsteed, 255);
    EXPECT_EQ(rr.Constellation, kLyr);  // from its position (RA 18h39m, +38: Lyra)
    const StarListRow& v335 = stars[7];
    EXPECT_EQ(v335.ObjectId, Variable(335));
    EXPECT_EQ(v335.Designation, "V335 Cygni");
    EXPECT_EQ(v335.Constellation, kCyg);
    EXPECT_FLOAT_EQ(v335.Magnitude, 12.0f);
    const StarListRow& gsc = stars[8];
    EXPECT_EQ(gsc.ObjectId, kGscObjectBase);
    char expected[32];
    std::snprintf(expected, sizeof expected, "GSC %04d-%05d", SyntheticRegionOf(279.6, 38.1) + 1, 7);
    EXPECT_EQ(gsc.Designation, expected);

    const std::vector<DoubleStarListRow> doubles = layer.BuildDoubleStarList(catalog);
    ASSERT_EQ(doubles.size(), 2u);
    const std::vector<VariableStarSummary> variables = layer.BuildVariableStarList(catalog);
    // Four Tycho-2 variables and V335 Cyg.
    ASSERT_EQ(variables.size(), 5u);
    EXPECT_EQ(variables.back().ObjectId, Variable(335));
    EXPECT_EQ(variables.back().MinMagnitude, kUnknownMagnitude);
}

}  // namespace

// ---- Stars keyed by the catalogue itself (TYC3 0) ----

// Such a key is no Tycho-2 number: the star goes by its HIP number when it has one, otherwise by
// its J2000 place, in tooltips, designations and lists alike.
TEST_F(StarChartTest, OwnKeysShowHipNumberOrPlace) {
    std::vector<SkyStar> stars(4);
    // 0: a HIP star; 1: a faint star at 5h35m17s -5°23'28"; 2: just west of RA 0, just south of the
    // equator (rounds to 0h00m00s +0°00'00"); 3: a real Tycho-2 number (TYC3 1) stays as it is.
    const double places[][2] = {
        {88.79294, 7.40706}, {83.82083, -5.39111}, {359.999998, -0.0001}, {84.0, -5.0}};
    for (size_t i = 0; i < stars.size(); ++i) {
        stars[i].raDeg = places[i][0];
        stars[i].decDeg = places[i][1];
        stars[i].magnitude = 500 + 100 * static_cast<int>(i);
        stars[i].tyc3 = i == 3 ? 1 : 0;
    }
    stars[0].flags = Tycho2FlagHipparcos;
    const WrittenSky sky = WriteSky(m_root, stars);
    std::string error;
    ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Hip, {{sky.ids[0], 27989}}, &error)) << error;
    ASSERT_TRUE(OpenTycho2Catalog());

    CStarCatalog catalog;
    for (size_t i = 0; i < stars.size(); ++i) {
        VisibleStar v;
        v.RecordIndex = FindTycho2Record(sky.ids[i]);
        ASSERT_GE(v.RecordIndex, 0);
        Tycho2Record r;
        ASSERT_TRUE(GetTycho2Record(v.RecordIndex, r));
        v.Tyc1 = r.Tyc1;
        v.Tyc2 = r.Tyc2;
        v.Tyc3 = static_cast<int16_t>(r.Tyc3());
        v.Magnitude = r.Magnitude;
        catalog.VisibleStars.push_back(v);
    }
    CStarLayer layer;
    layer.MagLimit = 1300;
    const std::string expected[] = {"HIP 27989",
                                    "star at 5h35m17s -5\xB0"
                                    "23'28\"",
                                    "star at 0h00m00s +0\xB0"
                                    "00'00\"",
                                    "TYC " + std::to_string(catalog.VisibleStars[3].Tyc1) + "-" +
                                        std::to_string(catalog.VisibleStars[3].Tyc2) + "-1"};
    const std::vector<StarListRow> rows = layer.BuildStarList(catalog);
    ASSERT_EQ(rows.size(), stars.size());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layer.GetStarDesignation(catalog, i, true), expected[i]);
        EXPECT_EQ(rows[static_cast<size_t>(i)].Designation, expected[i]);
        EXPECT_LE(expected[i].size(), 31u);
    }
    // The longest place fits the 31 characters of a list row.
    Tycho2Record far;
    far.RA = 359 * 3600000 + 59 * 60000;  // 23h59m56s
    far.Dec = -(89 * 3600000 + 59 * 60000 + 59000);
    EXPECT_EQ(TycDesignation(far, -1),
              "star at 23h59m56s -89\xB0"
              "59'59\"");
}
