// The Jupiter satellite search on the chart's satellite theory against astronomy-engine's
// (JupiterEventReference.inc, made by data/events/make_jupiter_reference.mjs with the same disc,
// shadow and light-time geometry): a month around the opposition of 2024 December 7.
#include <gtest/gtest.h>

#include "InfoTestSupport.h"
#include "JupiterEvents.h"
#include "SolarSystem.h"

#include <algorithm>
#include <cmath>

using namespace infotest;

namespace {

struct JupiterReferenceEvent {
    int satellite, type;
    double jd, X, Y, speed;
    int grazing;
};
struct JupiterNearMiss {
    int satellite, view;
    double jd;
};
#include "JupiterEventReference.inc"

constexpr double kSecond = 1.0 / 86400;

TEST(JupiterReference, SameEventsAsAnotherSatelliteTheory) {
    UseShippedData();
    CObserverDoc observer;
    CSolarSystem solarSystem;
    CSolarSystemJupiterSource source(solarSystem, observer);

    // How far apart the two theories put each satellite (Earth view, radii), at the reference's
    // events. The X axes may point opposite ways; the sense that fits is taken.
    double apart[4] = {0, 0, 0, 0}, apartFlipped[4] = {0, 0, 0, 0};
    for (const JupiterReferenceEvent& e : kJupiterReference) {
        solarSystem.ComputeJupiterMoons(observer, e.jd);
        const double x = solarSystem.m_Jupiter.X[e.satellite], y = solarSystem.m_Jupiter.Y[e.satellite];
        apart[e.satellite] = std::max(apart[e.satellite], std::hypot(x - e.X, y - e.Y));
        apartFlipped[e.satellite] = std::max(apartFlipped[e.satellite], std::hypot(x + e.X, y - e.Y));
    }
    double worst[4];
    for (int i = 0; i < 4; ++i) {
        worst[i] = std::min(apart[i], apartFlipped[i]);
        RecordProperty(("apart" + std::to_string(i)).c_str(), std::to_string(worst[i]));
        EXPECT_LT(worst[i], 0.05) << "satellite " << i;  // the theories agree to some 3,500 km
    }

    CJupiterEventSearch search;
    search.SearchSatellites(kJupiterReferenceStart, kJupiterReferenceDays, source, nullptr);
    std::vector<bool> used(search.Events.size(), false);
    double worstSeconds = 0;
    for (const JupiterReferenceEvent& e : kJupiterReference) {
        if (e.grazing) continue;
        // Each contact: the theories' difference over the satellite's radial speed at the limb,
        // and the search's 30-second bisection.
        const double tolerance = worst[e.satellite] / e.speed + 30 * kSecond;
        int best = -1;
        for (size_t k = 0; k < search.Events.size(); ++k) {
            const JupiterEvent& j = search.Events[k];
            if (used[k] || j.satellite != e.satellite || j.type != e.type) continue;
            if (best < 0 || std::fabs(j.JD - e.jd) < std::fabs(search.Events[best].JD - e.jd))
                best = static_cast<int>(k);
        }
        ASSERT_GE(best, 0) << "satellite " << e.satellite << " type " << e.type << " at " << e.jd;
        used[best] = true;
        const double dt = std::fabs(search.Events[best].JD - e.jd);
        worstSeconds = std::max(worstSeconds, dt / kSecond);
        EXPECT_LT(dt, tolerance) << "satellite " << e.satellite << " type " << e.type << " at " << e.jd;
    }
    RecordProperty("worstSeconds", std::to_string(worstSeconds));
    // Nothing extra, but for contacts the reference found grazing or just missed.
    for (size_t k = 0; k < search.Events.size(); ++k) {
        if (used[k]) continue;
        const JupiterEvent& j = search.Events[k];
        bool excused = false;
        for (const JupiterReferenceEvent& e : kJupiterReference)
            excused = excused || (e.grazing && e.satellite == j.satellite && std::fabs(e.jd - j.JD) < 0.25);
        for (const JupiterNearMiss& m : kJupiterNearMisses)
            excused = excused || (m.satellite == j.satellite && std::fabs(m.jd - j.JD) < 0.25);
        EXPECT_TRUE(excused) << "extra: satellite " << j.satellite << " type " << j.type << " at " << j.JD;
    }
}

}  // namespace
