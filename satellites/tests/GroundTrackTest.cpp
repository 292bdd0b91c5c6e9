// Ground tracks, the cells of the pass and ground-track tables, the time marks of the chart's
// passes and of the small map, and the small map's projection.
#include "GroundTrack.h"
#include "ObserverDoc.h"
#include "SatelliteTables.h"
#include "TestAngles.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the satellite tables, time marks and small-map projection against fixed expected values,
// and follows one orbit through track computation into table cells. The cell, summary and
// time-mark tests build their records and dates directly, so they do not depend on the propagator.
// Angles go in as radians and times as UT Julian dates, with a time difference in days that is
// subtracted to give local time. The tests share only constants and an element set, so their order
// does not matter.
constexpr double kMinute = 1.0 / 1440.0;

const MonthNames kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

SatelliteElements Iss() {
    return ParseTle("ISS (ZARYA)", "1 25544U 98067A   18020.50000000  .00002182  00000-0  40864-4 0  9990",
                    "2 25544  51.6412 247.4627 0006703 130.5360 325.0288 15.54190080 95413");
}

TEST(GroundTrack, LengthAndStepOfOneRevolution) {
    struct Case {
        double period;
        int length, step;
    };
    // With a first argument of 0 the length is the period's whole minutes plus one, and the 50 and
    // 7 passed in must not show. The step depends on that length: 99.0 gives 100 minutes and step
    // 1, while 100.0 gives 101 and step 2.
    const Case cases[] = {{90.0, 91, 1},      {98.9, 99, 1},      {99.0, 100, 1},      {100.0, 101, 2},
                          {199.5, 200, 2},    {499.0, 500, 5},    {999.0, 1000, 10},   {1436.1, 1437, 15},
                          {1999.0, 2000, 20}, {2000.0, 2001, 30}, {40000.0, 40001, 30}};
    for (const Case& c : cases) {
        int length = 0, step = 0;
        GroundTrackSpan(0, c.period, 50, 7, length, step);
        EXPECT_EQ(length, c.length) << c.period;
        EXPECT_EQ(step, c.step) << c.period;
    }
    int length = 0, step = 0;
    GroundTrackSpan(1, 92.0, 300, 7, length, step);
    EXPECT_EQ(length, 300);
    EXPECT_EQ(step, 7);
}

TEST(GroundTrack, PointsOfOneRevolutionAcrossTheDateLine) {
    std::vector<GroundTrackPoint> points;
    const double start = 2458139.0;
    // 91 minutes in 1-minute steps: 92 points, thanks to the second of slack at the end.
    ComputeGroundTrack(Iss(), start, 91, 1, points);
    ASSERT_EQ(points.size(), 92u);
    EXPECT_NEAR(points.back().time, start + 91 * kMinute, 1e-9);
    int wraps = 0, eclipsed = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const GroundTrackPoint& p = points[i];
        EXPECT_GE(p.longitude, -kPi);
        EXPECT_LT(p.longitude, kPi);
        EXPECT_LE(std::fabs(p.latitude), 52.0 * kDeg);  // geodetic: a little above the inclination
        EXPECT_NEAR(p.height, 410, 30);
        EXPECT_NEAR(p.speed, 7.66, 0.05);
        eclipsed += p.eclipse != 0;
        // One minute moves the satellite only a few degrees, so a jump of more than half a turn
        // can only be the wrap at 180 degrees.
        if (i > 0 && std::fabs(p.longitude - points[i - 1].longitude) > kPi) {
            ++wraps;
            // East turns to west across 180 degrees in the longitude column.
            const auto before = GroundTrackCells(points[i - 1], 0, kMonths, 0, 0);
            const auto after = GroundTrackCells(p, 0, kMonths, 0, 0);
            // Holds when the two letters differ, whichever way the line is crossed.
            EXPECT_EQ(before[2].back() == 'E', after[2].back() == 'W');
        }
    }
    EXPECT_EQ(wraps, 1);
    EXPECT_LT(eclipsed, 45);  // at most about a third of a revolution lies in the shadow

    // An unusable set has no track.
    SatelliteElements broken = Iss();
    // The vector still holds the 92 points from above, so an empty result also shows that old
    // output is cleared.
    broken.usable = false;
    ComputeGroundTrack(broken, start, 91, 1, points);
    EXPECT_TRUE(points.empty());
}

TEST(SatelliteTables, CellsInTheChosenUnits) {
    SatellitePassRecord r;
    // 21 January 2018 20:15:30 local, at 2 hours behind UT.
    const double timeDifference = 2.0 / 24.0;
    r.time = CObserverDoc::JulianDate(2018, 1, 21 + (22 + 15.0 / 60 + 30.0 / 3600) / 24);
    r.altitude = 45.26 * kDeg;
    r.azimuth = 7.04 * kDeg;
    r.range = 1234.6;
    r.rangeRate = -6.54321;
    r.countOrState = SatPenumbral;
    auto cells = PassTableCells(r, timeDifference, kMonths, 0, 0);
    EXPECT_EQ(cells[0], "21 Jan 2018 20:15:30");
    EXPECT_EQ(cells[1], "45.3\xc2\xb0");
    EXPECT_EQ(cells[2], "  7.0\xc2\xb0");
    EXPECT_EQ(cells[3], "1235");
    EXPECT_EQ(cells[4], "-6.543");
    EXPECT_EQ(cells[5], "PEN");
    struct Unit {
        int distance, speed;
        const char *range, *rate;
    };
    // The rates follow from -6.54321 km/s: times 3600 is -23556, divided by 1.609 is -4.067, and
    // both together give -14640. A factor of 1.609344 would give -4.066 and -14637. The last row
    // shows that distance and speed units are chosen independently.
    const Unit units[] = {{1, 1, "767", "-23556"}, {2, 2, "666", "-4.067"}, {0, 3, "1235", "-14640"}};
    for (const Unit& u : units) {
        cells = PassTableCells(r, timeDifference, kMonths, u.distance, u.speed);
        EXPECT_EQ(cells[3], u.range);
        EXPECT_EQ(cells[4], u.rate);
    }

    GroundTrackPoint g;
    g.time = CObserverDoc::JulianDate(2018, 1, 21 + (23 + 59.0 / 60 + 40.0 / 3600) / 24);
    g.latitude = -(33 + 52.0 / 60 + 7.9 / 3600) * kDeg;
    g.longitude = -(5.0 / 60 + 0.5 / 3600) * kDeg;
    g.height = 408.04;
    g.speed = 7.6612;
    g.eclipse = SatUmbral;
    const auto track = GroundTrackCells(g, 0, kMonths, 0, 1);
    EXPECT_EQ(track[0], "22 Jan 2018 00:00");  // rounded to the minute
    // Seconds are cut, not rounded: 7.9 gives 07. The literal is split after the degree sign
    // because a hex escape would otherwise take in the digits that follow.
    EXPECT_EQ(track[1],
              "33\xc2\xb0"
              "52'07\"S");
    EXPECT_EQ(track[2],
              "000\xc2\xb0"
              "05'00\"W");
    EXPECT_EQ(track[3], "  408.0");
    EXPECT_EQ(track[4], "27580");
    EXPECT_EQ(track[5], "UMB");
}

TEST(SatelliteTables, SummaryRows) {
    const auto pass = [](std::vector<double> altitudes) {
        // Element 0 is the header, holding the negated number of positions, so the positions start
        // at index 1. The rows expected are the first, highest and last, without repeats.
        SatellitePassList list(1);
        list[0].countOrState = -static_cast<int32_t>(altitudes.size());
        for (double a : altitudes) {
            SatellitePassRecord r;
            r.altitude = a;
            list.push_back(r);
        }
        return PassSummaryRows(list, 0);
    };
    EXPECT_EQ(pass({5}), (std::vector<size_t>{1}));
    EXPECT_EQ(pass({5, 9}), (std::vector<size_t>{1, 2}));
    EXPECT_EQ(pass({9, 5, 3}), (std::vector<size_t>{1, 3}));        // highest first: no middle row
    EXPECT_EQ(pass({1, 7, 7, 2}), (std::vector<size_t>{1, 2, 4}));  // the first of equal maxima
    EXPECT_EQ(pass({1, 3, 8}), (std::vector<size_t>{1, 3}));
}

TEST(SatelliteTimeMarks, ChartMarksAtWholeMinutes) {
    // Positions every 15 s from 21:03:20 local; a boundary point among them.
    const double td = -1.0 / 24;
    // 20:03:20 UT, which a difference of -1 hour turns into 21:03:20 local.
    const double first = CObserverDoc::JulianDate(2018, 1, 21 + (20 + 3.0 / 60 + 20.0 / 3600) / 24);
    std::vector<double> jds;
    for (int i = 0; i < 12; ++i)
        jds.push_back(first + i * 15.0 / 86400);
    jds.insert(jds.begin() + 7, -1.0);
    auto marks = PassTimeMarks(jds, td, 60);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].label, "21:04:05");
    EXPECT_EQ(marks[1].label, "21:05:05");  // after the boundary point, which gets none
    // The index counts the boundary point: 21:05:05 is the eighth real position, at 8 instead of
    // 7.
    EXPECT_EQ(marks[1].index, 8u);
    EXPECT_EQ(marks[2].label, "21:06:05");
    // On a whole minute the seconds are left out, and the first position is marked.
    jds = {first + 40.0 / 86400, first + 55.0 / 86400, first + 70.0 / 86400, first + 100.0 / 86400};
    marks = PassTimeMarks(jds, td, 60);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].label, "21:04");
    EXPECT_EQ(marks[1].label, "21:05");
    EXPECT_TRUE(PassTimeMarks(jds, td, 0).empty());
}

TEST(SatelliteTimeMarks, GroundTrackMarksWaitForMidnight) {
    std::vector<GroundTrackPoint> points;
    const double start = CObserverDoc::JulianDate(2018, 1, 21 + (23 + 50.0 / 60) / 24);
    for (int i = 0; i <= 70; ++i) {
        GroundTrackPoint p;
        p.time = start + i * kMinute;
        points.push_back(p);
    }
    const auto marks = GroundTrackTimeMarks(points, 0, 30);
    std::vector<std::string> labels;
    for (const auto& m : marks)
        labels.push_back(m.label);
    // Marks count from the first point, not from round half hours. The next, 01:20, would fall
    // after the last point at 01:00.
    EXPECT_EQ(labels, (std::vector<std::string>{"23:50", "00:20", "00:50"}));
    EXPECT_TRUE(GroundTrackTimeMarks(points, 0, 0).empty());
}

TEST(SatelliteWorldMap, ProjectionTurnsAndBreaks) {
    WorldMapFrame frame{200, 100, 200, 100, 0};
    int x = 0, y = 0;
    // x is 200 + 200 * 90/180 = 300. The expected y fits the sine of the latitude, 100 - 100 * 0.5
    // = 50; a scale linear in latitude would give about 67.
    WorldMapXY(frame, 90 * kDeg, 30 * kDeg, x, y);
    EXPECT_EQ(x, 300);
    EXPECT_NEAR(y, 50, 1);
    // Either side of 180 degrees lie at opposite edges: a line between them breaks.
    EXPECT_GT(std::fabs(WorldMapB(frame, 179 * kDeg) - WorldMapB(frame, -179 * kDeg)), kPi);
    // Centred on 180 degrees, the same two points lie 2 degrees apart, so a line between them is
    // drawn unbroken.
    frame.centre = 180 * kDeg;
    EXPECT_LT(std::fabs(WorldMapB(frame, 179 * kDeg) - WorldMapB(frame, -179 * kDeg)), kPi);
    double centre = 0;
    for (int i = 0; i < 12; ++i) {
        centre = TurnWorldMap(centre, 1);
        EXPECT_GE(centre, 0);
        EXPECT_LT(centre, 2 * kPi);
    }
    // Twelve turns of 30 degrees must come back to exactly 0, with no rounding error left over
    // from the additions.
    EXPECT_EQ(centre, 0.0);
    EXPECT_NEAR(TurnWorldMap(0, -1), 330 * kDeg, 1e-12);
}

}  // namespace
