// Rise, transit, set and twilight against astronomy-engine (reference table made by
// data/solarsystem/make_event_reference.js), at mid and high latitudes, through midnight sun and
// polar night; the next-day events; the cached forms and their invalidation.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "ObserverDoc.h"
#include "SolarSystem.h"
#include "SolarTestSupport.h"

using namespace solartest;

namespace {

#include "RiseSetReference.inc"

constexpr double kMinuteHours = 1.0 / 60.0;
// Altitude the two computations may differ by at an event. The Sun and the planets: the same
// horizon altitudes and places within 1"; what remains is the three-point interpolation of the
// place over the day (Meeus 3.3). The Moon: its place interpolated the same way moves by up to a
// few arcminutes over a day (its motion is far from quadratic), and the two horizon altitudes
// (0.7275 x parallax - 34' for the centre here; the upper limb with 34' of refraction there)
// differ by up to 0.01 degree.
constexpr double kAltitudeDeg = 0.01;
constexpr double kMoonAltitudeDeg = 0.08;
// A body climbing or sinking slower than this (degrees per minute) only grazes its horizon
// altitude: whether it reaches it at all is decided by less than the altitudes above, and the
// two computations may disagree on it.
constexpr double kGrazingDegPerMinute = 0.02;
// Two crossings of the same kind can fall in one day for a body whose day is shorter than 24 h:
// the reference lists the first, the iteration here may settle on the second.
constexpr double kSiderealDayHours = 23.9345;

class RiseSet : public ::testing::Test {
protected:
    void SetUp() override { theorytest::UseShippedData(); }
    CSolarSystem ss;
};

// An observer at the reference site whose clock stands at local noon of the row's date; returns
// that UT Julian date.
double SetUpDay(CObserverDoc& doc, const double* row) {
    const double* site = kEventSites[static_cast<int>(row[0])];
    SetSite(doc, site[0], site[1]);
    doc.SetTimeDifference(static_cast<int>(site[2]));
    doc.SetDST(0);
    doc.SetTime(0, 0, 12, static_cast<int>(row[3]), static_cast<int>(row[2]), static_cast<int>(row[1]));
    return doc.JulianDate();
}

std::string Where(const double* row) {
    char text[64];
    std::snprintf(text, sizeof text, "site %d %04d-%02d-%02d body %d", static_cast<int>(row[0]),
                  static_cast<int>(row[1]), static_cast<int>(row[2]), static_cast<int>(row[3]),
                  static_cast<int>(row[4]));
    return text;
}

struct Compare {
    const char* name;
    double altitudeDeg;
    double worstMinute = 0;    // hours, events that climb or sink fast enough for the minute
    double worstAltitude = 0;  // degrees, slower events
    int events = 0, slow = 0, none = 0, grazing = 0;

    // rate: the reference's altitude rate at its event (degrees per minute; 0 for transits).
    void operator()(double mine, double reference, double rate, double lo, double hi,
                    const std::string& where) {
        const double tolerance = rate > 0 ? std::max(kMinuteHours, altitudeDeg / rate / 60.0) : kMinuteHours;
        if (reference == kNoEvent || mine == kNoEvent) {
            const double t = reference == kNoEvent ? mine : reference;
            if (t == kNoEvent) {
                ++none;
                return;
            }
            // An event within the tolerance of midnight may fall on either side of it.
            if (t - lo < tolerance || hi - t < tolerance) return;
            if (reference != kNoEvent && rate < kGrazingDegPerMinute) {
                ++grazing;
                return;
            }
            ADD_FAILURE() << name << ' ' << where << ": " << mine << " here, " << reference << " there";
            return;
        }
        const double difference = std::fabs(mine - reference);
        if (difference > tolerance && std::fabs(difference - kSiderealDayHours) < tolerance &&
            std::min(mine, reference) - lo < hi - lo - kSiderealDayHours)
            return;
        EXPECT_LE(difference, tolerance) << name << ' ' << where << " rate " << rate;
        if (tolerance == kMinuteHours) {
            worstMinute = std::max(worstMinute, difference);
            ++events;
        } else {
            worstAltitude = std::max(worstAltitude, difference * 60 * rate);
            ++slow;
        }
    }
    void Print() const {
        std::printf("%-22s %4d events worst %4.1f s; %3d slow ones worst %.4f deg; %3d grazing; %4d none\n",
                    name, events, worstMinute * 3600, slow, worstAltitude, grazing, none);
    }
};

TEST_F(RiseSet, RiseTransitSetAndTwilightAgreeWithAstronomyEngine) {
    Compare events{"rise/set/transit", kAltitudeDeg}, moon{"Moon rise/set/transit", kMoonAltitudeDeg},
        twilight{"twilight", kAltitudeDeg};
    for (const auto& row : kEventReference) {
        CObserverDoc doc;
        const double jd = SetUpDay(doc, row);
        const int body = static_cast<int>(row[4]);
        if (body == 10) {
            double morning[3], evening[3];
            ss.TwilightTimes(jd, doc, morning, evening);
            for (int k = 0; k < 3; ++k) {
                twilight(morning[k], row[5 + k], row[11 + k], 0, 24, Where(row));
                twilight(evening[k], row[8 + k], row[14 + k], 0, 24, Where(row));
            }
            continue;
        }
        double rise, set, transit;
        ss.RiseTransitSet(jd, doc, body, rise, set, transit);
        Compare& c = body == kBodyMoon ? moon : events;
        c(rise, row[5], row[11], 0, 24, Where(row));
        c(set, row[6], row[12], 0, 24, Where(row));
        c(transit, row[7], 0, 0, 24, Where(row));
    }
    events.Print();
    moon.Print();
    twilight.Print();
}

// The next local day's events, in hours from this day's midnight.
TEST_F(RiseSet, NextDayEventsAgreeWithAstronomyEngine) {
    Compare events{"next-day events", kAltitudeDeg}, moon{"Moon next-day events", kMoonAltitudeDeg};
    for (const auto& row : kEventReference) {
        const int body = static_cast<int>(row[4]);
        if (body == 10) continue;
        CObserverDoc doc;
        const double jd = SetUpDay(doc, row);
        double rise, set, transit;
        ss.RiseTime(jd, doc, body, rise);
        ss.SetTime(jd, doc, body, set);
        ss.TransitTime(jd, doc, body, transit);
        Compare& c = body == kBodyMoon ? moon : events;
        c(rise, row[8], row[14], 24, 48, Where(row));
        c(set, row[9], row[15], 24, 48, Where(row));
        c(transit, row[10], 0, 24, 48, Where(row));
    }
    events.Print();
    moon.Print();
}

}  // namespace

namespace {

class RiseSetCases : public RiseSet {};

// Midnight sun and polar night at Longyearbyen: the Sun neither rises nor sets but transits; at
// midwinter noon it climbs to -11.7 degrees, through nautical and astronomical twilight but not
// civil. In Paris at midsummer the Sun never sinks to -18 degrees, while it rises, sets and
// reaches -6 and -12 degrees.
TEST_F(RiseSetCases, MidnightSunPolarNightAndShortNights) {
    struct Case {
        double latitude, longitude;
        int zone, year, month, day;
        bool sunUp, sunDown;
        bool twilight[3];  // civil, nautical, astronomical
    };
    const Case cases[] = {
        {78.2232, 15.6267, 60, 2024, 6, 21, false, false, {false, false, false}},  // midnight sun
        {78.2232, 15.6267, 60, 2024, 12, 21, false, false, {false, true, true}},   // polar night
        {48.8566, 2.3522, 60, 2024, 6, 21, true, true, {true, true, false}},
        {48.8566, 2.3522, 60, 2024, 12, 21, true, true, {true, true, true}},
    };
    for (const Case& c : cases) {
        CObserverDoc doc;
        SetSite(doc, c.latitude, c.longitude);
        doc.SetTimeDifference(c.zone);
        doc.SetTime(0, 0, 12, c.day, c.month, c.year);
        double rise, set, transit, morning[3], evening[3];
        ss.RiseTransitSet(doc.JulianDate(), doc, kBodySun, rise, set, transit);
        ss.TwilightTimes(doc.JulianDate(), doc, morning, evening);
        EXPECT_EQ(rise != kNoEvent, c.sunUp) << c.latitude << ' ' << c.month;
        EXPECT_EQ(set != kNoEvent, c.sunDown) << c.latitude << ' ' << c.month;
        EXPECT_GT(transit, 11.0) << "the Sun transits near noon";
        EXPECT_LT(transit, 14.0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(morning[k] != kNoEvent, c.twilight[k]) << c.latitude << ' ' << c.month << ' ' << k;
            EXPECT_EQ(evening[k] != kNoEvent, c.twilight[k]) << c.latitude << ' ' << c.month << ' ' << k;
        }
    }
}

// At latitude 48 degrees, one hour behind UT, on 2024 July 3 the morning's -18 degree crossing
// comes 100 s after the day ends (the iteration lands on 24.03 h): it belongs to July 4 and is
// reported there, not here as an hour beyond the day.
TEST_F(RiseSetCases, TwilightOutsideTheDayIsNoEvent) {
    constexpr double kSameEventHours = 1e-3;
    CObserverDoc doc;
    SetSite(doc, 48.0, 0.0);
    doc.SetTimeDifference(-60);
    doc.SetTime(0, 0, 12, 3, 7, 2024);
    double morning[3], evening[3];
    ss.TwilightTimes(doc.JulianDate(), doc, morning, evening);
    EXPECT_EQ(morning[2], kNoEvent);
    EXPECT_GT(evening[2], 21.0);
    EXPECT_LT(evening[2], 24.0);
    doc.SetTime(0, 0, 12, 4, 7, 2024);
    ss.TwilightTimes(doc.JulianDate(), doc, morning, evening);
    EXPECT_NEAR(morning[2], 0.0276, 2 * kSameEventHours);
}

// At Longyearbyen on 2025 November 28 the Moon, coming north, is up for seven hours of the
// afternoon and climbs slowly (0.04 degree a minute at its rise). Newton's step from the first
// estimate of the rise runs on to the set; the rise is the crossing east of the meridian.
// astronomy-engine (RiseSetReference.inc, the next-day row of November 27): rise 15.147 h, set
// 22.299 h local time.
TEST_F(RiseSetCases, SlowPolarMoonriseIsNotTakenForTheSet) {
    // Two computations may put a 0.04 degree-a-minute crossing two minutes apart
    // (kMoonAltitudeDeg / rate); a rise found at the set is seven hours off.
    constexpr double kSlowCrossingHours = 2.5 / 60.0;
    CObserverDoc doc;
    SetSite(doc, 78.2232, 15.6267);
    doc.SetTimeDifference(60);
    doc.SetTime(0, 0, 12, 28, 11, 2025);
    double rise, set, transit;
    ss.RiseTransitSet(doc.JulianDate(), doc, kBodyMoon, rise, set, transit);
    EXPECT_NEAR(rise, 15.147, kSlowCrossingHours);
    EXPECT_NEAR(set, 22.299, kSlowCrossingHours);
    EXPECT_LT(rise, transit);
    EXPECT_LT(transit, set);
}

// The next-day forms count from this day's midnight: the next transit comes one solar or lunar
// day after this one (a planet's 23 h 56 m, the Moon's about 24 h 50 m).
TEST_F(RiseSetCases, NextDayEventsFollowThisDaysByADay) {
    CObserverDoc doc;
    SetSite(doc, 48.8566, 2.3522);
    doc.SetTimeDifference(60);
    doc.SetTime(0, 0, 12, 10, 4, 2025);
    const double jd = doc.JulianDate();
    for (int body = 0; body < kBodyCount; ++body) {
        double rise, set, transit, nextRise, nextSet, nextTransit;
        ss.RiseTransitSet(jd, doc, body, rise, set, transit);
        ss.RiseTime(jd, doc, body, nextRise);
        ss.SetTime(jd, doc, body, nextSet);
        ss.TransitTime(jd, doc, body, nextTransit);
        if (transit == kNoEvent || nextTransit == kNoEvent) continue;
        const double lo = body == kBodyMoon ? 24.4 : 23.9, hi = body == kBodyMoon ? 25.3 : 24.1;
        EXPECT_GT(nextTransit - transit, lo) << body;
        EXPECT_LT(nextTransit - transit, hi) << body;
        if (rise != kNoEvent && nextRise != kNoEvent) {
            EXPECT_GT(nextRise - rise, lo - 0.2) << body;
        }
        if (set != kNoEvent && nextSet != kNoEvent) {
            EXPECT_LT(nextSet - set, hi + 0.2) << body;
        }
    }
}

}  // namespace
