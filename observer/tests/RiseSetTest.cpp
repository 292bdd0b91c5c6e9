// Rise, transit and set of a fixed point: Meeus's worked example 15.a, an ERFA check of the
// altitude and hour angle at every computed event, and the day-boundary and no-event cases.
#include "ObserverDoc.h"
#include "TestAngles.h"
#include "TestClock.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kNoEvent = -999.0;
constexpr double kStandardAltitudeDeg = -0.5667;
// Meeus prints the event times of example 15.a as day fractions to 1e-5 (0.9 s); his single
// correction step and ours start from slightly different guesses.
constexpr double kMeeusEventTolerance = 2.0 / 3600.0;  // hours
// One correction step leaves a small residual: the altitude at a computed rise or set is the
// standard altitude to within this, the hour angle at transit zero to within the other.
constexpr double kAltitudeAtEventTolerance = 0.005;     // degrees
constexpr double kHourAngleAtTransitTolerance = 0.005;  // degrees (1.2 s of time)
// The results depend on the instant within the local date only through the nutation.
constexpr double kSameDayTolerance = 0.005 / 3600.0;  // hours (5 ms)
// A sidereal day is 23h 56m 04.09s of mean solar time.
constexpr double kSiderealDayHours = 23.0 + 56.0 / 60.0 + 4.09 / 3600.0;

struct Events {
    double rise, set, transit;
};

Events Compute(CObserverDoc& observer, double jd, double raDeg, double decDeg) {
    Events e{};
    observer.RiseSetTransit(jd, raDeg * kDeg, decDeg * kDeg, e.rise, e.set, e.transit);
    return e;
}

// Meeus 3.3: interpolation in a table of three values at n (days from the middle one).
double Interpolate3(const double y[3], double n) {
    const double a = y[1] - y[0], b = y[2] - y[1], c = b - a;
    return y[1] + n / 2.0 * (a + b + n * c);
}

class RiseSet : public ObserverTest {};

// Meeus example 15.a: Venus at Boston (42 20' N, 71 05' W) on 1988 March 20, Delta T = 56 s.
// Apparent places at 0h TD on March 19, 20 and 21:
//   alpha 2h42m43.25s, 2h46m55.51s, 2h51m07.69s; delta 18 02' 51.4", 18 26' 27.3", 18 49' 38.7".
// Results (UT): rising 0.51766 d, transit 0.81980 d, setting 0.12130 d.
// Our routine takes a fixed position, so each event is computed with Venus's place interpolated
// to Meeus's time of that event (n = m + Delta T / 86400).
TEST_F(RiseSet, MeeusExample15a) {
    CObserverDoc observer;
    observer.SetLatitude(1, 42, 20, 0);
    observer.SetLongitude(1, 71, 5, 0);
    observer.SetTimeDifference(0);
    observer.SetDST(0);
    const double alpha[3] = {(2 + 42 / 60.0 + 43.25 / 3600) * 15, (2 + 46 / 60.0 + 55.51 / 3600) * 15,
                             (2 + 51 / 60.0 + 7.69 / 3600) * 15};
    const double delta[3] = {18 + 2 / 60.0 + 51.4 / 3600, 18 + 26 / 60.0 + 27.3 / 3600,
                             18 + 49 / 60.0 + 38.7 / 3600};
    const double jd = 2447240.5 + 0.5;  // 1988 March 20, 12h UT
    struct {
        const char* name;
        double m;
    } const cases[] = {{"rise", 0.51766}, {"transit", 0.81980}, {"set", 0.12130}};
    for (const auto& c : cases) {
        const double n = c.m + 56.0 / 86400.0;
        const Events e = Compute(observer, jd, Interpolate3(alpha, n), Interpolate3(delta, n));
        const double got = c.name[0] == 'r' ? e.rise : c.name[0] == 't' ? e.transit : e.set;
        EXPECT_NEAR(got, c.m * 24.0, kMeeusEventTolerance) << c.name;
    }
}

// Every event is checked against ERFA: the apparent sidereal time (eraGst94) gives the hour
// angle, eraHd2ae the altitude, at the UT instant the routine names.
TEST_F(RiseSet, EventsMatchErfaAltitudeAndHourAngle) {
    struct Place {
        double latDeg, lonWestDeg;
        int zoneMinutes;
    } const places[] = {{53.45, 2.5167, 0}, {42.3333, 71.0833, -300}, {-33.8688, -151.2093, 600},
                        {0.0, -36.0, 180},  {64.1, 21.9, 0},          {-45.0, 170.0, -660}};
    const double stars[][2] = {{0.0, 0.0},     {88.79, 7.41},  {213.9, 19.18}, {101.3, -16.7},
                               {279.2, 38.78}, {310.4, 45.28}, {24.4, -57.2},  {180.0, -30.0}};
    const int dates[][3] = {{1988, 3, 20}, {2000, 1, 1}, {2021, 6, 21}, {2024, 12, 31}};
    int checked = 0;
    for (const auto& p : places) {
        CObserverDoc observer;
        observer.SetLatitude(p.latDeg);
        observer.SetLongitude(p.lonWestDeg);
        observer.SetTimeDifference(p.zoneMinutes);
        observer.SetDST(0);
        const double td = observer.TimeDifference();
        for (const auto& d : dates) {
            const double localMidnight = CObserverDoc::JulianDate(d[0], d[1], d[2]);
            const double jd = localMidnight + td + 0.4;  // an instant of that local date, as UT
            for (const auto& s : stars) {
                const Events e = Compute(observer, jd, s[0], s[1]);
                const auto hourAngleAt = [&](double hours) {
                    const double ut = localMidnight + td + hours / 24.0;
                    const double ha = eraGst94(ut, 0.0) - p.lonWestDeg * kDeg - s[0] * kDeg;
                    return std::remainder(ha, 2 * M_PI);
                };
                ASSERT_GE(e.transit, 0.0);
                ASSERT_LT(e.transit, 24.0);
                EXPECT_NEAR(hourAngleAt(e.transit) / kDeg, 0.0, kHourAngleAtTransitTolerance)
                    << p.latDeg << " " << s[0] << " " << s[1] << " " << d[0];
                for (const double t : {e.rise, e.set}) {
                    if (t == kNoEvent) continue;
                    ASSERT_GE(t, 0.0);
                    ASSERT_LT(t, 24.0);
                    double az, el;
                    eraHd2ae(hourAngleAt(t), s[1] * kDeg, p.latDeg * kDeg, &az, &el);
                    EXPECT_NEAR(el / kDeg, kStandardAltitudeDeg, kAltitudeAtEventTolerance)
                        << p.latDeg << " " << s[0] << " " << s[1] << " " << d[0];
                    ++checked;
                }
                // No event exactly when the point's altitude never crosses the standard altitude.
                const double highest = 90.0 - std::fabs(p.latDeg - s[1]);
                const double lowest = std::fabs(p.latDeg + s[1]) - 90.0;
                const bool crosses = highest > kStandardAltitudeDeg && lowest < kStandardAltitudeDeg;
                EXPECT_EQ(e.rise != kNoEvent, crosses) << p.latDeg << " " << s[1];
                EXPECT_EQ(e.set != kNoEvent, crosses) << p.latDeg << " " << s[1];
            }
        }
    }
    EXPECT_GT(checked, 250);
}

TEST_F(RiseSet, CircumpolarAndNeverRising) {
    CObserverDoc observer;  // 53 27' N
    const double jd = 2451545.0;
    const Events up = Compute(observer, jd, 37.95, 89.26);  // Polaris: always up
    EXPECT_EQ(up.rise, kNoEvent);
    EXPECT_EQ(up.set, kNoEvent);
    EXPECT_GE(up.transit, 0.0);
    EXPECT_LT(up.transit, 24.0);
    const Events down = Compute(observer, jd, 95.99, -52.7);  // Canopus: never up at 53 N
    EXPECT_EQ(down.rise, kNoEvent);
    EXPECT_EQ(down.set, kNoEvent);
    EXPECT_GE(down.transit, 0.0);
    double t;
    observer.NextRise(jd, 95.99 * kDeg, -52.7 * kDeg, t);
    EXPECT_EQ(t, kNoEvent);
    observer.NextSet(jd, 37.95 * kDeg, 89.26 * kDeg, t);
    EXPECT_EQ(t, kNoEvent);
}

TEST_F(RiseSet, TransitsNearLocalMidnightStayOnTheLocalDate) {
    CObserverDoc observer;
    observer.SetTimeDifference(60);
    const double localMidnight = CObserverDoc::JulianDate(2021, 3, 1);
    const double jd = localMidnight + observer.TimeDifference() + 0.5;
    // Find the right ascension that transits at a given local hour: shift a known transit by the
    // sidereal rate.
    const Events reference = Compute(observer, jd, 100.0, 10.0);
    const auto raTransitingAt = [&](double hours) {
        return 100.0 + (hours - reference.transit) * 15.0 * 1.00273790935;
    };
    const Events justAfter = Compute(observer, jd, raTransitingAt(0.1), 10.0);
    EXPECT_NEAR(justAfter.transit, 0.1, 0.001);
    const Events justBefore = Compute(observer, jd, raTransitingAt(23.9), 10.0);
    EXPECT_NEAR(justBefore.transit, 23.9, 0.001);
    // One that transits a minute before midnight of the previous date: a sidereal day later, so
    // near 23.95 h of this date, never a negative value.
    const Events wrapped = Compute(observer, jd, raTransitingAt(-1.0 / 60.0), 10.0);
    EXPECT_NEAR(wrapped.transit, kSiderealDayHours - 1.0 / 60.0, 0.001);
}

TEST_F(RiseSet, SameTimesWhateverTheInstantOfTheLocalDate) {
    CObserverDoc observer;
    observer.SetTimeDifference(-300);
    observer.SetDST(1);
    const double td = observer.TimeDifference();
    const double localMidnight = CObserverDoc::JulianDate(2015, 8, 12);
    const Events first = Compute(observer, localMidnight + td + 1.0 / 86400.0, 250.0, -20.0);
    for (const double fraction : {0.1, 0.25, 0.5, 0.75, 0.9999}) {
        const Events e = Compute(observer, localMidnight + td + fraction, 250.0, -20.0);
        EXPECT_NEAR(e.rise, first.rise, kSameDayTolerance) << fraction;
        EXPECT_NEAR(e.set, first.set, kSameDayTolerance) << fraction;
        EXPECT_NEAR(e.transit, first.transit, kSameDayTolerance) << fraction;
    }
    // The member form uses the clock's own instant.
    observer.SetTime(0, 30, 21, 12, 8, 2015);
    Events clock{};
    observer.RiseSetTransit(250.0 * kDeg, -20.0 * kDeg, clock.rise, clock.set, clock.transit);
    EXPECT_NEAR(clock.transit, first.transit, kSameDayTolerance);
    EXPECT_NEAR(clock.rise, first.rise, kSameDayTolerance);
}

TEST_F(RiseSet, ZoneAndDaylightSavingShiftTheLocalHours) {
    CObserverDoc ut, local;
    ut.SetTimeDifference(0);
    local.SetTimeDifference(60);
    local.SetDST(1);
    const double jd = CObserverDoc::JulianDate(2010, 5, 5.5);
    // A star that transits, rises and sets between 02:00 and 22:00 UT.
    const Events a = Compute(ut, jd, 240.0, 20.0);
    const Events b = Compute(local, jd, 240.0, 20.0);
    ASSERT_GT(a.rise, 2.0);
    ASSERT_LT(a.set, 22.0);
    EXPECT_NEAR(b.transit, a.transit + 2.0, 1e-9);
    EXPECT_NEAR(b.rise, a.rise + 2.0, 1e-9);
    EXPECT_NEAR(b.set, a.set + 2.0, 1e-9);
}

TEST_F(RiseSet, NextDayEvents) {
    CObserverDoc observer;
    const double jd = CObserverDoc::JulianDate(2022, 11, 3.5);
    const Events today = Compute(observer, jd, 180.0, 15.0);
    double next;
    observer.NextTransit(jd, 180.0 * kDeg, 15.0 * kDeg, next);
    EXPECT_NEAR(next - today.transit, kSiderealDayHours, 0.001);
    observer.NextRise(jd, 180.0 * kDeg, 15.0 * kDeg, next);
    EXPECT_NEAR(next - today.rise, kSiderealDayHours, 0.005);
    observer.NextSet(jd, 180.0 * kDeg, 15.0 * kDeg, next);
    EXPECT_NEAR(next - today.set, kSiderealDayHours, 0.005);
}

TEST_F(RiseSet, NextRiseTimeFromTheClock) {
    CObserverDoc observer;
    observer.SetTime(0, 0, 12, 3, 11, 2022);
    Events today{};
    observer.RiseSetTransit(180.0 * kDeg, 15.0 * kDeg, today.rise, today.set, today.transit);
    ASSERT_NE(today.rise, kNoEvent);
    double t;
    // Before today's rise: today's rise (the transit is not refined, so within a few seconds).
    observer.SetTime(0, 0, static_cast<int>(today.rise) - 1, 3, 11, 2022);
    observer.NextRiseTime(180.0 * kDeg, 15.0 * kDeg, t);
    EXPECT_NEAR(t, today.rise, 0.005);
    // After it: tomorrow's, about a sidereal day later.
    observer.SetTime(0, 0, static_cast<int>(today.rise) + 1, 3, 11, 2022);
    observer.NextRiseTime(180.0 * kDeg, 15.0 * kDeg, t);
    EXPECT_NEAR(t, today.rise + kSiderealDayHours, 0.005);
    // Never rising.
    observer.NextRiseTime(95.99 * kDeg, -52.7 * kDeg, t);
    EXPECT_EQ(t, kNoEvent);
}

TEST_F(RiseSet, NonFiniteInputsGiveNoEvent) {
    CObserverDoc observer;
    const double bad[] = {NAN, INFINITY, -INFINITY};
    for (const double x : bad) {
        const Events e1 = Compute(observer, x, 10.0, 10.0);
        const Events e2 = Compute(observer, 2451545.0, x, 10.0);
        const Events e3 = Compute(observer, 2451545.0, 10.0, x);
        for (const Events& e : {e1, e2, e3}) {
            EXPECT_EQ(e.rise, kNoEvent);
            EXPECT_EQ(e.set, kNoEvent);
            EXPECT_EQ(e.transit, kNoEvent);
        }
        double t = 0;
        observer.NextRise(x, 0.1, 0.1, t);
        EXPECT_EQ(t, kNoEvent);
        observer.NextTransit(2451545.0, x, 0.1, t);
        EXPECT_EQ(t, kNoEvent);
        observer.NextSet(2451545.0, 0.1, x, t);
        EXPECT_EQ(t, kNoEvent);
        observer.NextRiseTime(x, 0.1, t);
        EXPECT_EQ(t, kNoEvent);
    }
    // Huge but finite angles end too (the right ascension is reduced first).
    const Events huge = Compute(observer, 2451545.0, 1e300, 10.0);
    EXPECT_GE(huge.transit, 0.0);
    EXPECT_LT(huge.transit, 24.0);
}

}  // namespace
