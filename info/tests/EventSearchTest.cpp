// The event search against an independent reference: events that astronomy-engine 2.1.19 finds
// on its own bodies with its own searches (EventReference.inc, made by
// data/events/make_reference.mjs), the Moon's phases found on ERFA's Sun and Moon, Meeus' worked
// examples, the refinements on Meeus ch. 3, and the engine's edge cases.
#include <gtest/gtest.h>

#include "EventSearch.h"
#include "InfoTestSupport.h"
#include "SolarSystem.h"
#include "StringTable.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace infotest;

namespace {

struct RefEvent {
    double jd;
    double value;
};

struct RefCase {
    const char* name;
    int type, body1, body2;
    int year, month, day, years, days, stepDays, stepHours;
    std::vector<RefEvent> events;
};

const std::vector<RefCase> kReference = {
#include "EventReference.inc"
};

constexpr double kMinute = 1.0 / 1440;

// Tolerances per type and step, with their reason.
struct Tolerance {
    double time;   // days
    double value;  // arcseconds or km; 0 not compared
    // For crossings of two planets: the reference's planets (truncated VSOP87, documented to an
    // arcminute) lie up to some 15" from ours (checked against DE405 to 0.05"); that angle over
    // the rate of the tested difference is added to the time.
    double angleArcsec = 0;
};

Tolerance ToleranceFor(const RefCase& c) {
    const bool fine = c.stepDays == 0 && c.stepHours <= 3;
    const bool planets = c.type != 7 && c.type != 11;
    switch (c.type) {
        // Crossings: the zero of the difference the search tests, refined on the full positions
        // from the parabola's estimate. The Sun of the reference is within 2.2" of ours (the
        // equinoxes up to 54 s apart).
        case 0:
        case 1:
        case 4:
        case 7:
            return {fine ? 0.5 * kMinute : 2 * kMinute, 0, planets ? 15.0 : 0.0};
        // The Moon's phases, at any step: what remains is the two Moons' few arcseconds (up to 8 s
        // over 2000-2030; the parabola through daily samples had added over a minute).
        case 11:
            return {0.5 * kMinute, 0};
        // The least separation is flat in time. Its value carries the planets' difference: the
        // reference gives 355.7" for 2020 December 21, ours 366.4" (the published 6.1').
        case 2:
            return {60 * kMinute, 15.0};
        // Greatest elongation: flat, the time is poorly defined by the value.
        case 6:
            return {20 * kMinute, 0};
        // Lunar apsides: flat in time; distance by value (astronomy-engine's Moon is 9-14 km off
        // DE405).
        case 3:
        case 8:
            return {15 * kMinute, 20.0};
        // Planetary apsides: the heliocentric distance changes very slowly near them.
        case 15:
            return {0.25, 0};
        // Stationary points: the linear rate over two 1-day steps; a station is so flat that a
        // difference of 0.1" in longitude moves it by hours.
        case 12:
            return {0.25, 0};
        // Declination extremes of the Moon: the zero of the declination's rate, refined on the full
        // positions (up to 6 s from the reference; the vertex of the parabola through three daily
        // samples had been up to 25 minutes off).
        case 14:
            return {0.5 * kMinute, 0};
        default:
            return {kMinute, 0};
    }
}

// The rate of the difference a crossing search tests, arcseconds per day, at jd.
double CrossingRate(EventSources& sources, const RefCase& c, double jd) {
    auto difference = [&](double t) {
        BodyEphemeris a, b;
        const bool equatorial = c.type == 1 || c.type == 7;
        const int b1 = c.type == 7 ? kBodySun : c.body1;
        CEventSearch::ComputePosition(sources, t, kSearchPlanet, b1, "", a, equatorial);
        if (c.type == 7) return a.ra;
        CEventSearch::ComputePosition(sources, t, kSearchPlanet, c.body2, "", b, equatorial);
        return std::remainder(a.ra - b.ra, 2 * kPi);
    };
    const double h = 0.01;
    return std::fabs(std::remainder(difference(jd + h) - difference(jd - h), 2 * kPi)) / (2 * h) *
           kArcsecPerRad;
}

class EventEngine : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseShippedData(); }
    void SetUp() override {
        sources.observer = &observer;
        sources.solarSystem = &solarSystem;
    }
    CObserverDoc observer;
    CSolarSystem solarSystem;
    EventSources sources;
};

void Configure(CEventSearch& s, int type, int b1, int b2, int y, int m, int d, int years, int days,
               int stepDays, int stepHours) {
    s.EventType = type;
    s.ObjectKind[0] = s.ObjectKind[1] = kSearchPlanet;
    s.ObjectIndex[0] = b1;
    s.ObjectIndex[1] = b2;
    s.StartYear = y;
    s.StartMonth = m;
    s.StartDay = d;
    s.DurationYears = years;
    s.DurationExtraDays = days;
    s.StepDays = stepDays;
    s.StepHours = stepHours;
    s.UpdateDerived();
}

TEST_F(EventEngine, AgreesWithAstronomyEngine) {
    for (const RefCase& c : kReference) {
        SCOPED_TRACE(c.name);
        CEventSearch search;
        Configure(search, c.type, c.body1, c.body2, c.year, c.month, c.day, c.years, c.days, c.stepDays,
                  c.stepHours);
        search.Search(sources);
        const Tolerance tol = ToleranceFor(c);
        // The reference holds the events more than a day inside the period; so must the engine.
        std::vector<AstroEvent> inside;
        for (const AstroEvent& e : search.Events)
            if (e.JD > search.StartJD + 1 && e.JD < search.StartJD + search.DurationDays - 1)
                inside.push_back(e);
        ASSERT_EQ(inside.size(), c.events.size());
        double worst = 0, sum = 0;
        for (size_t i = 0; i < c.events.size(); ++i) {
            sum += inside[i].JD - c.events[i].jd;
            const double dt = std::fabs(inside[i].JD - c.events[i].jd);
            worst = std::max(worst, dt);
            double allowed = tol.time;
            if (tol.angleArcsec > 0) allowed += tol.angleArcsec / CrossingRate(sources, c, c.events[i].jd);
            EXPECT_LT(dt, allowed) << "event " << i << " at JD " << c.events[i].jd;
            if (tol.value > 0) {
                const double got = (c.type == 2) ? inside[i].separation * kArcsecPerRad : inside[i].distance;
                EXPECT_NEAR(got, c.events[i].value, tol.value) << "event " << i;
            }
        }
        RecordProperty(c.name, std::to_string(worst * 86400) + " s worst, " +
                                   std::to_string(sum / std::max<size_t>(1, c.events.size()) * 86400) +
                                   " s mean");
    }
}

// What the words say: Venus nearer than 1 AU at inferior conjunction, the phases in turn, the
// seasons in turn, perihelion before aphelion for Mars 2018-2019.
TEST_F(EventEngine, DescriptionsFollowTheGeometry) {
    CEventSearch s;
    Configure(s, 0, kBodyVenus, kBodySun, 2020, 1, 1, 1, 0, 1, 0);
    ASSERT_TRUE(s.Search(sources));
    ASSERT_EQ(s.Events.size(), 1u);  // 2020 June 3
    EXPECT_EQ(s.Events[0].description, "Inferior");
    EXPECT_LT(s.Events[0].distance, 0.5);
    Configure(s, 0, kBodyVenus, kBodySun, 2021, 1, 1, 1, 0, 1, 0);
    ASSERT_TRUE(s.Search(sources));
    EXPECT_EQ(s.Events[0].description, "Superior");

    Configure(s, 11, 0, 0, 2021, 1, 1, 0, 60, 1, 0);
    ASSERT_TRUE(s.Search(sources));
    const char* phases[] = {"New moon", "First quarter", "Full moon", "Last quarter"};
    int start = -1;
    for (int p = 0; p < 4; ++p)
        if (s.Events[0].description == phases[p]) start = p;
    ASSERT_GE(start, 0);
    for (size_t i = 0; i < s.Events.size(); ++i)
        EXPECT_EQ(s.Events[i].description, phases[(start + i) % 4]) << i;

    Configure(s, 7, 0, 0, 2021, 1, 1, 1, 0, 1, 0);
    ASSERT_TRUE(s.Search(sources));
    ASSERT_EQ(s.Events.size(), 4u);
    EXPECT_EQ(s.Events[0].description, "Vernal equinox");
    EXPECT_EQ(s.Events[1].description, "Summer solstice");
    EXPECT_EQ(s.Events[2].description, "Autumnal equinox");
    EXPECT_EQ(s.Events[3].description, "Winter solstice");

    // Mercury's greatest elongations alternate east and west of the Sun.
    Configure(s, 6, kBodyMercury, kBodySun, 2021, 1, 1, 1, 0, 1, 0);
    ASSERT_TRUE(s.Search(sources));
    for (size_t i = 1; i < s.Events.size(); ++i)
        EXPECT_NE(s.Events[i].description, s.Events[i - 1].description);

    // The Moon's distances are in kilometres.
    Configure(s, 3, kBodyMoon, 0, 2021, 1, 1, 0, 60, 1, 0);
    ASSERT_TRUE(s.Search(sources));
    EXPECT_GT(s.Events[0].distance, 350000);
    EXPECT_LT(s.Events[0].distance, 371000);
}

// Meeus, Astronomical Algorithms (2nd ed.): example 27.a, the June solstice of 1962 at JDE
// 2437837.39245; example 49.a, the new moon of 1977 February at JDE 2443192.65118.
TEST_F(EventEngine, MeeusWorkedExamples) {
    CEventSearch s;
    Configure(s, 7, 0, 0, 1962, 6, 1, 0, 30, 1, 0);
    ASSERT_TRUE(s.Search(sources));
    ASSERT_EQ(s.Events.size(), 1u);
    EXPECT_EQ(s.Events[0].description, "Summer solstice");
    EXPECT_NEAR(s.Events[0].JD, 2437837.39245, kMinute);

    Configure(s, 11, 0, 0, 1977, 2, 10, 0, 15, 1, 0);
    ASSERT_TRUE(s.Search(sources));
    bool seen = false;
    for (const AstroEvent& e : s.Events) {
        if (e.description != "New moon") continue;
        seen = true;
        EXPECT_NEAR(e.JD, 2443192.65118, kMinute);
    }
    EXPECT_TRUE(seen);
}

// Meeus ch. 3: example 3.c, the zero of the Moon's declination from three daily values
// (n0 = -0.20127, 1992 February 26 at 19h10m); example 3.b, the extremum of Mars' distance
// (n = 0.39659, 1.3812030 AU), also through the grid refinement on that parabola.
TEST(EventRefinements, MeeusChapterThreeExamples) {
    const double arcsec = 1.0 / 3600;
    const double y1 = -(28 * 60 + 13.4) * arcsec, y2 = (6 * 60 + 46.3) * arcsec,
                 y3 = (38 * 60 + 23.2) * arcsec;
    double n = 0;
    ASSERT_TRUE(InterpolateZero(y1, y2, y3, n));
    EXPECT_NEAR(n, -0.20127, 1e-5);

    const double d1 = 1.3814294, d2 = 1.3812213, d3 = 1.3812453;
    ASSERT_TRUE(InterpolateExtremum(d1, d2, d3, n));
    EXPECT_NEAR(n, 0.39659, 1e-5);
    const double a = d2 - d1, b = d3 - d2, c = b - a;
    auto parabola = [&](double t) { return d2 + t / 2 * (a + b + t * c); };
    double T = 0, value = 0;
    ASSERT_TRUE(RefineExtreme(parabola, 0.0, 0.1, true, false, T, value));
    EXPECT_NEAR(T, 0.39659, 1e-4);
    EXPECT_NEAR(value, 1.3812030, 1e-7);
}

// Edge cases of the engine, as one table: each a search set up by hand, with what it must give.
TEST_F(EventEngine, EdgeCases) {
    struct Case {
        const char* name;
        int type;
        int kind0, b1, kind1, b2;
        std::string name0;
        int y, m, d, years, days, stepDays, stepHours;
        int expectCount;  // -1: at least one
    };
    const Case cases[] = {
        // A period shorter than a step still samples the start date (one step, no event here).
        {"shorter than one step", 7, kSearchPlanet, 0, kSearchPlanet, 0, "", 2021, 1, 5, 0, 1, 2, 0, 0},
        // A step longer than a quarter of the Moon's synodic motion: at most one phase per step.
        {"ten-day step, Moon phases", 11, kSearchPlanet, 0, kSearchPlanet, 0, "", 2021, 1, 1, 1, 0, 10, 0,
         -1},
        // Opposition of Mars with the Sun: 2020 October 13/14 only; the conjunction of 2019
        // September is not an opposition.
        {"Mars opposition, not the conjunction", 4, kSearchPlanet, kBodyMars, kSearchPlanet, kBodySun, "",
         2019, 6, 1, 2, 0, 1, 0, 1},
        // A star's radius vector is 0 throughout: no perihelion.
        {"perihelion of a star", 15, kSearchStar, 0, kSearchPlanet, 0, "Sirius", 2021, 1, 1, 1, 0, 1, 0, 0},
        // A name nothing finds gives no event.
        {"unknown star", 0, kSearchStar, 0, kSearchPlanet, kBodySun, "No such star", 2021, 1, 1, 1, 0, 1, 0,
         0},
        // An unknown type finds nothing.
        {"unknown type", 16, kSearchPlanet, 0, kSearchPlanet, 0, "", 2021, 1, 1, 1, 0, 1, 0, 0},
    };
    // The chart's lookup: Sirius as a fixed place.
    sources.starAtEpoch = [](const std::string& name, double, double& ra, double& dec) {
        if (name != "Sirius") return false;
        ra = 101.287 * kDeg;
        dec = -16.716 * kDeg;
        return true;
    };
    struct Recorder : CEventProgress {
        int last = -1, highest = 0, calls = 0;
        void SetPosition(int p) override {
            last = p;
            highest = std::max(highest, p);
            ++calls;
        }
        void SetCount(int) override {}
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEventSearch s;
        Configure(s, c.type, c.b1, c.b2, c.y, c.m, c.d, c.years, c.days, c.stepDays, c.stepHours);
        s.ObjectKind[0] = c.kind0;
        s.ObjectKind[1] = c.kind1;
        s.ObjectNames[0] = c.name0;
        Recorder progress;
        s.Events.push_back(AstroEvent{});  // a previous search's list is emptied
        const bool found = s.Search(sources, &progress);
        if (c.expectCount < 0) {
            EXPECT_TRUE(found);
        } else {
            EXPECT_EQ(static_cast<int>(s.Events.size()), c.expectCount);
            EXPECT_EQ(found, c.expectCount > 0);
        }
        EXPECT_LE(progress.highest, 100);
        EXPECT_GE(progress.last, 0);
    }

    // At most one phase per ten-day step: a year gives 37 steps, so at most 37 phases.
    CEventSearch s;
    Configure(s, 11, 0, 0, 2021, 1, 1, 1, 0, 10, 0);
    s.Search(sources);
    EXPECT_LE(s.Events.size(), 37u);
}

// The searches sample the Sun, the Moon and the planets by their places alone (the Moon without
// its distance, no records, theory results reused between the bodies of a date). The same bodies
// given through the chart's lookup, each place taken from the full record of a solar system object
// of their own, give the same samples and the same events to the bit, inside the series window and
// outside it.
TEST_F(EventEngine, PlacesAloneGiveTheEventsOfFullRecords) {
    CObserverDoc plainObserver;
    CSolarSystem plain;
    EventSources plainSources;
    plainSources.observer = &plainObserver;
    plainSources.solarSystem = &plain;
    plainSources.objectAtEpoch = [&](const std::string& name, int, double jd, double& ra, double& dec) {
        const int body = CSolarSystem::BodyIndexFromName(name.c_str());
        BodyEphemeris rec;
        if (body < 0 || !plain.ComputeBody(plainObserver, body, jd, 0, rec)) return false;
        ra = rec.ra;
        dec = rec.dec;
        return true;
    };

    // The samples: every body, both frames, whole and fractional dates.
    for (const double start : {2460310.5, 2396000.25}) {
        for (double jd = start; jd < start + 40; jd += 0.7) {
            for (int body = 0; body < kBodyCount; ++body) {
                for (const bool equatorial : {false, true}) {
                    double ra, dec;
                    BodyEphemeris rec;
                    ASSERT_TRUE(CEventSearch::ComputePlace(sources, jd, kSearchPlanet, body, "", ra, dec,
                                                           equatorial));
                    ASSERT_TRUE(CEventSearch::ComputePosition(plainSources, jd, kSearchPlanet, body, "", rec,
                                                              equatorial));
                    EXPECT_EQ(ra, rec.ra) << body << " " << jd;
                    EXPECT_EQ(dec, rec.dec) << body << " " << jd;
                }
            }
        }
    }

    // The events: the planets as planets against the same bodies by name through the lookup.
    struct Case {
        const char* name;
        int type, b1, b2, year, years;
    };
    const Case cases[] = {
        {"new moons", 0, kBodyMoon, kBodySun, 2024, 1},
        {"full moons", 4, kBodyMoon, kBodySun, 2024, 1},
        {"quarters", 9, kBodyMoon, kBodySun, 2024, 1},
        {"Moon and Sun in right ascension, 1850", 1, kBodyMoon, kBodySun, 1850, 1},
        {"Jupiter and Saturn", 0, kBodyJupiter, kBodySaturn, 2019, 3},
        {"Venus and the Sun", 1, kBodyVenus, kBodySun, 2019, 3},
        {"Mars stationary", 12, kBodyMars, 0, 2024, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEventSearch fast, byName;
        Configure(fast, c.type, c.b1, c.b2, c.year, 1, 1, c.years, 0, 1, 0);
        Configure(byName, c.type, c.b1, c.b2, c.year, 1, 1, c.years, 0, 1, 0);
        for (int slot = 0; slot < 2; ++slot) {
            byName.ObjectKind[slot] = kSearchDeepSky;
            byName.ObjectNames[slot] = LoadResString(kBodyNameStringBase + (slot ? c.b2 : c.b1));
        }
        ASSERT_TRUE(fast.Search(sources));
        ASSERT_TRUE(byName.Search(plainSources));
        ASSERT_EQ(fast.Events.size(), byName.Events.size());
        for (size_t i = 0; i < fast.Events.size(); ++i)
            EXPECT_EQ(fast.Events[i].JD, byName.Events[i].JD) << i;
    }
}

// Outside the series file's years the scan samples the planets between nodes of VSOP87 and tests
// each step that shows an event again on the full series: the events must be those of the full
// series to the bit, every field. One case per kind of test (crossings, oppositions, quadratures,
// the Sun's phases and seasons, extremes by grid and by vertex, stations), over spans of decades to
// centuries before 1900 and after 2100, some with steps of days.
struct FullSeriesCase {
    const char* name;
    int type, b1, b2, year, years, stepDays;
};
void PrintTo(const FullSeriesCase& c, std::ostream* os) {
    *os << c.name;
}

class InterpolatedScan : public ::testing::TestWithParam<FullSeriesCase> {
protected:
    static void SetUpTestSuite() { UseShippedData(); }
};

TEST_P(InterpolatedScan, SameEventsAsTheFullSeries) {
    const FullSeriesCase& c = GetParam();
    CObserverDoc observer;
    CSolarSystem solarSystem;
    EventSources sources;
    sources.observer = &observer;
    sources.solarSystem = &solarSystem;
    CEventSearch interpolated, full;
    Configure(interpolated, c.type, c.b1, c.b2, c.year, 1, 1, c.years, 0, c.stepDays, 0);
    Configure(full, c.type, c.b1, c.b2, c.year, 1, 1, c.years, 0, c.stepDays, 0);
    full.InterpolatedScan = false;
    interpolated.Search(sources);
    full.Search(sources);
    ASSERT_FALSE(full.Events.empty());
    ASSERT_EQ(interpolated.Events.size(), full.Events.size());
    // The same bits: no tolerance.
    for (size_t i = 0; i < full.Events.size(); ++i) {
        SCOPED_TRACE(i);
        const AstroEvent &a = interpolated.Events[i], &b = full.Events[i];
        EXPECT_EQ(a.JD, b.JD);
        EXPECT_EQ(a.separation, b.separation);
        EXPECT_EQ(a.distance, b.distance);
        EXPECT_EQ(a.elongation, b.elongation);
        EXPECT_EQ(a.declination, b.declination);
        EXPECT_EQ(a.description, b.description);
    }
}

INSTANTIATE_TEST_SUITE_P(
    BeforeAndAfterTheSeriesFile, InterpolatedScan,
    ::testing::Values(
        FullSeriesCase{"Jupiter and Saturn 1640-1700 (the triple conjunction of 1682-83)", 0, kBodyJupiter,
                       kBodySaturn, 1640, 60, 10},
        FullSeriesCase{"Venus and the Sun in right ascension 1850-1860", 1, kBodyVenus, kBodySun, 1850, 10,
                       1},
        FullSeriesCase{"Mars in opposition 1700-1720", 4, kBodyMars, kBodySun, 1700, 20, 4},
        FullSeriesCase{"Saturn in quadrature 2150-2160", 9, kBodySaturn, kBodySun, 2150, 10, 2},
        FullSeriesCase{"Moon phases 1850", 11, 0, 0, 1850, 1, 1},
        FullSeriesCase{"equinoxes and solstices 1800-1815", 7, 0, 0, 1800, 15, 1},
        FullSeriesCase{"Venus at greatest elongation 1880-1885", 6, kBodyVenus, kBodySun, 1880, 5, 2},
        FullSeriesCase{"Mars and Jupiter closest 1820-1826", 2, kBodyMars, kBodyJupiter, 1820, 6, 2},
        FullSeriesCase{"Mars stationary in right ascension 1750-1760", 13, kBodyMars, 0, 1750, 10, 2},
        FullSeriesCase{"Venus at its declination extremes 1650-1660", 14, kBodyVenus, 0, 1650, 10, 1}),
    [](const ::testing::TestParamInfo<FullSeriesCase>& info) { return "case" + std::to_string(info.index); });

// Two made-up stars whose difference in right ascension passes through 0 exactly at a sample:
// the product test is strict, so no conjunction; half a step later it is found, at its time.
TEST_F(EventEngine, ExactZeroAtASampleIsNoCrossing) {
    for (const double offset : {3.0, 3.5}) {
        SCOPED_TRACE(offset);
        CEventSearch s;
        Configure(s, 1, 0, 0, 2021, 1, 1, 0, 10, 1, 0);
        s.ObjectKind[0] = s.ObjectKind[1] = kSearchStar;
        s.ObjectNames[0] = "A";
        s.ObjectNames[1] = "B";
        const double zero = s.StartJD + offset;
        sources.starAtEpoch = [zero](const std::string& name, double jd, double& ra, double& dec) {
            ra = name == "A" ? 1.0 : 1.0 + (jd - zero) * 0.01;
            dec = 0;
            return true;
        };
        s.Search(sources);
        if (offset == 3.0) {
            EXPECT_TRUE(s.Events.empty());
        } else {
            ASSERT_EQ(s.Events.size(), 1u);
            EXPECT_NEAR(s.Events[0].JD, zero, 1e-6);
            EXPECT_EQ(s.Events[0].description, "Inferior");  // a star's distance is 0
            EXPECT_EQ(s.Events[0].separation, 0.0);
        }
    }
}

// A difference of exactly 0 at a sample is no crossing (the product test is strict), and the
// refinements refuse what would hang or mislead.
TEST(EventRefinements, RefusalsInsteadOfWrongAnswers) {
    double n = 0;
    EXPECT_FALSE(InterpolateZero(0, 0, 0, n));                                         // zero denominator
    EXPECT_FALSE(InterpolateZero(1, std::numeric_limits<double>::quiet_NaN(), 2, n));  // not a number
    EXPECT_FALSE(InterpolateZero(1, 2, std::numeric_limits<double>::infinity(), n));   // infinite
    EXPECT_FALSE(InterpolateZero(1, 2, 3, n));                                         // zero at n = -3
    EXPECT_FALSE(InterpolateExtremum(1, 2, 3, n));                                     // straight line
    double T = 0, value = 0;
    EXPECT_FALSE(RefineExtreme([](double) { return std::numeric_limits<double>::quiet_NaN(); }, 0, 0.1, true,
                               true, T, value));
    // A function whose best value keeps moving by more than 1" is cut off after 40 halvings.
    EXPECT_FALSE(RefineExtreme([](double t) { return 1e12 * t; }, 0.0, 1e-3, true, true, T, value));
    EXPECT_EQ(EventSeparation(0, 0, 0, 0), 0.0);  // cosine rounding above 1 is clamped
    EXPECT_FALSE(std::isnan(EventSeparation(1.0, 0.3, 1.0 + 1e-17, 0.3)));
}

// The refinement on the full positions finds a zero near its estimate, and otherwise leaves the
// estimate standing: for a value that is not a number, a function without a zero (its steps run
// away or run out), and a zero farther than its reach.
TEST(EventRefinements, RefineZeroKeepsTheEstimateWhenItCannot) {
    constexpr double kTolerance = 1e-6;  // days, the refinement's own
    double T = 0;
    ASSERT_TRUE(RefineZero([](double t) { return std::sin(t - 0.3); }, 0.25, 1.0, T));
    EXPECT_NEAR(T, 0.3, kTolerance);
    // The crossing of a sawtooth that wraps half a turn away: the zero near the estimate.
    ASSERT_TRUE(RefineZero([](double t) { return std::remainder(3 * (t - 10), 2 * kPi); }, 10.2, 1.0, T));
    EXPECT_NEAR(T, 10.0, kTolerance);
    const std::function<double(double)> refused[] = {
        [](double) { return std::numeric_limits<double>::quiet_NaN(); },
        [](double t) { return 1 + t * t; },  // no zero: the secant wanders off or stalls
        [](double t) { return t - 5; },      // a zero 5 days from the estimate, 1 day of reach
        [](double) { return 1.0; },          // flat
    };
    for (size_t i = 0; i < std::size(refused); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(RefineZero(refused[i], 0.5, 1.0, T));
        EXPECT_EQ(T, 0.5);
    }
    // The rate of an angle across its wrap: 1 radian a day through pi.
    EXPECT_NEAR(RateOf([](double t) { return std::remainder(kPi + (t - 3), 2 * kPi); }, 3.0, true), 1.0,
                1e-9);
}

// The types come in pairs that differ only in the frame they measure in: ecliptic longitude or
// right ascension. Each event must meet its type's condition in its own frame; and, so that a type
// that ran its partner's search would show, miss it in the other frame by more than the
// tolerance. The condition is checked on the two bodies' places at the event, apart from the
// search: the separation of the two longitudes (or right ascensions) from 180 or 90 degrees, or the
// rate of one body's longitude (or right ascension) at a station.
TEST_F(EventEngine, EachTypeMeetsItsConditionInItsOwnFrame) {
    struct FrameCase {
        const char* name;
        int type, body1, body2;
        double apartDeg;  // the separation sought; 0: a station of body1
        bool equatorial;
    };
    const FrameCase cases[] = {
        {"opposition in longitude", 4, kBodyMars, kBodySun, 180, false},
        {"opposition in RA", 5, kBodyMars, kBodySun, 180, true},
        {"quadrature in longitude", 9, kBodyMars, kBodySun, 90, false},
        {"quadrature in RA", 10, kBodyMars, kBodySun, 90, true},
        {"stationary in longitude", 12, kBodyMars, 0, 0, false},
        {"stationary in RA", 13, kBodyMars, 0, 0, true},
    };
    // Found from daily samples, a crossing lies within a tenth of an arcsecond of its condition and a
    // station's rate within a tenth of an arcsecond a day. In the other frame Mars' crossings miss by
    // more than a degree, its stations by some 10"/day (2020 September) to 80"/day (November).
    constexpr double kAngleToleranceArcsec = 30;
    constexpr double kRateToleranceArcsecPerDay = 1;
    const auto place = [&](int body, double jd, bool equatorial, double& lon) {
        double ra = 0, dec = 0;
        EXPECT_TRUE(CEventSearch::ComputePlace(sources, jd, kSearchPlanet, body, "", ra, dec, equatorial));
        lon = ra;
    };
    // How far the condition is missed at jd in a frame: arcseconds, or arcseconds a day for a station.
    const auto miss = [&](const FrameCase& c, double jd, bool equatorial) {
        if (c.apartDeg == 0) {
            constexpr double kHalfStep = 0.05;  // days
            double before = 0, after = 0;
            place(c.body1, jd - kHalfStep, equatorial, before);
            place(c.body1, jd + kHalfStep, equatorial, after);
            return std::fabs(std::remainder(after - before, 2 * kPi)) / (2 * kHalfStep) * kArcsecPerRad;
        }
        double lon1 = 0, lon2 = 0;
        place(c.body1, jd, equatorial, lon1);
        place(c.body2, jd, equatorial, lon2);
        const double apart = std::fabs(std::remainder(lon1 - lon2, 2 * kPi));
        return std::fabs(apart - c.apartDeg * kDeg) * kArcsecPerRad;
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        CEventSearch search;
        Configure(search, c.type, c.body1, c.body2, 2020, 1, 1, 2, 0, 1, 0);
        ASSERT_TRUE(search.Search(sources));
        const double tolerance = c.apartDeg == 0 ? kRateToleranceArcsecPerDay : kAngleToleranceArcsec;
        for (const AstroEvent& e : search.Events) {
            SCOPED_TRACE(e.JD);
            EXPECT_LT(miss(c, e.JD, c.equatorial), tolerance);
            EXPECT_GT(miss(c, e.JD, !c.equatorial), tolerance);
        }
    }
}

// ---- The moment at any step ----

// Every type, searched at the dialog's one-day step and at a one-hour step: each event the fine
// search finds (two days and more inside the period) is found at the one-day step too, with its
// word, at the same moment. The three-point parabola over two days put the two searches' moments of
// the Moon's events 5 s to 9 minutes apart, of Mars' stations 2.6 minutes, of Mercury's perihelia
// 21 s, of a greatest elongation or a least separation some 3 s; refined on the full positions,
// both converge on the same zero, a few milliseconds apart at most.
constexpr double kSameMomentSeconds = 1;

struct StepCase {
    const char* name;
    int type, b1, b2;
    int year, month, years, days;
};
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class EventAtAnyStep : public ::testing::TestWithParam<StepCase> {
protected:
    static void SetUpTestSuite() { UseShippedData(); }
};

TEST_P(EventAtAnyStep, SameMomentAtADayAndAnHour) {
    const StepCase& c = GetParam();
    CObserverDoc observer;
    CSolarSystem solarSystem;
    EventSources sources;
    sources.observer = &observer;
    sources.solarSystem = &solarSystem;
    CEventSearch daily, hourly;
    Configure(daily, c.type, c.b1, c.b2, c.year, c.month, 1, c.years, c.days, 1, 0);
    Configure(hourly, c.type, c.b1, c.b2, c.year, c.month, 1, c.years, c.days, 0, 1);
    daily.Search(sources);
    hourly.Search(sources);
    auto inside = [](const CEventSearch& s) {
        std::vector<AstroEvent> events;
        for (const AstroEvent& e : s.Events)
            if (e.JD > s.StartJD + 2 && e.JD < s.StartJD + s.DurationDays - 2) events.push_back(e);
        return events;
    };
    const std::vector<AstroEvent> fine = inside(hourly), coarse = inside(daily);
    ASSERT_FALSE(fine.empty());
    EXPECT_EQ(coarse.size(), fine.size());
    double worst = 0;
    for (const AstroEvent& e : fine) {
        SCOPED_TRACE(std::to_string(e.JD) + " " + e.description);
        const AstroEvent* match = nullptr;
        for (const AstroEvent& d : coarse)
            if (d.description == e.description && std::fabs(d.JD - e.JD) < 0.5) match = &d;
        ASSERT_NE(match, nullptr);
        const double apart = std::fabs(match->JD - e.JD) * 86400;
        worst = std::max(worst, apart);
        EXPECT_LT(apart, kSameMomentSeconds);
    }
    RecordProperty("worst_seconds", std::to_string(worst));
}

INSTANTIATE_TEST_SUITE_P(
    EveryType, EventAtAnyStep,
    ::testing::Values(
        StepCase{"Moon and Jupiter in longitude", 0, kBodyMoon, kBodyJupiter, 2026, 1, 0, 120},
        StepCase{"Moon and Venus in right ascension", 1, kBodyMoon, kBodyVenus, 2026, 1, 0, 120},
        StepCase{"Moon and Saturn closest", 2, kBodyMoon, kBodySaturn, 2026, 1, 0, 120},
        StepCase{"lunar perigees", 3, kBodyMoon, 0, 2026, 1, 0, 120},
        StepCase{"Moon opposite the Sun in longitude", 4, kBodyMoon, kBodySun, 2026, 1, 0, 120},
        StepCase{"Moon opposite the Sun in right ascension", 5, kBodyMoon, kBodySun, 2026, 1, 0, 120},
        StepCase{"Mercury's greatest elongations", 6, kBodyMercury, kBodySun, 2026, 1, 1, 0},
        StepCase{"equinoxes and solstices", 7, 0, 0, 2026, 1, 1, 0},
        StepCase{"lunar apogees", 8, kBodyMoon, 0, 2026, 1, 0, 120},
        StepCase{"Moon and Sun in quadrature in longitude", 9, kBodyMoon, kBodySun, 2026, 1, 0, 120},
        StepCase{"Moon and Sun in quadrature in right ascension", 10, kBodyMoon, kBodySun, 2026, 1, 0, 120},
        StepCase{"Moon phases", 11, 0, 0, 2026, 1, 0, 120},
        StepCase{"Mars stationary in longitude", 12, kBodyMars, 0, 2024, 7, 1, 0},
        StepCase{"Mars stationary in right ascension", 13, kBodyMars, 0, 2024, 7, 1, 0},
        StepCase{"the Moon's declination extremes", 14, kBodyMoon, 0, 2026, 1, 0, 120},
        StepCase{"Mercury's perihelia and aphelia", 15, kBodyMercury, 0, 2026, 1, 1, 0}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return "type" + std::to_string(info.param.type); });

// ---- The phases on ERFA's Sun and Moon ----

// The Moon's apparent longitude minus the Sun's (radians, into (-pi, pi]) at jdTT, on the ecliptic
// and equinox of date, from ERFA alone: the Moon by eraMoon98 (Meeus ch. 47; against ELP/MPP02 over
// 1950-2100 2.9" rms and 18.3" at worst in direction, as its notes say), taken at the instant its
// light left it (the Moon's apparent place is its geocentric place then: the Earth's own motion
// during the light time and its aberration cancel); the Sun by eraEpv00 at the retarded instant,
// with annual aberration (eraAb). Both turn from the GCRS to the ecliptic of date with eraEcm06;
// the nutation in longitude is common to both and drops out.
double ErfaMoonMinusSun(double jdTT) {
    double ecm[3][3];
    eraEcm06(jdTT, 0, ecm);
    auto longitude = [&ecm](const double p[3]) {
        double e[3];
        eraRxp(ecm, const_cast<double*>(p), e);
        return std::atan2(e[1], e[0]);
    };
    // The Moon: its geometric place at t - tau.
    double moon[2][3];
    eraMoon98(jdTT, 0, moon);
    for (int pass = 0; pass < 2; ++pass) {
        const double tau = eraPm(moon[0]) * ERFA_AULT / ERFA_DAYSEC;
        eraMoon98(jdTT - tau, 0, moon);
    }
    // The Sun: its barycentric place at t - tau seen from the Earth at t, then aberration.
    double pvh[2][3], pvb[2][3], pvhRetarded[2][3], pvbRetarded[2][3];
    eraEpv00(jdTT, 0, pvh, pvb);
    double sun[3];
    eraSxp(-1, pvh[0], sun);
    const double tau = eraPm(sun) * ERFA_AULT / ERFA_DAYSEC;
    eraEpv00(jdTT - tau, 0, pvhRetarded, pvbRetarded);
    for (int k = 0; k < 3; ++k)
        sun[k] = (pvbRetarded[0][k] - pvhRetarded[0][k]) - pvb[0][k];
    double distance, direction[3], velocity[3], apparent[3];
    eraPn(sun, &distance, direction);
    eraSxp(ERFA_AULT / ERFA_DAYSEC, pvb[1], velocity);
    eraAb(direction, velocity, distance, std::sqrt(1 - eraPm(velocity) * eraPm(velocity)), apparent);
    return std::remainder(longitude(moon[0]) - longitude(apparent), 2 * kPi);
}

// The moment near jdTT at which the ERFA difference reaches target (secant, to 0.01 s).
double ErfaPhaseMoment(double jdTT, double target) {
    auto f = [target](double t) { return std::remainder(ErfaMoonMinusSun(t) - target, 2 * kPi); };
    double t0 = jdTT, t1 = jdTT + 1e-3, f0 = f(t0), f1 = f(t1);
    for (int i = 0; i < 30 && f1 != f0 && std::fabs(t1 - t0) > 1e-7; ++i) {
        const double t2 = t1 - f1 * (t1 - t0) / (f1 - f0);
        t0 = t1;
        f0 = f1;
        t1 = t2;
        f1 = f(t1);
    }
    return t1;
}

// The phases of 2025-2028 at the dialog's one-day step against the moments ERFA's Sun and Moon
// give. Moon98's error in longitude (2.9" rms) moves a phase by some 6 s rms at the Moon's
// 0.5"/s; its worst, by half a minute. Refined, the phases lie 5.1 s rms and 14.5 s at most from
// ERFA's; the three-point parabola over two days left them 24 s rms and up to 70 s away.
TEST_F(EventEngine, MoonPhasesAgreeWithErfa) {
    constexpr double kEachSeconds = 30, kRmsSeconds = 10;
    CEventSearch s;
    Configure(s, 11, 0, 0, 2025, 1, 1, 4, 0, 1, 0);
    ASSERT_TRUE(s.Search(sources));
    ASSERT_GE(s.Events.size(), 4u * 49);
    const struct {
        const char* word;
        double target;
    } kPhases[] = {
        {"New moon", 0}, {"First quarter", kPi / 2}, {"Full moon", kPi}, {"Last quarter", -kPi / 2}};
    double sum = 0, sumSquares = 0, worst = 0;
    for (const AstroEvent& e : s.Events) {
        double target = 99;
        for (const auto& p : kPhases)
            if (e.description == p.word) target = p.target;
        ASSERT_NE(target, 99) << e.description;
        const double apart = (e.JD - ErfaPhaseMoment(e.JD, target)) * 86400;
        sum += apart;
        sumSquares += apart * apart;
        worst = std::max(worst, std::fabs(apart));
        EXPECT_LT(std::fabs(apart), kEachSeconds) << e.description << " at JD " << e.JD;
    }
    const double rms = std::sqrt(sumSquares / static_cast<double>(s.Events.size()));
    RecordProperty("mean_seconds", std::to_string(sum / static_cast<double>(s.Events.size())));
    EXPECT_LT(rms, kRmsSeconds);
    RecordProperty("rms_seconds", std::to_string(rms));
    RecordProperty("worst_seconds", std::to_string(worst));
}

}  // namespace
