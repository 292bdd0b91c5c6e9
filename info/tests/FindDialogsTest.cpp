// The comet and asteroid dialogs' target-list button, and the find-star dialog without proper
// names and with names to sort, with real clicks.
#include "FindObjectDlgs.h"
#include "FindSmallBodyDlg.h"
#include "FindStarDlg.h"
#include "GcvsWriter.h"
#include "GscPacker.h"
#include "MessageRecorder.h"
#include "QtTestWaits.h"
#include "Screenshots.h"
#include "StarChartFixture.h"
#include "StarDetailWriters.h"
#include "TestEnvironment.h"
#include "Tycho2Catalog.h"
#include "Tycho2Writer.h"
#include "Utility.h"
#include "WindowFit.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

std::vector<CFindSmallBodyDlg::Row> Rows() {
    return {{"Vesta", 4, 0}, {"2010 AB123", 0, 1}, {"Eros", 433, 2}, {"Ceres", 1, 3}};
}

// Selects the rows whose names are given (Ctrl-clicks after the first click).
void Select(QTreeWidget* list, const QStringList& names) {
    list->clearSelection();
    bool first = true;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (!names.contains(item->text(0))) continue;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                          list->visualItemRect(item).center());
        first = false;
    }
}

struct TargetCase {
    const char* name;
    QStringList selected;
    std::vector<std::string> targets;  // in list order (by number)
    int index;
};

TEST(FindSmallBodyDlg, TargetListTakesTheSelectedRowsOrEveryRow) {
    const TargetCase cases[] = {
        {"one row: every row", {"Eros"}, {"Ceres", "Vesta", "Eros", "2010 AB123"}, 2},
        {"two rows: those", {"Vesta", "2010 AB123"}, {"Vesta", "2010 AB123"}, 0},
        {"no row: every row, and no pick", {}, {"Ceres", "Vesta", "Eros", "2010 AB123"}, -1},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFindSmallBodyDlg dlg(CFindSmallBodyDlg::kAsteroids, Rows());
        std::vector<std::string> history;
        dlg.ToolbarHistory = [&history](const std::string& name) { history.push_back(name); };
        WhenModalOf<CFindSmallBodyDlg>([&c](CFindSmallBodyDlg* d) {
            Select(d->List(), c.selected);
            QTest::mouseClick(d->findChild<QPushButton*>("button725"), Qt::LeftButton);
        });
        ASSERT_EQ(dlg.exec(), QDialog::Accepted);
        EXPECT_EQ(dlg.ChosenAction, CFindSmallBodyDlg::kTargetList);
        std::vector<std::string> names;
        for (const TargetListRequest& t : dlg.Targets) {
            names.push_back(t.Name);
            EXPECT_EQ(t.Type, 102);
        }
        EXPECT_EQ(names, c.targets);
        EXPECT_EQ(dlg.Index, c.index);
        EXPECT_EQ(history.size(), c.index >= 0 ? 1u : 0u);
        // The rows go before the window does.
        EXPECT_EQ(dlg.List()->topLevelItemCount(), 0);
    }
}

TEST(FindSmallBodyDlg, CometsKeepTheirOrderAndOneColumn) {
    CFindSmallBodyDlg dlg(CFindSmallBodyDlg::kComets,
                          {{"C/2023 A3", 0, 0}, {"1P/Halley", 0, 1}, {"2P/Encke", 0, 2}});
    CMessageRecorder messages;
    WhenModalOf<CFindSmallBodyDlg>([](CFindSmallBodyDlg* d) {
        QTreeWidget* list = d->List();
        EXPECT_EQ(list->columnCount(), 1);
        QHeaderView* header = list->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(5, header->height() / 2));
        EXPECT_EQ(list->topLevelItem(0)->text(0), "C/2023 A3");
        // Two rows and Ephemeris: one row is needed.
        Select(list, {"1P/Halley", "2P/Encke"});
        QTest::mouseClick(d->findChild<QPushButton*>("button325"), Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        Select(list, {"1P/Halley"});
        QTest::mouseClick(d->findChild<QPushButton*>("button325"), Qt::LeftButton);
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_EQ(dlg.ChosenAction, CFindSmallBodyDlg::kEphemeris);
    EXPECT_EQ(dlg.Index, 1);
    // Comets keep their rows.
    EXPECT_EQ(dlg.List()->topLevelItemCount(), 3);
}

TEST(FindStarDlg, WithoutProperNamesTheFirstListHasTheFocus) {
    StoreDataRoot(MakeScratchFolder("no-star-names").c_str());
    CFindStarDlg dlg;
    WhenModalOf<CFindStarDlg>([](CFindStarDlg* d) {
        EXPECT_EQ(d->ProperNames()->count(), 0);
        EXPECT_TRUE(WaitUntil([d] { return d->GreekLetters()->hasFocus(); }));
        // The Greek letter button adds its three letters without a blank; a letter name shorter
        // than three letters is added whole.
        d->GreekLetters()->setCurrentRow(11);  // mu
        QTest::mouseClick(d->findChild<QPushButton*>("button426"), Qt::LeftButton);
        EXPECT_EQ(d->NameBox()->currentText(), "mu");
        d->reject();
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
}

// The proper names are listed alphabetically whatever their capitals, the first selected: the
// user finds a name where the alphabet puts it and "+" adds the one clicked.
TEST(FindStarDlg, ProperNamesAreListedAlphabetically) {
    const std::string root = MakeScratchFolder("star-names");
    // StarProp.dat in catalogue order (by Tycho-2 number), the names in no particular order.
    std::vector<StarNameEntry> names;
    int tyc2 = 10;
    for (const char* name : {"Polaris", "Vega", "Altair", "van Maanen's Star", "Deneb", "Acamar", "Zaurak"})
        names.push_back({MakeTycho2Id(100, tyc2++, 1), name});
    std::string error;
    ASSERT_TRUE(WriteStarNames(root, names, &error)) << error;
    StoreDataRoot(root.c_str());
    FreeStarNameTables();
    CFindStarDlg dlg;
    WhenModalOf<CFindStarDlg>([](CFindStarDlg* d) {
        QListWidget* names = d->ProperNames();
        QStringList shown;
        for (int i = 0; i < names->count(); ++i)
            shown << names->item(i)->text();
        EXPECT_EQ(shown, (QStringList{"Acamar", "Altair", "Deneb", "Polaris", "van Maanen's Star", "Vega",
                                      "Zaurak"}));
        EXPECT_EQ(names->currentRow(), 0);
        // A click on the fifth name and on "+".
        names->scrollToItem(names->item(4));
        QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                          names->visualItemRect(names->item(4)).center());
        QTest::mouseClick(d->findChild<QPushButton*>("button431"), Qt::LeftButton);
        EXPECT_EQ(d->NameBox()->currentText(), "van Maanen's Star");
        d->reject();
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    FreeStarNameTables();
}

// The kinds of designation the dialog names, for three data folders: an empty one, one as the
// project builds it from public packages (stars keyed by the folder itself, no PPM,
// Durchmusterung or GSC numbers), and one with every catalogue. A kind whose catalogue is
// missing is greyed and says so instead of giving an example that would find nothing.
TEST(FindStarDlg, DesignationsNameOnlyTheCataloguesOfTheDataFolder) {
    const std::vector<std::string> kinds = {
        "Proper name", "Bayer letter", "Flamsteed number", "Variable star", "Double star",
        "HIP number",  "HD number",    "SAO number",       "HR number",     "TYC number",
        "PPM number",  "BD number",    "CD number",        "CPD number",    "GSC number"};
    const std::vector<std::string> examples = {"Vega",       "alp Lyr",         "3 Lyr",        "RR Lyr",
                                               "STF 2272",   "HIP 91262",       "HD 172167",    "SAO 67174",
                                               "HR 7001",    "TYC 3105-2070-1", "PPM 81558",    "BD +38 3238",
                                               "CD -52 914", "CPD -60 5483",    "GSC 3105-2070"};
    enum Folder { kEmpty, kPackages, kEverything };
    for (const Folder folder : {kEmpty, kPackages, kEverything}) {
        SCOPED_TRACE(folder == kEmpty ? "empty" : folder == kPackages ? "packages" : "everything");
        const std::string root = MakeScratchFolder("star-designations");
        StoreDataRoot(root.c_str());
        if (folder != kEmpty) {
            SkyStar vega{279.2347, 38.7837, 3};
            vega.tyc3 = folder == kEverything ? 1 : 0;
            const Tycho2Id id = WriteSky(root, {vega}).ids.at(0);
            std::string e;
            ASSERT_TRUE(WriteStarNames(root, {{id, "Vega"}}, &e)) << e;
            ASSERT_TRUE(WriteStarLabels(root, {{id, 48, 3, 0, 0}}, &e)) << e;
            for (const StarNumberCatalog catalog : {StarNumberCatalog::Hip, StarNumberCatalog::Hd,
                                                    StarNumberCatalog::Sao, StarNumberCatalog::Hr})
                ASSERT_TRUE(WriteStarNumberIndex(root, catalog, {{id, 1}}, &e)) << e;
            ASSERT_TRUE(
                WriteGcvsFiles(root, {MakeGcvsRecord(50, ' ', 2, 284 * 360000u, 42 * 360000)}, nullptr, &e))
                << e;
            WdsRecord pair;
            pair.Discoverer = "STF";
            pair.Number = 2272;
            ASSERT_TRUE(WriteWdsFiles(root, {pair}, {}, {}, {}, &e)) << e;
            if (folder == kEverything) {
                ASSERT_TRUE(WriteStarNumberIndex(root, StarNumberCatalog::Ppm, {{id, 81558}}, &e)) << e;
                for (const DurchmusterungCatalog catalog :
                     {DurchmusterungCatalog::Bd, DurchmusterungCatalog::Cd, DurchmusterungCatalog::Cpd})
                    ASSERT_TRUE(WriteDurchmusterungIndex(root, catalog, {{id, 38, 3238}}, &e)) << e;
                ASSERT_TRUE(WriteGscFiles(root, SyntheticRegionBoundaries(), {}, &e)) << e;
            }
        }
        const size_t greyedFrom = folder == kEmpty ? 0 : folder == kPackages ? 9 : kinds.size();
        CFindStarDlg dlg;
        std::vector<std::string> shown;
        std::vector<bool> enabled;
        WhenModalOf<CFindStarDlg>([&](CFindStarDlg* d) {
            if (auto* list = d->findChild<QListWidget*>("listDesignations")) {
                for (int i = 0; i < list->count(); ++i) {
                    shown.push_back(list->item(i)->text().toStdString());
                    enabled.push_back(list->item(i)->flags().testFlag(Qt::ItemIsEnabled));
                }
            }
            if (folder == kPackages) SaveScreenshot(d, "find-star-dialog-project-data-folder");
            d->reject();
        });
        EXPECT_EQ(dlg.exec(), QDialog::Rejected);
        ASSERT_EQ(shown.size(), kinds.size()) << "the list of designations";
        for (size_t i = 0; i < kinds.size(); ++i) {
            const bool there = i < greyedFrom;
            EXPECT_EQ(enabled[i], there) << kinds[i];
            EXPECT_EQ(shown[i],
                      kinds[i] + ": " + (there ? examples[i] : std::string("not in the data folder")));
        }
    }
}

// The find dialogs as they open: every asteroid and comet name whole in its column (the name column
// takes two thirds of the list, as laid out, not of a list not yet sized), and each title whole in
// the title bar.
TEST(FindDialogs, NamesAndTitlesShowWhole) {
    StoreDataRoot(MakeScratchFolder("fit").c_str());
    struct Case {
        const char* name;
        std::function<QDialog*()> make;
    };
    const std::vector<CFindSmallBodyDlg::Row> asteroids = {{"Ceres", 1, 0},
                                                           {"Parthenope", 11, 1},
                                                           {"Eunomia", 15, 2},
                                                           {"Euphrosyne", 31, 3},
                                                           {"2010 AB123", 0, 4}};
    const std::vector<CFindSmallBodyDlg::Row> comets = {{"1P/Halley", 0, 0}, {"C/1995 O1 (Hale-Bopp)", 0, 1}};
    const Case cases[] = {
        {"Find Asteroid", [&] { return new CFindSmallBodyDlg(CFindSmallBodyDlg::kAsteroids, asteroids); }},
        {"Find Comet", [&] { return new CFindSmallBodyDlg(CFindSmallBodyDlg::kComets, comets); }},
        {"Find Object by Common Name", [] { return new CFindCommonNameDlg; }},
        {"Find Planet", [] { return new CFindPlanetDlg; }},
        {"Find Constellation", [] { return new CFindConstellationDlg; }},
        {"Find Deep-Sky Object", [] { return new CFindDeepSkyDlg; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> dialog(c.make());
        QStringList faults;
        WhenModalOf<QDialog>([&faults](QDialog* d) {
            faults = FitFindings(d);
            d->reject();
        });
        dialog->exec();
        EXPECT_EQ(dialog->windowTitle(), c.name);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
}

// Every caption with an underlined letter names the control that letter reaches, and none shows a
// bare "&".
TEST(FindDialogs, CaptionLettersReachTheirControls) {
    StoreDataRoot(MakeScratchFolder("captions").c_str());
    CFindPlanetDlg planet;
    CFindConstellationDlg constellation;
    CFindCommonNameDlg commonName;
    CFindDeepSkyDlg deepSky;
    CFindStarDlg star;
    for (QDialog* dlg :
         std::initializer_list<QDialog*>{&planet, &constellation, &commonName, &deepSky, &star}) {
        for (QLabel* label : dlg->findChildren<QLabel*>()) {
            if (!label->text().contains('&')) continue;
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_NE(label->buddy(), nullptr);
        }
    }
}

}  // namespace
