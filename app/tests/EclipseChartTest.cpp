// The chart's eclipse operations in the running program: the chart set to the lunar eclipse of
// 2022 November 8 (centred on the Moon, 2.5 degrees, the Earth's shadow on and the Moon in the
// umbra), the local circumstances of the solar eclipse of 2024 April 8, and its world map with
// the eclipse's curves. With CORVEX_ECLIPSE_PICTURES set to a folder, each window is also saved
// there as a PNG picture.
#include "AppFixture.h"
#include "EclipseList.h"
#include "HtmlBrowserWnd.h"
#include "InfoLocalCircumstancesDlg.h"
#include "MapChildFrame.h"
#include "MapDoc.h"
#include "MapView.h"
#include "QtTestWaits.h"
#include "TestEnvironment.h"
#include "WorldChildFrame.h"
#include "WorldDoc.h"
#include "WorldView.h"

#include <QPixmap>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

void Picture(QWidget* window, const char* name) {
    const char* folder = std::getenv("CORVEX_ECLIPSE_PICTURES");
    if (folder) window->grab().save(QString::fromUtf8(folder) + "/" + name);
}

class EclipseChartTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        LinkShippedData();
        ASSERT_TRUE(Start());
        StartupComplete = 1;
        Frame()->MdiArea()->closeAllSubWindows();
        Flush();
    }

    CMapView* SettledChart() {
        app->NewChart(0, 0.7853981633974483, 3.141592653589793, 45.0);
        auto* chart = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
        if (!chart) return nullptr;
        chart->showNormal();
        chart->resize(900, 700);
        CMapView* view = &chart->View();
        return WaitFor([view] { return view->IsChartCurrent(); }) ? view : nullptr;
    }
};

TEST_F(EclipseChartTest, LunarEclipseOnTheChart) {
    CMapView* view = SettledChart();
    ASSERT_NE(view, nullptr);
    view->SetChartToLunarEclipse(2022, 11, 8, 10, 58);
    ASSERT_TRUE(WaitFor([view] { return view->IsChartCurrent(); }));
    EXPECT_EQ(view->m_EarthShadowLayer.On, 1);
    EXPECT_DOUBLE_EQ(view->m_Projection.m_Field, 2.5);
    const CEarthShadow& shadow = view->GetDocument().m_EarthShadow;
    ASSERT_TRUE(shadow.HasShadow());
    // The chart is centred on the Moon: at greatest eclipse of a total eclipse it lies in the umbra.
    const CEarthShadowLayer& layer = view->m_EarthShadowLayer;
    const double fromCentre =
        std::hypot(layer.X - view->m_Projection.m_CentreX, layer.Y - view->m_Projection.m_CentreY);
    EXPECT_LT(fromCentre, layer.UmbraRadius);
    EXPECT_GT(layer.PenumbraRadius, layer.UmbraRadius);
    EXPECT_GT(layer.UmbraRadius, 50);
    Picture(view->window(), "lunar-eclipse-2022-11-08.png");
}

TEST_F(EclipseChartTest, SolarReportAndWorldMap) {
    CMapView* view = SettledChart();
    ASSERT_NE(view, nullptr);
    // The chart's observer in Dallas, where the eclipse of 2024 April 8 was total.
    view->GetDocument().m_Observer.SetLatitude(32.7767);
    view->GetDocument().m_Observer.SetLongitude(96.797);
    view->GetDocument().m_Observer.SetTimeDifference(-300);  // five hours behind UT
    std::string title;
    bool total = false;
    WhenModalOf<CInfoLocalCircumstancesDlg>([&](CInfoLocalCircumstancesDlg* report) {
        title = report->Title();
        total = report->Record().total;
        report->resize(640, 720);
        // The page is in the window once its document holds the heading.
        EXPECT_TRUE(
            WaitFor([report] { return report->Browser().toPlainText().contains("Maximum eclipse"); }));
        Flush();
        Picture(report, "solar-report-2024-04-08.png");
        report->accept();
    });
    view->ShowSolarEclipseCircumstances(2024, 4, 8, 18, 17, 'T');
    EXPECT_EQ(title, "Total solar eclipse --- 2024 Apr 08");
    EXPECT_TRUE(total);

    view->ShowEclipseWorldMap(2024, 4, 8, 18, 17, 'T');
    auto* map = qobject_cast<CWorldChildFrame*>(Frame()->ActiveChild());
    ASSERT_NE(map, nullptr);
    map->showNormal();
    map->resize(900, 700);
    CWorldView& world = map->View();
    ASSERT_TRUE(WaitFor([&world] { return world.IsPictureCurrent() && world.width() > 500; }));
    EXPECT_GT(world.GetDocument().m_Curves.m_Points.size(), 100u);
    Picture(map, "world-map-2024-04-08.png");
}

}  // namespace
