// The Earth's shadow on the chart at greatest eclipse of the reference lunar eclipses: on a chart
// of 2.5 degrees centred on the Moon, the shadow's centre and the Moon's topocentric place lie
// apart by the lunar engine's (geocentric) distance of the Moon from the shadow's centre, seen from
// the observer's place, within a pixel; the radii are the engine's. The observer stands under the
// Moon, where the parallax moves neither place.
#include "AstroHelpers.h"
#include "EclipseTestSupport.h"
#include "Eclipses.h"
#include "MapProjection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace eclipsetest;

TEST(EarthShadow, AtGreatestEclipseTheEnginesDistanceAndRadii) {
    CSolarSystem& ss = OwnSolarSystem();
    int compared = 0;
    for (const RefLunarEclipse& ref : kRefLunarEclipses) {
        SCOPED_TRACE(ref.name);
        CObserverDoc observer;
        observer.SetTimeDifference(0);
        const double jd = ListJulianDate(ref.year, ref.month, ref.day, ref.hour, ref.minute);
        CLunarEclipse engine;
        engine.m_DeltaT = observer.DeltaT(jd);
        engine.ComputeElements(observer, ss, jd + engine.m_DeltaT / 86400.0);
        LunarEclipseCircumstances c;
        engine.Circumstances(observer, c);
        ASSERT_GT(c.type, 0);
        PlaceObserver(observer, c.dec[kLunarGreatest] / kDeg, -c.gha[kLunarGreatest] / kDeg);

        // The chart's clock at greatest eclipse, to the second; the engine at that very instant.
        const double epochUT = engine.m_T0 - engine.m_DeltaT / 86400.0;
        int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
        CObserverDoc::CalendarDate(epochUT + c.time[kLunarGreatest] / 24.0, second, minute, hour, day, month,
                                   year);
        observer.SetTime(second, minute, hour, day, month, year);
        engine.EvaluateElements((observer.JulianDate() - epochUT) * 24.0);
        ss.ComputeAll(observer);
        const BodyEphemeris& moon = ss.GetBody(kBodyMoon);

        CMapProjection projection(1, moon.topoRa, moon.topoDec, 2.5);
        projection.SetCentreRADec(observer, moon.topoRa, moon.topoDec);
        projection.SetField(2.5);
        DeviceMetrics dc;
        dc.widthPixels = dc.heightPixels = 1000;
        dc.page = dc.paper = {0, 0, 1000, 1000};
        projection.FitToRect(dc, 1000, 1000);

        CEarthShadow shadow;
        shadow.Compute(observer, projection, &ss);
        ASSERT_TRUE(shadow.HasShadow());
        const EarthShadowGeometry& g = shadow.Geometry();
        double ra = moon.topoRa, dec = moon.topoDec, mx = 0, my = 0;
        PrecessRADec(observer, ra, dec, 1);
        projection.SkyToPlane(ra, dec, mx, my);
        int sx = 0, sy = 0, px = 0, py = 0;
        projection.PlaneToScreen(g.x, g.y, sx, sy);
        projection.PlaneToScreen(mx, my, px, py);
        const double pixelsPerArcsec = projection.GetReferenceSize() / projection.m_Field / 2.0 / 3600.0;
        // Seen from under the Moon, an Earth radius nearer, the distance looks larger by the ratio of
        // the Moon's geocentric to its topocentric distance.
        ASSERT_GT(moon.topoDistance, 0);
        const double augmentation = moon.distance / moon.topoDistance;
        EXPECT_GT(augmentation, 1.01);
        EXPECT_NEAR(std::hypot(sx - px, sy - py), engine.m_em * augmentation * pixelsPerArcsec, 1.0);
        EXPECT_NEAR(g.penumbra * 3600.0, engine.m_ePenumbra - engine.m_S, 2.0);
        EXPECT_NEAR(g.umbra * 3600.0, engine.m_eUmbraPlus - engine.m_S, 2.0);
        ++compared;
    }
    EXPECT_EQ(compared, static_cast<int>(std::size(kRefLunarEclipses)));
}

}  // namespace
