// The chart's planning commands with the program around them: the target visibility sheet opens on
// the current target list (a new untitled one on a fresh profile) and hands its new time to the
// chart; the darkness table's Set time sets the clock.
#include "ChartNavigationFixture.h"
#include "CommandIds.h"
#include "DarkTimeDlg.h"
#include "TargetListCommands.h"
#include "TargetVisibilitySheet.h"
#include "TheoryTestSupport.h"

#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include <array>

namespace {

// On a fresh profile no list was ever saved: Planning > Target Visibility opens on the current
// list as every reader of it finds it, a new empty "Untitled" one, and shows the night (sunset,
// twilight, darkness, sunrise and the night chart) without a word of complaint.
TEST_F(ChartNavigationTest, TargetVisibilityOnAFreshProfileShowsTheNight) {
    theorytest::UseShippedData();  // the Sun's and the Moon's theories
    Chart(true);
    ASSERT_FALSE(app->TargetList.HasPath());
    QMenuBar* bar = Frame()->menuBar();
    QAction* planning = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == "&Planning") planning = a;
    ASSERT_NE(planning, nullptr);
    WhenPopup([](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text().section('\t', 0, 0) == "Target &Visibility...")
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
    });
    bool opened = false;
    QString title, sunset, sunrise;
    int rows = -1;
    WhenModalOf<CTargetVisibilitySheet>([&](CTargetVisibilitySheet* sheet) {
        opened = true;
        title = sheet->windowTitle();
        rows = sheet->BestPage()->List()->topLevelItemCount();
        sunset = sheet->BestPage()->findChild<QLabel*>("ctl720")->text();
        sunrise = sheet->BestPage()->findChild<QLabel*>("ctl723")->text();
        EXPECT_TRUE(sheet->BestPage()->Chart()->isVisible());
        QTest::mouseClick(sheet->CloseButton(), Qt::LeftButton);
    });
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(planning).center());
    ASSERT_TRUE(
        WaitFor([&] { return (opened || messages.Count() > 0) && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : std::string());
    ASSERT_TRUE(opened);
    EXPECT_EQ(title, "Target Visibility - Untitled.tgl");
    EXPECT_EQ(rows, 0);
    // 15 March 2024 at the fixture's place: the Sun sets and rises.
    EXPECT_TRUE(QRegularExpression("^Sunset: \\d\\d:\\d\\d$").match(sunset).hasMatch())
        << sunset.toStdString();
    EXPECT_TRUE(QRegularExpression("^Sunrise: \\d\\d:\\d\\d$").match(sunrise).hasMatch())
        << sunrise.toStdString();
    EXPECT_TRUE(app->TargetList.HasList());
    EXPECT_EQ(app->TargetList.GetTitle(), "Untitled");
}

TEST_F(ChartNavigationTest, TargetVisibilitySetsTheChosenTime) {
    CMapView& view = Chart();
    CObserverDoc& observer = view.GetDocument().m_Observer;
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
        EXPECT_EQ(sheet->BestPage()->Button(633)->text(), "Un&mark");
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
