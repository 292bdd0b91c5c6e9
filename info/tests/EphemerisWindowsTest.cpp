// The ephemeris options and display windows offscreen, played with real clicks and keys: list
// editing and its beeps, storing and loading item selections with the questions in the program's
// words, the date checks on OK, and a table from the first use of the options to its display.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "AsteroidCatalog.h"
#include "BinaryWriter.h"
#include "CometCatalog.h"
#include "EphemerisDisplayDlg.h"
#include "EphemerisOptionsDlg.h"
#include "EphemerisTable.h"
#include "InfoTestSupport.h"
#include "MessageRecorder.h"
#include "QtTestWaits.h"
#include "Screenshots.h"
#include "SolarSystem.h"
#include "UpDown.h"
#include "Utility.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

QPushButton* ButtonOf(QWidget& dialog, int id) {
    return dialog.findChild<QPushButton*>(QStringLiteral("button%1").arg(id));
}

QLineEdit* EditOf(QWidget& dialog, int id) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id));
}

void Click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
}

void ClickItem(QListWidget* list, int row, bool twice = false) {
    QListWidgetItem* item = list->item(row);
    ASSERT_NE(item, nullptr);
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QWidget* view = list->viewport();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    if (!twice) return;
    // A double click as the window system delivers it: the second press, then the double click.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(view, &dbl);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at);
}

std::vector<int16_t> Ids(std::initializer_list<int> ids) {
    return std::vector<int16_t>(ids.begin(), ids.end());
}

// Types a text into a line edit as the user would, replacing what it holds.
void Type(QLineEdit* edit, const QString& text) {
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

class EphemerisWindows : public ::testing::Test {
protected:
    void SetUp() override {
        folder = GetUserDataFolder();
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".eph") fs::remove(entry.path());
        beeps = 0;
        CEphemerisOptionsDlg::Beep = [this] { ++beeps; };
    }
    void TearDown() override { CEphemerisOptionsDlg::Beep = {}; }

    std::string folder;
    int beeps = 0;
    CMessageRecorder messages;
};

TEST_F(EphemerisWindows, ListEditingAndBeeps) {
    CEphemerisTable table;
    table.Columns.clear();
    CEphemerisOptionsDlg dialog(table);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kTestDeadlineMs));
    QListWidget* available = dialog.AvailableList();
    QListWidget* selected = dialog.SelectedList();
    ASSERT_EQ(available->count(), kEphemerisColumnCount);
    EXPECT_EQ(available->currentRow(), 0);

    Click(ButtonOf(dialog, IDC_EPH_ADD));  // the first item is selected when the dialog opens
    ClickItem(available, kEphMagnitude);
    Click(ButtonOf(dialog, IDC_EPH_ADD));
    ClickItem(available, kEphTime, true);  // a double click adds too
    Click(ButtonOf(dialog, IDC_EPH_ADD));  // the same item may come twice

    EXPECT_EQ(dialog.SelectedIds(), Ids({kEphDate, kEphMagnitude, kEphTime, kEphTime}));
    EXPECT_TRUE(dialog.Changed());

    ClickItem(selected, 2);
    Click(ButtonOf(dialog, IDC_EPH_UP));
    EXPECT_EQ(dialog.SelectedIds(), Ids({kEphDate, kEphTime, kEphMagnitude, kEphTime}));
    EXPECT_EQ(selected->currentRow(), 1);
    Click(ButtonOf(dialog, IDC_EPH_UP));
    Click(ButtonOf(dialog, IDC_EPH_UP));  // at the top: a beep
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(dialog.SelectedIds(), Ids({kEphTime, kEphDate, kEphMagnitude, kEphTime}));
    ClickItem(selected, 3);
    Click(ButtonOf(dialog, IDC_EPH_DOWN));  // at the bottom
    EXPECT_EQ(beeps, 2);
    ClickItem(selected, 1);
    Click(ButtonOf(dialog, IDC_EPH_DOWN));
    EXPECT_EQ(dialog.SelectedIds(), Ids({kEphTime, kEphMagnitude, kEphDate, kEphTime}));
    EXPECT_EQ(selected->currentRow(), 2);

    // Removing selects the item that took the place, or the new last one.
    ClickItem(selected, 1);
    Click(ButtonOf(dialog, IDC_EPH_REMOVE));
    EXPECT_EQ(dialog.SelectedIds(), Ids({kEphTime, kEphDate, kEphTime}));
    EXPECT_EQ(selected->currentRow(), 1);
    ClickItem(selected, 2, true);  // a double click removes
    EXPECT_EQ(dialog.SelectedIds(), Ids({kEphTime, kEphDate}));
    EXPECT_EQ(selected->currentRow(), 1);

    selected->clearSelection();
    Click(ButtonOf(dialog, IDC_EPH_REMOVE));
    Click(ButtonOf(dialog, IDC_EPH_UP));
    EXPECT_EQ(beeps, 4);
    EXPECT_EQ(dialog.SelectedIds(), Ids({kEphTime, kEphDate}));
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(EphemerisWindows, SavingSelections) {
    CEphemerisTable table;
    table.Columns.clear();
    CEphemerisOptionsDlg dialog(table);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kTestDeadlineMs));
    QLineEdit* name = dialog.SelectionCombo()->lineEdit();

    Click(ButtonOf(dialog, IDC_EPH_SAVE));
    Type(name, "Date time magnitude");
    Click(ButtonOf(dialog, IDC_EPH_SAVE));
    ASSERT_EQ(messages.Texts(),
              (std::vector<std::string>{
                  "Please enter a name for this item selection\nbefore clicking the \"Save\" button.",
                  "Please select items for inclusion\nin the ephemeris before clicking\nthe \"Save\" "
                  "button."}));
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    messages.Clear();

    for (int id : {kEphDate, kEphTime, kEphMagnitude}) {
        ClickItem(dialog.AvailableList(), id);
        Click(ButtonOf(dialog, IDC_EPH_ADD));
    }
    Click(ButtonOf(dialog, IDC_EPH_SAVE));
    const std::string path = folder + "Date time magnitude.eph";
    EXPECT_EQ(ReadBytes(path), std::string("\x00\x00\x01\x00\x0A\x00", 6));
    EXPECT_FALSE(dialog.Changed());
    EXPECT_EQ(dialog.CurrentName(), "Date time magnitude");
    EXPECT_GE(dialog.SelectionCombo()->findText("Date time magnitude"), 0);
    EXPECT_TRUE(messages.Texts().empty());

    // An existing file is replaced only after Yes.
    ClickItem(dialog.SelectedList(), 2);
    Click(ButtonOf(dialog, IDC_EPH_REMOVE));
    messages.Answer(MsgAnswer::No);
    Click(ButtonOf(dialog, IDC_EPH_SAVE));
    ASSERT_EQ(messages.Texts(), std::vector<std::string>{"The ephemeris item file \"" + path +
                                                         "\"\nalready exists. Do you want to overwrite it?"});
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question);
    EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ReadBytes(path).size(), 6u);
    messages.Clear();
    messages.Answer(MsgAnswer::Yes);
    Click(ButtonOf(dialog, IDC_EPH_SAVE));
    EXPECT_EQ(ReadBytes(path), std::string("\x00\x00\x01\x00", 4));
    messages.Clear();

    // A name that would reach outside the data folder writes nothing.
    Type(name, "../escape");
    Click(ButtonOf(dialog, IDC_EPH_SAVE));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(
        messages.Texts()[0].rfind("Unable to create the ephemeris item file\n\"../escape.eph\". Please make "
                                  "sure that you haven't\nused any character",
                                  0),
        0u);
    EXPECT_FALSE(fs::exists(fs::path(folder).parent_path() / "escape.eph"));
    EXPECT_EQ(name->text(), "../escape");  // what was typed stays
}

// Loading another selection after editing the list asks first whether to save the edited list:
// under its current name (after the overwrite question), or under a name asked for.
TEST_F(EphemerisWindows, LoadingAfterEditingAsksToSave) {
    ASSERT_TRUE(WriteEphemerisItemFile(folder + "Altitude.eph", {kEphAltitude}));
    ASSERT_TRUE(WriteEphemerisItemFile(folder + "Places.eph", {kEphRA, kEphDec}));
    CEphemerisTable table;
    table.Columns = {kEphDate};
    CEphemerisOptionsDlg dialog(table);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kTestDeadlineMs));
    QComboBox* combo = dialog.SelectionCombo();
    ASSERT_EQ(combo->count(), 2);
    ASSERT_TRUE(GiveFocus(combo));

    // Unchanged: the first stored selection loads at once.
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_TRUE(messages.Texts().empty());
    EXPECT_EQ(dialog.SelectedIds(), Ids({kEphAltitude}));
    EXPECT_EQ(dialog.CurrentName(), "Altitude");

    // Changed, under a current name: Yes, then Yes to the overwrite, then the other one loads.
    Click(ButtonOf(dialog, IDC_EPH_ADD));
    messages.Answer(MsgAnswer::Yes);
    messages.Answer(MsgAnswer::Yes);
    ASSERT_TRUE(GiveFocus(combo));
    QTest::keyClick(combo, Qt::Key_Down);
    const std::string question =
        "The list of selected items has changed.\nWould you like to save the current "
        "list\nbefore loading the new item list?";
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Texts()[0], question);
    EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ReadBytes(folder + "Altitude.eph"), std::string("\x14\x00\x00\x00", 4));
    EXPECT_EQ(dialog.SelectedIds(), Ids({kEphRA, kEphDec}));
    messages.Clear();

    // Changed without a name: the name dialog asks for one (an empty name is asked again). The
    // file chosen has gone meanwhile: it cannot be opened (the message says why), and the list
    // stays.
    CEphemerisOptionsDlg fresh(table);
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh, kTestDeadlineMs));
    ASSERT_TRUE(fs::remove(folder + "Altitude.eph"));
    Click(ButtonOf(fresh, IDC_EPH_ADD));
    messages.Answer(MsgAnswer::Yes);
    int names = 0;
    std::function<void(CEphemerisListNameDlg*)> answer = [&](CEphemerisListNameDlg* name) {
        ++names;
        if (names == 2) name->NameEdit()->setText("Date twice");
        QTest::keyClick(name->NameEdit(), Qt::Key_Return);
        if (names == 1) WhenModalOf<CEphemerisListNameDlg>(answer);
    };
    WhenModalOf<CEphemerisListNameDlg>(answer);
    ASSERT_TRUE(GiveFocus(fresh.SelectionCombo()));
    QTest::keyClick(fresh.SelectionCombo(), Qt::Key_Down);
    EXPECT_EQ(names, 2);
    EXPECT_EQ(ReadBytes(folder + "Date twice.eph"), std::string("\x00\x00\x00\x00", 4));
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{question, "Unable to open the ephemeris item file\n\"" + folder +
                                                      "Altitude.eph\"\nNo such file or directory"}));
    EXPECT_EQ(fresh.SelectedIds(), Ids({kEphDate, kEphDate}));
    EXPECT_EQ(fresh.SelectionCombo()->currentText(), "Date twice");  // the name of the list shown
}

// OK takes the fields with the class library's range messages, then checks the date: the days of
// the month (29 February 1 BC is a date, 30 February is not) and 4713 BC; then the item list.
// A refusal keeps the dialog open and what was typed.
TEST_F(EphemerisWindows, OkChecksTheDateAndTheItems) {
    CEphemerisTable table;
    table.Columns.clear();
    table.StartYear = 2025, table.StartMonth = 1, table.StartDay = 15;
    CEphemerisOptionsDlg dialog(table);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kTestDeadlineMs));
    CDateEntry* date = dialog.DateEntry();
    QPushButton* ok = nullptr;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == "OK") ok = b;
    ASSERT_NE(ok, nullptr);

    Type(date->DayEdit(), "32");
    Click(ok);
    Type(date->DayEdit(), "30");
    date->MonthSpin()->Step(+1);  // February
    Click(ok);
    EXPECT_EQ(date->MonthEdit()->text(), "Feb");
    Type(date->YearEdit(), "1");
    date->EraSpin()->Step(+1);
    EXPECT_EQ(date->EraEdit()->text(), "BC");
    Click(ok);
    Type(date->DayEdit(), "1");
    Type(date->YearEdit(), "4714");
    Click(ok);
    Type(date->DayEdit(), "29");
    Type(date->YearEdit(), "1");
    Click(ok);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{
                                    "Please enter an integer between 0 and 31.",
                                    "There are only 28 days in\nFebruary 2025",
                                    "There are only 29 days in\nFebruary 1 BC",
                                    "Please enter a date on or after Jan 1st, 4713 BC",
                                    "Please select at least one item\nfor inclusion in the ephemeris.",
                                }));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(date->DayEdit()->text(), "29");

    Click(ButtonOf(dialog, IDC_EPH_ADD));
    Type(EditOf(dialog, IDC_EPH_ENTRIES), "1");
    Click(dialog.findChild<QRadioButton*>(QStringLiteral("radio%1").arg(IDC_EPH_TDT)));
    Click(ok);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(table.StartYear, 0);
    EXPECT_EQ(table.StartMonth, 2);
    EXPECT_EQ(table.StartDay, 29);
    EXPECT_EQ(table.Entries, 1);
    EXPECT_EQ(table.Base, CEphemerisTable::kTDT);
    EXPECT_EQ(table.Columns, Ids({kEphDate}));
}

// The first table starts at 0:00 of the observer's local date; one entry gives one row, which the
// display shows under the table's title.
TEST_F(EphemerisWindows, FromTheOptionsToTheDisplay) {
    infotest::UseShippedData();
    RegisterSolarSystemStrings();
    CObserverDoc doc;
    doc.SetTime(41, 17, 21, 9, 6, 1988);
    CSolarSystem ss;
    CCometCatalog comets;
    CAsteroidCatalog asteroids;
    CEphemerisTable table;
    table.Columns.clear();
    InstallEphemerisWindows(table, nullptr);
    bool optionsSeen = false, displaySeen = false;
    std::string page;
    WhenModalOf<CEphemerisOptionsDlg>([&](CEphemerisOptionsDlg* options) {
        optionsSeen = true;
        EXPECT_EQ(EditOf(*options, IDC_EPH_DAY)->text(), "9");
        EXPECT_EQ(EditOf(*options, IDC_EPH_MONTH)->text(), "Jun");
        EXPECT_EQ(EditOf(*options, IDC_EPH_YEAR)->text(), "1988");
        EXPECT_EQ(EditOf(*options, IDC_EPH_HOUR)->text(), "0");
        EXPECT_EQ(EditOf(*options, IDC_EPH_MINUTE)->text(), "0");
        EXPECT_EQ(EditOf(*options, IDC_EPH_TITLE)->text(), "Ephemeris of Mars");
        Type(EditOf(*options, IDC_EPH_ENTRIES), "1");
        for (int id : {kEphDate, kEphTime, kEphRA}) {
            ClickItem(options->AvailableList(), id);
            Click(ButtonOf(*options, IDC_EPH_ADD));
        }
        SaveScreenshot(options, "ephemeris_options");
        WhenModalOf<CEphemerisDisplayDlg>([&](CEphemerisDisplayDlg* display) {
            displaySeen = true;
            EXPECT_EQ(display->windowTitle(), "Ephemeris of Mars");
            page = ReadBytes(display->PagePath());
            display->accept();
        });
        options->accept();
    });
    table.Generate(CEphemerisTable::kBody, kBodyMars, doc, ss, comets, asteroids);
    EXPECT_TRUE(optionsSeen);
    ASSERT_TRUE(displaySeen);
    size_t rows = 0;
    for (size_t at = page.find("<tr class=\"TabularReportBody\">"); at != std::string::npos;
         at = page.find("<tr class=\"TabularReportBody\">", at + 1))
        ++rows;
    EXPECT_EQ(rows, 1u);
    EXPECT_NE(page.find(">09 Jun 1988 </td><td class=\"TabularReportBody\" nowrap>00:00:00 </td>"),
              std::string::npos);
    EXPECT_NE(page.find("<td class=\"TabularReportHead\">Geo R.A. </td>"), std::string::npos);
    EXPECT_TRUE(table.Cells.empty());  // emptied once shown
    EXPECT_EQ(table.StartDay, 9);
}

}  // namespace
