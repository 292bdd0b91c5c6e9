// The page viewer offscreen: navigation, links taken by the owner or followed by the viewer,
// the commands with and without a page, Copy, Save As and Print to PDF, and escaped text shown
// as written.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include "FileSizeLimit.h"
#include "HtmlBrowserWnd.h"
#include "HtmlPage.h"
#include "MessageRecorder.h"
#include "PageClicks.h"
#include "PageFiles.h"
#include "QtTestWaits.h"
#include "SaveDialogInput.h"
#include "TestEnvironment.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Catches the web addresses the viewer hands to the desktop.
class CUrlCatcher : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls.push_back(url); }
};

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class HtmlBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        browser.resize(500, 300);
        browser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser, kTestDeadlineMs));
        browser.SetLinkCallback([this](const std::string& url) {
            links.push_back(url);
            return takeLinks;
        });
    }

    // A page of the program's kind: heading, a jump link, a long report table.
    std::string WritePage(int rows = 120) {
        CHtmlPage page(StyleSheetPath(0));
        page.Heading(1, "Planet <visibility> & \"rise\" times");
        page.Html(
            "<p><a href=\"#Line100\">to row 100</a> <a href=\"https://example.org/x\">web</a> "
            "<a href=\"other.htm\">other</a></p>\n");
        ReportTable table;
        table.columns = {{"Time", true}, {"Event", true}};
        for (int r = 0; r < rows; ++r)
            table.rows.push_back({std::to_string(r), "Event " + std::to_string(r)});
        WriteReportTable(page, table, -1);
        EXPECT_TRUE(file.Write(page.Finish()));
        return file.Path();
    }

    CHtmlBrowserWnd browser;
    CHtmlPageFile file;
    std::vector<std::string> links;
    bool takeLinks = true;
};

TEST_F(HtmlBrowser, StartsEmptyAndRefusesAnEmptyAddress) {
    QWidget owner;
    CHtmlBrowserWnd fresh;
    EXPECT_TRUE(fresh.CreateBrowser(QRect(0, 0, 100, 100), &owner, 280));
    EXPECT_EQ(fresh.objectName(), "ctl280");
    EXPECT_EQ(fresh.parentWidget(), &owner);
    QTextDocument* doc = nullptr;
    EXPECT_FALSE(fresh.GetDocument(doc));
    EXPECT_FALSE(fresh.SetDesignMode(false));

    const std::string path = WritePage();
    ASSERT_TRUE(browser.Navigate(path));
    EXPECT_TRUE(browser.GetDocument(doc));
    EXPECT_TRUE(browser.NavigationFlag());
    EXPECT_TRUE(browser.isReadOnly());
    EXPECT_FALSE(browser.Navigate(""));
    EXPECT_FALSE(browser.Navigate(path + ".missing"));
    EXPECT_EQ(browser.source().toLocalFile().toStdString(), path);
    EXPECT_EQ(browser.PagePath(), path);

    // A rewritten page is a new file and the old one is removed: there is no way back to it.
    CHtmlPageFile second;
    ASSERT_TRUE(second.Write("<html><body>second</body></html>"));
    ASSERT_TRUE(browser.Navigate(second.Path()));
    EXPECT_FALSE(browser.isBackwardAvailable());
    QTest::keyClick(&browser, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(browser.PagePath(), second.Path());
    EXPECT_EQ(browser.toPlainText(), "second");
}

// Text from files and users shows exactly as written: the escaping is undone by the viewer and
// nothing becomes markup.
TEST_F(HtmlBrowser, EscapedTextShowsAsWritten) {
    ASSERT_TRUE(browser.Navigate(WritePage(3)));
    const QString text = browser.toPlainText();
    EXPECT_TRUE(text.contains("Planet <visibility> & \"rise\" times"));
    EXPECT_TRUE(text.contains("Event 2"));
}

TEST_F(HtmlBrowser, OpensScrolledToTheAnchorAfterTheNumberSign) {
    const std::string path = WritePage();
    ASSERT_TRUE(browser.Navigate(path));
    EXPECT_EQ(browser.verticalScrollBar()->value(), 0);
    ASSERT_TRUE(browser.Navigate(path + "#Line100"));
    QApplication::processEvents();
    const int scrolled = browser.verticalScrollBar()->value();
    EXPECT_GT(scrolled, 0);
    // The same as a "file:" address.
    ASSERT_TRUE(browser.Navigate(path));
    QUrl address = QUrl::fromLocalFile(QString::fromStdString(path));
    address.setFragment("Line100");
    ASSERT_TRUE(browser.Navigate(address.toString().toStdString()));
    QApplication::processEvents();
    EXPECT_EQ(browser.verticalScrollBar()->value(), scrolled);
}

// Row and header links reach the owner, with the page's folder before the name.
TEST_F(HtmlBrowser, ClickedLinksReachTheOwnerFirst) {
    const std::string path = WritePage();
    ASSERT_TRUE(browser.Navigate(path));
    ClickLink(browser, "CVPLine2");
    ClickLink(browser, "Header1");
    ASSERT_EQ(links.size(), 2u);
    const std::string folder = fs::path(path).parent_path().string();
    EXPECT_EQ(links[0], folder + "/CVPLine2");
    EXPECT_EQ(links[1], folder + "/Header1");
    EXPECT_TRUE(browser.NavigationFlag());
    EXPECT_EQ(browser.source().toLocalFile().toStdString(), path);  // nothing was followed
}

// Links the owner leaves: a jump inside the page scrolls, a web address goes to the desktop,
// another file is not followed.
TEST_F(HtmlBrowser, LinksTheOwnerLeavesAreFollowedSafely) {
    takeLinks = false;
    CUrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    const std::string path = WritePage();
    ASSERT_TRUE(browser.Navigate(path));

    ClickLink(browser, "#Line100");
    QApplication::processEvents();
    EXPECT_GT(browser.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(browser.NavigationFlag());

    browser.verticalScrollBar()->setValue(0);
    ClickLink(browser, "https://example.org/x");
    ASSERT_EQ(catcher.urls.size(), 1u);
    EXPECT_EQ(catcher.urls[0].toString(), "https://example.org/x");

    ClickLink(browser, "other.htm");
    EXPECT_EQ(browser.source().toLocalFile().toStdString(), path);
    EXPECT_EQ(links.size(), 3u);
    QDesktopServices::unsetUrlHandler("https");
}

// Print, Copy and Save As without a page do nothing.
TEST_F(HtmlBrowser, CommandsWithoutAPageDoNothing) {
    CHtmlBrowserWnd empty;
    empty.CreateBrowser(QRect(0, 0, 100, 100), nullptr, 280);
    for (const int command : {HTMLCMD_PRINT, HTMLCMD_SAVEAS, HTMLCMD_SELECTALL, HTMLCMD_COPY})
        EXPECT_EQ(empty.QueryCommandStatus(command), unsigned(HTMLCMDF_SUPPORTED)) << command;
    EXPECT_EQ(empty.QueryCommandStatus(12345), 0u);

    QApplication::clipboard()->setText("before");
    const std::string pdf = MakeScratchFolder("noprint") + "/out.pdf";
    empty.Printer().setOutputFormat(QPrinter::PdfFormat);
    empty.Printer().setOutputFileName(QString::fromStdString(pdf));
    bool asked = false;
    empty.SavePrompt = [&asked](const std::string&) {
        asked = true;
        return std::string("/tmp/never.htm");
    };
    EXPECT_FALSE(empty.ExecCommand(HTMLCMD_PRINT, 3, HTMLEXEC_DONTPROMPTUSER));
    EXPECT_FALSE(empty.ExecDocumentCommand(HTMLCMD_PRINT, HTMLEXEC_DONTPROMPTUSER, nullptr));
    EXPECT_FALSE(empty.ExecCommandWithArg(HTMLCMD_SAVEAS, nullptr, 3, 0));
    EXPECT_FALSE(empty.CopyWholePage());
    EXPECT_FALSE(asked);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
}

TEST_F(HtmlBrowser, CopyPutsTheWholePageOnTheClipboardAndSelectsNothing) {
    ASSERT_TRUE(browser.Navigate(WritePage(5)));
    EXPECT_EQ(browser.QueryCommandStatus(HTMLCMD_COPY), unsigned(HTMLCMDF_SUPPORTED));  // nothing selected
    EXPECT_TRUE(browser.CopyWholePage());
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith("Planet <visibility>"));
    EXPECT_TRUE(copied.contains("Event 4"));
    EXPECT_FALSE(browser.textCursor().hasSelection());
    EXPECT_EQ(browser.verticalScrollBar()->value(), 0);
}

TEST_F(HtmlBrowser, SaveAsWritesACopyOfThePageFile) {
    CMessageRecorder messages;
    const std::string path = WritePage(4);
    ASSERT_TRUE(browser.Navigate(path));
    const std::string target = MakeScratchFolder("save") + "/report.htm";
    std::string suggested;
    browser.SavePrompt = [&](const std::string& name) {
        suggested = name;
        return target;
    };
    browser.window()->setWindowTitle("Daily events - Mon 03 Mar 2025");
    EXPECT_TRUE(browser.ExecCommandWithArg(HTMLCMD_SAVEAS, nullptr, 3, 0));
    EXPECT_EQ(suggested, "Daily events - Mon 03 Mar 2025.htm");
    EXPECT_EQ(ReadBytes(target), ReadBytes(path));

    // Straight to a path, and a failure that is reported rather than shown as done.
    const std::string second = MakeScratchFolder("save") + "/second.htm";
    EXPECT_TRUE(browser.ExecCommandWithArg(HTMLCMD_SAVEAS, second.c_str(), 3, 0));
    EXPECT_EQ(ReadBytes(second), ReadBytes(path));
    EXPECT_FALSE(browser.SavePageAs("/nonexistent-folder/x/report.htm"));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "Unable to create file\n\"/nonexistent-folder/x/report.htm\"\nNo such file or directory");
    browser.SavePrompt = [](const std::string&) { return std::string(); };  // cancelled
    EXPECT_FALSE(browser.ExecCommandWithArg(HTMLCMD_SAVEAS, nullptr, 3, 0));
}

// Save As offers the page under its window's title in the user's documents folder, gives a typed
// name its ".htm" before it asks whether to replace the file (also when a folder of that name is
// where the program was started), and says when the file cannot be written.
TEST_F(HtmlBrowser, SaveAsAsksAboutThePageFileWithItsExtension) {
    ScratchUserFolders user;
    fs::create_directory(user.Working + "/tonight");
    CMessageRecorder messages;
    const std::string page = WritePage(4);
    ASSERT_TRUE(browser.Navigate(page));
    browser.window()->setWindowTitle("Daily events");
    const auto seen = NoteNextFileDialog();
    EXPECT_FALSE(browser.ExecCommandWithArg(HTMLCMD_SAVEAS, nullptr, 3, 0));
    EXPECT_TRUE(seen->opened);
    EXPECT_EQ(seen->folder.toStdString(), user.Documents);
    EXPECT_EQ(seen->name.toStdString(), "Daily events.htm");

    const std::string path = user.Documents + "/tonight.htm";
    std::ofstream(path) << "kept\n";
    auto run = TypeIntoNextSaveDialog(QString::fromStdString(user.Documents), "tonight", QMessageBox::Yes);
    EXPECT_TRUE(browser.ExecCommandWithArg(HTMLCMD_SAVEAS, nullptr, 3, 0));
    EXPECT_TRUE(run->qtDialog);
    EXPECT_EQ(run->question.toStdString(), "tonight.htm already exists.\nDo you want to replace it?");
    EXPECT_EQ(ReadBytes(path), ReadBytes(page));
    EXPECT_FALSE(fs::exists(user.Documents + "/tonight")) << "no file under the name as typed";
    EXPECT_EQ(messages.Count(), 0u);

    std::ofstream(path) << "kept\n";
    {
        CScopedFileSizeLimit full(16);
        ASSERT_TRUE(full.Active());
        run = TypeIntoNextSaveDialog(QString::fromStdString(user.Documents), "tonight", QMessageBox::Yes);
        EXPECT_FALSE(browser.ExecCommandWithArg(HTMLCMD_SAVEAS, nullptr, 3, 0));
    }
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0].rfind("Unable to write the file\n\"" + path + "\"\n", 0), 0u)
        << messages.Texts()[0];
    EXPECT_EQ(ReadBytes(path), "kept\n");
}

// A print that cannot start (its file in a folder that is not there) says so; the printer dialog
// of another window offers the file printed to last.
TEST_F(HtmlBrowser, APrintThatCannotStartIsSaidAndTheLastOutputFileIsOffered) {
    ASSERT_TRUE(browser.Navigate(WritePage(3)));
    CMessageRecorder messages;
    QPrinter& printer = browser.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string missing = MakeScratchFolder("print") + "/missing/page.pdf";
    printer.setOutputFileName(QString::fromStdString(missing));
    EXPECT_FALSE(browser.ExecCommand(HTMLCMD_PRINT, 3, HTMLEXEC_DONTPROMPTUSER));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Unable to create file\n\"" + missing + "\""});

    // Printed to a file through the dialog ...
    const std::string first = MakeScratchFolder("print") + "/first.pdf";
    printer.setOutputFileName(QString());
    WhenModalOf<QPrintDialog>([&first](QPrintDialog* dialog) {
        if (auto* file = dialog->findChild<QLineEdit*>("filename"))
            file->setText(QString::fromStdString(first));
        dialog->accept();
    });
    EXPECT_TRUE(browser.ExecCommand(HTMLCMD_PRINT, 3, HTMLEXEC_DEFAULT));
    EXPECT_TRUE(fs::exists(first));
    // ... which another window's dialog offers again.
    CHtmlBrowserWnd other;
    ASSERT_TRUE(other.Navigate(WritePage(3)));
    QString offered;
    WhenModalOf<QPrintDialog>([&offered](QPrintDialog* dialog) {
        if (auto* file = dialog->findChild<QLineEdit*>("filename")) offered = file->text();
        dialog->reject();
    });
    EXPECT_FALSE(other.ExecCommand(HTMLCMD_PRINT, 3, HTMLEXEC_DEFAULT));
    EXPECT_EQ(offered.toStdString(), first);
}

TEST_F(HtmlBrowser, PrintsToPdf) {
    ASSERT_TRUE(browser.Navigate(WritePage(200)));
    const std::string folder = MakeScratchFolder("print");
    QPrinter& printer = browser.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);

    // Through the print dialog (answered), and without it.
    int asked = 0;
    browser.PrintPrompt = [&asked](QPrinter&) { return ++asked, true; };
    printer.setOutputFileName(QString::fromStdString(folder + "/dialog.pdf"));
    EXPECT_TRUE(browser.ExecCommand(HTMLCMD_PRINT, 3, HTMLEXEC_DEFAULT));
    EXPECT_EQ(asked, 1);
    printer.setOutputFileName(QString::fromStdString(folder + "/direct.pdf"));
    EXPECT_TRUE(browser.ExecCommand(HTMLCMD_PRINT, 3, HTMLEXEC_DONTPROMPTUSER));
    EXPECT_EQ(asked, 1);
    for (const char* name : {"/dialog.pdf", "/direct.pdf"}) {
        const std::string pdf = ReadBytes(folder + name);
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-") << name;
        // 200 rows do not fit on one sheet.
        const size_t count = pdf.find("/Count ");
        ASSERT_NE(count, std::string::npos) << name;
        EXPECT_GT(std::stoi(pdf.substr(count + 7)), 1) << name;
    }
    browser.PrintPrompt = [](QPrinter&) { return false; };  // cancelled
    printer.setOutputFileName(QString::fromStdString(folder + "/cancelled.pdf"));
    EXPECT_FALSE(browser.ExecCommand(HTMLCMD_PRINT, 3, HTMLEXEC_DEFAULT));
    EXPECT_FALSE(fs::exists(folder + "/cancelled.pdf"));
}

TEST(OpenWithShell, EmptyDoesNothing) {
    EXPECT_EQ(OpenWithShell(""), 0);
    CUrlCatcher catcher;
    QDesktopServices::setUrlHandler("http", &catcher, "Open");
    EXPECT_GT(OpenWithShell("http://example.org/a"), 32);
    ASSERT_EQ(catcher.urls.size(), 1u);
    QDesktopServices::unsetUrlHandler("http");
}

}  // namespace

#include "HtmlBrowserWndTest.moc"
