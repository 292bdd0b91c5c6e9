// The lunar eclipse engine against astronomy-engine and Meeus's worked examples.
//
// Three comparisons per eclipse:
// - "same bodies, same shadow": the engine on the Sun and Moon of astronomy-engine's search
//   (Moon corrections off) against the program's shadow rule (parallax x 0.99834, radii x 1.02)
//   solved by bisection on those bodies in data/eclipses/make_reference.mjs: what remains is
//   the engine's cubic fit over eight hours and its Newton steps;
// - astronomy-engine's own search, whose shadow is the Earth's mean radius plus 88 km of air
//   (about 20" narrower in the penumbra than the 1.02 enlargement and close to it in the umbra):
//   the same kind, the same greatest eclipse, penumbral semi-durations a minute or two longer
//   here, umbral ones within seconds;
// - the program's solar system (CSolarSystem::ComputeBody) with the default Moon corrections, against the
// shadow rule on
//   astronomy-engine's bodies: the lunar theories differ by one to three arcseconds, a few
//   seconds of contact time.
#include "EclipseTestSupport.h"
#include "LunarEclipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace eclipsetest;

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kSameContactSec = 0.5;
constexpr double kSameMagnitude = 1e-4;
constexpr double kEnginePeakSec = 15.0;
constexpr double kEnginePenumbralSemiDurationMin = 3.0;
constexpr double kEngineUmbralSemiDurationMin = 0.3;
constexpr double kOwnContactSec = 8.0;
constexpr double kOwnMagnitude = 0.0015;

class LunarEclipseTest : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { OwnSolarSystem(); }
};

double UniversalTime(const CLunarEclipse& engine, double hours) {
    return engine.m_T0 - engine.m_DeltaT / kSecondsPerDay + hours / 24.0;
}

void Check(const RefLunarEclipse& ref, const CLunarEclipse& engine, const LunarEclipseCircumstances& c,
           double contactTol, double magnitudeTol) {
    EXPECT_EQ(c.type, ref.type);
    EXPECT_NEAR(c.umbralMagnitude, ref.umbralMagnitude, magnitudeTol);
    EXPECT_NEAR(c.penumbralMagnitude, ref.penumbralMagnitude, magnitudeTol);
    for (int i = 0; i < 7; ++i) {
        if (ref.time[i] == 0) {
            EXPECT_EQ(c.time[i], kLunarNoContact) << "instant " << i;
            continue;
        }
        EXPECT_NEAR((UniversalTime(engine, c.time[i]) - ref.time[i]) * kSecondsPerDay, 0.0, contactTol)
            << "instant " << i;
        // Position angles 0..2 pi, hour angles (-pi, pi], west positive.
        EXPECT_GE(c.positionAngle[i], 0.0);
        EXPECT_LT(c.positionAngle[i], 2 * kPi);
        EXPECT_GT(c.gha[i], -kPi);
        EXPECT_LE(c.gha[i], kPi);
    }
}

TEST_P(LunarEclipseTest, AgreesWithTheShadowRuleOnTheSameBodies) {
    const RefLunarEclipse& ref = kRefLunarEclipses[GetParam()];
    CObserverDoc doc;
    CLunarEclipse engine;
    engine.m_MoonLong = engine.m_MoonLat = 0;
    engine.m_DeltaT = ref.deltaT;
    engine.ComputeElements(doc, ReferenceEphemeris(ref.listJdTT, ref.firstPlace, 16), ref.listJdTT);
    ASSERT_EQ(engine.m_ElementsFitted, 1);
    LunarEclipseCircumstances c;
    ASSERT_TRUE(engine.Circumstances(doc, c));
    Check(ref, engine, c, kSameContactSec, kSameMagnitude);

    // astronomy-engine's own search and shadow.
    const int engineType = ref.engineKind == 'T' ? 3 : ref.engineKind == 'P' ? 2 : 1;
    EXPECT_EQ(c.type, engineType);
    EXPECT_NEAR((UniversalTime(engine, c.time[kLunarGreatest]) - ref.enginePeakUT) * kSecondsPerDay, 0.0,
                kEnginePeakSec);
    EXPECT_NEAR((c.time[kLunarP4] - c.time[kLunarP1]) * 30.0, ref.sdPenumbral,
                kEnginePenumbralSemiDurationMin);
    if (ref.sdPartial > 0) {
        EXPECT_NEAR((c.time[kLunarU4] - c.time[kLunarU1]) * 30.0, ref.sdPartial,
                    kEngineUmbralSemiDurationMin);
    }
    if (ref.sdTotal > 0) {
        EXPECT_NEAR((c.time[kLunarU3] - c.time[kLunarU2]) * 30.0, ref.sdTotal, kEngineUmbralSemiDurationMin);
    }

    // The type's edge cases: a penumbral eclipse has a negative umbral magnitude and no umbral
    // contacts, a partial one no totality.
    if (c.type == 1) {
        EXPECT_LT(c.umbralMagnitude, 0.0);
    }
    if (c.type == 2) {
        EXPECT_LT(c.umbralMagnitude, 1.0);
    }
    if (c.type == 3) {
        EXPECT_GE(c.umbralMagnitude, 1.0);
    }
    // Contacts bracket greatest eclipse in order P1 < U1 < U2 < greatest < U3 < U4 < P4.
    const int order[] = {kLunarP1, kLunarU1, kLunarU2, kLunarGreatest, kLunarU3, kLunarU4, kLunarP4};
    double previous = -1e9;
    for (int i : order) {
        if (c.time[i] == kLunarNoContact) continue;
        EXPECT_GT(c.time[i], previous) << "instant " << i;
        previous = c.time[i];
    }
}

TEST_P(LunarEclipseTest, OwnTheoriesAgree) {
    const RefLunarEclipse& ref = kRefLunarEclipses[GetParam()];
    CObserverDoc doc;
    CLunarEclipse engine;
    engine.m_DeltaT = ref.deltaT;
    engine.ComputeElements(doc, OwnSolarSystem(), ref.listJdTT);
    ASSERT_EQ(engine.m_ElementsFitted, 1);
    LunarEclipseCircumstances c;
    ASSERT_TRUE(engine.Circumstances(doc, c));
    Check(ref, engine, c, kOwnContactSec, kOwnMagnitude);
}

INSTANTIATE_TEST_SUITE_P(Eclipses, LunarEclipseTest,
                         ::testing::Range(0, static_cast<int>(std::size(kRefLunarEclipses))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = kRefLunarEclipses[info.param].name;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return "From_" + name;
                         });

// Meeus, Astronomical Algorithms (2nd ed.), ch. 54: the penumbral eclipse of 1973 June 15 and the
// total eclipse of 1997 September 16. Meeus takes the shadow's radii from mean values
// (rho = 1.2848 + u, sigma = 0.7403 - u Earth radii) where the engine uses the day's parallaxes
// and semi-diameters with the 1.02 enlargement: his magnitudes come out up to 0.035 smaller and
// his penumbral semi-durations up to five minutes shorter. gamma (the least distance of the
// Moon's centre from the shadow's axis, in Earth radii) comes from his mean-element series,
// good to a few thousandths (his solar example of 1993 is 0.0024 off full ephemerides).
TEST_F(LunarEclipseTest, MeeusWorkedExamples) {
    struct Example {
        const char* name;
        double jde, gamma, magnitude;  // the penumbral magnitude for 1973, the umbral for 1997
        bool umbral;
        double sdPenumbral, sdPartial, sdTotal;  // minutes
    };
    const Example examples[] = {
        {"1973 June 15", 2441849.3687, -1.3249, 0.462, false, 101, 0, 0},
        {"1997 September 16", 2450708.2835, -0.3791, 1.1868, true, 153, 98, 30},
    };
    constexpr double kJdeTol = 0.001;  // days
    constexpr double kGammaTol = 0.005;
    constexpr double kMagnitudeTol = 0.035;
    constexpr double kSemiDurationTol = 5.0;  // minutes
    for (const Example& ex : examples) {
        SCOPED_TRACE(ex.name);
        CObserverDoc doc;
        CLunarEclipse engine;
        engine.m_DeltaT = doc.DeltaT(ex.jde);
        engine.ComputeElements(doc, OwnSolarSystem(), ex.jde);
        LunarEclipseCircumstances c;
        engine.Circumstances(doc, c);
        EXPECT_NEAR(engine.m_T0 + c.time[kLunarGreatest] / 24, ex.jde, kJdeTol);
        engine.EvaluateElements(c.time[kLunarGreatest]);
        EclipseBodyPlaces places;
        ASSERT_TRUE(SolarSystemEclipseEphemeris(doc, OwnSolarSystem())(
            engine.m_T0 + c.time[kLunarGreatest] / 24, places));
        const double gamma = std::copysign(engine.m_em / places.moonParallax, engine.m_ey);
        EXPECT_NEAR(gamma, ex.gamma, kGammaTol);
        EXPECT_NEAR(ex.umbral ? c.umbralMagnitude : c.penumbralMagnitude, ex.magnitude, kMagnitudeTol);
        EXPECT_NEAR((c.time[kLunarP4] - c.time[kLunarP1]) * 30, ex.sdPenumbral, kSemiDurationTol);
        if (ex.sdPartial > 0) {
            EXPECT_NEAR((c.time[kLunarU4] - c.time[kLunarU1]) * 30, ex.sdPartial, kSemiDurationTol);
        }
        if (ex.sdTotal > 0) {
            EXPECT_NEAR((c.time[kLunarU3] - c.time[kLunarU2]) * 30, ex.sdTotal, kSemiDurationTol);
        }
    }
}

TEST(LunarEclipseEdgeTest, FitsOnceAndSamplesEightHours) {
    const RefLunarEclipse& ref = kRefLunarEclipses[3];
    CObserverDoc doc;
    CLunarEclipse engine;
    engine.m_DeltaT = ref.deltaT;
    int calls = 0;
    const EclipseEphemeris reference = ReferenceEphemeris(ref.listJdTT, ref.firstPlace, 16);
    double first = 1e99, last = -1e99;
    const EclipseEphemeris counting = [&](double jd, EclipseBodyPlaces& p) {
        ++calls;
        first = std::min(first, jd);
        last = std::max(last, jd);
        return reference(jd, p);
    };
    engine.ComputeElements(doc, counting, ref.listJdTT);
    EXPECT_EQ(calls, 33);
    EXPECT_NEAR((first - ref.listJdTT) * 24, -4.0, 1e-6);
    EXPECT_NEAR((last - ref.listJdTT) * 24, 4.0, 1e-6);
    EXPECT_EQ(engine.m_T0, ref.listJdTT);
    engine.ComputeElements(doc, counting, ref.listJdTT + 1);
    EXPECT_EQ(calls, 33);
    // The semi-diameter kept is the Moon's at the epoch.
    EclipseBodyPlaces p;
    ASSERT_TRUE(reference(ref.listJdTT, p));
    EXPECT_EQ(engine.m_S, p.moonSemiDiameter);
}

TEST(LunarEclipseEdgeTest, WithoutBodiesNothingIsFitted) {
    CObserverDoc doc;
    CLunarEclipse engine;
    engine.ComputeElements(
        doc, [](double, EclipseBodyPlaces&) { return false; }, 2451564.7);
    EXPECT_EQ(engine.m_ElementsFitted, 0);
    LunarEclipseCircumstances c;
    EXPECT_TRUE(engine.Circumstances(doc, c));
    EXPECT_EQ(c.type, 0);
    for (double t : c.time)
        EXPECT_EQ(t, kLunarNoContact);
    EXPECT_LT(c.penumbralMagnitude, 0.0);
}

TEST(LunarEclipseEdgeTest, GreatestEclipseThatDoesNotConverge) {
    // The Moon standing still in the shadow (x' = y' = 0): the step to greatest eclipse is not a
    // number, the iteration is given up after its bound, and nothing is stated.
    CObserverDoc doc;
    CLunarEclipse engine;
    engine.m_ElementsFitted = 1;
    engine.m_S = 900;
    engine.m_Poly[0][0] = 100;
    engine.m_Poly[2][0] = 4000;
    LunarEclipseCircumstances c;
    ASSERT_TRUE(engine.Circumstances(doc, c));
    EXPECT_EQ(c.type, 0);
    for (double t : c.time)
        EXPECT_EQ(t, kLunarNoContact);
    EXPECT_LT(c.penumbralMagnitude, 0.0);
}

TEST(LunarEclipseEdgeTest, ContactThatDoesNotConvergeCountsAsNotOccurring) {
    // The Moon crossing the shadow's centre at t = 0 on a straight line (x = t, y = 0), with a
    // penumbral radius that swings wildly (1 + 100 t^3): the Newton steps for P1 and P4 run
    // away and are given up after 99 steps; the contacts count as not occurring, with nothing
    // else stated, and the eclipse is not typed by them. The umbral circles are fixed and found.
    CObserverDoc doc;
    CLunarEclipse engine;
    engine.m_ElementsFitted = 1;
    engine.m_S = 900;
    const double x[4] = {0, 1, 0, 0}, zero[4] = {0, 0, 0, 0};
    const double penumbra[4] = {1, 0, 0, 100}, umbraPlus[4] = {0.5, 0, 0, 0}, umbraMinus[4] = {0.25, 0, 0, 0};
    const double dec[4] = {0.1, 0, 0, 0}, gha[4] = {1, 0.26, 0, 0};
    const double* polys[7] = {x, zero, penumbra, umbraPlus, umbraMinus, dec, gha};
    for (int i = 0; i < 7; ++i)
        std::copy(polys[i], polys[i] + 4, engine.m_Poly[i]);
    LunarEclipseCircumstances c;
    ASSERT_TRUE(engine.Circumstances(doc, c));
    for (int i : {kLunarP1, kLunarP4}) {
        EXPECT_EQ(c.time[i], kLunarNoContact);
        EXPECT_EQ(c.positionAngle[i], 0.0);
        EXPECT_EQ(c.dec[i], 0.0);
        EXPECT_EQ(c.gha[i], 0.0);
    }
    EXPECT_NEAR(c.time[kLunarU1], -0.5, 1e-9);
    EXPECT_NEAR(c.time[kLunarU4], 0.5, 1e-9);
    EXPECT_NEAR(c.time[kLunarU2], -0.25, 1e-9);
    EXPECT_NEAR(c.time[kLunarU3], 0.25, 1e-9);
    EXPECT_EQ(c.type, 3);
    // A contact whose circle is never reached is 999 with the last evaluation's values.
    const double far[4] = {0.1, 0, 0, 0};
    std::copy(far, far + 4, engine.m_Poly[1]);  // y = 0.1: the umbra-minus circle (0.25) is reached,
    const double small[4] = {0.05, 0, 0, 0};    // a circle of 0.05 is not
    std::copy(small, small + 4, engine.m_Poly[4]);
    ASSERT_TRUE(engine.Circumstances(doc, c));
    EXPECT_EQ(c.time[kLunarU2], kLunarNoContact);
    EXPECT_EQ(c.time[kLunarU3], kLunarNoContact);
    EXPECT_NEAR(c.dec[kLunarU2], 0.1, 1e-12);
    EXPECT_EQ(c.type, 2);
}

}  // namespace
