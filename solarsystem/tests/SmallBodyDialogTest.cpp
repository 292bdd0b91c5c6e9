// The "Asteroids" sheet, the comet catalogue dialog and the orbit dialogs offscreen, driven by real
// clicks and keys: check boxes and Space, All and None, Find with its wrap, sorting by a column,
// Delete with the records renumbered, Open asking to save first, the saves, what OK and Cancel
// hand back, and orbits that are refused.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AsterPageCatalog.h"
#include "AsterPageDisplay.h"
#include "AsteroidCatalog.h"
#include "AsteroidLayer.h"
#include "AsteroidOrbitDlg.h"
#include "AsteroidSheet.h"
#include "CatalogFileSupport.h"
#include "CometCatalog.h"
#include "CometCatalogDlg.h"
#include "CometLayer.h"
#include "CometOrbitDlg.h"
#include "ElementCheckList.h"
#include "ElementFiles.h"
#include "ItemCheckBoxes.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "SaveDialogInput.h"
#include "TestEnvironment.h"
#include "UpDown.h"

namespace fs = std::filesystem;

namespace {

AsteroidElements Asteroid(int number, const char* name, char flag) {
    AsteroidElements a;
    a.number = number;
    SetSmallBodyName(a.name, name);
    a.flag = flag;
    a.epochYear = 2022, a.epochMonth = 8, a.epochDay = 9;
    a.meanAnomaly = 10.0 * number, a.semiMajorAxis = 2.0 + number / 100.0, a.eccentricity = 0.1;
    a.argPerihelion = 20, a.ascendingNode = 30, a.inclination = 5;
    a.absMagH = 8.5, a.slopeG = 0.15;
    return a;
}

CometElements Comet(const char* name, char flag) {
    CometElements c;
    SetSmallBodyName(c.name, name);
    c.flag = flag;
    c.periYear = 2022, c.periMonth = 9, c.periDay = 1.5;
    c.periDistance = 1.2, c.eccentricity = 0.98;
    c.argPerihelion = 10, c.ascendingNode = 20, c.inclination = 30;
    c.absMagH = 8, c.slopeK = 4;
    return c;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A click on a row's check box, where the view's delegate draws it.
void ClickCheckBox(QTreeWidget* list, QTreeWidgetItem* item) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CheckBoxPoint(list, item));
}

void ClickHeader(QTreeWidget* list, int column) {
    QHeaderView* header = list->header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

template <class T = QPushButton>
T* Control(QWidget* dialog, const char* name) {
    T* control = dialog->findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
}

void Click(QWidget* dialog, const char* name) {
    QPushButton* button = Control(dialog, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

std::vector<std::string> Names(QTreeWidget* list) {
    std::vector<std::string> names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names.push_back(list->topLevelItem(i)->text(0).toStdString());
    return names;
}

class SmallBodyDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        AppProfile().DeleteAll();
        folder = MakeScratchFolder("smallbody-dialogs");
        savedBeep = CAsterPageCatalog::Beep;
        CAsterPageCatalog::Beep = [this] { ++beeps; };
    }
    void TearDown() override {
        CAsterPageCatalog::Beep = savedBeep;
        AppProfile().DeleteAll();
    }

    std::string WriteAsteroids(const char* name, const std::vector<AsteroidElements>& records,
                               const std::string& extra = {}) {
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(WriteAsteroidCatalog(path, records));
        if (!extra.empty()) std::ofstream(path, std::ios::app) << extra;
        return path;
    }

    std::string folder;
    CMessageRecorder messages;
    std::function<void()> savedBeep;
    int beeps = 0;
};

const std::vector<AsteroidElements> kFive = {Asteroid(1, "Ceres", 'A'), Asteroid(2, "Pallas", ' '),
                                             Asteroid(3, "Juno", ' '), Asteroid(10, "Hygiea", 'A'),
                                             Asteroid(0, "1927 LA", ' ')};

TEST_F(SmallBodyDialogs, CatalogPageChecksAllNoneAndFind) {
    const std::string path = WriteAsteroids("five.cat", kFive);
    CAsterPageCatalog page;
    page.Show(0, path);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_FALSE(page.List()->isVisible());
    EXPECT_FALSE(Control(&page, "button1005")->isEnabled());
    Click(&page, "button1027");
    ASSERT_TRUE(page.List()->isVisible());
    EXPECT_FALSE(Control(&page, "button1027")->isVisible());
    EXPECT_TRUE(Control(&page, "button1005")->isEnabled());
    EXPECT_EQ(page.windowTitle().toStdString(), "Asteroids: " + path);
    QTreeWidget* list = page.List();
    ASSERT_EQ(Names(list), (std::vector<std::string>{"Ceres", "Pallas", "Juno", "Hygiea", "1927 LA"}));
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(list->topLevelItem(4)->text(1), "0");
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));

    // A click on Pallas' check box selects it and sets its flag; Space on it clears it again.
    ClickCheckBox(list, list->topLevelItem(1));
    EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
    EXPECT_EQ(page.Records()[1].flag, 'A');
    EXPECT_TRUE(page.Modified());
    ASSERT_TRUE(GiveFocus(list));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(page.Records()[1].flag, ' ');

    Click(&page, "button1005");  // All
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(page.Records()[static_cast<size_t>(i)].flag, 'A');
    Click(&page, "button1006");  // None
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(page.Records()[static_cast<size_t>(i)].flag, ' ');
        EXPECT_EQ(list->topLevelItem(i)->checkState(0), Qt::Unchecked);
    }

    // Find from the row after the selected one, wrapping past the end; without a match, a beep.
    QLineEdit* findText = Control<QLineEdit>(&page, "edit1025");
    findText->setText("h");
    list->setCurrentItem(list->topLevelItem(3));  // Hygiea itself
    Click(&page, "button1026");
    EXPECT_EQ(list->currentItem(), list->topLevelItem(3)) << "the only match, found after the wrap";
    findText->setText("j");
    Click(&page, "button1026");
    EXPECT_EQ(list->currentItem(), list->topLevelItem(2));
    EXPECT_EQ(beeps, 0);
    findText->setText("Vesta");
    Click(&page, "button1026");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(list->currentItem(), list->topLevelItem(2));
}

TEST_F(SmallBodyDialogs, CatalogPageSortsByNumberDescendingFirstAndByName) {
    CAsterPageCatalog page;
    page.Show(0, WriteAsteroids("sort.cat", kFive));
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    Click(&page, "button1027");
    QTreeWidget* list = page.List();
    ClickHeader(list, 1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Hygiea", "Juno", "Pallas", "Ceres", "1927 LA"}));
    ClickHeader(list, 1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"1927 LA", "Ceres", "Pallas", "Juno", "Hygiea"}));
    ClickHeader(list, 0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"1927 LA", "Ceres", "Hygiea", "Juno", "Pallas"}));
    // Rows keep their records: the check box of a sorted row still sets its own record's flag.
    ClickCheckBox(list, list->topLevelItem(3));  // Juno
    EXPECT_EQ(page.Records()[2].flag, 'A');
}

TEST_F(SmallBodyDialogs, DeletingTheThirdOfFiveRenumbersTheRows) {
    const std::string path = WriteAsteroids("delete.cat", kFive);
    CAsterPageCatalog page;
    page.Show(0, path);
    page.show();
    Click(&page, "button1027");
    QTreeWidget* list = page.List();
    list->setCurrentItem(list->topLevelItem(2));
    messages.Answer(MsgAnswer::No);
    Click(&page, "button1003");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Delete asteroid \"3 Juno\" from the catalog?");
    EXPECT_EQ(list->topLevelItemCount(), 5);
    messages.Answer(MsgAnswer::Yes);
    Click(&page, "button1003");
    ASSERT_EQ(list->topLevelItemCount(), 4);
    ASSERT_EQ(page.Records().size(), 4u);
    EXPECT_EQ(list->currentItem(), list->topLevelItem(2)) << "the row now at that place";
    for (int i = 0; i < 4; ++i) {
        const int data = CElementCheckList::RecordIndex(list->topLevelItem(i));
        EXPECT_EQ(data, i);
        EXPECT_EQ(list->topLevelItem(i)->text(0).toStdString(),
                  page.Records()[static_cast<size_t>(data)].name);
    }
    // OK saves the four over the file; the file is read back the same.
    ASSERT_TRUE(page.Take());
    EXPECT_TRUE(page.Changed());
    std::vector<AsteroidElements> back;
    ASSERT_TRUE(ReadAsteroidCatalog(path, nullptr, back));
    ASSERT_EQ(back.size(), 4u);
    EXPECT_STREQ(back[2].name, "Hygiea");
}

TEST_F(SmallBodyDialogs, OpenOffersToSaveFirstAndReadsTheChosenFile) {
    const std::string first = WriteAsteroids("first.cat", kFive);
    const std::string second = WriteAsteroids("second.cat", {Asteroid(433, "Eros", 'A')});
    CAsterPageCatalog page;
    page.Show(0, first);
    page.show();
    Click(&page, "button1027");
    ClickCheckBox(page.List(), page.List()->topLevelItem(2));
    catalogfile::OpenRequest asked;
    page.AskOpenPath = [&](QWidget*, const catalogfile::OpenRequest& request, std::string& chosen) {
        asked = request;
        chosen = second;
        return true;
    };
    WriteProfileString("Paths", "AsteroidCat", "/somewhere/");
    messages.Answer(MsgAnswer::Yes);
    Click(&page, "button1004");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "The current asteroid catalog has been changed.\nDo you want to save these changes before\n"
              "opening a different catalog?");
    EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(asked.path, first);
    std::vector<AsteroidElements> saved;
    ASSERT_TRUE(ReadAsteroidCatalog(first, nullptr, saved));
    EXPECT_EQ(saved[2].flag, 'A') << "saved before the other file was opened";
    EXPECT_EQ(Names(page.List()), std::vector<std::string>{"Eros"});
    EXPECT_FALSE(page.Modified());
    EXPECT_TRUE(page.PathChanged());
    EXPECT_EQ(page.Catalog(), second);
    EXPECT_EQ(GetProfileString("Paths", "AsteroidCat"), folder + "/");
    ASSERT_TRUE(page.Take());
    EXPECT_EQ(GetProfileString("Asteroids", "Catalog"), second);
    EXPECT_EQ(GetProfileInt("Asteroids", "CatalogType", -1), 0);
}

// The catalogue's open dialog starts at the catalogue in use, else in the folder last used, else in
// the user's documents folder: never in the folder the program was started from.
TEST_F(SmallBodyDialogs, OpenDialogStartsInTheUsersOwnFolders) {
    ScratchUserFolders user;
    const std::string kept = MakeScratchFolder("catalogues");
    std::ofstream(kept + "/comet.cat") << "\n";
    const struct {
        const char* name;
        catalogfile::OpenRequest request;
        std::string folder, file;
    } cases[] = {
        {"nothing", {"Open Comet Catalog", "", ""}, user.Documents, ""},
        {"a folder remembered", {"Open Comet Catalog", "", kept + "/"}, kept, ""},
        {"the catalogue in use", {"Open Comet Catalog", kept + "/comet.cat", ""}, kept, "comet.cat"},
        {"a catalogue named without its folder",
         {"Open Comet Catalog", "comet.cat", ""},
         user.Documents,
         "comet.cat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto seen = NoteNextFileDialog();
        std::string chosen;
        EXPECT_FALSE(catalogfile::RunOpenDialog(nullptr, c.request, chosen));
        ASSERT_TRUE(seen->opened);
        EXPECT_EQ(seen->folder.toStdString(), c.folder);
        EXPECT_EQ(seen->name.toStdString(), c.file);
    }
}

// A file that holds other lines than records and comments is only replaced when the user agrees;
// No keeps the changes on screen, and so does a save that fails, which is reported.
TEST_F(SmallBodyDialogs, SavesAskBeforeDroppingForeignLinesAndReportFailures) {
    const std::string path = WriteAsteroids("foreign.cat", kFive, "this line is no asteroid\n");
    const std::string before = ReadText(path);
    CAsterPageCatalog page;
    page.Show(0, path);
    page.show();
    Click(&page, "button1027");
    ClickCheckBox(page.List(), page.List()->topLevelItem(1));
    messages.Answer(MsgAnswer::No);
    EXPECT_FALSE(page.Take()) << "No keeps the sheet open with the change";
    EXPECT_TRUE(page.Modified());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);
    EXPECT_NE(messages.Texts()[0].find("holds 1 lines that are not asteroid records"), std::string::npos);
    EXPECT_EQ(ReadText(path), before);
    messages.Answer(MsgAnswer::Yes);
    EXPECT_TRUE(page.Take());
    EXPECT_EQ(ReadText(path).find("no asteroid"), std::string::npos);

    // A file in a folder that went away cannot be written: reported, still modified.
    const std::string gone = folder + "/gone";
    fs::create_directories(gone);
    const std::string lost = WriteAsteroids("gone/lost.cat", kFive);
    CAsterPageCatalog other;
    other.Show(0, lost);
    Click(&other, "button1027");
    ClickCheckBox(other.List(), other.List()->topLevelItem(1));
    fs::remove_all(gone);
    messages.Clear();
    EXPECT_FALSE(other.Take());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0].rfind("Unable to save the catalog\n\"" + lost + "\"", 0), 0u);
    EXPECT_TRUE(other.Modified());
}

TEST_F(SmallBodyDialogs, ExternalCatalogueTypesDisableTheEditor) {
    CAsterPageCatalog page;
    page.Show(2, WriteAsteroids("ext.cat", kFive));
    page.show();
    EXPECT_FALSE(Control(&page, "button1027")->isEnabled());
    EXPECT_FALSE(Control(&page, "button1004")->isEnabled());
    QTest::mouseClick(Control<QRadioButton>(&page, "radio1029"), Qt::LeftButton);
    EXPECT_TRUE(Control(&page, "button1027")->isEnabled());
    Click(&page, "button1027");
    QTest::mouseClick(Control<QRadioButton>(&page, "radio1030"), Qt::LeftButton);
    EXPECT_FALSE(page.List()->isVisible());
    EXPECT_FALSE(Control(&page, "button1001")->isEnabled());
    EXPECT_EQ(page.CatalogType(), 1);
    ASSERT_TRUE(page.Take());
    EXPECT_TRUE(page.Changed());
    EXPECT_EQ(GetProfileInt("Asteroids", "CatalogType", -1), 1);
}

// ---- The sheet through the layer's command ----

TEST_F(SmallBodyDialogs, SheetTakesTheValuesAndAsksForAReloadWhenTheSelectionChanged) {
    CAsteroidCatalog catalog;
    catalog.Catalog = WriteAsteroids("sheet.cat", kFive);
    catalog.SelectionMethod = 1;
    catalog.NumberLimit = 100;
    catalog.ListCurrent = catalog.PositionsComputed = 1;
    CAsteroidLayer layer;
    layer.MagLimit = 1200;
    WhenModalOf<CAsteroidSheet>([](CAsteroidSheet* sheet) {
        EXPECT_EQ(sheet->windowTitle(), "Asteroids");
        EXPECT_EQ(sheet->Tabs()->count(), 2);
        EXPECT_EQ(Control<QLineEdit>(sheet, "edit1020")->text(), "100");
        EXPECT_EQ(Control<QLineEdit>(sheet, "edit1010")->text(), "12");
        EXPECT_TRUE(Control<QRadioButton>(sheet, "radio1024")->isChecked());
        EXPECT_EQ(Control<QLineEdit>(sheet, "edit1013")->text(), "1");
        EXPECT_EQ(Control<QLineEdit>(sheet, "edit1015")->text(), "5");
        QTest::mouseClick(Control<QRadioButton>(sheet, "radio1009"), Qt::LeftButton);
        Control<QLineEdit>(sheet, "edit1021")->setText("2.5");
        Control<QLineEdit>(sheet, "edit1022")->setText("3.3");
        QTest::mouseClick(Control<QRadioButton>(sheet, "radio1012"), Qt::LeftButton);
        Control<QLineEdit>(sheet, "edit1010")->setText("11.255");
        Control<QLineEdit>(sheet, "edit1015")->setText("7");
        sheet->accept();
    });
    EXPECT_TRUE(layer.ConfigureDialog(catalog, nullptr));
    EXPECT_EQ(catalog.SelectionMethod, 2);
    EXPECT_EQ(catalog.ALow, 2.5);
    EXPECT_EQ(catalog.AHigh, 3.3);
    EXPECT_EQ(catalog.LevelHigh, 6);
    EXPECT_EQ(layer.MagFilter, 1);
    EXPECT_EQ(layer.MagLimit, 1126);
    EXPECT_EQ(catalog.ListCurrent, 0) << "cleared, so the chart reads the file again";
    EXPECT_EQ(catalog.PositionsComputed, 0);

    // A number out of range keeps the sheet open on its page; Cancel then changes nothing.
    catalog.ListCurrent = catalog.PositionsComputed = 1;
    WhenModalOf<CAsteroidSheet>([this](CAsteroidSheet* sheet) {
        sheet->Tabs()->setCurrentIndex(1);
        Control<QLineEdit>(sheet, "edit1020")->setText("0");
        sheet->accept();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->Tabs()->currentIndex(), 0);
        EXPECT_EQ(messages.Texts().back(), "Please enter an integer between 1 and 99999.");
        sheet->reject();
    });
    EXPECT_FALSE(layer.ConfigureDialog(catalog, nullptr));
    EXPECT_EQ(catalog.ListCurrent, 1);
}

// ---- The comet catalogue dialog ----

class CometDialog : public SmallBodyDialogs {
protected:
    void SetUp() override {
        SmallBodyDialogs::SetUp();
        catalog.Catalog = folder + "/comet.cat";
        ASSERT_TRUE(WriteCometCatalog(catalog.Catalog, {Comet("2P/Encke", 'A'), Comet("C/2022 E3 (ZTF)", ' '),
                                                        Comet("12P/Pons-Brooks", ' ')}));
        catalog.ListCurrent = catalog.PositionsComputed = 1;
    }
    CCometCatalog catalog;
    CCometLayer layer;
};

TEST_F(CometDialog, ATogglePlusCancelStillReloadsFlaggedComets) {
    for (int method : {0, 1}) {
        catalog.SelectionMethod = method;
        catalog.ListCurrent = catalog.PositionsComputed = 1;
        WhenModalOf<CCometCatalogDlg>([](CCometCatalogDlg* dlg) {
            QTreeWidget* list = dlg->List();
            ASSERT_EQ(list->topLevelItemCount(), 3);
            ClickCheckBox(list, list->topLevelItem(1));
            EXPECT_EQ(dlg->Records()[1].flag, 'A');
            EXPECT_TRUE(dlg->SelectionChanged());
            dlg->reject();
        });
        EXPECT_EQ(layer.ConfigureDialog(catalog, nullptr), method == 0) << "method " << method;
        EXPECT_EQ(catalog.ListCurrent, method == 0 ? 0 : 1) << "method " << method;
    }
    std::vector<CometElements> records;
    ASSERT_TRUE(ReadCometCatalog(catalog.Catalog, nullptr, records));
    EXPECT_EQ(records[1].flag, ' ') << "Cancel saves nothing";
}

TEST_F(CometDialog, AddEditDeleteAllNoneAndOk) {
    WhenModalOf<CCometCatalogDlg>([this](CCometCatalogDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle().toStdString(), "Comets: " + catalog.Catalog);
        EXPECT_EQ(Control<QLineEdit>(dlg, "edit1009")->text(), "180");
        // Add: the orbit dialog with q = 1, e = 1 (refused first with q = 0).
        WhenModalOf<CCometOrbitDlg>([this](CCometOrbitDlg* orbit) {
            EXPECT_EQ(Control<QLineEdit>(orbit, "edit195")->text(), "1");
            EXPECT_EQ(Control<QLineEdit>(orbit, "edit196")->text(), "1");
            EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(orbit, "edit203"));
            Control<QLineEdit>(orbit, "edit203")->setText("C/2099 Z1 (Test)");
            Control<QLineEdit>(orbit, "edit195")->setText("0");
            orbit->accept();
            EXPECT_TRUE(orbit->isVisible());
            EXPECT_EQ(messages.Texts().back(), "Please enter a perihelion distance greater than 0.");
            Control<QLineEdit>(orbit, "edit195")->setText("0.75");
            // The month by its arrows: the name follows.
            orbit->findChild<CUpDown*>("spin370")->Step(+1);
            orbit->accept();
        });
        Click(dlg, "button1001");
        ASSERT_EQ(dlg->Records().size(), 4u);
        EXPECT_STREQ(dlg->Records()[3].name, "C/2099 Z1 (Test)");
        EXPECT_EQ(dlg->Records()[3].periDistance, 0.75);
        EXPECT_EQ(dlg->List()->topLevelItem(3)->checkState(0), Qt::Unchecked);
        // Delete the first: the rest keep pointing at their records.
        dlg->List()->setCurrentItem(dlg->List()->topLevelItem(0));
        messages.Answer(MsgAnswer::Yes);
        Click(dlg, "button1003");
        EXPECT_EQ(messages.Texts().back(), "Delete comet \"2P/Encke\" from the catalog?");
        ASSERT_EQ(dlg->List()->topLevelItemCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(CElementCheckList::RecordIndex(dlg->List()->topLevelItem(i)), i);
        Click(dlg, "button1005");
        for (const CometElements& c : dlg->Records())
            EXPECT_EQ(c.flag, 'A');
        QTest::mouseClick(Control<QRadioButton>(dlg, "radio1007"), Qt::LeftButton);
        Control<QLineEdit>(dlg, "edit1010")->setText("9.5");
        dlg->accept();
    });
    EXPECT_TRUE(layer.ConfigureDialog(catalog, nullptr));
    EXPECT_EQ(catalog.SelectionMethod, 0);
    EXPECT_EQ(layer.MagLimit, 950);
    std::vector<CometElements> records;
    ASSERT_TRUE(ReadCometCatalog(catalog.Catalog, nullptr, records));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_STREQ(records[2].name, "C/2099 Z1 (Test)");
    EXPECT_EQ(records[2].flag, 'A');
    // One step on from this month (the arrows stop at December).
    EXPECT_EQ(records[2].periMonth, std::min(QDate::currentDate().month() + 1, 12));
}

TEST_F(CometDialog, OpenAsksToSaveAndAChosenFileGoesToTheProfile) {
    const std::string other = folder + "/other.cat";
    ASSERT_TRUE(WriteCometCatalog(other, {Comet("1P/Halley", 'A')}));
    WhenModalOf<CCometCatalogDlg>([&](CCometCatalogDlg* dlg) {
        ClickCheckBox(dlg->List(), dlg->List()->topLevelItem(2));
        dlg->AskOpenPath = [&](QWidget*, const catalogfile::OpenRequest&, std::string& chosen) {
            chosen = other;
            return true;
        };
        messages.Answer(MsgAnswer::No);
        Click(dlg, "button1004");
        EXPECT_EQ(messages.Texts().back(),
                  "The current comet catalog has been changed.\nDo you want to save these changes before\n"
                  "opening a different catalog?");
        EXPECT_EQ(dlg->List()->topLevelItemCount(), 1);
        EXPECT_FALSE(dlg->Modified());
        dlg->accept();
    });
    EXPECT_TRUE(layer.ConfigureDialog(catalog, nullptr));
    EXPECT_EQ(catalog.Catalog, other);
    EXPECT_EQ(GetProfileString("Comets", "Catalog"), other);
    std::vector<CometElements> records;
    ASSERT_TRUE(ReadCometCatalog(folder + "/comet.cat", nullptr, records));
    EXPECT_EQ(records[2].flag, ' ') << "No kept the first file as it was";
}

// ---- Two copies of Corvex on one profile, each with a catalogue open ----

// One copy's editor of an element catalogue (the asteroid page, the comet dialog) as the user
// drives it: opened on a file, a record added or changed through the orbit dialog or deleted, and
// OK, which saves (true: the save was done and the page or dialog closes).
struct CatalogueEditor {
    std::function<void(const std::string& path)> open;
    std::function<void()> add;     // the orbit dialog names the record
    std::function<void()> edit;    // the selected row, which the orbit dialog names anew
    std::function<void()> remove;  // the selected row
    std::function<bool()> ok;
    std::function<QTreeWidget*()> list;
};

CatalogueEditor AsteroidEditor() {
    auto page = std::make_shared<CAsterPageCatalog>();
    return {[page](const std::string& path) {
                page->Show(0, path);
                page->OnEditCatalog();
            },
            [page] { page->OnAdd(); },
            [page] { page->OnEdit(); },
            [page] { page->OnDelete(); },
            [page] { return page->Take(); },
            [page] { return static_cast<QTreeWidget*>(page->List()); }};
}

CatalogueEditor CometEditor() {
    auto dlg = std::make_shared<CCometCatalogDlg>();
    return {[dlg](const std::string& path) {
                dlg->Catalog = path;
                dlg->OnInitDialog();
            },
            [dlg] { dlg->OnAdd(); },
            [dlg] { dlg->OnEdit(); },
            [dlg] { dlg->OnDelete(); },
            [dlg] {
                dlg->setResult(QDialog::Rejected);
                dlg->accept();
                return dlg->result() == QDialog::Accepted;
            },
            [dlg] { return static_cast<QTreeWidget*>(dlg->List()); }};
}

// Selects the row that shows name.
void SelectRowNamed(QTreeWidget* list, const std::string& name) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0).toStdString() == name) {
            list->setCurrentItem(list->topLevelItem(i));
            return;
        }
    ADD_FAILURE() << "no row " << name;
}

// Two copies with the same catalogue open: the second adds a record and saves, then the first
// adds one of its own and saves. The file keeps both, and the first copy's list shows them; nothing
// is said. The first copy then deletes the other's record and saves again, nobody else writing:
// its list is what it wrote, so the deletion holds (a save that took the file as it was first read
// for its base would bring the record back as the other copy's addition). A file that meanwhile
// took a line that is no record is not merged but kept beside, and said. A record that another
// copy changed stays in its place when this copy then adds one.
TEST_F(SmallBodyDialogs, TwoCopiesWithACatalogueOpenKeepEachOthersRecords) {
    const struct {
        const char* what;
        std::function<bool(const std::string& path)> write;  // the catalogue as the user has it
        std::function<CatalogueEditor()> editor;
        std::function<std::vector<std::string>(const std::string& path)> names;  // the file's records
        std::string kept, added;  // a record of the file, and the name the orbit dialog gives
    } kinds[] = {
        {"asteroids",
         [](const std::string& path) {
             return WriteAsteroidCatalog(path, {Asteroid(1, "Ceres", 'A'), Asteroid(2, "Pallas", ' ')});
         },
         AsteroidEditor,
         [](const std::string& path) {
             std::vector<AsteroidElements> records;
             EXPECT_TRUE(ReadAsteroidCatalog(path, nullptr, records));
             std::vector<std::string> names;
             for (const AsteroidElements& r : records)
                 names.push_back(r.name);
             return names;
         },
         "Ceres", "Pallas"},
        {"comets",
         [](const std::string& path) {
             return WriteCometCatalog(path, {Comet("2P/Encke", 'A'), Comet("1P/Halley", ' ')});
         },
         CometEditor,
         [](const std::string& path) {
             std::vector<CometElements> records;
             EXPECT_TRUE(ReadCometCatalog(path, nullptr, records));
             std::vector<std::string> names;
             for (const CometElements& r : records)
                 names.push_back(r.name);
             return names;
         },
         "2P/Encke", "1P/Halley"},
    };
    // The orbit dialog of the next Add names its record.
    const auto named = [](const char* name) {
        WhenModalOf<QDialog>([name](QDialog* orbit) {
            Control<QLineEdit>(orbit, "edit203")->setText(name);
            orbit->accept();
        });
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const std::string path = folder + "/" + kind.what + ".cat";
        ASSERT_TRUE(kind.write(path));
        CatalogueEditor one = kind.editor(), two = kind.editor();
        one.open(path);
        two.open(path);
        messages.Clear();
        named("Second copy's");
        two.add();
        ASSERT_TRUE(two.ok());
        named("First copy's");
        one.add();
        ASSERT_TRUE(one.ok());
        const std::vector<std::string> both = {kind.kept, kind.added, "First copy's", "Second copy's"};
        EXPECT_EQ(kind.names(path), both) << "the other copy's record is lost";
        EXPECT_EQ(Names(one.list()), both) << "the list shows the records as written";
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{});

        SelectRowNamed(one.list(), "Second copy's");
        messages.Answer(MsgAnswer::Yes);
        one.remove();
        ASSERT_TRUE(one.ok());
        EXPECT_EQ(kind.names(path), (std::vector<std::string>{kind.kept, kind.added, "First copy's"}));
        EXPECT_EQ(messages.Count(), 1u) << "the question whether to delete, and nothing else";

        // A file changed meanwhile with a line that is no record, which a merge would drop unasked:
        // it is kept as it is beside, and the user is told where.
        CatalogueEditor three = kind.editor();
        three.open(path);
        const std::string edited = ReadText(path) + "a line that is no record\n";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << edited;
        messages.Clear();
        named("Third copy's");
        three.add();
        ASSERT_TRUE(three.ok());
        const std::string beside = folder + "/" + kind.what + " (1).cat";
        EXPECT_EQ(ReadText(beside), edited);
        EXPECT_EQ(kind.names(path),
                  (std::vector<std::string>{kind.kept, kind.added, "First copy's", "Third copy's"}));
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_NE(messages.Texts()[0].find("was changed by another copy of Corvex after it was read here"),
                  std::string::npos);
        EXPECT_NE(messages.Texts()[0].find("kept in\n\"" + beside + "\""), std::string::npos)
            << messages.Texts()[0];

        CatalogueEditor four = kind.editor(), five = kind.editor();
        four.open(path);
        five.open(path);
        messages.Clear();
        SelectRowNamed(five.list(), kind.added);
        named("Changed there");
        five.edit();
        ASSERT_TRUE(five.ok());
        named("Fourth copy's");
        four.add();
        ASSERT_TRUE(four.ok());
        EXPECT_EQ(kind.names(path), (std::vector<std::string>{kind.kept, "Changed there", "First copy's",
                                                              "Third copy's", "Fourth copy's"}));
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    }
}

// After a merge save every row shows the record of its place, as the list shows a catalogue it
// reads: row i the record i as merged, with its texts, its check box and its index, the first
// row selected, whatever order a click on a column left the rows in and however many records the
// other copy added or deleted; a page that reads the file as written shows the same rows. The rows
// are the list's own, not rows made anew.
TEST_F(SmallBodyDialogs, AMergeSaveShowsEveryRowAsTheMergedRecordStands) {
    const auto rows = [](QTreeWidget* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            out.push_back(std::to_string(CElementCheckList::RecordIndex(item)) + " " +
                          item->text(0).toStdString() + " " + item->text(1).toStdString() +
                          (CElementCheckList::IsChecked(item) ? " [x]" : " [ ]"));
        }
        return out;
    };
    const auto expected = [](const std::vector<AsteroidElements>& records) {
        std::vector<std::string> out;
        for (size_t i = 0; i < records.size(); ++i)
            out.push_back(std::to_string(i) + " " + records[i].name + " " +
                          std::to_string(records[i].number) + (records[i].flag == 'A' ? " [x]" : " [ ]"));
        return out;
    };
    for (const int kept : {30, 20, 40}) {  // the other copy keeps as many, then adds up to 30
        SCOPED_TRACE(kept);
        std::vector<AsteroidElements> file;
        for (int i = 1; i <= 30; ++i)
            file.push_back(Asteroid(i, ("Rock " + std::to_string(i)).c_str(), i % 3 ? ' ' : 'A'));
        const std::string path = WriteAsteroids("merge-rows.cat", file);
        CAsterPageCatalog page;
        page.Show(0, path);
        page.OnEditCatalog();
        page.OnSort(0);
        page.OnSort(0);  // names in descending order
        // A mark on every row: the rows that a merge keeps are the rows the list had, not rows made
        // anew for the 50,000 records of a long catalogue.
        constexpr int kMark = Qt::UserRole + 7;
        for (int i = 0; i < page.List()->topLevelItemCount(); ++i)
            page.List()->topLevelItem(i)->setData(0, kMark, i);
        QTreeWidgetItem* switched = page.List()->topLevelItem(4);
        switched->setCheckState(0, CElementCheckList::IsChecked(switched) ? Qt::Unchecked : Qt::Checked);

        // The other copy: one record deleted, one changed, one selected, some added or cut off.
        file.erase(file.begin() + 6);
        file[10].absMagH = 12.25;
        file[15].flag = 'A';
        while (static_cast<int>(file.size()) >= kept)
            file.pop_back();
        while (static_cast<int>(file.size()) < kept) {
            const int n = 100 + static_cast<int>(file.size());
            file.push_back(Asteroid(n, ("Added " + std::to_string(n)).c_str(), 'A'));
        }
        ASSERT_TRUE(WriteAsteroidCatalog(path, file));
        ASSERT_TRUE(page.Take());

        EXPECT_EQ(rows(page.List()), expected(page.Records()));
        int marked = 0;
        for (int i = 0; i < page.List()->topLevelItemCount(); ++i)
            marked += page.List()->topLevelItem(i)->data(0, kMark).isValid() ? 1 : 0;
        EXPECT_EQ(marked, std::min(kept, 30)) << "rows made anew";
        const QList<QTreeWidgetItem*> selected = page.List()->selectedItems();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected[0], page.List()->topLevelItem(0));
        EXPECT_EQ(page.List()->currentItem(), page.List()->topLevelItem(0));
        CAsterPageCatalog reader;
        reader.Show(0, path);
        reader.OnEditCatalog();
        EXPECT_EQ(rows(page.List()), rows(reader.List()));
        EXPECT_EQ(page.Records().size(), file.size());
    }
}

TEST_F(SmallBodyDialogs, AsteroidOrbitsThatGiveNoOrbitAreRefusedAndNumberZeroIsAccepted) {
    CAsteroidOrbitDlg dlg;
    dlg.Record = Asteroid(0, "1927 LA", ' ');
    WhenModalOf<CAsteroidOrbitDlg>([this](CAsteroidOrbitDlg* d) {
        EXPECT_EQ(Control<QLineEdit>(d, "edit206")->text(), "0");
        EXPECT_EQ(Control<QLineEdit>(d, "edit202")->text(), "Aug");
        Control<QLineEdit>(d, "edit196")->setText("1");
        d->accept();
        EXPECT_EQ(messages.Texts().back(),
                  "Please enter an eccentricity less than 1:\nan asteroid's orbit is an ellipse.");
        Control<QLineEdit>(d, "edit196")->setText("0.2");
        Control<QLineEdit>(d, "edit230")->setText("0");
        d->accept();
        EXPECT_EQ(messages.Texts().back(), "Please enter a semi-major axis greater than 0.");
        Control<QLineEdit>(d, "edit230")->setText("3.3");
        d->accept();
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.Record.number, 0);
    EXPECT_EQ(dlg.Record.eccentricity, 0.2);
    EXPECT_EQ(dlg.Record.semiMajorAxis, 3.3);
    EXPECT_EQ(dlg.Record.epochMonth, 8);
}

}  // namespace
