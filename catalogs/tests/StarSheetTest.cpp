// The "Stars" sheet offscreen on a synthetic field: the symbol radii in pixels of a 96 dpi page,
// the label classes and their levels, the magnitude limit that collects fainter stars, the colour
// indices that recolour the stars only when they change, refusals, Cancel and the page the sheet
// reopens on.
#include "LevelRangeDlg.h"
#include "MessageRecorder.h"
#include "NightPixels.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "StarCatalog.h"
#include "StarChartFixture.h"
#include "StarLayer.h"
#include "StarPageDisplay.h"
#include "StarPageLabel.h"
#include "StarSheet.h"
#include "UpDown.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

// Every test starts from the same field, already collected and projected, so counts and colours
// taken before the sheet opens can be compared with those after it closes. RunSheet then drives
// the real modal sheet from inside its own event loop.
class StarSheetTest : public StarChartTest {
protected:
    void SetUp() override {
        StarChartTest::SetUp();
        // Settings stored under this section by an earlier test would otherwise carry over into
        // the sheet.
        AppProfile().DeleteSection("Stars");
        // The fixed seed repeats the same draws in every run, and the braces of SkyStar evaluate
        // its two offsets from left to right, so their order is fixed as well.
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> offset(-2.0, 2.0);
        std::uniform_int_distribution<int> colour(-300, 1800);
        std::vector<SkyStar> stars;
        // Magnitudes are in hundredths and run from 400 to 699 in steps of one. The limit of 600
        // below therefore leaves stars 201 to 299 out, which gives the test that raises the limit
        // something to collect.
        for (int i = 0; i < 300; ++i) {
            SkyStar s{45.0 + offset(rng), 20.0 + offset(rng), 400 + i};
            s.colourIndex = static_cast<int16_t>(colour(rng));
            stars.push_back(s);
        }
        WriteSky(m_root, stars);
        observer = ObserverAt(2026, 3, 1);
        projection = ChartAt(*observer, 45.0, 20.0, 2.0);
        layer = std::make_unique<CStarLayer>();
        layer->MagLimit = 600;
        catalog.Collect(*observer, projection, nullptr, layer->MagLimit, true);
        // Projecting also gives the stars their colours, from the colour indices the layer holds
        // at this moment.
        layer->Project(catalog, projection);
    }
    // The action has to be registered before Configure, which runs the sheet modally and returns
    // only when it closes. Each action therefore ends in accept or reject, and the result is true
    // for the first and false for the second.
    bool RunSheet(std::function<void(CStarSheet&)> act) {
        WhenModalOf<CStarSheet>([act = std::move(act)](CStarSheet* sheet) { act(*sheet); });
        return layer->Configure(projection, catalog, *observer, nullptr);
    }
    template <class T>
    static T* Child(QWidget& parent, const char* name) {
        // EXPECT is used because ASSERT needs a function returning void. A missing widget is
        // reported by name, and the null pointer still goes back to the caller.
        T* child = parent.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    std::unique_ptr<CObserverDoc> observer;
    // These values only fill the member until SetUp assigns the real chart.
    CMapProjection projection{1, 0, 0, 1.0};
    CStarCatalog catalog;
    std::unique_ptr<CStarLayer> layer;
    CMessageRecorder messages;
};

TEST_F(StarSheetTest, RadiiAreThePagesPixels) {
    // Radii are stored in ten-thousandths of an inch: 625 x 96 / 10000 = 6, and 9999 x 96 / 10000
    // = 95.99, which makes 96.
    layer->StarRadBright = 625;  // 6 pixels at 96 dpi
    layer->StarRadFaint = 9999;  // 96 pixels: more than the preview box allows
    ASSERT_TRUE(RunSheet([](CStarSheet& sheet) {
        CStarPageDisplay* page = sheet.DisplayPage();
        sheet.Tabs()->setCurrentWidget(page);
        ASSERT_EQ(page->Dpi(), 96);
        EXPECT_EQ(page->BrightRadius(), 6);
        EXPECT_EQ(page->BrightSpin()->Position(), 6);
        // Cut to half the preview box's height, which is also the arrows' top.
        EXPECT_EQ(page->FaintRadius(), 20);
        EXPECT_EQ(page->FaintSpin()->High(), 20);
        // The stored limit of 600 is shown as magnitude 6, and the field's text is already
        // selected.
        EXPECT_EQ(Child<QLineEdit>(sheet, "edit139")->selectedText(), "6");
        sheet.accept();
    }));
    EXPECT_EQ(layer->StarRadBright, 625);  // 6 x 10000 / 96
    // Accepting writes back the radius the page shows even though nobody edited it: 20 x 10000 /
    // 96 = 2083.3, truncated to 2083.
    EXPECT_EQ(layer->StarRadFaint, 2083);  // the cut 20 pixels
    ASSERT_TRUE(RunSheet([](CStarSheet& sheet) {
        sheet.DisplayPage()->BrightSpin()->Step(+1);
        EXPECT_EQ(sheet.DisplayPage()->BrightRadius(), 7);
        sheet.accept();
    }));
    EXPECT_EQ(layer->StarRadBright, 729);  // 7 x 10000 / 96, truncated
}

TEST_F(StarSheetTest, RaisingTheLimitCollectsTheFainterStarsBeforeTheRedraw) {
    // The count at the old limit is taken first, because accepting the sheet collects into this
    // same catalogue.
    const size_t at600 = catalog.VisibleStars.size();
    ASSERT_TRUE(RunSheet([](CStarSheet& sheet) {
        sheet.Tabs()->setCurrentWidget(sheet.DisplayPage());
        Child<QLineEdit>(sheet, "edit139")->setText("6.5");
        sheet.accept();
    }));
    EXPECT_EQ(layer->MagLimit, 650);
    // The limit on the layer alone would not prove a new collection, so the catalogue's own record
    // of it and its larger star count are checked too.
    EXPECT_EQ(catalog.CollectedLimit, 650);
    EXPECT_GT(catalog.VisibleStars.size(), at600);
    // The projected stars run parallel to the collected ones, so a collection without a new
    // projection would leave the two lists with different sizes.
    EXPECT_EQ(layer->ProjectedStars().size(), catalog.VisibleStars.size());
}

TEST_F(StarSheetTest, OnlyAChangedColourIndexRecoloursTheStars) {
    // The layer's own colours are left stale on purpose: a sheet that recolours shows it.
    auto colours = [this] {
        std::vector<ColourRef> c;
        for (const ProjectedStar& s : layer->ProjectedStars())
            c.push_back(s.Colour);
        return c;
    };
    const std::vector<ColourRef> before = colours();
    // Setting the member directly does not touch the colours already projected. If accepting
    // recoloured regardless of changes, the comparison below would see it.
    layer->BV2 = 600;
    ASSERT_TRUE(RunSheet([](CStarSheet& sheet) { sheet.accept(); }));
    EXPECT_EQ(colours(), before);  // nothing changed on the sheet: nothing recoloured

    ASSERT_TRUE(RunSheet([](CStarSheet& sheet) {
        sheet.Tabs()->setCurrentIndex(4);
        // Colour indices are shown as stored, without the division by 100 used for magnitudes.
        EXPECT_EQ(Child<QLineEdit>(sheet, "edit771")->text(), "600");
        Child<QLineEdit>(sheet, "edit771")->setText("300");
        sheet.accept();
    }));
    EXPECT_EQ(layer->BV2, 300);
    const std::vector<ColourRef> after = colours();
    EXPECT_NE(after, before);
    // The same position means the same star in both lists, so each colour can be worked out again
    // from its star's index. Entries marked -9999 are passed over.
    for (size_t i = 0; i < catalog.VisibleStars.size(); ++i) {
        if (catalog.VisibleStars[i].ColourIndex == -9999) continue;
        EXPECT_EQ(after[i], layer->ColourFromBV(catalog.VisibleStars[i].ColourIndex)) << i;
    }
}

TEST_F(StarSheetTest, LabelClassesAndLevels) {
    // The list shows each level one higher than it is stored: -1 appears as 0 and 4 as 5.
    layer->LevelProperLow = -1;
    layer->LevelProperHigh = 4;
    layer->ShowBayer = 1;
    ASSERT_TRUE(RunSheet([this](CStarSheet& sheet) {
        sheet.Tabs()->setCurrentIndex(1);
        QTreeWidget* list = sheet.LabelPage()->List();
        ASSERT_EQ(list->topLevelItemCount(), 6);
        EXPECT_EQ(list->topLevelItem(0)->text(1), "0");  // stored -1
        EXPECT_EQ(list->topLevelItem(0)->text(2), "5");
        EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Checked);
        // Space on the selected Bayer row switches it off.
        ASSERT_TRUE(GiveFocus(list));
        list->setCurrentItem(list->topLevelItem(1));
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
        // Proper names from level 0 (never) to 7.
        list->setCurrentItem(list->topLevelItem(0));
        // This handler must be in place before the button is clicked, since click() returns only
        // after the nested range dialog has closed. The dialog works on the list's current row,
        // here the proper names.
        WhenModalOf<CLevelRangeDlg>([](CLevelRangeDlg* range) {
            EXPECT_EQ(Child<QLineEdit>(*range, "edit463")->text(), "0");
            Child<QLineEdit>(*range, "edit464")->setText("7");
            range->accept();
        });
        Child<QPushButton>(sheet, "button275")->click();
        EXPECT_EQ(list->topLevelItem(0)->text(2), "7");
        // A refused magnitude keeps the sheet open on its page.
        Child<QLineEdit>(sheet, "edit153")->setText("abc");
        // Leaving page 1 first gives the later page check its meaning: the sheet has to come back
        // by itself to the page with the refused field.
        sheet.Tabs()->setCurrentIndex(3);
        sheet.accept();
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 1);
        // Exactly one message shows that the earlier steps raised none and that the refusal was
        // reported once.
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0], "Please enter a number.");
        Child<QLineEdit>(sheet, "edit153")->setText("4.5");
        // With a number in the field, the second accept closes the sheet and lets RunSheet return
        // true.
        sheet.accept();
    }));
    EXPECT_EQ(layer->ShowBayer, 0);
    EXPECT_EQ(layer->LevelProperLow, -1);
    // The way back subtracts one: the 7 entered is stored as 6, and the untouched 0 returns to -1.
    EXPECT_EQ(layer->LevelProperHigh, 6);
    EXPECT_EQ(layer->StarLabelMagLimit, 450);
}

TEST_F(StarSheetTest, CancelChangesNothingAndTheSheetReopensOnTheLastPage) {
    const int16_t limit = layer->MagLimit;
    const size_t visible = catalog.VisibleStars.size();
    EXPECT_FALSE(RunSheet([](CStarSheet& sheet) {
        // A limit of 9 would take in the whole field down to 6.99, so applying it by mistake would
        // show in the star count as well as in the limit.
        Child<QLineEdit>(sheet, "edit139")->setText("9");
        sheet.Tabs()->setCurrentIndex(2);
        sheet.reject();
    }));
    EXPECT_EQ(layer->MagLimit, limit);
    EXPECT_EQ(catalog.VisibleStars.size(), visible);
    // The page is remembered although the sheet was cancelled. The result is ignored, as only the
    // opening state matters here.
    RunSheet([](CStarSheet& sheet) {
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 2);
        EXPECT_EQ(sheet.windowTitle(), "Stars");
        sheet.reject();
    });
}

// The previews of the star sizes are pictures the program draws: black stars on white by day, and
// in the night scheme red on black, as everything else it draws then.
TEST(StarRadiusPreview, RedOnBlackInTheNightSchemeAndBlackOnWhiteOtherwise) {
    const QPalette day = QApplication::palette();
    QPalette night = day;
    // All three colour groups are set, so the night colours apply whichever group the widget,
    // which is never shown, paints with.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const QPalette::ColorRole face : {QPalette::Window, QPalette::Base, QPalette::Button})
            night.setColor(group, face, Qt::black);
        for (const QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            night.setColor(group, text, QColor(255, 0, 0));
    }
    CStarRadiusPreview preview(1);
    // A radius of 8 covers the centre pixel and leaves the corner at (1, 1) as background, so one
    // sample of each is enough.
    preview.SetRadius(8);
    const QImage byDay = preview.grab().toImage();
    EXPECT_EQ(byDay.pixelColor(byDay.rect().center()), QColor(Qt::black));
    EXPECT_EQ(byDay.pixelColor(1, 1), QColor(Qt::white));

    QApplication::setPalette(night);
    const QImage atNight = preview.grab().toImage();
    // The palette belongs to the whole application, so it is put back right after the grab and
    // before any checks.
    QApplication::setPalette(day);
    EXPECT_EQ(NotRedOnBlack(atNight, atNight.rect()).toStdString(), "");
    // The colour check concerns which colours appear, so the star itself is looked for separately.
    EXPECT_EQ(atNight.pixelColor(atNight.rect().center()), QColor(255, 0, 0)) << "the star is drawn";
}

}  // namespace
