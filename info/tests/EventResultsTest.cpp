// What the event windows show and export, without a window: the columns chosen for an event
// type and its objects, the cell texts, the sort orders and the table files read back with the
// table reader; the daily events of a day; the Jupiter search on a made-up satellite timeline.
#include <gtest/gtest.h>

#include "DailyEvents.h"
#include "EventResults.h"
#include "InfoTestSupport.h"
#include "JupiterEvents.h"
#include "MoonPhases.h"
#include "SolarSystem.h"
#include "TableFile.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace infotest;

namespace {

constexpr double kSecond = 1.0 / 86400;

CEventSearch SearchOf(int type, int b1, int b2) {
    CEventSearch s;
    s.EventType = type;
    s.ObjectIndex[0] = b1;
    s.ObjectIndex[1] = b2;
    return s;
}

TEST(EventResults, ColumnsFollowTypeAndObjects) {
    struct Case {
        const char* name;
        int type, b1, b2;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {"Venus and the Sun: description, no El",
         0,
         kBodyVenus,
         kBodySun,
         {kEventColDate, kEventColSeparation, kEventColDistanceAU, kEventColDec, kEventColDescription}},
        {"Jupiter and Saturn",
         0,
         kBodyJupiter,
         kBodySaturn,
         {kEventColDate, kEventColSeparation, kEventColDistanceAU, kEventColDec, kEventColElongation}},
        {"the Moon's closest approach in km",
         3,
         kBodyMoon,
         0,
         {kEventColDate, kEventColDistanceKm, kEventColDec, kEventColElongation}},
        {"the Sun's closest approach: no El",
         3,
         kBodySun,
         0,
         {kEventColDate, kEventColDistanceAU, kEventColDec}},
        {"quadrature of the Moon and the Sun",
         9,
         kBodyMoon,
         kBodySun,
         {kEventColDate, kEventColDistanceKm, kEventColDescription}},
        {"declination extremes with seconds",
         14,
         kBodyMars,
         0,
         {kEventColDate, kEventColDistanceAU, kEventColDecSeconds, kEventColElongation}},
        {"greatest elongation of Mercury",
         6,
         kBodyMercury,
         kBodySun,
         {kEventColDate, kEventColSeparation, kEventColDescription}},
        {"perihelion",
         15,
         kBodyMars,
         0,
         {kEventColDate, kEventColDistanceAU, kEventColDec, kEventColDescription}},
        {"Moon phases: the Moon is no chosen object",
         11,
         kBodyMoon,
         0,
         {kEventColDate, kEventColDescription}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DisplayedColumnKinds(ResultColumnFlags(SearchOf(c.type, c.b1, c.b2))), c.kinds);
    }
}

TEST(EventResults, CellTexts) {
    CObserverDoc observer;
    AstroEvent e;
    e.JD = CObserverDoc::JulianDate(2020, 12, 21 + 18.5 / 24) + observer.DeltaT(2459205.27) / 86400;
    e.separation = (6 * 60 + 6.4) / kArcsecPerRad;  // 6'06.4" rounds to 6'06"
    e.distance = 384400.4;
    e.elongation = 30.27 * kDeg;
    e.declination = -(0 * 3600 + 30 * 60 + 5.6) / kArcsecPerRad;
    e.description = "Superior";
    EXPECT_EQ(EventCellText(kEventColDate, e, observer, false), " 2020 Dec 21 18:30");
    EXPECT_EQ(EventCellText(kEventColDate, e, observer, true), " 2020 DEC 21 18:30");
    EXPECT_EQ(EventCellText(kEventColSeparation, e, observer, false), " 0\u00b006' 06\"");
    EXPECT_EQ(EventCellText(kEventColSeparation, e, observer, true),
              " 0\xb0"
              "06' 06\"");
    EXPECT_EQ(EventCellText(kEventColDistanceKm, e, observer, false), "384400");
    EXPECT_EQ(EventCellText(kEventColDistanceAU, e, observer, false), "384400.4000");
    EXPECT_EQ(EventCellText(kEventColElongation, e, observer, false), "30.3\u00b0");
    EXPECT_EQ(EventCellText(kEventColDec, e, observer, false), "-00\u00b030'");
    EXPECT_EQ(EventCellText(kEventColDecSeconds, e, observer, false), "-00\u00b030' 06\"");
    e.declination = 0;
    EXPECT_EQ(EventCellText(kEventColDec, e, observer, false), "+00\u00b000'");
    EXPECT_EQ(EventCellText(kEventColDescription, e, observer, false), "Superior");

    EXPECT_EQ(EventResultsTitle(0, "Venus", "Sun"), "Conjunction in longitude Venus and Sun");
    EXPECT_EQ(EventResultsTitle(12, "Mars", ""), "Stationary point Mars in longitude");
    EXPECT_EQ(EventResultsTitle(3, "Moon", ""), "Minimum distance between the Earth and Moon");
}

// The date column gives the event's minute rounded, as the Moon phases window gives a phase's: one
// full moon reads the same in both windows. Seconds from 30 up carry into the next minute, and
// through midnight into the next day (and year).
TEST(EventResults, DateRoundsToTheMinuteAsTheMoonPhasesWindowDoes) {
    CObserverDoc observer;
    const struct {
        int year, month, day, hour, minute;
        double second;
        const char* text;
    } cases[] = {
        {2020, 12, 21, 18, 29, 29.0, " 2020 Dec 21 18:29"},
        {2020, 12, 21, 18, 29, 31.0, " 2020 Dec 21 18:30"},
        {2025, 12, 31, 23, 59, 40.0, " 2026 Jan 01 00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const double ut = CObserverDoc::JulianDate(c.year, c.month, c.day) +
                          (c.hour + c.minute / 60.0 + c.second / 3600.0) / 24.0;
        AstroEvent e;
        e.JD = ut + observer.DeltaT(ut) / 86400;  // TT of that UT
        EXPECT_EQ(EventCellText(kEventColDate, e, observer, false), c.text);
    }

    // The full moon of 2026 April 2 (02:11:58 UT by the search, 02:12:00 by the phases' periodic
    // terms).
    UseShippedData();
    CSolarSystem solarSystem;
    EventSources sources;
    sources.observer = &observer;
    sources.solarSystem = &solarSystem;
    CEventSearch s = SearchOf(11, 0, 0);
    s.StartYear = 2026;
    s.StartMonth = 3;
    s.StartDay = 25;
    s.DurationYears = 0;
    s.DurationExtraDays = 14;
    s.UpdateDerived();
    ASSERT_TRUE(s.Search(sources));
    const AstroEvent* full = nullptr;
    for (const AstroEvent& e : s.Events)
        if (e.description == "Full moon") full = &e;
    ASSERT_NE(full, nullptr);
    double phases[4];
    LunationPhases(LunationNumber(full->JD), phases);
    const std::string tool = FormatMoonPhaseTime(phases[kFullMoon], observer);
    EXPECT_EQ(tool.substr(0, 5), "02:12");
    EXPECT_EQ(EventCellText(kEventColDate, *full, observer, false), " 2026 Apr 02 " + tool.substr(0, 5));
}

TEST(EventResults, SortOrders) {
    std::vector<AstroEvent> events(3);
    const double decs[3] = {-0.2, 0.4, 0.1};
    const char* words[3] = {"superior", "Inferior", "Superior"};
    for (int i = 0; i < 3; ++i) {
        events[i].JD = 2459000 + i;
        events[i].declination = decs[i];
        events[i].description = words[i];
    }
    auto jds = [&] {
        std::vector<double> out;
        for (const AstroEvent& e : events)
            out.push_back(e.JD - 2459000);
        return out;
    };
    SortEvents(events, kEventColDec, +1);  // north first
    EXPECT_EQ(jds(), (std::vector<double>{1, 2, 0}));
    SortEvents(events, kEventColDec, -1);
    EXPECT_EQ(jds(), (std::vector<double>{0, 2, 1}));
    SortEvents(events, kEventColDate, -1);
    EXPECT_EQ(jds(), (std::vector<double>{2, 1, 0}));
    SortEvents(events, kEventColDescription, +1);
    EXPECT_EQ(events[0].description, "Inferior");
}

// A long list with many equal keys (a few separations, descriptions equal but for case): every
// column, both ways, gives the order std::sort gives the events themselves with the comparison the
// sort is defined by (keys ascending or descending, case-insensitive text), equal keys included;
// the events carry their first position in the JD, so the order is compared exactly.
TEST(EventResults, SortingPositionsKeepsTheOrderOfEqualKeys) {
    const char* words[] = {"Superior", "superior", "Inferior", "INFERIOR", "Greatest elongation", ""};
    std::vector<AstroEvent> events(500);
    for (size_t i = 0; i < events.size(); ++i) {
        events[i].JD = static_cast<double>(i);
        events[i].separation = 0.001 * static_cast<double>((i * 7) % 5);
        events[i].distance = 0.5 + 0.25 * static_cast<double>((i * 3) % 4);
        events[i].elongation = i % 3 ? 0.3 : -0.3;
        events[i].declination = 0.1 * static_cast<double>((i * 11) % 6) - 0.2;
        events[i].description = words[(i * 13) % 6];
    }
    const int kinds[] = {kEventColDate,       kEventColSeparation, kEventColDistanceAU, kEventColDistanceKm,
                         kEventColElongation, kEventColDec,        kEventColDecSeconds, kEventColDescription};
    for (const int kind : kinds) {
        for (const int direction : {+1, -1}) {
            auto key = [kind](const AstroEvent& e) {
                switch (kind) {
                    case kEventColSeparation:
                        return e.separation;
                    case kEventColDistanceAU:
                    case kEventColDistanceKm:
                        return e.distance;
                    case kEventColElongation:
                        return e.elongation;
                    case kEventColDec:
                    case kEventColDecSeconds:
                        return -e.declination;
                    default:
                        return e.JD;
                }
            };
            std::vector<AstroEvent> expected = events;
            std::sort(expected.begin(), expected.end(), [&](const AstroEvent& a, const AstroEvent& b) {
                if (kind == kEventColDescription) {
                    const int c = strcasecmp(a.description.c_str(), b.description.c_str());
                    return direction > 0 ? c < 0 : c > 0;
                }
                return direction > 0 ? key(a) < key(b) : key(b) < key(a);
            });
            std::vector<AstroEvent> sorted = events;
            SortEvents(sorted, kind, direction);
            const std::vector<uint32_t> order = EventSortOrder(events, kind, direction);
            ASSERT_EQ(sorted.size(), expected.size());
            ASSERT_EQ(order.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                ASSERT_EQ(sorted[i].JD, expected[i].JD)
                    << "kind " << kind << " direction " << direction << " at " << i;
                ASSERT_EQ(static_cast<double>(order[i]), expected[i].JD) << "kind " << kind << " at " << i;
                EXPECT_EQ(sorted[i].description, expected[i].description);
            }
        }
    }
}

// The export: fixed columns after an 18-character date start at 21; the table reader takes the
// file back, dates (BC included) and all.
TEST(EventResults, TableFileReadsBack) {
    CObserverDoc observer;
    CEventSearch s = SearchOf(0, kBodyVenus, kBodySun);
    std::vector<AstroEvent> events(3);
    events[0].JD = 2459004.2;
    events[0].description = "Inferior";
    events[0].separation = 0.0085;
    events[1].JD = CObserverDoc::JulianDate(-9, 3, 4.5);  // 10 BC
    events[1].description = "Superior";
    events[2].JD = 2459299.8;
    events[2].description = "Superior";
    events[2].declination = 0.05;
    const std::vector<int> kinds = DisplayedColumnKinds(ResultColumnFlags(s));
    const std::string text =
        EventTableText("Conjunction in longitude Venus and Sun \u00b0", 0, kinds, events, observer);
    EXPECT_NE(text.find("TITLE Conjunction in longitude Venus and Sun \xb0\n"), std::string::npos);
    EXPECT_NE(text.find("\nSOURCE Computed by Corvex Pro. See "), std::string::npos);
    EXPECT_NE(
        text.find(
            "COLHELP The date and time at which the event occurs. \nCOLHELP This is always in UTC.\n;\n"),
        std::string::npos);
    TableDefinition table;
    ParseTableText(text, table);
    ASSERT_EQ(table.columns.size(), kinds.size());
    EXPECT_EQ(table.columns[0].start, 0);
    EXPECT_EQ(table.columns[0].width, 18);
    EXPECT_EQ(table.columns[1].start + 1, 21);
    EXPECT_EQ(table.columns[1].name, "Separation");
    EXPECT_TRUE(table.hasDate);
    EXPECT_EQ(table.timeBase, kTableUT);
    ASSERT_EQ(table.rows.size(), 3u);
    for (size_t r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        TableDate date;
        ASSERT_TRUE(MatchTableDate(table.dateFormat, TableCell(table.rows[r], table.columns[0]), date));
        int second, minute, hour, day, month, year;
        CObserverDoc::CalendarDate(events[r].JD - observer.DeltaT(events[r].JD) / 86400, second, minute, hour,
                                   day, month, year);
        EXPECT_EQ(date.year, year);
        EXPECT_EQ(date.month, month);
        EXPECT_EQ(date.day, day);
        EXPECT_EQ(TableCell(table.rows[r], table.columns.back()), events[r].description);
    }
    EXPECT_EQ(TableCell(table.rows[1], table.columns[0]).substr(0, 5), "   -9");
}

// ---- Daily events ----

TEST(DailyEventsList, CollectsSortsAndLeavesOut) {
    DailyEventTimes t;
    t.rise[kBodySun] = 6.5;
    t.set[kBodySun] = 18.25;
    t.transit[kBodySun] = 12.4;
    t.rise[kBodyMoon] = 24.3;  // the next day's: left out
    t.set[kBodyMoon] = kNoEvent;
    t.transit[kBodyMoon] = 23 + 59.0 / 60 + 40.0 / 3600;
    t.rise[kBodyVenus] = 4.0;
    t.set[kBodyPluto] = 0.0;
    t.morning[0] = 6.0;
    t.evening[2] = 20.5;
    auto numbers = [](const std::vector<DailyEvent>& events) {
        std::vector<int> out;
        for (const DailyEvent& e : events)
            out.push_back(e.number);
        return out;
    };
    EXPECT_EQ(numbers(CollectDailyEvents(t, true, true)), (std::vector<int>{35, 15, 3, 0, 1, 2, 8, 10}));
    EXPECT_EQ(numbers(CollectDailyEvents(t, false, true)), (std::vector<int>{35, 15, 0, 1, 2, 10}));
    EXPECT_EQ(numbers(CollectDailyEvents(t, true, false)), (std::vector<int>{3, 0, 1, 2, 8, 10}));
    EXPECT_EQ(numbers(CollectDailyEvents(t, false, false)), (std::vector<int>{0, 1, 2, 10}));
    EXPECT_EQ(DailyEventTimeText(t.transit[kBodyMoon]), "24:00");
    EXPECT_EQ(DailyEventTimeText(6.5), "06:30");
    EXPECT_EQ(DailyEventTimeText(6.5 - 29.0 / 3600), "06:30");
    EXPECT_EQ(DailyEventText(35), "Pluto sets");
    EXPECT_EQ(DailyEventText(13), "Mercury transits the meridian");
    EXPECT_EQ(DailyEventText(8), "Astronomical twilight ends");
}

// Set time on a 06:30 event of a day shown at any of its hours, in a zone two hours east of
// Greenwich (UT = local - 2 h): the UT Julian date of 06:30 local on that day.
TEST(DailyEventsList, SetTimeIsTheLocalMomentOfTheShownDay) {
    const double zone = -2.0 / 24;  // UT - local
    const double sixThirtyLocal = CObserverDoc::JulianDate(2021, 3, 10 + 6.5 / 24);
    for (double hour : {0.2, 6.5, 12.0, 23.9}) {
        const double jdUT = CObserverDoc::JulianDate(2021, 3, 10 + hour / 24) + zone;
        EXPECT_NEAR(DailyEventJulianDate(jdUT, zone, 6.5), sixThirtyLocal + zone, 1e-9) << hour;
    }
}

// Longyearbyen (78.2 N) at the June solstice: the Sun neither rises nor sets and no twilight
// begins or ends; the Moon still has its rows.
TEST(DailyEventsList, PolarSummer) {
    UseShippedData();
    CObserverDoc observer;
    CSolarSystem solarSystem;
    SetSite(observer, 78.22, 15.65, 0, 60);
    const double jd = CObserverDoc::JulianDate(2021, 6, 21.5);
    const std::vector<DailyEvent> events =
        CollectDailyEvents(ComputeDailyEventTimes(jd, observer, solarSystem), true, false);
    for (const DailyEvent& e : events)
        EXPECT_TRUE(e.number == 1 || e.number >= 9) << DailyEventText(e.number);
    bool transit = false;
    for (const DailyEvent& e : events)
        transit = transit || e.number == 1;
    EXPECT_TRUE(transit);
}

// ---- Jupiter satellite events on a made-up timeline ----

// Each satellite's flags are intervals [start, end) of a state; the Red Spot meridian turns at a
// steady rate.
class CScriptedJupiter : public CJupiterStateSource {
public:
    struct Interval {
        int satellite;
        int32_t flag;
        double start, end;
    };
    std::vector<Interval> intervals;
    double spotZero = 0, spotPeriod = 0.4135;  // days per turn of System II
    int samples = 0;

    void Flags(double jd, int32_t flags[4]) override {
        ++samples;
        for (int i = 0; i < 4; ++i)
            flags[i] = 0;
        for (const Interval& v : intervals)
            if (jd >= v.start && jd < v.end) flags[v.satellite] |= v.flag;
    }
    double RedSpotMeridian(double jd) override {
        double d = std::remainder((jd - spotZero) / spotPeriod * 360.0, 360.0);
        if (d <= -180) d += 360;
        return d;
    }
};

TEST(JupiterEventSearch, FindsTransitionsOfAScriptedTimeline) {
    const double jd0 = 2460000.5;
    CScriptedJupiter source;
    source.intervals = {
        {0, 1, jd0 + 0.1234567, jd0 + 0.2001234},  // Io transits
        {0, 4, jd0 + 0.1500001, jd0 + 0.2600003},  // its shadow
        // Europa eclipsed, then occulted straight away: one disappearance, one reappearance.
        {1, 8, jd0 + 1.3000017, jd0 + 1.4000011},
        {1, 2, jd0 + 1.4000011, jd0 + 1.5200007},
        // Ganymede's shadow for three minutes between two samples: missed.
        {2, 4, jd0 + 2.0000001, jd0 + 2.0000001 + 3.0 / 1440},
        // Callisto occulted across the end of the period.
        {3, 2, jd0 + 2.9, jd0 + 10},
    };
    source.spotZero = jd0 + 0.3;
    CJupiterEventSearch search;
    search.EventSat = search.EventGRS = true;
    search.SearchSatellites(jd0, 3, source, nullptr);
    const size_t satellites = search.Events.size();
    search.SearchRedSpot(jd0, 3, source, nullptr);

    struct Expected {
        int satellite, type;
        double jd;
    };
    const Expected expected[] = {
        {0, 0, jd0 + 0.1234567}, {0, 2, jd0 + 0.1500001}, {0, 1, jd0 + 0.2001234}, {0, 3, jd0 + 0.2600003},
        {1, 6, jd0 + 1.3000017}, {1, 5, jd0 + 1.5200007}, {3, 4, jd0 + 2.9},
    };
    ASSERT_EQ(satellites, std::size(expected));
    for (size_t i = 0; i < satellites; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(search.Events[i].satellite, expected[i].satellite);
        EXPECT_EQ(search.Events[i].type, expected[i].type);
        // The fourth midpoint of a 5-minute bracket lies within 18.75 s of the change.
        EXPECT_LE(std::fabs(search.Events[i].JD - expected[i].jd), 18.75 * kSecond);
    }
    // Red Spot transits after the satellite events, every spot period from the zero, exact for
    // a steady meridian.
    const size_t spots = search.Events.size() - satellites;
    EXPECT_EQ(spots, 7u);  // 0.3 + k 0.4135 within the period
    for (size_t k = 0; k < spots; ++k) {
        const JupiterEvent& e = search.Events[satellites + k];
        EXPECT_EQ(e.satellite, -1);
        EXPECT_EQ(e.type, 8);
        EXPECT_NEAR(e.JD, jd0 + 0.3 + k * source.spotPeriod, 1e-6);
    }
    SortJupiterEvents(search.Events, 0, +1);
    for (size_t i = 1; i < search.Events.size(); ++i)
        EXPECT_LE(search.Events[i - 1].JD, search.Events[i].JD);
    SortJupiterEvents(search.Events, 1, -1);
    EXPECT_EQ(search.Events.front().satellite, 3);
    EXPECT_EQ(search.Events.back().satellite, -1);
}

TEST(JupiterEventSearch, TextsTitleAndTableFile) {
    CObserverDoc observer;
    SetSite(observer, 50, 10, 0, -60);  // UT = local - 1 h
    CJupiterEventSearch search;
    search.Year = 0;  // 1 BC
    search.Month = 3;
    search.Day = 1;
    search.CalcLength = 7;
    search.TimeBase = kJupiterLMT;
    EXPECT_EQ(search.DefaultTitle(), "Jupiter satellite events 01 Mar    1 BC to 07 Mar    1 BC");
    const double jd = CObserverDoc::JulianDate(0, 3, 2.5);
    const double dt = observer.DeltaT(jd) / 86400;
    EXPECT_EQ(search.TimeText(jd + dt - 1.0 / 24, observer, false), "   1 BC Mar 02 12:00");
    search.TimeBase = kJupiterTDT;
    EXPECT_EQ(search.TimeText(jd, observer, false), "   1 BC Mar 02 12:00");
    EXPECT_EQ(search.TimeHeader(), "Time(TDT)");

    std::vector<JupiterEvent> events = {{jd, 2, 6}, {jd + 0.5, -1, 8}};
    TableDefinition table;
    ParseTableText(search.TableText("Jupiter", events, observer), table);
    ASSERT_EQ(table.columns.size(), 3u);
    EXPECT_EQ(table.object, "JUPITER");
    EXPECT_EQ(table.timeBase, kTableTDT);
    ASSERT_EQ(table.rows.size(), 2u);
    TableDate date;
    ASSERT_TRUE(MatchTableDate(table.dateFormat, TableCell(table.rows[0], table.columns[0]), date));
    EXPECT_EQ(date.year, 0);
    EXPECT_EQ(date.month, 3);
    EXPECT_EQ(date.day, 2);
    EXPECT_EQ(date.hour, 12);
    EXPECT_EQ(TableCell(table.rows[1], table.columns[1]), "n/a");
    EXPECT_EQ(TableCell(table.rows[0], table.columns[2]), "Eclipse: disappearance");
}

}  // namespace
