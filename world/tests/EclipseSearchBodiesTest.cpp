// The eclipse search's interpolated Sun and Moon against the full series, and the search itself
// on the interpolated bodies against the search on the full series.
#include "EclipseList.h"
#include "EclipseSearch.h"
#include "EclipseSearchBodies.h"
#include "EclipseTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using namespace eclipsetest;

// Eclipses of every list file: a spread of each, and 2015 March 20, when the Sun and the Moon
// cross right ascension 0 during the eclipse.
std::vector<std::pair<bool, EclipseListEntry>> SampleEclipses() {
    std::vector<std::pair<bool, EclipseListEntry>> sample;
    for (const bool solar : {true, false})
        for (int file = 1; file <= kEclipseListFiles; ++file) {
            const std::vector<EclipseListEntry> list = ShippedList(solar, file);
            for (size_t i = 0; i < list.size(); i += list.size() / 5)
                sample.emplace_back(solar, list[i]);
        }
    for (const EclipseListEntry& e : ShippedList(true, 5))
        if (e.year == 2015 && e.month == 3) sample.emplace_back(true, e);
    return sample;
}

// Over each eclipse's window, every 15 minutes and at the edges, the interpolated places agree
// with CSolarSystem::ComputeBody (the engines' own ephemeris) within 0.0002 arcsecond, and so
// does the Moon's altitude; an instant outside the window is the full series itself. (With one
// node fewer for each body the places were off by 0.0004 arcsecond, enough to move the contacts
// of a partial eclipse of magnitude 0.00003 by 0.02 s.)
TEST(EclipseSearchBodies, InterpolatedPlacesAgreeWithTheFullSeries) {
    CSolarSystem& ss = OwnSolarSystem();
    CObserverDoc observer;
    PlaceObserver(observer, 36.1627, -86.7816);
    const EclipseEphemeris full = SolarSystemEclipseEphemeris(observer, ss);
    constexpr double kArcsecPerRad = 206264.80624709636;
    double worstSun = 0, worstPlace = 0, worstSize = 0, worstAltitude = 0;
    const std::vector<std::pair<bool, EclipseListEntry>> sample = SampleEclipses();
    ASSERT_GE(sample.size(), 50u);
    for (const auto& [solar, entry] : sample) {
        const double ut = EclipseListJulianDate(entry);
        const double centre = ut + observer.DeltaT(ut) / 86400.0;
        SCOPED_TRACE(testing::Message()
                     << (solar ? "solar " : "lunar ") << entry.year << "-" << int(entry.month));
        CEclipseSearchBodies bodies(observer, ss, centre);
        const double h = CEclipseSearchBodies::kHalfWindowDays;
        for (double dt = -h; dt <= h + 1e-9; dt += h / 24) {
            const double jd = centre + std::min(dt, h);
            ASSERT_TRUE(bodies.Covers(jd));
            EclipseBodyPlaces a, b;
            ASSERT_TRUE(bodies.Places(jd, a));
            ASSERT_TRUE(full(jd, b));
            const auto ra = [](double x, double y) { return std::remainder(x - y, 2 * kPi); };
            for (const double e : {ra(a.sunRa, b.sunRa) * std::cos(b.sunDec), a.sunDec - b.sunDec})
                worstSun = std::max(worstSun, std::fabs(e) * kArcsecPerRad);
            for (const double e : {ra(a.moonRa, b.moonRa) * std::cos(b.moonDec), a.moonDec - b.moonDec})
                worstPlace = std::max(worstPlace, std::fabs(e) * kArcsecPerRad);
            for (const double e : {a.sunParallax - b.sunParallax, a.sunSemiDiameter - b.sunSemiDiameter,
                                   a.moonParallax - b.moonParallax, a.moonSemiDiameter - b.moonSemiDiameter})
                worstSize = std::max(worstSize, std::fabs(e));
            EXPECT_NEAR(a.sunDistanceAu, b.sunDistanceAu, 1e-10);
            EXPECT_GE(a.sunRa, 0);
            EXPECT_LT(a.moonRa, 2 * kPi);
            double altitude = 0;
            ASSERT_TRUE(bodies.MoonAltitude(jd, altitude));
            BodyEphemeris moon;
            ss.ComputeBody(observer, kBodyMoon, jd, 0, moon);
            worstAltitude = std::max(worstAltitude, std::fabs(altitude - moon.altitude) * kArcsecPerRad);
        }
        EXPECT_EQ(bodies.FullSeriesCalls(), 0);
        // Beyond the window: the full series, to the bit.
        const double outside = centre + 1.01 * h;
        EXPECT_FALSE(bodies.Covers(outside));
        EclipseBodyPlaces a, b;
        ASSERT_TRUE(bodies.Places(outside, a));
        ASSERT_TRUE(full(outside, b));
        EXPECT_EQ(a.moonRa, b.moonRa);
        EXPECT_EQ(a.sunDec, b.sunDec);
        EXPECT_EQ(bodies.FullSeriesCalls(), 1);
    }
    std::printf("worst: Sun %.2e\" Moon %.2e\", parallaxes and radii %.2e\", Moon's altitude %.2e\"\n",
                worstSun, worstPlace, worstSize, worstAltitude);
    EXPECT_LT(worstSun, 2e-4);
    EXPECT_LT(worstPlace, 2e-4);
    EXPECT_LT(worstSize, 1e-6);
    EXPECT_LT(worstAltitude, 2e-4);
}

// A window whose centre is not a time makes no nodes: every instant is the full series.
TEST(EclipseSearchBodies, NoWindowFallsBackToTheFullSeries) {
    CSolarSystem& ss = OwnSolarSystem();
    CObserverDoc observer;
    CEclipseSearchBodies bodies(observer, ss, std::nan(""));
    const double jd = 2460409.26;
    EXPECT_FALSE(bodies.Covers(jd));
    EclipseBodyPlaces a, b;
    ASSERT_TRUE(bodies.Places(jd, a));
    ASSERT_TRUE(SolarSystemEclipseEphemeris(observer, ss)(jd, b));
    EXPECT_EQ(a.sunRa, b.sunRa);
    EXPECT_EQ(a.moonSemiDiameter, b.moonSemiDiameter);
}

// Two records of one eclipse, the interpolated and the full-series one: the same entry and kind,
// times within 0.01 s and magnitudes within 1e-5. The altitude at greatest eclipse follows the
// time (the Sun or the Moon climbs up to 15" a second), so it is held to 1e-4 degrees.
struct Agreement {
    static constexpr double kSecond = 1.0 / 86400.0;
    size_t compared = 0;
    double worstTime = 0, worstMagnitude = 0, worstAltitude = 0;

    void Check(const EclipseSearchResult& a, const EclipseSearchResult& b) {
        SCOPED_TRACE(testing::Message()
                     << a.entry.year << "-" << int(a.entry.month) << "-" << int(a.entry.day));
        EXPECT_EQ(0, std::memcmp(&a.entry, &b.entry, sizeof a.entry));
        EXPECT_EQ(a.solar, b.solar);
        EXPECT_EQ(a.total, b.total);
        EXPECT_EQ(a.annular, b.annular);
        for (const auto field :
             {&EclipseSearchResult::greatest, &EclipseSearchResult::start, &EclipseSearchResult::end,
              &EclipseSearchResult::centralStart, &EclipseSearchResult::centralEnd}) {
            EXPECT_EQ(a.*field == kEclipseNoTime, b.*field == kEclipseNoTime);
            EXPECT_NEAR(a.*field, b.*field, 0.01 * kSecond);
            worstTime = std::max(worstTime, std::fabs(a.*field - b.*field) / kSecond);
        }
        EXPECT_NEAR(a.magnitude, b.magnitude, 1e-5);
        EXPECT_NEAR(a.altitude, b.altitude, 1e-4);
        worstMagnitude = std::max(worstMagnitude, std::fabs(a.magnitude - b.magnitude));
        worstAltitude = std::max(worstAltitude, std::fabs(a.altitude - b.altitude));
        ++compared;
    }
    void Print(const char* what) const {
        std::printf("%s: %zu eclipses; worst: time %.1e s, magnitude %.1e, altitude %.1e deg\n", what,
                    compared, worstTime, worstMagnitude, worstAltitude);
    }
};

// The search on the interpolated bodies finds the same eclipses as on the full series, at places
// on four continents in years of each list file and of both the series file and VSOP87.
TEST(EclipseSearchBodies, SearchMatchesTheFullSeries) {
    CSolarSystem& ss = OwnSolarSystem();
    struct Place {
        const char* name;
        double latitude, longitudeEast;
    };
    const Place places[] = {{"Nashville", 36.1627, -86.7816},
                            {"Sydney", -33.8688, 151.2093},
                            {"Reykjavik", 64.1466, -21.9426},
                            {"Nairobi", -1.2921, 36.8219}};
    // 2125 October 26 grazes Nashville (magnitude 0.00003): its contacts are the first to move.
    const int startYears[] = {-1500, -400, 700, 1205, 1998, 2124, 2160, 2890};
    Agreement agreement;
    for (const Place& place : places) {
        CObserverDoc observer;
        PlaceObserver(observer, place.latitude, place.longitudeEast);
        for (const int start : startYears) {
            SCOPED_TRACE(testing::Message() << place.name << " from " << start);
            EclipseSearchSettings s;
            s.startYear = start;
            s.endYear = start + 2;
            const std::vector<EclipseSearchResult> fast =
                SearchEclipses(s, observer, ss, nullptr, ShippedList, EclipseSearchBodiesMode::Interpolated);
            const std::vector<EclipseSearchResult> plain =
                SearchEclipses(s, observer, ss, nullptr, ShippedList, EclipseSearchBodiesMode::FullSeries);
            ASSERT_EQ(fast.size(), plain.size());
            for (size_t i = 0; i < fast.size(); ++i)
                agreement.Check(fast[i], plain[i]);
        }
    }
    agreement.Print("sample years");
    EXPECT_GE(agreement.compared, 60u);
}

// The reference eclipses of the engines' tests: each solar eclipse at its reference places (inside
// and outside the central path, near the edge of visibility), each lunar eclipse at those places
// too; the two paths keep or drop the same eclipses and agree on what they keep.
TEST(EclipseSearchBodies, ReferenceEclipsesMatchTheFullSeries) {
    CSolarSystem& ss = OwnSolarSystem();
    const auto entry = [](int year, int month, int day, int hour, int minute, char type) {
        EclipseListEntry e;
        e.year = static_cast<int16_t>(year);
        e.month = static_cast<uint8_t>(month);
        e.day = static_cast<uint8_t>(day);
        e.hour = static_cast<uint8_t>(hour);
        e.minute = static_cast<uint8_t>(minute);
        e.type = type;
        return e;
    };
    Agreement agreement;
    int kept = 0, dropped = 0;
    for (const RefLocalCircumstances& place : kRefLocalCircumstances) {
        CObserverDoc observer;
        PlaceObserver(observer, place.latitude, place.longitudeEast);
        const RefSolarEclipse& ref = kRefSolarEclipses[place.eclipse];
        SCOPED_TRACE(testing::Message() << ref.name << " at " << place.place);
        const EclipseListEntry solar = entry(ref.year, ref.month, ref.day, ref.hour, ref.minute, ref.type);
        EclipseSearchResult a, b;
        const bool fast = ExamineSolarEclipse(solar, observer, ss, a, EclipseSearchBodiesMode::Interpolated);
        ASSERT_EQ(fast, ExamineSolarEclipse(solar, observer, ss, b, EclipseSearchBodiesMode::FullSeries));
        if (fast) agreement.Check(a, b);
        for (const RefLunarEclipse& lunarRef : kRefLunarEclipses) {
            SCOPED_TRACE(lunarRef.name);
            const char type = "NNPT"[std::clamp(lunarRef.type, 0, 3)];
            const EclipseListEntry lunar =
                entry(lunarRef.year, lunarRef.month, lunarRef.day, lunarRef.hour, lunarRef.minute, type);
            const bool seen =
                ExamineLunarEclipse(lunar, observer, ss, a, EclipseSearchBodiesMode::Interpolated);
            ASSERT_EQ(seen, ExamineLunarEclipse(lunar, observer, ss, b, EclipseSearchBodiesMode::FullSeries));
            if (seen) agreement.Check(a, b);
            ++(seen ? kept : dropped);
        }
    }
    agreement.Print("reference eclipses");
    EXPECT_GT(kept, 0);
    EXPECT_GT(dropped, 0);
}

}  // namespace
