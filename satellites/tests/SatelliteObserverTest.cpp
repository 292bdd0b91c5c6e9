// The satellite geometry beside the observer library: the chart's observer as a geodetic point,
// and the two libraries' sidereal times and calendars agreeing.

#include "SatelliteObserver.h"
#include "Sgp4Propagator.h"
#include "TestAngles.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {}  // namespace

TEST(SatelliteObserver, GeodeticPointOfTheObserver) {
    // The observer stores 1/360000 degree with west positive; the point is east positive.
    struct Case {
        double latDeg, lonWestDeg;
        short heightM;
    };
    const Case cases[] = {{52.5, -13.4, 34}, {-31.27, 70.74, 2400}, {0.0, 180.0, 0}, {-89.5, -179.99, -20}};
    for (const Case& c : cases) {
        CObserverDoc observer;
        observer.SetLatitude(c.latDeg);
        observer.SetLongitude(c.lonWestDeg);
        observer.SetHeight(c.heightM);
        const GeodeticPoint p = ObserverGeodeticPoint(observer);
        EXPECT_NEAR(p.latitude, c.latDeg * kDeg, 1e-12);
        EXPECT_NEAR(p.longitude, -c.lonWestDeg * kDeg, 1e-12);
        EXPECT_NEAR(p.height, c.heightM / 1000.0, 1e-12);
    }
}

TEST(SatelliteObserver, LookAnglesFromTheChartsObserver) {
    // A satellite 800 km straight above the observer's place on the ellipsoid (ERFA's geodetic
    // transform) is at the zenith of the point built from the observer.
    CObserverDoc observer;
    observer.SetLatitude(48.2);
    observer.SetLongitude(-16.4);  // 16.4 degrees east
    observer.SetHeight(200);
    GeodeticPoint o = ObserverGeodeticPoint(observer);
    double e[3];
    ASSERT_EQ(eraGd2gce(6378.135, 1.0 / 298.26, 16.4 * kDeg, 48.2 * kDeg, 0.2 + 800.0, e), 0);
    const double jd = 2460389.625;
    const double theta = eraGmst82(jd, 0.0);
    EciVector sat;
    sat.x = std::cos(theta) * e[0] - std::sin(theta) * e[1];
    sat.y = std::sin(theta) * e[0] + std::cos(theta) * e[1];
    sat.z = e[2];
    CSgp4Propagator prop;
    const LookAngleSet look = prop.LookAngles(sat, EciVector(), o, jd);
    EXPECT_NEAR(look.elevation, M_PI / 2, 1e-6);  // 1e-6 rad: the refraction formula at 90 degrees
    EXPECT_NEAR(look.range, 800.0, 1e-6);
}

TEST(SatelliteObserver, SiderealTimesAgree) {
    // The satellites' GMST (IAU 1982 polynomial at 0 h plus the day's rotation) and the observer
    // library's (Meeus eq. 12.4) are the same expression to well under a milliarcsecond.
    constexpr double kTolRad = 5e-9;
    CObserverDoc observer;
    for (double jd = 2436000.3; jd < 2473000; jd += 777.77) {
        const double observerRad = observer.GMST(jd) * 15.0 * kDeg;
        EXPECT_NEAR(std::remainder(ThetaGAtJD(jd) - observerRad, 2 * M_PI), 0.0, kTolRad) << jd;
    }
}

TEST(SatelliteObserver, CalendarsAgree) {
    // Day 0.0 of January from the element reader equals the observer's Julian date of that
    // calendar day; an epoch converts back to its calendar date and time (1980 day 275.98708465 is
    // 1 October 1980, 23:41:24.1 UT).
    for (int year = 1957; year <= 2056; ++year)
        EXPECT_NEAR(JulianDateOfYear(year), CObserverDoc::JulianDate(year, 1, 0.0), 1e-9) << year;
    int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
    CObserverDoc::CalendarDate(EpochJulianDate(80275.98708465), second, minute, hour, day, month, year);
    EXPECT_EQ(year, 1980);
    EXPECT_EQ(month, 10);
    EXPECT_EQ(day, 1);
    EXPECT_EQ(hour, 23);
    EXPECT_EQ(minute, 41);
    EXPECT_EQ(second, 24);
}
