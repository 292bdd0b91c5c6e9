// The chart's dialogs, offscreen, answered while they run: the view-map dialog and GoToPosition
// (in this chart and in a new window), the View Levels sheet, the level range and miscellaneous
// items dialogs, and the lighting dialog.
#include "AstroHelpers.h"
#include "ChartNavigationFixture.h"
#include "CommandIds.h"
#include "LevelRangeDlg.h"
#include "UpDown.h"
#include "Utility.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

namespace {

// Drives modal dialogs without a user. A test hands WhenModal a callback, then dispatches the
// command, or calls exec, that opens the dialog. The callback runs while that call is still
// blocked, finds widgets by object name, fills them and ends with accept or reject. The callback
// must therefore be registered before the dialog opens. Once the call returns, the test compares
// the view, the frame's level table and the recorded messages with what was entered.
template <class T>
T* Control(QWidget* dialog, const char* name) {
    T* control = dialog->findChild<T*>(name);
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. A missing widget
    // is reported by name and null goes back, so callers that dereference the result directly rely
    // on the name being right.
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// setText bypasses any validator on the edit, so out-of-range text reaches the dialog's own check
// on accept.
void SetText(QWidget* dialog, const char* name, const char* text) {
    if (QLineEdit* edit = Control<QLineEdit>(dialog, name)) edit->setText(text);
}

// A missing edit yields an empty string, so the caller's comparison fails instead of crashing.
QString Text(QWidget* dialog, const char* name) {
    QLineEdit* edit = Control<QLineEdit>(dialog, name);
    return edit ? edit->text() : QString();
}

// ---- The view-map dialog ----

TEST_F(ChartNavigationTest, TheViewMapDialogGoesToATypedPosition) {
    CMapView& view = Chart();
    CObserverDoc& observer = view.GetDocument().m_Observer;
    // A copy, not a reference, so it still holds the old position after the view moves.
    const CMapProjection before = view.m_Projection;

    // Cancel changes nothing.
    WhenModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TViewField));
    EXPECT_EQ(view.m_Projection.m_RA, before.m_RA);
    EXPECT_TRUE(view.m_ViewHistory.IsEmpty());

    // A refused accept leaves the dialog running, so one callback can make two bad attempts and
    // then a good one. Each refusal adds one message, checked in order below.
    WhenModal([&](QWidget* dialog) {
        // Filled from the chart: the full height, the equinox of date, the kept epoch.
        EXPECT_EQ(Text(dialog, "edit217"), "90");
        EXPECT_TRUE(Control<QRadioButton>(dialog, "radio496")->isChecked());
        EXPECT_EQ(Text(dialog, "edit218"), "J2000.0");
        EXPECT_FALSE(Control<QCheckBox>(dialog, "check401")->isChecked());
        // An epoch without its letter is refused, and the dialog stays.
        Control<QRadioButton>(dialog, "radio497")->setChecked(true);
        SetText(dialog, "edit218", "1950");
        static_cast<QDialog*>(dialog)->accept();
        EXPECT_TRUE(dialog->isVisible());
        // So is a field below 0.001 degree.
        SetText(dialog, "edit218", "J2000.0");
        // The epoch is made valid again first, so the field size is the only thing left to refuse.
        SetText(dialog, "edit217", "0.0005");
        static_cast<QDialog*>(dialog)->accept();
        EXPECT_TRUE(dialog->isVisible());
        // 5h 35m 17s, -5 23' 28" (J2000.0), 10 degrees high.
        const char* fields[6][2] = {{"edit210", "5"}, {"edit211", "35"}, {"edit212", "17"},
                                    {"edit213", "5"}, {"edit214", "23"}, {"edit215", "28"}};
        for (const auto& f : fields)
            SetText(dialog, f[0], f[1]);
        CUpDown* hemisphere = Control<CUpDown>(dialog, "spin390");
        // The degrees are typed without a sign. The hemisphere spin supplies it, which is why the
        // expected declination below is negative.
        hemisphere->Step(+1);
        EXPECT_EQ(Text(dialog, "edit216"), "South");
        SetText(dialog, "edit217", "10");
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TViewField));
    const std::vector<std::string> texts = messages.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Please enter a Julian or Besselian epoch\nsuch as J2000.0 or B1950.0");
    EXPECT_EQ(texts[1], "Please enter a number between 0.001 and 200.");

    // 5h 35m 17s is 5.58806 hours and 5 deg 23' 28" is 5.39111 degrees; the constants convert both
    // to the angle unit the projection uses.
    double ra = (5 + 35 / 60.0 + 17 / 3600.0) * kHourAngle;
    double dec = -(5 + 23 / 60.0 + 28 / 3600.0) * kDeg;
    // The chart keeps its centre in the equinox of date, so the expected J2000 position is
    // precessed in place before the two are compared.
    PrecessRADec(observer, ra, dec, -1);  // J2000 to the equinox of date
    EXPECT_NEAR(AngularDistance(view.m_Projection.m_RA, view.m_Projection.m_Dec, ra, dec), 0.0,
                kCentreTolerance);
    // The dialog takes the full height and the projection stores half of it: 10 typed becomes 5.0.
    EXPECT_DOUBLE_EQ(view.m_Projection.m_Field, 5.0);
    EXPECT_EQ(view.CurrentLevel, 3);
    // One entry for the one successful move; the cancelled run and the two refusals added none.
    EXPECT_EQ(view.m_ViewHistory.GetCount(), 1);
    EXPECT_EQ(CChartNavigator::GoToEpochText, "J2000.0");
    EXPECT_EQ(NewMap, 0);
}

TEST_F(ChartNavigationTest, TheNewWindowChoiceOpensACopyAndLeavesThisChart) {
    CMapView& view = Chart();
    const CMapProjection before = view.m_Projection;
    const std::string title = view.GetDocument().GetTitle();
    NewMap = 1;
    const double ra = 2.0, dec = 0.6;
    // A rubber band without confirmation goes to the new window too.
    view.GoToPosition(ra, dec, 2.5, false);
    // ASSERT, because the lines below dereference the new window.
    ASSERT_EQ(ChildCount(), 2);
    auto* copy = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
    ASSERT_NE(copy, nullptr);
    CMapView& other = copy->View();
    // If both were the same view, the checks that this chart stayed put would mean nothing.
    ASSERT_NE(&other, &view);
    EXPECT_NEAR(AngularDistance(other.m_Projection.m_RA, other.m_Projection.m_Dec, ra, dec), 0.0,
                kCentreTolerance);
    // GoToPosition takes the half height directly, so 2.5 arrives unhalved, unlike the number
    // typed in the dialog.
    EXPECT_DOUBLE_EQ(other.m_Projection.m_Field, 2.5);
    EXPECT_EQ(other.CurrentLevel, 4);
    // The copy passes through a temporary file but must not keep that file's path as its own.
    EXPECT_TRUE(other.GetDocument().GetPathName().empty());
    EXPECT_NE(other.GetDocument().GetTitle(), title);
    // This chart is as it was, and the temporary copy is gone.
    EXPECT_EQ(view.m_Projection.m_RA, before.m_RA);
    EXPECT_EQ(view.m_Projection.m_Field, before.m_Field);
    EXPECT_TRUE(view.m_ViewHistory.IsEmpty());
    EXPECT_EQ(app->MapFileTempCopy, 0);
    EXPECT_FALSE(std::filesystem::exists(app->MapFileTempPath));
    EXPECT_TRUE(messages.Texts().empty());
}

// ---- The View Levels sheet ----

TEST_F(ChartNavigationTest, TheViewLevelsSheetEditsTheTenLevels) {
    const LevelTable before = Frame()->Levels;
    // Cancel after editing: nothing changes, nothing is to be written.
    WhenModal([](QWidget* sheet) {
        // Pages are numbered from 1 and the table from 0, so LevelPage3 edits Levels[2]. The edits
        // are looked up inside a page because the same names recur on the other pages.
        QWidget* page = Control<QWidget>(sheet, "LevelPage3");
        SetText(page, "edit402", "20");
        static_cast<QDialog*>(sheet)->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefLevels));
    EXPECT_EQ(Frame()->Levels[2].Field, before[2].Field);
    EXPECT_FALSE(Frame()->LevelsChanged);

    WhenModal([](QWidget* sheet) {
        auto* tabs = sheet->findChild<QTabWidget*>();
        // A failed ASSERT here returns from the callback only, not from the test.
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->count(), 10);
        EXPECT_EQ(tabs->tabText(0), "1");
        EXPECT_EQ(tabs->tabText(9), "10");
        // Level 2 shows the full height of its 45-degree half height.
        QWidget* second = Control<QWidget>(sheet, "LevelPage2");
        EXPECT_EQ(Text(second, "edit402"), "90");
        EXPECT_EQ(Text(second, "edit184"), "0");
        EXPECT_EQ(Text(second, "edit403"), "5.5");
        EXPECT_TRUE(Control<QRadioButton>(second, "radio727")->isChecked());
        // A field of nothing is refused on its own page.
        QWidget* seventh = Control<QWidget>(sheet, "LevelPage7");
        // The field is degrees plus minutes, so both must be zero to be refused. Later 30 minutes
        // alone is enough: 0.5 degree high, stored as 0.25.
        SetText(seventh, "edit402", "0");
        SetText(seventh, "edit184", "0");
        static_cast<QDialog*>(sheet)->accept();
        EXPECT_TRUE(sheet->isVisible());
        // The refusal brings the offending page to the front: index 6 is page 7.
        EXPECT_EQ(tabs->currentIndex(), 6);
        SetText(seventh, "edit184", "30");
        // Level 3: 20 deg 30 min high, stars to 7.25, deep-sky size 546' 59" (capped).
        QWidget* third = Control<QWidget>(sheet, "LevelPage3");
        SetText(third, "edit402", "20");
        SetText(third, "edit184", "30");
        SetText(third, "edit403", "7.25");
        // 546 * 60 + 59 = 32819 seconds, above 32767, the largest signed 16-bit value, so the
        // stored limit stops there.
        SetText(third, "edit410", "546");
        SetText(third, "edit411", "59");
        Control<QRadioButton>(third, "radio728")->setChecked(true);
        // The refusal left page 7 showing. Page 3 is chosen before accepting so that the reopened
        // sheet has a known page to return to.
        tabs->setCurrentIndex(2);
        static_cast<QDialog*>(sheet)->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefLevels));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Please enter a field larger than zero.");
    const LevelTable& levels = Frame()->Levels;
    // 20 deg 30 min is 20.5 degrees, and half of that is 10.25.
    EXPECT_DOUBLE_EQ(levels[2].Field, 10.25);
    // Magnitudes are stored in hundredths: 7.25 becomes 725.
    EXPECT_EQ(levels[2].StarMagLimit, 725);
    EXPECT_EQ(levels[2].DSSizeLimit, 32767);
    EXPECT_EQ(levels[2].ScrollMode, 1);
    EXPECT_DOUBLE_EQ(levels[6].Field, 0.25) << "0 deg 30 min high";
    EXPECT_DOUBLE_EQ(levels[1].Field, 45.0) << "untouched pages keep their levels";
    EXPECT_TRUE(Frame()->LevelsChanged);

    // The sheet opens on the page it was left on.
    int shown = -1;
    // The index starts at -1, so the final check also fails if the callback never runs.
    WhenModal([&shown](QWidget* sheet) {
        shown = sheet->findChild<QTabWidget*>()->currentIndex();
        static_cast<QDialog*>(sheet)->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefLevels));
    EXPECT_EQ(shown, 2);
}

// ---- Level ranges and the miscellaneous items ----

TEST_F(ChartNavigationTest, TheLevelRangeDialogChecksItsTwoLevels) {
    CLevelRangeDlg dlg;
    // This dialog shows its numbers unchanged, 3 as "3". The shift between shown and stored levels
    // happens outside it.
    dlg.LevelLow = 3;
    dlg.LevelHigh = 7;
    WhenModal([](QWidget* dialog) {
        EXPECT_EQ(Text(dialog, "edit463"), "3");
        EXPECT_EQ(Text(dialog, "edit464"), "7");
        // The first three pairs fail in turn on the minimum's range, the maximum's range and their
        // order. The last is accepted and closes the dialog, so it has to come last.
        const char* tries[][2] = {{"11", "7"}, {"3", "12"}, {"8", "7"}, {"0", "0"}};
        for (const auto& t : tries) {
            SetText(dialog, "edit463", t[0]);
            SetText(dialog, "edit464", t[1]);
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(
        messages.Texts(),
        (std::vector<std::string>{"The minimum activation level must be\nbetween 0 and 10.",
                                  "The maximum activation level must be\nbetween 0 and 10.",
                                  "The minimum activation level cannot be\nhigher than the maximum level!"}));
    for (const MessageRequest& m : messages.Messages())
        EXPECT_EQ(m.icon, MsgIcon::Error);
    EXPECT_EQ(dlg.LevelLow, 0) << "both 0: never switched on by level";
    EXPECT_EQ(dlg.LevelHigh, 0);
}

TEST_F(ChartNavigationTest, TheMiscellaneousItemsDialogSetsTheCompassAndTheShadow) {
    CMapView& view = Chart();
    view.m_CompassLayer.Visible = 0;
    // Stored levels are one below the shown ones, so -1 is shown as 0; the shadow's 0 and 9 appear
    // as 1 and 10.
    view.m_CompassLayer.LevelLow = view.m_CompassLayer.LevelHigh = -1;
    view.m_EarthShadowLayer.On = 1;
    view.m_EarthShadowLayer.LevelLow = 0;
    view.m_EarthShadowLayer.LevelHigh = 9;
    WhenModal([](QWidget* dialog) {
        auto* list = Control<QTreeWidget>(dialog, "list453");
        // ASSERT, because topLevelItem returns null for a missing row and the items are used right
        // away.
        ASSERT_EQ(list->topLevelItemCount(), 2);
        QTreeWidgetItem* compass = list->topLevelItem(0);
        QTreeWidgetItem* shadow = list->topLevelItem(1);
        EXPECT_EQ(compass->text(0), "Compass Rose");
        EXPECT_EQ(compass->text(1), "0");
        EXPECT_EQ(shadow->text(1), "1");
        EXPECT_EQ(shadow->text(2), "10");
        // Edit with nothing selected says how.
        Control<QPushButton>(dialog, "button275")->click();
        // The compass on, levels 2 to 5 (shown), through the range dialog.
        compass->setCheckState(0, Qt::Checked);
        list->setCurrentItem(compass);
        // Registered while the outer dialog is still running; the click below opens the range
        // dialog and returns once it has closed.
        WhenModal([](QWidget* range) {
            SetText(range, "edit463", "2");
            SetText(range, "edit464", "5");
            static_cast<QDialog*>(range)->accept();
        });
        Control<QPushButton>(dialog, "button275")->click();
        EXPECT_EQ(compass->text(1), "2");
        EXPECT_EQ(compass->text(2), "5");
        // Space toggles the selected item's switch.
        list->setCurrentItem(shadow);
        list->setFocus();
        // The key acts on the current item, so the shadow has to be selected first or the compass
        // would be toggled.
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_EQ(shadow->checkState(0), Qt::Unchecked);
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TObjectMisc));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "To edit an item range, select it by clicking\non its name in the list, and then click\nthe "
              "\"Edit\" button.");
    EXPECT_EQ(view.m_CompassLayer.Visible, 1);
    // Shown 2 and 5 are stored as 1 and 4.
    EXPECT_EQ(view.m_CompassLayer.LevelLow, 1);
    EXPECT_EQ(view.m_CompassLayer.LevelHigh, 4);
    EXPECT_EQ(view.m_EarthShadowLayer.On, 0);
    // Toggling the switch leaves the stored range alone.
    EXPECT_EQ(view.m_EarthShadowLayer.LevelHigh, 9);
}

// ---- Lighting ----

TEST_F(ChartNavigationTest, TheLightingDialogShowsLevelsFromOne) {
    CMapView& view = Chart();
    WhenModal([](QWidget* dialog) {
        EXPECT_TRUE(Control<QCheckBox>(dialog, "check329")->isChecked());
        EXPECT_EQ(Text(dialog, "edit330"), "6");
        EXPECT_EQ(Text(dialog, "edit331"), "18");
        EXPECT_EQ(Text(dialog, "edit327"), "10");
        EXPECT_EQ(Text(dialog, "edit328"), "25");
        EXPECT_EQ(Text(dialog, "edit463"), "1");
        EXPECT_EQ(Text(dialog, "edit464"), "3");
        // One past the upper limit of 90.
        SetText(dialog, "edit330", "91");
        static_cast<QDialog*>(dialog)->accept();
        EXPECT_TRUE(dialog->isVisible());
        // The order of the limits is not checked.
        SetText(dialog, "edit330", "20");
        // Negative altitudes are accepted here, while the twilight edit above is held to 0 to 90.
        SetText(dialog, "edit327", "-5");
        SetText(dialog, "edit463", "0");
        SetText(dialog, "edit464", "10");
        Control<QCheckBox>(dialog, "check178")->setChecked(false);
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::TObjectLighting));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Please enter an integer between 0 and 90.");
    EXPECT_EQ(view.LowerTwilight, 20);
    EXPECT_EQ(view.UpperTwilight, 18);
    EXPECT_EQ(view.MinMoonAlt, -5);
    EXPECT_EQ(view.Moonlight, 0);
    EXPECT_EQ(view.LightingLevelLow, -1) << "0 shown: never";
    EXPECT_EQ(view.LightingLevelHigh, 9);
    // A level switch now leaves the lighting rule off.
    view.SetViewLevel(1, 0, 0, 1);
    // Level 1 lies below the stored upper limit of 9, so it is the lower limit of -1 that keeps
    // the rule off.
    EXPECT_EQ(view.VaryLighting, 0);
}

}  // namespace
