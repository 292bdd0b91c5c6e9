// The chart's deep-sky part: profile and catalogue prefixes, levels, the display rule, the
// designation by prefixes, the collection of the field with its outlines, and the map block.

#include "DeepSkyCatalog.h"
#include "DeepSkyTestData.h"
#include "MapProjection.h"
#include "MessageRecorder.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "StarFileAccess.h"
#include "TestAngles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

// The record's sines and cosines are floats: about 1e-7 of a radian.
constexpr double kFloatPlane = 2e-6;

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string PrefixFilePath() {
    std::string path;
    GetDataFileName(kCatalogPrefixFile, path);
    return path;
}

// Each test starts from the defaults: no "DeepSky" profile section and no CatExt.dat.
class DeepSkyCatalogTest : public DeepSkyDataTest {
protected:
    void SetUp() override {
        DeepSkyDataTest::SetUp();
        AppProfile().DeleteSection(kDeepSkySection);
        std::filesystem::remove(PrefixFilePath());
    }
    void WritePrefixFile(const std::string& text) {
        std::ofstream file(PrefixFilePath(), std::ios::binary);
        file << text;
    }
};

TEST_F(DeepSkyCatalogTest, ProfileDefaultsAndSaveRoundTrip) {
    CDeepSkyCatalog defaults;
    EXPECT_EQ(defaults.m_ObjectTypes, 1u);
    EXPECT_EQ(defaults.m_DSMagnitude, 0);
    EXPECT_EQ(defaults.m_MagLimit, 1200);
    EXPECT_EQ(defaults.m_DSSize, 0);
    EXPECT_EQ(defaults.m_DSSizeLimit, 600);
    EXPECT_EQ(defaults.m_LevelLowDeepSky, 2);
    EXPECT_EQ(defaults.m_LevelHighDeepSky, 9);
    EXPECT_EQ(defaults.m_NameFilter, "");
    const int visLevels[12] = {7, 6, 4, 5, 5, 4, 4, -1, 6, 7, 7, 6};
    for (int type = 1; type <= 12; ++type)
        EXPECT_EQ(defaults.GetVisLevel(type), visLevels[type - 1]) << type;
    EXPECT_EQ(defaults.GetVisLevel(0), -1);
    EXPECT_EQ(defaults.GetVisLevel(13), -1);
    EXPECT_EQ(defaults.GetMagAdjust(13), 0);
    EXPECT_EQ(defaults.IsAlwaysVisible(13), 0);
    EXPECT_EQ(defaults.m_Active, 0);
    EXPECT_EQ(defaults.m_Collected, 0);
    EXPECT_TRUE(defaults.m_Prefixes.empty());
    for (const uint8_t include : defaults.m_SearchIncludes)
        EXPECT_EQ(include, 0);

    CDeepSkyCatalog changed;
    changed.m_ObjectTypes = (1u << 3) | (1u << 5);
    changed.m_DSMagnitude = 1;
    changed.m_MagLimit = 1350;
    changed.m_DSSize = 1;
    changed.m_DSSizeLimit = 90;
    changed.m_LevelLowDeepSky = -1;
    changed.m_LevelHighDeepSky = 7;
    changed.m_NameFilter = "NGC \xe9";  // Windows-1252 e acute
    changed.m_MagAdjust[0] = -50;
    changed.m_MagAdjust[12] = 300;
    changed.m_VisLevel[8] = 3;
    changed.m_Prefixes = {"M", "", "NGC"};
    ASSERT_TRUE(changed.SaveSettings());
    EXPECT_EQ(ReadText(PrefixFilePath()), "M\n\nNGC\n");

    CDeepSkyCatalog read;
    EXPECT_EQ(read.m_ObjectTypes, changed.m_ObjectTypes);
    EXPECT_EQ(read.m_DSMagnitude, 1);
    EXPECT_EQ(read.m_MagLimit, 1350);
    EXPECT_EQ(read.m_DSSize, 1);
    EXPECT_EQ(read.m_DSSizeLimit, 90);
    EXPECT_EQ(read.m_LevelLowDeepSky, -1);
    EXPECT_EQ(read.m_LevelHighDeepSky, 7);
    EXPECT_EQ(read.m_NameFilter, "NGC \xe9");
    EXPECT_EQ(read.m_MagAdjust, changed.m_MagAdjust);
    EXPECT_EQ(read.m_VisLevel, changed.m_VisLevel);
    EXPECT_EQ(read.m_Prefixes, changed.m_Prefixes);
    // The name filter is kept as text in the profile, the magnitude adjustments by their keys.
    EXPECT_EQ(GetProfileString(kDeepSkySection, "NameFilter"), "NGC \xc3\xa9");
    EXPECT_EQ(GetProfileInt(kDeepSkySection, "MagAdjust12", 0), 300);
    EXPECT_EQ(GetProfileInt(kDeepSkySection, "VisLevel8", 0), 3);
}

TEST_F(DeepSkyCatalogTest, PrefixFileLinesAndOutOfRangeProfileValues) {
    // Line ends of either kind; an empty line is a prefix too; a last line without its end.
    WritePrefixFile("M\r\nNGC\n\nIC");
    CDeepSkyCatalog catalog;
    EXPECT_EQ(catalog.m_Prefixes, (std::vector<std::string>{"M", "NGC", "", "IC"}));

    // Values beyond 16 bits are limited to the int16 range, not wrapped.
    WriteProfileInt(kDeepSkySection, "DSSizeLimit", 40000);
    WriteProfileInt(kDeepSkySection, "MagAdjust1", -99900);
    CDeepSkyCatalog limited;
    EXPECT_EQ(limited.m_DSSizeLimit, 32767);
    EXPECT_EQ(limited.m_MagAdjust[1], -32768);
}

// Two charts, each with the prefixes CatExt.dat held when it opened (or two copies of Corvex on
// one profile): the later save of the defaults keeps what the other saved meanwhile (the prefix it
// added, not the one it removed), with this chart's change on top, and says nothing. A chart that
// saves again with nobody else writing writes its list as it is, in its order.
TEST_F(DeepSkyCatalogTest, ASaveOfThePrefixesKeepsWhatAnotherChartSavedSinceItsRead) {
    WritePrefixFile("M\nNGC\n");
    CMessageRecorder messages;
    CDeepSkyCatalog first;
    CDeepSkyCatalog second;
    second.m_Prefixes = {"M", "IC"};
    ASSERT_TRUE(second.SaveSettings());
    first.m_Prefixes.push_back("UGC");
    ASSERT_TRUE(first.SaveSettings());
    EXPECT_EQ(ReadText(PrefixFilePath()), "M\nUGC\nIC\n") << "NGC removed and IC added by the other chart";
    EXPECT_EQ(first.m_Prefixes, (std::vector<std::string>{"M", "UGC", "IC"})) << "the chart's prefixes";
    first.m_Prefixes = {"IC", "M", "UGC"};
    ASSERT_TRUE(first.SaveSettings());
    EXPECT_EQ(ReadText(PrefixFilePath()), "IC\nM\nUGC\n");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
}

// The prefixes are in order of preference. Two charts of one copy: the second puts NGC first and
// saves its defaults; the first, which changed no prefix, then saves its own: the order the second
// chose stays, and nothing is said. A chart that changed the order itself keeps its own.
TEST_F(DeepSkyCatalogTest, AnOrderOfThePrefixesThatAnotherChartSavedStays) {
    WritePrefixFile("M\nNGC\nIC\n");
    CMessageRecorder messages;
    CDeepSkyCatalog first;
    CDeepSkyCatalog second;
    second.m_Prefixes = {"NGC", "M", "IC"};
    ASSERT_TRUE(second.SaveSettings());
    ASSERT_TRUE(first.SaveSettings());
    EXPECT_EQ(ReadText(PrefixFilePath()), "NGC\nM\nIC\n");
    EXPECT_EQ(first.m_Prefixes, (std::vector<std::string>{"NGC", "M", "IC"})) << "the chart's prefixes";

    second.m_Prefixes = {"M", "IC", "NGC", "UGC"};
    ASSERT_TRUE(second.SaveSettings());
    first.m_Prefixes = {"IC", "NGC", "M"};
    ASSERT_TRUE(first.SaveSettings());
    EXPECT_EQ(ReadText(PrefixFilePath()), "IC\nNGC\nM\nUGC\n") << "both changed the order: this chart's";
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
}

TEST_F(DeepSkyCatalogTest, LevelsSwitchLimitsActivityAndAlwaysVisibleTypes) {
    CDeepSkyCatalog c;  // levels 2..9, galaxies always visible from level 7
    c.SetLevel(1, 700, 0);
    EXPECT_EQ(c.m_Active, 0);
    EXPECT_EQ(c.m_DSMagnitude, 1);
    EXPECT_EQ(c.m_MagLimit, 700);
    EXPECT_EQ(c.m_DSSize, 0);
    EXPECT_EQ(c.IsAlwaysVisible(1), 0);
    c.SetLevel(2, 800, 120);
    EXPECT_EQ(c.m_Active, 1);
    EXPECT_EQ(c.m_DSSize, 1);
    EXPECT_EQ(c.m_DSSizeLimit, 120);
    EXPECT_EQ(c.IsAlwaysVisible(3), 0);
    c.SetLevel(7, 0, 0);  // a level without a magnitude limit switches it off
    EXPECT_EQ(c.m_DSMagnitude, 0);
    EXPECT_EQ(c.GetMagLimit(), 32767);
    EXPECT_EQ(c.m_MagLimit, 800) << "the limit itself is kept";
    EXPECT_EQ(c.IsAlwaysVisible(1), 1);
    EXPECT_EQ(c.IsAlwaysVisible(2), 1);
    EXPECT_EQ(c.IsAlwaysVisible(8), 0) << "stars are never always visible";
    c.SetLevel(9, 0, 0);
    EXPECT_EQ(c.m_Active, 1);

    // With either bound -1, the activity stays what the dialog or the map file set.
    c.m_LevelLowDeepSky = -1;
    c.m_Active = 0;
    c.SetLevel(5, 0, 0);
    EXPECT_EQ(c.m_Active, 0);
    c.m_Active = 1;
    c.SetLevel(0, 0, 0);
    EXPECT_EQ(c.m_Active, 1);

    std::vector<CatalogLevelRow> rows(1);
    c.m_LevelHighDeepSky = 6;
    c.AddLevelListEntry(rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Name, "Combined deep sky database");
    EXPECT_EQ(rows[1].LevelLow, -1);
    EXPECT_EQ(rows[1].LevelHigh, 6);
    EXPECT_EQ(rows[1].Enabled, 1);
    EXPECT_EQ(rows[1].Kind, 0);
}

// ---- The display rule ----

// Objects the display rule is tried on, by first name.
class DisplayRuleData : public DeepSkyCatalogTest {
protected:
    void SetUp() override {
        DeepSkyCatalogTest::SetUp();
        CDeepSkyDatabaseWriter writer;
        auto add = [&](std::vector<std::string> names, int16_t type, int16_t magnitude, int32_t size) {
            DeepSkyObjectSource object =
                MakeDeepSkyObject(10.0 + writer.Size(), 20, std::move(names), type, magnitude);
            object.MajorSize = size;
            writer.Add(object);
        };
        add({"NGC 1001"}, 1, 1150, 600);
        add({"NGC 1002"}, 1, 1090, 300);
        add({"IC 5"}, 1, kNoMagnitude, 0);
        add({"IC 6", "NGC 1003"}, 3, 800, 601);
        add({"Sh 2-1"}, 6, kMagnitudeNotApplicable, 5000);
        add({}, 1, 500, 1000);  // an object without names
        WriteDatabase(writer);
        for (int i = 0; i < static_cast<int>(writer.Size()); ++i)
            m_Numbers.push_back(writer.RecordNumber(i));
    }
    std::vector<int32_t> m_Numbers;  // by the order added
};

struct DisplayCase {
    const char* name;
    std::function<void(CDeepSkyCatalog&)> setup;
    std::vector<int> shown;  // indices (in the order added) of the records shown
};

void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << c.name;
}

class DisplayRuleTest : public DisplayRuleData, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayRuleTest, ShowsExactlyTheExpectedRecords) {
    CDeepSkyCatalog catalog;
    catalog.m_Active = 1;
    GetParam().setup(catalog);
    CDeepSkyReader reader;
    ASSERT_TRUE(reader.Open());
    std::vector<int> shown;
    for (size_t i = 0; i < m_Numbers.size(); ++i) {
        DeepSkyRecord record;
        ASSERT_TRUE(CDeepSkyReader::ReadRecord(m_Numbers[i], record));
        if (catalog.IsVisible(reader, record)) shown.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(shown, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DisplayRuleTest,
    ::testing::Values(
        DisplayCase{"NoLimitsShowEverything", [](CDeepSkyCatalog&) {}, {0, 1, 2, 3, 4, 5}},
        DisplayCase{"InactiveShowsNothing", [](CDeepSkyCatalog& c) { c.m_Active = 0; }, {}},
        // Limit 12.00, galaxies adjusted by -1.00: the galaxy of 11.50 is hidden, 10.90 shown;
        // no magnitude (9999) and "not applicable" (7990) count as faint.
        DisplayCase{"MagnitudeWithAdjustment",
                    [](CDeepSkyCatalog& c) {
                        c.m_DSMagnitude = 1;
                        c.m_MagLimit = 1200;
                        c.m_MagAdjust[1] = -100;
                    },
                    {1, 3, 5}},
        // At a level at or above the galaxies' VisLevel both galaxies (and the one without a
        // magnitude) are shown; the bright nebula of 7990 is not always visible before level 4.
        DisplayCase{"AlwaysVisibleTypeIgnoresTheLimit",
                    [](CDeepSkyCatalog& c) {
                        c.m_MagAdjust[1] = -100;
                        c.SetLevel(7, 1200, 0);
                        c.m_VisLevel[6] = 8;
                        c.SetLevel(7, 1200, 0);
                    },
                    {0, 1, 2, 3, 5}},
        DisplayCase{"NotApplicableIsMagnitude7990",
                    [](CDeepSkyCatalog& c) {
                        c.m_DSMagnitude = 1;
                        c.m_MagLimit = 7990;
                    },
                    {0, 1, 3, 4, 5}},
        // Size limit 10': 600" passes, 300" and the unknown size 0 do not.
        DisplayCase{"SizeLimit",
                    [](CDeepSkyCatalog& c) {
                        c.m_DSSize = 1;
                        c.m_DSSizeLimit = 600;
                    },
                    {0, 3, 4, 5}},
        DisplayCase{
            "SizeLimitSwitchedOff", [](CDeepSkyCatalog& c) { c.m_DSSizeLimit = 30000; }, {0, 1, 2, 3, 4, 5}},
        DisplayCase{"OpenClustersOnly", [](CDeepSkyCatalog& c) { c.m_ObjectTypes = 1u << 3; }, {3}},
        DisplayCase{"GalaxiesAndNebulae",
                    [](CDeepSkyCatalog& c) { c.m_ObjectTypes = (1u << 1) | (1u << 6); },
                    {0, 1, 2, 4, 5}},
        DisplayCase{"BitZeroShowsEveryType",
                    [](CDeepSkyCatalog& c) { c.m_ObjectTypes = 1u | (1u << 3); },
                    {0, 1, 2, 3, 4, 5}},
        // "ngc 1" in lower case: names beginning with NGC 1 (the second name counts too); an
        // object without names never matches.
        DisplayCase{"NameFilterAnyCase", [](CDeepSkyCatalog& c) { c.m_NameFilter = "ngc 1"; }, {0, 1, 3}},
        DisplayCase{"NameFilterLongerThanTheNames", [](CDeepSkyCatalog& c) { c.m_NameFilter = "IC 55"; }, {}},
        DisplayCase{"LevelWithoutMagnitudeLimit",
                    [](CDeepSkyCatalog& c) {
                        c.m_DSMagnitude = 1;
                        c.m_MagLimit = 100;
                        c.SetLevel(3, 0, 0);
                    },
                    {0, 1, 2, 3, 4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeepSkyCatalogTest, DesignationByPrefixes) {
    CDeepSkyDatabaseWriter writer;
    const int andromeda = writer.Add(MakeDeepSkyObject(10.68, 41.27, {"NGC 224", "M 31", "UGC 454"}, 1));
    const int longName = writer.Add(MakeDeepSkyObject(11, 41, {"ESO 123-4567-890-ABCDEFG", "mcg 1"}, 1));
    const int nameless = writer.Add(MakeDeepSkyObject(12, 41, {}, 1));
    WriteDatabase(writer);
    CDeepSkyReader reader;
    ASSERT_TRUE(reader.Open());
    auto designation = [&](const CDeepSkyCatalog& c, int index) {
        DeepSkyRecord record;
        EXPECT_TRUE(CDeepSkyReader::ReadRecord(writer.RecordNumber(index), record));
        std::string text = "stale";
        c.GetDesignation(reader, record, text);
        return text;
    };
    CDeepSkyCatalog c;
    EXPECT_EQ(designation(c, andromeda), "NGC 224") << "no prefixes: the first name";
    EXPECT_EQ(designation(c, longName), "ESO 123-4567-890-") << "cut to 17 characters";
    EXPECT_EQ(designation(c, nameless), "");
    c.m_Prefixes = {"m", "NGC"};
    EXPECT_EQ(designation(c, andromeda), "M 31");
    EXPECT_EQ(designation(c, longName), "mcg 1") << "\"m\" begins \"mcg 1\"";
    c.m_Prefixes = {"UGC", "M"};
    EXPECT_EQ(designation(c, andromeda), "UGC 454");
    c.m_Prefixes = {"PGC"};
    EXPECT_EQ(designation(c, andromeda), "NGC 224");
    c.m_Prefixes = {"", "M"};
    EXPECT_EQ(designation(c, andromeda), "NGC 224") << "an empty prefix matches every name";
}

// ---- Collection ----

class CollectTest : public DeepSkyCatalogTest {
protected:
    void SetUp() override {
        DeepSkyCatalogTest::SetUp();
        m_Doc.SetLatitude(52.0);
        m_Doc.SetLongitude(0.0);
        m_Doc.SetTimeDifference(0);
        m_Doc.SetDST(0);
        m_Doc.SetTime(0, 0, 0, 1, 1, 2000);
    }
    // A projection about the J2000 centre (raDeg, decDeg) covering radiusDeg.
    CMapProjection Projection(double raDeg, double decDeg, double radiusDeg) {
        CMapProjection p(1, raDeg * kDeg, decDeg * kDeg, radiusDeg);
        p.m_RA2000 = raDeg * kDeg;
        p.m_Dec2000 = decDeg * kDeg;
        p.m_CoverRadius = radiusDeg * kDeg;
        return p;
    }
    CObserverDoc m_Doc;
};

TEST_F(CollectTest, WideFieldCollectsTheVisibleObjectsWithinTheRadius) {
    // A cloud of objects about RA 180, Dec 30, some outside the 10-degree field, one dimmer than
    // the limit, one across the wrap of the window.
    CDeepSkyDatabaseWriter writer;
    std::vector<int> inside;
    int special = -1;
    for (int i = 0; i < 400; ++i) {
        const double ra = 160.0 + (i % 20) * 2.0;
        const double dec = 10.0 + (i / 20) * 2.0;
        const double distance = AngularDistance(ra * kDeg, dec * kDeg, 180 * kDeg, 30 * kDeg);
        // Points on the edge of the field (within float rounding) could go either way.
        if (std::fabs(distance - 10 * kDeg) < 1e-5) continue;
        DeepSkyObjectSource object = MakeDeepSkyObject(ra, dec, {"X " + std::to_string(i)}, 1, 900);
        if (i == 210) object.Magnitude = 1300;
        if (i == 211) {
            object.PopularName = "Some Galaxy";
            object.Outline = {MakeShapePoint(kShapeMove, ra, dec),
                              MakeShapePoint(kShapeSolid, ra + 0.5, dec)};
        }
        const int index = writer.Add(object);
        if (i == 211) special = index;
        if (distance <= 10 * kDeg && i != 210) inside.push_back(index);
    }
    WriteDatabase(writer);

    CDeepSkyCatalog catalog;
    catalog.m_Active = 1;
    catalog.m_DSMagnitude = 1;
    catalog.m_MagLimit = 1200;
    const CMapProjection p = Projection(180, 30, 10);
    ASSERT_TRUE(catalog.Collect(m_Doc, p, nullptr));
    EXPECT_EQ(catalog.m_Collected, 1);

    std::set<int32_t> expected, collected;
    for (const int index : inside)
        expected.insert(writer.RecordNumber(index));
    for (const VisibleDeepSkyObject& object : catalog.m_Objects) {
        collected.insert(object.Record);
        // The wide field uses the mean J2000 place: the plane of SkyToPlane.
        double x, y;
        p.SkyToPlane(object.RA * kDeepSkyUnitToRad, object.Dec * kDeepSkyUnitToRad, x, y);
        EXPECT_NEAR(object.PlaneX, x, kFloatPlane);
        EXPECT_NEAR(object.PlaneY, y, kFloatPlane);
        EXPECT_EQ(object.Group, 999);
        EXPECT_EQ(object.Type, 1);
        EXPECT_EQ(object.Symbol, 3) << "the galaxy symbol";
        EXPECT_EQ(object.Magnitude, 900);
    }
    EXPECT_EQ(collected, expected);

    ASSERT_GE(special, 0);
    const int32_t specialRecord = writer.RecordNumber(special);
    const auto found = std::find_if(catalog.m_Objects.begin(), catalog.m_Objects.end(),
                                    [&](const VisibleDeepSkyObject& o) { return o.Record == specialRecord; });
    ASSERT_NE(found, catalog.m_Objects.end());
    EXPECT_EQ(found->PopularName, "Some Galaxy");
    EXPECT_EQ(found->HasOutline, 1);
    EXPECT_EQ(found->Designation, "X 211");
    EXPECT_EQ(catalog.m_OutlineRecords, std::vector<int32_t>{specialRecord});
    ASSERT_EQ(catalog.m_Outlines.size(), 2u);
    EXPECT_EQ(catalog.m_Outlines[0].Code, kShapeMove);
    EXPECT_EQ(catalog.m_Outlines[1].Code, kShapeSolid);

    // While collected, a second collection leaves the objects alone; Invalidate empties them.
    const size_t count = catalog.m_Objects.size();
    catalog.m_MagLimit = 100;
    ASSERT_TRUE(catalog.Collect(m_Doc, p, nullptr));
    EXPECT_EQ(catalog.m_Objects.size(), count);
    catalog.Invalidate();
    EXPECT_TRUE(catalog.m_Objects.empty());
    EXPECT_TRUE(catalog.m_Outlines.empty());
    EXPECT_EQ(catalog.m_Collected, 0);
    ASSERT_TRUE(catalog.Collect(m_Doc, p, nullptr));
    EXPECT_TRUE(catalog.m_Objects.empty()) << "nothing is brighter than 1.00";
}

TEST_F(CollectTest, NarrowFieldUsesTheApparentPlaceOnJ2000Axes) {
    CDeepSkyDatabaseWriter writer;
    const int near = writer.Add(MakeDeepSkyObject(83.8, -5.4, {"NGC 1976"}, 6));
    writer.Add(MakeDeepSkyObject(90.0, -5.4, {"Far"}, 6));
    WriteDatabase(writer);
    m_Doc.SetTime(0, 0, 22, 15, 10, 2024);
    CDeepSkyCatalog catalog;
    catalog.m_Active = 1;
    const CMapProjection p = Projection(83.8, -5.4, 2);
    ASSERT_TRUE(catalog.Collect(m_Doc, p, nullptr));
    ASSERT_EQ(catalog.m_Objects.size(), 1u);
    EXPECT_EQ(catalog.m_Objects[0].Record, writer.RecordNumber(near));
    // Nutation over a quarter century of precession on J2000 axes moves the object by some
    // arcseconds to a few arcminutes away from the centre, never more than 20'.
    const double offset = std::hypot(catalog.m_Objects[0].PlaneX, catalog.m_Objects[0].PlaneY);
    EXPECT_GT(offset, 1.0 / 3600 * kDeg);
    EXPECT_LT(offset, 20.0 / 60 * kDeg);
}

TEST_F(CollectTest, NothingIsCollectedOutsideTheLevelsOrWithoutTheDatabase) {
    CDeepSkyDatabaseWriter writer;
    writer.Add(MakeDeepSkyObject(180, 30, {"A"}, 1));
    WriteDatabase(writer);
    const CMapProjection p = Projection(180, 30, 10);
    CDeepSkyCatalog catalog;  // levels 2..9
    for (const int level : {0, 1}) {
        catalog.SetLevel(level, 0, 0);
        catalog.Invalidate();
        EXPECT_TRUE(catalog.Collect(m_Doc, p, nullptr));
        EXPECT_TRUE(catalog.m_Objects.empty()) << level;
    }
    catalog.SetLevel(2, 0, 0);
    catalog.Invalidate();
    EXPECT_TRUE(catalog.Collect(m_Doc, p, nullptr));
    EXPECT_EQ(catalog.m_Objects.size(), 1u);

    std::filesystem::remove(m_Root + "/DeepSky/DeepSky.dat");
    starfiles::ReleaseMappedDataFiles();  // the file kept mapped for the run is let go
    catalog.Invalidate();
    EXPECT_FALSE(catalog.CollectObjects(m_Doc, p, nullptr));
    EXPECT_TRUE(catalog.m_Objects.empty());
}

TEST_F(CollectTest, OutlineLeavingAndReenteringTheFieldIsClippedAtTheEdge) {
    // Centre RA 90, Dec 0, radius 5: the clipping square has half-side h = 2 tan(2.5 degrees).
    CDeepSkyDatabaseWriter writer;
    DeepSkyObjectSource nebula = MakeDeepSkyObject(90, 0, {"Outlined"}, 6);
    nebula.Outline = {MakeShapePoint(kShapeMove, 90, 0), MakeShapePoint(kShapeSolid, 110, 0),
                      MakeShapePoint(kShapeSolid, 110, 2), MakeShapePoint(kShapeDotted, 90, 1),
                      MakeShapePoint(kShapeHidden, 91, 1)};
    writer.Add(nebula);
    WriteDatabase(writer);
    CDeepSkyCatalog catalog;
    catalog.m_Active = 1;
    const CMapProjection p = Projection(90, 0, 5);
    ASSERT_TRUE(catalog.Collect(m_Doc, p, nullptr));
    const double h = 2 * std::tan(2.5 * kDeg);

    const std::vector<OutlinePoint>& o = catalog.m_Outlines;
    ASSERT_EQ(o.size(), 5u);
    // Start in view; leave through the solid segment: it ends on the edge x = h, y = 0.
    EXPECT_EQ(o[0].Code, kShapeMove);
    EXPECT_NEAR(o[0].PlaneX, 0, kFloatPlane);
    EXPECT_EQ(o[1].Code, kShapeSolid);
    EXPECT_NEAR(o[1].PlaneX, h, kFloatPlane);
    EXPECT_NEAR(o[1].PlaneY, 0, kFloatPlane);
    // The outside segment gives nothing; re-entering moves to the edge point, then draws the
    // dotted line to the point in view.
    EXPECT_EQ(o[2].Code, kShapeMove);
    EXPECT_NEAR(o[2].PlaneX, h, kFloatPlane);
    EXPECT_EQ(o[3].Code, kShapeDotted);
    double x, y;
    p.SkyToPlane(90 * kDeg, 1 * kDeg, x, y);
    EXPECT_NEAR(o[3].PlaneX, x, kFloatPlane);
    EXPECT_NEAR(o[3].PlaneY, y, kFloatPlane);
    // The re-entry point lies on the segment from (110, 2) to (90, 1): above y of the point in
    // view (y grows southward).
    EXPECT_LT(o[2].PlaneY, o[3].PlaneY);
    EXPECT_EQ(o[4].Code, kShapeHidden);
}

// ---- Map settings file block ----

class MapBlockTest : public DeepSkyCatalogTest {};

CDeepSkyCatalog ChangedCatalog() {
    CDeepSkyCatalog c;
    c.m_MagLimit = -250;
    c.m_DSMagnitude = 1;
    c.m_ObjectTypes = 0x80000001u;
    c.m_DSSizeLimit = 32000;
    c.m_DSSize = 1;
    c.m_Active = 1;
    c.m_LevelLowDeepSky = -1;
    c.m_LevelHighDeepSky = 5;
    for (int t = 0; t <= 12; ++t)
        c.m_MagAdjust[t] = static_cast<int16_t>(t * 10 - 60);
    for (int t = 1; t <= 12; ++t) {
        c.m_VisLevel[t] = static_cast<int16_t>(t % 10 - 1);
        c.m_AlwaysVisible[t] = static_cast<uint8_t>(t % 2);
    }
    c.m_Prefixes = {"M", "", std::string(255, 'p'), "NGC"};
    return c;
}

void ExpectSameSettings(const CDeepSkyCatalog& a, const CDeepSkyCatalog& b) {
    EXPECT_EQ(a.m_MagLimit, b.m_MagLimit);
    EXPECT_EQ(a.m_DSMagnitude, b.m_DSMagnitude);
    EXPECT_EQ(a.m_ObjectTypes, b.m_ObjectTypes);
    EXPECT_EQ(a.m_DSSizeLimit, b.m_DSSizeLimit);
    EXPECT_EQ(a.m_DSSize, b.m_DSSize);
    EXPECT_EQ(a.m_Active, b.m_Active);
    EXPECT_EQ(a.m_LevelLowDeepSky, b.m_LevelLowDeepSky);
    EXPECT_EQ(a.m_LevelHighDeepSky, b.m_LevelHighDeepSky);
    EXPECT_EQ(a.m_MagAdjust, b.m_MagAdjust);
    EXPECT_EQ(a.m_VisLevel, b.m_VisLevel);
    EXPECT_EQ(a.m_AlwaysVisible, b.m_AlwaysVisible);
    EXPECT_EQ(a.m_Prefixes, b.m_Prefixes);
}

TEST_F(MapBlockTest, CurrentFormatRoundTrip) {
    const CDeepSkyCatalog written = ChangedCatalog();
    CBinaryWriter file;
    written.WriteMapFile(file, 0, 2);
    // 10 int16 and a uint32, 13 adjustments, 12 pairs, then the prefixes.
    EXPECT_EQ(file.Size(), 22u + 26 + 48 + 2 + (2 + 1) + 2 + (2 + 255) + (2 + 3));
    file.WriteU32(0xDEADBEEF);  // the next block

    CDeepSkyCatalog read;
    int32_t visible = 1;
    int16_t labels = 3;
    CBinaryReader reader(file.Bytes());
    read.ReadMapFile(reader, 11, visible, labels);
    ExpectSameSettings(read, written);
    EXPECT_EQ(visible, 0);
    EXPECT_EQ(labels, 2);
    EXPECT_EQ(reader.ReadU32(), 0xDEADBEEFu) << "the block is consumed exactly";
}

TEST_F(MapBlockTest, OlderFormatsKeepWhatTheyDoNotCarry) {
    WritePrefixFile("M\n");
    WriteProfileInt(kDeepSkySection, "MagAdjust3", 77);
    WriteProfileInt(kDeepSkySection, "VisLevel2", 1);

    // Format 4: MagLimit, DSMagnitude, one obsolete value, Visible, one obsolete value and 16
    // obsolete values in place of the type mask.
    CBinaryWriter v4;
    v4.WriteI16(900);
    v4.WriteI16(1);
    v4.WriteI16(-7);
    v4.WriteI16(0);
    for (int i = 0; i < 17; ++i)
        v4.WriteI16(-7);
    CDeepSkyCatalog c;
    c.m_ObjectTypes = 8;
    int32_t visible = 1;
    int16_t labels = 3;
    CBinaryReader r4(v4.Bytes());
    c.ReadMapFile(r4, 4, visible, labels);
    EXPECT_TRUE(r4.AtEnd());
    EXPECT_EQ(c.m_MagLimit, 900);
    EXPECT_EQ(c.m_DSMagnitude, 1);
    EXPECT_EQ(visible, 0);
    EXPECT_EQ(labels, 3);
    EXPECT_EQ(c.m_ObjectTypes, 1u) << "format 4 shows all types";
    EXPECT_EQ(c.m_MagAdjust[3], 77);
    EXPECT_EQ(c.GetVisLevel(2), 1);
    EXPECT_EQ(c.m_Prefixes, std::vector<std::string>{"M"});

    // Format 9: with sizes and labels, the obsolete values of formats 5 to 10, no levels, no
    // prefixes.
    CBinaryWriter v9;
    v9.WriteI16(1100);
    v9.WriteI16(0);
    v9.WriteI16(1);
    v9.WriteU32(1u << 4);
    v9.WriteI16(120);
    v9.WriteI16(1);
    for (int i = 0; i < 2 + 3 + 3 + 3; ++i)
        v9.WriteI16(-7);
    v9.WriteI16(1);  // labels
    for (int i = 0; i < 3; ++i)
        v9.WriteI16(-7);
    for (int t = 0; t <= 12; ++t)
        v9.WriteI16(static_cast<int16_t>(-t));
    CDeepSkyCatalog c9;
    c9.m_Active = 1;
    CBinaryReader r9(v9.Bytes());
    c9.ReadMapFile(r9, 9, visible, labels);
    EXPECT_TRUE(r9.AtEnd());
    EXPECT_EQ(c9.m_MagLimit, 1100);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(c9.m_ObjectTypes, 1u << 4);
    EXPECT_EQ(c9.m_DSSizeLimit, 120);
    EXPECT_EQ(c9.m_DSSize, 1);
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(c9.m_MagAdjust[12], -12);
    EXPECT_EQ(c9.m_Active, 1) << "no levels before format 11";
    EXPECT_EQ(c9.m_LevelLowDeepSky, 2);
    EXPECT_EQ(c9.m_Prefixes, std::vector<std::string>{"M"});

    // Format 10 adds the prefixes; a length of 0 or below is an empty prefix.
    CBinaryWriter v10;
    v10.WriteBytes(v9.Bytes().data(), v9.Size());
    v10.WriteI16(3);
    v10.WriteI16(3);
    v10.WriteRawString("NGC");
    v10.WriteI16(0);
    v10.WriteI16(-5);
    CDeepSkyCatalog c10;
    CBinaryReader r10(v10.Bytes());
    c10.ReadMapFile(r10, 10, visible, labels);
    EXPECT_TRUE(r10.AtEnd());
    EXPECT_EQ(c10.m_Prefixes, (std::vector<std::string>{"NGC", "", ""}));
}

TEST_F(MapBlockTest, DamagedBlocksChangeNothing) {
    const CDeepSkyCatalog written = ChangedCatalog();
    CBinaryWriter file;
    written.WriteMapFile(file, 0, 2);

    auto expectRefused = [](const std::vector<uint8_t>& bytes, const char* what) {
        CDeepSkyCatalog c;
        const CDeepSkyCatalog before = c;
        int32_t visible = 1;
        int16_t labels = 3;
        CBinaryReader reader(bytes);
        EXPECT_THROW(c.ReadMapFile(reader, 11, visible, labels), CFileFormatError) << what;
        ExpectSameSettings(c, before);
        EXPECT_EQ(visible, 1) << what;
        EXPECT_EQ(labels, 3) << what;
    };
    // Cut short anywhere, in the fields or in the prefixes.
    for (const size_t size : {size_t(1), size_t(30), file.Size() - 1}) {
        std::vector<uint8_t> cut(file.Bytes().begin(), file.Bytes().begin() + static_cast<long>(size));
        expectRefused(cut, "cut short");
    }
    // A prefix longer than 255 bytes, even with its bytes present.
    CDeepSkyCatalog longPrefix;
    longPrefix.m_Prefixes = {"M"};
    CBinaryWriter tooLong;
    longPrefix.WriteMapFile(tooLong, 1, 1);
    std::vector<uint8_t> bytes = tooLong.Bytes();
    bytes.resize(bytes.size() - 3);  // drop length 1 and "M"
    bytes.push_back(0x00);
    bytes.push_back(0x01);  // 256
    bytes.insert(bytes.end(), 256, 'x');
    expectRefused(bytes, "prefix of 256 bytes");
    // A count of prefixes the block cannot hold.
    bytes.resize(tooLong.Size() - 5);
    bytes.push_back(0xFF);
    bytes.push_back(0x7F);
    expectRefused(bytes, "32767 prefixes");

    // The writer cuts a prefix that the reader would refuse.
    CDeepSkyCatalog huge;
    huge.m_Prefixes = {std::string(300, 'q')};
    CBinaryWriter cutFile;
    huge.WriteMapFile(cutFile, 1, 1);
    CDeepSkyCatalog back;
    int32_t visible = 0;
    int16_t labels = 0;
    CBinaryReader reader(cutFile.Bytes());
    back.ReadMapFile(reader, 11, visible, labels);
    EXPECT_EQ(back.m_Prefixes, std::vector<std::string>{std::string(255, 'q')});
}

}  // namespace
