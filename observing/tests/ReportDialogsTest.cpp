// The report options dialogs with their stored item sets, the target-list report window and the
// observation report window, shown and printed.
#include "HtmlBrowserWnd.h"
#include "LeBytes.h"
#include "ListTable.h"
#include "LogFixture.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "ReportOptionsDlg.h"
#include "ReportWindows.h"
#include "TargetList.h"
#include "TestAngles.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The button is found by its object name, "button" followed by the id, so id 7 means "button7".
// The dialog must have such a button, since the result of the search goes to the click unchecked.
void Click(QWidget* dlg, int id) {
    QTest::mouseClick(dlg->findChild<QPushButton*>(QString("button%1").arg(id)), Qt::LeftButton);
}

// Qt keeps the current item and the selected items apart, so both are set here. The row must
// exist, as topLevelItem gives null for a row out of range.
void SelectRow(QTreeWidget* list, int row) {
    list->setCurrentItem(list->topLevelItem(row));
    list->topLevelItem(row)->setSelected(true);
}

// Each test starts with no stored target sets and a beep count of zero. The tests write their own
// .rep files, drive the dialog through its buttons and queue the answers to its questions
// beforehand.
class ReportOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sets left by an earlier test would change which names exist and so which questions are
        // asked. Just the folder for targets is emptied, and it must exist, or the iterator
        // throws.
        for (const auto& entry : fs::directory_iterator(ReportSetFolder(ReportKind::Targets)))
            fs::remove_all(entry.path());
        // Beep is a static member, so one assignment serves the dialogs a test creates, and the
        // calls are counted in the fixture of the running test.
        CReportOptionsDlg::Beep = [this] { ++beeps; };
    }
    // Answers are used in the order they were queued, and Texts gives the messages in the order
    // they came.
    CMessageRecorder messages;
    int beeps = 0;
};

}  // namespace

TEST_F(ReportOptionsTest, ChoosingOrderingAndSavingItems) {
    CTargetReportOptionsDlg dlg(nullptr, "Evening", 0, {0, 3, 99});
    EXPECT_EQ(dlg.ChosenItems(), (std::vector<int16_t>{0, 3}))
        << "a number outside the vocabulary is left out";
    // Choosing an item does not take it from the available list: with 0 and 3 already chosen, row
    // 4 is still item 4.
    EXPECT_EQ(dlg.Available()->topLevelItemCount(), 12);
    // The same item twice gives two columns.
    SelectRow(dlg.Available(), 4);
    Click(&dlg, CReportOptionsDlg::IDC_ADD);
    // The selection outlasts the first click, so the second adds item 4 again without a new
    // SelectRow.
    Click(&dlg, CReportOptionsDlg::IDC_ADD);
    EXPECT_EQ(dlg.ChosenItems(), (std::vector<int16_t>{0, 3, 4, 4}));
    SelectRow(dlg.Chosen(), 0);
    // Up on row 0 changes nothing but the beep count, and the row stays selected, so Down then
    // moves item 0 below item 3: {0, 3, 4, 4} becomes {3, 0, 4, 4}.
    Click(&dlg, CReportOptionsDlg::IDC_UP);
    EXPECT_EQ(beeps, 1) << "the first cannot move up";
    Click(&dlg, CReportOptionsDlg::IDC_DOWN);
    EXPECT_EQ(dlg.ChosenItems(), (std::vector<int16_t>{3, 0, 4, 4}));
    SelectRow(dlg.Chosen(), 3);
    Click(&dlg, CReportOptionsDlg::IDC_REMOVE);
    EXPECT_EQ(dlg.ChosenItems(), (std::vector<int16_t>{3, 0, 4}));
    EXPECT_EQ(dlg.Chosen()->currentItem(), dlg.Chosen()->topLevelItem(2)) << "the new last item";

    // Save: a name that leaves the folder is refused; an existing file is kept on No.
    dlg.Sets()->setEditText("../x");
    Click(&dlg, CReportOptionsDlg::IDC_SAVE);
    // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
    // that the message begins with this text. What follows it is left open.
    EXPECT_EQ(messages.Texts().back().rfind("Unable to create the report item file\n\"../x\"", 0), 0u);
    EXPECT_FALSE(fs::exists(ReportSetFolder(ReportKind::Targets) + "../x.rep"));
    const std::string path = ReportSetPath(ReportKind::Targets, "Evening");
    // A stored set is its item numbers one after another, one i16 each. Item 11 is not in the
    // dialog's list, so the later reads can tell the kept file from the overwritten one.
    WriteFileBytes(path, LeBytes().i16(11).data);
    dlg.Sets()->setEditText("Evening");
    // The answer has to be queued before the click, because the question is asked and answered
    // before the click returns.
    messages.Answer(MsgAnswer::No);
    Click(&dlg, CReportOptionsDlg::IDC_SAVE);
    EXPECT_EQ(ReadFileBytes(path), LeBytes().i16(11).data);
    // A declined overwrite saves nothing, so the list still counts as changed. The Yes below
    // clears that state.
    EXPECT_TRUE(dlg.Modified());
    messages.Answer(MsgAnswer::Yes);
    Click(&dlg, CReportOptionsDlg::IDC_SAVE);
    EXPECT_EQ(ReadFileBytes(path), LeBytes().i16(3).i16(0).i16(4).data);
    EXPECT_FALSE(dlg.Modified());
    // findText gives -1 for a name it does not have, so 0 or more means that the saved set is
    // among those offered.
    EXPECT_GE(dlg.Sets()->findText("Evening"), 0);

    // The caller reads the outcome from Items and Title once the dialog has been accepted.
    dlg.accept();
    EXPECT_EQ(dlg.Items, (std::vector<int16_t>{3, 0, 4}));
    EXPECT_EQ(dlg.Title, "Evening");
}

TEST_F(ReportOptionsTest, TheSaveQuestionComesBackWhenTheOverwriteIsDeclined) {
    WriteFileBytes(ReportSetPath(ReportKind::Targets, "Taken"), LeBytes().i16(1).data);
    WriteFileBytes(ReportSetPath(ReportKind::Targets, "Other"), LeBytes().i16(5).i16(6).data);
    // The dialog starts without a set name, so saving the changed list has to ask for one through
    // AskSetName.
    CTargetReportOptionsDlg dlg(nullptr, "", 0, {0});
    std::vector<std::string> names = {"Taken", "Fresh"};
    // Each call takes the next name. There must be one for each time the dialog asks, as front()
    // must not be called on an empty vector.
    dlg.AskSetName = [&names] {
        const std::string n = names.front();
        names.erase(names.begin());
        return n;
    };
    // Adding item 2 makes the list {0, 2} and marks it as changed; LoadSet asks about saving
    // because of that change.
    SelectRow(dlg.Available(), 2);
    Click(&dlg, CReportOptionsDlg::IDC_ADD);
    // Save? Yes -> "Taken" exists: overwrite? No -> Save? Yes -> "Fresh" is written, then "Other" loads.
    messages.Answer(MsgAnswer::Yes);
    messages.Answer(MsgAnswer::No);
    messages.Answer(MsgAnswer::Yes);
    dlg.LoadSet("Other");
    const std::vector<std::string> texts = messages.Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].rfind("The list of selected items has changed.", 0), 0u);
    EXPECT_EQ(texts[1], "The report item file \"Taken\"\nalready exists. Do you want to overwrite it?");
    // The third message is the save question again. "Fresh" does not exist yet, so its save adds
    // no overwrite question and the count stays at three.
    EXPECT_EQ(texts[2], texts[0]);
    EXPECT_EQ(ReadFileBytes(ReportSetPath(ReportKind::Targets, "Taken")), LeBytes().i16(1).data);
    EXPECT_EQ(ReadFileBytes(ReportSetPath(ReportKind::Targets, "Fresh")), LeBytes().i16(0).i16(2).data);
    EXPECT_EQ(dlg.ChosenItems(), (std::vector<int16_t>{5, 6}));

    // Cancel in the naming dialog keeps the changed list and loads nothing.
    Click(&dlg, CReportOptionsDlg::IDC_ADD);
    CTargetReportOptionsDlg fresh(nullptr, "", 0, {0});
    // An empty name stands for Cancel. The Yes to the save question then leads to no save, and the
    // list stays {0, 1} instead of becoming the {5, 6} of "Other".
    fresh.AskSetName = [] { return std::string(); };
    SelectRow(fresh.Available(), 1);
    Click(&fresh, CReportOptionsDlg::IDC_ADD);
    messages.Answer(MsgAnswer::Yes);
    fresh.LoadSet("Other");
    EXPECT_EQ(fresh.ChosenItems(), (std::vector<int16_t>{0, 1}));
    EXPECT_TRUE(fresh.Modified());

    // OK with no items stays open.
    CTargetReportOptionsDlg empty(nullptr, "", 0, {});
    // The recorder is cleared so that the last text can come only from the accept below.
    messages.Clear();
    empty.accept();
    EXPECT_EQ(messages.Texts().back(), "You must select at least one item\nfor display in the report!");
    EXPECT_NE(empty.result(), QDialog::Accepted);
}

TEST(TargetReportWindow, SortsByItsItemsAndExportsText) {
    // The rows are given in plain text order, where "M 13" comes before "M 2". The window must
    // therefore sort them itself to open with M 2, M 13, M 92.
    std::vector<TargetReportRow> rows(3);
    rows[0].Name = "M 13";
    rows[0].Type = 4;
    rows[0].Dec = 36.5 * kDeg;
    rows[1].Name = "M 2";
    rows[1].Type = 4;
    // A declination between 0 and -1 degree has no sign in its whole degrees: -0.8 is 0 degrees
    // and 48 minutes, and the minus has to appear in front of the 00.
    rows[1].Dec = -0.8 * kDeg;
    rows[2].Name = "M 92";
    rows[2].Type = 4;
    rows[2].Dec = 43.1 * kDeg;
    CTargetReportDlg dlg(nullptr, "Clusters", {0, 4, 0}, rows, LogFont(), nullptr);
    // The names are read from the list at each call, so they show the order after the latest
    // click.
    auto names = [&dlg] {
        std::vector<std::string> v;
        for (int i = 0; i < dlg.List()->topLevelItemCount(); ++i)
            v.push_back(dlg.List()->topLevelItem(i)->text(0).toStdString());
        return v;
    };
    EXPECT_EQ(dlg.List()->columnCount(), 3) << "an item twice is two columns";
    EXPECT_EQ(names(), (std::vector<std::string>{"M 2", "M 13", "M 92"}));
    // The first click on the declination column puts the largest value on top (43.1, 36.5, -0.8),
    // and the second turns the order round.
    dlg.Table()->ClickColumn(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"M 92", "M 13", "M 2"})) << "northernmost first";
    dlg.Table()->ClickColumn(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"M 2", "M 13", "M 92"}));

    // The copy follows the order now shown. Columns are padded to their widest text and two blanks
    // apart: a declination takes 11 characters, so "Dec" is followed by 10 blanks. The last column
    // is padded as well.
    dlg.OnCopy();
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Clusters\r\n\r\n"
              "Object  Dec          Object\r\n"
              "------  ---          ------\r\n"
              "M 2     -00\u00b048' 00\"  M 2   \r\n"
              "M 13    +36\u00b030' 00\"  M 13  \r\n"
              "M 92    +43\u00b006' 00\"  M 92  \r\n");
}

TEST(ObsTabularReportWindow, ShowsThePageOfTheChosenItems) {
    LogFixture fixture;
    fixture.observations = {FixtureObservation("M 31", 1), FixtureObservation("M 42", 6)};
    CObservingLog log;
    fixture.Load(log, "tabular-window");
    // The first list picks observations by their place in the log, counted from 0, so {1} is M 42
    // and M 31 must not appear. The second list holds the items that become columns.
    CObsTabularReportDlg dlg(log, {1}, {0, 1}, "Winter", nullptr);
    EXPECT_NE(dlg.Html().find("<caption class=\"TabularReport\">Winter</caption>"), std::string::npos);
    EXPECT_NE(dlg.Html().find(">M 42 </td>"), std::string::npos);
    EXPECT_EQ(dlg.Html().find(">M 31 </td>"), std::string::npos);
    EXPECT_TRUE(fs::exists(dlg.PagePath()));
    // Only the file name is searched, so a folder with "OBS" in its name cannot satisfy the check.
    EXPECT_NE(fs::path(dlg.PagePath()).filename().string().find("OBS"), std::string::npos);
}

TEST(ObsTabularReportWindow, TheResultsWindowsListReportShowsTheSelectedObservations) {
    LogFixture fixture;
    fixture.observations = {FixtureObservation("M 31", 1), FixtureObservation("M 42", 6),
                            FixtureObservation("M 45", 3)};
    CObservingLog log;
    fixture.Load(log, "tabular-results");
    std::string html;
    // Both handlers are set up before RunObsTabularReport, which shows the two dialogs modally and
    // does not return until they are closed. The options come first, then the report.
    WhenModalOf<CObsReportOptionsDlg>([](CObsReportOptionsDlg* options) {
        options->findChild<QRadioButton*>("radio720")->setChecked(true);
        // The run starts with no items, and the options need at least one before OK is accepted.
        options->Available()->setCurrentItem(options->Available()->topLevelItem(0));
        options->OnAdd();
        options->accept();
    });
    WhenModalOf<CObsTabularReportDlg>([&html](CObsTabularReportDlg* report) {
        // The page is copied out while the report dialog is still open, as the dialog is out of
        // reach once the run returns.
        html = report->Html();
        report->accept();
    });
    std::vector<int16_t> items;
    std::string title;
    // The list holds M 45, M 42 and M 31 in that order, the reverse of the log, and the selection
    // leaves out M 42.
    RunObsTabularReport(log, {2, 1, 0}, {2, 0}, items, title, nullptr);
    EXPECT_NE(html.find(">M 45 </td>"), std::string::npos);
    EXPECT_LT(html.find(">M 45 </td>"), html.find(">M 31 </td>")) << "in the list's order";
    EXPECT_EQ(html.find(">M 42 </td>"), std::string::npos);
}

namespace {

// The report table of a shown page (the first table of the document).
QTextTable* ShownTable(QTextDocument* doc) {
    for (QTextFrame* frame : doc->rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame)) return table;
    return nullptr;
}

// Every word of the table's cells and column titles, with how often it occurs.
std::map<QString, int> TableWords(QTextTable* table) {
    std::map<QString, int> words;
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            QTextCursor cell = table->cellAt(r, c).firstCursorPosition();
            cell.setPosition(table->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
            // selectedText marks a paragraph break with U+2029, which is made a blank here so that
            // the last word of one paragraph and the first of the next are not counted as one.
            const QString text = cell.selectedText().replace(QChar::ParagraphSeparator, ' ');
            for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                ++words[word];
        }
    return words;
}

// Lines of a cell that start inside a word: a line may begin only after a blank or a hyphen.
std::vector<QString> WordsBrokenOnScreen(QTextTable* table) {
    std::vector<QString> broken;
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // A cell can hold several paragraphs, each a block with a layout of its own. The walk
            // ends at the cell's last position, since next() would go on into the following cell.
            for (QTextBlock block = cell.firstCursorPosition().block();
                 block.isValid() && block.position() <= cell.lastCursorPosition().position();
                 block = block.next()) {
                const QString text = block.text();
                const QTextLayout* layout = block.layout();
                for (int i = 1; i < layout->lineCount(); ++i) {
                    const int start = layout->lineAt(i).textStart();
                    // "Hollingsworth" wrapped after seven letters has a line starting at 7 with
                    // "g" before it and is reported as "Holling | sworth". A line starting after
                    // "Margaret " has a blank before it and passes.
                    if (start > 0 && start < text.size() && !text.at(start - 1).isSpace() &&
                        text.at(start - 1) != '-')
                        broken.push_back(text.left(start) + " | " + text.mid(start));
                }
            }
        }
    return broken;
}

// The printed words, as pdftotext reads them in the page's layout (ligatures such as "fi" written
// out).
std::map<QString, int> PdfWords(const QString& pdftotext, const std::string& pdf) {
    QProcess run;
    // The final "-" sends the text to standard output, where it is read below.
    run.start(pdftotext, {"-layout", QString::fromStdString(pdf), "-"});
    EXPECT_TRUE(run.waitForFinished(kTestDeadlineMs));
    // The same normalization turns a no-break blank into a plain one, so the split below separates
    // words there too.
    const QString text =
        QString::fromUtf8(run.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    std::map<QString, int> words;
    for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
        ++words[word];
    return words;
}

// The horizontal extent, in pixels, of the column titles' background (normal.css: #c9d3e6) on a
// page rendered by pdftoppm.
int HeadBandWidth(const QImage& page) {
    // The start values leave right below left when no pixel matches, which gives 0. Otherwise both
    // ends count: pixels 20 to 379 make a width of 360.
    int left = page.width(), right = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            // Each channel may differ by 3 from the colour. Only the outermost matches on the page
            // matter, so gaps between the titles, or the letters on the band, do not shorten it.
            if (std::abs(qRed(p) - 0xc9) <= 3 && std::abs(qGreen(p) - 0xd3) <= 3 &&
                std::abs(qBlue(p) - 0xe6) <= 3) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return right >= left ? right - left + 1 : 0;
}

}  // namespace

// A printed and shown observation report keeps every word whole and spans the paper (or the
// window): the shipped default columns, which need more than the width of A4 paper at the
// report's type size, and three columns, which need much less.
TEST(ObsTabularReportWindow, PrintedAndShownWordsStayWholeAndTheTableSpansTheWidth) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftotext.isEmpty() || pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftotext and pdftoppm (Debian's poppler-utils) are not installed";
    LogFixture fixture;
    fixture.sites = {{"Backyard Observatory", 51.5, 0.1, 40}};
    fixture.instruments = {{"Dobsonian Reflector 10 inch", -1, -1, -1, 254, 4.7f}};
    fixture.eyepieces = {{"Plossl 25mm", -1, -1, 25, 52}};
    const double night = FixtureJulianDate(2024, 6, 1, 22.5);
    FixtureObservation m13("M 13", 4, night, 0, 0, 0, -1, "Margaret Hollingsworth",
                           "Resolved to the core\nwith averted vision", "Clear and steady");
    m13.magnitude = 580;
    m13.seeing = 2;
    m13.magnification = 48;
    // Times are in days, so 0.02 is 28 minutes 48 seconds, and the three observations fall between
    // 22:30 and 23:28 of one night.
    FixtureObservation m57("M 57", 5, night + 0.02, 0, 0, 0, -1, "Margaret Hollingsworth", "", "Hazy");
    FixtureObservation m42("M 42", 6, night + 0.04, 0, 0, 0, -1, "Margaret Hollingsworth");
    fixture.observations = {m13, m42, m57};
    CObservingLog log;
    fixture.Load(log, "tabular-print");
    const std::string folder = MakeScratchFolder("tabular-print-pdf");

    struct Case {
        const char* name;
        std::vector<int16_t> items;
    };
    const Case cases[] = {
        {"default", {0, 1, 2, 7, 9, 14, 17, 22, 13, 28, 29}},
        {"three", {0, 1, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = folder + "/" + c.name + ".pdf";
        std::map<QString, int> shownWords;
        std::vector<QString> brokenOnScreen;
        qreal tableWidth = 0, textWidth = 0;
        double paperTextMm = 0;
        WhenModalOf<CObsReportOptionsDlg>([](CObsReportOptionsDlg* options) {
            options->findChild<QRadioButton*>("radio719")->click();  // every row of the list
            options->accept();
        });
        WhenModalOf<CObsTabularReportDlg>([&](CObsTabularReportDlg* report) {
            CHtmlBrowserWnd& browser = report->Browser();
            QTextDocument* doc = nullptr;
            // If the page gives no document or has no table, shownWords stays empty and the
            // assertion after the run stops the test.
            if (browser.GetDocument(doc))
                if (QTextTable* table = ShownTable(doc)) {
                    shownWords = TableWords(table);
                    brokenOnScreen = WordsBrokenOnScreen(table);
                    // The table's width is compared with the text area, which is the document's
                    // width without its margin on both sides. Both are taken while the window is
                    // open, as the layout belongs to it.
                    tableWidth = doc->documentLayout()->frameBoundingRect(table).width();
                    textWidth = doc->textWidth() - 2 * doc->documentMargin();
                }
            browser.PrintPrompt = [](QPrinter&) { return true; };  // the print dialog: print to a file
            // Format, paper and file name must be set before the click on the print button,
            // because the click prints with them.
            browser.Printer().setOutputFormat(QPrinter::PdfFormat);
            browser.Printer().setPageSize(QPageSize(QPageSize::A4));
            browser.Printer().setPageOrientation(QPageLayout::Portrait);
            browser.Printer().setOutputFileName(QString::fromStdString(pdf));
            QTest::mouseClick(report->Button(IDC_REPORT_PRINT), Qt::LeftButton);
            // The paper less the printer's margins, less 2 cm on each side.
            paperTextMm = browser.Printer().pageLayout().paintRect(QPageLayout::Millimeter).width() - 40;
            report->accept();
        });
        std::vector<int16_t> items = c.items;
        std::string title = "Summer";
        RunObsTabularReport(log, {0, 1, 2}, {}, items, title, nullptr);

        ASSERT_FALSE(shownWords.empty());
        // If the blank next to it were lost, "Observer" would be joined to its neighbour and
        // counted as another word, giving 0 here.
        EXPECT_EQ(shownWords["Observer"], 1) << "the column title keeps its blank";
        EXPECT_EQ(shownWords["Hollingsworth"], 3);
        // The message is built only when the check fails, so front() is not called on an empty
        // vector.
        EXPECT_TRUE(brokenOnScreen.empty()) << brokenOnScreen.front().toStdString();
        EXPECT_GE(tableWidth, 0.97 * textWidth) << "the table spans the window";

        ASSERT_TRUE(fs::exists(pdf));
        std::map<QString, int> printed = PdfWords(pdftotext, pdf);
        // A word broken in print appears as two fragments and falls short of its count; one not
        // found at all counts as 0. More than on screen is allowed, since titles may be repeated
        // on further pages.
        for (const auto& [word, count] : shownWords)
            EXPECT_GE(printed[word], count) << "\"" << word.toStdString() << "\" printed whole";

        const std::string stem = folder + "/" + c.name;
        // Only the first page is rendered, at 50 dots per inch. With -singlefile the tool adds
        // just ".png" to the stem, without a page number, which is the name opened below.
        ASSERT_EQ(QProcess::execute(pdftoppm, {"-r", "50", "-png", "-f", "1", "-l", "1", "-singlefile",
                                               QString::fromStdString(pdf), QString::fromStdString(stem)}),
                  0);
        const QImage page(QString::fromStdString(stem + ".png"));
        ASSERT_FALSE(page.isNull());
        // At 50 dots per inch a pixel is 0.508 mm, so a band of 300 pixels is 152.4 mm wide. The 2
        // mm allowed below are about four pixels.
        const double bandMm = HeadBandWidth(page) * 25.4 / 50;
        EXPECT_GE(bandMm, 0.95 * paperTextMm) << "the table spans the paper";
        EXPECT_LE(bandMm, paperTextMm + 2) << "and stays on it";
    }
}
