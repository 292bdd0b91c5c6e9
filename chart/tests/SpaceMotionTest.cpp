// Space motion and epochs against ERFA (liberfa): eraStarpm, and eraStarpv/eraPvu/eraPvstar, which
// is the same model without eraStarpm's light-time term; eraEpb2jd and eraEpj2jd.
#include "AstroHelpers.h"
#include "TestAngles.h"
#include "Utility.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerJulianYear = 365.25;
constexpr double kMas = std::numbers::pi / (180.0 * 3600.0 * 1000.0);
constexpr double kSpeedOfLightKms = 299792.458;
// Same model, ERFA's vector routines: our AU (149597870 km) and distance (1/sin p rather than
// ERFA's 1/p) differ from ERFA's in the ninth figure of the motion.
constexpr double kSameModel = 0.01 * kMas;

struct Star {
    const char* name;
    double raDeg, decDeg;
    double pmRAStarMas, pmDecMas;  // mu_alpha* (times cos dec) and mu_delta, mas/yr
    double parallaxMas;
    double rvKms;
    double years;
};

// Positions and motions from the Hipparcos new reduction (van Leeuwen 2007) and SIMBAD.
const Star kStars[] = {
    {"Barnard's star", 269.4520, 4.6934, -801.551, 10362.394, 548.31, -110.51, 100.0},
    {"Barnard's star backwards", 269.4520, 4.6934, -801.551, 10362.394, 548.31, -110.51, -250.0},
    {"61 Cyg A", 316.7247, 38.7494, 4107.40, 3143.72, 286.82, -65.97, 50.0},
    {"alpha Cen A", 219.9021, -60.8340, -3679.25, 473.67, 754.81, -21.4, 100.0},
    {"Polaris (near the pole)", 37.9546, 89.2641, 44.48, -11.85, 7.54, -17.4, 1000.0},
    {"Arcturus", 213.9153, 19.1824, -1093.39, -2000.06, 88.83, -5.19, 300.0},
    {"a star at 23 h 59 m", 359.9990, -10.0, 300.0, 0.0, 20.0, 30.0, 40.0},
};

double PmRA(const Star& s) {  // d(ra)/dt, arcsec per year
    return s.pmRAStarMas / 1000.0 / std::cos(s.decDeg * kDeg);
}

void Ours(const Star& s, double& ra, double& dec) {
    ra = s.raDeg * kDeg;
    dec = s.decDeg * kDeg;
    ApplySpaceMotion(ra, dec, PmRA(s), s.pmDecMas / 1000.0, s.parallaxMas / 1000.0, s.rvKms, s.years);
}

// The same rectilinear space motion through ERFA's spherical <-> position-velocity routines:
// distance in AU, velocities in AU per Julian year, moved for `years`.
void ErfaRectilinear(const Star& s, double& ra, double& dec) {
    const double distance = ERFA_DR2AS / (s.parallaxMas / 1000.0);
    const double rdot = s.rvKms * ERFA_DAYSEC * kDaysPerJulianYear / (ERFA_DAU / 1000.0);
    double pv[2][3], pv2[2][3];
    eraS2pv(s.raDeg * kDeg, s.decDeg * kDeg, distance, PmRA(s) * 1000 * kMas, s.pmDecMas * kMas, rdot, pv);
    eraPvu(s.years, pv, pv2);
    double r = 0, td = 0, pd = 0, rd = 0;
    eraPv2s(pv2, &ra, &dec, &r, &td, &pd, &rd);
    ra = eraAnp(ra);
}

// eraStarpm adds what the rectilinear model leaves out: the catalogue's proper motion is turned
// into space motion with the relativistic Doppler factor, and the change of light time along the
// line of sight is allowed for. Each shifts the star by about |mu| |t| |v_r| / c.
double RelativisticTolerance(const Star& s) {
    const double mu = std::hypot(s.pmRAStarMas, s.pmDecMas) * kMas;
    return 3.0 * mu * std::fabs(s.years) * std::fabs(s.rvKms) / kSpeedOfLightKms + kSameModel;
}
}  // namespace

TEST(SpaceMotion, AgreesWithErfaVectorRoutinesOnTheSameModel) {
    for (const Star& s : kStars) {
        double ra = 0, dec = 0, era = 0, edec = 0;
        Ours(s, ra, dec);
        ErfaRectilinear(s, era, edec);
        EXPECT_NEAR(AngularDistance(ra, dec, era, edec), 0.0, kSameModel) << s.name;
        EXPECT_GE(ra, 0.0) << s.name;
        EXPECT_LT(ra, 2 * std::numbers::pi) << s.name;
    }
}

TEST(SpaceMotion, AgreesWithEraStarpmWithinTheRelativisticTerms) {
    for (const Star& s : kStars) {
        double ra = 0, dec = 0;
        Ours(s, ra, dec);
        const double ra0 = s.raDeg * kDeg, dec0 = s.decDeg * kDeg;
        double ra2 = 0, dec2 = 0, pmr2 = 0, pmd2 = 0, px2 = 0, rv2 = 0;
        ASSERT_EQ(eraStarpm(ra0, dec0, PmRA(s) * 1000 * kMas, s.pmDecMas * kMas, s.parallaxMas / 1000.0,
                            s.rvKms, kJ2000, 0.0, kJ2000, s.years * kDaysPerJulianYear, &ra2, &dec2, &pmr2,
                            &pmd2, &px2, &rv2),
                  0)
            << s.name;
        EXPECT_NEAR(AngularDistance(ra, dec, ra2, dec2), 0.0, RelativisticTolerance(s)) << s.name;
    }
}

TEST(SpaceMotion, ZeroParallaxMovesByProperMotionOnly) {
    // Unknown distance: the radial velocity must not matter, and the star moves along the tangent
    // plane by t (mu_alpha* e + mu_delta n), e and n the local east and north unit vectors.
    const double ra0 = 1.2, dec0 = 0.4, pmRA = 0.5, pmDec = -0.3, years = 100.0;
    double ra1 = ra0, dec1 = dec0, ra2 = ra0, dec2 = dec0;
    ApplySpaceMotion(ra1, dec1, pmRA, pmDec, 0.0, 0.0, years);
    ApplySpaceMotion(ra2, dec2, pmRA, pmDec, -1.0, 500.0, years);
    EXPECT_EQ(ra1, ra2);
    EXPECT_EQ(dec1, dec2);
    const double a = pmRA * std::cos(dec0) * years * 1000 * kMas, d = pmDec * years * 1000 * kMas;
    const double p[3] = {std::cos(dec0) * std::cos(ra0), std::cos(dec0) * std::sin(ra0), std::sin(dec0)};
    const double e[3] = {-std::sin(ra0), std::cos(ra0), 0};
    const double n[3] = {-std::sin(dec0) * std::cos(ra0), -std::sin(dec0) * std::sin(ra0), std::cos(dec0)};
    const double v[3] = {p[0] + a * e[0] + d * n[0], p[1] + a * e[1] + d * n[1], p[2] + a * e[2] + d * n[2]};
    const double expectRA = std::atan2(v[1], v[0]), expectDec = std::atan2(v[2], std::hypot(v[0], v[1]));
    EXPECT_NEAR(AngularDistance(ra1, dec1, expectRA, expectDec), 0.0, kSameModel);
}

TEST(SpaceMotion, RefusesWhatIsNotANumber) {
    double ra = 1.0, dec = 0.5;
    ApplySpaceMotion(ra, dec, NAN, 0.1, 0.1, 0, 10);
    ApplySpaceMotion(ra, dec, 0.1, 0.1, 0.1, 0, INFINITY);
    EXPECT_EQ(ra, 1.0);
    EXPECT_EQ(dec, 0.5);
}

TEST(Epochs, AgreeWithErfa) {
    // eraEpb2jd: Besselian year 365.242198781 d from B1900 = JD 2415020.31352 (Lieske 1979); ours
    // 365.2421988 d from B1950 = JD 2433282.4235: equal within 1e-4 day over five centuries.
    constexpr double kBesselianTol = 1e-4;  // days
    constexpr double kJulianTol = 1e-9;     // days
    for (double epoch = 1700.0; epoch <= 2200.0; epoch += 12.5) {
        double d1 = 0, d2 = 0;
        eraEpb2jd(epoch, &d1, &d2);
        EXPECT_NEAR(BesselianEpochToJD(epoch), d1 + d2, kBesselianTol) << epoch;
        eraEpj2jd(epoch, &d1, &d2);
        EXPECT_NEAR(JulianEpochToJD(epoch), d1 + d2, kJulianTol) << epoch;
    }
}

constexpr double kDayRoundoff = 1e-9;  // days

struct EpochText {
    const char* text;
    bool ok;
    double jd;
};
class EpochTexts : public ::testing::TestWithParam<EpochText> {};
TEST_P(EpochTexts, AreReadAsTheUserTypesThem) {
    double jd = -1;
    EXPECT_EQ(EpochTextToJD(GetParam().text, jd), GetParam().ok) << GetParam().text;
    if (GetParam().ok) {
        EXPECT_NEAR(jd, GetParam().jd, kDayRoundoff) << GetParam().text;
    }
}
INSTANTIATE_TEST_SUITE_P(Table, EpochTexts,
                         ::testing::Values(EpochText{"J2000.0", true, 2451545.0},
                                           EpochText{"B1950.0", true, 2433282.4235},
                                           EpochText{"J2050", true, 2451545.0 + 50 * 365.25},
                                           EpochText{"B1875.0 ", true, 2433282.4235 - 75 * 365.2421988},
                                           EpochText{"1950", false, 0}, EpochText{"J", false, 0},
                                           EpochText{"", false, 0}, EpochText{"j2000", false, 0},
                                           EpochText{"X2000", false, 0}, EpochText{"J2000x", false, 0},
                                           EpochText{"J 2000", true, 2451545.0}));
