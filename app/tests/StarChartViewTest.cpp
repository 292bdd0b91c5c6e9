// The stars in a chart window: the chart's compute, draw and hit sequences reach the star
// catalogue and layer, and the +-0.50 magnitude-limit commands collect what becomes visible.
#include "ClockHolder.h"
#include "CommandIds.h"
#include "CorvexApp.h"
#include "MapDoc.h"
#include "MapView.h"
#include "ProgramStrings.h"
#include "StarChartFixture.h"
#include "TestAngles.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Builds an application, a document and an 800 by 600 chart view directly, over a synthetic sky
// written to the scratch data root. SetUp computes the map once, so each test starts with stars
// already collected and projected at limit 600. The tests then read two lists that must stay
// parallel: the document's visible stars and the star layer's projected ones, where one index
// means the same star. Magnitudes and limits are integers, 100 times the magnitude.
class StarChartView : public StarChartTest {
protected:
    void SetUp() override {
        StarChartTest::SetUp();
        AddStringTable(ProgramStringTable());
        // 400 stars within 3 degrees of (84, +10) from 4.00 to 7.99, and a bright one at the centre.
        std::mt19937 rng(5);
        // The seed fixes the generator's sequence, but the standard leaves the distribution's
        // algorithm to the library, so exact positions can differ between platforms and the tests
        // should not rely on them.
        std::uniform_real_distribution<double> offset(-3.0, 3.0);
        std::vector<SkyStar> stars;
        // The field stars start at 400, so 150 belongs to this star alone and can serve as its key
        // in a search.
        stars.push_back({84.0, 10.0, 150});
        for (int i = 0; i < 400; ++i)
            stars.push_back({84.0 + offset(rng), 10.0 + offset(rng), 400 + i});
        WriteSky(m_root, stars);
        HoldComputerClock({2026, 3, 1, 22, 0, 0});
        app = std::make_unique<CCorvexApp>();
        app->SetInitialView(1, 84.0 * kDeg, 10.0 * kDeg, 2.0);
        doc = std::make_unique<CMapDoc>();
        view = std::make_unique<CMapView>(*app, *doc);
        view->resize(800, 600);
        view->m_Projection.SetCentreRADec(doc->m_Observer, 84.0 * kDeg, 10.0 * kDeg);
        view->m_Projection.m_CentreMode = 1;
        view->m_StarLayer.MagLimit = 600;
        view->RecomputeMap(0, 0);
    }
    void TearDown() override {
        // The view was built on references to the application and the document, so it goes before
        // both.
        view.reset();
        doc.reset();
        app.reset();
        ReleaseComputerClock();
        StarChartTest::TearDown();
    }

    void Run(int id) {
        const auto* handler = view->FindHandler(id);
        // A fatal assertion leaves only this helper: the null handler is not called, but the
        // calling test carries on.
        ASSERT_NE(handler, nullptr) << id;
        (*handler)(id);
    }

    std::unique_ptr<CCorvexApp> app;
    std::unique_ptr<CMapDoc> doc;
    std::unique_ptr<CMapView> view;
};

TEST_F(StarChartView, ComputedDrawnAndHit) {
    const CStarCatalog& catalog = doc->m_StarCatalog;
    // At limit 600 at most 202 stars qualify: the bright one and the field stars 400 to 600.
    ASSERT_GT(catalog.VisibleStars.size(), 100u);
    EXPECT_EQ(catalog.CollectedLimit, 600);
    EXPECT_EQ(view->m_StarLayer.ProjectedStars().size(), catalog.VisibleStars.size());
    for (const VisibleStar& s : catalog.VisibleStars)
        EXPECT_LE(s.Magnitude, 600);

    QImage image(800, 600, QImage::Format_RGB32);
    view->RenderToImage(image);
    const auto it = std::find_if(catalog.VisibleStars.begin(), catalog.VisibleStars.end(),
                                 [](const VisibleStar& s) { return s.Magnitude == 150; });
    ASSERT_NE(it, catalog.VisibleStars.end());
    const int index = static_cast<int>(it - catalog.VisibleStars.begin());
    const ProjectedStar& bright = view->m_StarLayer.ProjectedStars()[static_cast<size_t>(index)];
    EXPECT_NE(image.pixel(bright.X, bright.Y), view->BackgroundColour(kColourModeNormal).rgb());

    DeviceMetrics dc;
    const std::vector<HitCandidate> hits = view->GatherHits(dc, bright.X, bright.Y);
    EXPECT_FALSE(hits.empty());
    ASSERT_FALSE(view->m_StarHits.empty());
    // The hit's Id is the star's index in the visible list, and pointing at its exact pixel gives
    // distance 0.
    EXPECT_EQ(view->m_StarHits.front().Id, index);
    EXPECT_EQ(view->m_StarHits.front().Distance, 0);
    EXPECT_EQ(view->m_StarHits.front().Magnitude, 150);
}

TEST_F(StarChartView, MagnitudeLimitCommands) {
    const size_t at600 = doc->m_StarCatalog.VisibleStars.size();
    Run(cmd::TMagLimitRaise);
    EXPECT_EQ(view->m_StarLayer.MagLimit, 650);
    EXPECT_EQ(doc->m_StarCatalog.CollectedLimit, 650);
    EXPECT_GT(doc->m_StarCatalog.VisibleStars.size(), at600);
    EXPECT_EQ(view->m_StarLayer.ProjectedStars().size(), doc->m_StarCatalog.VisibleStars.size());
    // Two steps down from 650 pass 600 and end at 550.
    Run(cmd::TMagLimitLower);
    Run(cmd::TMagLimitLower);
    EXPECT_EQ(view->m_StarLayer.MagLimit, 550);
    EXPECT_EQ(doc->m_StarCatalog.CollectedLimit, 650);  // lowering collects nothing
    // Not while the positions are stale or a reset is pending.
    doc->ResetPending = 1;
    Run(cmd::TMagLimitRaise);
    EXPECT_EQ(view->m_StarLayer.MagLimit, 550);
    // Cleared first, so that the stale positions alone must block the next command.
    doc->ResetPending = 0;
    doc->PositionsValid = 0;
    Run(cmd::TMagLimitLower);
    EXPECT_EQ(view->m_StarLayer.MagLimit, 550);
}

}  // namespace
