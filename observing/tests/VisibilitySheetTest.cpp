// The planning sheet offscreen with real events: its buttons, the results the chart reads, marking
// targets, the pages' options and start pages, the moment, the sort of missing times, the report.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "ChartCoreStrings.h"
#include "Constellation.h"
#include "FileSizeLimit.h"
#include "ListTable.h"
#include "MessageRecorder.h"
#include "ObjectTypes.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "SaveDialogInput.h"
#include "SolarSystem.h"
#include "TargetList.h"
#include "TargetVisibilitySheet.h"
#include "TestAngles.h"
#include "TheoryTestSupport.h"
#include "VisibilityOptions.h"
#include "WindowFit.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Drives the target planning sheet and its option sheets through clicks, direct calls and scripted
// file dialogs, then checks labels, rows, result codes, hook calls, the clipboard and saved files.
// The fixture puts one observer at a fixed place and time, fills a target list and supplies
// lambdas that stand for the star and object catalogues. Open passes these to a new sheet through
// Setup, so a test that needs other settings, hooks or targets changes them before it calls Open.
// Profile settings outlast a single sheet, which is why SetUp resets the filters that the tests
// rely on.
class VisibilitySheet : public ::testing::Test {
protected:
    void SetUp() override {
        theorytest::UseShippedData();
        // The tests compare date texts such as "Sun 10 Mar 2024", so the locale is fixed rather
        // than taken from the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        doc.SetLatitude(48.86);
        // Longitude counts positive to the west here, so -2.35 is a place 2.35 degrees east. The
        // zone below is in minutes ahead of UT.
        doc.SetLongitude(-2.35);
        doc.SetTimeDifference(60);
        doc.SetDST(0);
        doc.SetTime(0, 0, 22, 10, 3, 2024);
        // With the filters at 0, both pages start from the same known state, whatever an earlier
        // test wrote to the profile.
        WriteProfileInt("ObsPlan", "AltBestFilter", 0);
        WriteProfileInt("ObsPlan", "AltCurrentFilter", 0);
        WriteProfileInt("ObsPlan", "ShowBestUnobserved", 0);
        WriteProfileInt("ObsPlan", "ShowCurrentUnobserved", 0);
        // The list mixes targets placed by findObject, by findStar and by the solar system, plus
        // "Nowhere 1", which none of them can place. The names are deliberately out of order so
        // that the sorting has work to do.
        for (const auto& [name, type] : std::vector<std::pair<std::string, int>>{{"M 31", 3},
                                                                                 {"M 42", 6},
                                                                                 {"Sirius", 8},
                                                                                 {"Jupiter", 100},
                                                                                 {"Nowhere 1", 1},
                                                                                 {"Polaris", 8},
                                                                                 {"M 9", 4}})
            list.Add(name, type, false, false);
        // Sources holds plain pointers to the fixture's observer and solar system. Both must
        // outlive a sheet, and they do, because the sheets are locals of the test body.
        sources.observer = &doc;
        sources.solar = &solar;
        // Coordinates are handed over in radians: hours of right ascension times 15 give degrees,
        // and kDeg turns those into radians. Returning false means the name is unknown.
        sources.findStar = [](const std::string& name, double& ra, double& dec) {
            if (name == "Sirius") {
                ra = 6.7525 * 15 * kDeg;
                dec = -16.716 * kDeg;
                return true;
            }
            if (name == "Polaris") {
                ra = 2.530 * 15 * kDeg;
                dec = 89.264 * kDeg;
                return true;
            }
            return false;
        };
        sources.findObject = [](const std::string& name, int, double& ra, double& dec) {
            if (name == "M 31") {
                ra = 0.7123 * 15 * kDeg;
                dec = 41.269 * kDeg;
                return true;
            }
            if (name == "M 42") {
                ra = 5.5881 * 15 * kDeg;
                dec = -5.391 * kDeg;
                return true;
            }
            if (name == "M 9") {
                ra = 17.3199 * 15 * kDeg;
                dec = -18.516 * kDeg;
                return true;
            }
            return false;
        };
        // Stands in for the date dialog. It notes the date offered and answers with a different
        // one, 9 March, so a test can tell the chosen date from the proposed one.
        hooks.chooseMarkDate = [this](int& year, int& month, int& day) {
            asked = {year, month, day};
            year = 2024;
            month = 3;
            day = 9;
            return true;
        };
    }

    // The sheet reads its first page from the int behind startPage and writes page changes back to
    // it, so that int must outlive the sheet. Without an argument the fixture's own start is used,
    // which begins at 0 for each test.
    std::unique_ptr<CTargetVisibilitySheet> Open(int* startPage = nullptr) {
        auto sheet = std::make_unique<CTargetVisibilitySheet>(QStringLiteral("Target Visibility - test.tgl"),
                                                              nullptr, startPage ? startPage : &start);
        sheet->Setup(list, sources, hooks);
        return sheet;
    }

    // Finds a row by the text of its first column. A null result means that the page does not show
    // the target, which the marking test uses to prove that a row was filtered out.
    static QTreeWidgetItem* Row(CVisibilityPage& page, const QString& name) {
        for (int i = 0; i < page.List()->topLevelItemCount(); ++i)
            if (page.List()->topLevelItem(i)->text(0) == name) return page.List()->topLevelItem(i);
        return nullptr;
    }

    // Looks in the sheet's results, not in a page's rows, so a target hidden by a filter is still
    // found. The pointer leads into the sheet's own data and must not be kept beyond the sheet.
    static const VisibilityElement* Element(CTargetVisibilitySheet& sheet, const std::string& name) {
        for (const VisibilityElement& e : sheet.Elements())
            if (e.name == name) return &e;
        return nullptr;
    }

    CObserverDoc doc;
    CSolarSystem solar;
    CTargetList list;
    PlanningSources sources;
    PlanningHooks hooks;
    CMessageRecorder messages;
    int start = 0;
    std::array<int, 3> asked{};
};

TEST_F(VisibilitySheet, ButtonsTextsAndTheListedTargets) {
    auto sheet = Open();
    EXPECT_EQ(sheet->GoToButton()->text(), "&Go to");
    EXPECT_EQ(sheet->CloseButton()->text(), "OK");
    EXPECT_EQ(sheet->Elements().size(), 6u);  // the unknown name is left out
    CTargetBestVisibilityDlg& best = *sheet->BestPage();
    EXPECT_EQ(best.TitleLabel()->text(), "Best visibility: Sun 10 Mar 2024 - Mon 11 Mar 2024");
    // The first eight characters are exactly the label "Sunset: ", so the time after it is left
    // unchecked here.
    EXPECT_EQ(best.findChild<QLabel*>("ctl720")->text().left(8), "Sunset: ");
    EXPECT_FALSE(best.Button(392)->isEnabled());  // no log open
    EXPECT_EQ(best.List()->topLevelItemCount(), 6);
    // The window: sunset to sunrise.
    EXPECT_NEAR(best.WindowStart(), sheet->Night().day1.sunSet, 1e-12);
    // The window's end is taken from day 2, because the night's hours run on past 24: a sunrise at
    // 07:00 the next morning counts as 31.
    EXPECT_NEAR(best.WindowEnd(), sheet->Night().day2.sunRise, 1e-12);
    // Natural name order: catalogue numbers by value.
    EXPECT_EQ(best.List()->topLevelItem(0)->text(0), "Jupiter");
    // Comparing by characters would put "M 31" before "M 9", since '3' sorts before '9'. By value
    // the order is 9, 31, 42.
    EXPECT_EQ(best.List()->topLevelItem(1)->text(0), "M 9");
    EXPECT_EQ(best.List()->topLevelItem(2)->text(0), "M 31");
    EXPECT_EQ(best.List()->topLevelItem(3)->text(0), "M 42");
    CTargetCurrentVisibilityDlg& current = *sheet->CurrentPage();
    EXPECT_EQ(current.TitleLabel()->text(), "Current visibility: 22:00:00 -- Sun 10 Mar 2024");
    // Polaris never sets: no rise and no set, but a transit.
    QTreeWidgetItem* polaris = Row(current, "Polaris");
    ASSERT_NE(polaris, nullptr);
    // Columns 6, 7 and 8 hold rise, transit and set. At latitude 48.86 a declination of 89.264
    // gives a lowest altitude of about 48.86 + 89.264 - 90 = 48.1 degrees, far above the horizon.
    EXPECT_EQ(polaris->text(6), "--:--");
    EXPECT_EQ(polaris->text(8), "--:--");
    EXPECT_NE(polaris->text(7), "--:--");
}

TEST_F(VisibilitySheet, EveryColumnTitleReadsWhole) {
    // A fresh profile: the columns as the pages first size them.
    AppProfile().DeleteSection("ObsPlan");
    auto sheet = Open();
    sheet->show();
    for (CVisibilityPage* page : {static_cast<CVisibilityPage*>(sheet->BestPage()),
                                  static_cast<CVisibilityPage*>(sheet->CurrentPage())}) {
        const QHeaderView* header = page->List()->header();
        for (int c = 0; c < header->count(); ++c) {
            SCOPED_TRACE(page->List()->headerItem()->text(c).toStdString());
            // (the title with the header's padding and its sort arrow, as the style lays it out)
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c));
        }
    }
}

// Every row's texts read whole in the columns as the pages first size them: the constellation
// column, sized for "UMa  ", shows the abbreviation ("And" for M 31), not a name cut to "Andr...".
TEST_F(VisibilitySheet, EveryRowReadsWholeAndConNamesTheConstellationShort) {
    // The full names as the program reads them from its data folder (long names as stand-ins).
    struct Restore {
        std::vector<std::string> names = ConstellationNames;
        ~Restore() { ConstellationNames = names; }
    } restore;
    ConstellationNames.clear();
    // Index 0 is Andromeda, the constellation expected for M 31. The other entries take the
    // genitives as long names, which would overflow the narrow column if a page showed them.
    for (int i = 0; i < kConstellationCount; ++i)
        ConstellationNames.push_back(i == 0 ? "Andromeda" : ConstellationGenitive(i));
    AppProfile().DeleteSection("ObsPlan");
    auto sheet = Open();
    sheet->show();
    ASSERT_TRUE(WaitUntil([&] { return sheet->isVisible(); }));
    for (CVisibilityPage* page : {static_cast<CVisibilityPage*>(sheet->BestPage()),
                                  static_cast<CVisibilityPage*>(sheet->CurrentPage())}) {
        QTabBar* tabs = sheet->Tabs()->tabBar();
        // Switches pages with a real click in the middle of the tab, so the page is visible when
        // its columns are measured.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(sheet->Tabs()->indexOf(page)).center());
        ASSERT_EQ(sheet->Tabs()->currentWidget(), page);
        SCOPED_TRACE(sheet->Tabs()->tabText(sheet->Tabs()->currentIndex()).toStdString());
        ASSERT_GT(page->List()->topLevelItemCount(), 0);
        // Three characters per row prove the abbreviation: a full name, or one shortened by the
        // page itself, would have another length.
        for (int i = 0; i < page->List()->topLevelItemCount(); ++i)
            EXPECT_EQ(page->List()->topLevelItem(i)->text(2).size(), 3)
                << page->List()->topLevelItem(i)->text(2).toStdString();
        // With the default filters a page may leave M 31 out, so its absence is not treated as a
        // failure.
        if (const QTreeWidgetItem* m31 = Row(*page, "M 31")) {
            EXPECT_EQ(m31->text(2), "And");
        }
        // Collects the texts that do not fit their columns. An empty list is the pass, and
        // otherwise the entries become the failure message.
        const QStringList cut = CutColumns(page->List(), page->List()->header());
        EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
    }
}

TEST_F(VisibilitySheet, GoToTakesTheFocusedTarget) {
    auto sheet = Open();
    CTargetBestVisibilityDlg& best = *sheet->BestPage();
    // Until a row has the focus the chart has no target curve. Setting the current item below is
    // enough to produce one, without a click.
    EXPECT_FALSE(best.Chart()->Inputs().targetCurve);
    best.List()->setCurrentItem(Row(best, "M 31"));
    EXPECT_TRUE(best.Chart()->Inputs().targetCurve);
    const VisibilityElement* m31 = Element(*sheet, "M 31");
    // One sample of the curve is compared with a fresh computation for the same night and target,
    // which shows that the chart was given M 31's curve and not another target's.
    EXPECT_NEAR(best.Chart()->Inputs().target[12], ComputeTargetCurve(sheet->Night(), sources, *m31)[12],
                1e-12);
    QTest::mouseClick(sheet->GoToButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->ResultCode(), CTargetVisibilitySheet::GoTo);
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(sheet->GoToRA(), m31->ra);
    EXPECT_DOUBLE_EQ(sheet->GoToDec(), m31->dec);
    // Going to a target must not be mistaken for an edit: neither the list nor the chart time
    // counts as changed.
    EXPECT_FALSE(sheet->ListChanged());
    EXPECT_FALSE(sheet->TimeChanged());

    // In a new sheet no row has the focus, so the same button has nothing to go to and the result
    // code remains Closed.
    auto unfocused = Open();
    QTest::mouseClick(unfocused->GoToButton(), Qt::LeftButton);
    EXPECT_EQ(unfocused->ResultCode(), CTargetVisibilitySheet::Closed);
}

TEST_F(VisibilitySheet, MarkingThroughTheDateAndTheStateImage) {
    // Set for the best page alone. The current page goes on listing observed targets, which is why
    // M 42 can be unmarked there later.
    WriteProfileInt("ObsPlan", "ShowBestUnobserved", 1);
    auto sheet = Open();
    CTargetBestVisibilityDlg& best = *sheet->BestPage();
    best.Button(633)->click();
    ASSERT_EQ(messages.Count(), 1u);  // nothing selected
    best.List()->setCurrentItem(Row(best, "M 42"));
    EXPECT_EQ(best.Button(633)->text(), "&Mark");
    best.Button(633)->click();
    EXPECT_EQ(asked, (std::array<int, 3>{2024, 3, 10}));  // the chart's date is offered
    EXPECT_EQ(Row(best, "M 42"), nullptr);                // only unobserved targets are shown
    EXPECT_TRUE(sheet->ListChanged());
    EXPECT_TRUE(Element(*sheet, "M 42")->observed);
    std::string name;
    int type = 0, day = 0, month = 0, year = 0;
    bool observed = false;
    // Each call overwrites all the output variables, so when the loop stops at M 42 they hold its
    // stored record.
    for (bool more = list.GetFirst(name, type, observed, day, month, year); more && name != "M 42";)
        more = list.GetNext(name, type, observed, day, month, year);
    EXPECT_TRUE(observed);
    // The 9 comes from the hook's answer. The 10 that was offered would mean that the user's
    // choice had been ignored.
    EXPECT_EQ(day, 9);

    // The other page is rebuilt when shown; unmarking there leaves the list changed.
    CTargetCurrentVisibilityDlg& current = *sheet->CurrentPage();
    EXPECT_TRUE(current.RebuildWhenShown);
    // Showing the page carries out the postponed rebuild and clears the flag. Without it the row
    // for M 42 would still show its old state.
    sheet->Tabs()->setCurrentIndex(1);
    EXPECT_FALSE(current.RebuildWhenShown);
    current.List()->setCurrentItem(Row(current, "M 42"));
    EXPECT_EQ(current.Button(633)->text(), "Un&mark");
    current.Button(633)->click();
    EXPECT_FALSE(Element(*sheet, "M 42")->observed);
    EXPECT_EQ(current.Button(633)->text(), "&Mark");
    // M 42 is unobserved again, as it was at the start, yet the flag stays set: it records that an
    // edit took place, not that the list differs.
    EXPECT_TRUE(sheet->ListChanged());
    // The postponement works both ways, so a change made on the current page leaves the best page
    // waiting for its rebuild.
    EXPECT_TRUE(best.RebuildWhenShown);

    // A click on a row's state image marks it.
    sheet->show();
    // Row and column positions are needed for the click, so the window must be on screen and laid
    // out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get(), kTestDeadlineMs));
    QTreeWidgetItem* sirius = Row(current, "Sirius");
    ASSERT_NE(sirius, nullptr);
    const QRect rect = current.List()->visualItemRect(sirius);
    // Eight pixels into the first column hits the state image, not the name beside it. The sum
    // uses viewport coordinates, so it stays right if the list is scrolled sideways.
    const int x = current.List()->header()->sectionViewportPosition(0) + 8;
    QTest::mouseClick(current.List()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(x, rect.center().y()));
    EXPECT_TRUE(Element(*sheet, "Sirius")->observed);
    EXPECT_EQ(current.List()->currentItem(), sirius);
}

TEST_F(VisibilitySheet, QueryAndLogGoToTheObservingLog) {
    std::vector<std::string> queried;
    int queriedType = 0;
    struct Logged {
        std::string name;
        int type;
        double ra, dec, alt, az;
        int magnitude;
    };
    std::vector<Logged> logged;
    hooks.logOpen = [] { return true; };
    // Renames Sirius, so the test can follow which of the two names reaches each hook. The type is
    // filled in only when it arrives as 0; the 8 and not 9999 expected later shows that the
    // target's own type was passed.
    hooks.displayName = [](const std::string& name, int& type) {
        if (type == 0) type = 9999;
        return name == "Sirius" ? std::string("Alpha CMa") : name;
    };
    // Repeats names on purpose: five entries must shrink to three, each kept where it first
    // appears.
    hooks.alternativeNames = [](const std::string& name, int&) {
        return std::vector<std::string>{name, "Alpha CMa", name, "HR 2491", "Alpha CMa"};
    };
    hooks.showLogRecords = [&](const std::vector<std::string>& names, int type) {
        queried = names;
        queriedType = type;
    };
    // Answers to the display name alone. Its right ascension of 1.5 differs from the roughly 1.77
    // radians that findStar gives for Sirius, so the logged value shows which source was used.
    hooks.summary = [](const std::string& display, const std::string&, int, double& ra, double& dec,
                       int& magnitude) {
        if (display != "Alpha CMa") return false;
        ra = 1.5;
        dec = -0.3;
        magnitude = -146;
        return true;
    };
    hooks.logObservation = [&](const std::string& name, int type, double ra, double dec, double alt,
                               double az, int magnitude) {
        logged.push_back({name, type, ra, dec, alt, az, magnitude});
        return true;
    };
    list.Add("Adhara", 103, false, false);
    // The replacement needs its own copy of the old function. Calling sources.findStar from inside
    // it would lead back to the replacement itself.
    auto original = sources.findStar;
    sources.findStar = [original](const std::string& name, double& ra, double& dec) {
        if (name == "Adhara") {
            ra = 1.83;
            dec = -0.506;
            return true;
        }
        return original(name, ra, dec);
    };
    auto sheet = Open();
    CTargetCurrentVisibilityDlg& current = *sheet->CurrentPage();
    EXPECT_TRUE(current.Button(392)->isEnabled());
    current.Button(632)->click();  // nothing selected
    EXPECT_EQ(messages.Count(), 1u);

    current.List()->setCurrentItem(Row(current, "Sirius"));
    current.Button(632)->click();
    EXPECT_EQ(queried,
              (std::vector<std::string>{"Sirius", "Alpha CMa", "HR 2491"}));  // each name once, in order
    EXPECT_EQ(queriedType, 8);
    current.Button(392)->click();
    ASSERT_EQ(logged.size(), 1u);
    const VisibilityElement* sirius = Element(*sheet, "Sirius");
    EXPECT_EQ(logged[0].name, "Alpha CMa");
    EXPECT_EQ(logged[0].type, 8);
    EXPECT_DOUBLE_EQ(logged[0].ra, 1.5);
    EXPECT_EQ(logged[0].magnitude, -146);
    // The element keeps altitude and azimuth in degrees, while the log receives radians.
    EXPECT_DOUBLE_EQ(logged[0].alt, sirius->currentAltitude * kDeg);
    EXPECT_DOUBLE_EQ(logged[0].az, sirius->currentAzimuth * kDeg);

    // A double star is asked as a star; one the summaries do not know is logged by its name only.
    current.List()->setCurrentItem(Row(current, "Adhara"));
    current.Button(632)->click();
    EXPECT_EQ(queriedType, 8);
    current.Button(392)->click();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[1].name, "Adhara");
    EXPECT_EQ(logged[1].type, 8);
    // When the summary hook returns false, the position is logged as zeros and the magnitude as
    // 9999, even though the sheet has placed the star.
    EXPECT_EQ(logged[1].ra, 0);
    EXPECT_EQ(logged[1].alt, 0);
    EXPECT_EQ(logged[1].magnitude, 9999);

    // Without the log open, nothing goes there.
    hooks.logOpen = [] { return false; };
    auto closed = Open();
    EXPECT_FALSE(closed->BestPage()->Button(632)->isEnabled());
    // The disabled button is not the only guard: the sheet's own methods, called directly, also
    // send nothing, so the count remains 2.
    closed->QueryElementLog(0);
    closed->LogElementObservation(0);
    EXPECT_EQ(logged.size(), 2u);
}

TEST_F(VisibilitySheet, EachOpeningStartsOnThePageLastUsed) {
    // Declared outside the block so that it outlives the first sheet and carries the page over to
    // the second.
    int page = 0;
    {
        auto sheet = Open(&page);
        EXPECT_EQ(sheet->Tabs()->currentIndex(), 0);
        sheet->Tabs()->setCurrentIndex(1);
        // The page number is stored as soon as the tab changes, not when the sheet closes.
        EXPECT_EQ(page, 1);
    }
    auto again = Open(&page);
    EXPECT_EQ(again->Tabs()->currentIndex(), 1);
}

TEST_F(VisibilitySheet, TheMomentOfTheCurrentPage) {
    auto sheet = Open();
    CTargetCurrentVisibilityDlg& current = *sheet->CurrentPage();
    // Kept from before the moment moves, as the fixed point from which the later chart times are
    // measured.
    const double midnight = sheet->Night().midnightUT;
    ListFilters filters = current.Filters();
    filters.hideInvisible = false;
    // The chart already stands at 22:00:00, so applying the same clock time with other filters
    // must not count as a change of time.
    current.ApplyOptions(filters, 22, 0, 0);  // unchanged time, changed filters
    EXPECT_FALSE(sheet->TimeChanged());
    current.ApplyOptions(filters, 11, 59, 59);
    EXPECT_TRUE(sheet->TimeChanged());
    // 11 + 59/60 + 59/3600 = 11.99972 hours after midnight. A time before noon belongs to the
    // morning after, so the title moves on to 11 March.
    EXPECT_NEAR((sheet->Night().chartJD - midnight) * 24, 11.99972, 1e-5);
    EXPECT_EQ(current.TitleLabel()->text(), "Current visibility: 11:59:59 -- Mon 11 Mar 2024");
    current.ApplyOptions(filters, 12, 0, 0);
    // One second later on the clock the moment jumps back by almost a day: from noon on, a time
    // belongs to the evening before midnight, so 12:00 is hour -12.
    EXPECT_NEAR((sheet->Night().chartJD - midnight) * 24, -12, 1e-9);
    // The current place follows the moment.
    const VisibilityElement* m42 = Element(*sheet, "M 42");
    double altitude = 0, azimuth = 0;
    AltAzAtHour(sheet->Night(), doc, -12, m42->ra, m42->dec, altitude, azimuth);
    EXPECT_DOUBLE_EQ(m42->currentAltitude, altitude);
}

TEST_F(VisibilitySheet, RowsWithoutARiseStayLast) {
    auto sheet = Open();
    CTargetCurrentVisibilityDlg& current = *sheet->CurrentPage();
    const int rows = current.List()->topLevelItemCount();
    ASSERT_GT(rows, 2);
    current.Table().ClickColumn(6);
    // Polaris has no rise time, so it must close the list in this direction and again after the
    // second click reverses the order. Simply reversing the sorted rows would bring it to the top.
    EXPECT_EQ(current.List()->topLevelItem(rows - 1)->text(0), "Polaris");
    current.Table().ClickColumn(6);
    EXPECT_EQ(current.Table().SortDirection(), -1);
    EXPECT_EQ(current.List()->topLevelItem(rows - 1)->text(0), "Polaris");
    EXPECT_NE(current.List()->topLevelItem(0)->text(6), "--:--");
    // The order stays when the list is filled again.
    current.RebuildList();
    EXPECT_EQ(current.Table().SortColumn(), 6);
    EXPECT_EQ(current.Table().SortDirection(), -1);
}

TEST_F(VisibilitySheet, CopyGivesTheTextReport) {
    auto sheet = Open();
    CTargetBestVisibilityDlg& best = *sheet->BestPage();
    best.Button(307)->click();
    const QString text = QApplication::clipboard()->text();
    // The clipboard text separates its lines with a carriage return and a line feed. The length
    // check below must come first, since the test then reads up to index 10.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 10);
    EXPECT_EQ(lines[0], best.TitleLabel()->text());
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(lines[2].startsWith("Sunset: "));
    // Five lines of the night's times, at indexes 2 to 6, run from sunset to sunrise. A blank
    // line, the column titles and a dashed rule follow, and then the rows in the order of the
    // list.
    EXPECT_TRUE(lines[6].startsWith("Sunrise: "));
    EXPECT_EQ(lines[7], "");
    EXPECT_TRUE(lines[8].startsWith("Object"));
    EXPECT_TRUE(lines[9].startsWith("------ "));
    EXPECT_TRUE(lines[10].startsWith("Jupiter "));
}

// Save starts in the user's documents folder until a folder is remembered, gives a typed name its
// ".txt" before it asks whether to replace the file, and says when the file cannot be written.
TEST_F(VisibilitySheet, SaveAsksBeforeReplacingTheTextFileAndSaysWhenItFails) {
    ScratchUserFolders user;
    auto sheet = Open();
    CTargetBestVisibilityDlg& best = *sheet->BestPage();
    // The watcher has to be in place before the click, because the dialog opens and closes while
    // the click is being handled.
    const auto seen = NoteNextFileDialog();
    best.Button(506)->click();
    EXPECT_TRUE(seen->opened);
    EXPECT_EQ(seen->folder.toStdString(), user.Documents);

    const std::string folder = MakeScratchFolder("visibility-save");
    const std::string path = folder + "/tonight.txt";
    // Reads the file afresh at each call, in binary mode, so line ends arrive exactly as they were
    // written.
    const auto contents = [&path] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the dialog looks for the file.
    std::ofstream(path) << "kept\n";
    WriteProfileString("Paths", "Reports", folder);
    auto run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "tonight", QMessageBox::No);
    best.Button(506)->click();
    // "tonight" was typed but the question names "tonight.txt", so the ending is added before the
    // check for an existing file. Asking about the bare name would let the existing file be
    // replaced without a warning.
    EXPECT_EQ(run->question.toStdString(), "tonight.txt already exists.\nDo you want to replace it?");
    EXPECT_TRUE(run->stayedOpen);
    EXPECT_EQ(contents(), "kept\n");

    run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "tonight", QMessageBox::Yes);
    best.Button(506)->click();
    EXPECT_EQ(run->question.toStdString(), "tonight.txt already exists.\nDo you want to replace it?");
    // The first line matches the title with nothing after it, so the file's lines end in a plain
    // line feed, unlike those of the clipboard text.
    EXPECT_EQ(QString::fromStdString(contents()).section('\n', 0, 0), best.TitleLabel()->text());
    EXPECT_FALSE(std::filesystem::exists(folder + "/tonight")) << "no file under the name as typed";
    EXPECT_EQ(messages.Count(), 0u);

    std::ofstream(path) << "kept\n";
    {
        // The limit is big enough for the old five-character text but not for the report. The
        // block ends it before the results are checked.
        CScopedFileSizeLimit full(16);
        ASSERT_TRUE(full.Active());
        run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "tonight", QMessageBox::Yes);
        best.Button(506)->click();
    }
    ASSERT_EQ(messages.Count(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message and leaves the reason after it open.
    EXPECT_EQ(messages.Texts()[0].rfind("Unable to write the file\n\"" + path + "\"\n", 0), 0u)
        << messages.Texts()[0];
    // The old text survives a failed save, although replacing it had been confirmed.
    EXPECT_EQ(contents(), "kept\n");
}

TEST_F(VisibilitySheet, OptionSheetsRefuseValuesOutOfRangeAndRememberTheirPage) {
    CVisibilityOptionsSheet best(CVisibilityOptionsSheet::Best, &doc);
    best.SetWindow(WindowOptions());
    // A value set this way goes past the field's range, as typed input might. It is accept that
    // refuses it, names the range and turns to the field's page.
    best.m_StartHour->setValue(24);
    best.accept();
    EXPECT_NE(best.result(), QDialog::Accepted);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Please enter an integer between 0 and 23.");
    EXPECT_EQ(best.Tabs()->currentIndex(), 1);  // the page of the field
    best.m_StartHour->setValue(23);
    // The hour is valid now, so the next refusal comes from the minute, with its own range of 0 to
    // 59.
    best.m_EndMin->setValue(60);
    best.accept();
    EXPECT_EQ(messages.Texts().back(), "Please enter an integer between 0 and 59.");
    best.m_EndMin->setValue(59);
    best.accept();
    EXPECT_EQ(best.result(), QDialog::Accepted);
    EXPECT_EQ(best.Window().startHour, 23);
    // The arrows stay within the range.
    best.m_StartHour->stepBy(5);
    EXPECT_EQ(best.m_StartHour->value(), 23);

    CVisibilityOptionsSheet current(CVisibilityOptionsSheet::Current, &doc);
    current.SetMoment(22, 30, 15);
    current.m_Minute->setValue(60);
    messages.Clear();
    // The fields are checked before the button acts. With the minute at 60 it reports the problem
    // and leaves the hour at 22; once the minute is 30 again, the same call sets the hour to 0.
    current.OnMidnight();
    EXPECT_EQ(messages.Count(), 1u);
    int hour = 0, minute = 0, second = 0;
    current.GetMoment(hour, minute, second);
    EXPECT_EQ(hour, 22);
    EXPECT_EQ(current.m_Hour->value(), 22);
    current.m_Minute->setValue(30);
    current.OnMidnight();
    EXPECT_EQ(current.m_Hour->value(), 0);
    // Takes the time from the document, whose clock stands at 22:00:00, so the hour returns from 0
    // to 22.
    current.OnChartTime();
    EXPECT_EQ(current.m_Hour->value(), 22);
    current.Tabs()->setCurrentIndex(1);
    // Cancelling remembers the page too, as the reopened sheet shows, although the options
    // themselves were not accepted.
    current.reject();
    CVisibilityOptionsSheet reopened(CVisibilityOptionsSheet::Current, &doc);
    EXPECT_EQ(reopened.Tabs()->currentIndex(), 1);
    CVisibilityOptionsSheet otherKind(CVisibilityOptionsSheet::Best, &doc);
    EXPECT_EQ(otherKind.Tabs()->currentIndex(), 1);  // left on its time page above
}

}  // namespace
