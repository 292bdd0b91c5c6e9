// The table index and the table display offscreen: which files the index lists, the display's
// page, its column help and data source, Go to with its messages, and the refusals.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "BinaryWriter.h"
#include "HtmlBrowserWnd.h"
#include "MessageRecorder.h"
#include "PageClicks.h"
#include "QtTestWaits.h"
#include "ReportViews.h"
#include "Screenshots.h"
#include "TableDisplayDlg.h"
#include "TableIndexDlg.h"
#include "TestEnvironment.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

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

std::string Write(const std::string& path, const std::string& text) {
    EXPECT_TRUE(SaveFileAtomically(path, text));
    return path;
}

void ClearTables() {
    for (const auto& entry : fs::directory_iterator(TablesFolder()))
        fs::remove_all(entry.path());
}

const char* const kTable =
    "TABLE\n"
    "TITLE Conjunctions \xB0 2025\n"
    "SOURCE Computed by Corvex Pro.\n"
    "COLUMN 1 11 Date (UT)\n"
    "COLHELP The date of the event.\n"
    "COLHELP\n"
    "COLHELP Universal time.\n"
    "COLUMN 14 6 Sep\n"
    "DATE 1 YYYY MMM DD\n"
    "TIMEBASE TDT\n"
    "OBJECT Jupiter\n"
    "FIELD 20\n"
    "END\n"
    "2025 Feb 03  1.5\n"
    "2025 Mar 15  10.25\n"
    "2025 Fby 03  0.5\n";

TEST(TableIndexWindow, ListsTitledTablesAndRefusesNoChoice) {
    CMessageRecorder messages;
    ClearTables();
    {
        CTableIndexDlg empty;
        EXPECT_EQ(empty.List()->count(), 0);
        EXPECT_FALSE(empty.ViewButton()->isEnabled());
    }
    const std::string folder = TablesFolder();
    Write(folder + "/b.tbl", "table\nTITLE Lower-case first line\nEND\n");
    Write(folder + "/c.tbl", "TABLE\nCOLUMN 1 4 Year\nEND\n");
    const std::string chosen = Write(folder + "/a.tbl", "TABLE\nTITLE Alpha\nEND\n");
    CTableIndexDlg index;
    ASSERT_EQ(index.List()->count(), 2);
    EXPECT_EQ(index.List()->item(0)->text(), "Alpha");
    EXPECT_EQ(index.List()->item(1)->text(), "Lower-case first line");
    EXPECT_TRUE(index.ViewButton()->isEnabled());
    index.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&index, kTestDeadlineMs));
    index.List()->clearSelection();
    QTest::mouseClick(index.ViewButton(), Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Please choose a data table from the list."});
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(index.isVisible());
    const QPoint at = index.List()->visualItemRect(index.List()->item(0)).center();
    QTest::mouseClick(index.List()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseClick(index.ViewButton(), Qt::LeftButton);
    EXPECT_EQ(index.result(), QDialog::Accepted);
    EXPECT_EQ(index.ChosenPath(), chosen);
}

class TableDisplayWindow : public ::testing::Test {
protected:
    void SetUp() override { folder = MakeScratchFolder("table-display"); }
    void Open(CTableDisplayDlg& dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kTestDeadlineMs));
    }
    std::string folder;
    CMessageRecorder messages;
};

TEST_F(TableDisplayWindow, PageHelpAndGoTo) {
    const std::string path = Write(folder + "/t.tbl", kTable);
    CTableDisplayDlg dialog(path);
    Open(dialog);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Conjunctions \u00b0 2025"));
    const std::string page = ReadBytes(dialog.PagePath());
    EXPECT_NE(page.find("<h1>Conjunctions \u00b0 2025</h1>"), std::string::npos);
    EXPECT_NE(page.find("<a name=\"Header1\" href=\"Header1\" style=\"text-decoration:none\">Sep</a>"),
              std::string::npos);
    EXPECT_NE(
        page.find("<a name=\"Line1\" href=\"CVPLine1\" style=\"text-decoration:none\">2025 Mar 15</a> </td>"
                  "<td class=\"TabularReportBody\" nowrap>10.25 </td>"),
        std::string::npos);
    EXPECT_TRUE(dialog.Button(IDC_TABLE_GOTO)->isEnabled());
    EXPECT_TRUE(dialog.Button(IDC_TABLE_SOURCE)->isEnabled());

    // A header shows its column's help; Data Source the source text.
    QString caption, text;
    int caret = -1;
    bool selection = true;
    const auto readHelp = [&](CColumnHelpDlg* help) {
        caption = help->windowTitle();
        text = help->TextEdit()->toPlainText();
        caret = help->TextEdit()->textCursor().position();
        selection = help->TextEdit()->textCursor().hasSelection();
        help->accept();
    };
    WhenModalOf<CColumnHelpDlg>(readHelp);
    ClickLink(dialog.Browser(), "Header0");
    ASSERT_TRUE(WaitUntil([&] { return !caption.isEmpty(); }));
    EXPECT_EQ(caption, "Date (UT)");
    EXPECT_EQ(text, "The date of the event.\n\nUniversal time. ");
    EXPECT_EQ(caret, 0);
    EXPECT_FALSE(selection);
    caption.clear();
    WhenModalOf<CColumnHelpDlg>(readHelp);
    ClickLink(dialog.Browser(), "Header1");
    ASSERT_TRUE(WaitUntil([&] { return !caption.isEmpty(); }));
    EXPECT_EQ(text, "No help text is available for this item,");
    caption.clear();
    WhenModalOf<CColumnHelpDlg>(readHelp);
    QTest::mouseClick(dialog.Button(IDC_TABLE_SOURCE), Qt::LeftButton);
    EXPECT_EQ(caption, "Data Source");
    EXPECT_EQ(text, "Computed by Corvex Pro. ");

    // Go to: a line first; a date that does not fit its format keeps the window open.
    QTest::mouseClick(dialog.Button(IDC_TABLE_GOTO), Qt::LeftButton);
    ClickLink(dialog.Browser(), "CVPLine2");
    ASSERT_EQ(dialog.SelectedRow(), 2);
    QTest::mouseClick(dialog.Button(IDC_TABLE_GOTO), Qt::LeftButton);
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{
                  "Please select a line in the table.",
                  "The date \"2025 Fby 03\" does not match\nthe expected format \"YYYY MMM DD\""}));
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(messages.Messages()[1].icon, MsgIcon::Error);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.SelectedRow(), 2);

    ClickLink(dialog.Browser(), "CVPLine1");
    SaveScreenshot(&dialog, "table_display");
    EXPECT_EQ(WithFixedStyleSheet(ReadBytes(dialog.PagePath())), ReadGolden("table_page.htm"));
    QTest::mouseClick(dialog.Button(IDC_TABLE_GOTO), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const TableGoTo& go = dialog.Result();
    EXPECT_EQ(go.date.year, 2025);
    EXPECT_EQ(go.date.month, 3);
    EXPECT_EQ(go.date.day, 15);
    EXPECT_EQ(go.timeBase, kTableTDT);
    EXPECT_EQ(go.object, "Jupiter");
    EXPECT_EQ(go.field, 20.0);
}

// A DATE position that starts no column leaves no line to select; without a DATE line Go to is
// off, and without SOURCE the Data Source button.
TEST_F(TableDisplayWindow, TablesWithoutDatesOrSource) {
    CTableDisplayDlg offColumn(
        Write(folder + "/off.tbl", "TABLE\nCOLUMN 1 8 Date\nDATE 3 YYYY\nEND\n2025 Feb\n"));
    Open(offColumn);
    EXPECT_EQ(ReadBytes(offColumn.PagePath()).find("CVPLine"), std::string::npos);
    EXPECT_TRUE(offColumn.Button(IDC_TABLE_GOTO)->isEnabled());
    EXPECT_FALSE(offColumn.Button(IDC_TABLE_SOURCE)->isEnabled());
    QTest::mouseClick(offColumn.Button(IDC_TABLE_GOTO), Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Please select a line in the table."});

    CTableDisplayDlg noDate(Write(folder + "/nodate.tbl", "TABLE\nCOLUMN 1 8 Name\nEND\nVega\n"));
    EXPECT_FALSE(noDate.Button(IDC_TABLE_GOTO)->isEnabled());
    messages.Clear();
    noDate.OnGoTo();
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{
                  "The date column specified in the table\ndefinition does not match any of the\n"
                  "columns in the table. The date must\nappear at the start of a column."});
}

// A row click on a table in the table view writes and shows the page that the same click gives
// on a page laid out whole, also when the table file has changed since the page was shown: every
// click reads the file again.
TEST_F(TableDisplayWindow, RowClicksInTheTableViewWriteWhatTheDocumentWrites) {
    const std::string path = Write(folder + "/t.tbl", kTable);
    CTableDisplayDlg document(path), tableView(path);
    document.Browser().SetTableViewMinCells(1 << 30);
    tableView.Browser().SetTableViewMinCells(1);
    for (CTableDisplayDlg* dialog : {&document, &tableView}) {
        ASSERT_TRUE(dialog->BuildPage());
        Open(*dialog);
    }
    ASSERT_FALSE(document.Browser().ShowsTableView());
    ASSERT_TRUE(tableView.Browser().ShowsTableView());

    const auto clickBoth = [&](const char* link) {
        ClickLink(document.Browser(), link);
        reportviews::ClickTableLink(tableView.Browser(), link);
        EXPECT_EQ(document.SelectedRow(), tableView.SelectedRow()) << link;
        EXPECT_EQ(ReadBytes(document.PagePath()), ReadBytes(tableView.PagePath())) << link;
        EXPECT_EQ(tableView.Browser().PagePath(), tableView.PagePath()) << link;
        reportviews::ExpectSameReport(reportviews::FromDocument(document.Browser()),
                                      reportviews::FromTableView(tableView.Browser()));
    };
    clickBoth("CVPLine1");
    clickBoth("CVPLine0");

    // The file changed on disk: both ways write the page of its new rows, which the table view
    // shows (the document marks the click on the page it shows).
    Write(path, std::string(kTable) + "2025 Apr 30  7.75\n");
    for (const int row : {1, 3}) {
        const std::string link = "CVPLine" + std::to_string(row);
        document.OnLineLink(row);  // the row may not be on the page it shows
        reportviews::ClickTableLink(tableView.Browser(), QString::fromStdString(link));
        EXPECT_EQ(document.SelectedRow(), tableView.SelectedRow()) << link;
        EXPECT_EQ(ReadBytes(document.PagePath()), ReadBytes(tableView.PagePath())) << link;
        const reportviews::ShownReport shown = reportviews::FromTableView(tableView.Browser());
        ASSERT_EQ(shown.rows.size(), 4u);
        EXPECT_EQ(shown.rows[3][1].text, "7.75 ");
        reportviews::ExpectSameReport(reportviews::FromPageFile(tableView.PagePath()), shown);
    }
    EXPECT_EQ(tableView.SelectedRow(), 3);
}

TEST_F(TableDisplayWindow, UnreadableTablesAndRefusedRowsFiles) {
    CTableDisplayDlg missing(folder + "/none.tbl");
    const std::string page = ReadBytes(missing.PagePath());
    EXPECT_NE(page.find("<body>\n</body>"), std::string::npos);
    EXPECT_FALSE(missing.Button(IDC_TABLE_GOTO)->isEnabled());
    EXPECT_FALSE(missing.Button(IDC_TABLE_SOURCE)->isEnabled());
    EXPECT_TRUE(messages.Texts().empty());

    Write(folder + "/../secret.txt", "2025 Jan 01\n");
    CTableDisplayDlg refused(Write(folder + "/r.tbl",
                                   "TABLE\nTITLE R\nCOLUMN 1 11 Date\nDATE 1 YYYY MMM DD\n"
                                   "FILENAME ..\\secret.txt\nEND\n"));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "The rows of this table are in the file\n\"..\\secret.txt\",\nwhich lies outside "
              "the table's folder.\nThe file has not been read.");
    EXPECT_EQ(ReadBytes(refused.PagePath()).find("2025"), std::string::npos);
    // The page is written again at a row click, without saying it again.
    refused.BuildPage();
    EXPECT_EQ(messages.Count(), 1u);
}

}  // namespace
