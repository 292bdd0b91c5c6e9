// Long report tables in the table view, held equal to the same page laid out whole as a document:
// the same texts, links and anchors; row clicks, header clicks, Copy, Save As and Print that act
// the same; the page opened at its selected row and kept in place when a row is clicked; what the
// table view cannot read left to the document; the threshold between the two.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "HtmlBrowserWnd.h"
#include "HtmlPage.h"
#include "HtmlReportDlg.h"
#include "MessageRecorder.h"
#include "PageClicks.h"
#include "PageFiles.h"
#include "QtTestWaits.h"
#include "ReportPageScan.h"
#include "ReportViews.h"
#include "Screenshots.h"
#include "TestEnvironment.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace reportviews;

namespace {

constexpr int kAlways = 1;       // every report table goes to the table view
constexpr int kNever = 1 << 30;  // none does

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The last part of a link's address, and whether it lies in the page folder.
std::string LinkName(const std::string& url) {
    EXPECT_EQ(url.rfind(PageFolder() + "/", 0), 0u) << url;
    return url.substr(url.find_last_of('/') + 1);
}

// A report with texts that test the reading: leading and doubled blanks, references, degree signs,
// quotes; sortable by every column, selectable by the first.
class CTwoWayReportDlg : public CHtmlReportDlg {
public:
    explicit CTwoWayReportDlg(int rows) : CHtmlReportDlg("TwoWayReport") {
        AddReportButtons(LowerLeft);
        AddButton(IDC_REPORT_OK, "OK", LowerRight);
        table.caption = "Rows & \"columns\"";
        table.columns = {{"Date (UT)", true}, {"Separation", true}, {"Note", false}};
        for (int r = 0; r < rows; ++r) {
            char date[32], separation[32];
            std::snprintf(date, sizeof date, "%5d Mar %02d  %02d:%02d", 1999 + r / 300, 1 + r % 28, r % 24,
                          r % 60);
            std::snprintf(separation, sizeof separation, "%2d\xC2\xB0%02d' %02d\"", (r * 37) % 90, r % 60,
                          (r * 7) % 60);
            const char* notes[] = {"", "Venus <west> & Mars", "  spaced   out  ", "it's \xCE\xB1 Leo"};
            table.rows.push_back({date, separation, notes[r % 4]});
        }
        SetReportTable(&table);
        SetTitle("Conjunctions <2025> & more");
        resize(900, 600);
    }
    void SortRows() override {
        const int column = SortColumn(), direction = SortDirection();
        std::stable_sort(table.rows.begin(), table.rows.end(), [&](const auto& a, const auto& b) {
            return direction > 0 ? a[column] < b[column] : b[column] < a[column];
        });
    }
    bool OnPageLink(const std::string& url) override {
        links.push_back(url);
        return CHtmlReportDlg::OnPageLink(url);
    }

    ReportTable table;
    std::vector<std::string> links;
};

class ReportTableView : public ::testing::Test {
protected:
    // The same report shown both ways.
    void Open(CTwoWayReportDlg& document, CTwoWayReportDlg& tableView) {
        document.Browser().SetTableViewMinCells(kNever);
        tableView.Browser().SetTableViewMinCells(kAlways);
        ASSERT_TRUE(document.BuildPage());
        ASSERT_TRUE(tableView.BuildPage());
        for (CTwoWayReportDlg* dlg : {&document, &tableView}) {
            dlg->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg, kTestDeadlineMs));
        }
        ASSERT_FALSE(document.Browser().ShowsTableView());
        ASSERT_TRUE(tableView.Browser().ShowsTableView());
    }
    CMessageRecorder messages;
};

// ---- Reading cells ----

struct CellCase {
    const char* html;  // a cell's content as a page holds it
};

// Every form of cell content the table view reads, against the document viewer reading the same
// page: blanks, paragraphs and line breaks, references, links with their names.
TEST_F(ReportTableView, CellsReadAsTheDocumentViewerReadsThem) {
    const CellCase cases[] = {
        {""},
        {" "},
        {"plain "},
        {"  leading and   doubled  blanks "},
        {"tabs\tand\r\nline ends\n"},
        {"&amp; &lt;b&gt; &quot;q&quot; &#39;a&#39; &apos;s&apos;"},
        {"&nbsp;kept &nbsp; blanks&nbsp;"},
        {"&#176;&#xB0;&#XB0; &#32;&#32;x"},
        {"12\xC2\xB0"
         "04' 05\" \xCE\xB1 Cen \xE2\x80\x93 \xF0\x9F\x94\xAD"},
        {"one<P>two"},
        {"<P> starts"},
        {"ends <P>"},
        {"a<P><P>b"},
        {"a<P> <P>b"},
        {"a<p>b"},
        {"a <br> b<br>c<br/>d<BR>"},
        {"<br> x"},
        {"<a name=\"Line3\" href=\"CVPLine3\" style=\"text-decoration:none\">  2025 Jan 05 </a> "},
        {"before <a href=\"ShowPic\">picture</a> after"},
        {"<a href=\"Header2\" name=\"Header2\">swapped</a>"},
        {"x<a name=\"n\" href=\"h\"> y</a>"},
        {"<a name=\"e\" href=\"e\">  </a>"},
    };
    std::string page =
        "<html>\n<head>\n</head>\n<body>\n<table class=\"TabularReport\">\n<thead class=\"TabularReport\">\n"
        "<tr class=\"TabularReportHead\">\n<td class=\"TabularReportHead\">Cell </td>\n</tr>\n</thead>\n"
        "<tbody class=\"TabularReport\">\n";
    for (const CellCase& c : cases)
        page += std::string("<tr class=\"TabularReportBody\">\n<td class=\"TabularReportBody\" nowrap>") +
                c.html + "</td></tr>\n";
    page += "</tbody>\n</table>\n</body>\n</html>\n";
    ReportPageLayout layout;
    ASSERT_TRUE(ScanReportPage(page, layout));
    ASSERT_EQ(layout.rows.size(), std::size(cases));

    const std::string path = PageFolder() + "/cells.htm";
    std::ofstream(path, std::ios::binary) << page;
    const ShownReport viewer = FromPageFile(path);
    ASSERT_EQ(viewer.rows.size(), std::size(cases));
    for (size_t r = 0; r < std::size(cases); ++r) {
        ReportCellContent content;
        int lines = 0;
        const ReportPageCell& cell = layout.Cell(r, 0);
        ASSERT_TRUE(DecodeReportCell(std::string_view(page).substr(cell.begin, cell.end - cell.begin),
                                     content, &lines));
        const ShownCell read{content.text, content.href, content.anchorName};
        EXPECT_EQ(read, viewer.rows[r][0]) << cases[r].html;
        EXPECT_EQ(lines, static_cast<int>(std::count(content.text.begin(), content.text.end(), '\n')) + 1)
            << cases[r].html;
    }
    std::remove(path.c_str());
}

// ---- The same report both ways ----

TEST_F(ReportTableView, BothWaysShowTheSameTextsLinksAndAnchors) {
    CTwoWayReportDlg document(400), tableView(400);
    Open(document, tableView);
    EXPECT_EQ(ReadBytes(document.PagePath()), ReadBytes(tableView.PagePath()));
    const ShownReport shown = FromDocument(document.Browser());
    EXPECT_EQ(shown.heading, (std::vector<std::string>{"Conjunctions <2025> & more", "Rows & \"columns\" "}));
    ASSERT_EQ(shown.rows.size(), 400u);
    ExpectSameReport(shown, FromTableView(tableView.Browser()));
}

TEST_F(ReportTableView, RowAndHeaderClicksActTheSameBothWays) {
    CTwoWayReportDlg document(400), tableView(400);
    Open(document, tableView);
    QSignalSpy loads(&tableView.Browser(), &CHtmlBrowserWnd::pageLoaded);

    ClickLink(document.Browser(), "CVPLine7");
    ClickTableLink(tableView.Browser(), "CVPLine7");
    EXPECT_EQ(document.SelectedRow(), 7);
    EXPECT_EQ(tableView.SelectedRow(), 7);
    EXPECT_EQ(loads.count(), 0);  // shown in place, not loaded again
    EXPECT_EQ(ReadBytes(document.PagePath()), ReadBytes(tableView.PagePath()));
    EXPECT_EQ(tableView.Browser().PagePath(), tableView.PagePath());  // Save and Print use the new file
    const CReportTableModel* model = tableView.Browser().TableView()->Model();
    for (int r : {6, 7, 8})
        EXPECT_EQ(model->index(r, 1).data(CReportTableModel::SelectedRowRole).toBool(), r == 7) << r;
    ExpectSameReport(FromPageFile(tableView.PagePath()), FromTableView(tableView.Browser()));

    // The same link a second time deselects.
    ClickLink(document.Browser(), "CVPLine7");
    ClickTableLink(tableView.Browser(), "CVPLine7");
    EXPECT_EQ(document.SelectedRow(), -1);
    EXPECT_EQ(tableView.SelectedRow(), -1);
    EXPECT_FALSE(model->index(7, 1).data(CReportTableModel::SelectedRowRole).toBool());

    // A header sorts once the click has returned; the second click reverses.
    for (int click = 0; click < 2; ++click) {
        ClickLink(document.Browser(), "Header1");
        ClickTableLink(tableView.Browser(), "Header1");
        QApplication::processEvents();
        EXPECT_EQ(tableView.SortColumn(), 1);
        EXPECT_EQ(tableView.SortDirection(), click == 0 ? 1 : -1);
        EXPECT_EQ(document.SortDirection(), tableView.SortDirection());
        EXPECT_EQ(ReadBytes(document.PagePath()), ReadBytes(tableView.PagePath()));
        ExpectSameReport(FromDocument(document.Browser()), FromTableView(tableView.Browser()));
    }

    // The same addresses reached the window both ways.
    ASSERT_EQ(document.links.size(), tableView.links.size());
    for (size_t i = 0; i < document.links.size(); ++i)
        EXPECT_EQ(LinkName(document.links[i]), LinkName(tableView.links[i]));
    EXPECT_EQ(LinkName(tableView.links.back()), "Header1");
}

TEST_F(ReportTableView, CopySaveAndPrintGiveTheSameBothWays) {
    CTwoWayReportDlg document(400), tableView(400);
    Open(document, tableView);
    document.OnLineLink(3);
    tableView.OnLineLink(3);

    struct Copied {
        QStringList formatsBefore, formatsAfter;
        QString text, html;
        QByteArray markdown, odf;
    };
    const auto copied = [](CTwoWayReportDlg& dlg) {
        QApplication::clipboard()->clear();
        dlg.Button(IDC_REPORT_COPY)->click();
        const QMimeData* data = QApplication::clipboard()->mimeData();
        Copied c;
        c.formatsBefore = data->formats();
        c.text = data->text();
        c.html = data->html();
        c.markdown = data->data("text/markdown");
        c.odf = data->data("application/vnd.oasis.opendocument.text");
        c.formatsAfter = data->formats();
        return c;
    };
    const auto fromDocument = copied(document);
    EXPECT_FALSE(document.Browser().textCursor().hasSelection());
    const auto fromTable = copied(tableView);
    EXPECT_FALSE(tableView.Browser().TableView()->HasCellSelection());
    EXPECT_EQ(fromTable.formatsBefore, fromDocument.formatsBefore);
    EXPECT_EQ(fromTable.formatsAfter, fromDocument.formatsAfter);
    EXPECT_EQ(fromTable.text.toStdString(), fromDocument.text.toStdString());
    EXPECT_EQ(fromTable.html.toStdString(), fromDocument.html.toStdString());
    EXPECT_EQ(fromTable.markdown, fromDocument.markdown);
    EXPECT_EQ(fromTable.odf.size(), fromDocument.odf.size());
    EXPECT_TRUE(fromTable.text.startsWith("Conjunctions <2025> & more\n"));

    const std::string folder = MakeScratchFolder("twoways");
    int saved = 0;
    for (CTwoWayReportDlg* dlg : {&document, &tableView}) {
        const std::string path = folder + "/saved" + std::to_string(++saved) + ".htm";
        dlg->Browser().SavePrompt = [path](const std::string&) { return path; };
        dlg->Button(IDC_REPORT_SAVE)->click();
        EXPECT_EQ(ReadBytes(path), ReadBytes(dlg->PagePath()));
        dlg->Browser().PrintPrompt = [](QPrinter&) { return true; };
        dlg->Browser().Printer().setOutputFormat(QPrinter::PdfFormat);
        dlg->Browser().Printer().setOutputFileName(QString::fromStdString(path + ".pdf"));
        dlg->Button(IDC_REPORT_PRINT)->click();
        EXPECT_EQ(ReadBytes(path + ".pdf").substr(0, 5), "%PDF-");
    }
    EXPECT_EQ(ReadBytes(folder + "/saved1.htm"), ReadBytes(folder + "/saved2.htm"));
    EXPECT_TRUE(messages.Texts().empty());
}

// Ctrl+A and Ctrl+C take the whole page as Copy does; Return on a key cell follows its link;
// cells selected with the mouse are copied one a line.
TEST_F(ReportTableView, KeysActAsOnThePage) {
    CTwoWayReportDlg dlg(400);
    dlg.Browser().SetTableViewMinCells(kAlways);
    ASSERT_TRUE(dlg.BuildPage());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, kTestDeadlineMs));
    CReportTableView* table = dlg.Browser().TableView();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(GiveFocus(table));

    dlg.Button(IDC_REPORT_COPY)->click();
    const QString whole = QApplication::clipboard()->text();
    QApplication::clipboard()->clear();
    QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), whole);

    table->setCurrentIndex(table->Model()->index(5, 0));
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(dlg.SelectedRow(), 5);
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_EQ(dlg.SelectedRow(), -1);

    // A drag over cells without a link selects a block of cells; it follows no link.
    const QRect from = table->visualRect(table->Model()->index(1, 1));
    const QRect to = table->visualRect(table->Model()->index(2, 2));
    QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, from.center());
    QMouseEvent move(QEvent::MouseMove, QPointF(to.center()),
                     table->viewport()->mapToGlobal(QPointF(to.center())), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &move);
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, to.center());
    EXPECT_EQ(dlg.SelectedRow(), -1);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const CReportTableModel* model = table->Model();
    QString expected;
    for (int r : {1, 2})
        for (int c : {1, 2})
            expected += model->index(r, c).data().toString() + "\n";
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
}

// A page opened at a selected row shows that row at the top; a click keeps the view where it
// stands; a row selected out of sight, and a jump link, bring their row to the top.
TEST_F(ReportTableView, OpensAtTheSelectedRowAndKeepsItsPlace) {
    CTwoWayReportDlg dlg(3000);
    dlg.SetSelectedRow(2500);
    ASSERT_TRUE(dlg.BuildPage());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, kTestDeadlineMs));
    EXPECT_EQ(TopRow(dlg.Browser()), 2500);
    QSignalSpy loads(&dlg.Browser(), &CHtmlBrowserWnd::pageLoaded);

    CReportTableView* table = dlg.Browser().TableView();
    table->scrollTo(table->Model()->index(100, 0), QAbstractItemView::PositionAtTop);
    ClickTableLink(dlg.Browser(), "CVPLine105");
    EXPECT_EQ(dlg.SelectedRow(), 105);
    EXPECT_EQ(TopRow(dlg.Browser()), 100);

    dlg.OnLineLink(2900);
    EXPECT_EQ(TopRow(dlg.Browser()), 2900);
    EXPECT_TRUE(
        dlg.Browser().TableView()->Model()->index(2900, 0).data(CReportTableModel::SelectedRowRole).toBool());
    EXPECT_FALSE(dlg.OnPageLink(dlg.PagePath() + "#Line2800"));
    dlg.Browser().OnBeforeNavigate2(
        QUrl::fromLocalFile(QString::fromStdString(dlg.PagePath())).resolved(QUrl("#Line2800")));
    EXPECT_EQ(TopRow(dlg.Browser()), 2800);
    EXPECT_EQ(loads.count(), 0);
    SaveScreenshot(&dlg, "report_table_view");
}

// The style sheet's colours: the selected row's background, and the night sheet's.
TEST_F(ReportTableView, RowsArePaintedInTheStyleSheetsColours) {
    for (const int mode : {0, 2}) {
        SetPageColourModeSource([mode] { return mode; });
        CTwoWayReportDlg dlg(400);
        dlg.Browser().SetTableViewMinCells(kAlways);
        dlg.SetSelectedRow(1);
        ASSERT_TRUE(dlg.BuildPage());
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, kTestDeadlineMs));
        CReportTableView* table = dlg.Browser().TableView();
        table->scrollToTop();
        const QImage shot = table->viewport()->grab().toImage();
        const auto colourIn = [&](int row) {
            const QRect cell = table->visualRect(table->Model()->index(row, 2));
            return shot.pixelColor(cell.right() - 3, cell.center().y());
        };
        const QColor selected(mode == 2 ? "#5a0000" : "#ffd966"), body(mode == 2 ? "#000000" : "#ffffff");
        EXPECT_EQ(colourIn(1), selected) << mode;
        EXPECT_EQ(colourIn(2), body) << mode;
    }
    SetPageColourModeSource(nullptr);
}

// The threshold: 999 body cells are laid out as a document, 1,000 go to the table view.
TEST_F(ReportTableView, TablesFromAThousandCellsGoToTheTableView) {
    ASSERT_EQ(kTableViewMinCells, 1000);
    CTwoWayReportDlg shorter(333), longer(334);  // three columns
    ASSERT_EQ(longer.Browser().TableViewMinCells(), kTableViewMinCells);
    ASSERT_TRUE(shorter.BuildPage());
    ASSERT_TRUE(longer.BuildPage());
    EXPECT_FALSE(shorter.Browser().ShowsTableView());
    EXPECT_TRUE(longer.Browser().ShowsTableView());

    // Back to a page without a long table: laid out whole again.
    longer.table.rows.resize(10);
    ASSERT_TRUE(longer.BuildPage());
    EXPECT_FALSE(longer.Browser().ShowsTableView());
    EXPECT_TRUE(longer.Browser().toPlainText().contains("Rows & \"columns\""));
}

// A long table whose cells hold markup the table view does not read is laid out whole.
class CBoldReportDlg : public CHtmlReportDlg {
public:
    CBoldReportDlg() : CHtmlReportDlg("BoldReport") {}
    void WriteBody(CHtmlPage& page) override {
        page.BeginReportTable();
        page.HeadCell("Name");
        page.EndReportHead();
        for (int r = 0; r < 1200; ++r) {
            page.BeginBodyRow(false);
            page.BodyCellHtml("<b>" + std::to_string(r) + "</b>");
            page.EndRow();
        }
        page.EndReportTable();
    }
};

TEST_F(ReportTableView, TablesItCannotReadAreLaidOutWhole) {
    CBoldReportDlg dlg;
    ASSERT_TRUE(dlg.BuildPage());
    EXPECT_FALSE(dlg.Browser().ShowsTableView());
    EXPECT_TRUE(dlg.Browser().toPlainText().contains("1199"));
}

}  // namespace
