// The report-window base offscreen: its page, row selection marked in place, sorting by header
// links, the buttons and their layout, the minimum size, the placement under "WindowPos", the
// night style sheet and a page that cannot be written.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLayout>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>

#include "HtmlBrowserWnd.h"
#include "HtmlReportDlg.h"
#include "HtmlText.h"
#include "MessageRecorder.h"
#include "PageClicks.h"
#include "PageFiles.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int IDC_GOTO = 455;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A report of the common kind: rows "Row n" with values counting down, sortable by either column.
class CTestReportDlg : public CHtmlReportDlg {
public:
    explicit CTestReportDlg(int rows) : CHtmlReportDlg("TestReport") {
        AddReportButtons(LowerLeft);
        AddButton(IDC_REPORT_OK, "OK", LowerRight);
        AddButton(IDC_GOTO, "Go to", LowerRight);
        AddTitleEdit();
        table.caption = "Rows";
        table.columns = {{"Name", true}, {"Value", true}};
        for (int r = 0; r < rows; ++r) {
            char value[16];
            std::snprintf(value, sizeof value, "%03d", rows - r);
            table.rows.push_back({"Row " + std::to_string(r), value});
        }
        SetReportTable(&table);
        SetTitle("Test <report> & co");
    }
    void SortRows() override {
        ++sorts;
        const int column = SortColumn(), direction = SortDirection();
        std::stable_sort(table.rows.begin(), table.rows.end(), [&](const auto& a, const auto& b) {
            return direction > 0 ? a[column] < b[column] : b[column] < a[column];
        });
    }
    bool OnShowPicture() override {
        ++pictures;
        return true;
    }
    void OnButton(int id) override {
        if (id == IDC_GOTO) ++gotos;
        CHtmlReportDlg::OnButton(id);
    }

    ReportTable table;
    int sorts = 0, pictures = 0, gotos = 0;
};

// The row of the page file that carries row n's link, and whether it has the selected class.
bool RowSelectedInFile(const std::string& page, int row) {
    const std::string link = "<a name=\"Line" + std::to_string(row) + "\"";
    const size_t at = page.find(link);
    if (at == std::string::npos) return false;
    const size_t tr = page.rfind("<tr class=", at);
    return page.compare(tr, 35, "<tr class=\"TabularReportSelected\">\n") == 0;
}

class ReportWindow : public ::testing::Test {
protected:
    void Open(CTestReportDlg& dlg) {
        ASSERT_TRUE(dlg.BuildPage());
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, kTestDeadlineMs));
    }
    CMessageRecorder messages;
};

TEST_F(ReportWindow, PageHasTheTitleHeadingAndTheTable) {
    CTestReportDlg dlg(3);
    ASSERT_TRUE(dlg.BuildPage());
    EXPECT_EQ(dlg.windowTitle(), "Test <report> & co");
    EXPECT_EQ(dlg.TitleEdit()->text(), "Test <report> & co");
    const std::string page = ReadBytes(dlg.PagePath());
    EXPECT_EQ(page.rfind("<html>\n<head>\n", 0), 0u);
    EXPECT_NE(page.find("href=\"" + HtmlEscape(FileUrl(GetUserDataFolder() + "normal.css")) + "\""),
              std::string::npos);
    EXPECT_NE(page.find("<body>\n<h1>Test &lt;report&gt; &amp; co</h1>\n<table class=\"TabularReport\">\n"),
              std::string::npos);
    EXPECT_NE(page.find("<a name=\"Header1\" href=\"Header1\" style=\"text-decoration:none\">Value</a>"),
              std::string::npos);
    EXPECT_NE(page.find("<a name=\"Line2\" href=\"CVPLine2\" style=\"text-decoration:none\">Row 2</a>"),
              std::string::npos);
    EXPECT_EQ(page.find("TabularReportSelected"), std::string::npos);
}

// The colour the viewer shows inside a row's last cell, right of its text.
QColor ShownRowColour(CHtmlBrowserWnd& view, QTextTable* table, int row) {
    const QRectF band = view.RowCellRects({table, row, {}}).back();
    const QImage shot = view.viewport()->grab().toImage();
    const int x = static_cast<int>(band.right()) - 2 - view.horizontalScrollBar()->value();
    const int y = static_cast<int>(band.center().y()) - view.verticalScrollBar()->value();
    return shot.pixelColor(x, y);
}

QTextTable* ReportTableOf(CHtmlBrowserWnd& view) {
    for (QTextFrame* frame : view.document()->rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame)) return table;
    return nullptr;
}

// A row link reaches the window: the row is selected, marked on the shown page without reading
// the page again, and written selected into the page file; a second click deselects it.
TEST_F(ReportWindow, RowClickSelectsInPlaceAndSecondClickDeselects) {
    CTestReportDlg dlg(40);
    Open(dlg);
    QSignalSpy loads(&dlg.Browser(), &CHtmlBrowserWnd::pageLoaded);
    QTextTable* table = ReportTableOf(dlg.Browser());
    ASSERT_NE(table, nullptr);
    const QColor selectedColour("#ffd966"), bodyColour("#ffffff");  // normal.css
    EXPECT_EQ(ShownRowColour(dlg.Browser(), table, 4), bodyColour);

    ClickLink(dlg.Browser(), "CVPLine3");
    EXPECT_EQ(dlg.SelectedRow(), 3);
    EXPECT_EQ(loads.count(), 0);
    const auto marks = dlg.Browser().RowMarks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].table, table);
    EXPECT_EQ(marks[0].row, 4);  // the header row comes first
    EXPECT_EQ(ShownRowColour(dlg.Browser(), table, 4), selectedColour);
    EXPECT_EQ(ShownRowColour(dlg.Browser(), table, 3), bodyColour);
    const std::string page = ReadBytes(dlg.PagePath());
    EXPECT_TRUE(RowSelectedInFile(page, 3));
    EXPECT_FALSE(RowSelectedInFile(page, 2));
    EXPECT_EQ(dlg.Browser().PagePath(), dlg.PagePath());  // Save and Print use the new file

    // Link names in another letter case are the same links.
    EXPECT_TRUE(dlg.OnPageLink("/any/folder/cvpline3"));
    EXPECT_EQ(dlg.SelectedRow(), -1);
    EXPECT_EQ(loads.count(), 0);
    EXPECT_TRUE(dlg.Browser().RowMarks().empty());
    EXPECT_EQ(ShownRowColour(dlg.Browser(), table, 4), bodyColour);
    EXPECT_FALSE(RowSelectedInFile(ReadBytes(dlg.PagePath()), 3));
}

// A page loaded with a selection: selecting another row paints the old one back in the body
// colour and the new one in the selected colour, still without reading the page again, and
// the screen then looks as the rewritten page file would.
TEST_F(ReportWindow, MovingTheSelectionFromAPageLoadedWithOne) {
    CTestReportDlg dlg(40);
    dlg.SetSelectedRow(5);
    Open(dlg);
    dlg.Browser().verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    QSignalSpy loads(&dlg.Browser(), &CHtmlBrowserWnd::pageLoaded);
    QTextTable* table = ReportTableOf(dlg.Browser());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(ShownRowColour(dlg.Browser(), table, 6), QColor("#ffd966"));

    ClickLink(dlg.Browser(), "CVPLine7");
    ASSERT_EQ(dlg.SelectedRow(), 7);
    EXPECT_EQ(loads.count(), 0);
    EXPECT_EQ(dlg.Browser().RowMarks().size(), 2u);
    EXPECT_EQ(ShownRowColour(dlg.Browser(), table, 8), QColor("#ffd966"));
    EXPECT_EQ(ShownRowColour(dlg.Browser(), table, 6), QColor("#ffffff"));
    const std::string page = ReadBytes(dlg.PagePath());
    EXPECT_TRUE(RowSelectedInFile(page, 7));
    EXPECT_FALSE(RowSelectedInFile(page, 5));

    // The marked screen is, pixel for pixel, the rewritten page loaded afresh.
    const QImage marked = dlg.Browser().viewport()->grab().toImage();
    dlg.BuildPage();
    dlg.Browser().verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    EXPECT_TRUE(dlg.Browser().RowMarks().empty());
    const QImage fresh = dlg.Browser().viewport()->grab().toImage();
    EXPECT_EQ(fresh, marked);

    // Back on the row the page was loaded with: nothing needs painting.
    ClickLink(dlg.Browser(), "CVPLine3");
    ClickLink(dlg.Browser(), "CVPLine7");
    EXPECT_TRUE(dlg.Browser().RowMarks().empty());
}

// A header link sorts after the click has returned: by that column ascending, then reversed;
// the selection is cleared and the page rewritten in the new order.
TEST_F(ReportWindow, HeaderClickSortsAndSecondClickReverses) {
    CTestReportDlg dlg(12);
    Open(dlg);
    ClickLink(dlg.Browser(), "CVPLine4");
    ASSERT_EQ(dlg.SelectedRow(), 4);

    ClickLink(dlg.Browser(), "Header1");
    EXPECT_EQ(dlg.sorts, 0);  // not inside the viewer's click
    QApplication::processEvents();
    EXPECT_EQ(dlg.sorts, 1);
    EXPECT_EQ(dlg.SortColumn(), 1);
    EXPECT_EQ(dlg.SortDirection(), 1);
    EXPECT_EQ(dlg.SelectedRow(), -1);
    std::string page = ReadBytes(dlg.PagePath());
    EXPECT_LT(page.find(">Row 11<"), page.find(">Row 0<"));  // values ascend: 001 is Row 11
    EXPECT_EQ(page.find("TabularReportSelected"), std::string::npos);
    EXPECT_TRUE(dlg.Browser().toPlainText().indexOf("Row 11") < dlg.Browser().toPlainText().indexOf("Row 0"));

    ClickLink(dlg.Browser(), "Header1");
    QApplication::processEvents();
    EXPECT_EQ(dlg.SortDirection(), -1);
    page = ReadBytes(dlg.PagePath());
    EXPECT_LT(page.find(">Row 0<"), page.find(">Row 11<"));

    // Another column starts ascending again.
    dlg.OnHeaderLink(0);
    EXPECT_EQ(dlg.SortColumn(), 0);
    EXPECT_EQ(dlg.SortDirection(), 1);
}

// A selected row opens the page scrolled to it ("#Line<n>"); a fragment link scrolls the page.
TEST_F(ReportWindow, SelectedRowAndFragmentsScroll) {
    CTestReportDlg dlg(300);
    dlg.SetSelectedRow(250);
    Open(dlg);
    QApplication::processEvents();
    EXPECT_GT(dlg.Browser().verticalScrollBar()->value(), 0);
    EXPECT_EQ(dlg.Browser().source().fragment(), "Line250");

    // Selecting a row far off the screen scrolls it into view.
    dlg.Browser().verticalScrollBar()->setValue(0);
    dlg.OnLineLink(200);
    QApplication::processEvents();
    EXPECT_GT(dlg.Browser().verticalScrollBar()->value(), 0);

    // A jump link inside the page, left to the viewer.
    dlg.Browser().verticalScrollBar()->setValue(0);
    EXPECT_FALSE(dlg.OnPageLink(dlg.PagePath() + "#Line280"));
    dlg.Browser().OnBeforeNavigate2(
        QUrl::fromLocalFile(QString::fromStdString(dlg.PagePath())).resolved(QUrl("#Line280")));
    QApplication::processEvents();
    EXPECT_GT(dlg.Browser().verticalScrollBar()->value(), 0);
}

// A page whose rows are not in a table (a window of its own making): a row click rewrites the
// page and shows it again, opened at the row, and without "#Line" once deselected.
class CListReportDlg : public CHtmlReportDlg {
public:
    CListReportDlg() : CHtmlReportDlg("ListReport") {}
    void WriteBody(CHtmlPage& page) override {
        for (int r = 0; r < 60; ++r) {
            page.Html("<p>" + CHtmlPage::LineLink(r, "Item " + std::to_string(r)));
            page.Text(r == SelectedRow() ? " (chosen)" : "");
            page.Html("</p>\n");
        }
    }
};

TEST_F(ReportWindow, RowsOutsideATableAreShownByRewritingThePage) {
    CListReportDlg dlg;
    ASSERT_TRUE(dlg.BuildPage());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, kTestDeadlineMs));
    QSignalSpy loads(&dlg.Browser(), &CHtmlBrowserWnd::pageLoaded);
    ClickLink(dlg.Browser(), "CVPLine50");
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(dlg.Browser().source().fragment(), "Line50");
    EXPECT_TRUE(dlg.Browser().toPlainText().contains("Item 50 (chosen)"));
    dlg.OnLineLink(50);
    EXPECT_EQ(loads.count(), 2);
    EXPECT_FALSE(dlg.Browser().source().hasFragment());
    EXPECT_FALSE(dlg.Browser().toPlainText().contains("(chosen)"));
}

TEST_F(ReportWindow, PictureLinkAndUnknownLinks) {
    CTestReportDlg dlg(2);
    EXPECT_TRUE(dlg.OnPageLink("/p/ShowPic"));
    EXPECT_EQ(dlg.pictures, 1);
    EXPECT_FALSE(dlg.OnPageLink("/p/Elsewhere"));
    EXPECT_FALSE(dlg.OnPageLink("CVPLine1"));
    EXPECT_EQ(dlg.SelectedRow(), -1);
}

// Buttons: Copy, Save and Print from the left, OK at the right with Go to beside it, the title
// edit with Set above the page; none of them leaves the window at its smallest size.
TEST_F(ReportWindow, ButtonsStayInsideAtTheSmallestSize) {
    CTestReportDlg dlg(5);
    Open(dlg);
    QPushButton* copy = dlg.Button(IDC_REPORT_COPY);
    QPushButton* save = dlg.Button(IDC_REPORT_SAVE);
    QPushButton* print = dlg.Button(IDC_REPORT_PRINT);
    QPushButton* ok = dlg.Button(IDC_REPORT_OK);
    QPushButton* go = dlg.Button(IDC_GOTO);
    QPushButton* set = dlg.Button(IDC_REPORT_SET);
    ASSERT_TRUE(copy && save && print && ok && go && set);
    EXPECT_EQ(copy->objectName(), "ctl946");
    const auto check = [&] {
        EXPECT_LT(copy->geometry().right(), save->geometry().left());
        EXPECT_LT(save->geometry().right(), print->geometry().left());
        EXPECT_LT(print->geometry().right(), go->geometry().left());
        EXPECT_LT(go->geometry().right(), ok->geometry().left());
        EXPECT_EQ(copy->geometry().top(), ok->geometry().top());
        EXPECT_LT(dlg.TitleEdit()->geometry().bottom(), dlg.Browser().geometry().top());
        EXPECT_LT(dlg.TitleEdit()->geometry().right(), set->geometry().left());
        EXPECT_LT(dlg.Browser().geometry().bottom(), ok->geometry().top());
        for (QWidget* w :
             {static_cast<QWidget*>(copy), static_cast<QWidget*>(ok), static_cast<QWidget*>(set)})
            EXPECT_TRUE(dlg.rect().contains(w->geometry())) << w->objectName().toStdString();
    };
    dlg.resize(900, 700);
    QApplication::processEvents();
    check();
    EXPECT_EQ(ok->geometry().right() + dlg.layout()->contentsMargins().right(), dlg.width() - 1);

    dlg.resize(10, 10);
    QApplication::processEvents();
    EXPECT_GT(dlg.width(), 10);
    check();
}

// Set takes the edited title; Copy, Save and Print work on the page as it stands.
TEST_F(ReportWindow, TitleCopySavePrint) {
    CTestReportDlg dlg(30);
    Open(dlg);
    dlg.TitleEdit()->setText("Renamed & \"kept\"");
    dlg.Button(IDC_REPORT_SET)->click();
    EXPECT_EQ(dlg.Title(), "Renamed & \"kept\"");
    EXPECT_EQ(dlg.windowTitle(), "Renamed & \"kept\"");
    EXPECT_NE(ReadBytes(dlg.PagePath()).find("<h1>Renamed &amp; &quot;kept&quot;</h1>"), std::string::npos);

    ClickLink(dlg.Browser(), "CVPLine2");
    dlg.Button(IDC_REPORT_COPY)->click();
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Renamed & \"kept\""));
    EXPECT_FALSE(dlg.Browser().textCursor().hasSelection());

    const std::string folder = MakeScratchFolder("report");
    dlg.Browser().SavePrompt = [&folder](const std::string& suggested) {
        EXPECT_EQ(suggested, "Renamed & \"kept\".htm");
        return folder + "/saved.htm";
    };
    dlg.Button(IDC_REPORT_SAVE)->click();
    EXPECT_EQ(ReadBytes(folder + "/saved.htm"), ReadBytes(dlg.PagePath()));
    EXPECT_TRUE(RowSelectedInFile(ReadBytes(folder + "/saved.htm"), 2));

    dlg.Browser().PrintPrompt = [](QPrinter&) { return true; };
    dlg.Browser().Printer().setOutputFormat(QPrinter::PdfFormat);
    dlg.Browser().Printer().setOutputFileName(QString::fromStdString(folder + "/report.pdf"));
    dlg.Button(IDC_REPORT_PRINT)->click();
    EXPECT_EQ(ReadBytes(folder + "/report.pdf").substr(0, 5), "%PDF-");

    dlg.Button(IDC_GOTO)->click();
    EXPECT_EQ(dlg.gotos, 1);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(ReportWindow, OnlyTheNewestPageStaysAndNoneAfterClosing) {
    const std::string folder = PageFolder();
    auto pages = [&folder] {
        size_t n = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            n += entry.path().extension() == ".htm";
        return n;
    };
    const size_t before = pages();
    {
        CTestReportDlg dlg(10);
        Open(dlg);
        dlg.OnLineLink(1);
        dlg.OnHeaderLink(1);
        dlg.BuildPage();
        EXPECT_EQ(pages(), before + 1);
        EXPECT_TRUE(fs::exists(dlg.PagePath()));
    }
    EXPECT_EQ(pages(), before);
}

// OK and Escape close the window; the placement is written as "%1d %1d %1d %1d".
TEST_F(ReportWindow, PlacementIsWrittenOnCloseAndRestored) {
    WriteProfileString("WindowPos", "TestReport", "");
    {
        CTestReportDlg dlg(5);
        dlg.BuildPage();
        QTimer::singleShot(0, &dlg, [&dlg] {
            dlg.setGeometry(120, 90, 520, 360);
            dlg.Button(IDC_REPORT_OK)->click();
        });
        EXPECT_EQ(dlg.DoModal(), QDialog::Accepted);
    }
    EXPECT_EQ(GetProfileString("WindowPos", "TestReport"), "120 90 640 450");
    {
        CTestReportDlg dlg(5);
        dlg.BuildPage();
        QTimer::singleShot(0, &dlg, [&dlg] {
            EXPECT_EQ(dlg.geometry(), QRect(120, 90, 520, 360));
            QTest::keyClick(&dlg, Qt::Key_Escape);
        });
        EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
    }
}

// A stored value that is not four integers, or that lies off every screen, is ignored.
TEST_F(ReportWindow, UnusablePlacementsAreIgnored) {
    const char* values[] = {"",
                            "1 2 3",
                            "x y z w",
                            "10 20 30 40 50",
                            "-9000 -9000 -8000 -8500",
                            "5000 5000 5600 5400",
                            "780 570 1200 900",
                            "300 300 100 100"};
    for (const char* value : values) {
        WriteProfileString("WindowPos", "TestReport", value);
        CTestReportDlg dlg(2);
        dlg.resize(600, 400);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, kTestDeadlineMs));
        EXPECT_EQ(dlg.size(), QSize(600, 400)) << value;
        EXPECT_TRUE(dlg.screen()->availableGeometry().intersects(dlg.geometry())) << value;
    }
}

TEST_F(ReportWindow, NightPagesLinkTheRedSheet) {
    SetPageColourModeSource([] { return 2; });
    CTestReportDlg dlg(8);
    Open(dlg);
    EXPECT_NE(ReadBytes(dlg.PagePath()).find(HtmlEscape(FileUrl(GetUserDataFolder() + "red.css"))),
              std::string::npos);
    EXPECT_TRUE(fs::exists(GetUserDataFolder() + "red.css"));
    ClickLink(dlg.Browser(), "CVPLine1");
    QTextTable* table = ReportTableOf(dlg.Browser());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(ShownRowColour(dlg.Browser(), table, 2), QColor("#5a0000"));  // red.css
    EXPECT_EQ(ShownRowColour(dlg.Browser(), table, 3), QColor("#000000"));

    // Back to the normal scheme: the next click shows the page again in its colours.
    SetPageColourModeSource(nullptr);
    QSignalSpy loads(&dlg.Browser(), &CHtmlBrowserWnd::pageLoaded);
    ClickLink(dlg.Browser(), "CVPLine2");
    EXPECT_EQ(loads.count(), 1);
    EXPECT_NE(ReadBytes(dlg.PagePath()).find(HtmlEscape(FileUrl(GetUserDataFolder() + "normal.css"))),
              std::string::npos);
    EXPECT_TRUE(dlg.Browser().RowMarks().empty());
}

// A page that cannot be written is reported, and the window does not open empty.
// When a row click cannot rewrite the page, the shown page and its selection stay.
TEST_F(ReportWindow, ARowClickThatCannotWriteKeepsThePage) {
    CTestReportDlg dlg(10);
    Open(dlg);
    const std::string shown = dlg.PagePath();
    const std::string saved = std::getenv("XDG_DATA_HOME");
    const std::string other = MakeScratchFolder("nopages");
    fs::create_directories(other + "/Corvex Software/Corvex Pro v10");
    std::ofstream(other + "/Corvex Software/Corvex Pro v10/Pages") << "not a folder";
    setenv("XDG_DATA_HOME", other.c_str(), 1);
    dlg.OnLineLink(4);
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
    EXPECT_EQ(dlg.SelectedRow(), -1);
    EXPECT_EQ(dlg.PagePath(), shown);
    EXPECT_TRUE(fs::exists(shown));
    EXPECT_EQ(messages.Count(), 1u);
}

TEST_F(ReportWindow, APageThatCannotBeWrittenIsReported) {
    const std::string saved = std::getenv("XDG_DATA_HOME");
    const std::string other = MakeScratchFolder("nopages");
    fs::create_directories(other + "/Corvex Software/Corvex Pro v10");
    std::ofstream(other + "/Corvex Software/Corvex Pro v10/Pages") << "not a folder";
    setenv("XDG_DATA_HOME", other.c_str(), 1);
    {
        CTestReportDlg dlg(3);
        EXPECT_FALSE(dlg.BuildPage());
        QTimer::singleShot(2000, &dlg, &QDialog::reject);  // never needed when the window stays shut
        EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
        EXPECT_FALSE(dlg.isVisible());
    }
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Unable to write the page file in the folder\n\"" + other +
                                       "/Corvex Software/Corvex Pro v10/Pages\"");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
}

}  // namespace
