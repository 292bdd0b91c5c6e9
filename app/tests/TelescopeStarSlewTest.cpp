// The object menu's star slew takes the first star under the cursor: its apparent place of date
// from the star layer, and the designation the hit list shows (constellations abbreviated).
#include "ClockHolder.h"
#include "CommandIds.h"
#include "CorvexApp.h"
#include "MapDoc.h"
#include "MapView.h"
#include "ProgramStrings.h"
#include "StarChartFixture.h"
#include "TestAngles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
// The apparent place of 2026 against the J2000 place: precession over 26 years (about 0.36 deg),
// nutation and aberration stay well inside half a degree.
constexpr double kApparentTolDeg = 0.5;

class TelescopeStarSlew : public StarChartTest {};

TEST_F(TelescopeStarSlew, FirstStarUnderTheCursor) {
    AddStringTable(ProgramStringTable());
    WriteSky(m_root, {{84.0, 10.0, 150}, {86.0, 11.0, 450}});
    HoldComputerClock({2026, 3, 1, 22, 0, 0});
    auto app = std::make_unique<CCorvexApp>();
    auto doc = std::make_unique<CMapDoc>();
    auto view = std::make_unique<CMapView>(*app, *doc);
    view->resize(800, 600);
    view->m_Projection.SetCentreRADec(doc->m_Observer, 84.0 * kDeg, 10.0 * kDeg);
    view->m_Projection.m_CentreMode = 1;
    view->m_StarLayer.MagLimit = 600;
    view->RecomputeMap(0, 0);

    double ra = 0, dec = 0;
    std::string name;
    // Nothing under the cursor: no target.
    EXPECT_FALSE(view->TelescopeTarget(cmd::PopupSlewStar, ra, dec, name));

    const CStarCatalog& catalog = doc->m_StarCatalog;
    const auto it = std::find_if(catalog.VisibleStars.begin(), catalog.VisibleStars.end(),
                                 [](const VisibleStar& s) { return s.Magnitude == 150; });
    ASSERT_NE(it, catalog.VisibleStars.end());
    const ProjectedStar& star =
        view->m_StarLayer.ProjectedStars()[static_cast<size_t>(it - catalog.VisibleStars.begin())];
    view->GatherHits(DeviceMetrics{}, star.X, star.Y);
    ASSERT_FALSE(view->m_StarHits.empty());
    ASSERT_TRUE(view->TelescopeTarget(cmd::PopupSlewStar, ra, dec, name));
    EXPECT_EQ(name, view->m_StarHits.front().Designation);
    EXPECT_FALSE(name.empty());
    EXPECT_NEAR(std::remainder(ra / kDeg - 84.0, 360.0) * std::cos(dec), 0.0, kApparentTolDeg);
    EXPECT_NEAR(dec / kDeg, 10.0, kApparentTolDeg);

    view.reset();
    doc.reset();
    app.reset();
    ReleaseComputerClock();
}

}  // namespace
