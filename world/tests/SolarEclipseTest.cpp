// The solar eclipse engine against astronomy-engine's local circumstances and Meeus's worked
// examples, with the engine's own edge cases.
//
// Two runs per place. "Same bodies": the engine fed the very Sun and Moon that astronomy-engine's
// eclipse search uses (Moon corrections off); what remains between the two is the engine's
// method (elements fitted by cubics, Newton steps on them) and the sizes: the engine's Moon is
// k = 0.2725076 Earth radii (1738.1 km) against astronomy-engine's 1737.4 km, its Sun 696000 km
// against 695700 km, which widens the penumbra and moves C1 about 2 s earlier and C4 about 2 s
// later. "Own theories": the program's solar system (CSolarSystem::ComputeBody on the series file
// and the lunar series) with the default Moon corrections (0.5", -0.25"); the two lunar theories differ by
// one to three arcseconds, and one arcsecond of the Moon is about two seconds of contact time.
#include "EclipseTestSupport.h"
#include "FitCubic.h"
#include "SolarEclipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace eclipsetest;

namespace {

constexpr double kSecondsPerDay = 86400.0;

// Same bodies.
constexpr double kSameContactSec = 4.0;     // C1, C4: the k values (about 2 s), the fit (< 0.1 s)
constexpr double kSameCentralSec = 1.0;     // C2, C3 and the maximum
constexpr double kSameMagnitude = 0.0005;   // the Moon's size: 0.0002
constexpr double kSameAltitudeDeg = 0.015;  // geocentric axis direction against the topocentric Sun
constexpr double kSameAngleDeg = 0.1;
// Own theories.
constexpr double kOwnContactSec = 10.0;
constexpr double kOwnMagnitude = 0.0015;
constexpr double kOwnAltitudeDeg = 0.04;
constexpr double kOwnAngleDeg = 0.15;
// At C2 and C3 the position angle turns fast with the place's offset across a narrow path: one
// arcsecond of the Moon moves it by degrees where totality lasts a minute (Exmouth, 2023).
constexpr double kOwnCentralAngleDeg = 5.0;
constexpr double kSameCentralAngleDeg = 0.5;

double AngleDifferenceDeg(double a, double b) {
    return std::remainder(a - b, 360.0);
}

// The engine at the list time of reference eclipse e, on the reference bodies or on the program's
// own theories.
void ComputeAt(CSolarEclipse& engine, CObserverDoc& doc, const RefSolarEclipse& e, bool ownTheories) {
    engine.m_DeltaT = e.deltaT;
    if (ownTheories) {
        engine.ComputeElements(doc, OwnSolarSystem(), e.listJdTT);
    } else {
        engine.m_MoonLong = engine.m_MoonLat = 0;
        engine.ComputeElements(doc, ReferenceEphemeris(e.listJdTT, e.firstPlace, 28), e.listJdTT);
    }
}

double UniversalTime(const CSolarEclipse& engine, double hours) {
    return engine.m_T0 - engine.m_DeltaT / kSecondsPerDay + hours / 24.0;
}

class SolarEclipseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OwnSolarSystem(); }
};

class LocalCircumstancesTest : public SolarEclipseTest, public ::testing::WithParamInterface<int> {};

TEST_P(LocalCircumstancesTest, AgreesWithAstronomyEngine) {
    const RefLocalCircumstances& ref = kRefLocalCircumstances[GetParam()];
    const RefSolarEclipse& e = kRefSolarEclipses[ref.eclipse];
    const bool central = ref.kind != 'P';
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "own theories" : "same bodies");
        CObserverDoc doc;
        PlaceObserver(doc, ref.latitude, ref.longitudeEast);
        CSolarEclipse engine;
        ComputeAt(engine, doc, e, own);
        ASSERT_EQ(engine.m_ElementsValid, 1);
        SolarEclipseLocalCircumstances lc;
        ASSERT_TRUE(engine.LocalCircumstances(doc, lc));
        EXPECT_EQ(lc.visible, 1);
        EXPECT_EQ(lc.total, ref.kind == 'T' ? 1 : 0);
        EXPECT_EQ(lc.annular, ref.kind == 'A' ? 1 : 0);
        EXPECT_NEAR(lc.magnitude, ref.magnitude, own ? kOwnMagnitude : kSameMagnitude);
        for (int i = 0; i < 5; ++i) {
            if (ref.time[i] == 0) {
                // Contacts that do not happen here stay unset.
                EXPECT_EQ(lc.time[i], 0.0) << "instant " << i;
                continue;
            }
            SCOPED_TRACE("instant " + std::to_string(i));
            const bool contact = i == kSolarC1 || i == kSolarC4;
            const double timeTol = own ? kOwnContactSec : (contact ? kSameContactSec : kSameCentralSec);
            EXPECT_NEAR((UniversalTime(engine, lc.time[i]) - ref.time[i]) * kSecondsPerDay, 0.0, timeTol);
            EXPECT_NEAR(lc.sunAltitude[i] / kDeg, ref.sunAltitude[i],
                        own ? kOwnAltitudeDeg : kSameAltitudeDeg);
            // At the maximum of a central eclipse the Moon is centred on the Sun: no direction.
            if (i == kSolarMaximum && central) continue;
            const bool inner = i == kSolarC2 || i == kSolarC3;
            const double angleTol = inner ? (own ? kOwnCentralAngleDeg : kSameCentralAngleDeg)
                                          : (own ? kOwnAngleDeg : kSameAngleDeg);
            EXPECT_NEAR(AngleDifferenceDeg(lc.positionAngle[i] / kDeg, ref.positionAngle[i]), 0.0, angleTol);
        }
        // Self-consistency: the contacts bracket the maximum in order.
        EXPECT_LT(lc.time[kSolarC1], lc.time[kSolarMaximum]);
        EXPECT_LT(lc.time[kSolarMaximum], lc.time[kSolarC4]);
        if (central) {
            EXPECT_LT(lc.time[kSolarC1], lc.time[kSolarC2]);
            EXPECT_LT(lc.time[kSolarC2], lc.time[kSolarMaximum]);
            EXPECT_LT(lc.time[kSolarMaximum], lc.time[kSolarC3]);
            EXPECT_LT(lc.time[kSolarC3], lc.time[kSolarC4]);
        }
    }
}

std::string PlaceName(const ::testing::TestParamInfo<int>& info) {
    const RefLocalCircumstances& r = kRefLocalCircumstances[info.param];
    std::string name = std::string(kRefSolarEclipses[r.eclipse].name).substr(0, 11) + "_" + r.place;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Places, LocalCircumstancesTest,
                         ::testing::Range(0, static_cast<int>(std::size(kRefLocalCircumstances))), PlaceName);

// Greatest eclipse from the fitted elements: the least distance of the axis from the Earth's
// centre, t in hours from T0.
double GreatestEclipse(CSolarEclipse& engine) {
    double t = 0;
    for (int k = 0; k < 50; ++k) {
        engine.EvaluateElements(t);
        const double step = -(engine.m_ex * engine.m_exp + engine.m_ey * engine.m_eyp) /
                            (engine.m_exp * engine.m_exp + engine.m_eyp * engine.m_eyp);
        t += step;
        if (std::fabs(step) < 1e-9) break;
    }
    engine.EvaluateElements(t);
    return t;
}

// Meeus, Astronomical Algorithms (2nd ed.), ch. 54, examples 54.a and 54.b: instant of greatest
// eclipse (JDE), gamma, u (the umbral radius on the fundamental plane) and, for the partial
// eclipse, the greatest magnitude by Meeus's (1.5433 + u - |gamma|) / (0.5461 + 2u). Meeus works
// from mean lunar elements with periodic terms: his instants come within a minute of full
// theories and his gamma within a few thousandths (1993: Meeus 1.1348 against 1.1372 from full
// ephemerides), which sets the tolerances.
constexpr double kMeeusJdeTol = 0.001;  // days (86 s)
constexpr double kMeeusGammaTol = 0.004;
constexpr double kMeeusUTol = 0.001;
constexpr double kMeeusMagnitudeTol = 0.01;

TEST_F(SolarEclipseTest, MeeusWorkedExamples) {
    struct Example {
        const char* name;
        double jde, gamma, u, magnitude;  // magnitude NaN for a central eclipse
    };
    const Example examples[] = {
        {"54.a, 1993 May 21", 2449129.0979, 1.1348, 0.0097, 0.740},
        {"54.b, 2009 July 22", 2455034.6088, 0.0695, -0.0157, kNaN},
    };
    for (const Example& ex : examples) {
        SCOPED_TRACE(ex.name);
        CObserverDoc doc;
        CSolarEclipse engine;
        engine.m_DeltaT = doc.DeltaT(ex.jde);
        engine.ComputeElements(doc, OwnSolarSystem(), ex.jde);
        ASSERT_EQ(engine.m_ElementsValid, 1);
        const double t = GreatestEclipse(engine);
        const double gamma = std::copysign(std::hypot(engine.m_ex, engine.m_ey), engine.m_ey);
        const double u = engine.m_el2;
        EXPECT_NEAR(engine.m_T0 + t / 24.0, ex.jde, kMeeusJdeTol);
        EXPECT_NEAR(gamma, ex.gamma, kMeeusGammaTol);
        EXPECT_NEAR(u, ex.u, kMeeusUTol);
        if (!std::isnan(ex.magnitude)) {
            EXPECT_NEAR((1.5433 + u - std::fabs(gamma)) / (0.5461 + 2 * u), ex.magnitude, kMeeusMagnitudeTol);
        }
    }
}

// ---- Edge cases of the engine ----

const RefSolarEclipse& Eclipse2017() {
    return kRefSolarEclipses[5];
}

TEST_F(SolarEclipseTest, PlacesWithoutAVisibleEclipse) {
    CObserverDoc doc;
    CSolarEclipse engine;
    ComputeAt(engine, doc, Eclipse2017(), false);
    SolarEclipseLocalCircumstances lc;

    // Sydney is far outside the penumbra: a negative magnitude, not visible, and still true; only
    // the maximum is stated.
    PlaceObserver(doc, -33.8688, 151.2093);
    ASSERT_TRUE(engine.LocalCircumstances(doc, lc));
    EXPECT_LT(lc.magnitude, 0.0);
    EXPECT_EQ(lc.visible, 0);
    EXPECT_NE(lc.time[kSolarMaximum], 0.0);
    for (int i : {kSolarC1, kSolarC2, kSolarC3, kSolarC4})
        EXPECT_EQ(lc.time[i], 0.0);

    // In the Indian Ocean the projection of the place falls inside the penumbra while the Sun is
    // below the horizon throughout: the contacts are computed, but nothing is visible.
    PlaceObserver(doc, -10.0, 70.0);
    ASSERT_TRUE(engine.LocalCircumstances(doc, lc));
    EXPECT_GE(lc.magnitude, 0.0);
    EXPECT_EQ(lc.visible, 0);
    EXPECT_LT(lc.time[kSolarC1], lc.time[kSolarMaximum]);
    EXPECT_LT(lc.time[kSolarMaximum], lc.time[kSolarC4]);
    for (int i : {kSolarMaximum, kSolarC1, kSolarC4})
        EXPECT_LT(lc.sunAltitude[i], 0.0);
}

TEST_F(SolarEclipseTest, HourSearchMovesTheEpochToTheLeastX) {
    // A list time five hours after greatest eclipse: the epoch steps back by whole hours to the
    // hour of least |x| (here the list time itself) and the circumstances are those of the list
    // time.
    const RefSolarEclipse& e = Eclipse2017();
    CObserverDoc doc;
    PlaceObserver(doc, 36.1627, -86.7816);
    CSolarEclipse atList, later;
    ComputeAt(atList, doc, e, false);
    later.m_DeltaT = e.deltaT;
    later.m_MoonLong = later.m_MoonLat = 0;
    later.ComputeElements(doc, ReferenceEphemeris(e.listJdTT, e.firstPlace, 28), e.listJdTT + 5.0 / 24.0);
    ASSERT_EQ(later.m_ElementsValid, 1);
    EXPECT_NEAR(later.m_T0, e.listJdTT, 1e-9);
    SolarEclipseLocalCircumstances a, b;
    ASSERT_TRUE(atList.LocalCircumstances(doc, a));
    ASSERT_TRUE(later.LocalCircumstances(doc, b));
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR((b.time[i] - a.time[i]) * 3600.0, 0.0, 1e-3);
}

TEST_F(SolarEclipseTest, NoEclipseNearTheDate) {
    CObserverDoc doc;
    struct Case {
        const char* what;
        double jdUT;
    };
    // A new moon without an eclipse (the axis passes far north or south: too few samples within
    // sqrt(2.9) Earth radii), and a first quarter (|x| never comes within 1.5 Earth radii).
    const Case cases[] = {{"new moon 2017 Sep 20", ListJulianDate(2017, 9, 20, 5, 30)},
                          {"first quarter 2017 Aug 29", ListJulianDate(2017, 8, 29, 8, 13)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSolarEclipse engine;
        engine.m_DeltaT = doc.DeltaT(c.jdUT);
        engine.ComputeElements(doc, OwnSolarSystem(), c.jdUT + engine.m_DeltaT / kSecondsPerDay);
        EXPECT_EQ(engine.m_ElementsValid, 0);
        EXPECT_EQ(engine.m_ElementsFitted, 0);  // the next call tries again
        SolarEclipseLocalCircumstances lc;
        EXPECT_FALSE(engine.LocalCircumstances(doc, lc));
        double lon, lat;
        EXPECT_FALSE(engine.ShadowAxisPoint(lon, lat));
        engine.m_Lines = DefaultEclipseLines();
        engine.TraceCurves();
        EXPECT_TRUE(engine.m_Points.empty());
        EXPECT_EQ(engine.m_CurvesTraced, 0);
    }
}

TEST_F(SolarEclipseTest, ComputeElementsRunsOnceWhileFitted) {
    const RefSolarEclipse& e = Eclipse2017();
    CObserverDoc doc;
    CSolarEclipse engine;
    ComputeAt(engine, doc, e, false);
    ASSERT_EQ(engine.m_ElementsFitted, 1);
    int calls = 0;
    engine.ComputeElements(
        doc, [&](double, EclipseBodyPlaces&) { return ++calls, false; }, e.listJdTT);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine.m_ElementsValid, 1);
}

TEST_F(SolarEclipseTest, BodiesThatAreNotNumbersGiveNoEclipse) {
    CObserverDoc doc;
    CSolarEclipse engine;
    engine.ComputeElements(
        doc,
        [](double, EclipseBodyPlaces& p) {
            p.moonRa = kNaN;
            return true;
        },
        2457987.27);
    EXPECT_EQ(engine.m_ElementsValid, 0);
    const BesselianElements b = engine.BesselianElementsAt(doc, EclipseBodyPlaces{}, kNaN);
    EXPECT_TRUE(std::isnan(b.x));
}

TEST_F(SolarEclipseTest, SamplingStopsAtItsBound) {
    // The Moon held in front of the Sun for ever: the axis never leaves the Earth, and the
    // sampling stops after 24 hours each way instead of running on.
    const RefSolarEclipse& e = Eclipse2017();
    const EclipseEphemeris frozen = [&](double, EclipseBodyPlaces& p) {
        return ReferenceEphemeris(e.listJdTT, e.firstPlace, 28)(e.listJdTT, p);
    };
    CObserverDoc doc;
    CSolarEclipse engine;
    engine.m_MoonLong = engine.m_MoonLat = 0;
    engine.ComputeElements(doc, frozen, e.listJdTT);
    ASSERT_EQ(engine.m_ElementsValid, 1);
    EXPECT_NEAR(engine.m_FirstSampleJD, e.listJdTT - 1.0, 1e-9);
    EXPECT_NEAR(engine.m_LastSampleJD, e.listJdTT + 1.0, 1e-9);
}

// mu is fitted after being made continuous: a turn of the hour angle through 2 pi between the
// first two samples must not show. Both bodies are turned about the pole by psi so that mu of the
// first sample lies just below 2 pi; the geometry is unchanged, so a place turned by the same
// angle sees the same eclipse.
TEST_F(SolarEclipseTest, HourAngleWrapBetweenTheFirstSamples) {
    const RefSolarEclipse& e = Eclipse2017();
    const EclipseEphemeris reference = ReferenceEphemeris(e.listJdTT, e.firstPlace, 28);
    CObserverDoc doc;
    CSolarEclipse plain;
    ComputeAt(plain, doc, e, false);
    const double tFirst = (plain.m_FirstSampleJD - plain.m_T0) * 24.0;
    const double halfStep = 0.25 * 0.2625 / 2.0;  // half of 15 minutes of hour angle, radians
    const double psi = EvaluateCubic(plain.m_Mu, tFirst) - (2 * kPi - halfStep);
    const EclipseEphemeris turned = [&](double jd, EclipseBodyPlaces& p) {
        if (!reference(jd, p)) return false;
        p.sunRa += psi;
        p.moonRa += psi;
        return true;
    };
    CSolarEclipse wrapped;
    wrapped.m_DeltaT = e.deltaT;
    wrapped.m_MoonLong = wrapped.m_MoonLat = 0;
    wrapped.ComputeElements(doc, turned, e.listJdTT);
    ASSERT_EQ(wrapped.m_ElementsValid, 1);
    // The first sample's mu sits just below 2 pi, the second just above it (unwrapped).
    EXPECT_NEAR(EvaluateCubic(wrapped.m_Mu, tFirst), 2 * kPi - halfStep, 1e-6);
    EXPECT_GT(EvaluateCubic(wrapped.m_Mu, tFirst + 0.25), 2 * kPi);

    const double latitude = 36.1627, longitudeEast = -86.7816;
    PlaceObserver(doc, latitude, longitudeEast);
    SolarEclipseLocalCircumstances a, b;
    ASSERT_TRUE(plain.LocalCircumstances(doc, a));
    PlaceObserver(doc, latitude, longitudeEast + psi / kDeg);
    ASSERT_TRUE(wrapped.LocalCircumstances(doc, b));
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR((b.time[i] - a.time[i]) * 3600.0, 0.0, 0.05) << "instant " << i;
    EXPECT_NEAR(b.magnitude, a.magnitude, 1e-6);
}

TEST_F(SolarEclipseTest, IterationsThatDoNotConvergeFail) {
    // Elements frozen in time: the relative motion n is zero, every Newton step is not a number,
    // and after 99 steps the local circumstances fail. The x = 0 instant is not found either.
    CObserverDoc doc;
    CSolarEclipse engine;
    engine.m_ElementsValid = 1;
    const double x[4] = {0.1, 0, 0, 0}, y[4] = {0.2, 0, 0, 0}, d[4] = {0.3, 0, 0, 0};
    const double l1[4] = {0.54, 0, 0, 0}, l2[4] = {-0.01, 0, 0, 0}, mu[4] = {1.0, 0, 0, 0};
    std::copy(x, x + 4, engine.m_X);
    std::copy(y, y + 4, engine.m_Y);
    std::copy(d, d + 4, engine.m_D);
    std::copy(l1, l1 + 4, engine.m_L1);
    std::copy(l2, l2 + 4, engine.m_L2);
    std::copy(mu, mu + 4, engine.m_Mu);
    engine.m_TanF1 = 0.0046;
    engine.m_TanF2 = 0.0046;
    SolarEclipseLocalCircumstances lc;
    EXPECT_FALSE(engine.LocalCircumstances(doc, lc));
    double lon, lat;
    EXPECT_FALSE(engine.ShadowAxisPoint(lon, lat));
    // A fixed point that runs away (x = 1 + 0.1 t + 5 t^3) is given up after its bound.
    const double runaway[4] = {1.0, 0.1, 0, 5.0};
    std::copy(runaway, runaway + 4, engine.m_X);
    EXPECT_FALSE(engine.ShadowAxisPoint(lon, lat));
}

TEST_F(SolarEclipseTest, MoonCorrection) {
    const double eps = 23.44 * kDeg;
    // Both corrections 0: the place is left exactly as it is (no round trip).
    double ra = 1.2345678901234567, dec = -0.3456789012345678;
    CorrectMoonPlace(eps, 0, 0, ra, dec);
    EXPECT_EQ(ra, 1.2345678901234567);
    EXPECT_EQ(dec, -0.3456789012345678);
    // 3600" of longitude moves a point on the ecliptic by one degree along it.
    const double lambda = 40 * kDeg;
    ra = std::atan2(std::sin(lambda) * std::cos(eps), std::cos(lambda));
    dec = std::asin(std::sin(eps) * std::sin(lambda));
    const double ra0 = ra, dec0 = dec;
    CorrectMoonPlace(eps, 3600, 0, ra, dec);
    EXPECT_NEAR(AngularDistance(ra0, dec0, ra, dec) / kDeg, 1.0, 1e-12);
    EXPECT_NEAR(std::asin(std::sin(dec) * std::cos(eps) - std::cos(dec) * std::sin(ra) * std::sin(eps)), 0.0,
                1e-12);
    // 3600" of latitude moves it one degree towards the ecliptic's north pole.
    ra = ra0, dec = dec0;
    CorrectMoonPlace(eps, 0, 3600, ra, dec);
    EXPECT_NEAR(
        std::asin(std::sin(dec) * std::cos(eps) - std::cos(dec) * std::sin(ra) * std::sin(eps)) / kDeg, 1.0,
        1e-12);
}

}  // namespace
