// A started application with charts at a fixed local time, for the navigation and chart-dialog
// tests: zoom rectangles open no confirmation, the go-to dialog's run-wide choices start afresh,
// and the view's steps can be recorded.
#pragma once

#include "ChartTestFixture.h"
#include "ClockHolder.h"
#include "LevelDefinition.h"
#include "ObserverDoc.h"
#include "TestAngles.h"

#include <QAction>

#include <numbers>
#include <string>
#include <vector>

inline constexpr double kHourAngle = kPi / 12;
inline constexpr double kArcsecPerRad = 206264.80624709636;
// Fields are set, not computed: only rounding.
inline constexpr double kFieldTolerance = 1e-12;
inline constexpr double kRoundoff = 1e-9;
// A centre that goes through the alt-azimuth form on recomputation carries the round trip of the
// refraction formula and its inverse (Bennett's and Saemundsson's, a few arcseconds apart at 30
// degrees), and a pixel's truncation.
inline constexpr double kCentreTolerance = 5.0 / kArcsecPerRad;
// A distance is measured between two pixels' truncated positions and rounded to an arcsecond.
inline constexpr double kMeasureTolerance = 2.0;
inline constexpr double kLookTolerance = 0.1;

class ChartNavigationTest : public ChartFixtureTest {
protected:
    void SetUp() override {
        HoldComputerClock({2024, 3, 15, 22, 0, 0});
        ChartFixtureTest::SetUp();
        app->ConfirmZoom = 0;
        savedNewMap = NewMap;
        NewMap = 0;
        CChartNavigator::GoToEpochText = "J2000.0";
    }
    void TearDown() override {
        NewMap = savedNewMap;
        ChartFixtureTest::TearDown();
        ReleaseComputerClock();
    }

    // A new chart (altitude 45, azimuth 180, field 45, level 1) at the fixed time; with painted,
    // settled.
    CMapView& Chart(bool painted = false) {
        CMapChildFrame* chart = NewChart();
        EXPECT_NE(chart, nullptr);
        CMapView& view = chart->View();
        if (painted) {
            EXPECT_TRUE(Settle(view));
        }
        return view;
    }

    void Record(CMapView& view) {
        steps.clear();
        view.SetStepHook([this](const char* step) {
            steps.emplace_back(step);
            return true;
        });
    }
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& s : steps)
            if (s.rfind(prefix, 0) == 0) out.push_back(s);
        return out;
    }

    // Whether a command shows checked (its update handler runs first).
    bool IsChecked(int id) {
        app->Commands().Update(id);
        return app->Commands().Action(id)->isChecked();
    }

    std::vector<std::string> steps;
    int savedNewMap = 0;
};
