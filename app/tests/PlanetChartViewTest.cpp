// The planet layer in a chart window: the chart's compute sequence fills it, its hit test answers
// the chart's tooltips, and the chart's command 32854 opens its sheet and redraws after OK.
#include "ClockHolder.h"
#include "CommandIds.h"
#include "ConstellationQtSupport.h"
#include "CorvexApp.h"
#include "DeviceMetrics.h"
#include "MapDoc.h"
#include "MapView.h"
#include "PlanetSheet.h"
#include "ProgramStrings.h"

#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

class PlanetChartView : public ConstellationQtTest {
protected:
    void SetUp() override {
        ConstellationQtTest::SetUp();
        AddStringTable(ProgramStringTable());
        HoldComputerClock({2026, 3, 1, 22, 0, 0});
        app = std::make_unique<CCorvexApp>();
        app->SetInitialView(1, 1.0, 0.3, 30.0);
        doc = std::make_unique<CMapDoc>();
        view = std::make_unique<CMapView>(*app, *doc);
        view->resize(800, 600);
        view->RecomputeMap(0, 0);
    }
    void TearDown() override {
        view.reset();
        doc.reset();
        app.reset();
        ReleaseComputerClock();
        ConstellationQtTest::TearDown();
    }

    std::unique_ptr<CCorvexApp> app;
    std::unique_ptr<CMapDoc> doc;
    std::unique_ptr<CMapView> view;
};

TEST_F(PlanetChartView, ComputedHitAndConfigured) {
    // A chart centred on the Moon (its series are built in): the layer holds it where the solar
    // system placed it.
    const BodyEphemeris& moon = doc->m_SolarSystem.GetBody(kBodyMoon);
    view->m_Projection.SetCentreRADec(doc->m_Observer, moon.topoRa, moon.topoDec);
    view->m_Projection.m_CentreMode = 1;
    doc->FieldValid = doc->PositionsValid = 0;
    view->RecomputeMap(0, 0);
    const PlanetBodyEntry& entry = view->m_PlanetLayer.State().bodies[kBodyMoon];
    ASSERT_EQ(entry.visible, 1);
    EXPECT_EQ(entry.magnitude, moon.magnitude);
    int distance = -1;
    EXPECT_EQ(view->m_PlanetLayer.HitTest(DeviceMetrics{}, entry.screenX + 2, entry.screenY, distance),
              kBodyMoon);
    EXPECT_EQ(distance, 2);

    const auto* handler = view->FindHandler(cmd::TObjectPlanet);
    ASSERT_NE(handler, nullptr);
    WhenModalOf<CPlanetSheet>([](CPlanetSheet* sheet) {
        sheet->Tabs()->setCurrentIndex(0);
        sheet->PlanetPage()->findChild<QRadioButton*>("radio235")->setChecked(true);
        sheet->accept();
    });
    (*handler)(cmd::TObjectPlanet);
    EXPECT_EQ(view->m_PlanetLayer.PlanetAbbrev, 2);
}

}  // namespace
