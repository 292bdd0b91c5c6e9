// Places of asteroids and comets against independent references: Meeus's example 33.a (comet
// Encke) as astronomia 4.3.0 computes it, reduced to the apparent place with ERFA; the shipped
// asteroids against astronomia's two-body places and against the Swiss Ephemeris' numerically
// integrated ephemeris (seas_18.se1); hyperbolic comets against PyEphem. Then the catalogues'
// behaviour at the observer's time: the chart path against the one-body path, selections, names,
// magnitudes, rise and set, the information record and places that are not available.

#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>

#include "AsteroidCatalog.h"
#include "CometCatalog.h"
#include "ElementFiles.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "SmallBodyOrbit.h"
#include "SmallBodyPlace.h"
#include "SolarSystem.h"
#include "SolarTestSupport.h"
#include "TestEnvironment.h"

using namespace solartest;

namespace {

#include "HyperbolicReference.inc"
#include "SmallBodyReference.inc"

// Two-body orbits against astronomia: the same model, different Earth theories (its VSOP87B and
// the program's series file) and FK5 corrections.
constexpr double kTwoBodyArcsec = 0.2;
// Meeus 33.a: astronomia's astrometric place reduced by ERFA, against the program's apparent place.
constexpr double kEnckeApparentArcsec = 0.2;
// The shipped osculating elements at their epoch against the numerical ephemeris.
constexpr double kAtEpochArcsec = 0.5;
// PyEphem's apparent places (its own Earth and reduction).
constexpr double kPyEphemArcsec = 2.0;
// Two computations of one place by two paths of the program.
constexpr double kSamePlaceArcsec = 1e-3;

std::string Shipped(const char* name) {
    return SourceRoot() + "/data/root/Data/" + name;
}

// The astrometric J2000 place (no aberration, no precession) of a heliocentric place function.
template <typename Helio>
bool Astrometric(CSolarSystem& ss, CObserverDoc& doc, Helio helio, double jd, double& ra, double& dec,
                 smallbody::LightTimePlace& lt) {
    double earth[3];
    if (!ss.EarthPosition(doc, jd, earth) || !smallbody::SolveLightTime(helio, jd, earth, lt)) return false;
    ra = std::atan2(lt.geo[1], lt.geo[0]);
    if (ra < 0) ra += 2 * kPi;
    dec = std::asin(lt.geo[2] /
                    std::sqrt(lt.geo[0] * lt.geo[0] + lt.geo[1] * lt.geo[1] + lt.geo[2] * lt.geo[2]));
    return true;
}

auto CometHelio(const CometElements& c) {
    OrbitPlaneVectors vectors;
    OrbitVectors(c, vectors);
    return [c, vectors](double t, double p[3], double& r) {
        double v;
        if (!CometPosition(c, t, v, r)) return false;
        PlanePosition(vectors, c.argPerihelion, v, r, p);
        return true;
    };
}

auto AsteroidHelio(AsteroidElements a) {
    OrbitPlaneVectors vectors;
    OrbitVectors(a, vectors);
    return [a, vectors](double t, double p[3], double& r) {
        double v;
        if (!KeplerPosition(a, t, v, r)) return false;
        PlanePosition(vectors, a.argPerihelion, v, r, p);
        return true;
    };
}

CometElements Encke() {
    CometElements c;
    SetSmallBodyName(c.name, "2P/Encke");
    c.periDistance = kEnckeElements[0] * (1 - kEnckeElements[1]);
    c.eccentricity = kEnckeElements[1];
    c.inclination = kEnckeElements[2];
    c.ascendingNode = kEnckeElements[3];
    c.argPerihelion = kEnckeElements[4];
    c.periJD = kEnckeElements[5];
    return c;
}

std::vector<AsteroidElements> ShippedAsteroids(int count) {
    std::vector<AsteroidElements> all;
    const AsteroidSelection first{1, count};
    EXPECT_TRUE(ReadAsteroidCatalog(Shipped("asteroid.cat"), &first, all));
    return all;
}

class SmallBodyPlaces : public ::testing::Test {
protected:
    void SetUp() override {
        theorytest::UseShippedData();
        SetSite(doc, 48.8566, 2.3522, 35);
    }
    CObserverDoc doc;
    CSolarSystem ss;
};

TEST_F(SmallBodyPlaces, EnckeAstrometricPlaceOfMeeus33a) {
    double ra, dec;
    smallbody::LightTimePlace lt;
    ASSERT_TRUE(Astrometric(ss, doc, CometHelio(Encke()), kEnckeAstrometric[0], ra, dec, lt));
    EXPECT_LT(SeparationArcsec(ra, dec, kEnckeAstrometric[1] * kDeg, kEnckeAstrometric[2] * kDeg),
              kTwoBodyArcsec);
}

// ERFA's apparent place of astronomia's astrometric place: stellar aberration with the Earth's
// barycentric velocity (eraEpv00, eraAb), then IAU 1976/1980 precession and nutation (eraPnm80).
TEST_F(SmallBodyPlaces, EnckeApparentPlaceAgreesWithErfa) {
    const double jd = kEnckeAstrometric[0];
    double pnat[3];
    eraS2c(kEnckeAstrometric[1] * kDeg, kEnckeAstrometric[2] * kDeg, pnat);
    double pvh[2][3], pvb[2][3];
    eraEpv00(jd, 0.0, pvh, pvb);
    const double c = ERFA_DAYSEC * ERFA_CMPS / ERFA_DAU;  // AU per day
    double v[3], ppr[3], pdate[3], rbpn[3][3];
    for (int k = 0; k < 3; ++k)
        v[k] = pvb[1][k] / c;
    eraAb(pnat, v, eraPm(pvh[0]), std::sqrt(1 - eraPm(v) * eraPm(v)), ppr);
    eraPnm80(jd, 0.0, rbpn);
    eraRxp(rbpn, ppr, pdate);
    double raErfa, decErfa;
    eraC2s(pdate, &raErfa, &decErfa);

    smallbody::LightTimePlace lt;
    double earth[3];
    ASSERT_TRUE(ss.EarthPosition(doc, jd, earth));
    ASSERT_TRUE(smallbody::SolveLightTime(CometHelio(Encke()), jd, earth, lt));
    double ra, dec;
    smallbody::ApparentFromGeocentric(doc, &ss, lt.geo, jd, false, ra, dec);
    EXPECT_LT(SeparationArcsec(ra, dec, eraAnp(raErfa), decErfa), kEnckeApparentArcsec);
}

TEST_F(SmallBodyPlaces, ShippedAsteroidsAsTwoBodyOrbitsAgreeWithAstronomia) {
    const std::vector<AsteroidElements> asteroids = ShippedAsteroids(4);
    ASSERT_EQ(asteroids.size(), 4u);
    for (const auto& row : kEllipticAstrometric) {
        const AsteroidElements& a = asteroids[static_cast<size_t>(row[0]) - 1];
        double ra, dec;
        smallbody::LightTimePlace lt;
        ASSERT_TRUE(Astrometric(ss, doc, AsteroidHelio(a), row[1], ra, dec, lt));
        EXPECT_LT(SeparationArcsec(ra, dec, row[2] * kDeg, row[3] * kDeg), kTwoBodyArcsec)
            << a.name << " at " << row[1];
    }
}

// The osculating elements are exact at their epoch; away from it the planets' pull, which the
// two-body model leaves out, shows. The figures are printed for the record.
TEST_F(SmallBodyPlaces, ShippedAsteroidsAgainstTheNumericalEphemeris) {
    const std::vector<AsteroidElements> asteroids = ShippedAsteroids(4);
    ASSERT_EQ(asteroids.size(), 4u);
    for (const auto& row : kNumericalAstrometric) {
        const AsteroidElements& a = asteroids[static_cast<size_t>(row[0]) - 1];
        double ra, dec;
        smallbody::LightTimePlace lt;
        ASSERT_TRUE(Astrometric(ss, doc, AsteroidHelio(a), row[1], ra, dec, lt));
        const double off = SeparationArcsec(ra, dec, row[2] * kDeg, row[3] * kDeg);
        const double days = row[1] - 2459800.5;
        std::printf("%-7s epoch %+4.0f days: %5.2f\" (distance %+.1e AU)\n", a.name, days, off,
                    lt.firstDelta - row[4]);
        if (days == 0) {
            EXPECT_LT(off, kAtEpochArcsec) << a.name;
        } else {
            EXPECT_LT(off, 30.0) << a.name << " " << days << " days from the epoch";
        }
    }
}

TEST_F(SmallBodyPlaces, HyperbolicCometsAgreeWithPyEphem) {
    for (const auto& row : kHyperbolicPlaces) {
        const double* o = kHyperbolicOrbits[static_cast<int>(row[0])];
        CometElements c;
        c.periYear = static_cast<int16_t>(o[0]);
        c.periMonth = static_cast<int16_t>(o[1]);
        c.periDay = o[2];
        c.periDistance = o[3];
        c.eccentricity = o[4];
        c.argPerihelion = o[5];
        c.ascendingNode = o[6];
        c.inclination = o[7];
        c.periJD = PerihelionJD(c);
        double earth[3];
        smallbody::LightTimePlace lt;
        ASSERT_TRUE(ss.EarthPosition(doc, row[1], earth));
        ASSERT_TRUE(smallbody::SolveLightTime(CometHelio(c), row[1], earth, lt)) << row[0] << " " << row[1];
        double ra, dec;
        smallbody::ApparentFromGeocentric(doc, &ss, lt.geo, row[1], false, ra, dec);
        EXPECT_LT(SeparationArcsec(ra, dec, row[2], row[3]), kPyEphemArcsec)
            << "orbit " << row[0] << " at " << row[1];
        // PyEphem's distance is that of the place the light left (single precision).
        EXPECT_NEAR(lt.delta / row[4], 1.0, 2e-6) << "orbit " << row[0] << " at " << row[1];
    }
}

TEST(LightTime, EvenABodyAtRestTakesTwoPassesAndTheIterationIsCapped) {
    int passes = 0;
    const double earth[3] = {1, 0, 0};
    smallbody::LightTimePlace lt;
    auto atRest = [&passes](double, double p[3], double& r) {
        ++passes;
        p[0] = 3, p[1] = 0, p[2] = 0;
        r = 3;
        return true;
    };
    ASSERT_TRUE(smallbody::SolveLightTime(atRest, 2451545.0, earth, lt));
    EXPECT_EQ(passes, 2);
    EXPECT_DOUBLE_EQ(lt.delta, 2.0);
    EXPECT_DOUBLE_EQ(lt.tau, 2.0 / smallbody::kLightAuPerDay);
    // A body that runs from the light: no settled place after the passes allowed.
    passes = 0;
    auto fleeing = [&passes](double t, double p[3], double& r) {
        ++passes;
        p[0] = 1 + 1e6 * std::fabs(std::sin(t * 1e3)), p[1] = 0, p[2] = 0;
        r = p[0];
        return true;
    };
    EXPECT_FALSE(smallbody::SolveLightTime(fleeing, 2451545.0, earth, lt));
    EXPECT_EQ(passes, smallbody::kLightTimePasses);
}

TEST(Magnitudes, StoredAsTheNearestHundredth) {
    EXPECT_EQ(smallbody::StoredMagnitude(12.345), 1235);
    EXPECT_EQ(smallbody::StoredMagnitude(-1.234), -123);
    EXPECT_EQ(smallbody::StoredMagnitude(-1.235), -124);
    EXPECT_EQ(smallbody::StoredMagnitude(NAN), 9999);
    // H-G at opposition (zero phase) is H + 5 log(r Delta); comets H + 5 log Delta + 2.5 K log r.
    EXPECT_EQ(smallbody::AsteroidMagnitude(3.33, 0.12, 2.0, 1.0, 0.0), 484);
    EXPECT_EQ(smallbody::CometMagnitude(6.0, 4.0, 10.0, 0.1), 1100);
}

// ---- The catalogues at the observer's time ----

class CataloguesAtTime : public SmallBodyPlaces {
protected:
    void SetUp() override {
        SmallBodyPlaces::SetUp();
        SetClockUT(doc, 2459828.5);  // 2022 September 6, 0h UT
        ss.ComputeAll(doc);
    }
};

TEST_F(CataloguesAtTime, ChartPlacesAreTheOneBodyPlacesOfTheClock) {
    CAsteroidCatalog asteroids;
    asteroids.Catalog = Shipped("asteroid.cat");
    asteroids.CatalogType = 0;
    asteroids.SelectionMethod = 1;
    asteroids.NumberLimit = 20;
    ASSERT_EQ(asteroids.ComputePositions(doc, &ss), 1);
    asteroids.ComputeTopocentric(doc);
    ASSERT_EQ(asteroids.Places().size(), 20u);
    for (size_t i = 0; i < asteroids.Places().size(); ++i) {
        const AsteroidPlace& p = asteroids.Places()[i];
        asteroids.LoadOrbit(p.elementIndex);
        double ra, dec;
        int16_t mag = 0;
        EXPECT_EQ(asteroids.ApparentPosition(doc, &ss, doc.JulianDateTDT(), ra, dec, mag, 0, 0), p.magnitude);
        EXPECT_LT(SeparationArcsec(ra, dec, p.ra, p.dec), kSamePlaceArcsec) << p.name;
        BodyEphemeris rec;
        ASSERT_TRUE(asteroids.ComputeEphemeris(doc, &ss, p.elementIndex, doc.JulianDateTDT(), 0, rec));
        EXPECT_LT(SeparationArcsec(rec.topoRa, rec.topoDec, p.topoRa, p.topoDec), kSamePlaceArcsec) << p.name;
        EXPECT_EQ(rec.magnitude, p.magnitude);
        EXPECT_DOUBLE_EQ(rec.distance, p.delta);
    }
    EXPECT_EQ(asteroids.FindByName("VESTA"), 3);
    EXPECT_EQ(asteroids.FindByName("Vestaa"), -1);

    // Ceres, 3.5 AU away and 24 degrees west of the Sun: the phase angle is small, and the
    // elongation follows from the three distances.
    const AsteroidPlace& ceres = asteroids.Places()[0];
    double earth[3];
    ss.GetEarthPosition(earth);
    const double R = std::sqrt(earth[0] * earth[0] + earth[1] * earth[1] + earth[2] * earth[2]);
    EXPECT_NEAR(std::cos(ceres.elongation),
                (R * R + ceres.delta * ceres.delta - ceres.r * ceres.r) / (2 * R * ceres.delta), 1e-4);
    EXPECT_LT(ceres.phaseAngle, 10 * kDeg);
}

TEST_F(CataloguesAtTime, CometsWithinTheIntervalAndTheirPlaces) {
    CCometCatalog comets;
    comets.Catalog = Shipped("comet.cat");
    comets.SelectionMethod = 1;
    comets.SelectionInterval = 30;
    ASSERT_EQ(comets.ComputePositions(doc, &ss), 1);
    comets.ComputeTopocentric(doc);
    ASSERT_FALSE(comets.Places().empty());
    for (const CometPlace& p : comets.Places()) {
        const CometElements& e = comets.Elements()[static_cast<size_t>(p.elementIndex)];
        EXPECT_LE(std::fabs(doc.JulianDateTDT() - e.periJD), 30.0) << p.name;
        comets.LoadOrbit(p.elementIndex);
        double ra, dec;
        int16_t mag;
        comets.ApparentPosition(doc, &ss, doc.JulianDateTDT(), ra, dec, mag, 0, 0);
        EXPECT_LT(SeparationArcsec(ra, dec, p.ra, p.dec), kSamePlaceArcsec) << p.name;
        EXPECT_EQ(mag, p.magnitude);
    }
}

// A comet without a working orbit, or at a date where its place cannot be had, is reported
// unavailable: nothing of the comet computed before is handed out again.
TEST_F(CataloguesAtTime, UnavailableCometPlacesAreNeverTheLastOnes) {
    CCometCatalog comets;
    comets.Catalog = Shipped("comet.cat");
    comets.SelectionMethod = 1;
    comets.SelectionInterval = 100000;
    comets.ReadCatalogFile(doc);
    ASSERT_GT(comets.Elements().size(), 900u);
    comets.LoadOrbit(0);
    double ra = 0, dec = 0;
    int16_t mag = 0;
    ASSERT_NE(comets.ApparentPosition(doc, &ss, doc.JulianDateTDT(), ra, dec, mag, 0, 0), 9999);
    for (int index : {-1, 100000}) {
        comets.LoadOrbit(index);
        EXPECT_EQ(comets.ApparentPosition(doc, &ss, doc.JulianDateTDT(), ra, dec, mag, 1, 1), 9999);
        EXPECT_EQ(mag, 9999);
        EXPECT_TRUE(std::isnan(ra) && std::isnan(dec));
        BodyEphemeris rec;
        EXPECT_FALSE(comets.ComputeEphemeris(doc, &ss, index, doc.JulianDateTDT(), 0, rec));
        EXPECT_EQ(rec.magnitude, 9999);
        EXPECT_TRUE(std::isnan(rec.ra) && std::isnan(rec.topoRa));
    }
    comets.LoadOrbit(0);
    EXPECT_EQ(comets.ApparentPosition(doc, &ss, NAN, ra, dec, mag, 0, 0), 9999);
    EXPECT_TRUE(std::isnan(ra));
}

// A body at the Earth's own place has no direction: its apparent place is not a number. Such a
// place is no place for either kind: a comet is left out of the place list like one whose orbit
// cannot be solved, an asteroid keeps its entry unplaced. Nothing not finite reaches the
// topocentric places, the information record or the telescope.
class BodyAtTheEarth : public CataloguesAtTime {
protected:
    // The solar system's Earth of the clock moved onto a heliocentric place.
    void PutEarthAt(const double place[3]) {
        ASSERT_EQ(ss.m_LastJD, doc.JulianDate());
        for (int k = 0; k < 3; ++k)
            ss.m_EarthRect[k] = place[k];
    }
};

TEST_F(BodyAtTheEarth, CometIsLeftOutOfThePlaces) {
    CCometCatalog comets;
    comets.Catalog = Shipped("comet.cat");
    comets.SelectionMethod = 1;
    comets.SelectionInterval = 30;
    comets.ReadCatalogFile(doc);
    ASSERT_GE(comets.Elements().size(), 2u);
    const CometElements first = comets.Elements()[0];
    // The first comet's heliocentric place at the clock: the first light-time pass finds it at
    // distance 0 from the Earth, which settles the iteration at once.
    double place[3], r;
    ASSERT_TRUE(CometHelio(first)(doc.JulianDateTDT(), place, r));
    PutEarthAt(place);

    ASSERT_EQ(comets.ComputePositions(doc, &ss), 1);
    comets.ComputeTopocentric(doc);
    EXPECT_EQ(comets.FindByName(first.name), -1);
    ASSERT_FALSE(comets.Places().empty());
    for (size_t i = 0; i < comets.Places().size(); ++i) {
        const CometPlace& p = comets.Places()[i];
        EXPECT_NE(p.elementIndex, 0);
        EXPECT_TRUE(std::isfinite(p.ra) && std::isfinite(p.dec)) << p.name;
        double ra, dec;
        EXPECT_TRUE(comets.GetItemRADec(static_cast<int>(i), ra, dec)) << p.name;
    }
}

TEST_F(BodyAtTheEarth, AsteroidKeepsAnUnplacedEntry) {
    CAsteroidCatalog asteroids;
    asteroids.Catalog = Shipped("asteroid.cat");
    asteroids.CatalogType = 0;
    asteroids.SelectionMethod = 1;
    asteroids.NumberLimit = 4;
    asteroids.Load();
    ASSERT_EQ(asteroids.Elements().size(), 4u);
    // Vesta's place as the chart computes it: a fresh orbit solves Kepler's equation from its
    // cold start, as the catalogue's first computation does.
    EllipticOrbit vesta;
    ASSERT_TRUE(MakeEllipticOrbit(asteroids.Elements()[3], vesta));
    double place[3], r;
    ASSERT_TRUE(EllipticOrbitPosition(vesta, doc.JulianDateTDT(), place, r));
    PutEarthAt(place);

    ASSERT_EQ(asteroids.ComputePositions(doc, &ss), 1);
    asteroids.ComputeTopocentric(doc);
    ASSERT_EQ(asteroids.Places().size(), 4u);
    const AsteroidPlace& p = asteroids.Places()[3];
    EXPECT_EQ(p.magnitude, 9999);
    EXPECT_TRUE(std::isnan(p.ra) && std::isnan(p.dec) && std::isnan(p.topoRa) && std::isnan(p.phaseAngle));
    double ra, dec;
    EXPECT_FALSE(asteroids.GetItemRADec(3, ra, dec));
    SmallBodyInfo info;
    ASSERT_TRUE(asteroids.FillInfo(3, doc, &ss, info));
    EXPECT_EQ(info.constellation, 0);
    EXPECT_TRUE(std::isnan(info.altitude));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(asteroids.GetItemRADec(i, ra, dec)) << asteroids.Places()[static_cast<size_t>(i)].name;
}

TEST_F(CataloguesAtTime, TheJ2000AndFixedHorizonOptions) {
    CAsteroidCatalog asteroids;
    asteroids.Catalog = Shipped("asteroid.cat");
    asteroids.NumberLimit = 4;
    asteroids.Load();
    asteroids.LoadOrbit(3);
    const double jd = doc.JulianDateTDT() + 0.3;
    double ra, dec, ra2000, dec2000, raFixed, decFixed;
    int16_t mag;
    asteroids.ApparentPosition(doc, &ss, jd, ra, dec, mag, 0, 0);
    asteroids.ApparentPosition(doc, &ss, jd, ra2000, dec2000, mag, 1, 0);
    asteroids.ApparentPosition(doc, &ss, jd, raFixed, decFixed, mag, 0, 1);
    double back = ra2000, backDec = dec2000;
    CSolarSystem::PrecessRADec(jd, doc, back, backDec, -1);
    EXPECT_LT(SeparationArcsec(back, backDec, ra, dec), kSamePlaceArcsec);
    EXPECT_GT(SeparationArcsec(ra2000, dec2000, ra, dec), 100.0) << "22 years of precession";
    // Kept at its altitude and azimuth of jd for the clock 0.3 day earlier: 0.3 day of sidereal
    // time, about 108 degrees, further west in right ascension.
    EXPECT_NEAR(std::remainder(ra - raFixed, 2 * kPi) / kDeg, 0.3 * 360.9856, 0.5);
}

TEST_F(CataloguesAtTime, RiseTransitAndSetOfAnAsteroid) {
    CAsteroidCatalog asteroids;
    asteroids.Catalog = Shipped("asteroid.cat");
    asteroids.NumberLimit = 4;
    asteroids.Load();
    // Vesta at Paris: rises and sets. At rise and set its true altitude is the planets' -0.5667
    // degree; at transit its hour angle is 0.
    double rise, set, transit;
    asteroids.RiseTransitSet(doc.JulianDate(), doc, &ss, 3, rise, set, transit);
    ASSERT_NE(rise, -999.0);
    ASSERT_NE(set, -999.0);
    ASSERT_NE(transit, -999.0);
    const double midnight = std::floor(doc.JulianDate() - 0.5) + 0.5;  // UT = local here
    auto altitudeAt = [&](double hours, double& hourAngle) {
        const double jdUT = midnight + hours / 24;
        const double jdTT = jdUT + doc.DeltaT(jdUT) / 86400;
        double ra, dec;
        int16_t mag;
        asteroids.ApparentPosition(doc, &ss, jdTT, ra, dec, mag, 0, 0);
        hourAngle = std::remainder(doc.LAST(jdTT) * kPi / 12 - ra, 2 * kPi);
        const double phi = doc.LatitudeRad();
        return std::asin(std::sin(phi) * std::sin(dec) +
                         std::cos(phi) * std::cos(dec) * std::cos(hourAngle)) /
               kDeg;
    };
    double H;
    EXPECT_NEAR(altitudeAt(rise, H), -0.5667, 0.01);
    EXPECT_LT(H, 0);
    EXPECT_NEAR(altitudeAt(set, H), -0.5667, 0.01);
    EXPECT_GT(H, 0);
    altitudeAt(transit, H);
    EXPECT_NEAR(H / kDeg, 0, 0.01);

    // Ceres (declination about +20) never sets at latitude 80 N: no rise or set, but a transit;
    // the next day's transit counts from the same midnight.
    SetSite(doc, 80, 15);
    asteroids.RiseTransitSet(doc.JulianDate(), doc, &ss, 0, rise, set, transit);
    EXPECT_EQ(rise, -999.0);
    EXPECT_EQ(set, -999.0);
    ASSERT_NE(transit, -999.0);
    double next;
    asteroids.TransitTime(doc.JulianDate(), doc, &ss, 0, next);
    EXPECT_GE(next, 24.0);
    EXPECT_LT(next, 48.0);
    EXPECT_NEAR(next - transit, 24.0, 0.2);
}

TEST_F(CataloguesAtTime, InFieldListAndInformationRecord) {
    CAsteroidCatalog asteroids;
    asteroids.Catalog = Shipped("asteroid.cat");
    asteroids.NumberLimit = 100;
    CMapProjection projection(CMapProjection::kCentreRADec, 0, 0, 20.0);
    DeviceMetrics dc;
    DeviceRect rect{0, 0, 800, 600};
    projection.PrepareForDC(dc, rect, rect, 0);
    // Centre the chart on Ceres' place of date.
    asteroids.CollectVisible(doc, &ss, projection, 0);
    const AsteroidPlace ceres = asteroids.Places()[0];
    projection.SetCentreRADec(doc, ceres.topoRa, ceres.topoDec);
    projection.UpdateCentre(doc);
    projection.PrepareForDC(dc, rect, rect, 0);
    asteroids.ListCurrent = 0;
    asteroids.CollectVisible(doc, &ss, projection, 1);
    ASSERT_EQ(asteroids.InField().size(), asteroids.Places().size());
    EXPECT_EQ(asteroids.InField()[0].inside, 1);
    EXPECT_NEAR(asteroids.InField()[0].planeX, 0, 1e-6);
    EXPECT_NEAR(asteroids.InField()[0].planeY, 0, 1e-6);
    int inside = 0;
    for (size_t i = 0; i < asteroids.Places().size(); ++i) {
        const InFieldEntry& e = asteroids.InField()[i];
        inside += e.inside;
        const double away = SeparationArcsec(asteroids.Places()[i].topoRa, asteroids.Places()[i].topoDec,
                                             ceres.topoRa, ceres.topoDec) /
                            3600;
        if (away > projection.m_CoverRadius / kDeg + 0.1) {
            EXPECT_EQ(e.inside, 0) << i;
        }
        if (away < projection.m_CoverRadius / kDeg - 0.1) {
            EXPECT_EQ(e.inside, 1) << i;
        }
        if (!e.inside) {
            EXPECT_EQ(e.planeX, 0.0f);
        }
    }
    EXPECT_LT(inside, 100);

    SmallBodyInfo info;
    ASSERT_TRUE(asteroids.FillInfo(0, doc, &ss, info));
    EXPECT_EQ(info.kind, 4);
    EXPECT_EQ(info.number, 1);
    EXPECT_STREQ(info.name, "Ceres");
    EXPECT_EQ(info.magnitude, ceres.magnitude);
    EXPECT_NEAR(info.parallax, 8.794 / ceres.delta, 0.001);
    EXPECT_GE(info.constellation, 0);
    EXPECT_LT(info.constellation, 88);
    double rise, set, transit;
    asteroids.RiseTransitSetNow(doc, &ss, 0, rise, set, transit);
    EXPECT_EQ(info.rise, rise);
    EXPECT_EQ(info.transit, transit);
    double ra, dec;
    ASSERT_TRUE(asteroids.GetItemRADec(0, ra, dec));
    EXPECT_EQ(ra, ceres.topoRa);
    EXPECT_FALSE(asteroids.GetItemRADec(100, ra, dec));
    EXPECT_FALSE(asteroids.FillInfo(-1, doc, &ss, info));
}

}  // namespace
