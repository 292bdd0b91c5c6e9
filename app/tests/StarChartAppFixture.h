// A started application whose data folder holds a small synthetic star field, a fixed computer
// clock and a chart window centred on the field: the object menu's and the view commands' tests
// click on real stars.
#pragma once

#include "ChartCoreStrings.h"
#include "ChartTestFixture.h"
#include "ClockHolder.h"
#include "ObserverDoc.h"
#include "StarChartFixture.h"
#include "StarTestSupport.h"

#include <QPoint>

#include <algorithm>

class StarChartAppTest : public ChartFixtureTest {
protected:
    static constexpr double kDeg = 3.14159265358979323846 / 180;

    void SetUp() override {
        SetComputerClock([this] { return UtcMomentOf(computerClock); });
        ChartFixtureTest::SetUp();
        AddStringTable(ChartCoreStringTable());
        FreeAllStarTables();
        // A bright star at the centre of the field and two fainter ones near it, then a few more.
        WriteSky(
            dataRoot,
            {{84.0, 10.0, 150}, {84.4, 10.3, 320}, {83.7, 9.8, 350}, {85.0, 11.0, 420}, {83.2, 9.1, 480}});
    }
    void TearDown() override {
        ChartFixtureTest::TearDown();
        FreeAllStarTables();
        ReleaseComputerClock();
    }

    // A settled chart about the field (RA/Dec fixed, 3 degrees from the centre to the top).
    CMapView* StarChart() {
        app->NewChart(1, 84.0 * kDeg, 10.0 * kDeg, 3.0);
        auto* chart = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
        return chart && Settle(chart->View()) ? &chart->View() : nullptr;
    }

    // The pixel of the visible star of that magnitude (x 100), and its index in the star lists;
    // (-1, -1) when it is not shown.
    static QPoint StarPixel(const CMapView& view, int magnitude, int* index = nullptr) {
        const auto& stars = view.GetDocument().m_StarCatalog.VisibleStars;
        const auto it = std::find_if(stars.begin(), stars.end(),
                                     [magnitude](const VisibleStar& s) { return s.Magnitude == magnitude; });
        if (it == stars.end()) return {-1, -1};
        const size_t i = static_cast<size_t>(it - stars.begin());
        if (index) *index = static_cast<int>(i);
        const ProjectedStar& p = view.m_StarLayer.ProjectedStars()[i];
        return {p.X, p.Y};
    }

    ClockDateTime computerClock{2026, 3, 1, 22, 0, 0};  // UTC, the zone of the profile's observer
};
