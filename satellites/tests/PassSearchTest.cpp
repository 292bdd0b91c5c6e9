// The rules of the pass search on a model whose passes are known exactly: arches of elevation
// between given times, shadows and night as given intervals.
#include "SatellitePasses.h"
#include "TestAngles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Runs the pass search against a scripted sky and compares the passes it finds with rise, set,
// shadow and daylight times known in advance. The search tests fill a CArchModel, hand it to
// CSatellitePassSearch with Satellites and Settings, and let Passes condense the flat record list
// into one summary per pass, which also checks the header records. The last two tests call
// DarkWindow and PassHeaders directly, without a model. Times are Julian dates in days, so
// tolerances are fractions of a day: 1e-8 is about a millisecond.
constexpr double kMinute = 1.0 / 1440.0;
constexpr double kSecond = 1.0 / 86400.0;
constexpr double kStart = 2458000.0;

// Rise and set are Julian dates, the peak is in degrees; At converts it to radians.
struct Arch {
    double rise, set, peakDeg;
};
// Both ends belong to the interval.
struct Interval {
    double from, to;
};

// Answers from its tables instead of propagating. Select picks the row that At and LastEclipse
// read; the days and failing intervals apply to whichever satellite is selected.
class CArchModel : public CPassModel {
public:
    // A satellite without a row here stays below the horizon; one without a shadow row is sunlit.
    std::vector<std::vector<Arch>> passes;      // per satellite
    std::vector<std::vector<Interval>> shadow;  // per satellite
    std::vector<Interval> days;                 // the Sun above -6 degrees
    std::vector<Interval> failing;              // the propagation fails
    int satellite = 0;
    // Counts failed samples too, so the position limit test can bound the work done and not just
    // the list length.
    size_t calls = 0;

    void Select(int s) override { satellite = s; }
    // The time is remembered before the failure check, because LastEclipse takes no time of its
    // own and answers for the latest call.
    PassSample At(double jd) override {
        ++calls;
        m_Last = jd;
        PassSample p;
        for (const Interval& f : failing)
            if (jd >= f.from && jd <= f.to) return p;
        p.valid = true;
        // Below the horizon unless an arch covers the time.
        p.elevation = -0.1;
        if (static_cast<size_t>(satellite) < passes.size())
            for (const Arch& a : passes[static_cast<size_t>(satellite)])
                if (jd >= a.rise && jd <= a.set)
                    p.elevation = a.peakDeg * kDeg * std::sin(M_PI * (jd - a.rise) / (a.set - a.rise));
        p.azimuth = 1.0;
        p.range = 1000.0;
        return p;
    }
    int LastEclipse() override {
        if (static_cast<size_t>(satellite) < shadow.size())
            for (const Interval& s : shadow[static_cast<size_t>(satellite)])
                if (m_Last >= s.from && m_Last <= s.to) return SatUmbral;
        return SatSunlit;
    }
    // Two values well to either side of the -6 degree limit, so twilight never blurs a boundary.
    double SunElevation(double jd) override {
        for (const Interval& d : days)
            if (jd >= d.from && jd <= d.to) return 10 * kDeg;
        return -20 * kDeg;
    }

private:
    double m_Last = 0;
};

struct Found {
    int satellite;
    double first, last, highest;
    size_t n;
};

// A header holds minus the number of positions that follow it: -3 at index h means positions h + 1
// to h + 3. It also repeats the time of the first position and the altitude of the last, which is
// checked here for each pass.
std::vector<Found> Passes(const SatellitePassList& list) {
    std::vector<Found> out;
    for (size_t h : PassHeaders(list)) {
        const size_t n = static_cast<size_t>(-list[h].countOrState);
        // The highest altitude starts at -1 rad, below any the arches give, so the first position
        // replaces it.
        Found f{list[h].satellite, list[h + 1].time, list[h + n].time, -1, n};
        for (size_t i = h + 1; i <= h + n; ++i)
            f.highest = std::max(f.highest, list[i].altitude);
        EXPECT_EQ(list[h].time, f.first);
        EXPECT_EQ(list[h].altitude, list[h + n].altitude);
        out.push_back(f);
    }
    return out;
}

std::vector<SatelliteElements> Satellites(int n) {
    std::vector<SatelliteElements> s(static_cast<size_t>(n));
    for (auto& e : s) {
        e.usable = true;
        // Elements as old as the start of the search, so their age is zero there unless a test
        // moves the epoch.
        e.epochJD = kStart;
        e.name = "SAT";
    }
    return s;
}

// The step is in seconds; minDeg counts only when minFlag is set.
PassSearchSettings Settings(bool visible, bool minFlag, double minDeg = 10, int step = 15) {
    PassSearchSettings s;
    s.visibleOnly = visible;
    s.minAltitudeFlag = minFlag;
    s.minAltitudeDeg = minDeg;
    s.positionInterval = step;
    return s;
}

TEST(PassSearch, PassesInProgressAtTheStartAndTheEndRunOneStepBeyond) {
    CArchModel model;
    // Up from before the start to 20 minutes after it; up from 10 minutes before the end on.
    model.passes = {
        {{kStart - 0.01, kStart + 20 * kMinute, 40}, {kStart + 1 - 10 * kMinute, kStart + 1.02, 40}}};
    const auto sats = Satellites(1);
    CSatellitePassSearch search(model, sats, Settings(false, false));
    SatellitePassList list;
    ASSERT_EQ(search.SearchSelected(0, kStart, 1, {}, list), PassSearchStatus::Done);
    const auto passes = Passes(list);
    ASSERT_EQ(passes.size(), 2u);
    // The arch rose 14.4 minutes before the start, yet the pass begins a single 15-second step
    // before it.
    EXPECT_NEAR(passes[0].first, kStart - 15 * kSecond, 1e-8);
    EXPECT_LE(passes[1].last, kStart + 1 + 15 * kSecond + 1e-8);
    EXPECT_GT(passes[1].last, kStart + 1);
    EXPECT_LE(passes[0].last, kStart + 20 * kMinute);
    EXPECT_GT(passes[0].last, kStart + 20 * kMinute - 15 * kSecond);
}

TEST(PassSearch, MinimumAltitudeDropsPassesThatStayBelowIt) {
    CArchModel model;
    // The arches peak on the 15-second grid: their highest positions are 9.99 and 10.01 degrees.
    const double rise = kStart + 0.1, set = rise + 20 * kMinute;
    model.passes = {{{rise, set, 9.99}, {rise + 0.2, set + 0.2, 10.01}}};
    const auto sats = Satellites(1);
    SatellitePassList list;
    CSatellitePassSearch with(model, sats, Settings(false, true, 10));
    with.SearchSelected(0, kStart, 1, {}, list);
    auto passes = Passes(list);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_NEAR(passes[0].highest / kDeg, 10.01, 1e-6);
    CSatellitePassSearch without(model, sats, Settings(false, false));
    without.SearchSelected(0, kStart, 1, {}, list);
    // The list still held one pass from the search before; finding two, not three, shows that a
    // search replaces the contents.
    EXPECT_EQ(Passes(list).size(), 2u);
}

TEST(PassSearch, VisibleOnlyStartsInDarknessAndEndsAtTheShadow) {
    CArchModel model;
    const double rise = kStart + 0.3;
    model.passes = {{{rise, rise + 10 * kMinute, 50}, {kStart + 0.6, kStart + 0.6 + 10 * kMinute, 50}}};
    // The first pass enters the shadow 4 minutes after rising; the second lies in daylight but for
    // its last 2 minutes, and is found from there and walked back to its rise.
    model.shadow = {{{rise + 4 * kMinute, rise + 0.05}}};
    model.days = {{kStart + 0.5, kStart + 0.6 + 8 * kMinute}};
    const auto sats = Satellites(1);
    CSatellitePassSearch search(model, sats, Settings(true, false));
    SatellitePassList list;
    search.SearchSelected(0, kStart, 1, {}, list);
    const auto passes = Passes(list);
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_LT(passes[0].last, rise + 4 * kMinute);
    EXPECT_GE(passes[0].last, rise + 4 * kMinute - 15 * kSecond);
    EXPECT_LT(passes[1].first, kStart + 0.6 + 15 * kSecond);
    // Headers are scanned too, but their negative counts cannot equal an eclipse state.
    for (const SatellitePassRecord& r : list)
        EXPECT_NE(r.countOrState, SatUmbral);
}

TEST(PassSearch, AllSatellitesMergeByStartAndKeepListOrderOnTies) {
    CArchModel model;
    const double t = kStart + 0.25;
    model.passes = {{{t + 0.1, t + 0.1 + 5 * kMinute, 30}},
                    {{t, t + 5 * kMinute, 30}, {t + 0.2, t + 0.2 + 5 * kMinute, 30}},
                    {{t, t + 5 * kMinute, 30}}};
    const auto sats = Satellites(3);
    CSatellitePassSearch search(model, sats, Settings(false, false));
    SatellitePassList list;
    search.SearchAll(kStart, kStart, kStart + 1, {}, list);
    const auto passes = Passes(list);
    ASSERT_EQ(passes.size(), 4u);
    EXPECT_EQ(passes[0].satellite, 1);
    EXPECT_EQ(passes[1].satellite, 2);
    // Satellites 1 and 2 rise at the same moment, so only their order in the list can decide which
    // comes first.
    EXPECT_EQ(passes[0].first, passes[1].first);
    EXPECT_EQ(passes[2].satellite, 0);
    EXPECT_EQ(passes[3].satellite, 1);
}

// Both satellites exceed the 30-day limit, at 40 and 45.6 days, but a search over all asks a
// single question, with the larger age.
TEST(PassSearch, AgeWarningIsAskedOncePerSearchAndNoLeavesNothing) {
    CArchModel model;
    model.passes = {{{kStart + 0.1, kStart + 0.11, 30}}, {{kStart + 0.2, kStart + 0.21, 30}}};
    auto sats = Satellites(2);
    sats[0].epochJD = kStart - 40;
    sats[1].epochJD = kStart - 45.6;
    CSatellitePassSearch search(model, sats, Settings(false, false));
    SatellitePassList list;
    int asked = 0, days = 0;
    ElementAgeCheck age{true, 30, [&](int d) {
                            ++asked;
                            days = d;
                            return false;
                        }};
    EXPECT_EQ(search.SearchAll(kStart, kStart, kStart + 1, age, list), PassSearchStatus::Abandoned);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(days, 46);  // the largest age, rounded
    age.ask = [&](int) {
        ++asked;
        return true;
    };
    EXPECT_EQ(search.SearchSelected(0, kStart, 1, age, list), PassSearchStatus::Done);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Passes(list).size(), 1u);
    // Young enough, or the warning off: nobody is asked.
    age.maxAgeDays = 50;
    search.SearchAll(kStart, kStart, kStart + 1, age, list);
    age.maxAgeDays = 30;
    age.warn = false;
    search.SearchAll(kStart, kStart, kStart + 1, age, list);
    EXPECT_EQ(asked, 2);
}

TEST(PassSearch, FailedPropagationCountsAsBelowTheHorizon) {
    CArchModel model;
    const double rise = kStart + 0.1;
    model.passes = {{{rise, rise + 10 * kMinute, 40}}, {{rise, rise + 10 * kMinute, 40}}};
    // The orbit fails in the middle of the pass, then for good (a decayed orbit).
    model.failing = {{rise + 4 * kMinute, rise + 5 * kMinute}, {kStart + 0.5, kStart + 2}};
    auto sats = Satellites(3);
    sats[2].usable = false;
    CSatellitePassSearch search(model, sats, Settings(false, false));
    SatellitePassList list;
    search.SearchSelected(0, kStart, 1, {}, list);
    const auto passes = Passes(list);
    ASSERT_EQ(passes.size(), 2u);
    // The failure splits one arch into two passes, one on each side of the gap.
    EXPECT_LT(passes[0].last, rise + 4 * kMinute);
    EXPECT_GT(passes[1].first, rise + 5 * kMinute);
    search.SearchSelected(2, kStart, 1, {}, list);
    EXPECT_TRUE(list.empty());
}

TEST(PassSearch, PositionLimitStopsTheSearch) {
    CArchModel model;
    // Always up: 1000 days every second would be 86 million positions.
    model.passes = {{{kStart - 1, kStart + 2000, 45}}};
    const auto sats = Satellites(1);
    CSatellitePassSearch search(model, sats, Settings(false, false, 0, 1));
    SatellitePassList list;
    EXPECT_EQ(search.SearchSelected(0, kStart, 999, {}, list), PassSearchStatus::TooLong);
    // The extra record is the header.
    EXPECT_LE(list.size(), kMaxPassPositions + 1);
    EXPECT_LE(model.calls, kMaxPassPositions + 10);
    // A pass that fits is kept.
    CSatellitePassSearch small(model, sats, Settings(false, false, 0, 60));
    // Two days at one position a minute is about 2880 positions.
    EXPECT_EQ(small.SearchSelected(0, kStart, 2, {}, list), PassSearchStatus::Done);
    EXPECT_EQ(Passes(list).size(), 1u);
}

TEST(PassSearch, DarkWindowOfTheNight) {
    double from = 0, to = 0;
    // Evening at 17:30.5 (cut to 17:30), morning at 06:10.2 (up to 06:11).
    ASSERT_TRUE(DarkWindow(kStart, 17.5 + 0.5 / 60, 6 + 10.2 / 60, -30 * kDeg, from, to));
    // A whole Julian date falls at noon, so the evening's midnight is kStart - 0.5 and 17:30 lies
    // at kStart + 0.229. The morning belongs to the next date, which puts 06:11 at kStart + 0.758.
    EXPECT_NEAR(from, kStart - 0.5 + (17 * 60 + 30) * kMinute, 1e-9);
    EXPECT_NEAR(to, kStart + 0.5 + (6 * 60 + 11) * kMinute, 1e-9);
    // Midsummer beyond the Arctic circle: no dark time at all.
    EXPECT_FALSE(DarkWindow(kStart, -999, -999, -2 * kDeg, from, to));
    EXPECT_FALSE(DarkWindow(kStart, 22.5, -999, -3 * kDeg, from, to));
    // Polar night: the whole day.
    ASSERT_TRUE(DarkWindow(kStart, -999, -999, -20 * kDeg, from, to));
    EXPECT_EQ(from, kStart);
    EXPECT_EQ(to, kStart + 1);
}

TEST(PassSearch, HeadersWalkStopsAtDamage) {
    SatellitePassList list(5);
    // Two positions follow, so the next header is expected at index 3. There a count of 5 would
    // need records up to index 8 of a list that ends at 4; the walk stops but keeps the header
    // already found.
    list[0].countOrState = -2;
    list[3].countOrState = -5;  // runs past the end
    EXPECT_EQ(PassHeaders(list), std::vector<size_t>{0});
    // A count of zero is no valid header either, and ends the walk the same way.
    list[3].countOrState = 0;
    EXPECT_EQ(PassHeaders(list), std::vector<size_t>{0});
}

}  // namespace
