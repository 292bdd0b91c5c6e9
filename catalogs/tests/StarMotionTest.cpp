// The proper motion of the Tycho-2 stars against ERFA's eraStarpm, the distance and motion summary
// of a visible star, the GCVS magnitude texts, and the search window widened for proper motion.
#include "SphericalMath.h"
#include "StarCatalog.h"
#include "TestAngles.h"
#include "Utility.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr double kMas = sphere::kArcsecToRad / 1000.0;
constexpr double kSpeedOfLightKms = 299792.458;
// The linear model leaves out the second-order terms: (mu t)^2 tan(dec) / 2 with mu t up to 10"
// and |dec| up to 85 degrees is 5.5 mas.
constexpr double kLinearModel = 10 * kMas;
// The rigorous model is ERFA's vector model (chart/tests/SpaceMotionTest.cpp) to 0.01 mas.
constexpr double kSameModel = 0.01 * kMas;
constexpr double kExact = 1e-12;

struct Case {
    const char* name;
    double raDeg, decDeg;
    double pmRA, pmDec;  // mas per year, pmRA of the coordinate itself
    double parallax;     // mas
    double rv;           // km/s
    double years;
    bool rigorous;
};

// Motions from the Hipparcos new reduction (van Leeuwen 2007) for the real stars.
const Case kCases[] = {
    {"Barnard's star, year 1000", 269.4520, 4.6934, -803.7, 10362.4, 548.31, -110.5, -1000.0, true},
    {"Barnard's star, 2100", 269.4520, 4.6934, -803.7, 10362.4, 548.31, -110.5, 100.0, true},
    {"61 Cyg A, 1500", 316.7247, 38.7494, 5268.0, 3143.7, 286.82, -65.97, -500.0, true},
    {"a slow star, 2030 (linear)", 120.0, 30.0, 15.0, -22.0, 5.0, 12.0, 30.0, false},
    {"a slow star, 1600 (linear)", 10.0, -40.0, 12.0, 20.0, 3.0, 0.0, -400.0, false},
    {"near the limit of the linear model", 200.0, 84.9, 80.0, -99.0, 10.0, 0.0, 100.0, false},
    {"beyond 85 degrees (rigorous, slow)", 37.95, 89.26, 400.0, -11.85, 7.54, -17.4, 300.0, true},
    {"no parallax beyond 85 degrees", 100.0, -86.0, 30.0, 30.0, 0.0, 0.0, -800.0, true},
    {"crossing RA 0 (linear)", 359.9999, 10.0, 50.0, 0.0, 2.0, 0.0, 20.0, false},
};

double RelativisticTolerance(const Case& c) {
    const double mu = std::hypot(c.pmRA * std::cos(c.decDeg * kDeg), c.pmDec) * kMas;
    return 3.0 * mu * std::fabs(c.years) * std::fabs(c.rv) / kSpeedOfLightKms;
}

Tycho2Record RecordOf(const Case& c) {
    Tycho2Record r;
    r.RA = static_cast<int32_t>(std::llround(c.raDeg * 3600000.0));
    r.Dec = static_cast<int32_t>(std::llround(c.decDeg * 3600000.0));
    r.PmRA = static_cast<float>(c.pmRA);
    r.PmDec = static_cast<float>(c.pmDec);
    r.Parallax = static_cast<float>(c.parallax);
    r.RadialVelocity = static_cast<int16_t>(std::lround(c.rv * 10));
    return r;
}
}  // namespace

TEST(StarProperMotion, AgreesWithErfaStarpm) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Tycho2Record r = RecordOf(c);
        double ra = 0, dec = 0;
        Tycho2PlaceAt(r, c.years, ra, dec);

        // eraStarpm with the record's own (rounded) values, from J2000 to J2000 + years. A star
        // without parallax (and without radial velocity) moves along the same great circle at any
        // distance in the rectilinear model; eraStarpm, which keeps the space velocity below that
        // of light, is given 1 mas for it.
        const double parallaxMas = r.Parallax > 0 ? r.Parallax : 1.0;
        double ra2 = 0, dec2 = 0, pmr2 = 0, pmd2 = 0, px2 = 0, rv2 = 0;
        eraStarpm(r.RA * kMas, r.Dec * kMas, r.PmRA * kMas, r.PmDec * kMas, parallaxMas / 1000.0,
                  r.RadialVelocity / 10.0, 2451545.0, 0.0, 2451545.0, c.years * 365.25, &ra2, &dec2, &pmr2,
                  &pmd2, &px2, &rv2);
        const double tolerance = (c.rigorous ? kSameModel : kLinearModel) + RelativisticTolerance(c);
        EXPECT_NEAR(AngularDistance(ra, dec, eraAnp(ra2), dec2), 0.0, tolerance);
        EXPECT_GE(ra, 0.0);
        EXPECT_LT(ra, sphere::kTwoPi);
    }
}

TEST(StarProperMotion, ModelSwitchesAtTenArcsecondsAndEightyFiveDegrees) {
    // 100 mas/yr over 100 years is exactly 10": still linear, so the result is the sum itself.
    Tycho2Record r;
    r.RA = 3600000 * 50;
    r.Dec = 3600000 * 20;
    r.PmRA = 100.0f;
    r.Parallax = 10.0f;
    r.RadialVelocity = 5000;  // a radial velocity changes nothing in the linear model
    double ra = 0, dec = 0;
    Tycho2PlaceAt(r, 100.0, ra, dec);
    EXPECT_NEAR(ra, (r.RA + 10000.0) * kMas, kExact);
    EXPECT_NEAR(dec, r.Dec * kMas, kExact);
    // One year more and the model is the rigorous one, where the radial velocity shows.
    Tycho2PlaceAt(r, 101.0, ra, dec);
    EXPECT_GT(std::fabs(ra - (r.RA + 10100.0) * kMas), 1 * kMas);
    // At 85 degrees exactly it is still linear.
    r.Dec = 306000000;
    Tycho2PlaceAt(r, 10.0, ra, dec);
    EXPECT_NEAR(ra, (r.RA + 1000.0) * kMas, kExact);
}

TEST(StarProperMotion, ParallaxBelowMinus1000CountsAsNone) {
    // A stored parallax of -2000 mas means none: the same place as a parallax of 0.
    Tycho2Record a;
    a.Dec = 87 * 3600000;
    a.PmRA = 300.0f;
    a.PmDec = -200.0f;
    Tycho2Record b = a;
    a.Parallax = -2000.0f;
    b.Parallax = 0.0f;
    double ra1 = 0, dec1 = 0, ra2 = 0, dec2 = 0;
    Tycho2PlaceAt(a, 500.0, ra1, dec1);
    Tycho2PlaceAt(b, 500.0, ra2, dec2);
    EXPECT_EQ(ra1, ra2);
    EXPECT_EQ(dec1, dec2);
}

TEST(StarDistance, LightYearsFromParallax) {
    struct {
        float parallax;
        int lightYears;
    } const cases[] = {
        {1000.0f, 3},   // 3.2616 + 0.5 truncated
        {768.0f, 4},    // alpha Cen: 4.25 -> 4
        {1.0f, 3262},   // 3261.6 + 0.5
        {0.1f, 32616},  // still fits 16 bits
        {0.0995f, 0},   // 32780 ly does not fit: unknown rather than a wrapped number
        {0.001f, 0},   {0.0f, 0}, {-5.0f, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LightYearsFromParallax(c.parallax), c.lightYears) << c.parallax;
    EXPECT_EQ(LightYearsFromParallax(std::nanf("")), 0);
}

TEST(StarDistance, ProperMotionSummary) {
    int16_t total = 0, angle = 0;
    // Barnard's star: pmRA* = -798.6 mas/yr, pmDec = 10328 mas/yr -> 10358 mas/yr at PA 355.6.
    ProperMotionSummary(-801.55 / std::cos(4.69 * kDeg), 10328.1, 4.69 * kDeg, total, angle);
    EXPECT_EQ(total, 10359);
    EXPECT_EQ(angle, 355);
    ProperMotionSummary(100.0, 0.0, 0.0, total, angle);  // due east
    EXPECT_EQ(angle, 90);
    ProperMotionSummary(0.0, -100.0, 0.0, total, angle);  // due south
    EXPECT_EQ(angle, 180);
    ProperMotionSummary(1e9, 1e9, 0.0, total, angle);  // clamped to the 16-bit field
    EXPECT_EQ(total, INT16_MAX);
}

TEST(GcvsMagnitudeText, LeadingNumberInTheCLocale) {
    double v = 0;
    EXPECT_TRUE(GcvsMagnitudeValue("  8.0  ", v));
    EXPECT_DOUBLE_EQ(v, 8.0);
    EXPECT_TRUE(GcvsMagnitudeValue("12.35:", v));
    EXPECT_DOUBLE_EQ(v, 12.35);
    EXPECT_FALSE(GcvsMagnitudeValue("      ", v));
    EXPECT_FALSE(GcvsMagnitudeValue("", v));
    EXPECT_FALSE(GcvsMagnitudeValue("  ?   ", v));
}

// ---- The window widened for proper motion ----

TEST(ProperMotionWindow, DeclinationMovesOutByTenArcsecondsAYear) {
    RADecWindow w{1.0, 1.2, 0, 0.1, 0.3};
    const RADecWindow out = WidenForProperMotion(w, 1000.0);
    const double m = 10000 * sphere::kArcsecToRad;
    EXPECT_NEAR(out.DecLow, 0.1 - m, kExact);
    EXPECT_NEAR(out.DecHigh, 0.3 + m, kExact);
    // J2000 itself widens nothing.
    const RADecWindow same = WidenForProperMotion(w, 0.0);
    EXPECT_EQ(same.RALow, w.RALow);
    EXPECT_EQ(same.DecHigh, w.DecHigh);
}

TEST(ProperMotionWindow, RightAscensionMarginGrowsTowardThePoles) {
    const double m = 10000 * sphere::kArcsecToRad;  // 1000 years
    for (double decDeg : {0.0, 30.0, 60.0, 80.0}) {
        const double dec = decDeg * kDeg;
        RADecWindow w{2.0, 2.1, 0, dec - 0.01, dec};
        const RADecWindow out = WidenForProperMotion(w, -1000.0);
        // The margin is that of a shift m at the widened limit farthest from the equator:
        // asin(sin m / cos dec), more than m / cos dec, never m cos dec.
        const double poleward = std::max(std::fabs(dec - 0.01 - m), std::fabs(dec + m));
        const double expected = std::asin(std::sin(m) / std::cos(poleward));
        EXPECT_NEAR(2.0 - out.RALow, expected, kExact) << decDeg;
        EXPECT_NEAR(out.RAHigh - 2.1, expected, kExact) << decDeg;
        EXPECT_GE(2.0 - out.RALow, m / std::cos(dec) - kExact) << decDeg;
    }
}

TEST(ProperMotionWindow, RightAscensionZeroAndWholeCircles) {
    const double m = 10000 * sphere::kArcsecToRad;
    // A plain window that reaches RA 0 wraps after widening.
    RADecWindow w{0.001, 0.2, 0, -0.1, 0.1};
    RADecWindow out = WidenForProperMotion(w, 1000.0);
    EXPECT_EQ(out.Wrap, 1);
    EXPECT_GT(out.RALow, 6.0);
    EXPECT_TRUE(out.Contains(sphere::kTwoPi - 0.5 * m + 0.001, 0.0));
    // A wrapped window stays wrapped and grows on both sides.
    w = {6.2, 0.05, 1, -0.1, 0.1};
    out = WidenForProperMotion(w, 1000.0);
    EXPECT_EQ(out.Wrap, 1);
    EXPECT_LT(out.RALow, 6.2);
    EXPECT_GT(out.RAHigh, 0.05);
    // A window that would cover every right ascension becomes 0..2 pi.
    w = {0.42, 0.4, 1, -0.1, 0.1};
    out = WidenForProperMotion(w, 1000.0);
    EXPECT_EQ(out.Wrap, 0);
    EXPECT_EQ(out.RALow, 0.0);
    EXPECT_EQ(out.RAHigh, sphere::kTwoPi);
    // So does one that reaches a pole.
    w = {1.0, 1.1, 0, 1.5, sphere::kHalfPi};
    out = WidenForProperMotion(w, 10.0);
    EXPECT_EQ(out.RALow, 0.0);
    EXPECT_EQ(out.RAHigh, sphere::kTwoPi);
}
