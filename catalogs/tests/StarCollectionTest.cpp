// The star catalogue's collection against brute force on synthetic skies (RA 0, the pole, a date
// far from J2000 with fast proper motions, a narrow field), incremental collections, the limit on
// the number of visible stars, the GSC and GCVS collections, the level switches, figure stars and
// the position services.
#include "AstroHelpers.h"
#include "GcvsWriter.h"
#include "GscPacker.h"
#include "MapProjection.h"
#include "SphericalMath.h"
#include "StarCatalog.h"
#include "StarChartFixture.h"
#include "StarDetailWriters.h"
#include "TestAngles.h"
#include "Tycho2Writer.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

namespace {
constexpr double kMas = sphere::kArcsecToRad / 1000.0;
// Plane positions are computed from the same doubles as SkyToPlane; only the order of the
// operations differs.
constexpr double kPlaneRoundoff = 1e-12;

// Random stars in a cap about (ra, dec), with proper motions up to maxPm mas/yr in each
// coordinate of the sky (the RA rate is pm / cos dec).
void AddCap(std::vector<SkyStar>& stars, std::mt19937& rng, double raDeg, double decDeg, double radiusDeg,
            int count, double maxPm) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> magnitude(-100, 1200);
    double centre[3];
    sphere::ToVector(raDeg * kDeg, decDeg * kDeg, centre);
    for (int made = 0; made < count;) {
        // Uniform on the sphere, kept when within the cap.
        const double z = 2 * unit(rng) - 1, phi = sphere::kTwoPi * unit(rng);
        const double ra = phi, dec = std::asin(z);
        if (AngularDistance(ra, dec, raDeg * kDeg, decDeg * kDeg) > radiusDeg * kDeg) continue;
        SkyStar s;
        s.raDeg = ra / kDeg;
        s.decDeg = dec / kDeg;
        s.magnitude = magnitude(rng);
        const double pmStar = maxPm * (2 * unit(rng) - 1);
        s.pmRA = static_cast<float>(pmStar / std::max(0.02, std::cos(dec)));
        s.pmDec = static_cast<float>(maxPm * (2 * unit(rng) - 1));
        s.parallax = static_cast<float>(unit(rng) < 0.8 ? 1 + 100 * unit(rng) : 0.0);
        s.radialVelocity = static_cast<int16_t>(std::lround(1000 * (2 * unit(rng) - 1)));
        stars.push_back(s);
        ++made;
    }
}

struct CollectionCase {
    const char* name;
    double raDeg, decDeg, fieldDeg;
    int year;
    int limit;
};

// The stars brute force finds: every record not fainter than the limit whose place at the
// observer's date lies within the covering radius of the chart's J2000 centre.
std::set<int> BruteForce(const WrittenSky& sky, CObserverDoc& observer, const CMapProjection& p, int limit) {
    std::set<int> out;
    const double t = (observer.JulianDateTDT() - 2451545.0) / 365.25;
    const bool narrow = p.m_CoverRadius < 5 * kDeg;
    for (size_t i = 0; i < sky.records.size(); ++i) {
        const Tycho2Record& r = sky.records[i];
        if (r.Magnitude > limit) continue;
        double ra = 0, dec = 0;
        Tycho2PlaceAt(r, t, ra, dec);
        if (narrow) ApparentPlaceJ2000(observer, nullptr, ra, dec, 1);
        const double cosC = std::cos(dec) * std::cos(p.m_Dec2000) * std::cos(ra - p.m_RA2000) +
                            std::sin(dec) * std::sin(p.m_Dec2000);
        if (cosC >= std::cos(p.m_CoverRadius)) out.insert(static_cast<int>(i));
    }
    return out;
}

class StarCollection : public StarChartTest {};

TEST_F(StarCollection, AgreesWithBruteForce) {
    std::mt19937 rng(20260214);
    std::vector<SkyStar> stars;
    AddCap(stars, rng, 0.0, 20.0, 14.0, 2500, 60.0);     // about RA 0
    AddCap(stars, rng, 0.0, 90.0, 22.0, 2500, 60.0);     // about the north pole
    AddCap(stars, rng, 150.0, -30.0, 12.0, 2000, 60.0);  // for the narrow field
    // Fast movers around the far-date fields: up to 9"/yr, which over 3500 years carries stars
    // 8.8 degrees, far beyond the size of a region (2 by 3.5 degrees) and the window's own margin.
    AddCap(stars, rng, 250.0, -45.0, 27.0, 4000, 6400.0);
    AddCap(stars, rng, 60.0, 72.0, 20.0, 3000, 6400.0);
    AddCap(stars, rng, 0.0, -90.0, 10.0, 1000, 6400.0);  // fast movers about the south pole
    const WrittenSky sky = WriteSky(m_root, stars);

    const CollectionCase cases[] = {
        {"field centred on RA 0", 0.0, 20.0, 8.0, 2026, 1000},
        {"field just east of RA 0", 359.0, 15.0, 6.0, 2026, 1200},
        {"north pole inside the field", 0.0, 89.0, 12.0, 2026, 1200},
        {"north pole, far date", 120.0, 85.0, 10.0, 1000, 1200},
        {"year 1000 with fast proper motion", 250.0, -45.0, 10.0, 1000, 1200},
        {"year -1500 with fast proper motion", 250.0, -45.0, 10.0, -1500, 1200},
        {"year 5500 with fast proper motion", 250.0, -45.0, 10.0, 5500, 800},
        {"year -1500 at +72 (the RA margin grows toward the pole)", 60.0, 72.0, 4.0, -1500, 1200},
        {"south pole, year 1000", 40.0, -88.0, 6.0, 1000, 1200},
        {"narrow field (apparent places)", 150.0, -30.0, 2.0, 2026, 1200},
    };
    for (const CollectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto observer = ObserverAt(c.year, 6, 1);
        const CMapProjection p = ChartAt(*observer, c.raDeg, c.decDeg, c.fieldDeg);
        CStarCatalog catalog;
        ASSERT_TRUE(catalog.Collect(*observer, p, nullptr, c.limit, true));
        std::set<int> found;
        for (const VisibleStar& s : catalog.VisibleStars)
            found.insert(s.RecordIndex);
        EXPECT_EQ(found.size(), catalog.VisibleStars.size()) << "a star collected twice";
        const std::set<int> expected = BruteForce(sky, *observer, p, c.limit);
        EXPECT_EQ(found, expected);
        EXPECT_GT(expected.size(), 20u);
        // Plane positions are those of the projection.
        for (const VisibleStar& s : catalog.VisibleStars) {
            double x = 0, y = 0;
            p.SkyToPlane(s.RA, s.Dec, x, y);
            ASSERT_NEAR(s.X, x, kPlaneRoundoff);
            ASSERT_NEAR(s.Y, y, kPlaneRoundoff);
        }
        EXPECT_EQ(catalog.CollectedLimit, c.limit);
    }
}

TEST_F(StarCollection, FarDatesFindStarsThatMovedIntoTheField) {
    // A star at +11 degrees (J2000) moving 9"/yr north was at +8.5 degrees in the year 1000: 1
    // degree from the centre of a chart at +7.5 degrees whose corners are 3.3 degrees out, while
    // its catalogue place is 3.5 degrees out.
    std::vector<SkyStar> stars(1);
    stars[0].raDeg = 80.0;
    stars[0].decDeg = 11.0;
    stars[0].magnitude = 500;
    stars[0].pmDec = 9000.0f;
    stars[0].parallax = 50.0f;
    WriteSky(m_root, stars);
    auto observer = ObserverAt(1000, 1, 1);
    const CMapProjection p = ChartAt(*observer, 80.0, 7.5, 2.0);
    CStarCatalog catalog;
    catalog.Collect(*observer, p, nullptr, 600, true);
    ASSERT_EQ(catalog.VisibleStars.size(), 1u);
    EXPECT_NEAR(catalog.VisibleStars[0].Dec, 8.5 * kDeg, 0.01 * kDeg);
    // In 2000 it lies outside the same chart.
    auto now = ObserverAt(2000, 1, 1, 12);
    const CMapProjection p2 = ChartAt(*now, 80.0, 7.5, 2.0);
    CStarCatalog catalog2;
    catalog2.Collect(*now, p2, nullptr, 600, true);
    EXPECT_TRUE(catalog2.VisibleStars.empty());
}

TEST_F(StarCollection, RaisingTheLimitAddsOnlyTheFainterStars) {
    std::mt19937 rng(7);
    std::vector<SkyStar> stars;
    AddCap(stars, rng, 30.0, 10.0, 8.0, 1500, 20.0);
    WriteSky(m_root, stars);
    auto observer = ObserverAt(2026, 3, 1);
    const CMapProjection p = ChartAt(*observer, 30.0, 10.0, 6.0);
    CStarCatalog catalog;
    catalog.Collect(*observer, p, nullptr, 900, true);
    const size_t before = catalog.VisibleStars.size();
    for (const VisibleStar& s : catalog.VisibleStars)
        ASSERT_LE(s.Magnitude, 900);
    catalog.Collect(*observer, p, nullptr, 950, false);
    EXPECT_EQ(catalog.CollectedLimit, 950);
    ASSERT_GT(catalog.VisibleStars.size(), before);
    for (size_t i = before; i < catalog.VisibleStars.size(); ++i) {
        EXPECT_GT(catalog.VisibleStars[i].Magnitude, 900);
        EXPECT_LE(catalog.VisibleStars[i].Magnitude, 950);
    }
    // The same set as one full collection to 9.50.
    CStarCatalog full;
    full.Collect(*observer, p, nullptr, 950, true);
    std::multiset<int> a, b;
    for (const VisibleStar& s : catalog.VisibleStars)
        a.insert(s.RecordIndex);
    for (const VisibleStar& s : full.VisibleStars)
        b.insert(s.RecordIndex);
    EXPECT_EQ(a, b);
}

TEST_F(StarCollection, VisibleStarsStopShortOfTheGscIdsFaintestFirst) {
    std::mt19937 rng(11);
    std::vector<SkyStar> stars;
    AddCap(stars, rng, 60.0, 0.0, 5.0, 3000, 0.0);
    WriteSky(m_root, stars);
    auto observer = ObserverAt(2026, 3, 1);
    const CMapProjection p = ChartAt(*observer, 60.0, 0.0, 4.5);
    CStarCatalog all;
    all.Collect(*observer, p, nullptr, 1500, true);
    ASSERT_GT(all.VisibleStars.size(), 1600u);

    CStarCatalog capped;
    capped.MaxListSize = 1000;  // stands for the 999,999 of the program
    capped.Collect(*observer, p, nullptr, 1500, true);
    ASSERT_LE(capped.VisibleStars.size(), 1000u);
    ASSERT_GT(capped.VisibleStars.size(), 1000u - 1000u / 16 - 40);
    // What is kept is everything down to the new limit, and nothing fainter.
    EXPECT_LT(capped.CollectedLimit, 1500);
    size_t expected = 0;
    for (const VisibleStar& s : all.VisibleStars)
        if (s.Magnitude <= capped.CollectedLimit) ++expected;
    EXPECT_EQ(capped.VisibleStars.size(), expected);
    for (const VisibleStar& s : capped.VisibleStars)
        EXPECT_LE(s.Magnitude, capped.CollectedLimit);
    // The labels stayed with their stars.
    size_t labelled = 0;
    for (const VisibleStar& s : capped.VisibleStars)
        labelled += s.IsLabelled();
    EXPECT_EQ(capped.StarLabels.size(), labelled);
}

TEST_F(StarCollection, LabelsDistancesAndFlags) {
    std::vector<SkyStar> stars(3);
    for (SkyStar& s : stars) {
        s.raDeg = 100.0;
        s.decDeg = 20.0;
    }
    stars[0].flags =
        Tycho2FlagLabel | Tycho2FlagProperName | Tycho2FlagGcvs | Tycho2FlagBit11 | Tycho2FlagWds;
    stars[0].parallax = 0.05f;  // 65,232 ly: does not fit
    stars[0].magnitude = 100;
    stars[1].flags = Tycho2FlagProperName;
    stars[1].parallax = 379.21f;  // Procyon: 8.6 ly -> 9
    stars[1].magnitude = 200;
    stars[1].raDeg = 100.5;
    stars[2].raDeg = 101.0;
    stars[2].pmRA = 1000.0f;
    stars[2].pmDec = -1000.0f;
    stars[2].magnitude = 300;
    const WrittenSky sky = WriteSky(m_root, stars);
    std::string error;
    ASSERT_TRUE(WriteStarLabels(m_root, {{sky.ids[0], 40, 10, 0, 2}}, &error)) << error;
    ASSERT_TRUE(WriteStarNames(m_root, {{sky.ids[0], "Alphard"}, {sky.ids[1], "Procyon"}}, &error)) << error;

    auto observer = ObserverAt(2000, 1, 1, 12);
    const CMapProjection p = ChartAt(*observer, 100.5, 20.0, 10.0);
    CStarCatalog catalog;
    catalog.Collect(*observer, p, nullptr, 600, true);
    ASSERT_EQ(catalog.VisibleStars.size(), 3u);
    ASSERT_EQ(catalog.StarLabels.size(), 2u);
    const VisibleStar& a = catalog.VisibleStars[0];
    EXPECT_EQ(a.Flags, 0x1Fu);
    EXPECT_EQ(a.LightYears, 0);
    EXPECT_EQ(catalog.StarLabels[0].Name, "Alphard");
    EXPECT_EQ(catalog.StarLabels[0].Constellation, 40);
    EXPECT_EQ(catalog.StarLabels[0].Flamsteed, 10);
    EXPECT_EQ(catalog.StarLabels[0].BayerLetter, 0);
    EXPECT_EQ(catalog.StarLabels[0].BayerSuperscript, 2);
    EXPECT_EQ(catalog.VisibleStars[1].LightYears, 9);
    EXPECT_EQ(catalog.StarLabels[1].Name, "Procyon");
    EXPECT_EQ(catalog.StarLabels[1].BayerLetter, 255);  // no label entry
    EXPECT_EQ(catalog.StarLabels[1].Constellation, 255);
    // pmRA* = 1000 cos 20 deg, pmDec = -1000: 1414 mas/yr... at PA 180 - 46.8.
    const VisibleStar& c = catalog.VisibleStars[2];
    EXPECT_EQ(c.ProperMotion, static_cast<int16_t>(std::hypot(1000 * std::cos(c.Dec), 1000.0)));
    EXPECT_EQ(c.ProperMotionAngle, static_cast<int16_t>(180 - std::atan(std::cos(c.Dec)) / kDeg));

    // The walk the layer makes: label indices in list order.
    catalog.ResetIteration();
    VisibleStar s;
    ASSERT_TRUE(catalog.NextVisibleStar(s));
    EXPECT_EQ(catalog.CurrentLabelIndex(), 0);
    ASSERT_TRUE(catalog.NextVisibleStar(s));
    EXPECT_EQ(catalog.CurrentLabelIndex(), 1);
    ASSERT_TRUE(catalog.NextVisibleStar(s));
    EXPECT_FALSE(catalog.NextVisibleStar(s));
}

// ---- GSC, GCVS, WDS ----

class StarSubCollections : public StarChartTest {
protected:
    void SetUp() override {
        StarChartTest::SetUp();
        // A Tycho-2 star TYC r-1-1 and a faint one, in the region of (200, +30).
        std::vector<SkyStar> stars(2);
        stars[0] = {200.0, 30.0, 700};
        stars[1] = {200.2, 30.1, 900};
        stars[1].flags = Tycho2FlagWds;
        sky = WriteSky(m_root, stars);
        region = SyntheticRegionOf(200.0, 30.0);
        // The GSC of that region: star 1 (= TYC r-1-1) with a second plate, star 2 a galaxy,
        // star 3 outside every field used here.
        std::map<int, std::vector<GscPackedStar>> gsc;
        auto measurement = [](double raDeg, double decDeg, int magnitude, int klass) {
            GscMeasurement m;
            m.RA = static_cast<int32_t>(std::lround(raDeg * 1e5));
            m.Dec = static_cast<int32_t>(std::lround(decDeg * 1e5));
            m.Magnitude = magnitude;
            m.Class = klass;
            return m;
        };
        gsc[region] = {{1, {measurement(200.0, 30.0, 710, 0), measurement(200.00001, 30.0, 712, 0)}},
                       {2, {measurement(200.1, 29.95, 1300, 1)}},
                       {3, {measurement(203.9, 28.0, 1400, 0)}}};
        std::string error;
        ASSERT_TRUE(WriteGscFiles(m_root, SyntheticRegionBoundaries(), gsc, &error)) << error;
        // GCVS: RR Lyr-like records in the field with the magnitude texts of each rule.
        std::vector<GcvsRecord> records;
        auto gcvs = [&](int code, double raDeg, double decDeg, const char* max, const char* min,
                        bool amplitude) {
            GcvsRecord r = MakeGcvsRecord(20, ' ', static_cast<int16_t>(code),
                                          static_cast<uint32_t>(std::lround(raDeg * 360000)),
                                          static_cast<int32_t>(std::lround(decDeg * 360000)));
            SetGcvsText(r, 26, 9, "RRAB");
            SetGcvsText(r, 36, 7, max);
            SetGcvsText(r, 45, 6, min);
            if (amplitude) {
                r.Bytes[44] = '(';
                r.Bytes[53] = ')';
            }
            records.push_back(r);
        };
        gcvs(10, 200.3, 30.2, "  8.0", "  1.2", true);  // minimum 9.20
        gcvs(11, 199.8, 29.9, "", "", false);           // no magnitudes: not collected
        gcvs(12, 200.1, 30.3, "", " 11.5", false);      // only a minimum: both 11.50
        gcvs(13, 200.2, 29.8, " 10.25", "", false);     // only a maximum
        gcvs(14, 20.0, -30.0, " 5.0", " 6.0", false);   // far away
        ASSERT_TRUE(WriteGcvsFiles(m_root, records, nullptr, &error)) << error;
        // WDS: the faint star is STF 1234.
        WdsRecord w;
        w.RA = static_cast<int16_t>(200.2 * 40);
        w.Dec = static_cast<int16_t>(30.1 * 60);
        w.Discoverer = "STF";
        w.Number = 1234;
        ASSERT_TRUE(WriteWdsFiles(m_root, {w}, {}, {}, {}, &error)) << error;
        faintRecord =
            static_cast<int>(std::find_if(sky.records.begin(), sky.records.end(),
                                          [&](const Tycho2Record& r) { return r.Id() == sky.ids[1]; }) -
                             sky.records.begin());
        ASSERT_TRUE(WriteWdsIndex(m_root, {{0, faintRecord}}, &error)) << error;
        observer = ObserverAt(2026, 5, 1);
    }

    WrittenSky sky;
    int region = 0;
    int faintRecord = -1;
    std::unique_ptr<CObserverDoc> observer;
};

TEST_F(StarSubCollections, GscFirstEntriesFlaggedWhenAlsoTycho) {
    const CMapProjection p = ChartAt(*observer, 200.0, 30.0, 2.0);
    CStarCatalog catalog;
    catalog.GscActive = 1;
    catalog.Collect(*observer, p, nullptr, 1000, true);
    ASSERT_EQ(catalog.GscStars.size(), 2u);  // the second plate of star 1 is not a star of its own
    EXPECT_EQ(catalog.GscStars[0].Number, 1);
    EXPECT_EQ(catalog.GscStars[0].Region, region + 1);
    EXPECT_EQ(catalog.GscStars[0].Flags & kGscAlsoTycho, kGscAlsoTycho);
    EXPECT_EQ(catalog.GscStars[1].Class, 1);
    EXPECT_EQ(catalog.GscStars[1].Flags & kGscAlsoTycho, 0);
    EXPECT_EQ(catalog.FindGscEntry(region + 1, 2), 1);
    EXPECT_EQ(catalog.FindGscEntry(region + 1, 3), -1);
    // Off, nothing is collected.
    CStarCatalog off;
    off.Collect(*observer, p, nullptr, 1000, true);
    EXPECT_TRUE(off.GscStars.empty());
}

TEST_F(StarSubCollections, VariableMagnitudesFromTheGcvsTexts) {
    const CMapProjection p = ChartAt(*observer, 200.0, 30.0, 2.0);
    CStarCatalog catalog;
    catalog.GcvsActive = 1;
    catalog.Collect(*observer, p, nullptr, 1000, true);
    std::map<int, std::pair<int, int>> byCode;
    for (const VariableStarEntry& v : catalog.VariableStars)
        byCode[v.NumberCode] = {v.MaxMagnitude, v.MinMagnitude};
    ASSERT_EQ(byCode.size(), 3u);
    EXPECT_EQ(byCode[10], std::make_pair(800, 920));
    EXPECT_EQ(byCode.count(11), 0u);
    EXPECT_EQ(byCode[12], std::make_pair(1150, 1150));
    EXPECT_EQ(byCode[13], std::make_pair(1025, 1025));
    EXPECT_EQ(catalog.VariableStars.front().Constellation, 20);
}

TEST_F(StarSubCollections, DoubleStarNamesFromTheWds) {
    const CMapProjection p = ChartAt(*observer, 200.0, 30.0, 2.0);
    CStarCatalog catalog;
    catalog.WdsActive = 1;
    catalog.Collect(*observer, p, nullptr, 1000, true);
    ASSERT_EQ(catalog.VisibleStars.size(), 2u);
    const VisibleStar& bright =
        catalog.VisibleStars[0].Magnitude == 700 ? catalog.VisibleStars[0] : catalog.VisibleStars[1];
    const VisibleStar& faint =
        catalog.VisibleStars[0].Magnitude == 700 ? catalog.VisibleStars[1] : catalog.VisibleStars[0];
    EXPECT_EQ(bright.DoubleNameIndex, -1);
    ASSERT_EQ(faint.DoubleNameIndex, 0);
    EXPECT_EQ(faint.RecordIndex, faintRecord);
    EXPECT_EQ(catalog.DoubleStarNames.at(0), "STF 1234");
    EXPECT_EQ(catalog.WdsNamesReady, 1);
    catalog.ClearLists();
    EXPECT_EQ(catalog.WdsNamesReady, 0);
    EXPECT_TRUE(catalog.DoubleStarNames.empty());
}

TEST(StarCatalogLevels, RangesSwitchTheCatalogues) {
    CStarCatalog catalog;  // GSC 5..9, GCVS 4..9, WDS 5..9 by default
    struct {
        int level, gsc, gcvs, wds;
    } const cases[] = {{0, 0, 0, 0}, {4, 0, 1, 0}, {5, 1, 1, 1}, {9, 1, 1, 1}, {3, 0, 0, 0}};
    for (const auto& c : cases) {
        catalog.SetLevel(c.level);
        EXPECT_EQ(catalog.GscActive, c.gsc) << c.level;
        EXPECT_EQ(catalog.GcvsActive, c.gcvs) << c.level;
        EXPECT_EQ(catalog.WdsActive, c.wds) << c.level;
    }
    // A range holding -1 never changes its switch.
    catalog.LevelLowGSC = -1;
    catalog.GscActive = 1;
    catalog.SetLevel(0);
    EXPECT_EQ(catalog.GscActive, 1);
    catalog.LevelLowGSC = 5;
    catalog.LevelHighGSC = -1;
    catalog.GscActive = 0;
    catalog.SetLevel(7);
    EXPECT_EQ(catalog.GscActive, 0);

    std::vector<CatalogLevelRow> rows;
    catalog.AddLevelListEntries(rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Name, "Hubble Guide Star Catalog");
    EXPECT_EQ(rows[1].Name, "General Catalog of Variable Stars");
    EXPECT_EQ(rows[2].Name, "Washington Catalog of Double Stars");
    EXPECT_EQ(rows[1].LevelLow, 4);
    EXPECT_EQ(rows[1].Enabled, catalog.GcvsActive);
}

// ---- Figure stars ----

TEST_F(StarCollection, FigureStarsAndTheMissingStarBeep) {
    std::vector<SkyStar> stars(3);
    stars[0] = {10.0, 10.0, 200};
    stars[1] = {12.0, 11.0, 300};
    stars[2] = {80.0, -10.0, 300};  // outside the field
    const WrittenSky sky = WriteSky(m_root, stars);
    std::vector<FigureStarRef> table;
    for (size_t i = 0; i < sky.records.size(); ++i)
        table.push_back({sky.records[i].Id(), static_cast<int32_t>(i)});
    std::sort(table.begin(), table.end(), [](auto& a, auto& b) { return a.Id < b.Id; });
    int beeps = 0;
    const auto saved = CStarCatalog::MissingFigureStarBeep;
    CStarCatalog::MissingFigureStarBeep = [&beeps] { ++beeps; };

    auto observer = ObserverAt(2026, 1, 1);
    const CMapProjection p = ChartAt(*observer, 11.0, 10.5, 10.0);
    CStarCatalog catalog;
    ASSERT_TRUE(catalog.ComputeFigureStars(*observer, p, nullptr, false, table));
    ASSERT_EQ(catalog.FigureStars.size(), 3u);
    FigureStarEntry e;
    ASSERT_TRUE(catalog.FindFigureStar(sky.ids[0], e));
    EXPECT_EQ(e.Visible, 1);
    EXPECT_NEAR(e.RA, 10.0 * kDeg, kMas);
    ASSERT_TRUE(catalog.FindFigureStar(sky.ids[2], e));
    EXPECT_EQ(e.Visible, 0);
    // A star the table names that the catalogue does not hold: one beep for the table, not one
    // per figure line or per rebuild.
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        catalog.ComputeFigureStars(*observer, p, nullptr, rebuild != 1, table);
        EXPECT_FALSE(catalog.FindFigureStar(MakeTycho2Id(9000, 1, 1), e));
        EXPECT_FALSE(catalog.FindFigureStar(MakeTycho2Id(9000, 2, 1), e));
    }
    EXPECT_EQ(beeps, 1);
    CStarCatalog::MissingFigureStarBeep = saved;
}

// ---- Position services ----

TEST_F(StarSubCollections, FindStarPositionByEveryKindOfDesignation) {
    double ra = 0, dec = 0;
    // A Tycho-2 star by its number: the catalogue place.
    const Tycho2Id id = sky.ids[0];
    const std::string tyc = "TYC " + std::to_string(id / 1000000) + "-1-1";
    ASSERT_TRUE(CStarCatalog::FindStarPosition(tyc, *observer, nullptr, ra, dec, true));
    EXPECT_NEAR(ra, 200.0 * kDeg, kMas);
    EXPECT_NEAR(dec, 30.0 * kDeg, kMas);
    // A GCVS name (constellation 20 = index 19, Cepheus; code 10 = RR).
    ASSERT_TRUE(CStarCatalog::FindStarPosition("RR Cep", *observer, nullptr, ra, dec, true));
    EXPECT_NEAR(ra, 200.3 * kDeg, 1e-9);
    EXPECT_NEAR(dec, 30.2 * kDeg, 1e-9);
    // A WDS system: RA in 1/40 degree, Dec in arcminutes.
    ASSERT_TRUE(CStarCatalog::FindStarPosition("STF 1234", *observer, nullptr, ra, dec, true));
    EXPECT_NEAR(ra, static_cast<int16_t>(200.2 * 40) / 40.0 * kDeg, 1e-12);
    // A GSC star.
    ASSERT_TRUE(CStarCatalog::FindStarPosition("GSC " + std::to_string(region + 1) + "-2", *observer, nullptr,
                                               ra, dec, true));
    EXPECT_NEAR(ra, 200.1 * kDeg, 1e-9);
    EXPECT_FALSE(CStarCatalog::FindStarPosition("TYC 9000-1-1", *observer, nullptr, ra, dec, true));
    EXPECT_FALSE(CStarCatalog::FindStarPosition("nothing at all", *observer, nullptr, ra, dec, true));

    // Without catalogueOnly: the apparent place, which MeanToApparent gives for the same input.
    double ra2 = 200.3 * kDeg, dec2 = 30.2 * kDeg;
    MeanToApparent(*observer, nullptr, ra2, dec2);
    ASSERT_TRUE(CStarCatalog::FindStarPosition("RR Cep", *observer, nullptr, ra, dec, false));
    EXPECT_NEAR(ra, ra2, 1e-12);
    EXPECT_NEAR(dec, dec2, 1e-12);
    // At an epoch: precession to that date.
    const double jd = 2469807.5;  // 2050
    ASSERT_TRUE(CStarCatalog::FindStarPositionAtEpoch("RR Cep", *observer, nullptr, jd, ra, dec, false));
    ra2 = 200.3 * kDeg;
    dec2 = 30.2 * kDeg;
    MeanToApparentAt(*observer, nullptr, jd, ra2, dec2);
    EXPECT_NEAR(ra, ra2, 1e-12);
}

}  // namespace
