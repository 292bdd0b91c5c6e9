// The advanced object search's sheet offscreen, driven by keys and clicks: the first search ticks
// the deep-sky database, and OK names a condition that lets no object through instead of running
// a search that cannot find anything.
#include "DeepSkyCatalog.h"
#include "DeepSkyDatabaseWriter.h"
#include "DeepSkyReader.h"
#include "ItemCheckBoxes.h"
#include "MessageRecorder.h"
#include "QtTestWaits.h"
#include "Screenshots.h"
#include "SearchCriteriaValues.h"
#include "SearchPages.h"
#include "SearchSheet.h"
#include "TestEnvironment.h"
#include "Utility.h"
#include "WindowFit.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// The catalogue page's rows as a new chart has them: the deep-sky database's five sources and one
// user data catalog, none ticked.
std::vector<CatalogSearchSelection> NewChartRows() {
    return {{"Revised NGC/IC database", 0},
            {"Saguaro Astronomy Club database (SAC 7.2)", 0},
            {"Lyon-Meudon Extragalactic Database (PGC 1999)", 0},
            {"Strasbourg-ESO Catalogue of Galactic Planetary Nebulae", 0},
            {"Globular Clusters in the Milky Way (Harris, 1997)", 0},
            {"My double stars", 0}};
}

QListWidget* CheckList(CSearchSheet* sheet, int page) {
    sheet->Tabs()->setCurrentIndex(page);
    return sheet->Page(page)->findChild<QListWidget*>("list453");
}

// Space on each of the rows, from the first down.
void ToggleRows(QListWidget* list, std::initializer_list<int> rows) {
    ASSERT_TRUE(GiveFocus(list));
    for (int row : rows) {
        list->setCurrentRow(row);
        QTest::keyClick(list, Qt::Key_Space);
    }
}

void TypeInto(QWidget* page, const char* name, const QString& text) {
    auto* edit = page->findChild<QLineEdit*>(name);
    ASSERT_NE(edit, nullptr) << name;
    ASSERT_TRUE(GiveFocus(edit));
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// A click on the button's circle, at its left end (a wide button takes clicks only on the circle
// and its text; a check box likewise on its box).
void ClickRadio(QWidget* page, const char* name) {
    auto* radio = page->findChild<QRadioButton*>(name);
    ASSERT_NE(radio, nullptr) << name;
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(radio->height() / 2, radio->height() / 2));
    EXPECT_TRUE(radio->isChecked()) << name;
}

// Runs the sheet with `act`, then OK (and Cancel when the sheet stays). What became of it.
struct SheetRun {
    bool stayed = false;
    int pageAfterOk = -1;
    int result = -1;
};

SheetRun RunSheet(CSearchSheet& sheet, const std::function<void(CSearchSheet*)>& act) {
    SheetRun run;
    WhenModalOf<CSearchSheet>([&](CSearchSheet* s) {
        act(s);
        QTest::mouseClick(s->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        run.stayed = s->isVisible();
        run.pageAfterOk = s->Tabs()->currentIndex();
        if (run.stayed) s->reject();
    });
    run.result = sheet.exec();
    return run;
}

}  // namespace

TEST(SearchSheet, TheFirstSearchOfAChartTicksTheDeepSkyDatabase) {
    CMessageRecorder messages;
    CSearchSheet::RememberedPage = 0;
    CSearchSheet sheet;
    sheet.Criteria = InitialSearchCriteria();
    sheet.CatalogRows = NewChartRows();
    std::vector<bool> shown;
    const SheetRun run = RunSheet(sheet, [&shown](CSearchSheet* s) {
        QListWidget* list = CheckList(s, 1);
        for (int row = 0; row < list->count(); ++row)
            shown.push_back(IsChecked(list, row));
        EXPECT_EQ(list->currentRow(), 0);  // the page opens on its first row
    });
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, true, false}));
    EXPECT_EQ(run.result, QDialog::Accepted);
    EXPECT_EQ(messages.Count(), 0u);
    ASSERT_EQ(sheet.CatalogRows.size(), 6u);
    for (size_t i = 0; i < sheet.CatalogRows.size(); ++i)
        EXPECT_EQ(sheet.CatalogRows[i].Include, i < 5 ? 1 : 0) << sheet.CatalogRows[i].Name;

    // A choice the user made stays as it is: the data catalog alone.
    CSearchSheet again;
    again.Criteria = InitialSearchCriteria();
    again.CatalogRows = NewChartRows();
    again.CatalogRows[5].Include = 1;
    shown.clear();
    RunSheet(again, [&shown](CSearchSheet* s) {
        QListWidget* list = CheckList(s, 1);
        for (int row = 0; row < list->count(); ++row)
            shown.push_back(IsChecked(list, row));
    });
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, false, false, true}));
}

// The sheet's own messages send the user to its last pages ("Surface Brightness", "Name"): all
// eight tabs show whole, each a click away, and every page reads whole.
TEST(SearchSheet, EveryPageIsOneClickOnItsTabAway) {
    CMessageRecorder messages;
    CSearchSheet::RememberedPage = 0;
    CSearchSheet sheet;
    sheet.Criteria = InitialSearchCriteria();
    sheet.CatalogRows = NewChartRows();
    QStringList reached, faults;
    RunSheet(sheet, [&](CSearchSheet* s) {
        QTabBar* tabs = s->Tabs()->tabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect tab = tabs->tabRect(i);
            if (!tabs->rect().contains(tab)) continue;  // behind the scroll arrows: no click reaches it
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tab.center());
            if (s->Tabs()->currentIndex() == i) reached << tabs->tabText(i);
            for (const QString& fault : FitFindings(s))
                faults << tabs->tabText(i) + ": " + fault;
        }
    });
    EXPECT_EQ(reached, (QStringList{"Type", "Catalog", "Constellation", "Location", "Magnitude", "Size",
                                    "Surface Brightness", "Name"}));
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// The deep-sky sources as the chart offers them for a database whose objects come from the
// NGC/IC and PGC catalogues only, as the project's data folder has it, and for one with objects of
// every source: a source no object comes from is greyed, cannot be ticked and is left out of the
// first search; the others are ticked and searched as before.
TEST(SearchSheet, SourcesNotInTheDataFolderAreGreyedAndNeverTicked) {
    for (const bool everySource : {false, true}) {
        SCOPED_TRACE(everySource ? "every source" : "NGC/IC and PGC only");
        const std::string root = MakeScratchFolder("search-sources");
        StoreDataRoot(root.c_str());
        CDeepSkyDatabaseWriter writer;
        DeepSkyObjectSource m31 = MakeDeepSkyObject(10.6847, 41.2689, {"NGC 224", "M 31"}, 1, 340);
        m31.Sources = kSourceNgcIc | kSourcePgc;
        writer.Add(m31);
        if (everySource) {
            DeepSkyObjectSource m15 = MakeDeepSkyObject(322.4930, 12.1670, {"NGC 7078", "M 15"}, 4, 620);
            m15.Sources = kSourceNgcIc | kSourceSac | kSourceGlobularClusters | kSourcePlanetaryNebulae;
            writer.Add(m15);
        }
        std::string error;
        ASSERT_TRUE(writer.Write(root, &error)) << error;
        FreeDeepSkyTables();
        CDeepSkyCatalog deepSky;
        std::vector<CatalogSearchSelection> rows;
        deepSky.GetSearchCatalogs(rows);
        rows.push_back({"My double stars", 0});

        CMessageRecorder messages;
        CSearchSheet::RememberedPage = 0;
        CSearchSheet sheet;
        sheet.Criteria = InitialSearchCriteria();
        sheet.CatalogRows = rows;
        std::vector<bool> enabled, ticked;
        std::vector<std::string> texts;
        const SheetRun run = RunSheet(sheet, [&](CSearchSheet* s) {
            QListWidget* list = CheckList(s, 1);
            ASSERT_EQ(list->count(), 6);
            for (int row = 0; row < list->count(); ++row) {
                enabled.push_back(list->item(row)->flags().testFlag(Qt::ItemIsEnabled));
                ticked.push_back(IsChecked(list, row));
                texts.push_back(list->item(row)->text().toStdString());
            }
            if (!everySource) SaveScreenshot(s, "search-sheet-catalogs-project-data-folder");
            // A click on the box of every deep-sky source: only those that are there change.
            for (int row = 0; row < 5; ++row)
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CheckBoxPoint(list, row));
            ToggleRows(list, {0, 2});
            if (everySource) ToggleRows(list, {1, 3, 4});
        });
        FreeDeepSkyTables();
        ASSERT_EQ(run.result, QDialog::Accepted);
        EXPECT_EQ(messages.Count(), 0u);

        const std::vector<bool> there = {true, everySource, true, everySource, everySource, true};
        EXPECT_EQ(enabled, there);
        std::vector<bool> firstSearch = there;
        firstSearch[5] = false;  // the user's catalogue is not part of the deep-sky database
        EXPECT_EQ(ticked, firstSearch);
        const char* const names[5] = {"Revised NGC/IC database", "Saguaro Astronomy Club database (SAC 7.2)",
                                      "Lyon-Meudon Extragalactic Database (PGC 1999)",
                                      "Strasbourg-ESO Catalogue of Galactic Planetary Nebulae",
                                      "Globular Clusters in the Milky Way (Harris, 1997)"};
        ASSERT_EQ(texts.size(), 6u);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(texts[i], std::string(names[i]) + (there[i] ? "" : " (not in the data folder)"));
        ASSERT_EQ(sheet.CatalogRows.size(), 6u);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(sheet.CatalogRows[i].Include, there[i] ? 1 : 0) << names[i];
        EXPECT_EQ(sheet.CatalogRows[5].Include, 0);
    }
}

// Without a deep-sky database every source would find nothing: ticked ones are shown cleared, and
// OK says that no catalog is ticked.
TEST(SearchSheet, OnlyMissingSourcesTickedCountAsNoCatalog) {
    const std::string root = MakeScratchFolder("search-missing-only");
    StoreDataRoot(root.c_str());
    FreeDeepSkyTables();
    CDeepSkyCatalog deepSky;
    std::vector<CatalogSearchSelection> rows;
    deepSky.GetSearchCatalogs(rows);
    ASSERT_EQ(rows.size(), 5u);
    for (CatalogSearchSelection& row : rows)
        row.Include = 1;
    CMessageRecorder messages;
    CSearchSheet::RememberedPage = 0;
    CSearchSheet sheet;
    sheet.Criteria = InitialSearchCriteria();
    sheet.CatalogRows = rows;
    const SheetRun run = RunSheet(sheet, [](CSearchSheet* s) {
        QListWidget* list = CheckList(s, 1);
        for (int row = 0; row < list->count(); ++row)
            EXPECT_FALSE(IsChecked(list, row)) << row;
    });
    EXPECT_TRUE(run.stayed);
    EXPECT_EQ(run.pageAfterOk, 1);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "No catalog is ticked on the Catalog page, so the search would find nothing.\n"
              "Please tick the catalogs to search.");
}

struct ExclusionCase {
    const char* label;
    std::function<void(CSearchSheet*)> act;  // what the user does on the sheet
    int page;                                // where OK leaves the sheet; -1: the search runs
    const char* message;
};

class SearchSheetExclusion : public ::testing::TestWithParam<ExclusionCase> {};

TEST_P(SearchSheetExclusion, OkNamesTheConditionThatLetsNoObjectThrough) {
    const ExclusionCase& c = GetParam();
    CMessageRecorder messages;
    CSearchSheet::RememberedPage = 0;
    CSearchSheet sheet;
    sheet.Criteria = InitialSearchCriteria();
    sheet.CatalogRows = NewChartRows();
    const SheetRun run = RunSheet(sheet, c.act);
    if (c.page < 0) {
        EXPECT_EQ(run.result, QDialog::Accepted);
        EXPECT_EQ(messages.Count(), 0u);
        return;
    }
    EXPECT_TRUE(run.stayed);
    EXPECT_EQ(run.pageAfterOk, c.page);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], c.message);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, SearchSheetExclusion,
    ::testing::Values(
        ExclusionCase{"NoType", [](CSearchSheet* s) { ToggleRows(CheckList(s, 0), {0}); }, 0,
                      "No object type is ticked on the Type page, so the search would find nothing.\n"
                      "Please tick the types to search for."},
        ExclusionCase{"NoCatalog",
                      [](CSearchSheet* s) {
                          ToggleRows(CheckList(s, 1), {0, 1, 2, 3, 4});
                      },
                      1,
                      "No catalog is ticked on the Catalog page, so the search would find nothing.\n"
                      "Please tick the catalogs to search."},
        ExclusionCase{
            "NoConstellation", [](CSearchSheet* s) { ToggleRows(CheckList(s, 2), {0}); }, 2,
            "Neither \"All constellations\" nor any constellation is ticked on the Constellation "
            "page, so the search would find nothing.\nPlease tick the constellations to search in."},
        ExclusionCase{"MagnitudesReversed",
                      [](CSearchSheet* s) {
                          s->Tabs()->setCurrentIndex(4);
                          ClickRadio(s->Page(4), "radio535");
                          TypeInto(s->Page(4), "edit681", "12");
                          TypeInto(s->Page(4), "edit682", "10.5");
                      },
                      4,
                      "On the Magnitude page no magnitude lies between 12 and 10.5, so the search would find "
                      "nothing.\nPlease give the brighter (smaller) magnitude first."},
        // Objects without a magnitude still pass a reversed range when they are asked for.
        ExclusionCase{"MagnitudesReversedWithoutMagnitudeIncluded",
                      [](CSearchSheet* s) {
                          s->Tabs()->setCurrentIndex(4);
                          ClickRadio(s->Page(4), "radio535");
                          TypeInto(s->Page(4), "edit681", "12");
                          TypeInto(s->Page(4), "edit682", "10");
                          QWidget* box = s->Page(4)->findChild<QWidget*>("check677");
                          QTest::mouseClick(box, Qt::LeftButton, {},
                                            QPoint(box->height() / 2, box->height() / 2));
                      },
                      -1, ""},
        ExclusionCase{
            "SizesReversed",
            [](CSearchSheet* s) {
                s->Tabs()->setCurrentIndex(5);
                ClickRadio(s->Page(5), "radio7062");
                TypeInto(s->Page(5), "edit702", "5");
                TypeInto(s->Page(5), "edit703", "2");
            },
            5,
            "On the Size page no size lies between 5 and 2 arcmin, so the search would find nothing.\n"
            "Please give the smaller size first."},
        ExclusionCase{
            "SurfaceBrightnessReversedForGalaxies",
            [](CSearchSheet* s) {
                ToggleRows(CheckList(s, 0), {0, 1});  // galaxies only
                s->Tabs()->setCurrentIndex(6);
                ClickRadio(s->Page(6), "radio7072");
                TypeInto(s->Page(6), "edit709", "14");
                TypeInto(s->Page(6), "edit710", "13");
            },
            6,
            "Only galaxies are searched for, and on the Surface Brightness page no surface brightness "
            "lies between 14 and 13, so the search would find nothing.\n"
            "Please give the brighter (smaller) value first."},
        // Other types than galaxies are not measured by their surface brightness.
        ExclusionCase{"SurfaceBrightnessReversedForAllTypes",
                      [](CSearchSheet* s) {
                          s->Tabs()->setCurrentIndex(6);
                          ClickRadio(s->Page(6), "radio7072");
                          TypeInto(s->Page(6), "edit709", "14");
                          TypeInto(s->Page(6), "edit710", "13");
                      },
                      -1, ""},
        ExclusionCase{"NoNameToMatch",
                      [](CSearchSheet* s) {
                          s->Tabs()->setCurrentIndex(7);
                          ClickRadio(s->Page(7), "radio160");
                          TypeInto(s->Page(7), "edit253", ";,");
                      },
                      7,
                      "No name is given to match on the Name page, so the search would find nothing.\n"
                      "Please type the beginnings of the names to search for, or choose \"All names\"."}),
    [](const ::testing::TestParamInfo<ExclusionCase>& info) { return std::string(info.param.label); });

// The catalogue page of a chart's first search: only when CORVEX_SCREENSHOT_DIR names a folder.
TEST(SearchSheet, Screenshots) {
    const char* folder = std::getenv("CORVEX_SCREENSHOT_DIR");
    if (!folder) GTEST_SKIP() << "CORVEX_SCREENSHOT_DIR not set";
    CMessageRecorder messages;
    CSearchSheet::RememberedPage = 1;
    CSearchSheet sheet;
    sheet.Criteria = InitialSearchCriteria();
    sheet.CatalogRows = NewChartRows();
    WhenModalOf<CSearchSheet>([folder](CSearchSheet* s) {
        s->resize(560, 440);
        FlushEvents();
        s->grab().save(QString(folder) + "/search-first-run-catalog-page.png");
        s->reject();
    });
    sheet.exec();
    CSearchSheet::RememberedPage = 0;
}
