// Window > Cascade: every chart keeps a usable piece of chart, whatever the size of the frame and
// the number of windows; the title bars stay in sight, the active chart stays in front.
#include "ChartTestFixture.h"
#include "CommandIds.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

class WindowArrangementTest : public ChartFixtureTest {};

TEST_F(WindowArrangementTest, CascadedChartsKeepAtLeast400By300PixelsOfChartEach) {
    struct Case {
        QSize frame;
        int charts;
        bool maximiseOne;
    };
    const Case cases[] = {
        {{1280, 960}, 3, false},  // room for one staircase of big windows
        {{1280, 960}, 4, true},   // a maximised window joins the staircase
        {{1000, 760}, 7, false},  // more windows than one staircase holds at that size
        {{640, 480}, 2, false},   // an area smaller than one such window
    };
    Frame()->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.frame.width() << "x" << c.frame.height() << ", " << c.charts << " charts");
        CloseCharts();
        Frame()->resize(c.frame);
        std::vector<CMapChildFrame*> charts;
        for (int i = 0; i < c.charts; ++i) {
            CMapChildFrame* chart = NewChart();
            ASSERT_NE(chart, nullptr);
            charts.push_back(chart);
        }
        if (c.maximiseOne) charts.front()->showMaximized();
        Flush();
        QMdiArea* area = Frame()->MdiArea();
        QMdiSubWindow* active = area->activeSubWindow();
        ASSERT_NE(active, nullptr);

        ASSERT_TRUE(app->Commands().Update(cmd::MWindowCascade));
        ASSERT_TRUE(app->Commands().Dispatch(cmd::MWindowCascade));
        Flush();

        const QRect viewport = area->viewport()->rect();
        const bool roomy = viewport.width() >= 700 && viewport.height() >= 500;
        std::set<std::pair<int, int>> corners;
        for (CMapChildFrame* chart : charts) {
            EXPECT_FALSE(chart->isMaximized());
            const QSize chartSize = chart->View().size();
            EXPECT_GE(chartSize.width(), 400) << chart->windowTitle().toStdString();
            EXPECT_GE(chartSize.height(), 300) << chart->windowTitle().toStdString();
            corners.insert({chart->x(), chart->y()});
            // Where the area has room, the windows stay inside it.
            if (roomy) {
                EXPECT_TRUE(viewport.contains(chart->geometry())) << chart->windowTitle().toStdString();
            }
        }
        // Staggered: each title bar in sight, unless a window starts a new staircase.
        if (roomy && c.charts <= 4) {
            EXPECT_EQ(static_cast<int>(corners.size()), c.charts);
        }
        EXPECT_EQ(area->activeSubWindow(), active);
        EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).last(), active) << "the active chart in front";
    }
}

}  // namespace
