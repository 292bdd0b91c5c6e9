// Browsing the data file before compiling: pages as many records long as the table shows, the
// fields' bytes as they stand, and the refusals of the command.
#include "BrowseDataDlg.h"
#include "CatforgeDoc.h"
#include "CatforgeTestSupport.h"
#include "CatforgeView.h"
#include "MessageRecorder.h"
#include "TestEnvironment.h"
#include "WindowFit.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records of 12 bytes: a 4-digit number, a blank, " ab ", two blanks and a line feed.
std::string Records(int count) {
    std::string data;
    for (int i = 1; i <= count; ++i) {
        char number[12];
        // Good for counts up to 9999: a fifth digit would make the record 13 bytes long.
        std::snprintf(number, sizeof number, "%04d", i);
        data += std::string(number) + "  ab   \n";
    }
    return data;
}

// Field columns count from 1 and include both ends: Text, 5 to 9, covers the five bytes "  ab ".
CatalogDefinition BrowseDefinition(const std::string& path) {
    CatalogDefinition d;
    d.DataFilePath = path;
    d.RecordLength = 12;
    // The last field reaches past the record: its cells hold only what the record has.
    d.Fields = {{"Number", "", 1, 4}, {"Text", "", 5, 9}, {"Past", "", 10, 20}};
    return d;
}

// Measures how many records a page holds by showing a dialog on a file of one record, since the
// number depends on the table's size on this screen. Tests build their files from the result
// instead of assuming a row count.
int PageSize() {
    const std::string folder = MakeScratchFolder("browse-page");
    WriteTextFile(folder + "/one.dat", Records(1));
    CBrowseDataDlg probe(BrowseDefinition("").Fields, folder + "/one.dat", 12, 1);
    probe.show();
    // An EXPECT, because the ASSERT macros can only be used in functions that return void.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&probe));
    return probe.RecordsPerPage();
}

TEST(BrowseData, PagesThroughTheFileAndEndsOnAnEmptyPage) {
    CMessageRecorder messages;
    const int page = PageSize();
    ASSERT_GE(page, 5);  // the table shows a good number of rows at its first size
    // Exactly two full pages, so that the second one ends on the last byte of the file.
    const int total = 2 * page;
    const std::string folder = MakeScratchFolder("browse");
    CCatforgeDoc doc;
    doc.m_Definition = BrowseDefinition(folder + "/data.dat");
    WriteTextFile(doc.m_Definition.DataFilePath, Records(total));
    CCatforgeView view(doc);
    view.show();
    const QString of = QStringLiteral(" of %1").arg(total);
    // The first function opens the dialog and the second works in it while it is open; the second
    // ends by pressing OK so that OnBrowseData can return.
    WithModal<CBrowseDataDlg>(
        [&] { view.OnBrowseData(); },
        [&](CBrowseDataDlg* dialog) {
            QTableWidget* table = dialog->Table();
            ASSERT_EQ(table->columnCount(), 3);
            EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Text");
            EXPECT_EQ(dialog->PageLabel()->text(), QStringLiteral("Records 1 to %1").arg(page) + of);
            EXPECT_EQ(table->rowCount(), page);
            EXPECT_EQ(table->item(0, 0)->text(), "0001");
            EXPECT_EQ(table->item(0, 1)->text(), "  ab ");  // blanks kept
            EXPECT_EQ(table->item(0, 2)->text(), "  \n");   // what the record has
            EXPECT_FALSE(dialog->PreviousButton()->isEnabled());
            EXPECT_TRUE(dialog->NextButton()->isEnabled());

            // The second page ends exactly at the end of the file: Next
            // stays on, and leads to an empty page.
            Click(dialog->NextButton());
            EXPECT_EQ(dialog->PageLabel()->text(),
                      QStringLiteral("Records %1 to %2").arg(page + 1).arg(total) + of);
            // The number is padded to four digits as in the file: with 20 records a page, the
            // second page starts at "0021".
            EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("%1").arg(page + 1, 4, 10, QLatin1Char('0')));
            EXPECT_TRUE(dialog->PreviousButton()->isEnabled());
            EXPECT_TRUE(dialog->NextButton()->isEnabled());
            Click(dialog->NextButton());
            // On the empty page the first number is one past the last: with 40 records the label
            // reads "Records 41 to 40 of 40".
            EXPECT_EQ(dialog->PageLabel()->text(),
                      QStringLiteral("Records %1 to %2").arg(total + 1).arg(total) + of);
            EXPECT_EQ(table->rowCount(), 0);
            EXPECT_FALSE(dialog->NextButton()->isEnabled());

            // Two steps back, from the empty third page over the second to the first.
            Click(dialog->PreviousButton());
            Click(dialog->PreviousButton());
            // FirstRecord counts from 0, while the label counts from 1.
            EXPECT_EQ(dialog->FirstRecord(), 0);
            EXPECT_EQ(table->item(0, 0)->text(), "0001");
            EXPECT_FALSE(dialog->PreviousButton()->isEnabled());
            Click(dialog->OkButton());
        });
    // Reaching the empty page is no error, so no message may appear, and browsing must leave the
    // definition unmodified.
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_FALSE(doc.IsModified());
}

// Fields longer than their short names ("Name", "V") show whole, on every page: a name cut in the
// file must not look like one cut on the screen.
TEST(BrowseData, FieldsShowWholeHoweverShortTheirNames) {
    const std::string folder = MakeScratchFolder("browse-whole");
    // Each name is padded to 20 bytes; the blank, "4.5" and the line feed added below make 25, the
    // record length set further down. The row of W's is there for its width in a proportional
    // font.
    const std::vector<std::string> names = {"alpha Andromedae    ", "epsilon Andromedae  ",
                                            "Parthenope          ", "WWWWWWWWWWWWWWWWWWWW"};
    std::string data;
    // The four names take turns, so wide and narrow ones are mixed throughout the 40 records.
    for (int i = 0; i < 40; ++i)
        data += names[static_cast<size_t>(i) % names.size()] + " 4.5\n";
    CMessageRecorder messages;
    CCatforgeDoc doc;
    doc.m_Definition.DataFilePath = folder + "/names.dat";
    doc.m_Definition.RecordLength = 25;
    doc.m_Definition.Fields = {{"Name", "", 1, 20}, {"V", "", 22, 24}};
    WriteTextFile(doc.m_Definition.DataFilePath, data);
    CCatforgeView view(doc);
    view.show();
    // Findings are gathered with the label of the page they were seen on and checked after the
    // dialog has closed, so one failure lists them all.
    QStringList cut;
    WithModal<CBrowseDataDlg>([&] { view.OnBrowseData(); },
                              [&](CBrowseDataDlg* dialog) {
                                  // Looks at three pages at most, and stops earlier when Next goes
                                  // off.
                                  for (int page = 0; page < 3 && dialog->NextButton()->isEnabled(); ++page) {
                                      for (const QString& c : CutColumnsIn(dialog))
                                          cut << dialog->PageLabel()->text() + ": " + c;
                                      Click(dialog->NextButton());
                                  }
                                  Click(dialog->OkButton());
                              });
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
}

// Runs the command on one faulty input after another, each with its own document, view and message
// recorder. An unusable record length or a missing file gives an error and no dialog; a short last
// record gives a warning, and the dialog still opens on the whole records.
TEST(BrowseData, TheCommandRefusesWhatItCannotShow) {
    const std::string folder = MakeScratchFolder("browse-refuse");
    WriteTextFile(folder + "/short.dat", Records(3) + "0004  a");  // a last record cut short
    const struct {
        const char* what;
        std::string path;
        int32_t recordLength;
        std::string message;
        MsgIcon icon;
        bool opens;
    } cases[] = {
        {"no record length", folder + "/short.dat", 0,
         "Please enter the correct record length in the General dialog before browsing.", MsgIcon::Error,
         false},
        {"negative record length", folder + "/short.dat", -12,
         "Please enter the correct record length in the General dialog before browsing.", MsgIcon::Error,
         false},
        {"missing file", folder + "/missing.dat", 12, "Unable to open file\n\"" + folder + "/missing.dat\"",
         MsgIcon::Error, false},
        {"short last record", folder + "/short.dat", 12,
         "Line 4 of the data file is 7 bytes long and has no line end, but the record length is 12 bytes, "
         "line end included.\nThe file may be damaged: all records must have the same length, and the last "
         "line must end with a line end.\nOnly the records before line 4 are shown.",
         MsgIcon::Warning, true},
    };
    for (const auto& c : cases) {
        CMessageRecorder messages;
        CCatforgeDoc doc;
        doc.m_Definition = BrowseDefinition(c.path);
        // Replaces the 12 that BrowseDefinition sets, so the first two cases reach the command
        // with 0 and -12.
        doc.m_Definition.RecordLength = c.recordLength;
        CCatforgeView view(doc);
        view.show();
        // Set only from inside the dialog, so it tells whether the command really opened one.
        bool opened = false;
        if (c.opens) {
            WithModal<CBrowseDataDlg>([&] { view.OnBrowseData(); },
                                      [&](CBrowseDataDlg* dialog) {
                                          opened = true;
                                          // The total counts whole records; the short one is never shown.
                                          EXPECT_EQ(dialog->PageLabel()->text(), "Records 1 to 3 of 3");
                                          EXPECT_EQ(dialog->Table()->rowCount(), 3);
                                          EXPECT_FALSE(dialog->NextButton()->isEnabled());
                                          Click(dialog->OkButton());
                                      });
        } else {
            // A refused command returns after its message, so there is no dialog to work in or
            // close.
            view.OnBrowseData();
        }
        EXPECT_EQ(opened, c.opens) << c.what;
        // An ASSERT, because the next checks read the first message and need it to exist.
        ASSERT_EQ(messages.Count(), 1u) << c.what;
        EXPECT_EQ(messages.Texts()[0], c.message) << c.what;
        EXPECT_EQ(messages.Messages()[0].icon, c.icon) << c.what;
    }
}

TEST(BrowseData, ShowsNoRecordCutAcrossALineOfAnotherLength) {
    // Records are read as blocks of the record length: after a line of another length they would
    // be cut from the end of one line and the start of the next.
    const std::string folder = MakeScratchFolder("browse-lines");
    // 48 bytes in which record n starts at offset 12 * (n - 1): substr(0, 24) is the first two
    // records, substr(0, 35) stops just before the third one's line feed, and substr(36) is the
    // fourth.
    const std::string four = Records(4);  // fewer than a page holds
    const struct {
        const char* what;
        std::string data;
        std::string message;  // empty: none
        int shown;
    } cases[] = {
        {"trailing blanks trimmed", four.substr(0, 24) + "0003  ab\n" + four.substr(36),
         "Line 3 of the data file is 9 bytes long, line end included, but the record length is 12 bytes.\n"
         "The file may be damaged: all records must have the same length, and the last line must end with a "
         "line end.\nOnly the records before line 3 are shown.",
         2},
        {"a CR LF line end", four.substr(0, 35) + "\r\n" + four.substr(36),
         "Line 3 of the data file is 13 bytes long, line end included, but the record length is 12 bytes.\n"
         "The file may be damaged: all records must have the same length, and the last line must end with a "
         "line end.\nOnly the records before line 3 are shown.",
         2},
        {"empty lines at the end", four + std::string(14, '\n'), "", 4},
        {"records without line ends and a tail", "0001  ab   |0002  ab   |0003",
         "The data file is not a whole number of records of 12 bytes: it may be damaged.\n"
         "All records must have the same length, and the last line must end with a line end.",
         2},
    };
    for (const auto& c : cases) {
        CMessageRecorder messages;
        CCatforgeDoc doc;
        doc.m_Definition = BrowseDefinition(folder + "/data.dat");
        WriteTextFile(doc.m_Definition.DataFilePath, c.data);
        CCatforgeView view(doc);
        view.show();
        std::vector<std::string> numbers;  // the Number cells of the rows shown
        for (int i = 1; i <= c.shown; ++i) {
            char number[12];
            std::snprintf(number, sizeof number, "%04d", i);
            numbers.push_back(number);
        }
        WithModal<CBrowseDataDlg>(
            [&] { view.OnBrowseData(); },
            [&](CBrowseDataDlg* dialog) {
                // The total, too, counts only the records that can be shown, not those after the
                // faulty line.
                EXPECT_EQ(dialog->PageLabel()->text().toStdString(),
                          "Records 1 to " + std::to_string(c.shown) + " of " + std::to_string(c.shown))
                    << c.what;
                std::vector<std::string> shown;
                for (int r = 0; r < dialog->Table()->rowCount(); ++r)
                    shown.push_back(dialog->Table()->item(r, 0)->text().toStdString());
                EXPECT_EQ(shown, numbers) << c.what;
                // Next is off because these records do not fill the page; in the paging test a
                // full last page leaves it on.
                EXPECT_FALSE(dialog->NextButton()->isEnabled()) << c.what;
                Click(dialog->OkButton());
            });
        if (c.message.empty()) {
            EXPECT_EQ(messages.Count(), 0u) << c.what;
        } else {
            // The message is read by index below, so the case must stop here when there is none.
            ASSERT_EQ(messages.Count(), 1u) << c.what;
            EXPECT_EQ(messages.Texts()[0], c.message) << c.what;
            EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning) << c.what;
        }
    }
}

// Squeezes the table until no row fits and checks that paging still moves on: a page of no records
// would keep Next on the same spot.
TEST(BrowseData, APageHoldsAtLeastOneRecord) {
    const std::string folder = MakeScratchFolder("browse-small");
    WriteTextFile(folder + "/data.dat", Records(2));
    // The dialog is built directly, without document or view, so the test can change its table
    // before it is shown.
    CBrowseDataDlg dialog(BrowseDefinition("").Fields, folder + "/data.dat", 12, 2);
    dialog.Table()->setFixedHeight(4);  // too low for a single row
    Show(dialog);
    EXPECT_EQ(dialog.RecordsPerPage(), 1);
    // With one record a page, Next goes from record 1 to record 2, which is a page of its own.
    Click(dialog.NextButton());
    EXPECT_EQ(dialog.PageLabel()->text(), "Records 2 to 2 of 2");
}

}  // namespace
