// The information record of a deep-sky object: names, details from the catalogues under their own
// source bits, the place for the observer and rise, transit and set from the observer library.

#include "AstroHelpers.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyDisplayItem.h"
#include "DeepSkyTestData.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "StarFileAccess.h"
#include "TestAngles.h"

#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

constexpr double kExact = 0.0;              // the same computation on both sides
constexpr double kTwoSeconds = 2.0 / 3600;  // hours: the rise/set iteration and the clock's whole seconds
constexpr double kSiderealSlack = 0.01;     // hours of sidereal time, 36 s
// The semi-diurnal arc above ignores the object's motion of date and the day's change of
// sidereal time within the arc: about a minute.
constexpr double kSemiArcSlack = 0.02;
constexpr double kSolarPerSidereal = 0.9972695663;            // Meeus ch. 12
constexpr double kSiderealDayHours = 24 * kSolarPerSidereal;  // 23h 56m 4s

class ObjectInfoTest : public DeepSkyDataTest {
protected:
    void SetUp() override {
        DeepSkyDataTest::SetUp();
        AppProfile().DeleteSection(kDeepSkySection);
        std::string prefixes;
        GetDataFileName(kCatalogPrefixFile, prefixes);
        std::filesystem::remove(prefixes);

        DeepSkyObjectSource andromeda =
            MakeDeepSkyObject(10.6847, 41.2689, {"NGC 224", "M 31", "UGC 454"}, 1, 340);
        andromeda.MajorSize = 11400;
        andromeda.MinorSize = 3720;
        andromeda.PositionAngle = 35;
        andromeda.SurfaceBrightness = 1350;
        andromeda.PopularName = "Andromeda Galaxy";
        andromeda.Sources = kSourceNgcIc | kSourceSac | kSourcePgc;
        m_Andromeda = m_Writer.Add(andromeda);

        DeepSkyObjectSource dumbbell = MakeDeepSkyObject(299.9016, 22.7212, {"NGC 6853", "M 27"}, 5, 740);
        dumbbell.Sources = kSourcePlanetaryNebulae;  // not the globular-cluster bit
        m_Dumbbell = m_Writer.Add(dumbbell);

        m_Plain = m_Writer.Add(MakeDeepSkyObject(100, -20, {"ESO 100-1"}, 3, 900));

        std::vector<std::string> many;
        for (int i = 0; i < 30; ++i)
            many.push_back("Name " + std::to_string(i));
        m_Many = m_Writer.Add(MakeDeepSkyObject(120, 10, many, 1, 1200));
        WriteDatabase(m_Writer);

        // Detail records for the database records; the globular-cluster catalogue lists the
        // planetary nebula too, but its source bit is clear.
        NgcIcRecord ngc;
        ngc.NameCount = 1;
        ngc.Names[0] = "NGC 224";
        SacRecord sac;
        sac.Notes = "Andromeda";
        HarrisRecord harris;
        harris.Id = "Not me";
        PnRecord pn;
        pn.Discoverer = "Messier";
        LedaRecord leda;
        leda.RA = 1;
        ASSERT_TRUE(WriteNgcIcCatalog(m_Root, {{Record(m_Andromeda), ngc}}));
        ASSERT_TRUE(WriteSacCatalog(m_Root, {{Record(m_Andromeda), sac}}));
        ASSERT_TRUE(WriteHarrisCatalog(m_Root, {{Record(m_Dumbbell), harris}}));
        ASSERT_TRUE(WritePnCatalog(m_Root, {{Record(m_Dumbbell), pn}}));
        ASSERT_TRUE(WriteLedaCatalog(
            m_Root, {LedaCatalogEntry{Record(m_Andromeda), leda, {"PGC 2557", "MCG 7-2-16"}}}));

        // Greenwich-like place, an October evening.
        m_Doc.SetLatitude(51.5);
        m_Doc.SetLongitude(0.0);
        m_Doc.SetTimeDifference(0);
        m_Doc.SetDST(0);
        m_Doc.SetTime(0, 0, 22, 15, 10, 2024);
    }
    int32_t Record(int index) const { return m_Writer.RecordNumber(index); }

    CDeepSkyDatabaseWriter m_Writer;
    CObserverDoc m_Doc;
    int m_Andromeda = 0, m_Dumbbell = 0, m_Plain = 0, m_Many = 0;
};

TEST_F(ObjectInfoTest, RecordNamesDetailsAndPlace) {
    CDeepSkyCatalog catalog;
    DeepSkyObjectInfo info;
    ASSERT_TRUE(catalog.GetObjectInfo(Record(m_Andromeda), m_Doc, nullptr, info));
    EXPECT_EQ(info.Name, "NGC 224");
    EXPECT_EQ(info.PopularName, "Andromeda Galaxy");
    EXPECT_EQ(info.Names, (std::vector<std::string>{"NGC 224", "M 31", "UGC 454"}));
    EXPECT_EQ(info.Type, 1);
    EXPECT_EQ(info.Magnitude, 340);
    EXPECT_EQ(info.SurfaceBrightness, 9999) << "whatever the record's own surface brightness";
    EXPECT_EQ(info.Record.SurfaceBrightness, 1350);
    EXPECT_EQ(info.MajorSize, 11400);
    EXPECT_EQ(info.MinorSize, 3720);
    EXPECT_EQ(info.PositionAngle, 35);
    EXPECT_EQ(info.Constellation, 0) << "Andromeda";
    EXPECT_EQ(info.HasNgcIc, 1);
    EXPECT_EQ(info.NgcIc.Names[0], "NGC 224");
    EXPECT_EQ(info.HasSac, 1);
    EXPECT_EQ(info.Sac.Notes, "Andromeda");
    EXPECT_EQ(info.HasLeda, 1);
    EXPECT_EQ(info.LedaNames, (std::vector<std::string>{"PGC 2557", "MCG 7-2-16"}));
    EXPECT_EQ(info.HasHarris, 0);
    EXPECT_EQ(info.HasPn, 0);

    // The J2000 place, its apparent place, altitude and azimuth through the chart's helpers.
    EXPECT_DOUBLE_EQ(info.RA2000, ToDeepSkyUnits(10.6847) / 360000.0 * kDeg);
    EXPECT_DOUBLE_EQ(info.Dec2000, ToDeepSkyUnits(41.2689) / 360000.0 * kDeg);
    double ra = info.RA2000, dec = info.Dec2000;
    MeanToApparent(m_Doc, nullptr, ra, dec, 0);
    EXPECT_NEAR(info.RAApparent, ra, kExact);
    EXPECT_NEAR(info.DecApparent, dec, kExact);
    double alt, az;
    RADecToAltAz(m_Doc, ra, dec, alt, az);
    EXPECT_NEAR(info.Altitude, alt, kExact);
    EXPECT_NEAR(info.Azimuth, az, kExact);
    EXPECT_DOUBLE_EQ(info.JulianDate, m_Doc.JulianDate());
    // M 31 at 51.5 N never sets (declination 41.3 > 90 - 51.5): rise and set -999, and the
    // transit of the local day.
    EXPECT_EQ(info.Rise, -999);
    EXPECT_EQ(info.Set, -999);
    EXPECT_GT(info.Transit, 0);
}

TEST_F(ObjectInfoTest, RiseTransitSetAgainstTheObserverLibrary) {
    CDeepSkyCatalog catalog;
    DeepSkyObjectInfo info;
    ASSERT_TRUE(catalog.GetObjectInfo(Record(m_Dumbbell), m_Doc, nullptr, info));
    // The observer library's own answer for the apparent place.
    double rise, set, transit;
    m_Doc.RiseSetTransit(info.RAApparent, info.DecApparent, rise, set, transit);
    EXPECT_NEAR(info.Rise, rise, kExact);
    EXPECT_NEAR(info.Transit, transit, kExact);
    EXPECT_NEAR(info.Set, set, kExact);

    // M 27 (declination +22.7) rises and sets at 51.5 N, about 7.8 hours either side of its
    // transit (cos H0 = (sin(-0.5667) - sin(phi) sin(dec)) / (cos(phi) cos(dec)), Meeus ch. 15;
    // in sidereal hours, so a little less in solar time). Every event is the one of the local
    // day: one that falls outside [0, 24) belongs to the transit a sidereal day away.
    ASSERT_GT(info.Rise, -100);
    ASSERT_GT(info.Set, -100);
    const double phi = 51.5 * kDeg, h0 = -0.5667 * kDeg;
    const double cosH0 = (std::sin(h0) - std::sin(phi) * std::sin(info.DecApparent)) /
                         (std::cos(phi) * std::cos(info.DecApparent));
    const double semiArcSolar = std::acos(cosH0) / kDeg / 15 * kSolarPerSidereal;
    auto intoDay = [](double hours) {
        while (hours < 0)
            hours += kSiderealDayHours;
        while (hours >= 24)
            hours -= kSiderealDayHours;
        return hours;
    };
    EXPECT_NEAR(info.Rise, intoDay(info.Transit - semiArcSolar), kSemiArcSlack);
    EXPECT_NEAR(info.Set, intoDay(info.Transit + semiArcSolar), kSemiArcSlack);

    // At the transit, the local apparent sidereal time equals the object's right ascension.
    const double t =
        info.Transit < 0 ? info.Transit + 24 : (info.Transit >= 24 ? info.Transit - 24 : info.Transit);
    CObserverDoc atTransit = m_Doc;
    const int seconds = static_cast<int>(std::lround(t * 3600));
    atTransit.SetTime(seconds % 60, seconds / 60 % 60, seconds / 3600, 15, 10, 2024);
    const double hourAngle = std::remainder(atTransit.LAST() - info.RAApparent / kDeg / 15, 24.0);
    EXPECT_NEAR(hourAngle, 0.0, kSiderealSlack + kTwoSeconds);
}

TEST_F(ObjectInfoTest, EachCatalogueUnderItsOwnBit) {
    CDeepSkyCatalog catalog;
    DeepSkyObjectInfo info;
    ASSERT_TRUE(catalog.GetObjectInfo(Record(m_Dumbbell), m_Doc, nullptr, info));
    EXPECT_EQ(info.HasPn, 1);
    EXPECT_EQ(info.Pn.Discoverer, "Messier");
    EXPECT_EQ(info.HasHarris, 0) << "listed in the globular-cluster catalogue, bit clear";
    EXPECT_EQ(info.HasNgcIc + info.HasSac + info.HasLeda, 0);
    EXPECT_TRUE(info.LedaNames.empty());

    // Sources 0: every flag 0, the general fields filled; the flags of an earlier object are
    // cleared.
    ASSERT_TRUE(catalog.GetObjectInfo(Record(m_Andromeda), m_Doc, nullptr, info));
    ASSERT_TRUE(catalog.GetObjectInfo(Record(m_Plain), m_Doc, nullptr, info));
    EXPECT_EQ(info.HasNgcIc + info.HasSac + info.HasLeda + info.HasHarris + info.HasPn, 0);
    EXPECT_EQ(info.Name, "ESO 100-1");
    EXPECT_EQ(info.PopularName, "");
    EXPECT_EQ(info.Type, 3);
    EXPECT_EQ(info.Magnitude, 900);

    // More names than the record's 26 slots.
    ASSERT_TRUE(catalog.GetObjectInfo(Record(m_Many), m_Doc, nullptr, info));
    EXPECT_EQ(info.Names.size(), 26u);
    EXPECT_EQ(info.Names.back(), "Name 25");

    // A record outside the database.
    EXPECT_FALSE(catalog.GetObjectInfo(99, m_Doc, nullptr, info));
}

TEST_F(ObjectInfoTest, GalaxyWithoutNamesAndMissingPgcFiles) {
    LedaRecord leda;
    ASSERT_TRUE(WriteLedaCatalog(m_Root, {LedaCatalogEntry{Record(m_Andromeda), leda, {}}}));
    CDeepSkyCatalog catalog;
    DeepSkyObjectInfo info;
    ASSERT_TRUE(catalog.GetObjectInfo(Record(m_Andromeda), m_Doc, nullptr, info));
    EXPECT_EQ(info.HasLeda, 1);
    EXPECT_TRUE(info.LedaNames.empty());

    // leda.dat cannot be read: no PGC section, and the names are not touched.
    std::filesystem::remove(m_Root + "/DeepSky/LEDA/leda.dat");
    starfiles::ReleaseMappedDataFiles();  // the file kept mapped for the run is let go
    info.LedaNames = {"kept"};
    ASSERT_TRUE(catalog.GetObjectInfo(Record(m_Andromeda), m_Doc, nullptr, info));
    EXPECT_EQ(info.HasLeda, 0);
    EXPECT_EQ(info.LedaNames, std::vector<std::string>{"kept"});
    EXPECT_EQ(info.HasNgcIc, 1) << "the other catalogues are still read";
}

TEST_F(ObjectInfoTest, ChartObjectTakesItsDesignation) {
    // The object as the chart shows it: named by the prefixes, not by its first name.
    CDeepSkyCatalog catalog;
    catalog.m_Prefixes = {"M"};
    VisibleDeepSkyObject shown;
    shown.Designation = "M 31";
    shown.Record = Record(m_Andromeda);
    shown.Magnitude = 340;
    shown.MajorSize = 11400;
    shown.MinorSize = 3720;
    shown.PositionAngle = 35;
    catalog.m_Objects = {shown};

    DeepSkyObjectInfo fromChart, byRecord;
    ASSERT_TRUE(catalog.GetVisibleObjectInfo(0, m_Doc, nullptr, fromChart));
    ASSERT_TRUE(catalog.GetObjectInfo(Record(m_Andromeda), m_Doc, nullptr, byRecord));
    EXPECT_EQ(fromChart.Name, "M 31");
    EXPECT_EQ(byRecord.Name, "NGC 224");
    EXPECT_EQ(fromChart.HasLeda, 1);
    EXPECT_EQ(fromChart.LedaNames, byRecord.LedaNames);
    EXPECT_EQ(fromChart.RAApparent, byRecord.RAApparent);
    EXPECT_EQ(fromChart.Rise, byRecord.Rise);
    EXPECT_FALSE(catalog.GetVisibleObjectInfo(1, m_Doc, nullptr, fromChart));
    EXPECT_FALSE(catalog.GetVisibleObjectInfo(-1, m_Doc, nullptr, fromChart));
}

TEST_F(DeepSkyDataTest, VisibleObjectsBeyondSixteenBitsKeepTheirIndex) {
    // 33000 objects in one field: entries above 32767 must still name their own object.
    constexpr int kCount = 33000;
    CDeepSkyDatabaseWriter writer;
    for (int i = 0; i < kCount; ++i) {
        std::string name = "X";
        name += std::to_string(i);
        writer.Add(MakeDeepSkyObject(180.0 + (i % 200) * 0.02, 30.0 + (i / 200) * 0.02, {name}, 1));
    }
    WriteDatabase(writer);
    CObserverDoc doc;
    CMapProjection p(1, kDeg * 182, kDeg * 31.6, 5);
    p.m_RA2000 = 182 * kDeg;
    p.m_Dec2000 = 31.6 * kDeg;
    p.m_CoverRadius = 5 * kDeg;  // wide: the mean places
    CDeepSkyCatalog catalog;
    catalog.m_Active = 1;
    ASSERT_TRUE(catalog.Collect(doc, p, nullptr));
    ASSERT_EQ(catalog.m_Objects.size(), static_cast<size_t>(kCount));

    DeepSkyDisplayItem item;
    item.Entry = kCount - 1;
    ASSERT_GT(item.Entry, 32767);
    DeepSkyObjectInfo info;
    ASSERT_TRUE(catalog.GetVisibleObjectInfo(item.Entry, doc, nullptr, info));
    EXPECT_EQ(info.Name, catalog.m_Objects.back().Designation);
    EXPECT_EQ(info.Record.RA, catalog.m_Objects.back().RA);
}

}  // namespace
