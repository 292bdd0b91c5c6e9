// Orbits of asteroids and comets against astronomia 4.3.0, an independent implementation of Meeus's
// algorithms (SmallBodyReference.inc, made by data/solarsystem/make_smallbody_reference.mjs), and
// the bounded root finder on its edge cases.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>

#include "BracketRootFinder.h"
#include "SmallBodyOrbit.h"
#include "TestAngles.h"

namespace {

#include "SmallBodyReference.inc"

constexpr double kAnomalyTolerance = 1e-9;       // rad: Kepler to 1e-8 leaves E good to ~1e-12
constexpr double kNearParabolicAngle = 1e-7;     // rad
constexpr double kNearParabolicDistance = 1e-8;  // AU
constexpr double kParabolicAngle = 1e-12;        // both closed form
constexpr double kParabolicRelative = 1e-12;

double WrapPi(double a) {
    return std::remainder(a, 2 * kPi);
}

CometElements Comet(double q, double e) {
    CometElements c;
    c.periDistance = q;
    c.eccentricity = e;
    c.periJD = 2451545.0;
    return c;
}

TEST(KeplerEquation, AgreesWithBinarySearchOverEccentricityAndMeanAnomaly) {
    for (const auto& row : kKeplerReference) {
        const double e = row[0], M = row[1];
        double E = 0;
        ASSERT_TRUE(SolveKepler(M, e, E)) << "e " << e << " M " << M;
        EXPECT_NEAR(WrapPi(E - row[2]), 0.0, kAnomalyTolerance) << "e " << e << " M " << M;
    }
}

TEST(KeplerEquation, AsteroidPositionGivesTrueAnomalyAndRadius) {
    // An asteroid at its epoch with mean anomaly M (degrees) and a = 1.
    for (const auto& row : kKeplerReference) {
        const double e = row[0], M = row[1];
        AsteroidElements a;
        a.semiMajorAxis = 1.0;
        a.eccentricity = e;
        a.meanAnomaly = M * 180.0 / kPi;
        OrbitPlaneVectors vectors;
        OrbitVectors(a, vectors);
        double v = 0, r = 0;
        ASSERT_TRUE(KeplerPosition(a, a.epochJD, v, r));
        EXPECT_NEAR(WrapPi(v - row[3]), 0.0, kAnomalyTolerance) << "e " << e << " M " << M;
        EXPECT_NEAR(r, row[4], kAnomalyTolerance) << "e " << e << " M " << M;
    }
}

TEST(KeplerEquation, NonFiniteInputsAndHyperbolicEccentricitiesAreRefused) {
    double E = 0;
    const double nan = std::nan(""), inf = INFINITY;
    for (const auto& [M, e] : {std::pair{nan, 0.1}, std::pair{inf, 0.1}, std::pair{1.0, 1.0},
                               std::pair{1.0, -0.1}, std::pair{1.0, nan}}) {
        EXPECT_FALSE(SolveKepler(M, e, E)) << M << " " << e;
        EXPECT_TRUE(std::isnan(E));
    }
}

TEST(CometOrbit, ParabolicAgreesWithMeeus34) {
    for (const auto& row : kParabolicReference) {
        const CometElements c = Comet(row[0], 1.0);
        double v = 0, r = 0;
        ASSERT_EQ(CometPosition(c, c.periJD + row[1], v, r), 1);
        EXPECT_NEAR(v, row[2], kParabolicAngle) << "q " << row[0] << " t " << row[1];
        EXPECT_NEAR(r / row[3], 1.0, kParabolicRelative) << "q " << row[0] << " t " << row[1];
    }
}

// Near 1 the elliptic solution (with its bounded Kepler rounds) must still give Meeus's ch. 35
// places: Hale-Bopp's e = 0.994972 and e up to 0.99999.
TEST(CometOrbit, NearParabolicEllipsesAgreeWithMeeus35) {
    ASSERT_GE(std::size(kNearParabolicReference), 30u);
    for (const auto& row : kNearParabolicReference) {
        const CometElements c = Comet(row[0], row[1]);
        double v = 0, r = 0;
        ASSERT_EQ(CometPosition(c, c.periJD + row[2], v, r), 1) << "e " << row[1] << " t " << row[2];
        EXPECT_NEAR(v, row[3], kNearParabolicAngle) << "e " << row[1] << " t " << row[2];
        EXPECT_NEAR(r, row[4], kNearParabolicDistance) << "e " << row[1] << " t " << row[2];
    }
}

// e = 1 exactly is the parabola; the largest eccentricity below it stays an ellipse and gives
// (nearly) the same place close to perihelion.
TEST(CometOrbit, ExactlyOneIsParabolicAndJustBelowIsElliptic) {
    const double t = 12.0;
    double vp, rp, ve, re;
    ASSERT_EQ(CometPosition(Comet(0.8, 1.0), 2451545.0 + t, vp, rp), 1);
    double vClosed, rClosed;
    ParabolicPosition(0.8, t, vClosed, rClosed);
    EXPECT_EQ(vp, vClosed);
    EXPECT_EQ(rp, rClosed);
    ASSERT_EQ(CometPosition(Comet(0.8, 0.9999999), 2451545.0 + t, ve, re), 1);
    EXPECT_NE(ve, vp);
    EXPECT_NEAR(ve, vp, 1e-6);
    EXPECT_NEAR(re, rp, 1e-6);
}

TEST(CometOrbit, HyperbolicAtPerihelionBeforeItAndFarAway) {
    double v = 1, r = 0;
    // At perihelion the bracket is [0, 0]: f0 = f1 and the finder ends at once.
    ASSERT_EQ(CometPosition(Comet(1.3, 1.057), 2451545.0, v, r), 1);
    EXPECT_EQ(v, 0.0);
    EXPECT_NEAR(r, 1.3, 1e-12);
    // Before perihelion the true anomaly is negative, and mirrors the one after.
    double vBefore, rBefore, vAfter, rAfter;
    ASSERT_EQ(CometPosition(Comet(1.3, 1.057), 2451545.0 - 40, vBefore, rBefore), 1);
    ASSERT_EQ(CometPosition(Comet(1.3, 1.057), 2451545.0 + 40, vAfter, rAfter), 1);
    EXPECT_LT(vBefore, 0.0);
    EXPECT_NEAR(vBefore, -vAfter, 1e-12);
    EXPECT_NEAR(rBefore, rAfter, 1e-12);
    // A century from perihelion at e = 3.36 the asymptote is near: v approaches acos(-1/e).
    ASSERT_EQ(CometPosition(Comet(2.0, 3.3566), 2451545.0 + 36525, v, r), 1);
    EXPECT_GT(v, 0.9 * std::acos(-1 / 3.3566));
    EXPECT_LT(v, std::acos(-1 / 3.3566));
    EXPECT_GT(r, 500.0);
}

// The hyperbolic solution against Kepler's equation itself: e sinh H - H = M at the H that r and v
// come from, for eccentricities from barely above 1 to far above.
TEST(CometOrbit, HyperbolicSolutionsSatisfyTheirEquation) {
    for (double e : {1.0003, 1.057, 1.5, 3.3566, 10.0}) {
        for (double t : {-3000.0, -50.0, 0.5, 30.0, 400.0, 20000.0}) {
            const double q = 1.7;
            double v, r;
            ASSERT_EQ(CometPosition(Comet(q, e), 2451545.0 + t, v, r), 1) << e << " " << t;
            const double a = q / (e - 1);
            // The conic: r = a (e^2 - 1) / (1 + e cos v).
            EXPECT_NEAR(r / (a * (e * e - 1) / (1 + e * std::cos(v))), 1.0, 1e-9) << e << " " << t;
            const double H = std::copysign(std::acosh((r / a + 1) / e), t);
            const double M = t * kMeanMotionAt1AU / (a * std::sqrt(a)) * kPi / 180;
            EXPECT_NEAR((e * std::sinh(H) - H - M) / std::max(1.0, std::fabs(M)), 0.0, 1e-9) << e << " " << t;
        }
    }
}

TEST(CometOrbit, ElementsWithoutAnOrbitGiveNoPosition) {
    double v = 0, r = 0;
    for (const CometElements& c :
         {Comet(0.0, 0.5), Comet(-1.0, 1.2), Comet(1.0, -0.1), Comet(NAN, 0.5), Comet(1.0, INFINITY)}) {
        EXPECT_EQ(CometPosition(c, 2451545.0, v, r), 0);
        EXPECT_TRUE(std::isnan(v) && std::isnan(r));
    }
    EXPECT_EQ(CometPosition(Comet(1.0, 0.5), NAN, v, r), 0);
}

// Elements that give no orbit are refused where the orbit is made ready for the catalogues, not
// only at each position: the orbit is marked invalid and gives no place at any date. A comet's
// perihelion time is a field of its own (set when the record is read) and is checked there too.
CometElements CometWith(void (*change)(CometElements&)) {
    CometElements c = Comet(1.0, 0.5);
    change(c);
    return c;
}
AsteroidElements AsteroidWith(void (*change)(AsteroidElements&)) {
    AsteroidElements a;
    a.semiMajorAxis = 2.5;
    a.eccentricity = 0.1;
    change(a);
    return a;
}

TEST(OrbitConstruction, ElementsWithoutAnOrbitAreRefusedWhenMadeReady) {
    double position[3], r = 0;
    CometOrbit comet;
    ASSERT_TRUE(MakeCometOrbit(Comet(1.0, 0.5), comet));
    EXPECT_TRUE(CometOrbitPosition(comet, 2451545.0, position, r));
    const std::pair<const char*, CometElements> comets[] = {
        {"q = 0", CometWith([](CometElements& c) { c.periDistance = 0; })},
        {"e < 0", CometWith([](CometElements& c) { c.eccentricity = -0.1; })},
        {"i NaN", CometWith([](CometElements& c) { c.inclination = NAN; })},
        {"T NaN", CometWith([](CometElements& c) { c.periJD = NAN; })},
        {"T infinite", CometWith([](CometElements& c) { c.periJD = INFINITY; })},
    };
    for (const auto& [name, elements] : comets) {
        CometOrbit orbit;
        EXPECT_FALSE(MakeCometOrbit(elements, orbit)) << name;
        EXPECT_FALSE(orbit.valid) << name;
        EXPECT_FALSE(CometOrbitPosition(orbit, 2451545.0, position, r)) << name;
    }

    EllipticOrbit asteroid;
    ASSERT_TRUE(MakeEllipticOrbit(AsteroidWith([](AsteroidElements&) {}), asteroid));
    const std::pair<const char*, AsteroidElements> asteroids[] = {
        {"a = 0", AsteroidWith([](AsteroidElements& a) { a.semiMajorAxis = 0; })},
        {"e = 1", AsteroidWith([](AsteroidElements& a) { a.eccentricity = 1; })},
        {"M NaN", AsteroidWith([](AsteroidElements& a) { a.meanAnomaly = NAN; })},
        {"epoch infinite", AsteroidWith([](AsteroidElements& a) { a.epochDay = INFINITY; })},
    };
    for (const auto& [name, elements] : asteroids) {
        EllipticOrbit orbit;
        EXPECT_FALSE(MakeEllipticOrbit(elements, orbit)) << name;
        EXPECT_FALSE(EllipticOrbitPosition(orbit, 2451545.0, position, r)) << name;
    }
}

// ---- The root finder ----

struct RootCase {
    const char* name;
    double (*f)(double);
    double x0, x1;
    bool valid, converged;
    double root;
};

class RootFinderCases : public ::testing::TestWithParam<RootCase> {};

TEST_P(RootFinderCases, BracketsConvergenceAndResult) {
    const RootCase& c = GetParam();
    CBracketRootFinder finder(c.f, c.x0, c.x1);
    EXPECT_EQ(finder.Solve(3, 1), c.valid);
    double x = NAN;
    EXPECT_EQ(finder.Result(x), c.converged);
    EXPECT_TRUE(finder.Finished() || !c.valid);
    if (c.converged) {
        EXPECT_NEAR(x, c.root, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RootFinderCases,
    ::testing::Values(
        RootCase{"cubic", [](double x) { return x * x * x - 2; }, 0, 2, true, true, std::cbrt(2.0)},
        RootCase{"reversed", [](double x) { return x * x * x - 2; }, 2, 0, true, true, std::cbrt(2.0)},
        // Both ends on one side: no bracket, nothing is tried.
        RootCase{"invalid", [](double x) { return x * x + 1; }, -1, 2, false, false, 0},
        // A flat function: f0 = f1 ends the finder at once, converged.
        RootCase{"flat", [](double) { return 0.0; }, -1, 1, true, true, 1},
        RootCase{"one point", [](double x) { return x; }, 0, 0, true, true, 0},
        // Overflowing values: false position falls back to the midpoint.
        RootCase{"overflow", [](double x) { return std::sinh(x) - 5; }, 0, 1000, true, true, std::asinh(5.0)},
        RootCase{"NaN end", [](double x) { return std::sqrt(x); }, -1, 1, false, false, 0}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(RootFinder, CyclesAreCapped) {
    // Cycles that take no step never converge: only the cap on the cycles ends them, finished but
    // not converged, with the better end handed out.
    CBracketRootFinder finder([](double x) { return x - 0.25; }, 0, 1);
    EXPECT_TRUE(finder.Solve(0, 0));
    EXPECT_TRUE(finder.Finished());
    double x;
    EXPECT_FALSE(finder.Result(x));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(finder.BisectionSteps() + finder.FalsePositionSteps(), 0);
}

}  // namespace
