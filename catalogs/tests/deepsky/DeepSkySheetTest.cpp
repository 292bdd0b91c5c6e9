// The "Deep Sky Objects" sheet offscreen, driven by clicks and keys: the type check boxes and
// magnitude adjustments, the display limits with their refusals, the visibility levels, the
// catalogue prefixes, Cancel, and the page the sheet reopens on.
#include "DeepSkyCatalog.h"
#include "DeepSkyConfigDialogs.h"
#include "DeepSkyLayer.h"
#include "DeepSkyNamesPage.h"
#include "DeepSkyObjectsPage.h"
#include "DeepSkySheet.h"
#include "DeepSkyTestData.h"
#include "DeepSkyVisibilityPage.h"
#include "ItemCheckBoxes.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "QtTestWaits.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

// A click on the check box of a row, where the view's style puts it.
void ClickCheckBox(QTreeWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CheckBoxPoint(list, list->topLevelItem(row)));
}

// A click on a row's name, right of its check box: the row becomes the current one, in the column
// whose check box Space toggles.
void ClickRow(QTreeWidget* list, int row) {
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    const int x = list->header()->sectionViewportPosition(0) + list->header()->sectionSize(0) - 4;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, rect.center().y()));
}

class DeepSkySheetTest : public DeepSkyDataTest {
protected:
    void SetUp() override {
        DeepSkyDataTest::SetUp();
        AppProfile().DeleteSection(kDeepSkySection);
        savedBeep = CConfigDeepSkyNamesPage::Beep;
        CConfigDeepSkyNamesPage::Beep = [this] { ++beeps; };
        catalog.m_Prefixes = {"M", "NGC", "IC"};
        catalog.m_ObjectTypes = 0x1Fu;  // all, galaxies, clusters of galaxies, open and globular clusters
    }
    void TearDown() override {
        CConfigDeepSkyNamesPage::Beep = savedBeep;
        DeepSkyDataTest::TearDown();
    }
    // Opens the sheet, lets `act` work on it, and returns Configure's answer.
    bool RunSheet(std::function<void(CDeepSkySheet&)> act) {
        WhenModalOf<CDeepSkySheet>([act = std::move(act)](CDeepSkySheet* sheet) { act(*sheet); });
        return catalog.Configure(layer, nameFilterChanged, levelsEdited);
    }
    template <class T>
    static T* Child(QWidget& parent, const char* name) {
        T* child = parent.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    CDeepSkyCatalog catalog;
    CDeepSkyLayer layer;
    CMessageRecorder messages;
    std::function<void()> savedBeep;
    int beeps = 0;
    int nameFilterChanged = -1, levelsEdited = -1;
};

TEST_F(DeepSkySheetTest, ObjectsPageChecksAndAdjustments) {
    catalog.m_MagAdjust[3] = -125;
    catalog.m_Objects.resize(3);  // collected before: emptied by OK
    const bool ok = RunSheet([this](CDeepSkySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), "Deep Sky Objects");
        ASSERT_EQ(sheet.Tabs()->count(), 4);
        sheet.Tabs()->setCurrentIndex(0);
        QTreeWidget* list = sheet.ObjectsPage()->List();
        ASSERT_EQ(list->topLevelItemCount(), 13);
        EXPECT_EQ(list->topLevelItem(0)->text(0), "All objects");
        EXPECT_EQ(list->topLevelItem(0)->text(1), "n/a");
        EXPECT_EQ(list->topLevelItem(3)->text(0), "Open Cluster");
        EXPECT_EQ(list->topLevelItem(3)->text(1), "-1.25");
        EXPECT_EQ(list->topLevelItem(1)->text(1), "0");
        EXPECT_EQ(list->currentItem(), list->topLevelItem(0));

        // Every checked row unchecked: a click on a check box, then Space on selected rows.
        ClickCheckBox(list, 0);
        EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
        ASSERT_TRUE(GiveFocus(list));
        for (int row = 1; row <= 4; ++row) {
            ClickRow(list, row);
            QTest::keyClick(list, Qt::Key_Space);
            EXPECT_EQ(list->topLevelItem(row)->checkState(0), Qt::Unchecked) << row;
        }

        // Mag Adjust on row 0: refused with its message.
        ClickRow(list, 0);
        Child<QPushButton>(sheet, "button875")->click();
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0], "There is no magnitude adjustment for the \"All objects\" item!");
        // 0.5 for galaxies: stored as 50, shown with its sign and two decimals.
        ClickRow(list, 1);
        WhenModalOf<CDeepSkyMagAdjustDlg>([](CDeepSkyMagAdjustDlg* dialog) {
            EXPECT_EQ(Child<QLabel>(*dialog, "static876")->text(), "Galaxy");
            QLineEdit* edit = Child<QLineEdit>(*dialog, "edit596");
            EXPECT_EQ(edit->text(), "0");
            EXPECT_EQ(edit->selectedText(), "0");
            // Out of the 16-bit range: refused, the dialog stays.
            edit->setText("400");
            dialog->accept();
            EXPECT_TRUE(dialog->isVisible());
            edit->setText("0.5");
            dialog->accept();
        });
        Child<QPushButton>(sheet, "button875")->click();
        ASSERT_EQ(messages.Count(), 2u);
        EXPECT_EQ(messages.Texts()[1], "Please enter a number between -327 and 327.");
        EXPECT_EQ(list->topLevelItem(1)->text(1), "+0.50");
        sheet.accept();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(catalog.m_ObjectTypes, 0u);
    EXPECT_EQ(catalog.m_MagAdjust[1], 50);
    EXPECT_EQ(catalog.m_MagAdjust[3], -125);
    EXPECT_TRUE(catalog.m_Objects.empty());
    EXPECT_EQ(nameFilterChanged, 0);
    EXPECT_EQ(levelsEdited, 0);

    // Reset All, answered Yes: every type at "0", row 0 still "n/a".
    messages.Answer(MsgAnswer::Yes);
    RunSheet([this](CDeepSkySheet& sheet) {
        sheet.Tabs()->setCurrentIndex(0);
        Child<QPushButton>(sheet, "button876")->click();
        QTreeWidget* list = sheet.ObjectsPage()->List();
        EXPECT_EQ(list->topLevelItem(0)->text(1), "n/a");
        for (int row = 1; row <= 12; ++row)
            EXPECT_EQ(list->topLevelItem(row)->text(1), "0") << row;
        sheet.accept();
    });
    for (int type = 0; type <= 12; ++type)
        EXPECT_EQ(catalog.m_MagAdjust[static_cast<size_t>(type)], 0) << type;
}

TEST_F(DeepSkySheetTest, DisplayPageLimitsAndRefusals) {
    const bool ok = RunSheet([this](CDeepSkySheet& sheet) {
        sheet.Tabs()->setCurrentIndex(1);
        QLineEdit* limit = Child<QLineEdit>(sheet, "edit235");
        QLineEdit* minutes = Child<QLineEdit>(sheet, "edit239");
        QLineEdit* seconds = Child<QLineEdit>(sheet, "edit240");
        EXPECT_EQ(limit->text(), "12");
        EXPECT_EQ(minutes->text(), "10");
        EXPECT_EQ(seconds->text(), "0");
        EXPECT_TRUE(Child<QRadioButton>(sheet, "radio789")->isChecked());  // both labels

        Child<QLineEdit>(sheet, "edit467")->setText("ngc 1");
        Child<QRadioButton>(sheet, "radio164")->setChecked(true);
        Child<QRadioButton>(sheet, "radio165")->setChecked(true);
        Child<QRadioButton>(sheet, "radio787")->setChecked(true);
        // A magnitude whose hundredths do not fit 16 bits is refused, not wrapped.
        limit->setText("400");
        sheet.Tabs()->setCurrentIndex(3);
        sheet.accept();
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 1);  // the refused page comes up
        // So is a size beyond 546'07" (32767").
        limit->setText("10.5");
        minutes->setText("546");
        seconds->setText("8");
        sheet.accept();
        EXPECT_TRUE(sheet.isVisible());
        minutes->setText("2");
        seconds->setText("30");
        sheet.accept();
    });
    ASSERT_TRUE(ok);
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Texts()[0], "Please enter a number between -327 and 327.");
    EXPECT_EQ(messages.Texts()[1], "Please enter a size between 0'00\" and 546'07\".");
    EXPECT_EQ(catalog.m_MagLimit, 1050);
    EXPECT_EQ(catalog.m_DSMagnitude, 1);
    EXPECT_EQ(catalog.m_DSSize, 1);
    EXPECT_EQ(catalog.m_DSSizeLimit, 150);
    EXPECT_EQ(catalog.m_NameFilter, "ngc 1");
    EXPECT_EQ(layer.LabelOption, 1);
    EXPECT_EQ(nameFilterChanged, 1);
}

TEST_F(DeepSkySheetTest, VisibilityLevelsShowFromOne) {
    catalog.m_VisLevel[1] = 6;
    catalog.m_AlwaysVisible[1] = 1;
    const bool ok = RunSheet([this](CDeepSkySheet& sheet) {
        sheet.Tabs()->setCurrentIndex(2);
        QTreeWidget* list = sheet.VisibilityPage()->List();
        ASSERT_EQ(list->topLevelItemCount(), 12);
        EXPECT_EQ(list->topLevelItem(0)->text(0), "Galaxy");
        EXPECT_EQ(list->topLevelItem(0)->text(1), "7");
        EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
        // Space on the galaxies: no longer shown at every magnitude.
        ASSERT_TRUE(GiveFocus(list));
        ClickRow(list, 0);
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
        // Level 0 for planetary nebulae (row 4): stored -1, shown 0.
        ClickRow(list, 4);
        WhenModalOf<CDeepSkyMagLimitDlg>([](CDeepSkyMagLimitDlg* dialog) {
            EXPECT_EQ(Child<QLabel>(*dialog, "static876")->text(), "Planetary Nebula");
            QLineEdit* level = Child<QLineEdit>(*dialog, "edit184");
            level->setText("11");
            dialog->accept();
            EXPECT_TRUE(dialog->isVisible());
            level->setText("0");
            dialog->accept();
        });
        Child<QPushButton>(*sheet.VisibilityPage(), "button275")->click();
        EXPECT_EQ(list->topLevelItem(4)->text(1), "0");
        sheet.accept();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(catalog.m_AlwaysVisible[1], 0);
    EXPECT_EQ(catalog.m_VisLevel[1], 6);
    EXPECT_EQ(catalog.m_VisLevel[5], -1);
    EXPECT_EQ(levelsEdited, 1);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Please enter an integer between 0 and 10.");
}

TEST_F(DeepSkySheetTest, NamesPageKeepsPlacesAndOrder) {
    const bool ok = RunSheet([this](CDeepSkySheet& sheet) {
        sheet.Tabs()->setCurrentIndex(3);
        QListWidget* list = sheet.NamesPage()->List();
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->currentRow(), 0);
        // Moving the first one up only beeps.
        Child<QPushButton>(sheet, "button881")->click();
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(list->item(0)->text(), "M");
        // Editing the last one keeps it last.
        list->setCurrentRow(2);
        WhenModalOf<CDeepSkyNameCatalogDlg>([](CDeepSkyNameCatalogDlg* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Edit Catalog Prefix");
            QLineEdit* edit = Child<QLineEdit>(*dialog, "edit183");
            EXPECT_EQ(edit->selectedText(), "IC");
            // Empty: refused, the dialog stays.
            edit->clear();
            dialog->accept();
            EXPECT_TRUE(dialog->isVisible());
            edit->setText("UGC");
            dialog->accept();
        });
        Child<QPushButton>(*sheet.NamesPage(), "button275")->click();
        EXPECT_EQ(list->item(2)->text(), "UGC");
        EXPECT_EQ(list->currentRow(), 2);
        // Down on the last beeps; up moves it and keeps it selected.
        Child<QPushButton>(sheet, "button882")->click();
        EXPECT_EQ(beeps, 2);
        Child<QPushButton>(sheet, "button881")->click();
        EXPECT_EQ(list->item(1)->text(), "UGC");
        EXPECT_EQ(list->currentRow(), 1);
        // Deleting the last one selects the new last one; No keeps it.
        list->setCurrentRow(2);
        messages.Answer(MsgAnswer::No);
        Child<QPushButton>(sheet, "button276")->click();
        EXPECT_EQ(list->count(), 3);
        messages.Answer(MsgAnswer::Yes);
        Child<QPushButton>(sheet, "button276")->click();
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentRow(), 1);
        // Add goes to the end.
        WhenModalOf<CDeepSkyNameCatalogDlg>([](CDeepSkyNameCatalogDlg* dialog) {
            Child<QLineEdit>(*dialog, "edit183")->setText("PGC");
            dialog->accept();
        });
        Child<QPushButton>(sheet, "button274")->click();
        EXPECT_EQ(list->currentRow(), 2);
        // Nothing selected: each button names itself.
        list->clearSelection();
        list->setCurrentRow(-1);
        Child<QPushButton>(sheet, "button276")->click();
        sheet.accept();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(catalog.m_Prefixes, (std::vector<std::string>{"M", "UGC", "PGC"}));
    const std::vector<std::string> texts = messages.Texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Please enter a catalog prefix\nbefore clicking the \"OK\" button.");
    EXPECT_EQ(texts[1], "Do you really want to delete\ncatalog prefix \"NGC\" from the list?");
    EXPECT_EQ(texts[3], "Please select an item from the list\nbefore clicking the \"Delete\" button.");
}

TEST_F(DeepSkySheetTest, CancelChangesNothingAndTheSheetReopensOnTheLastPage) {
    const std::vector<std::string> prefixes = catalog.m_Prefixes;
    catalog.m_Objects.resize(2);
    const bool ok = RunSheet([this](CDeepSkySheet& sheet) {
        sheet.Tabs()->setCurrentIndex(1);
        Child<QLineEdit>(sheet, "edit467")->setText("IC");
        Child<QLineEdit>(sheet, "edit235")->setText("5");
        sheet.Tabs()->setCurrentIndex(3);
        sheet.NamesPage()->List()->clear();
        sheet.Tabs()->setCurrentIndex(2);
        sheet.reject();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(nameFilterChanged, 0);
    EXPECT_EQ(catalog.m_NameFilter, "");
    EXPECT_EQ(catalog.m_MagLimit, 1200);
    EXPECT_EQ(catalog.m_Prefixes, prefixes);
    EXPECT_EQ(catalog.m_Objects.size(), 2u);
    RunSheet([](CDeepSkySheet& sheet) {
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 2);
        sheet.reject();
    });
}

}  // namespace
