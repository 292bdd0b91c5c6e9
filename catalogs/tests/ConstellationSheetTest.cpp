// The constellation options sheet offscreen: what its two pages show, the list's toggles and level
// ranges, the corner order with its Up and Down buttons, OK and Cancel, and the page it reopens on.
#include "ConstellationLayer.h"
#include "ConstellationQtSupport.h"
#include "ConstellationSheet.h"
#include "LevelRangeDlg.h"
#include "MessageRecorder.h"
#include "Profile.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class ConstellationSheetTest : public ConstellationQtTest {
protected:
    void SetUp() override {
        ConstellationQtTest::SetUp();
        AppProfile().DeleteAll();
        savedBeep = CConstellationCornerPage::Beep;
        CConstellationCornerPage::Beep = [this] { ++beeps; };
        layer.SetLevel(3);
    }
    void TearDown() override {
        CConstellationCornerPage::Beep = savedBeep;
        AppProfile().DeleteAll();
        ConstellationQtTest::TearDown();
    }

    // Opens the sheet, lets `act` work on it, and returns Configure's answer.
    bool RunSheet(std::function<void(CConstellationSheet&)> act) {
        WhenModal([act = std::move(act)](QWidget* modal) {
            auto* sheet = qobject_cast<CConstellationSheet*>(modal);
            ASSERT_NE(sheet, nullptr);
            act(*sheet);
        });
        return layer.Configure();
    }
    static void SavePage(CConstellationSheet& sheet, int page, const char* name) {
        sheet.Tabs()->setCurrentIndex(page);
        SavePicture(sheet.grab().toImage(), name);
    }

    CConstellationLayer layer;
    CMessageRecorder messages;
    std::function<void()> savedBeep;
    int beeps = 0;
};

TEST_F(ConstellationSheetTest, ShowsTheLayerAndTakesBackWhatTheUserChanged) {
    const bool ok = RunSheet([this](CConstellationSheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), "Constellations");
        ASSERT_EQ(sheet.Tabs()->count(), 2);
        EXPECT_EQ(sheet.Tabs()->tabText(0), "General");
        EXPECT_EQ(sheet.Tabs()->tabText(1), "Corner");
        SavePage(sheet, 0, "constellation-sheet-general");
        SavePage(sheet, 1, "constellation-sheet-corner");
        sheet.Tabs()->setCurrentIndex(0);

        // General: names, figures, boundaries; at level 3 all three shown; levels from 1.
        QTreeWidget* list = sheet.GeneralPage()->List();
        ASSERT_EQ(list->topLevelItemCount(), 3);
        const char* rows[][4] = {{"Names", "1", "4"}, {"Figures", "1", "5"}, {"Boundaries", "3", "10"}};
        for (int i = 0; i < 3; ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            EXPECT_EQ(item->text(0), rows[i][0]);
            EXPECT_EQ(item->text(1), rows[i][1]);
            EXPECT_EQ(item->text(2), rows[i][2]);
            EXPECT_EQ(item->checkState(0), Qt::Checked);
        }
        EXPECT_FALSE(sheet.findChild<QCheckBox*>("check470")->isChecked());
        EXPECT_EQ(sheet.findChild<QLineEdit*>("edit416")->text(), "3");

        // Edit with no row selected: the message, nothing opens.
        sheet.GeneralPage()->OnEdit();
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(
            messages.Texts()[0],
            "To edit an item range, select it by clicking\non its name in the list, and then click\nthe "
            "\"Edit\" button.");
        // Space on the selected figures row switches it off; Edit opens the range dialog on it.
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(1));
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
        WhenModal([](QWidget* modal) {
            auto* range = qobject_cast<CLevelRangeDlg*>(modal);
            ASSERT_NE(range, nullptr);
            EXPECT_EQ(range->findChild<QLineEdit*>("edit463")->text(), "1");
            EXPECT_EQ(range->findChild<QLineEdit*>("edit464")->text(), "5");
            range->findChild<QLineEdit*>("edit463")->setText("2");
            range->findChild<QLineEdit*>("edit464")->setText("7");
            range->accept();
        });
        sheet.GeneralPage()->OnEdit();
        EXPECT_EQ(list->topLevelItem(1)->text(1), "2");
        EXPECT_EQ(list->topLevelItem(1)->text(2), "7");
        sheet.findChild<QCheckBox*>("check470")->setChecked(true);
        sheet.findChild<QLineEdit*>("edit416")->setText("6");

        // Corner: hidden at level 3, levels 5..10, the default order, full names.
        sheet.Tabs()->setCurrentIndex(1);
        EXPECT_FALSE(sheet.findChild<QCheckBox*>("check878")->isChecked());
        EXPECT_EQ(sheet.findChild<QLineEdit*>("edit463")->text(), "5");
        EXPECT_EQ(sheet.findChild<QLineEdit*>("edit464")->text(), "10");
        QListWidget* corners = sheet.CornerPage()->Corners();
        ASSERT_EQ(corners->count(), 4);
        EXPECT_EQ(corners->item(0)->text(), "Upper left");
        EXPECT_EQ(corners->item(3)->text(), "Lower right");
        EXPECT_TRUE(sheet.findChild<QRadioButton*>("radio879")->isChecked());
        // Up on the first corner beeps and changes nothing; Down on the last likewise.
        corners->setCurrentRow(0);
        sheet.findChild<QPushButton*>("button881")->click();
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(corners->item(0)->text(), "Upper left");
        corners->setCurrentRow(3);
        sheet.findChild<QPushButton*>("button882")->click();
        EXPECT_EQ(beeps, 2);
        // Lower right up twice: third, then second.
        sheet.findChild<QPushButton*>("button881")->click();
        sheet.findChild<QPushButton*>("button881")->click();
        EXPECT_EQ(corners->item(1)->text(), "Lower right");
        EXPECT_EQ(corners->currentRow(), 1);
        sheet.findChild<QCheckBox*>("check878")->setChecked(true);
        sheet.findChild<QLineEdit*>("edit463")->setText("0");
        sheet.findChild<QRadioButton*>("radio161")->setChecked(true);
        sheet.accept();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(layer.ConFigureVisible, 0);
    EXPECT_EQ(layer.ConNameVisible, 1);
    EXPECT_EQ(layer.ConstellationLevelFigureLow, 1);
    EXPECT_EQ(layer.ConstellationLevelFigureHigh, 6);
    EXPECT_EQ(layer.NamesAbbreviated, 1);
    EXPECT_EQ(layer.ConstellationLevelAbbrev, 5);
    EXPECT_EQ(layer.CornerNamesShown, 1);
    EXPECT_EQ(layer.LevelCornerNameLow, -1);  // shown 0: never by level
    EXPECT_EQ(layer.LevelCornerNameHigh, 9);
    EXPECT_EQ(layer.CornerOrder, (std::array<int16_t, 4>{0, 3, 1, 2}));
    EXPECT_EQ(layer.CornerNameAbbrev, 1);
}

TEST_F(ConstellationSheetTest, RefusedNumberKeepsTheSheetCancelChangesNothingReopensOnLastPage) {
    const CConstellationLayer before = layer;
    const bool ok = RunSheet([this](CConstellationSheet& sheet) {
        sheet.Tabs()->setCurrentIndex(1);
        sheet.findChild<QLineEdit*>("edit464")->setText("11");
        sheet.findChild<QCheckBox*>("check878")->setChecked(true);
        sheet.accept();
        // Refused with the dialogs' message; the sheet stays open on the Corner page.
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 1);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0], "Please enter an integer between 0 and 10.");
        sheet.reject();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(layer.CornerNamesShown, before.CornerNamesShown);
    EXPECT_EQ(layer.LevelCornerNameHigh, before.LevelCornerNameHigh);
    // The next sheet of the run opens on the Corner page, the one active when this one closed.
    RunSheet([](CConstellationSheet& sheet) {
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 1);
        sheet.Tabs()->setCurrentIndex(0);
        sheet.reject();
    });
    RunSheet([](CConstellationSheet& sheet) {
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
        sheet.reject();
    });
}

}  // namespace
