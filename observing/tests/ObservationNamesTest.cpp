// The observation editor's name lookup over a chart's resolver: a deep-sky object, a star and a
// planet by name, each with its type, apparent place, magnitude, altitude and azimuth; a name
// nothing knows, and a type that filters the catalogue objects. The target list's names over the
// same resolver, taken as the search box takes them. Places are checked against ERFA:
// the catalogue's J2000 place through the IAU 2006/2000A precession-nutation matrix, and the
// horizon through eraHd2ae at the observer's sidereal time.
#include "AsteroidCatalog.h"
#include "CometCatalog.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyDatabaseWriter.h"
#include "DeepSkyReader.h"
#include "ObjectResolver.h"
#include "ObservationNames.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "QuickCatalog.h"
#include "SolarSystem.h"
#include "StarChartFixture.h"
#include "StarDetailWriters.h"
#include "TargetNames.h"
#include "TestAngles.h"
#include "TestEnvironment.h"
#include "Tycho2Writer.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace {

// Annual aberration (20.5") is what the apparent place has beyond precession and nutation.
constexpr double kPlaceToleranceDeg = 0.01;
constexpr double kAzimuthToleranceDeg = 1e-6;
// Refraction lifts an object 11 degrees up by about 5'.
constexpr double kAltitudeToleranceDeg = 0.1;

class ObservationNamesTest : public StarChartTest {
protected:
    void SetUp() override {
        StarChartTest::SetUp();
        RegisterSolarSystemStrings();
        std::filesystem::create_directory_symlink(SourceRoot() + "/data/root/Data", m_root + "/Data");

        // Betelgeuse, with its Hipparcos magnitude 0.42.
        std::vector<SkyStar> stars(1);
        stars[0] = {88.79, 7.41, 50};
        stars[0].flags = Tycho2FlagProperName | Tycho2FlagHipparcos;
        const WrittenSky sky = WriteSky(m_root, stars);
        std::string e;
        ASSERT_TRUE(WriteStarNames(m_root, {{sky.ids[0], "Betelgeuse"}}, &e)) << e;
        ASSERT_TRUE(WriteStarLabels(m_root, {}, &e)) << e;
        ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Hip, {{sky.ids[0], 27989}}, &e)) << e;
        HipparcosRecord hip;
        hip.Hip = 27989;
        hip.VMagnitude = 42;
        ASSERT_TRUE(WriteHipparcosFiles(m_root, {hip}, &e)) << e;

        // The Orion Nebula, magnitude 4.00.
        FreeDeepSkyTables();
        AppProfile().DeleteSection(kDeepSkySection);
        CDeepSkyDatabaseWriter writer;
        writer.Add(MakeDeepSkyObject(83.82, -5.39, {"NGC 1976", "M 42"}, 6, 400));
        ASSERT_TRUE(writer.Write(m_root, &e)) << e;
        FreeDeepSkyTables();

        // 10 August 2022, 4h UT, at 50 N 0 E: Orion rises in the east.
        observer = ObserverAt(2022, 8, 10, 4);
        solar = std::make_unique<CSolarSystem>();
        solar->ComputeAll(*observer);
    }
    void TearDown() override {
        FreeDeepSkyTables();
        StarChartTest::TearDown();
    }

    bool LookUp(const std::string& name, int type, ObservedObject& found) {
        const CObjectResolver resolver(*observer, *solar, deepSky, dataCatalogs, quickCatalog, asteroids,
                                       comets);
        return LookUpObservedObject(resolver, *observer, name, type, found);
    }

    // The J2000 place carried to the observer's date by ERFA's precession-nutation, degrees.
    void OfDate(double raDeg, double decDeg, double& ra, double& dec) const {
        double matrix[3][3], p[3], q[3];
        eraPnm06a(ERFA_DJ00, observer->JulianDateTDT() - ERFA_DJ00, matrix);
        eraS2c(raDeg * kDeg, decDeg * kDeg, p);
        eraRxp(matrix, p, q);
        eraC2s(q, &ra, &dec);
        ra = eraAnp(ra) / kDeg;
        dec /= kDeg;
    }

    std::unique_ptr<CObserverDoc> observer;
    std::unique_ptr<CSolarSystem> solar;
    CDeepSkyCatalog deepSky;
    CDataCatalogSet dataCatalogs;
    CQuickCatalog quickCatalog;
    CAsteroidCatalog asteroids;
    CCometCatalog comets;
};

TEST_F(ObservationNamesTest, AKnownNameGivesItsTypePlaceMagnitudeAndHorizon) {
    struct Case {
        const char* name;
        int type;       // asked for
        int foundType;  // given back
        double raJ2000Deg, decJ2000Deg;
        int magnitude;  // hundredths
    } const cases[] = {
        {"M 42", 0, 6, 83.82, -5.39, 400},
        {"m 42", 9999, 6, 83.82, -5.39, 400},  // 9999 is any type
        {"Betelgeuse", 0, 8, 88.79, 7.41, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObservedObject found;
        ASSERT_TRUE(LookUp(c.name, c.type, found));
        EXPECT_EQ(found.type, c.foundType);
        EXPECT_EQ(found.magnitude, c.magnitude);
        ASSERT_TRUE(found.placed);
        double ra = 0, dec = 0;
        OfDate(c.raJ2000Deg, c.decJ2000Deg, ra, dec);
        EXPECT_NEAR(found.ra / kDeg, ra, kPlaceToleranceDeg);
        EXPECT_NEAR(found.dec / kDeg, dec, kPlaceToleranceDeg);
        double az = 0, alt = 0;
        // The local apparent sidereal time is kept in hours.
        eraHd2ae(observer->LAST() * 15 * kDeg - found.ra, found.dec, observer->LatitudeRad(), &az, &alt);
        EXPECT_NEAR(found.azimuth / kDeg, az / kDeg, kAzimuthToleranceDeg);
        EXPECT_NEAR(found.altitude / kDeg, alt / kDeg, kAltitudeToleranceDeg);
        EXPECT_GT(found.altitude, 0);  // risen
    }

    // A planet: its own place and magnitude from the solar system.
    ObservedObject mars;
    ASSERT_TRUE(LookUp("Mars", 0, mars));
    EXPECT_EQ(mars.type, 100);
    EXPECT_TRUE(mars.placed);
    EXPECT_NE(mars.magnitude, 9999);
}

TEST_F(ObservationNamesTest, AnUnknownNameOrAnotherTypeFindsNothing) {
    for (const auto& [name, type] : {std::pair{"Nowhere 1", 0}, std::pair{"M 42", 1}, std::pair{"", 0}}) {
        SCOPED_TRACE(name);
        ObservedObject found;
        found.type = -7;
        EXPECT_FALSE(LookUp(name, type, found));
        EXPECT_EQ(found.type, -7);  // left as it was
    }
}

// A target's name of unknown type (9999 or 0) is what the search box finds first, with that
// object's type and the place the search box goes to (checked against ERFA); a known type is
// looked up as that type. A constellation, which the search box centres on, is no target.
TEST_F(ObservationNamesTest, ATargetNameIsTakenAsTheSearchBoxTakesIt) {
    const CObjectResolver resolver(*observer, *solar, deepSky, dataCatalogs, quickCatalog, asteroids, comets);
    struct Case {
        const char* name;
        int type;       // as the list holds it
        int foundType;  // given back; -1: not found
        double raJ2000Deg, decJ2000Deg;
    } const cases[] = {
        {"Betelgeuse", 9999, 8, 88.79, 7.41},  // a star by its proper name
        {"M 42", 9999, 6, 83.82, -5.39},       // the deep-sky database's own type
        {"m 42", 0, 6, 83.82, -5.39},
        {"NGC 1976", 6, 6, 83.82, -5.39},  // a type chosen and right
        {"Betelgeuse", 8, 8, 88.79, 7.41},
        {"Betelgeuse", 1, -1, 0, 0},  // a type chosen and wrong
        {"Ori", 9999, -1, 0, 0},      // Orion: a constellation
        {"Nowhere 1", 9999, -1, 0, 0},
        {"", 9999, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.type));
        int type = c.type;
        double ra = -1, dec = -1;
        const bool found = ResolveTargetName(resolver, c.name, type, ra, dec);
        if (c.foundType < 0) {
            EXPECT_FALSE(found);
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(ra, -1);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(type, c.foundType);
        double wantRA = 0, wantDec = 0;
        OfDate(c.raJ2000Deg, c.decJ2000Deg, wantRA, wantDec);
        EXPECT_NEAR(ra / kDeg, wantRA, kPlaceToleranceDeg);
        EXPECT_NEAR(dec / kDeg, wantDec, kPlaceToleranceDeg);
    }

    // A planet by name: the topocentric place the chart centres on.
    int type = 9999;
    double ra = 0, dec = 0, wantRA = 0, wantDec = 0;
    ASSERT_TRUE(ResolveTargetName(resolver, "Jupiter", type, ra, dec));
    EXPECT_EQ(type, 100);
    solar->GetTopocentricRADec(CSolarSystem::BodyIndexFromName("Jupiter"), wantRA, wantDec);
    EXPECT_EQ(ra, wantRA);
    EXPECT_EQ(dec, wantDec);
}

// A chart offers its lookup under its observer while it lives; a later chart's stands in front.
TEST(ObservationNameSource, IsFoundUnderItsObserverWhileItLives) {
    CObserverDoc first, second;
    EXPECT_FALSE(FindObservationNameLookup(first));
    {
        CObservationNameSource chart(first, [](const std::string&, int, ObservedObject& found) {
            found.type = 1;
            return true;
        });
        {
            CObservationNameSource later(first, [](const std::string&, int, ObservedObject& found) {
                found.type = 2;
                return true;
            });
            ObservedObject found;
            ASSERT_TRUE(FindObservationNameLookup(first));
            FindObservationNameLookup(first)("M 1", 0, found);
            EXPECT_EQ(found.type, 2);
        }
        ObservedObject found;
        ASSERT_TRUE(FindObservationNameLookup(first));
        FindObservationNameLookup(first)("M 1", 0, found);
        EXPECT_EQ(found.type, 1);
        EXPECT_FALSE(FindObservationNameLookup(second));
    }
    EXPECT_FALSE(FindObservationNameLookup(first));
}

}  // namespace
