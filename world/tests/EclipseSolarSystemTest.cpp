// The eclipse engines on the document's solar system (CSolarSystem::ComputeBody) against the
// astronomy-engine references, with the tolerances of the program's own theories (see
// SolarEclipseTest.cpp and LunarEclipseTest.cpp).
#include "EclipseTestSupport.h"
#include "LunarEclipse.h"
#include "SolarEclipse.h"
#include "SolarSystem.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eclipsetest;

namespace {

constexpr double kOwnContactSec = 10.0;
constexpr double kOwnMagnitude = 0.0015;

// Each reference row gets a new observer and engine, while the solar system is shared. The
// elements are computed around the list time first, and the local circumstances are then derived
// from them for the observer's place.
TEST(EclipseSolarSystemTest, SolarLocalCircumstances) {
    UseShippedData();
    CSolarSystem ss;
    for (const RefLocalCircumstances& ref : kRefLocalCircumstances) {
        const RefSolarEclipse& e = kRefSolarEclipses[ref.eclipse];
        SCOPED_TRACE(std::string(e.name) + " " + ref.place);
        CObserverDoc doc;
        PlaceObserver(doc, ref.latitude, ref.longitudeEast);
        CSolarEclipse engine;
        engine.m_DeltaT = e.deltaT;
        engine.ComputeElements(doc, ss, e.listJdTT);
        ASSERT_EQ(engine.m_ElementsValid, 1);
        SolarEclipseLocalCircumstances lc;
        ASSERT_TRUE(engine.LocalCircumstances(doc, lc));
        EXPECT_NEAR(lc.magnitude, ref.magnitude, kOwnMagnitude);
        for (int i = 0; i < 5; ++i) {
            // Zero marks an instant that does not occur, such as C2 and C3 of a partial eclipse.
            if (ref.time[i] == 0) continue;
            // m_T0 is a day in TT and the instants are hours from it, while the table is in UT.
            // With a Delta T of 69.2 s, about 0.0008 day comes off, and an instant of 1.5 h adds
            // 0.0625 day.
            const double ut = engine.m_T0 - e.deltaT / 86400.0 + lc.time[i] / 24.0;
            EXPECT_NEAR((ut - ref.time[i]) * 86400.0, 0.0, kOwnContactSec) << "instant " << i;
        }
    }
}

TEST(EclipseSolarSystemTest, LunarCircumstances) {
    UseShippedData();
    CSolarSystem ss;
    for (const RefLunarEclipse& ref : kRefLunarEclipses) {
        SCOPED_TRACE(ref.name);
        // The observer keeps its default place, as the lunar reference rows name none.
        CObserverDoc doc;
        CLunarEclipse engine;
        engine.m_DeltaT = ref.deltaT;
        engine.ComputeElements(doc, ss, ref.listJdTT);
        // A failed ASSERT ends the whole test, so later eclipses are not tried.
        ASSERT_EQ(engine.m_ElementsFitted, 1);
        LunarEclipseCircumstances c;
        engine.Circumstances(doc, c);
        EXPECT_EQ(c.type, ref.type);
        EXPECT_NEAR(c.umbralMagnitude, ref.umbralMagnitude, kOwnMagnitude);
        EXPECT_NEAR(c.penumbralMagnitude, ref.penumbralMagnitude, kOwnMagnitude);
        for (int i = 0; i < 7; ++i) {
            if (ref.time[i] == 0) continue;
            const double ut = engine.m_T0 - ref.deltaT / 86400.0 + c.time[i] / 24.0;
            // The difference is in days, and 86400 turns it into seconds to match the tolerance.
            EXPECT_NEAR((ut - ref.time[i]) * 86400.0, 0.0, kOwnContactSec) << "instant " << i;
        }
    }
}

}  // namespace
