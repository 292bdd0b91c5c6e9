// The comet and asteroid dialogs' target-list button, and the find-star dialog without proper
// names and with names to sort, with real clicks.
#include "FindObjectDlgs.h"
#include "FindSmallBodyDlg.h"
#include "FindStarDlg.h"
#include "MessageRecorder.h"
#include "QtTestWaits.h"
#include "TestEnvironment.h"
#include "Tycho2Catalog.h"
#include "Utility.h"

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

// StarProp.dat in catalogue order (by Tycho-2 number): 26-byte entries, an int64 number and an
// 18-byte name.
void WriteStarNames(const std::string& root, const std::vector<std::string>& names) {
    const std::string folder = root + "/star/Tycho2";
    std::filesystem::create_directories(folder);
    std::ofstream out(folder + "/StarProp.dat", std::ios::binary);
    int64_t id = 1000000;
    for (const std::string& name : names) {
        char entry[26] = {};
        id += 10;
        for (int b = 0; b < 8; ++b)
            entry[b] = static_cast<char>((id >> (8 * b)) & 0xFF);
        std::memcpy(entry + 8, name.data(), std::min<size_t>(name.size(), 17));
        out.write(entry, sizeof entry);
    }
}

// The proper names are listed alphabetically whatever their capitals, the first selected: the
// user finds a name where the alphabet puts it and "+" adds the one clicked.
TEST(FindStarDlg, ProperNamesAreListedAlphabetically) {
    const std::string root = MakeScratchFolder("star-names");
    WriteStarNames(root, {"Polaris", "Vega", "Altair", "van Maanen's Star", "Deneb", "Acamar", "Zaurak"});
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
