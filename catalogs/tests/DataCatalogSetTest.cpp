// The chart's user data catalogs: collecting the objects of a field from catalogues compiled by
// Catforge's compiler (checked against a scan of every record), names and lookups, the object
// record of the information window, the advanced search, and the level switches.
#include "AstroHelpers.h"
#include "Constellation.h"
#include "DataCatalogFixtures.h"
#include "DataCatalogReader.h"
#include "DataCatalogSet.h"
#include "MessageRecorder.h"
#include "StarChartFixture.h"
#include "TestAngles.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

// A catalogue entry of the chart's set for a compiled file.
CDataCatalogSet SetOf(const std::vector<std::string>& paths) {
    std::vector<CatalogListEntry> list;
    for (const std::string& path : paths)
        list.push_back({"Catalogue " + path, "", path, -1, -1});
    CDataCatalogSet set(list);
    for (DataCatalogEntry& e : set.Entries)
        e.Active = 1;
    return set;
}

// Objects packed around a place (degrees), uniformly within `radius` degrees.
void AddCluster(std::vector<SyntheticObject>& objects, double raDeg, double decDeg, double radiusDeg,
                int count, uint32_t seed) {
    std::vector<SyntheticObject> random = RandomObjects(count, seed);
    for (int i = 0; i < count; ++i) {
        SyntheticObject o = random[static_cast<size_t>(i)];
        // A point at distance d and bearing b from the centre.
        const double d = radiusDeg * std::sqrt((i + 0.5) / count) * kDeg;
        const double b = i * 2.399963229728653;  // golden angle
        const double dec0 = decDeg * kDeg, ra0 = raDeg * kDeg;
        const double dec =
            std::asin(std::sin(dec0) * std::cos(d) + std::cos(dec0) * std::sin(d) * std::cos(b));
        const double ra = ra0 + std::atan2(std::sin(b) * std::sin(d) * std::cos(dec0),
                                           std::cos(d) - std::sin(dec0) * std::sin(dec));
        o.raDeg = std::fmod(ra / kDeg + 720.0, 360.0);
        o.decDeg = dec / kDeg;
        o.name = std::to_string(objects.size());
        o.name.insert(0, 1, 'C');
        objects.push_back(o);
    }
}

class DataCatalogSetTest : public ::testing::Test {
protected:
    void SetUp() override { observer = ObserverAt(2010, 3, 20, 22); }

    std::string folder = MakeScratchFolder("datacat-set");
    CMessageRecorder messages;
    std::unique_ptr<CObserverDoc> observer;
};

// ---- Collection against a scan of every record ----

struct FieldCase {
    const char* name;
    double raDeg, decDeg, fieldDeg;
};

TEST_F(DataCatalogSetTest, CollectionMatchesAScanOfEveryRecord) {
    std::vector<SyntheticObject> objects = RandomObjects(4000, 7);
    AddCluster(objects, 0.3, 5.0, 4.0, 400, 11);      // across 0 h
    AddCluster(objects, 120.0, 88.5, 3.0, 300, 12);   // over the north pole
    AddCluster(objects, 300.0, -88.8, 3.0, 300, 13);  // over the south pole
    AddCluster(objects, 201.0, 30.0, 2.5, 300, 14);   // a narrow field
    const std::string path =
        CompileDataCatalog(SyntheticDefinition(), SyntheticLines(objects), folder, "syn.cvd");
    ASSERT_FALSE(path.empty());

    const FieldCase cases[] = {
        {"across 0 h, wide", 0.5, 5.0, 8.0},     {"north pole, wide", 40.0, 89.0, 6.0},
        {"south pole, wide", 250.0, -89.3, 6.0}, {"narrow: apparent place", 201.0, 30.0, 1.0},
        {"narrow across 0 h", 359.8, 5.0, 1.0},  {"wide: 45 degrees", 100.0, 20.0, 45.0},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDataCatalogSet set = SetOf({path});
        const CMapProjection p = ChartAt(*observer, c.raDeg, c.decDeg, c.fieldDeg);
        ASSERT_TRUE(set.CollectInField(*observer, nullptr, p, ""));
        EXPECT_FALSE(set.CollectInField(*observer, nullptr, p, "")) << "collected once per field";
        const bool wide = p.m_CoverRadius >= 5.0 * kDeg;
        EXPECT_EQ(set.WideField != 0, wide);

        // Every record, the field's rule worked out here: the place (apparent in a narrow field)
        // within the covering radius of the J2000 centre.
        const DataCatalogEntry& entry = set.Entries[0];
        CDataCatalogReader reader;
        ASSERT_TRUE(reader.Open(entry));
        std::map<int32_t, std::pair<double, double>> expected;  // offset -> plane
        reader.ReadRecords(
            0, entry.RecordCount, [&](std::span<const uint8_t>, const DataCatalogRecord& r, int32_t offset) {
                double ra = DataCatalogAngleRad(r.RA), dec = DataCatalogAngleRad(r.Dec);
                if (wide) {
                    ra = std::atan2(r.SinRA, r.CosRA);
                    dec = std::atan2(r.SinDec, r.CosDec);
                } else {
                    ApparentPlaceJ2000(*observer, nullptr, ra, dec, 1);
                }
                const double cosC = std::sin(dec) * std::sin(p.m_Dec2000) +
                                    std::cos(dec) * std::cos(p.m_Dec2000) * std::cos(ra - p.m_RA2000);
                if (cosC < std::cos(p.m_CoverRadius) || cosC < -0.09) return true;
                double x, y;
                p.SkyToPlane(ra, dec, x, y);
                expected[offset] = {x, y};
                return true;
            });
        ASSERT_GT(expected.size(), 20u) << "the field holds objects";
        ASSERT_EQ(set.Found.size(), expected.size());
        for (const DataCatalogObject& o : set.Found) {
            const auto it = expected.find(o.RecordOffset);
            ASSERT_NE(it, expected.end()) << o.Name.data();
            // The stored sines are floats: a few 1e-8 of the plane unit (radians).
            EXPECT_NEAR(o.PlaneX, it->second.first, 1e-6) << o.Name.data();
            EXPECT_NEAR(o.PlaneY, it->second.second, 1e-6) << o.Name.data();
        }
    }
}

TEST_F(DataCatalogSetTest, AFieldAcross0hReadsTheHoursAtBothEnds) {
    const std::string path = CompileNgc(folder);
    CDataCatalogSet set = SetOf({path});
    // Centred on 0 h at +52: a covering radius of 13.3 degrees.
    set.CollectInField(*observer, nullptr, ChartAt(*observer, 0.0, 52.0, 8.0), "");
    ASSERT_EQ(set.RAWraps, 1);
    EXPECT_EQ(set.HourZones[0], 1);
    EXPECT_EQ(set.HourZones[23], 1);
    EXPECT_EQ(set.HourZones[12], 0);
    // NGC 224 (0h43m, 13.0 deg away), NGC 7662 (23h26m, 11.0) and NGC 7790 (23h58m, 9.2); NGC 869
    // (2h19m) is 20.5 degrees away.
    std::set<std::string> names;
    for (const DataCatalogObject& o : set.Found)
        names.insert(o.Name.data());
    EXPECT_EQ(names, (std::set<std::string>{"NGC  224", "NGC 7662", "NGC 7790"}));
}

// ---- Names ----

TEST_F(DataCatalogSetTest, NamesPrefixFilterAndUnnamedObjects) {
    std::vector<SyntheticObject> objects(4);
    objects[0].name = "12";
    objects[1].name = "";  // found by its second name
    objects[1].name2 = "B33";
    objects[2].name = "";  // no name at all
    objects[3].name = "120";
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i].raDeg = 30.0 + 0.1 * static_cast<double>(i);
        objects[i].decDeg = 10.0;
    }
    const std::string path =
        CompileDataCatalog(SyntheticDefinition(), SyntheticLines(objects), folder, "n.cvd");
    ASSERT_FALSE(path.empty());
    CDataCatalogSet set = SetOf({path});
    const CMapProjection p = ChartAt(*observer, 30.2, 10.0, 3.0);

    // The deep-sky name filter lets through the names that begin with it, without regard to case.
    ASSERT_TRUE(set.CollectInField(*observer, nullptr, p, "syn 12"));
    std::set<std::string> filtered;
    for (const DataCatalogObject& o : set.Found)
        filtered.insert(o.Name.data());
    EXPECT_EQ(filtered, (std::set<std::string>{"SYN 12", "SYN 120"}));

    set.Invalidate();
    EXPECT_TRUE(set.Found.empty());
    ASSERT_TRUE(set.CollectInField(*observer, nullptr, p, ""));
    ASSERT_EQ(set.Found.size(), 4u);
    std::set<std::string> shown;
    for (int n = 0; n < 4; ++n) {
        std::string name;
        ASSERT_TRUE(set.GetFoundObjectName(n, name));
        shown.insert(name);
    }
    EXPECT_EQ(shown, (std::set<std::string>{"SYN 12", "ALT B33", "(Unnamed object)", "SYN 120"}));
    std::string none;
    EXPECT_FALSE(set.GetFoundObjectName(4, none));
    EXPECT_EQ(set.GetFoundObjectType(4), 9999);

    // Finds ignore blanks and case; the second name field answers for a blank first one.
    int type = 0;
    std::string found;
    ASSERT_TRUE(set.FindObject("alt b 33", type, found));
    EXPECT_EQ(found, "ALT B33");
    EXPECT_EQ(type, 1) << "the record's own type (Gx)";
    EXPECT_FALSE(set.FindObject("(Unnamed object)", type, found));
    EXPECT_FALSE(set.FindObject("", type, found)) << "a record without a name is never found";
}

TEST_F(DataCatalogSetTest, FindsFollowTypes) {
    const std::string path = CompileNgc(folder);
    CDataCatalogSet set = SetOf({path});

    // A catalogue with type rules answers with the record's type.
    int type = 0;
    std::string found;
    ASSERT_TRUE(set.FindObject("ngc224", type, found));
    EXPECT_EQ(found, "NGC  224");
    EXPECT_EQ(type, 1);
    // Whatever was asked for, the answer is the record's own type, with which its place is then
    // found.
    type = 3;
    ASSERT_TRUE(set.FindObject("NGC 224", type, found));
    EXPECT_EQ(type, 1);

    double ra = 0, dec = 0;
    int catalog = -1;
    int32_t offset = -1;
    EXPECT_FALSE(set.FindObjectPosition("NGC 224", 3, *observer, nullptr, ra, dec, catalog, offset, 1));
    ASSERT_TRUE(set.FindObjectPosition("NGC 224", 1, *observer, nullptr, ra, dec, catalog, offset, 1));
    EXPECT_EQ(catalog, 0);
    EXPECT_EQ(offset, set.Entries[0].FirstRecordOffset);
    EXPECT_NEAR(ra, kNgcExpected[0].raDeg * kDeg, 1e-6);
    EXPECT_NEAR(dec, kNgcExpected[0].decDeg * kDeg, 1e-6);
    // Corrected: the apparent place of the observer's date, as MeanToApparent gives it.
    double apparentRA = kNgcExpected[0].raDeg * kDeg, apparentDec = kNgcExpected[0].decDeg * kDeg;
    MeanToApparent(*observer, nullptr, apparentRA, apparentDec, 0);
    ASSERT_TRUE(set.FindObjectPosition("NGC 224", 0, *observer, nullptr, ra, dec, catalog, offset, 0));
    EXPECT_NEAR(ra, apparentRA, 1e-6);
    EXPECT_NEAR(dec, apparentDec, 1e-6);

    int16_t magnitude = 0, positionAngle = 0;
    int32_t major = 0, minor = 0;
    ASSERT_TRUE(set.FindObjectDetails("NGC 7000", 0, *observer, nullptr, ra, dec, magnitude, major, minor,
                                      positionAngle, catalog, offset, 1));
    EXPECT_EQ(magnitude, 9999);
    EXPECT_EQ(major, 7200);
    EXPECT_EQ(positionAngle, -1);

    // A catalogue of one type (no rules) is passed over when another type is asked for.
    CatalogDefinition single = NgcDefinition();
    single.TypeMode = 0;
    single.DefaultObjectType = 6;
    std::vector<std::string> lines(kNgcLines, kNgcLines + kNgcCount);
    CDataCatalogSet plain = SetOf({CompileDataCatalog(single, lines, folder, "plain.cvd")});
    type = 1;
    EXPECT_FALSE(plain.FindObject("NGC 224", type, found));
    type = 6;
    EXPECT_TRUE(plain.FindObject("NGC 224", type, found));
    type = 0;
    ASSERT_TRUE(plain.FindObject("NGC 224", type, found));
    EXPECT_EQ(type, 6);
}

// ---- The information window's record ----

TEST_F(DataCatalogSetTest, ObjectRecordAndSurfaceBrightness) {
    std::vector<SyntheticObject> objects(3);
    // A galaxy of 10.00 mag and 120" x 60": 120 x 60 x pi / 14400 = 1.5708 square arcminutes, and
    // 10.00 + 2.5 log10(1.5708) = 10.49 (by hand).
    objects[0] = {"G1", "", 40.0, 20.0, 1000, 120, 60, 30, "Gx"};
    // Round (no minor size): 120 x 120 x pi / 14400 = 3.1416; 10.00 + 1.24 = 11.24.
    objects[1] = {"G2", "", 40.1, 20.0, 1000, 120, 0, -1, "Gx"};
    objects[2] = {"N1", "", 40.2, 20.0, 1000, 120, 60, -1, "Nb"};  // not a galaxy
    const std::string path =
        CompileDataCatalog(SyntheticDefinition(), SyntheticLines(objects), folder, "i.cvd");
    CDataCatalogSet set = SetOf({path});
    ASSERT_TRUE(set.CollectInField(*observer, nullptr, ChartAt(*observer, 40.1, 20.0, 2.0), ""));
    ASSERT_EQ(set.Found.size(), 3u);
    const int16_t expected[] = {1049, 1124, 9999};
    for (int n = 0; n < 3; ++n) {
        DataCatalogObjectInfo info;
        ASSERT_TRUE(set.GetObjectInfo(n, *observer, nullptr, info));
        EXPECT_EQ(info.SurfaceBrightness, expected[n]) << info.Name;
        EXPECT_EQ(info.Catalog, &set.Entries[0]);
        EXPECT_EQ(static_cast<int>(info.Record.size()), set.Entries[0].RecordSize);
    }
    DataCatalogObjectInfo info;
    ASSERT_TRUE(set.GetObjectInfo(0, *observer, nullptr, info));
    EXPECT_EQ(info.Name, "SYN G1");
    EXPECT_EQ(info.PositionAngle, 30);
    EXPECT_NEAR(info.RA2000, 40.0 * kDeg, 1e-6);
    EXPECT_EQ(info.Constellation, ConstellationFromPosition(40.0, 20.0, 2451545.0));
    double ra = info.RA2000, dec = info.Dec2000;
    MeanToApparent(*observer, nullptr, ra, dec, 0);
    EXPECT_DOUBLE_EQ(info.RAApparent, ra);
    EXPECT_FALSE(info.DateTimeText.empty());

    // The same record by catalogue and offset (a search result).
    DataCatalogObjectInfo at;
    ASSERT_TRUE(set.GetObjectInfoAt(0, set.Found[0].RecordOffset, *observer, nullptr, at));
    EXPECT_EQ(at.Name, "SYN G1");
    EXPECT_FALSE(set.GetObjectInfoAt(0, 1 << 30, *observer, nullptr, at)) << "an offset past the file";
    EXPECT_FALSE(set.GetObjectInfo(3, *observer, nullptr, at));

    // The telescope's target: the apparent place of date and the name.
    std::string name;
    ASSERT_TRUE(set.GetSlewTarget(0, *observer, nullptr, ra, dec, name));
    EXPECT_DOUBLE_EQ(ra, info.RAApparent);
    EXPECT_EQ(name, "SYN G1");
}

// ---- Advanced search ----

struct SearchCase {
    const char* name;
    DeepSkySearchCriteria criteria;
    double latitude;
    std::set<std::string> expected;
};

TEST_F(DataCatalogSetTest, SearchCriteria) {
    // A 10 deg, +20, 5.0 mag, 600"x300" galaxy; B 350, -40, no magnitude, 120" open cluster;
    // C 5, +60, 12.0 mag star without size; D 180, -80, 9.0, 30" nebula; E 15.5, 0, 7.5 galaxy.
    std::vector<SyntheticObject> objects = {
        {"A", "", 10.0, 20.0, 500, 600, 300, 10, "Gx"}, {"B", "", 350.0, -40.0, 9999, 120, 0, -1, "OC"},
        {"C", "", 5.0, 60.0, 1200, 0, 0, -1, "St"},     {"D", "", 180.0, -80.0, 900, 30, 0, -1, "Nb"},
        {"E", "", 15.5, 0.0, 750, 0, 0, -1, "Gx"},
    };
    const std::string path =
        CompileDataCatalog(SyntheticDefinition(), SyntheticLines(objects), folder, "s.cvd");
    CDataCatalogSet set = SetOf({path});
    const int octans = ConstellationFromPosition(180.0, -80.0, 2451545.0);

    auto criteria = [](auto change) {
        DeepSkySearchCriteria c;
        change(c);
        return c;
    };
    const std::vector<SearchCase> cases = {
        {"everything", criteria([](auto&) {}), 50, {"A", "B", "C", "D", "E"}},
        {"galaxies", criteria([](auto& c) { c.TypeMask = 1u << 1; }), 50, {"A", "E"}},
        {"brighter than 8.00",
         criteria([](auto& c) {
             c.MagnitudeMode = 1;
             c.MagBrighterThan = 800;
         }),
         50,
         {"A", "E"}},
        {"brighter than 8.00 or no magnitude",
         criteria([](auto& c) {
             c.MagnitudeMode = 1;
             c.MagBrighterThan = 800;
             c.IncludeNoMagnitude = 1;
         }),
         50,
         {"A", "B", "E"}},
        {"magnitudes 7.00 to 10.00",
         criteria([](auto& c) {
             c.MagnitudeMode = 2;
             c.MagLower = 700;
             c.MagUpper = 1000;
         }),
         50,
         {"D", "E"}},
        {"fainter than 9.00",
         criteria([](auto& c) {
             c.MagnitudeMode = 3;
             c.MagFainterThan = 900;
         }),
         50,
         {"C", "D"}},
        {"larger than 5'",
         criteria([](auto& c) {
             c.SizeMode = 1;
             c.SizeLargerThan = 5;
         }),
         50,
         {"A"}},
        {"larger than 5' or no size",
         criteria([](auto& c) {
             c.SizeMode = 1;
             c.SizeLargerThan = 5;
             c.IncludeNoSize = 1;
         }),
         50,
         {"A", "C", "E"}},
        {"smaller than 2'",
         criteria([](auto& c) {
             c.SizeMode = 3;
             c.SizeSmallerThan = 2;
         }),
         50,
         {"B", "D"}},
        {"in Octans",
         criteria([octans](auto& c) {
             c.ConstellationFilter = 1;
             c.Constellations[static_cast<size_t>(octans)] = 1;
         }),
         50,
         {"D"}},
        {"culminating above 30 deg at 50 N",
         criteria([](auto& c) {
             c.PositionMode = 1;
             c.MinAltitude = 300;
         }),
         50,
         {"A", "C", "E"}},
        {"culminating above 20 deg at 30 S",
         criteria([](auto& c) {
             c.PositionMode = 1;
             c.MinAltitude = 200;
         }),
         -30,
         {"A", "B", "D", "E"}},
        {"declinations -50 to +30",
         criteria([](auto& c) {
             c.PositionMode = 2;
             c.DecFrom = -50;
             c.DecTo = 30;
         }),
         50,
         {"A", "B", "E"}},
        {"RA 23h to 1h",
         criteria([](auto& c) {
             c.PositionMode = 3;
             c.RAFrom = 23 * 60;
             c.RATo = 60;
         }),
         50,
         {"A", "B", "C"}},
        {"RA 23h to 1h and declinations 0 to 90",
         criteria([](auto& c) {
             c.PositionMode = 4;
             c.RAFrom = 23 * 60;
             c.RATo = 60;
             c.DecFrom = 0;
             c.DecTo = 90;
         }),
         50,
         {"A", "C"}},
        {"within 6 deg of 0h40m +25",
         criteria([](auto& c) {
             c.PositionMode = 5;
             c.RAFrom = 40;
             c.DecFrom = 25;
             c.Radius = 60;
         }),
         50,
         {"A"}},
        {"names",
         criteria([](auto& c) {
             c.NameFilterOn = 1;
             c.NameList = "syn a;;SYN D,";
         }),
         50,
         {"A", "D"}},
    };
    // The observer at the start of 2000: precession to the date moves nothing across a limit.
    std::unique_ptr<CObserverDoc> j2000 = ObserverAt(2000, 1, 1, 12);
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        j2000->SetLatitude(c.latitude);
        std::vector<SearchResultEntry> results;
        set.Search(c.criteria, results, *j2000);
        EXPECT_TRUE(results.empty()) << "the catalogue is not switched on for searching";
        set.Entries[0].IncludeInSearch = 1;
        set.Search(c.criteria, results, *j2000);
        set.Entries[0].IncludeInSearch = 0;
        std::set<std::string> names;
        for (const SearchResultEntry& r : results)
            names.insert(r.Name.substr(4));  // "SYN x"
        EXPECT_EQ(names, c.expected);
    }

    // A catalogue of one type that is not wanted is passed over whole.
    CatalogDefinition nebulae = SyntheticDefinition();
    nebulae.TypeMode = 0;
    nebulae.DefaultObjectType = 6;
    CDataCatalogSet plain = SetOf({CompileDataCatalog(nebulae, SyntheticLines(objects), folder, "p.cvd")});
    plain.Entries[0].IncludeInSearch = 1;
    std::vector<SearchResultEntry> results;
    plain.Search(criteria([](auto& c) { c.TypeMask = 1u << 1; }), results, *j2000);
    EXPECT_TRUE(results.empty());
    plain.Search(criteria([](auto& c) { c.TypeMask = 1u << 6; }), results, *j2000);
    EXPECT_EQ(results.size(), 5u);

    // The search page's rows: one per catalogue, taken back from the front.
    std::vector<CatalogSearchSelection> rows = {{"deep sky", 1}};
    set.GetSearchSelection(rows);
    ASSERT_EQ(rows.size(), 2u);
    rows.erase(rows.begin());
    rows[0].Include = 1;
    rows.push_back({"after", 0});
    set.SetSearchSelection(rows);
    EXPECT_EQ(set.Entries[0].IncludeInSearch, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "after");
}

// ---- Levels ----

TEST_F(DataCatalogSetTest, LevelsSwitchCatalogues) {
    const std::string ngc = CompileNgc(folder);
    std::vector<CatalogListEntry> list = {
        {"Ranged", "", ngc, 2, 5}, {"Manual", "", ngc, -1, -1}, {"Gone", "", folder + "/missing.cvd", 0, 9}};
    CDataCatalogSet set(list);
    EXPECT_EQ(set.Entries[0].Loaded, 1);
    EXPECT_EQ(set.Entries[2].Loaded, 0) << "a file that is not there loads nothing";
    set.Entries[1].Active = 1;
    for (const auto& [level, ranged] : {std::pair{1, 0}, std::pair{2, 1}, std::pair{5, 1}, std::pair{6, 0}}) {
        set.SetLevel(level);
        EXPECT_EQ(set.Entries[0].Active, ranged) << level;
        EXPECT_EQ(set.Entries[1].Active, 1) << "-1/-1 keeps the switch the user gave it";
    }

    std::vector<CatalogLevelRow> rows;
    set.GetLevelList(rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Name, "Ranged");
    EXPECT_EQ(rows[0].LevelLow, 2);
    EXPECT_EQ(rows[0].Enabled, 0);
    EXPECT_EQ(rows[1].Enabled, 1);
    EXPECT_EQ(rows[2].Kind, 0);

    // A catalogue switched on later is read at the next collection; the others keep theirs.
    const CMapProjection p = ChartAt(*observer, 10.0, 45.0, 40.0);
    set.SetLevel(9);
    ASSERT_TRUE(set.CollectInField(*observer, nullptr, p, ""));
    const size_t manualOnly = set.Found.size();
    ASSERT_GT(manualOnly, 0u);
    EXPECT_FALSE(set.CollectInField(*observer, nullptr, p, "")) << "the missing catalogue reads nothing";
    set.SetLevel(3);
    EXPECT_TRUE(set.CollectInField(*observer, nullptr, p, ""));
    EXPECT_EQ(set.Found.size(), 2 * manualOnly);
    EXPECT_TRUE(std::all_of(set.Found.begin(), set.Found.begin() + static_cast<ptrdiff_t>(manualOnly),
                            [](const DataCatalogObject& o) { return o.Catalog == 1; }));
}

}  // namespace
