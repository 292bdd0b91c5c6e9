// The chart's planning commands with the program around them: the target visibility sheet needs a
// target list and hands its new time to the chart; the darkness table's Set time sets the clock.
#include "ChartNavigationFixture.h"
#include "CommandIds.h"
#include "DarkTimeDlg.h"
#include "TargetVisibilitySheet.h"
#include "TheoryTestSupport.h"

#include <QPushButton>
#include <QTest>

namespace {

TEST_F(ChartNavigationTest, TargetVisibilityNeedsAListAndSetsTheChosenTime) {
    CMapView& view = Chart();
    CObserverDoc& observer = view.GetDocument().m_Observer;
    // Without a list file: an error box, and no sheet (a modal sheet would wait here).
    ASSERT_FALSE(app->TargetList.HasPath());
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MPlanningTargetVisibility));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Texts()[0].find("No target list"), std::string::npos);

    ASSERT_TRUE(app->TargetList.New());
    ASSERT_TRUE(app->TargetList.HasPath());
    messages.Clear();
    bool opened = false;
    WhenModalOf<CTargetVisibilitySheet>([&](CTargetVisibilitySheet* sheet) {
        opened = true;
        EXPECT_TRUE(sheet->windowTitle().startsWith("Target Visibility - Untitled"));
        sheet->CurrentPage()->ApplyOptions(sheet->CurrentPage()->Filters(), 1, 30, 0);
        QTest::mouseClick(sheet->GoToButton(), Qt::LeftButton);  // nothing focused: just closes
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MPlanningTargetVisibility));
    EXPECT_TRUE(opened);
    EXPECT_EQ(messages.Count(), 0u);
    int second, minute, hour, day, month, year;
    observer.GetLocalTime(second, minute, hour, day, month, year);
    EXPECT_EQ(hour, 1);
    EXPECT_EQ(minute, 30);
    EXPECT_EQ(day, 16);  // the morning after the chart's evening of 15 March
}

TEST_F(ChartNavigationTest, DarknessTableSetsTheClockToTheStartOfDarkness) {
    theorytest::UseShippedData();  // the Sun's theory for the twilights
    CMapView& view = Chart();
    CObserverDoc& observer = view.GetDocument().m_Observer;
    double chosen = 0;
    WhenModalOf<CDarkTimeDlg>([&](CDarkTimeDlg* dlg) {
        ASSERT_EQ(dlg->Rows().size(), 1u);
        EXPECT_EQ(dlg->Rows()[0].day, 15);
        dlg->OnLineLink(0);
        if (dlg->Rows()[0].darkStartJD < 0) {
            dlg->reject();
            return;
        }
        chosen = dlg->Rows()[0].darkStartJD;
        dlg->Button(IDC_DARK_SET_TIME)->click();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MPlanningDarkness));
    ASSERT_GT(chosen, 0);
    EXPECT_NEAR(observer.JulianDate(), chosen, 1.0 / 86400);
}

}  // namespace
