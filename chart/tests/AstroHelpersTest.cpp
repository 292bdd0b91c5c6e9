// Horizontal coordinates, precession and apparent place against ERFA: eraHd2ae and eraAe2hd for the
// horizon system, eraPmat76 (IAU 1976 precession, the observer's model) and eraNutm80 (IAU 1980
// nutation), eraAb for the aberration that a solar system hands in.
#include "AstroHelpers.h"
#include "ObserverFixture.h"
#include "TestAngles.h"
#include "Utility.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
constexpr double kMas = kPi / (180.0 * 3600.0 * 1000.0);
// asin of an argument near +-1 loses half the digits: about 1.5e-8 rad at the zenith.
constexpr double kAsinRoundoff = 3e-8;
constexpr double kRoundoff = 1e-11;
// The inverse refraction formula (Saemundsson's with the 0.245 correction term) is -0.0135' at the
// zenith rather than 0: the zenith read back lies 0.81" (3.9e-6 rad) beyond it.
constexpr double kInverseRefractionAtZenith = 5e-6;
// The observer's IAU 1980 nutation takes the fundamental arguments from Meeus' polynomials, ERFA's
// eraNut80 from its own (Seidelmann 1982): the same theory to a few tenths of a milliarcsecond.
constexpr double kNutationModels = 1.0 * kMas;

double AngleDiff(double a, double b) {
    return std::fabs(std::remainder(a - b, 2 * kPi));
}

void Rotate(const double m[3][3], double v[3]) {
    double out[3];
    eraRxp(const_cast<double(*)[3]>(m), v, out);
    eraCp(out, v);
}
void RotateTransposed(const double m[3][3], double v[3]) {
    double out[3];
    eraTrxp(const_cast<double(*)[3]>(m), v, out);
    eraCp(out, v);
}
void ToVector(double ra, double dec, double v[3]) {
    eraS2c(ra, dec, v);
}
void FromVector(const double v[3], double& ra, double& dec) {
    eraC2s(const_cast<double*>(v), &ra, &dec);
    ra = eraAnp(ra);
}
}  // namespace

// ---- Horizon system ----

class HorizonAgainstErfa : public ::testing::TestWithParam<double> {};

TEST_P(HorizonAgainstErfa, RADecToAltAzMatchesEraHd2aePlusRefraction) {
    ObserverSetting s;
    s.latitudeDeg = GetParam();
    auto doc = MakeObserver(s);
    const double phi = doc->LatitudeRad();
    const double last = doc->LAST() * kPi / 12.0;
    for (double haDeg = -180; haDeg < 180; haDeg += 15) {
        for (double decDeg = -89; decDeg <= 89; decDeg += 8) {
            const double ha = haDeg * kDeg, dec = decDeg * kDeg;
            double az = 0, el = 0;
            eraHd2ae(ha, dec, phi, &az, &el);
            double expected = el;
            if (el > -0.1) {
                const double refracted = el + doc->Refraction(el);
                if (refracted >= 0) expected = refracted;
            }
            double alt = 0, ourAz = 0;
            RADecToAltAz(*doc, last - ha, dec, alt, ourAz);
            EXPECT_NEAR(alt, expected, kAsinRoundoff) << haDeg << " " << decDeg;
            if (std::fabs(el) < 89.99 * kDeg) {
                EXPECT_NEAR(AngleDiff(ourAz, az), 0.0, kAsinRoundoff);
            }
            EXPECT_GE(ourAz, 0.0);
            EXPECT_LT(ourAz, 2 * kPi);
        }
    }
}

TEST_P(HorizonAgainstErfa, AltAzToRADecMatchesEraAe2hdAfterRefraction) {
    ObserverSetting s;
    s.latitudeDeg = GetParam();
    auto doc = MakeObserver(s);
    const double phi = doc->LatitudeRad();
    const double last = doc->LAST() * kPi / 12.0;
    for (double azDeg = 0; azDeg < 360; azDeg += 20) {
        for (double altDeg = -80; altDeg <= 88; altDeg += 7) {
            const double az = azDeg * kDeg, alt = altDeg * kDeg;
            const double geometric = alt > 0 ? alt - doc->InverseRefraction(alt) : alt;
            double ha = 0, dec = 0;
            eraAe2hd(az, geometric, phi, &ha, &dec);
            double ra = 0, ourDec = 0;
            AltAzToRADec(*doc, alt, az, ra, ourDec);
            EXPECT_NEAR(ourDec, dec, kAsinRoundoff) << azDeg << " " << altDeg;
            if (std::fabs(dec) < 89.99 * kDeg) {
                EXPECT_NEAR(AngleDiff(ra, last - ha), 0.0, kAsinRoundoff);
            }
            EXPECT_GE(ra, 0.0);
            EXPECT_LT(ra, 2 * kPi);
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Latitudes, HorizonAgainstErfa, ::testing::Values(-89.5, -33.9, 0.0, 51.5, 78.2));

TEST(Horizon, ZenithStaysAtTheZenithBothWays) {
    // At these latitudes cos^2 + sin^2 of the latitude rounds to 1 + 2^-52: the sine of the
    // zenith's altitude comes out just above 1, which asin alone would turn into NaN.
    for (double latitude : {51.5, -87.5, -82.0, -70.1}) {
        ObserverSetting s;
        s.latitudeDeg = latitude;
        auto doc = MakeObserver(s);
        const double last = doc->LAST() * kPi / 12.0;
        double alt = 0, az = 0;
        RADecToAltAz(*doc, last, doc->LatitudeRad(), alt, az);
        // The refraction formula gives about 1e-9 rad at 90 degrees.
        EXPECT_NEAR(alt, kPi / 2, kAsinRoundoff) << latitude;
        double ra = 0, dec = 0;
        AltAzToRADec(*doc, kPi / 2, 1.234, ra, dec);
        EXPECT_NEAR(AngularDistance(ra, dec, last, doc->LatitudeRad()), 0.0, kInverseRefractionAtZenith)
            << latitude;
    }
}

TEST(Horizon, RefractionLiftsOnlyWhatItCanBringAboveTheHorizon) {
    auto doc = MakeObserver();
    const double phi = doc->LatitudeRad();
    const double last = doc->LAST() * kPi / 12.0;
    // Stars due south (hour angle 0) at true altitude -2 and -0.5 degrees: dec = alt - (90 - phi).
    for (double trueAltDeg : {-2.0, -0.5}) {
        const double dec = trueAltDeg * kDeg - (kPi / 2 - phi);
        double alt = 0, az = 0;
        RADecToAltAz(*doc, last, dec, alt, az);
        if (trueAltDeg == -2.0) {
            EXPECT_NEAR(alt, trueAltDeg * kDeg, kAsinRoundoff);  // would still be below: geometric
        } else {
            EXPECT_GT(alt, 0.0);  // about 35' of refraction at the horizon lifts it
            EXPECT_LT(alt, 0.2 * kDeg);
        }
        EXPECT_NEAR(az, kPi, kAsinRoundoff);
    }
}

TEST(Horizon, RefusesWhatIsNotANumber) {
    auto doc = MakeObserver();
    double alt = 0, az = 0;
    RADecToAltAz(*doc, NAN, 0.1, alt, az);
    EXPECT_TRUE(std::isnan(alt) && std::isnan(az));
    double ra = 0, dec = 0;
    AltAzToRADec(*doc, 0.1, INFINITY, ra, dec);
    EXPECT_TRUE(std::isnan(ra) && std::isnan(dec));
}

// ---- Precession ----

TEST(Precession, MatchesEraPmat76BothWays) {
    for (int year : {1600, 1900, 2024, 2150}) {
        ObserverSetting s;
        s.year = year;
        auto doc = MakeObserver(s);
        const double jd = doc->JulianDateTDT();
        double p[3][3];
        eraPmat76(jd, 0.0, p);
        for (double raDeg = 0; raDeg < 360; raDeg += 45) {
            for (double decDeg : {-89.9, -40.0, 0.0, 23.0, 89.9}) {
                double v[3], ra = 0, dec = 0;
                ToVector(raDeg * kDeg, decDeg * kDeg, v);
                Rotate(p, v);
                FromVector(v, ra, dec);
                double ours = raDeg * kDeg, oursDec = decDeg * kDeg;
                PrecessRADec(*doc, ours, oursDec, -1);
                EXPECT_NEAR(AngularDistance(ours, oursDec, ra, dec), 0.0, kRoundoff) << year;
                // And back to J2000.
                PrecessRADec(*doc, ours, oursDec, +1);
                EXPECT_NEAR(AngularDistance(ours, oursDec, raDeg * kDeg, decDeg * kDeg), 0.0, kRoundoff);

                // The same at an explicit date, and from sines and cosines.
                double at = raDeg * kDeg, atDec = decDeg * kDeg;
                PrecessRADecAt(jd, *doc, at, atDec, -1);
                EXPECT_NEAR(AngularDistance(at, atDec, ra, dec), 0.0, kRoundoff);
                double sc = 0, scDec = 0;
                PrecessRADecSinCos(*doc, std::sin(raDeg * kDeg), std::cos(raDeg * kDeg),
                                   std::sin(decDeg * kDeg), std::cos(decDeg * kDeg), sc, scDec, -1);
                EXPECT_NEAR(AngularDistance(sc, scDec, ra, dec), 0.0, kRoundoff);
                EXPECT_GE(sc, 0.0);
                EXPECT_LT(sc, 2 * kPi);
            }
        }
    }
}

// ---- Apparent place, with an aberration handed in as the solar system would ----

namespace {
// Stands for the solar system: the Earth's barycentric velocity in units of c (eraEpv00) at the
// time it was last computed for.
struct FakeSolarSystem {
    double velocity[3] = {};
    double jd = 0;
};
void ComputeVelocity(FakeSolarSystem& s, double jdTT) {
    double pvh[2][3], pvb[2][3];
    eraEpv00(jdTT, 0.0, pvh, pvb);
    for (int i = 0; i < 3; ++i)
        s.velocity[i] = pvb[1][i] * ERFA_AULT / ERFA_DAYSEC;
    s.jd = jdTT;
}
void ErfaAberration(const FakeSolarSystem& s, double v[3]) {
    const double bm1 =
        std::sqrt(1.0 - eraPm(const_cast<double*>(s.velocity)) * eraPm(const_cast<double*>(s.velocity)));
    double out[3];
    eraAb(v, const_cast<double*>(s.velocity), 1.0, bm1, out);
    eraCp(out, v);
}
void HookAberration(CSolarSystem* solarSystem, double v[3]) {
    ErfaAberration(*reinterpret_cast<FakeSolarSystem*>(solarSystem), v);
}
void HookAberrationAt(CSolarSystem* solarSystem, CObserverDoc&, double v[3], double jdTT) {
    auto* s = reinterpret_cast<FakeSolarSystem*>(solarSystem);
    ComputeVelocity(*s, jdTT);
    ErfaAberration(*s, v);
}

class ApparentPlace : public ::testing::Test {
protected:
    void SetUp() override {
        SetAberrationFunctions(HookAberration, HookAberrationAt);
        doc = MakeObserver();
        jd = doc->JulianDateTDT();
        ComputeVelocity(fake, jd);
        eraPmat76(jd, 0.0, precession);
        eraNutm80(jd, 0.0, nutation);
    }
    void TearDown() override { SetAberrationFunctions(nullptr, nullptr); }
    CSolarSystem* SolarSystem() { return reinterpret_cast<CSolarSystem*>(&fake); }

    // ERFA's chain: aberration on J2000 axes, precession, nutation.
    void Expected(double ra, double dec, bool aberration, bool nutate, double& outRA, double& outDec) {
        double v[3];
        ToVector(ra, dec, v);
        if (aberration) ErfaAberration(fake, v);
        Rotate(precession, v);
        if (nutate) Rotate(nutation, v);
        FromVector(v, outRA, outDec);
    }

    std::unique_ptr<CObserverDoc> doc;
    FakeSolarSystem fake;
    double jd = 0;
    double precession[3][3], nutation[3][3];
};

const double kStars[][2] = {{0.0, 0.0}, {1.2, 0.7}, {3.3, -1.1}, {5.9, 1.52}, {6.28, -0.2}};
}  // namespace

TEST_F(ApparentPlace, MeanToApparentIsAberrationPrecessionNutation) {
    for (const auto& star : kStars) {
        double ra = star[0], dec = star[1], era = 0, edec = 0;
        MeanToApparent(*doc, SolarSystem(), ra, dec);
        Expected(star[0], star[1], true, true, era, edec);
        EXPECT_NEAR(AngularDistance(ra, dec, era, edec), 0.0, kNutationModels) << star[0];
        // Aberration moved it by up to 20.5".
        double pn = 0, pnDec = 0;
        Expected(star[0], star[1], false, true, pn, pnDec);
        EXPECT_GT(AngularDistance(ra, dec, pn, pnDec), 5000 * kMas);
    }
}

TEST_F(ApparentPlace, SkipLeavesPrecessionOnly) {
    for (const auto& star : kStars) {
        double ra = star[0], dec = star[1], era = 0, edec = 0;
        MeanToApparent(*doc, SolarSystem(), ra, dec, 1);
        Expected(star[0], star[1], false, false, era, edec);
        EXPECT_NEAR(AngularDistance(ra, dec, era, edec), 0.0, kRoundoff);
    }
}

TEST_F(ApparentPlace, WithoutASolarSystemThereIsNoAberration) {
    for (const auto& star : kStars) {
        double era = 0, edec = 0;
        Expected(star[0], star[1], false, true, era, edec);
        double ra = star[0], dec = star[1];
        MeanToApparent(*doc, nullptr, ra, dec);
        EXPECT_NEAR(AngularDistance(ra, dec, era, edec), 0.0, kNutationModels);
        // Nor before the solar system has handed its aberration over.
        SetAberrationFunctions(nullptr, nullptr);
        ra = star[0], dec = star[1];
        MeanToApparent(*doc, SolarSystem(), ra, dec);
        EXPECT_NEAR(AngularDistance(ra, dec, era, edec), 0.0, kNutationModels);
        SetAberrationFunctions(HookAberration, HookAberrationAt);
    }
}

TEST_F(ApparentPlace, AtAnotherDateUsesThatDateThroughout) {
    const double other = jd + 4000.25;
    FakeSolarSystem then;
    ComputeVelocity(then, other);
    double p[3][3], n[3][3];
    eraPmat76(other, 0.0, p);
    eraNutm80(other, 0.0, n);
    for (const auto& star : kStars) {
        double v[3], era = 0, edec = 0;
        ToVector(star[0], star[1], v);
        ErfaAberration(then, v);
        Rotate(p, v);
        Rotate(n, v);
        FromVector(v, era, edec);
        double ra = star[0], dec = star[1];
        MeanToApparentAt(*doc, SolarSystem(), other, ra, dec);
        EXPECT_NEAR(AngularDistance(ra, dec, era, edec), 0.0, kNutationModels);
        EXPECT_EQ(fake.jd, other);  // the velocity was recomputed for that date
        EXPECT_EQ(doc->m_NutationValid, 0);
        ComputeVelocity(fake, jd);
    }
}

TEST_F(ApparentPlace, J2000AxesAreTheApparentPlacePrecessedBack) {
    for (const auto& star : kStars) {
        double v[3], era = 0, edec = 0;
        ToVector(star[0], star[1], v);
        ErfaAberration(fake, v);
        Rotate(precession, v);
        Rotate(nutation, v);
        RotateTransposed(precession, v);
        FromVector(v, era, edec);

        double ra = star[0], dec = star[1];
        ApparentPlaceJ2000(*doc, SolarSystem(), ra, dec, 1);
        EXPECT_NEAR(AngularDistance(ra, dec, era, edec), 0.0, kNutationModels);

        // The same star given of date (flag 0) comes out the same.
        double raDate = star[0], decDate = star[1];
        PrecessRADec(*doc, raDate, decDate, -1);
        ApparentPlaceJ2000(*doc, SolarSystem(), raDate, decDate, 0);
        EXPECT_NEAR(AngularDistance(raDate, decDate, era, edec), 0.0, kNutationModels);

        double sc = 0, scDec = 0;
        ApparentPlaceJ2000SinCos(*doc, SolarSystem(), sc, scDec, std::sin(star[0]), std::cos(star[0]),
                                 std::sin(star[1]), std::cos(star[1]), 1);
        EXPECT_NEAR(AngularDistance(sc, scDec, era, edec), 0.0, kNutationModels);
    }
}
