// Visibility planning's computation: the place at an hour of the night against ERFA, the night's
// levels and flags at the poles' extremes, the observing window, the best time, the moment's
// clock, the darkness rows and checks, and the night chart's bands.

#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <string>

#include "HorizonProfile.h"
#include "ObjectTypes.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"
#include "TestAngles.h"
#include "TheoryTestSupport.h"
#include "Utility.h"
#include "Visibility.h"

namespace {

// An observer at a place (longitude east positive) with the zone in minutes ahead of UT and its
// clock at a local time.
void SetObserver(CObserverDoc& doc, double latitude, double eastLongitude, int zoneMinutes, int year,
                 int month, int day, int hour, int minute = 0) {
    doc.SetLatitude(latitude);
    doc.SetLongitude(-eastLongitude);
    doc.SetTimeDifference(zoneMinutes);
    doc.SetDST(0);
    doc.SetTime(0, minute, hour, day, month, year);
}

class VisibilityWithSky : public ::testing::Test {
protected:
    void SetUp() override { theorytest::UseShippedData(); }
    CObserverDoc doc;
    CSolarSystem solar;
};

TEST_F(VisibilityWithSky, AltAzAtHourMatchesErfaAndItsHourStepFollowsSiderealTime) {
    SetObserver(doc, 51.4769, -0.0005, 0, 2024, 3, 20, 22);
    NightData night = ComputeNightData(doc, solar, doc.JulianDate());
    // The places: high, low, below the refraction limit, circumpolar, southern.
    const double places[][2] = {{0.3, 0.9}, {2.0, -0.2}, {4.0, -0.8}, {5.5, 1.3}, {1.0, 0.0}};
    for (double hour : {-12.0, -3.25, 0.0, 5.5, 12.0}) {
        for (const auto& place : places) {
            double altitude = 0, azimuth = 0;
            AltAzAtHour(night, doc, hour, place[0], place[1], altitude, azimuth);
            double ha = kPi / 12 * 1.002738 * hour + night.last - place[0];
            double az = 0, el = 0;
            eraHd2ae(ha, place[1], night.latitude, &az, &el);
            double expected = el;
            if (el > -0.1 && el + doc.Refraction(el) >= 0) expected = el + doc.Refraction(el);
            EXPECT_NEAR(altitude * kDeg, expected, 1e-9) << hour << " " << place[0];
            EXPECT_NEAR(std::remainder(azimuth * kDeg - az, 2 * kPi), 0, 1e-9) << hour << " " << place[0];
        }
    }
    // The hour step: sidereal time at the shifted instant. 1.002738 stands for 1.00273791 (the ratio
    // of sidereal to solar time): 12 hours differ by 0.06", well within 0.1".
    for (double hour : {-12.0, -1.0, 7.0, 12.0}) {
        double step = kPi / 12 * 1.002738 * hour;
        double gmst = eraGmst82(night.midnightUT, hour / 24) - eraGmst82(night.midnightUT, 0);
        EXPECT_NEAR(std::remainder(step - gmst, 2 * kPi) / kDeg * 3600, 0, 0.1) << hour;
    }
}

// The Sun's altitude at midnight from ERFA: the geocentric direction from the Earth's heliocentric
// place (eraEpv00) as an ICRS direction, apparent and topocentric through eraAtco13 without
// refraction (its diurnal parallax of 9" and UT1 - UTC under 1 s stay well inside 0.01 degree).
double ErfaSunAltitude(double jdUT, double latitude, double eastLongitude) {
    double tt = jdUT + 69.2 / 86400;
    double pvh[2][3], pvb[2][3];
    eraEpv00(2400000.5, tt - 2400000.5, pvh, pvb);
    double sun[3] = {-pvh[0][0], -pvh[0][1], -pvh[0][2]};
    double ra = 0, dec = 0;
    eraC2s(sun, &ra, &dec);
    double aob, zob, hob, dob, rob, eo;
    eraAtco13(eraAnp(ra), dec, 0, 0, 0, 0, 2400000.5, jdUT - 2400000.5, 0, eastLongitude * kDeg,
              latitude * kDeg, 0, 0, 0, 0, 0, 0, 0.55, &aob, &zob, &hob, &dob, &rob, &eo);
    return 90 - zob / kDeg;
}

TEST_F(VisibilityWithSky, MidnightSunAndPolarNightGiveTheirLevels) {
    struct Case {
        double latitude, longitude;
        int month, day;
        bool sunUp;
        int brightest, darkest;
    };
    const Case cases[] = {
        {69.65, 18.96, 6, 21, true, 0, 0},     // midnight sun
        {89.0, 0.0, 12, 21, false, 4, 4},      // polar night without twilight
        {-77.85, 166.67, 12, 21, true, 0, 0},  // the southern summer
        {0.0, 0.0, 3, 20, false, 0, 4},        // the equator
    };
    for (const Case& c : cases) {
        SetObserver(doc, c.latitude, c.longitude, 0, 2024, c.month, c.day, 22);
        doc.SetWeather(10, 0);  // no refraction: the altitude compares with ERFA's
        NightData night = ComputeNightData(doc, solar, doc.JulianDate());
        EXPECT_EQ(night.sunUpAtMidnight, c.sunUp) << c.latitude;
        EXPECT_EQ(night.brightest, c.brightest) << c.latitude;
        EXPECT_EQ(night.darkest, c.darkest) << c.latitude;
        double ra = 0, dec = 0, altitude = 0, azimuth = 0;
        ASSERT_TRUE(solar.SunApparentRADec(doc, night.midnightTT, ra, dec, 0, 0));
        AltAzAtHour(night, doc, 0, ra, dec, altitude, azimuth);
        EXPECT_NEAR(altitude, ErfaSunAltitude(night.midnightUT, c.latitude, c.longitude), 0.01) << c.latitude;
        if (c.darkest == 0) {
            EXPECT_EQ(night.darkText, "");
        }
    }
}

TEST_F(VisibilityWithSky, AChartTimeBeforeNoonBelongsToTheNightThatEndedThatMorning) {
    SetObserver(doc, 48.86, 2.35, 60, 2024, 3, 10, 3);
    NightData early = ComputeNightData(doc, solar, doc.JulianDate());
    SetObserver(doc, 48.86, 2.35, 60, 2024, 3, 10, 13);
    NightData afternoon = ComputeNightData(doc, solar, doc.JulianDate());
    // Local midnights: 10 March 00:00 and 11 March 00:00 (23:00 UT of the day before).
    EXPECT_NEAR(early.midnightUT, CObserverDoc::JulianDate(2024, 3, 9) + 23.0 / 24, 1e-9);
    EXPECT_NEAR(afternoon.midnightUT, CObserverDoc::JulianDate(2024, 3, 10) + 23.0 / 24, 1e-9);
    EXPECT_EQ(early.markDay, 10);
    EXPECT_EQ(afternoon.markDay, 10);
    // Day 1's sunset before day 2's sunrise on the night axis.
    EXPECT_GT(afternoon.day1.sunSet, 17);
    EXPECT_GT(afternoon.day2.sunRise, 24 + 6);
    EXPECT_LT(afternoon.day2.sunRise, 24 + 8);
}

TEST_F(VisibilityWithSky, MorningRisesAndSetsMoveToTheNextDay) {
    SetObserver(doc, 45, 0, 0, 2024, 3, 10, 20);
    NightData night = ComputeNightData(doc, solar, doc.JulianDate());
    double jd0 = night.midnightUT - 1;
    // A place on the equator whose rise falls at the wanted hour of day 1.
    auto raRisingAt = [&](double hour) {
        double ra = 0;
        for (int i = 0; i < 4; ++i) {
            double rise, set, transit;
            doc.RiseSetTransit(jd0, ra, 0, rise, set, transit);
            ra = mod2pi(ra + (hour - rise) * 1.0027379 * kPi / 12);
        }
        return ra;
    };
    for (double hour : {11.0 + 59.0 / 60, 12.0 + 1.0 / 60}) {
        double ra = raRisingAt(hour);
        PlanningSources sources;
        sources.observer = &doc;
        sources.solar = &solar;
        sources.findStar = [&](const std::string&, double& r, double& d) {
            r = ra;
            d = 0;
            return true;
        };
        std::vector<VisibilityElement> elements = BuildElements(night, sources, {{"Test star", kObjectStar}});
        ASSERT_EQ(elements.size(), 1u);
        if (hour < 12) {
            EXPECT_NEAR(elements[0].rise, 35 + 55.0 / 60, 2.0 / 60);
        } else {
            EXPECT_NEAR(elements[0].rise, hour, 1.0 / 600);
        }
    }
}

TEST_F(VisibilityWithSky, TargetsThatCannotBePlacedAreLeftOut) {
    SetObserver(doc, 45, 0, 0, 2024, 3, 10, 20);
    NightData night = ComputeNightData(doc, solar, doc.JulianDate());
    PlanningSources sources;
    sources.observer = &doc;
    sources.solar = &solar;
    sources.findObject = [](const std::string& name, int, double& ra, double& dec) {
        ra = 10.6847 * kDeg;
        dec = 41.2687 * kDeg;
        return name == "M 31";
    };
    std::vector<TargetInput> targets = {{"Nowhere 1", 1}, {"M 31", 1},        {"Jupiter", 100},
                                        {"Vulcan", 100},  {"1P/Halley", 101}, {"Ceres", 102}};
    std::vector<VisibilityElement> elements = BuildElements(night, sources, targets);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].name, "M 31");
    EXPECT_EQ(elements[0].constellation, 0);  // Andromeda
    EXPECT_EQ(elements[1].name, "Jupiter");
    EXPECT_TRUE(elements[1].solarSystem);
    // The current place is there from the start, at the chart's time.
    double altitude = 0, azimuth = 0;
    AltAzAtHour(night, doc, (night.chartJD - night.midnightUT) * 24, 10.6847 * kDeg, 41.2687 * kDeg, altitude,
                azimuth);
    EXPECT_DOUBLE_EQ(elements[0].currentAltitude, altitude);
    EXPECT_TRUE(BuildElements(night, sources, {}).empty());
}

TEST(Visibility, CompassPointsAndVisibilityStateAtTheirLimits) {
    std::string text;
    const struct {
        double azimuth;
        int index;
        const char* name;
    } points[] = {{22.5, 0, "N"},   {22.51, 1, "NE"}, {337.5, 7, "NW"},
                  {337.51, 0, "N"}, {0, 0, "N"},      {180, 4, "S"}};
    for (const auto& p : points) {
        EXPECT_EQ(CompassPointName(p.azimuth, text), p.index) << p.azimuth;
        EXPECT_EQ(text, p.name) << p.azimuth;
    }
    const double k = 0.009890780871051864;  // 34'
    for (double latitude : {45 * kDeg, -45 * kDeg, 0.0}) {
        double sign = latitude >= 0 ? 1 : -1;
        // At the never-rising limit (to a part in 1e12) it still rises; a hair beyond, it never does.
        double limit = sign * (latitude * sign - kPi / 2) - sign * k;
        EXPECT_EQ(ComputeVisibilityState(latitude, limit + sign * 1e-12), kRisesAndSets) << latitude;
        if (latitude != 0) {
            EXPECT_EQ(ComputeVisibilityState(latitude, limit - sign * 1e-9), kNeverRises) << latitude;
        }
        double circumpolar = sign * (kPi / 2 - latitude * sign) - sign * k;
        EXPECT_EQ(ComputeVisibilityState(latitude, circumpolar - sign * 1e-12), kRisesAndSets) << latitude;
        if (latitude != 0) {
            EXPECT_EQ(ComputeVisibilityState(latitude, circumpolar + sign * 1e-9), kNeverSets) << latitude;
        }
    }
    // The equator takes the northern form: nothing there is circumpolar but beyond the pole.
    EXPECT_EQ(ComputeVisibilityState(0, kPi / 2 - k + 1e-9), kNeverSets);
    EXPECT_EQ(ComputeVisibilityState(0, -kPi / 2 + k - 1e-9), kRisesAndSets);
}

// A night of 18:00 sunset, twilights every hour, darkness 21:00 to 03:00 and 06:00 sunrise, on
// the night axis.
NightData PlainNight() {
    NightData night;
    night.day1.sunSet = 18;
    night.day1.evening[0] = 19;
    night.day1.evening[1] = 20;
    night.day1.evening[2] = 21;
    night.day2.morning[2] = 27;
    night.day2.morning[1] = 28;
    night.day2.morning[0] = 29;
    night.day2.sunRise = 30;
    night.day1.sunTransit = 12.1;
    night.brightest = 0;
    night.darkest = 4;
    return night;
}

TEST(Visibility, ObservingWindowAndItsFallBacks) {
    NightData night = PlainNight();
    double start = 0, end = 0;
    WindowOptions fixed;
    fixed.startOption = fixed.endOption = 1;
    ComputeObservingWindow(night, fixed, start, end);
    EXPECT_DOUBLE_EQ(start, 18);
    EXPECT_DOUBLE_EQ(end, 30);
    fixed.startHour = 22;
    fixed.endHour = 21;
    ComputeObservingWindow(night, fixed, start, end);
    EXPECT_DOUBLE_EQ(start, 22);
    EXPECT_DOUBLE_EQ(end, 45);

    WindowOptions events;
    events.standardStart = 3;
    events.standardEnd = 3;
    ComputeObservingWindow(night, events, start, end);
    EXPECT_DOUBLE_EQ(start, 21);
    EXPECT_DOUBLE_EQ(end, 27);
    // Astronomical twilight missing: nautical, then civil (only when after midnight), then sunset,
    // then noon.
    const struct {
        double evening[3], sunset, start;
    } chain[] = {{{19, 20, -999}, 18, 20},
                 {{19, -999, -999}, 18, 19},
                 {{0, -999, -999}, 18, 18},
                 {{-999, -999, -999}, 18, 18},
                 {{-999, -999, -999}, -999, 12}};
    for (const auto& c : chain) {
        for (int k = 0; k < 3; ++k)
            night.day1.evening[k] = c.evening[k];
        night.day1.sunSet = c.sunset;
        ComputeObservingWindow(night, events, start, end);
        EXPECT_DOUBLE_EQ(start, c.start) << c.sunset << " " << c.evening[0];
    }
    // No sunrise and no morning twilight: the window ends at noon.
    for (int k = 0; k < 3; ++k)
        night.day2.morning[k] = kNoTime;
    night.day2.sunRise = kNoTime;
    ComputeObservingWindow(night, events, start, end);
    EXPECT_DOUBLE_EQ(end, 36);
}

TEST(Visibility, BestTimeRule) {
    auto altitudes = [](double atStart, double atEnd) {
        return [=](double t) { return t < 24 ? atStart : atEnd; };
    };
    VisibilityElement e;
    e.transit1 = 23;
    e.transit2 = 46.9;
    EXPECT_DOUBLE_EQ(ChooseBestTime(e, 20, 28, altitudes(0, 0)), 23);
    e.transit1 = 13;
    e.transit2 = 37;
    EXPECT_DOUBLE_EQ(ChooseBestTime(e, 20, 40, altitudes(0, 0)), 37);
    // Rises and sets, transit outside: the higher edge; equal altitudes give the end.
    EXPECT_DOUBLE_EQ(ChooseBestTime(e, 20, 28, altitudes(30, 10)), 20);
    EXPECT_DOUBLE_EQ(ChooseBestTime(e, 20, 28, altitudes(10, 30)), 28);
    EXPECT_DOUBLE_EQ(ChooseBestTime(e, 20, 28, altitudes(10, 10)), 28);
    // Circumpolar: the edge nearest a transit; a tie goes to the first in the scan order.
    e.state = kNeverSets;
    e.transit1 = 15;
    e.transit2 = 33;
    EXPECT_DOUBLE_EQ(ChooseBestTime(e, 20, 30, altitudes(0, 0)), 30);  // |33 - 30| < |15 - 20|
    e.transit2 = 35;
    EXPECT_DOUBLE_EQ(ChooseBestTime(e, 20, 30, altitudes(0, 0)), 20);  // |15 - 20| = |35 - 30|
}

TEST(Visibility, TimesAndTheMomentsClock) {
    EXPECT_EQ(FormatHour(23 + 59.0 / 60 + 59.0 / 3600, true), "00:00");
    EXPECT_EQ(FormatHour(23 + 59.0 / 60 + 29.0 / 3600, true), "23:59");
    EXPECT_EQ(FormatHour(kNoTime), "--:--");
    EXPECT_EQ(FormatHour(6.5), "06:30");
    // Altitude above the horizon: the current list truncates, the best list rounds.
    EXPECT_EQ(FormatDegrees("%+2d", static_cast<int>(-0.6)), "+0\xC2\xB0");
    EXPECT_EQ(FormatDegrees("%+2d", NearestDegree(-0.6)), "-1\xC2\xB0");
    EXPECT_EQ(FormatDegrees("%+3d", NearestDegree(41.5)), "+42\xC2\xB0");
    EXPECT_EQ(FormatDegrees("%3d", NearestDegree(7.49)), "  7\xC2\xB0");

    NightData night;
    night.midnightUT = 2460000.25;
    EXPECT_NEAR((ClockToMoment(night, 11, 59, 59) - night.midnightUT) * 24, 11.99972, 1e-5);
    EXPECT_NEAR((ClockToMoment(night, 12, 0, 0) - night.midnightUT) * 24, -12, 1e-12);
    const int clocks[][3] = {{22, 15, 30}, {0, 0, 0}, {11, 59, 59}, {12, 0, 0}, {3, 7, 59}};
    for (const auto& c : clocks) {
        int hour = -1, minute = -1, second = -1;
        MomentToClock(night, ClockToMoment(night, c[0], c[1], c[2]), hour, minute, second);
        EXPECT_EQ(hour, c[0]);
        EXPECT_EQ(minute, c[1]);
        EXPECT_EQ(second, c[2]);
    }
}

TEST(Visibility, DarkIntervalWithTheMoon) {
    DayEvents d1, d2;
    d1.evening[2] = 20.5;
    d1.morning[2] = 4.4;
    d2.morning[2] = 4.5;
    d2.evening[2] = 20.6;
    // Moonless: the whole night.
    DarkInterval dark = ComputeDarkInterval(d1, d2);
    EXPECT_EQ(DarkIntervalText(dark), "20:30 - 04:30");
    // The Moon up from 19:00 until 02:00: dark only from moonset.
    d1.moonRise = 19;
    d2.moonSet = 2;
    dark = ComputeDarkInterval(d1, d2);
    EXPECT_FALSE(dark.evening);
    EXPECT_EQ(DarkIntervalText(dark), "02:00 - 04:30");
    // The Moon rising at 23:00 and setting at 15:00 the next day: dark until moonrise.
    d1.moonRise = 23;
    d1.moonSet = 14;
    d2.moonRise = 23.8;
    d2.moonSet = 15;
    dark = ComputeDarkInterval(d1, d2);
    EXPECT_EQ(DarkIntervalText(dark), "20:30 - 23:00");
    // A Moon that neither rises nor sets is either absent or up all night.
    DayEvents e1 = d1, e2 = d2;
    e1.moonRise = e1.moonSet = e2.moonRise = e2.moonSet = kNoTime;
    EXPECT_EQ(DarkIntervalText(ComputeDarkInterval(e1, e2)), "20:30 - 04:30");
    e1.moonAlwaysUp = e2.moonAlwaysUp = true;
    EXPECT_EQ(DarkIntervalText(ComputeDarkInterval(e1, e2)), "");
    // No astronomical darkness.
    DayEvents light;
    EXPECT_EQ(DarkIntervalText(ComputeDarkInterval(light, light)), "");
}

TEST_F(VisibilityWithSky, DarknessRowsAndRanges) {
    SetObserver(doc, 48.86, 2.35, 60, 2024, 12, 25, 20);
    std::vector<DarknessRow> rows = ComputeDarknessRows(doc, solar, 2024, 12, 25, 2025, 1, 6);
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[0].day, 25);
    EXPECT_EQ(rows[0].weekday, 3);  // a Wednesday
    EXPECT_EQ(rows[12].year, 2025);
    EXPECT_EQ(rows[12].day, 6);
    for (const DarknessRow& row : rows) {
        EXPECT_NE(row.sunset, "--:--");
        EXPECT_NE(row.sunrise, "--:--");
    }
    // Each night the same as the sheet's night data for an evening chart time.
    for (size_t i : {size_t(0), size_t(6), size_t(12)}) {
        SetObserver(doc, 48.86, 2.35, 60, rows[i].year, rows[i].month, rows[i].day, 20);
        NightData night = ComputeNightData(doc, solar, doc.JulianDate());
        EXPECT_EQ(rows[i].sunset, night.sunsetText);
        EXPECT_EQ(rows[i].dark, night.darkText);
        EXPECT_EQ(rows[i].sunrise, night.sunriseText);
        EXPECT_EQ(rows[i].twilightEnd, night.twilightEndText);
    }

    EXPECT_EQ(CheckDarknessRange(2000, 1, 1, 1000, 1, 1), 1);
    EXPECT_EQ(CheckDarknessRange(1 - 4000, 1, 1, 1, 1, 1), 2);
    EXPECT_EQ(CheckDarknessRange(2024, 1, 1, 2026, 12, 31), 0);
    EXPECT_EQ(CheckDarknessRange(2024, 1, 1, 2027, 1, 1), 2);
    EXPECT_EQ(ComputeDarknessRows(doc, solar, 2024, 1, 1, 2026, 12, 31).size(), 1096u);

    int days = 0;
    EXPECT_EQ(DarknessDateProblem(29, 2, 1, true, days), 0);  // 1 BC = year 0, a leap year
    EXPECT_EQ(DarknessDateProblem(29, 2, 2, true, days), 1);
    EXPECT_EQ(days, 28);
    EXPECT_EQ(DarknessDateProblem(0, 3, 2024, false, days), 1);
    EXPECT_EQ(DarknessDateProblem(1, 1, 4714, true, days), 2);
    EXPECT_EQ(DarknessDateProblem(1, 1, 4713, true, days), 0);

    int year = 0, month = 0, day = 0;
    DarknessDefaultDate(CObserverDoc::JulianDate(2024, 3, 10) + 2.0 / 24, year, month, day);
    EXPECT_EQ(day, 9);
    DarknessDefaultDate(CObserverDoc::JulianDate(2024, 3, 10) + 7.0 / 24, year, month, day);
    EXPECT_EQ(day, 10);
}

TEST_F(VisibilityWithSky, DarknessAfterMidnightStartsAtMoonsetOnTheNextDate) {
    // Paris, 20 January 2024: the Moon (first quarter) sets after midnight.
    SetObserver(doc, 48.86, 2.35, 60, 2024, 1, 20, 20);
    std::vector<DarknessRow> rows = ComputeDarknessRows(doc, solar, 2024, 1, 20, 2024, 1, 20);
    ASSERT_EQ(rows.size(), 1u);
    double jd1 = CObserverDoc::JulianDate(2024, 1, 21) - 1.0 / 24;  // local midnight, UT
    double moonRise, moonSet, moonTransit;
    solar.RiseTransitSet(jd1 + 0.5, doc, kBodyMoon, moonRise, moonSet, moonTransit);
    ASSERT_GT(moonSet, 0);
    ASSERT_LT(moonSet, 6);
    EXPECT_NEAR(rows[0].darkStartJD, jd1 + moonSet / 24, 1e-9);
    EXPECT_EQ(rows[0].dark.substr(0, 5), FormatHour(moonSet));
}

TEST(Visibility, NightChartBands) {
    struct Band {
        double start, end;
        int level;
    };
    auto expectBands = [](const std::vector<NightBand>& got, const std::vector<Band>& want,
                          const char* what) {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].start, want[i].start) << what << " " << i;
            EXPECT_DOUBLE_EQ(got[i].end, want[i].end) << what << " " << i;
            EXPECT_EQ(got[i].level, want[i].level) << what << " " << i;
        }
    };
    NightData night = PlainNight();
    expectBands(NightChartBands(night),
                {{12, 18, 0},
                 {18, 19, 1},
                 {19, 20, 2},
                 {20, 21, 3},
                 {21, 27, 4},
                 {27, 28, 3},
                 {28, 29, 2},
                 {29, 30, 1},
                 {30, 36, 0}},
                "full night");

    NightData white;
    white.brightest = white.darkest = 0;
    expectBands(NightChartBands(white), {{12, 36, 0}}, "midnight sun");

    NightData black;
    black.brightest = black.darkest = 4;
    expectBands(NightChartBands(black), {{12, 36, 4}}, "polar night");

    // The first night of a polar night: no sunrise and no morning twilight on day 2.
    NightData first = PlainNight();
    for (int k = 0; k < 3; ++k)
        first.day2.morning[k] = kNoTime;
    first.day2.sunRise = kNoTime;
    expectBands(NightChartBands(first), {{12, 18, 0}, {18, 19, 1}, {19, 20, 2}, {20, 21, 3}, {21, 36, 4}},
                "first polar night");

    // Only nautical twilight: the darkest level is 2.
    NightData nautical = PlainNight();
    nautical.darkest = 2;
    nautical.day1.evening[1] = nautical.day1.evening[2] = kNoTime;
    nautical.day2.morning[1] = nautical.day2.morning[2] = kNoTime;
    expectBands(NightChartBands(nautical), {{12, 18, 0}, {18, 19, 1}, {19, 29, 2}, {29, 30, 1}, {30, 36, 0}},
                "nautical");

    // A boundary earlier than its band's start ends the sequence at the right edge.
    NightData broken = PlainNight();
    broken.day1.evening[1] = 18.5;
    expectBands(NightChartBands(broken), {{12, 18, 0}, {18, 19, 1}, {19, 36, 2}}, "broken");
}

TEST(Visibility, HorizonProfileAltitude) {
    CHorizonProfile profile;
    HorizonAltitudes altitudes{};
    altitudes[0] = 5;
    altitudes[359] = -3;
    altitudes[120] = 12;
    profile.SetAltitudes(altitudes);
    profile.SetLoaded(false);
    EXPECT_EQ(profile.GetAltitudeAt(120), 0);
    EXPECT_EQ(HorizonAltitudeAt(nullptr, 120.7), 0);
    profile.SetLoaded(true);
    EXPECT_EQ(profile.GetAltitudeAt(359), -3);
    EXPECT_EQ(profile.GetAltitudeAt(360), 5);
    EXPECT_EQ(HorizonAltitudeAt(&profile, 120.99), 12);
    EXPECT_EQ(HorizonAltitudeAt(&profile, 359.99), -3);
}

}  // namespace
