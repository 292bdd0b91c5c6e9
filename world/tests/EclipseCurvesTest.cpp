// The eclipse-map curves, checked by feeding their points back into the local circumstances:
// a point of the central line sees the axis pass through it, a limit point the edge of the
// shadow, a line of equal magnitude its magnitude, a horizon point its maximum at sunrise or
// sunset, a rising/setting point a contact on the horizon, an outline point a contact at the
// outline's minute. Run on the reference bodies (EclipseReference.inc) so that no theory file is
// needed.
#include "EclipseTestSupport.h"
#include "SolarEclipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>

using namespace eclipsetest;

namespace {

// Newton steps converge to 1" of latitude and 1e-4 h: the fed-back magnitude agrees to a few
// millionths, the instant of maximum to well under a second.
constexpr double kCentralMagnitudeTol = 1e-5;  // a distance from the axis below 70 m
constexpr double kCentralTimeSec = 0.1;
// Limit points are fed back 1e-4 rad (640 m) north and south of the limit, where the contacts
// are no longer grazing (on the limit itself they are, and their Newton steps need not
// converge): the magnitude there differs from the limit's by about 1e-4.
constexpr double kInsideRad = 1e-4;
constexpr double kLimitMagnitudeTol = 3e-4;
constexpr double kMagnitudeLineTol = 1e-5;
// The horizon tracers take the Earth's radius from a three-term series and latitudes to 1".
constexpr double kHorizonAltitudeDeg = 0.05;
constexpr double kOutlineSec = 2.0;
// Where a curve ends on a partial limit its places see next to no eclipse and their contacts
// graze: those points are not checked, and the few whose Newton steps fail are only counted.
constexpr double kCheckedMagnitude = 0.01;

struct Traced {
    CObserverDoc doc;
    CSolarEclipse engine{CSolarEclipse::WorldMap{}};
};

void Trace(Traced& t, int eclipse, std::vector<EclipseLineEntry> lines) {
    const RefSolarEclipse& e = kRefSolarEclipses[eclipse];
    t.engine.m_Lines = std::move(lines);
    t.engine.m_MoonLong = t.engine.m_MoonLat = 0;
    t.engine.m_DeltaT = e.deltaT;
    t.engine.ComputeElements(t.doc, ReferenceEphemeris(e.listJdTT, e.firstPlace, 28), e.listJdTT);
    ASSERT_EQ(t.engine.m_ElementsValid, 1);
    t.engine.TraceCurves();
}

std::vector<EclipseLineEntry> AllLines() {
    std::vector<EclipseLineEntry> lines = DefaultEclipseLines();
    lines.push_back({kLineOutlines, 60});
    return lines;
}

bool LocalAt(Traced& t, double longitude, double latitude, SolarEclipseLocalCircumstances& lc) {
    t.doc.SetLatitude(latitude / kDeg);
    t.doc.SetLongitude(longitude / kDeg);
    return t.engine.LocalCircumstances(t.doc, lc);
}

// 1993 May 21 partial, 2017 Aug 21 total, 2021 Jun 10 annular, 2023 Apr 20 hybrid, 2012 May 20
// annular (across 0h UT).
class CurvesTest : public ::testing::TestWithParam<int> {};

TEST_P(CurvesTest, PointsFedBackGiveTheirProperty) {
    Traced t;
    Trace(t, GetParam(), AllLines());
    std::map<int, int> count, failed;
    for (const EclipseCurvePoint& p : t.engine.m_Points) {
        ++count[p.kind];
        SolarEclipseLocalCircumstances lc;
        switch (p.kind) {
            case kCurveCentral:
                ASSERT_TRUE(LocalAt(t, p.longitude, p.latitude, lc));
                EXPECT_TRUE(lc.total || lc.annular);
                // On the axis the magnitude is L1'/(L1' + L2') = (1 + ratio) / 2.
                EXPECT_NEAR(lc.magnitude, (1 + lc.ratio) / 2, kCentralMagnitudeTol);
                EXPECT_NEAR(lc.ratio, p.ratio, 1e-6);
                EXPECT_NEAR((t.engine.m_T0 + lc.time[kSolarMaximum] / 24 - p.time) * 86400, 0.0,
                            kCentralTimeSec);
                EXPECT_NEAR(lc.sunAltitude[kSolarMaximum] / kDeg, p.sunAltitude, 0.01);
                EXPECT_GE(p.sunAltitude, 0.0);
                EXPECT_EQ(p.duration < 0, lc.total == 1);
                EXPECT_GT(p.width, 0.0);
                break;
            case kCurveTotalNorth:
            case kCurveTotalSouth:
            case kCurvePartialNorth:
            case kCurvePartialSouth: {
                // Fed back just north and just south of the limit: the magnitude passes through
                // the limit's value, 1 on the edge of a total eclipse's umbra, the diameter ratio on
                // the edge of an annular eclipse's antumbra, 0 on the edge of the penumbra.
                const bool umbral = p.kind == kCurveTotalNorth || p.kind == kCurveTotalSouth;
                for (const double offset : {-kInsideRad, kInsideRad}) {
                    ASSERT_TRUE(LocalAt(t, p.longitude, p.latitude + offset, lc));
                    const double expected = umbral ? (lc.ratio > 1 ? 1.0 : lc.ratio) : 0.0;
                    EXPECT_NEAR(lc.magnitude, expected, kLimitMagnitudeTol);
                }
                break;
            }
            case kCurveMagnitudeNorth:
            case kCurveMagnitudeSouth:
                ASSERT_TRUE(LocalAt(t, p.longitude, p.latitude, lc));
                EXPECT_NEAR(lc.magnitude, p.parameter / 100.0, kMagnitudeLineTol);
                break;
            case kCurveHorizonMaximum:
                ASSERT_TRUE(LocalAt(t, p.longitude, p.latitude, lc));
                EXPECT_NEAR(lc.sunAltitude[kSolarMaximum] / kDeg, 0.0, kHorizonAltitudeDeg);
                break;
            case kCurveRisingSetting:
                // The eclipse begins or ends on the horizon.
                if (!LocalAt(t, p.longitude, p.latitude, lc)) {
                    ++failed[p.kind];
                    break;
                }
                if (lc.magnitude < kCheckedMagnitude) break;
                EXPECT_NEAR(
                    std::min(std::fabs(lc.sunAltitude[kSolarC1]), std::fabs(lc.sunAltitude[kSolarC4])) / kDeg,
                    0.0, kHorizonAltitudeDeg);
                break;
            case kCurveOutline: {
                if (!LocalAt(t, p.longitude, p.latitude, lc)) {
                    ++failed[p.kind];
                    break;
                }
                if (lc.magnitude < kCheckedMagnitude) break;
                // The outline's instant: minute p.parameter of the UT day of a contact.
                const double dt = t.engine.m_T0 - t.engine.m_DeltaT / 86400;
                double best = 1e9;
                for (int i : {kSolarC1, kSolarC4}) {
                    const double ut = dt + lc.time[i] / 24;
                    const double minuteOfDay = (ut + 0.5 - std::floor(ut + 0.5)) * 1440;
                    best = std::min(best, std::fabs(std::remainder(minuteOfDay - p.parameter, 1440.0)) * 60);
                }
                EXPECT_LT(best, kOutlineSec);
                break;
            }
            default:
                ADD_FAILURE() << "unexpected kind " << p.kind;
        }
    }
    // Only a small share of the rising/setting and outline points fail for grazing contacts.
    for (const auto& [kind, n] : failed)
        EXPECT_LT(n, count[kind] / 50 + 2) << "kind " << kind;
    const bool central = GetParam() != 1;
    EXPECT_EQ(t.engine.m_HasCentralLine, central ? 1 : 0);
    EXPECT_GT(count[kCurveMagnitudeNorth] + count[kCurveMagnitudeSouth], 0);
    for (int kind : {kCurveHorizonMaximum, kCurveRisingSetting, kCurveOutline}) {
        EXPECT_GT(count[kind], 0) << "kind " << kind;
    }
    if (central) {
        EXPECT_GT(count[kCurveCentral], 50);
        EXPECT_GT(count[kCurveTotalNorth], 50);
        EXPECT_GT(count[kCurveTotalSouth], 50);
    } else {
        // No umbra or antumbra on the Earth: no central line and no limits of totality.
        EXPECT_EQ(count[kCurveCentral], 0);
        EXPECT_EQ(count[kCurveTotalNorth], 0);
        EXPECT_EQ(count[kCurveTotalSouth], 0);
    }
}

TEST_P(CurvesTest, PensAndOrder) {
    Traced t;
    Trace(t, GetParam(), AllLines());
    const std::vector<EclipseCurvePoint>& pts = t.engine.m_Points;
    ASSERT_FALSE(pts.empty());
    const auto distance = [](const EclipseCurvePoint& a, const EclipseCurvePoint& b) {
        return AngularDistance(a.longitude, a.latitude, b.longitude, b.latitude);
    };
    for (size_t i = 0; i < pts.size(); ++i) {
        const EclipseCurvePoint& p = pts[i];
        const bool first = i == 0 || pts[i - 1].kind != p.kind || pts[i - 1].parameter != p.parameter;
        EXPECT_GT(p.longitude, -kPi - 1e-12);
        EXPECT_LE(p.longitude, kPi);
        EXPECT_LE(std::fabs(p.latitude), kPi / 2);
        if (first) {
            EXPECT_EQ(p.pen, 0) << "point " << i;
        }
        if (p.kind <= kCurveMagnitudeSouth) {
            // One polyline per limit curve, in time order, and only where the Sun is up.
            if (!first) {
                EXPECT_EQ(p.pen, 1);
                EXPECT_GE(p.time, pts[i - 1].time);
            }
            t.engine.EvaluateElements((p.time - t.engine.m_T0) * 24);
            const double h = t.engine.m_emu - p.longitude - t.engine.m_DeltaT * 0.00007292107787879948;
            const double alt = std::asin(std::sin(p.latitude) * t.engine.m_esind +
                                         std::cos(p.latitude) * t.engine.m_ecosd * std::cos(h));
            EXPECT_GE(alt, -1e-4);
        } else if (p.kind == kCurveHorizonMaximum && !first) {
            EXPECT_GE(p.time, pts[i - 1].time);  // sorted by the angle E
            EXPECT_EQ(p.pen, distance(pts[i - 1], p) > 10 * kDeg ? 0 : 1);
        } else if (p.kind == kCurveRisingSetting && !first && p.pen == 1) {
            // A continued line moves less than 5 degrees, a bridging stroke less than 10.
            EXPECT_LE(distance(pts[i - 1], p), 10 * kDeg);
        } else if (p.kind == kCurveOutline && !first) {
            EXPECT_EQ(p.pen == 0, distance(pts[i - 1], p) > 5 * kDeg);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Eclipses, CurvesTest, ::testing::Values(1, 5, 6, 7, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string("Eclipse") +
                                    std::to_string(kRefSolarEclipses[info.param].year) + "_" +
                                    std::to_string(kRefSolarEclipses[info.param].month);
                         });

TEST(CurvesEdgeTest, OutlineMinutesWrapAcrossMidnight) {
    // 2012 May 20, annular, greatest eclipse at 23:52 UT: hourly outlines run 21h, 22h, 23h, then
    // 0h and on; each new minute starts a new line.
    Traced t;
    Trace(t, 4, {{kLineOutlines, 60}});
    std::vector<int> minutes;
    for (const EclipseCurvePoint& p : t.engine.m_Points) {
        EXPECT_EQ(p.kind, kCurveOutline);
        EXPECT_GE(p.parameter, 0);
        EXPECT_LT(p.parameter, 1440);
        if (minutes.empty() || minutes.back() != p.parameter) {
            EXPECT_EQ(p.pen, 0);
            minutes.push_back(p.parameter);
        }
    }
    EXPECT_EQ(minutes, (std::vector<int>{1260, 1320, 1380, 0, 60, 120}));
}

TEST(CurvesEdgeTest, SortKeepsTheOrderOfEqualTimes) {
    // Points of equal time stay in the order they were found (longitudes 180 down to -179 for
    // the limit curves), so that two tracings give the same polylines.
    std::vector<EclipseCurvePoint> curve;
    const double times[] = {3, 1, 2, 1, 3, 1, 2};
    for (int i = 0; i < 7; ++i) {
        EclipseCurvePoint p;
        p.time = times[i];
        p.longitude = -i;  // marks the order of finding
        curve.push_back(p);
    }
    SortEclipseCurve(curve);
    std::vector<double> order;
    for (const EclipseCurvePoint& p : curve)
        order.push_back(-p.longitude);
    EXPECT_EQ(order, (std::vector<double>{1, 3, 5, 2, 6, 0, 4}));
}

TEST(CurvesEdgeTest, TwoSolutionsNearThePole) {
    // 2021 June 10: the annular path crosses the north polar cap, where a meridian can cut a
    // curve twice; both latitudes are kept when they are 10" or more apart.
    Traced t;
    Trace(t, 6, DefaultEclipseLines());
    std::map<std::pair<int, double>, std::vector<double>> byMeridian;
    for (const EclipseCurvePoint& p : t.engine.m_Points)
        if (p.kind <= kCurveMagnitudeSouth)
            byMeridian[{p.kind * 1000 + p.parameter, p.longitude}].push_back(p.latitude);
    int doubled = 0;
    for (const auto& [key, lats] : byMeridian) {
        EXPECT_LE(lats.size(), 2u);
        if (lats.size() == 2) {
            ++doubled;
            EXPECT_GE(std::fabs(lats[0] - lats[1]), 10 * kArcsec);
        }
    }
    EXPECT_GT(doubled, 0);
}

TEST(CurvesEdgeTest, WhatIsTracedAndWhen) {
    Traced t;
    // Unknown line types and outlines every 0 minutes add nothing; the flag is still set.
    Trace(t, 5, {{99, 0}, {-1, 3}, {kLineOutlines, 0}});
    EXPECT_TRUE(t.engine.m_Points.empty());
    EXPECT_EQ(t.engine.m_CurvesTraced, 1);
    EXPECT_EQ(t.engine.m_HasCentralLine, 0);
    // Nothing happens while the curves are traced ...
    t.engine.m_Lines = {{kLineCentral, 0}};
    t.engine.TraceCurves();
    EXPECT_TRUE(t.engine.m_Points.empty());
    // ... and the next tracing replaces the points, in line-list order.
    t.engine.m_CurvesTraced = 0;
    t.engine.m_Lines = {{kLineMagnitude, 50}, {kLineCentral, 0}};
    t.engine.TraceCurves();
    ASSERT_FALSE(t.engine.m_Points.empty());
    EXPECT_EQ(t.engine.m_Points.front().kind, kCurveMagnitudeNorth);
    EXPECT_EQ(t.engine.m_Points.front().parameter, 50);
    EXPECT_EQ(t.engine.m_Points.back().kind, kCurveCentral);
    EXPECT_EQ(t.engine.m_HasCentralLine, 1);
    std::set<int> kinds;
    for (const EclipseCurvePoint& p : t.engine.m_Points)
        kinds.insert(p.kind);
    EXPECT_EQ(kinds, (std::set<int>{kCurveCentral, kCurveMagnitudeNorth, kCurveMagnitudeSouth}));
}

TEST(CurvesEdgeTest, ShadowAxisPointLiesInThePath) {
    // The axis point centres the world map; its latitude comes from a quick spherical estimate
    // (tens of km off the axis), so it is checked to lie well inside the central path.
    for (int eclipse : {5, 6, 7, 4}) {
        Traced t;
        Trace(t, eclipse, {});
        double lon, lat;
        ASSERT_TRUE(t.engine.ShadowAxisPoint(lon, lat));
        EXPECT_GT(lon, -kPi);
        EXPECT_LE(lon, kPi);
        SolarEclipseLocalCircumstances lc;
        ASSERT_TRUE(LocalAt(t, lon, lat, lc));
        EXPECT_TRUE(lc.total || lc.annular) << kRefSolarEclipses[eclipse].name;
        EXPECT_NEAR(lc.magnitude, (1 + lc.ratio) / 2, 0.02);
    }
    // A partial eclipse's axis misses the Earth.
    Traced partial;
    Trace(partial, 1, {});
    double lon, lat;
    EXPECT_FALSE(partial.engine.ShadowAxisPoint(lon, lat));
}

}  // namespace
