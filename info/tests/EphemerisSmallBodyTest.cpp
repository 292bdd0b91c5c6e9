// Ephemeris tables of asteroids and comets, read from a small element-file fixture
// (elements/asteroid.cat, elements/comet.cat), against a reference computed here on its own: a
// two-body orbit solved by Kepler's equation, the Earth of ERFA (eraEpv00), light time, then
// aberration and IAU 1976/1980 precession and nutation by ERFA. The reference itself is checked
// first against Meeus's worked example 33.a (comet Encke).

#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include "AsteroidCatalog.h"
#include "CometCatalog.h"
#include "EphemerisTable.h"
#include "InfoTestSupport.h"
#include "SolarSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace infotest;

namespace {

// Orbital elements as the fixture gives them (degrees, ecliptic and equinox J2000); the mean
// anomaly m0 at the Julian date (TT) epoch.
struct Orbit {
    double a, e, i, node, peri, m0, epoch;
    double h, slope;  // the magnitude's H and G (asteroids) or K (comets)
};

// The fixture's Vesta (asteroid.cat) and Encke (comet.cat: q = 0.330885933 AU, e = 0.8502196,
// perihelion 1990 October 28.54502 TT, as Meeus's example 33.a).
const Orbit kVesta = {2.3619872, 0.08840189, 7.140783, 103.800810, 151.257780,
                      61.192299, 2459800.5,  3.20,     0.32};
const Orbit kEncke = {
    0.330885933 / (1 - 0.8502196), 0.8502196, 11.94524, 334.75006, 186.23352, 0.0, 2448193.04502, 11.5, 6.0};

constexpr double kGauss = 0.01720209895;
constexpr double kObliquityJ2000 = 84381.448 / kArcsecPerRad;
const double kLightAuPerDay = ERFA_DAYSEC * ERFA_CMPS / ERFA_DAU;

// The heliocentric equatorial J2000 place (AU) of an orbit at jd (TT).
void HelioPlace(const Orbit& o, double jd, double p[3]) {
    const double n = kGauss / (o.a * std::sqrt(o.a));
    const double M = std::remainder(o.m0 * kDeg + n * (jd - o.epoch), 2 * kPi);
    double E = M;
    for (int k = 0; k < 50; ++k)
        E -= (E - o.e * std::sin(E) - M) / (1 - o.e * std::cos(E));
    const double x = o.a * (std::cos(E) - o.e), y = o.a * std::sqrt(1 - o.e * o.e) * std::sin(E);
    const double r = std::hypot(x, y), u = std::atan2(y, x) + o.peri * kDeg;
    const double node = o.node * kDeg, inc = o.i * kDeg;
    const double ecl[3] = {r * (std::cos(node) * std::cos(u) - std::sin(node) * std::sin(u) * std::cos(inc)),
                           r * (std::sin(node) * std::cos(u) + std::cos(node) * std::sin(u) * std::cos(inc)),
                           r * std::sin(u) * std::sin(inc)};
    p[0] = ecl[0];
    p[1] = ecl[1] * std::cos(kObliquityJ2000) - ecl[2] * std::sin(kObliquityJ2000);
    p[2] = ecl[1] * std::sin(kObliquityJ2000) + ecl[2] * std::cos(kObliquityJ2000);
}

struct Reference {
    double astroRa, astroDec;  // astrometric J2000
    double ra, dec;            // apparent, of date
    double geometric;          // Earth-body distance at jd
    double delta, r, R;        // of the light-time place
    double tau;                // days
};

Reference ReferencePlace(const Orbit& o, double jd) {
    double pvh[2][3], pvb[2][3];
    eraEpv00(jd, 0.0, pvh, pvb);
    Reference ref{};
    double body[3], geo[3];
    for (int pass = 0; pass < 10; ++pass) {
        HelioPlace(o, jd - ref.tau, body);
        eraPmp(body, pvh[0], geo);
        if (pass == 0) ref.geometric = eraPm(geo);
        ref.tau = eraPm(geo) / kLightAuPerDay;
    }
    ref.delta = eraPm(geo);
    ref.r = eraPm(body);
    ref.R = eraPm(pvh[0]);
    eraC2s(geo, &ref.astroRa, &ref.astroDec);
    ref.astroRa = eraAnp(ref.astroRa);

    double unit[3], v[3], aberrated[3], rbpn[3][3], ofDate[3];
    eraPn(geo, &ref.delta, unit);
    eraSxp(1 / kLightAuPerDay, pvb[1], v);
    eraAb(unit, v, ref.R, std::sqrt(1 - eraPm(v) * eraPm(v)), aberrated);
    eraPnm80(jd, 0.0, rbpn);
    eraRxp(rbpn, aberrated, ofDate);
    eraC2s(ofDate, &ref.ra, &ref.dec);
    ref.ra = eraAnp(ref.ra);
    return ref;
}

// The IAU H-G magnitude (Bowell et al. 1989) and the comets' H + 5 log delta + 2.5 K log r.
double ReferenceMagnitude(bool comet, const Orbit& o, double r, double delta, double phaseAngle) {
    if (comet) return o.h + 5 * std::log10(delta) + 2.5 * o.slope * std::log10(r);
    const double t = std::tan(phaseAngle / 2);
    const double phi1 = std::exp(-3.33 * std::pow(t, 0.63)), phi2 = std::exp(-1.87 * std::pow(t, 1.22));
    return o.h + 5 * std::log10(r * delta) - 2.5 * std::log10((1 - o.slope) * phi1 + o.slope * phi2);
}

std::string Fixture(const char* name) {
    return SourceRoot() + "/info/tests/elements/" + name;
}

struct SmallBodyCase {
    const char* name;
    int kind;
    int place;  // the index in the catalogue's place list
    const Orbit* orbit;
    int year, month, day;  // the first row, 0h TT
    int stepDays, rows;
};

// Vesta is the second place of its list; Encke the first, but the second element: the comet
// before it in the file has no place.
const SmallBodyCase kCases[] = {
    {"Vesta", CEphemerisTable::kAsteroid, 1, &kVesta, 2022, 9, 6, 45, 5},
    {"2P/Encke", CEphemerisTable::kComet, 0, &kEncke, 1990, 10, 6, 8, 4},
};

class SmallBodyTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseShippedData(); }

    void SetUp() override {
        SetSite(doc, 35.68, 139.69, 40, -540);  // local time nine hours ahead of UT
        doc.SetTime(0, 0, 12, 6, 10, 1990);
        asteroids.Catalog = Fixture("asteroid.cat");
        asteroids.CatalogType = 0;
        asteroids.SelectionMethod = 1;
        asteroids.NumberLimit = 100;
        asteroids.ComputePositions(doc, &ss);
        comets.Catalog = Fixture("comet.cat");
        comets.SelectionMethod = 0;  // the flagged ones
        comets.ComputePositions(doc, &ss);
    }

    const EphemerisCell& Cell(const CEphemerisTable& table, int row, int id) const {
        for (size_t c = 0; c < table.Columns.size(); ++c)
            if (table.Columns[c] == id) return table.Cells[row * table.Columns.size() + c];
        ADD_FAILURE() << "no column " << id;
        return table.Cells.front();
    }

    CObserverDoc doc;
    CSolarSystem ss;
    CCometCatalog comets;
    CAsteroidCatalog asteroids;
};

TEST_F(SmallBodyTables, FixtureListsAndTheReferenceAgainstMeeus33a) {
    ASSERT_EQ(asteroids.Places().size(), 2u);
    ASSERT_EQ(comets.Elements().size(), 2u);  // the unflagged comet is not read
    ASSERT_EQ(comets.Places().size(), 1u);
    EXPECT_EQ(comets.Places()[0].elementIndex, 1);

    // Meeus 33.a: Encke at 1990 October 6.0 TD, alpha 158.558965, delta +19.158496 degrees.
    const Reference encke = ReferencePlace(kEncke, 2448170.5);
    EXPECT_LT(SeparationArcsec(encke.astroRa, encke.astroDec, 158.558965 * kDeg, 19.158496 * kDeg), 1.0);
}

// Every column of the rows against the reference: places of date within half an arcsecond,
// distances within 1e-6 AU; a small body has no size and no heliocentric ecliptic place here, so
// those cells are empty.
TEST_F(SmallBodyTables, RowsAgreeWithATwoBodyReference) {
    double worst = 0;
    for (const SmallBodyCase& c : kCases) {
        CEphemerisTable table;
        table.ObjectKind = c.kind;
        table.ObjectIndex = c.place;
        table.Base = CEphemerisTable::kTDT;
        table.StartYear = c.year, table.StartMonth = c.month, table.StartDay = c.day;
        table.IntervalDays = c.stepDays;
        table.Entries = c.rows;
        for (int id = 0; id < kEphemerisColumnCount; ++id)
            table.Columns.push_back(static_cast<int16_t>(id));
        ASSERT_TRUE(table.ComputeRows(doc, ss, comets, asteroids)) << c.name;
        ASSERT_EQ(table.RowCount(), c.rows);
        const bool comet = c.kind == CEphemerisTable::kComet;
        for (int row = 0; row < c.rows; ++row) {
            const double jd = Cell(table, row, kEphJulianDate).value;
            const Reference ref = ReferencePlace(*c.orbit, jd);
            const std::string where = std::string(c.name) + " row " + std::to_string(row);
            const auto v = [&](int id) { return Cell(table, row, id).value; };

            const double off = SeparationArcsec(v(kEphRA), v(kEphDec), ref.ra, ref.dec);
            EXPECT_LT(off, 0.5) << where;
            worst = std::max(worst, off);
            EXPECT_NEAR(v(kEphDistance), ref.geometric, 1e-6) << where;
            EXPECT_NEAR(v(kEphRadiusVector), ref.r, 1e-6) << where;
            EXPECT_NEAR(v(kEphLightTime), ref.tau * 1440, 1e-5) << where;
            const double beta =
                std::acos((ref.r * ref.r + ref.delta * ref.delta - ref.R * ref.R) / (2 * ref.r * ref.delta));
            const double elongation =
                std::acos((ref.R * ref.R + ref.delta * ref.delta - ref.r * ref.r) / (2 * ref.R * ref.delta));
            EXPECT_NEAR(v(kEphPhaseAngle), beta / kDeg, 1e-3) << where;
            EXPECT_NEAR(v(kEphElongation), elongation / kDeg, 1e-3) << where;
            EXPECT_NEAR(v(kEphPhase), (1 + std::cos(beta)) / 2, 1e-5) << where;
            EXPECT_NEAR(Cell(table, row, kEphMagnitude).integer,
                        100 * ReferenceMagnitude(comet, *c.orbit, ref.r, ref.delta, beta), 1.0)
                << where;
            EXPECT_NEAR(v(kEphParallax), std::asin(6378.137 / (ref.geometric * 149597870.7)) * kArcsecPerRad,
                        1e-3)
                << where;
            // The topocentric place is the geocentric one moved by at most the parallax.
            EXPECT_LT(SeparationArcsec(v(kEphTopoRA), v(kEphTopoDec), v(kEphRA), v(kEphDec)),
                      v(kEphParallax) * 1.01)
                << where;
            for (int id : {kEphDiameter, kEphPolarDiameter, kEphEquatorDiameter, kEphHelioLongitude,
                           kEphHelioLatitude})
                EXPECT_TRUE(std::isnan(v(id))) << where << " column " << id;
        }
    }
    std::printf("small-body rows vs two-body + ERFA: %.3f\"\n", worst);
}

// Rise, transit and set of the local day of a row in local time, far east of Greenwich: at rise
// and set the reference's place stands at the planets' -0.5667 degree (ERFA's sidereal time), at
// transit on the meridian.
TEST_F(SmallBodyTables, RiseTransitAndSetStandAtTheHorizonAndMeridian) {
    for (const SmallBodyCase& c : kCases) {
        CEphemerisTable table;
        table.ObjectKind = c.kind;
        table.ObjectIndex = c.place;
        table.Base = CEphemerisTable::kLMT;
        table.StartYear = c.year, table.StartMonth = c.month, table.StartDay = c.day;
        table.Entries = 1;
        table.Columns = {kEphRise, kEphTransit, kEphSet};
        ASSERT_TRUE(table.ComputeRows(doc, ss, comets, asteroids)) << c.name;
        const double midnightUT = CObserverDoc::JulianDate(c.year, c.month, c.day) - 9.0 / 24;
        const auto place = [&](double hours, double& hourAngle) {
            EXPECT_GE(hours, 0) << c.name;
            EXPECT_LT(hours, 24) << c.name;
            const double ut = midnightUT + hours / 24;
            const double tt = ut + doc.DeltaT(ut) / 86400;
            const Reference ref = ReferencePlace(*c.orbit, tt);
            const double last = eraGmst82(ut, 0) + eraEqeq94(tt, 0) + 139.69 * kDeg;
            hourAngle = std::remainder(last - ref.ra, 2 * kPi);
            const double phi = 35.68 * kDeg;
            return std::asin(std::sin(phi) * std::sin(ref.dec) +
                             std::cos(phi) * std::cos(ref.dec) * std::cos(hourAngle)) /
                   kDeg;
        };
        double H;
        EXPECT_NEAR(place(Cell(table, 0, kEphRise).value, H), -0.5667, 0.01) << c.name;
        EXPECT_LT(H, 0) << c.name;
        EXPECT_NEAR(place(Cell(table, 0, kEphSet).value, H), -0.5667, 0.01) << c.name;
        EXPECT_GT(H, 0) << c.name;
        place(Cell(table, 0, kEphTransit).value, H);
        EXPECT_NEAR(H / kDeg, 0, 0.01) << c.name;
    }
}

// The request of the asteroid and comet windows: the title names the object, the options and the
// display open, and the rows are gone afterwards. A place the list does not hold opens nothing.
TEST_F(SmallBodyTables, GenerateTitlesAndShowsTheRows) {
    CEphemerisTable table;
    table.Columns = {kEphDate, kEphRA, kEphDec, kEphMagnitude};
    table.Entries = 3;
    std::vector<std::string> titles;
    int shown = 0;
    table.OptionsWindow = [&](CEphemerisTable& t) {
        titles.push_back(t.Title);
        return true;
    };
    table.DisplayWindow = [&](CEphemerisTable& t) {
        ++shown;
        EXPECT_EQ(t.RowCount(), 3);
        for (const EphemerisCell& cell : t.Cells)
            EXPECT_TRUE(std::isfinite(cell.value)) << t.Title;
    };
    table.Generate(CEphemerisTable::kAsteroid, 1, doc, ss, comets, asteroids);
    table.Generate(CEphemerisTable::kComet, 0, doc, ss, comets, asteroids);
    EXPECT_EQ(titles, (std::vector<std::string>{"Ephemeris of Vesta", "Ephemeris of comet 2P/Encke"}));
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(table.Cells.empty());
    EXPECT_EQ(table.ObjectKind, CEphemerisTable::kComet);

    table.Generate(CEphemerisTable::kAsteroid, 2, doc, ss, comets, asteroids);
    table.Generate(CEphemerisTable::kComet, 1, doc, ss, comets, asteroids);
    table.Generate(CEphemerisTable::kComet, -1, doc, ss, comets, asteroids);
    EXPECT_EQ(titles.size(), 2u);
    table.ObjectIndex = 5;
    EXPECT_FALSE(table.ComputeRows(doc, ss, comets, asteroids));
}

}  // namespace
