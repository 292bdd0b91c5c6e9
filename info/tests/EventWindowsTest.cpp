// The event windows offscreen, driven by clicks and typing: the search dialog's checks and what it
// keeps, a search stopped while it runs, the results page (against a page written by hand), its
// sorting, selection, Go to and export; the daily events window; the Jupiter event windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "DailyEventsDlg.h"
#include "DateEntry.h"
#include "EventResults.h"
#include "EventSearchDlg.h"
#include "EventTableExport.h"
#include "HtmlBrowserWnd.h"
#include "InfoTestSupport.h"
#include "JupSatEventsDlg.h"
#include "MessageRecorder.h"
#include "PageClicks.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "ReportPageScan.h"
#include "ReportTableModel.h"
#include "ReportTableView.h"
#include "ReportViews.h"
#include "SaveDialogInput.h"
#include "Screenshots.h"
#include "SolarSystem.h"
#include "TableFile.h"
#include "TestEnvironment.h"
#include "UpDown.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace infotest;

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string ReadGolden(const std::string& name) {
    return ReadBytes(SourceRoot() + "/info/tests/golden/" + name);
}

// The page with the style sheet the golden pages link.
std::string WithFixedStyleSheet(std::string page) {
    const std::string link = "<link rel=\"stylesheet\" type=\"text/css\" href=\"";
    const size_t start = page.find(link);
    if (start == std::string::npos) return page;
    const size_t end = page.find('"', start + link.size());
    page.replace(start + link.size(), end - start - link.size(), "file:///opt/corvex/normal.css");
    return page;
}

void Type(QLineEdit* edit, const QString& text) {
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void TypeName(QComboBox* combo, const QString& text) {
    ASSERT_NE(combo, nullptr);
    Type(combo->lineEdit(), text);
}

QLineEdit* EditOf(QWidget& dialog, int id) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id));
}

QPushButton* ButtonOf(QWidget& dialog, int id) {
    return dialog.findChild<QPushButton*>(QStringLiteral("button%1").arg(id));
}

void Click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
}

// A check box is hit on its box, not on the empty width the layout gave it.
void Tick(QCheckBox* check) {
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(8, check->height() / 2));
}

// Clicks a type in the list (with Ctrl, a click on the selected one clears it).
void ClickType(QListWidget* list, const char* name, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const auto items = list->findItems(QString::fromUtf8(name), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    list->scrollToItem(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(items.first()).center());
}

// A row of a report window is chosen by a click on any of its cells, as by a click on its time:
// in the page laid out as a document, then in the table view. A second click clears it.
void ExpectRowsChosenByAClickOnAnyCell(CHtmlReportDlg& window, int columns) {
    ASSERT_GE(columns, 2);
    for (const bool tableView : {false, true}) {
        if (tableView) {
            window.Browser().SetTableViewMinCells(1);
            ASSERT_TRUE(window.BuildPage());
        }
        ASSERT_EQ(window.Browser().ShowsTableView(), tableView);
        const std::string mode = tableView ? "table view: " : "document: ";
        const struct {
            int row, column, selected;
        } clicks[] = {{1, columns - 1, 1}, {1, 1, -1}, {0, columns - 1, 0}, {1, 1, 1}, {1, 0, -1}, {0, 1, 0}};
        for (const auto& c : clicks) {
            reportviews::ClickBodyCell(window.Browser(), c.row, c.column);
            EXPECT_EQ(window.SelectedRow(), c.selected) << mode << "cell " << c.row << ", " << c.column;
        }
        reportviews::ClickBodyCell(window.Browser(), 0, columns - 1);
        EXPECT_EQ(window.SelectedRow(), -1) << mode << "cleared";
    }
}

class EventWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseShippedData(); }
    void SetUp() override {
        RegisterSolarSystemStrings();
        SetSite(observer, 48.85, 2.35, 35, -60);
        observer.SetTime(0, 0, 21, 10, 3, 2021);
        sources.observer = &observer;
        sources.solarSystem = &solarSystem;
        std::filesystem::remove_all(TablesFolder());
    }
    void TearDown() override { SetTablePathPrompt(nullptr); }

    CMessageRecorder messages;
    CObserverDoc observer;
    CSolarSystem solarSystem;
    EventSources sources;
};

TEST_F(EventWindows, SearchDialogChecksInOrderAndKeepsWhatWasTyped) {
    CEventSearch search;
    CEventSearchDlg dialog(search, sources);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kTestDeadlineMs));
    // The first opening takes the observer's local date.
    EXPECT_EQ(dialog.DateEntry()->DayEdit()->text(), "10");
    EXPECT_EQ(dialog.DateEntry()->YearEdit()->text(), "2021");
    EXPECT_TRUE(search.DateInitialised);
    // Conjunction in longitude is chosen; both object slots are open.
    EXPECT_TRUE(dialog.NameCombo(1)->isEnabled());

    ClickType(dialog.TypeList(), EventTypeTable[0].name, Qt::ControlModifier);
    Type(EditOf(dialog, IDC_EVENT_YEARS), "0");
    Type(EditOf(dialog, IDC_EVENT_STEP_DAYS), "0");
    TypeName(dialog.NameCombo(0), "Vulcan");
    QPushButton* ok = ButtonOf(dialog, 1);
    Click(ok);  // no type
    ClickType(dialog.TypeList(), EventTypeTable[0].name);
    Click(ok);  // duration 0
    Type(EditOf(dialog, IDC_EVENT_YEARS), "2");
    Click(ok);  // step 0
    Type(EditOf(dialog, IDC_EVENT_STEP_HOURS), "12");
    Click(ok);  // no planet Vulcan
    // A star slot needs a name; a typed planet name in any case is taken.
    dialog.KindCombo(1)->setCurrentIndex(kSearchStar);
    TypeName(dialog.NameCombo(1), "");
    TypeName(dialog.NameCombo(0), "vEnUs");
    Click(ok);
    EXPECT_EQ(
        messages.Texts(),
        (std::vector<std::string>{
            "Please choose an event type from the list.", "Please enter a search duration greater than zero.",
            "Please enter a calculation step greater than zero.",
            "Please choose a planet name from the list.", "Please enter a star name."}));
    for (const MessageRequest& m : messages.Messages())
        EXPECT_EQ(m.icon, MsgIcon::Error);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(EditOf(dialog, IDC_EVENT_STEP_HOURS)->text(), "12");

    // Back to a planet: the second slot gets "Sun" (typed in lower case); the star text stays
    // under the star kind.
    TypeName(dialog.NameCombo(1), "Regulus");
    dialog.KindCombo(1)->setCurrentIndex(kSearchPlanet);
    EXPECT_EQ(dialog.NameCombo(1)->currentText(), "");
    TypeName(dialog.NameCombo(1), "sun");
    // 10 BC.
    Type(dialog.DateEntry()->YearEdit(), "10");
    dialog.DateEntry()->EraSpin()->Step(+1);
    EXPECT_EQ(dialog.DateEntry()->EraEdit()->text(), "BC");
    messages.Clear();
    SaveScreenshot(&dialog, "event_search_dialog");
    Click(ok);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(search.StartYear, -9);
    EXPECT_EQ(search.ObjectIndex[0], kBodyVenus);
    EXPECT_EQ(search.ObjectIndex[1], kBodySun);
    EXPECT_EQ(search.DurationDays, 730);
    EXPECT_EQ(search.StepLength(), 0.5);
    EXPECT_EQ(search.SlotText[kSearchStar][1], "Regulus");

    // Opened again: 10 BC and every text per kind and slot.
    CEventSearchDlg again(search, sources);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again, kTestDeadlineMs));
    EXPECT_EQ(again.DateEntry()->YearEdit()->text(), "10");
    EXPECT_EQ(again.DateEntry()->EraEdit()->text(), "BC");
    // The typed name became the list entry it matched.
    EXPECT_EQ(again.NameCombo(0)->currentText(), "Venus");
    EXPECT_EQ(again.TypeList()->currentItem()->text(), QString::fromUtf8(EventTypeTable[0].name));
    again.KindCombo(1)->setCurrentIndex(kSearchStar);
    EXPECT_EQ(again.NameCombo(1)->currentText(), "Regulus");
    // A type with no objects closes both slots.
    ClickType(again.TypeList(), "Moon phases");
    EXPECT_FALSE(again.NameCombo(0)->isEnabled());
    EXPECT_FALSE(again.KindCombo(1)->isEnabled());
}

// The start month is typed by its name, the start of its name, a longer word or its number, or
// stepped with the arrow keys, as a person does: a click into the field, Ctrl+A, the keys, OK.
// A text that names no month is refused with the field selected for another try.
TEST_F(EventWindows, TheStartMonthIsTypedOrSteppedWithTheKeys) {
    const struct Case {
        const char* typed;  // nullptr: nothing typed
        int steps;          // Up (+) or Down (-) presses after it
        const char* shown;
        int month;  // the search's start month
    } cases[] = {
        {"feb", 0, "Feb", 2},  {"11", 0, "Nov", 11},    {"september", 0, "Sep", 9},
        {"jun", +2, "Aug", 8}, {nullptr, -2, "Jan", 1}, {"Oct", +5, "Dec", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "arrows");
        messages.Clear();
        CEventSearch search;
        CEventSearchDlg dialog(search, sources);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kTestDeadlineMs));
        ASSERT_EQ(dialog.DateEntry()->MonthEdit()->text(), "Mar") << "the observer's month";
        ClickType(dialog.TypeList(), "Moon phases");
        QLineEdit* month = dialog.DateEntry()->MonthEdit();
        Click(month);
        ASSERT_TRUE(WaitUntil([month] { return month->hasFocus(); }));
        QTest::keyClick(month, Qt::Key_A, Qt::ControlModifier);
        if (c.typed) QTest::keyClicks(month, c.typed);
        for (int n = 0; n < std::abs(c.steps); ++n)
            QTest::keyClick(month, c.steps > 0 ? Qt::Key_Up : Qt::Key_Down);
        Click(ButtonOf(dialog, 1));
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(search.StartMonth, c.month);
        EXPECT_EQ(month->text().toStdString(), c.shown);
    }

    messages.Clear();
    CEventSearch search;
    CEventSearchDlg dialog(search, sources);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kTestDeadlineMs));
    ClickType(dialog.TypeList(), "Moon phases");
    QLineEdit* month = dialog.DateEntry()->MonthEdit();
    Click(month);
    QTest::keyClick(month, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(month, "Smarch");
    Click(ButtonOf(dialog, 1));
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Please enter a month: Jan to Dec, or its number from 1 to 12."});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(WaitUntil([month] { return month->hasFocus(); }));
    EXPECT_EQ(month->selectedText(), "Smarch");
}

// The object slots follow the event type chosen, whether it is clicked with the mouse or reached
// with the arrow keys: a person's click makes the clicked type current before it selects it.
TEST_F(EventWindows, TheObjectSlotsFollowTheTypeClickedOrReachedWithTheKeys) {
    CEventSearch search;
    CEventSearchDlg dialog(search, sources);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kTestDeadlineMs));
    QListWidget* list = dialog.TypeList();
    const auto expectSlotsOfCurrentType = [&](const std::string& step) {
        ASSERT_NE(list->currentItem(), nullptr) << step;
        ASSERT_TRUE(list->currentItem()->isSelected()) << step;
        const int objects = EventTypeTable[list->currentItem()->data(Qt::UserRole).toInt()].objects;
        EXPECT_EQ(dialog.KindCombo(0)->isEnabled(), objects > 0) << step;
        EXPECT_EQ(dialog.NameCombo(0)->isEnabled(), objects > 0) << step;
        EXPECT_EQ(dialog.KindCombo(1)->isEnabled(), objects > 1) << step;
        EXPECT_EQ(dialog.NameCombo(1)->isEnabled(), objects > 1) << step;
    };
    // Moon phases (no object), conjunction in longitude (two), closest to the Earth (one),
    // equinoxes (none), minimum separation (two), and the same type clicked again.
    for (int type : {11, 0, 3, 7, 2, 2}) {
        ClickType(list, EventTypeTable[type].name);
        expectSlotsOfCurrentType(std::string("clicked ") + EventTypeTable[type].name);
    }
    list->setFocus();
    const struct {
        Qt::Key key;
        const char* name;
    } keys[] = {{Qt::Key_Down, "Down"},
                {Qt::Key_Down, "Down"},
                {Qt::Key_Up, "Up"},
                {Qt::Key_End, "End"},
                {Qt::Key_Home, "Home"}};
    for (const auto& k : keys) {
        QTest::keyClick(list, k.key);
        expectSlotsOfCurrentType(std::string("key ") + k.name);
    }
    // A click with Ctrl on the chosen type clears the selection: no type, no objects.
    ClickType(list, list->currentItem()->text().toUtf8().constData(), Qt::ControlModifier);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_FALSE(dialog.NameCombo(0)->isEnabled());
    EXPECT_FALSE(dialog.NameCombo(1)->isEnabled());
}

AstroEvent Event(double jd, double sep, double dist, double dec, const char* word) {
    AstroEvent e;
    e.JD = jd;
    e.separation = sep / kArcsecPerRad;
    e.distance = dist;
    e.declination = dec * kDeg;
    e.description = word;
    return e;
}

TEST_F(EventWindows, ResultsPageSortingSelectionGoToAndExport) {
    CEventSearch search;
    search.EventType = 0;
    search.ObjectIndex[0] = kBodyVenus;
    search.ObjectIndex[1] = kBodySun;
    search.HasSearched = true;
    search.Events = {Event(2459299.79, 4869, 1.7, 2.0, "Superior"),
                     Event(2458709.76, 4572, 1.73, 14.5, "Superior"),
                     Event(2459004.24, 1750, 0.29, 24.7, "Inferior")};
    CEventResultsDlg results(search, sources);
    results.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&results, kTestDeadlineMs));
    EXPECT_EQ(results.Title(), "Conjunction in longitude Venus and Sun");
    EXPECT_EQ(WithFixedStyleSheet(ReadBytes(results.PagePath())), ReadGolden("event_results_page.htm"));

    // Dec first: north to south; again: south to north; then by date.
    ClickLink(results.Browser(), "Header3");
    ASSERT_TRUE(WaitUntil([&] { return results.SortColumn() == 3; }));
    EXPECT_EQ(search.Events[0].description, "Inferior");
    EXPECT_EQ(search.Events[2].declination, 2.0 * kDeg);
    ClickLink(results.Browser(), "Header3");
    ASSERT_TRUE(WaitUntil([&] { return results.SortDirection() == -1; }));
    EXPECT_EQ(search.Events[0].declination, 2.0 * kDeg);
    ClickLink(results.Browser(), "Header0");
    ASSERT_TRUE(WaitUntil([&] { return results.SortColumn() == 0; }));
    EXPECT_EQ(results.SortDirection(), 1);
    EXPECT_LT(search.Events[0].JD, search.Events[1].JD);

    // Go to needs a row; a row clicked twice is deselected.
    Click(results.Button(IDC_EVENT_GOTO));
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Please choose an event from the list before pressing Go to."});
    ClickLink(results.Browser(), "CVPLine1");
    EXPECT_EQ(results.SelectedRow(), 1);
    ClickLink(results.Browser(), "CVPLine1");
    EXPECT_EQ(results.SelectedRow(), -1);
    ClickLink(results.Browser(), "CVPLine1");
    SaveScreenshot(&results, "event_results");

    // Table: the second column starts at 21 after the 18-character date.
    const std::string path = TablesFolder() + "/venus.tbl";
    std::string suggested;
    SetTablePathPrompt([&](const std::string&, const std::string& name) {
        suggested = name;
        return path;
    });
    Click(results.Button(IDC_EVENT_TABLE));
    EXPECT_EQ(suggested, "Conjunction in longitude Venus and Sun.tbl");
    TableDefinition table;
    ASSERT_TRUE(ReadTableFile(path, table));
    ASSERT_GE(table.columns.size(), 2u);
    EXPECT_EQ(table.columns[1].start + 1, 21);
    EXPECT_EQ(table.title, "Conjunction in longitude Venus and Sun");
    EXPECT_EQ(table.rows.size(), 3u);
    // A folder that cannot be written: the message, nothing left.
    SetTablePathPrompt(
        [](const std::string&, const std::string&) { return std::string("/proc/no/such.tbl"); });
    messages.Clear();
    Click(results.Button(IDC_EVENT_TABLE));
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{
                  "Unable to create data table file\n\"/proc/no/such.tbl\"\nNo such file or directory"});

    // An edited title is kept by Go to; Go to hands back the event's UT.
    Type(results.TitleEdit(), "Venus 2019-2021");
    Click(results.Button(IDC_REPORT_SET));
    Click(results.Button(IDC_EVENT_GOTO));
    EXPECT_TRUE(results.WentTo());
    const double jd = search.Events[1].JD;
    EXPECT_NEAR(results.GoToJulianDate(), jd - observer.DeltaT(jd) / 86400, 1.0 / 86400);
    EXPECT_EQ(search.ResultsTitle, "Venus 2019-2021");
}

// The table file's save dialog starts in the tables folder with the proposed name and gives a typed
// name its ".tbl" before it asks whether to replace the file, also when a folder of that name is
// where the program was started.
TEST_F(EventWindows, TableFileDialogAsksAboutTheFileWithItsExtension) {
    ScratchUserFolders user;
    std::filesystem::create_directory(user.Working + "/venus");
    const std::string tables = TablesFolder();
    const auto seen = NoteNextFileDialog();
    EXPECT_FALSE(ExportTableFile(nullptr, "Venus and Sun.tbl", "text"));
    EXPECT_TRUE(seen->opened);
    EXPECT_EQ(seen->folder.toStdString(), std::filesystem::path(tables).lexically_normal().string());
    EXPECT_EQ(seen->name.toStdString(), "Venus and Sun.tbl");

    const std::string path = tables + "/venus.tbl";
    std::ofstream(path) << "kept\n";
    const auto run = TypeIntoNextSaveDialog(QString::fromStdString(tables), "venus", QMessageBox::Yes);
    EXPECT_TRUE(ExportTableFile(nullptr, "Venus and Sun.tbl", "Conjunction\n"));
    EXPECT_TRUE(run->qtDialog);
    EXPECT_EQ(run->question.toStdString(), "venus.tbl already exists.\nDo you want to replace it?");
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Conjunction\n");
    EXPECT_FALSE(std::filesystem::exists(tables + "/venus")) << "no file under the name as typed";
}

// The page of a long list as the results window writes it, from scratch: the heading, the sort
// links and every event's cells formatted afresh in the events' present order.
std::string PageWrittenAfresh(const CEventResultsDlg& results, const CEventSearch& search,
                              CObserverDoc& observer) {
    CHtmlPage page(StyleSheetPath(PageColourMode()));
    page.Heading(1, results.Title());
    page.BeginReportTable();
    const std::vector<int>& kinds = results.ColumnKinds();
    for (size_t c = 0; c < kinds.size(); ++c)
        page.SortHeadCell(static_cast<int>(c), EventColumnHeader(kinds[c]));
    page.EndReportHead();
    for (size_t r = 0; r < search.Events.size(); ++r) {
        page.BeginBodyRow(static_cast<int>(r) == results.SelectedRow());
        for (size_t c = 0; c < kinds.size(); ++c) {
            const std::string text = EventCellText(kinds[c], search.Events[r], observer, false);
            if (c == 0)
                page.BodyLinkCell(static_cast<int>(r), text);
            else
                page.BodyCell(text);
        }
        page.EndRow();
    }
    page.EndReportTable();
    return page.Release();
}

// A list long enough for the table view, sorted by one column and another (the cells are
// formatted once and moved with their rows, the page's layout is the one its writer recorded):
// after every sort and selection the page file is the page written afresh, and the table view
// shows that page's own table, row for row.
TEST_F(EventWindows, ALongListSortedAndSelectedSavesThePageWrittenAfresh) {
    CEventSearch search;
    search.EventType = 0;
    search.ObjectIndex[0] = kBodyVenus;
    search.ObjectIndex[1] = kBodySun;
    search.HasSearched = true;
    for (int i = 0; i < 400; ++i)
        search.Events.push_back(Event(2451545 + 3.7 * i, (i * 37) % 3600, 0.3 + 0.01 * (i % 7),
                                      (i % 50) - 25.0, i % 3 ? "Superior" : "Inferior <&>"));
    CEventResultsDlg results(search, sources);
    results.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&results, kTestDeadlineMs));
    ASSERT_TRUE(results.Browser().ShowsTableView());

    const auto expectPageAsWritten = [&](const std::string& step) {
        const std::string page = ReadBytes(results.PagePath());
        EXPECT_EQ(page, PageWrittenAfresh(results, search, observer)) << step;
        ASSERT_TRUE(results.Browser().ShowsTableView()) << step;
        const CReportTableModel* model = results.Browser().TableView()->Model();
        ReportPageLayout scanned;
        ASSERT_TRUE(ScanReportPage(page, scanned)) << step;
        ASSERT_EQ(model->rowCount(), static_cast<int>(search.Events.size())) << step;
        ASSERT_EQ(model->Page()->layout.cells.size(), scanned.cells.size()) << step;
        for (size_t i = 0; i < scanned.cells.size(); ++i) {
            ASSERT_EQ(model->Page()->layout.cells[i].begin, scanned.cells[i].begin) << step << ", cell " << i;
            ASSERT_EQ(model->Page()->layout.cells[i].end, scanned.cells[i].end) << step << ", cell " << i;
        }
        // What the table view shows is what the document viewer shows of the page file.
        reportviews::ExpectSameReport(reportviews::FromTableView(results.Browser()),
                                      reportviews::FromPageFile(results.PagePath()));
    };
    expectPageAsWritten("opened");
    reportviews::ClickTableLink(results.Browser(), "Header1");
    ASSERT_TRUE(WaitUntil([&] { return results.SortColumn() == 1; }));
    expectPageAsWritten("by separation");
    reportviews::ClickTableLink(results.Browser(), "CVPLine17");
    EXPECT_EQ(results.SelectedRow(), 17);
    expectPageAsWritten("a row selected");
    reportviews::ClickTableLink(results.Browser(), "Header4");
    ASSERT_TRUE(WaitUntil([&] { return results.SortColumn() == 4; }));
    expectPageAsWritten("by description");
    reportviews::ClickTableLink(results.Browser(), "Header4");
    ASSERT_TRUE(WaitUntil([&] { return results.SortDirection() == -1; }));
    expectPageAsWritten("by description, the other way");
    SaveScreenshot(&results, "event_results_long_sorted");
    // Saved right after a sort: the page as written afresh.
    const std::string saved = TablesFolder() + "/saved.htm";
    std::filesystem::create_directories(TablesFolder());
    ASSERT_TRUE(results.Browser().SavePageAs(saved));
    EXPECT_EQ(ReadBytes(saved), PageWrittenAfresh(results, search, observer));
}

TEST_F(EventWindows, MoonDistancesInKilometresAndAnEmptyList) {
    CEventSearch search;
    search.EventType = 3;
    search.ObjectIndex[0] = kBodyMoon;
    search.Events = {Event(2459229.5, 0, 367387.4, 10, "")};
    {
        CEventResultsDlg results(search, sources);
        EXPECT_EQ(results.ColumnKinds(),
                  (std::vector<int>{kEventColDate, kEventColDistanceKm, kEventColDec, kEventColElongation}));
        const std::string page = ReadBytes(results.PagePath());
        EXPECT_NE(page.find(">Distance (km)</a>"), std::string::npos);
        EXPECT_NE(page.find(">367387 </td>"), std::string::npos);
    }
    // Showing the list of a search that found nothing: an empty table.
    search.Events.clear();
    search.HasSearched = true;
    bool shown = false;
    WhenModalOf<CEventResultsDlg>([&](CEventResultsDlg* results) {
        shown = true;
        EXPECT_EQ(ReadBytes(results->PagePath()).find("CVPLine"), std::string::npos);
        results->reject();
    });
    double jd = 0;
    EXPECT_FALSE(ShowEventResults(search, sources, nullptr, jd));
    EXPECT_TRUE(shown);
}

// A search of 999 years at a one-hour step, stopped from its progress window: it ends at once and
// what it found is shown.
TEST_F(EventWindows, StopEndsALongSearch) {
    CEventSearch search;
    WhenModalOf<CEventSearchDlg>([](CEventSearchDlg* dialog) {
        ClickType(dialog->TypeList(), "Moon phases");
        Type(EditOf(*dialog, IDC_EVENT_YEARS), "999");
        Type(EditOf(*dialog, IDC_EVENT_STEP_DAYS), "0");
        Type(EditOf(*dialog, IDC_EVENT_STEP_HOURS), "1");
        Click(ButtonOf(*dialog, 1));
    });
    bool stopped = false;
    SetEventProgressHook([&](CEventProgressDlg& progress) {
        progress.OnRepaint = [&](CEventProgressDlg& p) {
            if (stopped || p.CountLabel()->text().toInt() < 3) return;
            SaveScreenshot(&p, "event_search_progress");
            stopped = true;
            QTest::mouseClick(p.StopButton(), Qt::LeftButton);
        };
    });
    size_t listed = 0;
    WhenModalOf<CEventResultsDlg>([&](CEventResultsDlg* results) {
        listed = search.Events.size();
        results->reject();
    });
    double jd = 0;
    EXPECT_FALSE(RunEventSearch(search, sources, nullptr, jd));
    SetEventProgressHook(nullptr);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(search.Stopped);
    EXPECT_GE(listed, 3u);
    EXPECT_LT(listed, 1000u);  // 999 years hold some 49,000 phases
}

TEST_F(EventWindows, DailyEvents) {
    bool offerPlanets = false;
    int optionRuns = 0;
    CDailyEventsDlg::OptionsDialog options = [&](QWidget*, bool& twilight, bool& planets) {
        ++optionRuns;
        EXPECT_TRUE(twilight);
        planets = offerPlanets;
        return true;
    };
    AppProfile().DeleteSection("DailyEvents");
    CDailyEventsDlg dialog(observer, solarSystem, options);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kTestDeadlineMs));
    EXPECT_EQ(dialog.Title(), "Daily events - Wednesday 10 Mar 2021");
    EXPECT_EQ(WithFixedStyleSheet(ReadBytes(dialog.PagePath())), ReadGolden("daily_events_page.htm"));
    SaveScreenshot(&dialog, "daily_events");

    // Planets off: only the Sun, the Moon and twilight remain; the profile keeps the choice.
    Click(dialog.Button(IDC_DAILY_OPTIONS));
    EXPECT_EQ(optionRuns, 1);
    for (const DailyEvent& e : dialog.Events())
        EXPECT_LT(e.number, 12) << DailyEventText(e.number);
    EXPECT_EQ(GetProfileInt("DailyEvents", "ShowPlanets", 1), 0);

    // << and >> move by one day and clear the selection.
    ClickLink(dialog.Browser(), "CVPLine0");
    EXPECT_EQ(dialog.SelectedRow(), 0);
    const double day = dialog.JulianDate();
    Click(dialog.Button(IDC_DAILY_NEXT));
    EXPECT_EQ(dialog.JulianDate(), day + 1);
    EXPECT_EQ(dialog.SelectedRow(), -1);
    Click(dialog.Button(IDC_DAILY_PREVIOUS));
    Click(dialog.Button(IDC_DAILY_PREVIOUS));
    EXPECT_EQ(dialog.JulianDate(), day - 1);

    // Set time: a row first; then the sunrise of the shown day.
    messages.Clear();
    Click(dialog.Button(IDC_DAILY_SET_TIME));
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Please choose an item from the list before pressing Set time."});
    int sunrise = -1;
    for (size_t i = 0; i < dialog.Events().size(); ++i)
        if (dialog.Events()[i].number == 0) sunrise = static_cast<int>(i);
    ASSERT_GE(sunrise, 0);
    const double t = dialog.Events()[sunrise].time;
    ClickLink(dialog.Browser(), QStringLiteral("CVPLine%1").arg(sunrise));
    Click(dialog.Button(IDC_DAILY_SET_TIME));
    EXPECT_TRUE(dialog.SetTimeChosen());
    EXPECT_NEAR(dialog.SetTimeResult(),
                CObserverDoc::JulianDate(2021, 3, 9 + t / 24) + observer.TimeDifference(), 1e-8);
}

TEST_F(EventWindows, JupiterWindows) {
    AppProfile().DeleteSection("JupEvents");
    CJupiterEventSearch search;
    {
        CJupSatEventsDlg dialog(search, observer);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kTestDeadlineMs));
        EXPECT_TRUE(dialog.SatelliteCheck()->isChecked());
        EXPECT_EQ(EditOf(dialog, IDC_JUP_LENGTH)->text(), "7");
        Tick(dialog.SatelliteCheck());
        Type(EditOf(dialog, IDC_JUP_LENGTH), "1000");
        Click(ButtonOf(dialog, 1));
        Type(EditOf(dialog, IDC_JUP_LENGTH), "10");
        Click(ButtonOf(dialog, 1));
        EXPECT_EQ(messages.Texts(),
                  (std::vector<std::string>{"Please enter an integer between 1 and 999.",
                                            "You must select at least one type of event."}));
        EXPECT_TRUE(dialog.isVisible());
        Tick(dialog.RedSpotCheck());
        Type(dialog.DateEntry()->DayEdit(), "0");  // the last day of February
        Click(ButtonOf(dialog, 1));
        EXPECT_EQ(messages.Texts().size(), 2u);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(search.Day, 0);
        EXPECT_EQ(search.CalcLength, 10);
        EXPECT_FALSE(search.EventSat);
        EXPECT_EQ(GetProfileInt("JupEvents", "EventGRS", 0), 1);
    }
    search.Year = 2021;
    search.Month = 3;
    search.Day = 10;
    search.TimeBase = kJupiterUT;
    const double base = CObserverDoc::JulianDate(2021, 3, 10.5);
    const double dt = observer.DeltaT(base) / 86400;
    search.Events = {{base + dt + 0.25, -1, 8}, {base + dt, 2, 0}, {base + dt + 0.1, 0, 7}};
    search.Title.clear();
    CJupSatEventResultsDlg results(search, observer);
    results.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&results, kTestDeadlineMs));
    EXPECT_EQ(WithFixedStyleSheet(ReadBytes(results.PagePath())), ReadGolden("jupiter_events_page.htm"));
    SaveScreenshot(&results, "jupiter_results");
    ClickLink(results.Browser(), "Header1");
    ASSERT_TRUE(WaitUntil([&] { return results.SortColumn() == 1; }));
    EXPECT_EQ(search.Events.front().satellite, -1);
    ClickLink(results.Browser(), "Header1");
    ASSERT_TRUE(WaitUntil([&] { return results.SortDirection() == -1; }));
    EXPECT_EQ(search.Events.front().satellite, 2);
    messages.Clear();
    Click(results.Button(IDC_EVENT_GOTO));
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Please choose an item from the list before pressing Go to."});
    ClickLink(results.Browser(), "CVPLine0");
    Click(results.Button(IDC_EVENT_GOTO));
    EXPECT_TRUE(results.WentTo());
    EXPECT_EQ(results.GoToJulianDate(), base + dt);

    CJupiterEventSearch empty;
    messages.Clear();
    double jd = 0;
    EXPECT_FALSE(ShowJupiterEventResults(empty, observer, nullptr, jd));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"No events have been found"});
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);
}
// Daily events, Jupiter events and event search results: a row is chosen by a click on its event
// text or any other cell, not only on its time; the row so chosen is the one Set time and Go to
// take.
TEST_F(EventWindows, AReportRowIsChosenByAClickOnAnyOfItsCells) {
    AppProfile().DeleteSection("DailyEvents");
    {
        CDailyEventsDlg daily(observer, solarSystem, nullptr);
        daily.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&daily, kTestDeadlineMs));
        ExpectRowsChosenByAClickOnAnyCell(daily, 2);
        int sunrise = -1;
        for (size_t i = 0; i < daily.Events().size(); ++i)
            if (daily.Events()[i].number == 0) sunrise = static_cast<int>(i);
        ASSERT_GE(sunrise, 0);
        reportviews::ClickBodyCell(daily.Browser(), sunrise, 1);  // "Sunrise"
        Click(daily.Button(IDC_DAILY_SET_TIME));
        EXPECT_TRUE(daily.SetTimeChosen());
        EXPECT_NEAR(daily.SetTimeResult(),
                    CObserverDoc::JulianDate(2021, 3, 10 + daily.Events()[sunrise].time / 24) +
                        observer.TimeDifference(),
                    1e-8);
    }
    {
        CJupiterEventSearch search;
        search.Year = 2021;
        search.Month = 3;
        search.Day = 10;
        search.TimeBase = kJupiterUT;
        const double base = CObserverDoc::JulianDate(2021, 3, 10.5);
        search.Events = {{base, 2, 0}, {base + 0.1, 0, 7}, {base + 0.25, -1, 8}};
        CJupSatEventResultsDlg results(search, observer);
        results.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&results, kTestDeadlineMs));
        ExpectRowsChosenByAClickOnAnyCell(results, 3);
        reportviews::ClickBodyCell(results.Browser(), 2, 2);  // "Great Red Spot transit"
        Click(results.Button(IDC_EVENT_GOTO));
        EXPECT_TRUE(results.WentTo());
        EXPECT_EQ(results.GoToJulianDate(), base + 0.25);
    }
    {
        CEventSearch search;
        search.EventType = 0;
        search.ObjectIndex[0] = kBodyVenus;
        search.ObjectIndex[1] = kBodySun;
        search.HasSearched = true;
        search.Events = {Event(2458709.76, 4572, 1.73, 14.5, "Superior"),
                         Event(2459004.24, 1750, 0.29, 24.7, "Inferior")};
        CEventResultsDlg results(search, sources);
        results.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&results, kTestDeadlineMs));
        ExpectRowsChosenByAClickOnAnyCell(results, static_cast<int>(results.ColumnKinds().size()));
    }
}

}  // namespace
