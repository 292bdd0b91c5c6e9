// The chart's planning commands with the program around them: the target visibility sheet needs a
// target list and hands its new time to the chart; the darkness table's Set time sets the clock.
#include "ChartNavigationFixture.h"
#include "CommandIds.h"
#include "DarkTimeDlg.h"
#include "TargetListCommands.h"
#include "TargetVisibilitySheet.h"
#include "TheoryTestSupport.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <array>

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

TEST_F(ChartNavigationTest, MarkingATargetAsksForTheDateAndChangesTheList) {
    theorytest::UseShippedData();  // the planets' theories
    WriteProfileInt("ObsPlan", "AltBestFilter", 0);
    Chart();
    ASSERT_TRUE(app->TargetList.New());
    ASSERT_TRUE(app->TargetList.Add("Jupiter", 100, false, false));
    QDate offered;
    WhenModalOf<CTargetVisibilitySheet>([&](CTargetVisibilitySheet* sheet) {
        QTreeWidget* list = sheet->BestPage()->List();
        ASSERT_EQ(list->topLevelItemCount(), 1);
        list->setCurrentItem(list->topLevelItem(0));
        WhenModalOf<CMarkObservedDlg>([&](CMarkObservedDlg* dlg) {
            offered = dlg->DateEdit()->date();
            dlg->DateEdit()->setDate(QDate(2024, 3, 14));
            dlg->accept();
        });
        sheet->BestPage()->Button(633)->click();
        EXPECT_EQ(sheet->BestPage()->Button(633)->text(), "Unmark");
        QTest::mouseClick(sheet->CloseButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MPlanningTargetVisibility));
    EXPECT_EQ(offered, QDate(2024, 3, 15));  // the chart's date
    std::string name;
    int type = 0, day = 0, month = 0, year = 0;
    bool observed = false;
    ASSERT_TRUE(app->TargetList.GetFirst(name, type, observed, day, month, year));
    EXPECT_TRUE(observed);
    EXPECT_EQ((std::array<int, 3>{year, month, day}), (std::array<int, 3>{2024, 3, 14}));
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
