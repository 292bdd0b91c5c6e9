// Catforge's help: every dialog has its page, F1 and Shift+F1 in a definition dialog open that
// page in a help window the dialog lets the user reach, and missing pages are reported.
#include "../ui/MainFrame.h"
#include "CatforgeApp.h"
#include "CatforgeHelp.h"
#include "CatforgeTestSupport.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// Starts the whole application for each test and drives it through its real menus and dialogs,
// then reads the help object's folder, browser and window to see what came up. One group of tests
// checks page files on disk, the others check the page, anchor and title on show. The message
// recorder is the second witness: it must stay empty where help works and hold exactly one text
// where the page is missing. The help window is reached through the application's help object, so
// a page must have been opened before the browser or window is used.
class CatforgeHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        CProfile("Catforge").DeleteSection("Recent File List");
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs against
        // a half-started application.
        ASSERT_TRUE(app.InitInstance({"catforge"}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.MainFrame()));
    }
    CCatforgeHelp& Help() { return app.CatforgeHelp(); }
    void Menu(const QString& menu, const QString& item) {
        ClickMenuItem(app.MainFrame()->menuBar(), menu, item);
    }

    // Declared before the application, so it is constructed first and destroyed last, and exists
    // for the application's whole life.
    CMessageRecorder messages;
    CCatforgeApp app;
};

// The page file named (before '#') exists in the folder and has the anchor named after it.
::testing::AssertionResult PageExists(const std::string& folder, const std::string& page) {
    // For "symbols.htm#user" the position is 11, giving the file "symbols.htm" and the anchor
    // "user". Without a '#', find returns npos and substr(0, npos) keeps the whole name.
    const size_t hash = page.find('#');
    QFile file(QDir(QString::fromStdString(folder)).filePath(QString::fromStdString(page.substr(0, hash))));
    if (!file.open(QIODevice::ReadOnly)) return ::testing::AssertionFailure() << "no file for " << page;
    if (hash == std::string::npos) return ::testing::AssertionSuccess();
    const std::string html = file.readAll().toStdString();
    // The anchor goes into the pattern unescaped, so characters special to regular expressions
    // would not match literally. The tag must be written exactly so, with name as its first
    // attribute.
    if (!std::regex_search(html, std::regex("<a name=\"" + page.substr(hash + 1) + "\"")))
        return ::testing::AssertionFailure() << "no anchor for " << page;
    return ::testing::AssertionSuccess();
}

TEST_F(CatforgeHelpTest, EveryDialogHasItsOwnPage) {
    const std::string folder = Help().Folder();
    EXPECT_TRUE(PageExists(folder, "index.htm")) << folder;
    for (const CCatforgeHelp::WindowPage& entry : CCatforgeHelp::WindowPages()) {
        // Compares the table's name with the one in the class's own meta-object, so an entry
        // pairing a name with another class fails.
        EXPECT_STREQ(entry.meta->className(), entry.name);
        EXPECT_TRUE(PageExists(folder, entry.page)) << entry.name;
    }
}

struct DialogCase {
    // Becomes the test's name suffix, so it must be unique and without spaces or dots; the menu
    // text could not serve.
    const char* name;
    const char* menu;
    const char* item;
    Qt::KeyboardModifiers modifiers;
    const char* file;
    const char* anchor;
};

class CatforgeDialogHelpTest : public CatforgeHelpTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(CatforgeDialogHelpTest, F1OpensTheDialogsPage) {
    const DialogCase& c = GetParam();
    WithModal<QDialog>([&] { Menu(c.menu, c.item); },
                       [&](QDialog* dialog) {
                           QTest::keyClick(dialog, Qt::Key_F1, c.modifiers);
                           // A fatal assertion here leaves only this lambda. The dialog is then
                           // still open, and WithModal reports and rejects it.
                           ASSERT_NE(Help().Browser(), nullptr);
                           EXPECT_EQ(Help().Browser()->source().fileName(), c.file);
                           // The fragment comes without its '#', and is empty for a page opened at
                           // its top, as with fields.htm.
                           EXPECT_EQ(Help().Browser()->source().fragment(), c.anchor);
                           // The dialog is modal: only a window of its own can be used meanwhile.
                           EXPECT_EQ(Help().Window()->parentWidget(), dialog);
                           EXPECT_TRUE(Help().Window()->isVisible());
                           dialog->reject();
                       });
    EXPECT_TRUE(messages.Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, CatforgeDialogHelpTest,
    ::testing::Values(DialogCase{"General", "Operations", "General...", Qt::NoModifier, "defining.htm",
                                 "general"},
                      DialogCase{"Fields", "Operations", "Fields...", Qt::NoModifier, "fields.htm", ""},
                      DialogCase{"Size", "Operations", "Size...", Qt::ShiftModifier, "defining.htm", "size"},
                      DialogCase{"ObjectTypes", "Operations", "Object types and symbols...", Qt::NoModifier,
                                 "symbols.htm", "types"},
                      DialogCase{"UserSymbols", "Operations", "User-defined symbols...", Qt::ShiftModifier,
                                 "symbols.htm", "user"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatforgeHelpTest, LinksBetweenThePagesAreFollowed) {
    Menu("Help", "Help topics");
    ASSERT_NE(Help().Browser(), nullptr);
    QTextBrowser* browser = Help().Browser();
    // Resolved against the current page as a relative link would be, so symbols.htm is sought
    // beside index.htm.
    browser->setSource(browser->source().resolved(QUrl("symbols.htm#user")));
    EXPECT_EQ(browser->source().fileName(), "symbols.htm");
    EXPECT_TRUE(browser->toPlainText().contains("User-defined symbols"));
    browser->backward();
    EXPECT_EQ(browser->source().fileName(), "index.htm");
    EXPECT_TRUE(messages.Texts().empty());
}

// The help window's title names the page and the program once, as the title bar shows it: the
// desktop adds the program's display name (Catforge, as the program sets it) to a title that does
// not end with it.
TEST_F(CatforgeHelpTest, TheHelpWindowNamesItsPageAndTheProgramOnce) {
    const struct {
        const char* page;
        const char* title;
    } cases[] = {
        {"index.htm", "Help: Contents - Catforge"},
        {"fields.htm", "Help: Fields - Catforge"},
        {"symbols.htm#user", "Help: Object types and symbols - Catforge"},
        {"compiling.htm#compile", "Help: Browsing the data and compiling - Catforge"},
    };
    const QString program = QStringLiteral("Catforge");
    for (const auto& c : cases) {
        ASSERT_TRUE(Help().ShowPage(c.page)) << c.page;
        const QString title = Help().Window()->windowTitle();
        EXPECT_EQ(title.toStdString(), c.title) << c.page;
        // "Help: Fields - Catforge" is shown unchanged and counts one; a title such as "Catforge
        // Help" would gain the suffix and count two.
        const QString shown = title.endsWith(program) ? title : title + QStringLiteral(" \u2014 ") + program;
        EXPECT_EQ(shown.count(program, Qt::CaseInsensitive), 1) << shown.toStdString();
    }
    // The contents by the menu, as a person opens them.
    Help().Window()->close();
    // The loop ended on the compiling page, so the contents title proves the menu command changed
    // the page.
    Menu("Help", "Help topics");
    EXPECT_EQ(Help().Window()->windowTitle().toStdString(), "Help: Contents - Catforge");
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(CatforgeHelpTest, MissingPagesAreReported) {
    const std::string folder = MakeScratchFolder("catforge-nohelp");
    Help().SetFolder(folder);
    Menu("Help", "Help topics");
    // Comparing the whole list also fails on a second report of the same page.
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Unable to open file\n\"" + folder + "/index.htm\""});
    EXPECT_EQ(Help().Window(), nullptr);
}

}  // namespace
