// The program's help: the pages as the build installs them (every link and anchor resolves, every
// page is reached from the contents, every command, help id and window has a page that exists),
// the help requests, the keyboard page written from the shortcut table, and the help window and
// context help in the running program.
#include "AppFixture.h"
#include "CommandIds.h"
#include "ContextHelp.h"
#include "GeneralOptionsDlg.h"
#include "HelpTopics.h"
#include "HelpWindow.h"
#include "HtmlBrowserWnd.h"
#include "MapChildFrame.h"
#include "MapView.h"
#include "ProgramMenus.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <cctype>
#include <cstring>
#include <deque>
#include <map>
#include <regex>
#include <set>

namespace {

// Where the build puts the pages, and where the programs in bin/ look for them.
const QString kHelpFolder = QDir::cleanPath(CORVEX_HELP_FOLDER);

struct PageFile {
    std::set<std::string> anchors;
    std::vector<std::string> links;  // every href, as written
    std::string title;
};

std::string ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

PageFile ParsePage(const std::string& html) {
    PageFile page;
    static const std::regex name(R"re(<a\s[^>]*name="([^"]*)")re", std::regex::icase);
    static const std::regex href(R"re(href="([^"]*)")re", std::regex::icase);
    static const std::regex title(R"re(<title>([^<]*)</title>)re", std::regex::icase);
    for (auto it = std::sregex_iterator(html.begin(), html.end(), name); it != std::sregex_iterator(); ++it)
        page.anchors.insert((*it)[1]);
    for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator(); ++it)
        page.links.push_back((*it)[1]);
    std::smatch m;
    if (std::regex_search(html, m, title)) page.title = m[1];
    return page;
}

// Every page of the help folder, by its name in the folder ("catforge/fields.htm").
std::map<std::string, PageFile> AllPages() {
    std::map<std::string, PageFile> pages;
    QDirIterator it(kHelpFolder, {"*.htm"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        pages[QDir(kHelpFolder).relativeFilePath(path).toStdString()] = ParsePage(ReadText(path));
    }
    return pages;
}

// Resolves a link written in a page to a page name of the folder (with its anchor); false for
// links that leave the folder. Web addresses are not links between pages.
bool ResolveLink(const std::string& from, const std::string& link, std::string& file, std::string& anchor) {
    const size_t hash = link.find('#');
    anchor = hash == std::string::npos ? std::string() : link.substr(hash + 1);
    const std::string target = link.substr(0, hash);
    if (target.empty()) {
        file = from;
        return true;
    }
    const QString folder = QFileInfo(QString::fromStdString(from)).path();
    const QString resolved = QDir::cleanPath(folder + "/" + QString::fromStdString(target));
    file = resolved.toStdString();
    return !resolved.startsWith("../") && resolved != "..";
}

bool IsWebAddress(const std::string& link) {
    return link.rfind("http://", 0) == 0 || link.rfind("https://", 0) == 0 || link.rfind("mailto:", 0) == 0;
}

// A page name with an anchor exists: the file is in the folder and, when an anchor is named, the
// page has it.
::testing::AssertionResult PageExists(const std::map<std::string, PageFile>& pages, const std::string& page) {
    const size_t hash = page.find('#');
    const std::string file = page.substr(0, hash);
    const auto it = pages.find(file);
    if (it == pages.end()) return ::testing::AssertionFailure() << "no page " << file;
    if (hash != std::string::npos && !it->second.anchors.count(page.substr(hash + 1)))
        return ::testing::AssertionFailure() << file << " has no anchor " << page.substr(hash + 1);
    return ::testing::AssertionSuccess();
}

TEST(HelpPagesTest, EveryLinkResolvesAndEveryPageIsReachedFromTheContents) {
    const std::map<std::string, PageFile> pages = AllPages();
    ASSERT_TRUE(pages.count("index.htm")) << kHelpFolder.toStdString();
    ASSERT_TRUE(pages.count("catforge/index.htm"));
    for (const auto& [name, page] : pages) {
        EXPECT_FALSE(page.title.empty()) << name;
        for (const std::string& link : page.links) {
            if (IsWebAddress(link)) continue;
            std::string file, anchor;
            ASSERT_TRUE(ResolveLink(name, link, file, anchor)) << name << ": " << link << " leaves the help";
            if (file.size() > 4 && file.substr(file.size() - 4) == ".css") {
                EXPECT_TRUE(QFileInfo(kHelpFolder + "/" + QString::fromStdString(file)).isFile()) << name;
                continue;
            }
            EXPECT_TRUE(PageExists(pages, anchor.empty() ? file : file + "#" + anchor)) << "in " << name;
        }
    }
    // From the contents every page can be reached, Catforge's among them.
    std::set<std::string> reached = {"index.htm"};
    std::deque<std::string> queue = {"index.htm"};
    while (!queue.empty()) {
        const std::string name = queue.front();
        queue.pop_front();
        for (const std::string& link : pages.at(name).links) {
            std::string file, anchor;
            if (IsWebAddress(link) || !ResolveLink(name, link, file, anchor) || !pages.count(file)) continue;
            if (reached.insert(file).second) queue.push_back(file);
        }
    }
    for (const auto& [name, page] : pages)
        EXPECT_TRUE(reached.count(name)) << name << " cannot be reached from the contents";
}

TEST(HelpPagesTest, EveryCommandHelpIdAndWindowHasAPageThatExists) {
    const std::map<std::string, PageFile> pages = AllPages();
    // Every command of the program (menus, toolbars, keyboard-only commands).
    for (const CommandText& command : CommandTexts()) {
        const std::string page = HelpPageForId(kHelpIdCommand + command.id);
        ASSERT_FALSE(page.empty()) << command.text << " (" << command.id << ") has no page";
        EXPECT_TRUE(PageExists(pages, page)) << command.text;
    }
    for (int id : TopicAndWindowHelpIds())
        EXPECT_TRUE(PageExists(pages, HelpPageForId(id))) << id;
    // Every window class named is the class itself (a class without its own meta-object would
    // hand its base's page to every window of that base) and is named once.
    std::set<const QMetaObject*> seen;
    for (const HelpWindowEntry& entry : HelpWindowEntries()) {
        EXPECT_STREQ(entry.meta->className(), entry.name);
        EXPECT_TRUE(seen.insert(entry.meta).second) << entry.name << " twice";
        EXPECT_TRUE(PageExists(pages, entry.page)) << entry.name;
    }
}

// A page's words, without tags and with every run of white space one blank.
std::string PageWords(const std::string& html) {
    static const std::regex tag("<[^>]*>"), space("\\s+");
    return std::regex_replace(std::regex_replace(html, tag, " "), space, " ");
}

// The program's lists of data catalogs and overlays are copied by each chart when it opens: their
// pages say that a changed list reaches the charts opened afterwards, not those already open.
TEST(HelpPagesTest, ListPagesSayAChangedListReachesTheChartsOpenedAfterwards) {
    for (const char* name : {"data-catalogs.htm", "overlays.htm"}) {
        SCOPED_TRACE(name);
        const std::string words = PageWords(ReadText(kHelpFolder + "/" + name));
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(words.find("on every chart like"), std::string::npos);
        EXPECT_NE(words.find("Each chart takes the list when it opens"), std::string::npos);
        EXPECT_NE(words.find("charts already open keep the"), std::string::npos);
    }
}

// The few entities the pages use in running text, as the reader sees them.
std::string Unescape(std::string text) {
    static const std::pair<const char*, const char*> entities[] = {
        {"&gt;", ">"}, {"&lt;", "<"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities)
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::strlen(entity), character);
    return text;
}

// A menu entry as a page names it: without the mnemonic's "&" and the dots of "...".
std::string MenuWords(const char* text) {
    std::string words;
    for (const char* c = text; *c; ++c)
        if (*c != '&') words += *c;
    while (!words.empty() && words.back() == '.')
        words.pop_back();
    return words;
}

// Every popup of the program's three menu bars by its name, with the names of what it holds.
std::map<std::string, std::set<std::string>> MenuItemsByPopup() {
    std::map<std::string, std::set<std::string>> items;
    for (MenuKind kind : {MenuKind::Frame, MenuKind::Chart, MenuKind::World}) {
        std::vector<std::string> open;  // the popup open at each depth
        for (const MenuEntry& entry : MenuLayout(kind)) {
            open.resize(static_cast<size_t>(entry.depth));
            std::string name;
            if (entry.id == kMenuPopup)
                name = MenuWords(entry.text);
            else if (const CommandText* command = FindCommandText(entry.id))
                name = MenuWords(command->text);
            if (entry.depth > 0 && !name.empty()) items[open.back()].insert(name);
            open.push_back(name);
        }
    }
    return items;
}

// Whether text begins with one of the names, as a whole name (its "..." may follow).
bool StartsWithAName(const std::string& text, const std::set<std::string>& names) {
    for (const std::string& name : names) {
        if (text.compare(0, name.size(), name) != 0) continue;
        if (text.size() == name.size() || !std::isalnum(static_cast<unsigned char>(text[name.size()])))
            return true;
    }
    return false;
}

// The help names the menu commands as the menus do: every "Menu > Item" in a page's words names an
// item of that menu of the program, and the bold names of a page's "The X menu" section are items
// of X. (A reader looking for "Clean Up Chart" finds "Clean Up Map" in the View menu.)
TEST(HelpPagesTest, MenuCommandsAreNamedAsTheMenusNameThem) {
    const std::map<std::string, std::set<std::string>> items = MenuItemsByPopup();
    ASSERT_TRUE(items.count("View"));
    ASSERT_TRUE(items.at("View").count("Clean Up Map"));
    // The information windows' own Tools menu, not the program's.
    const std::set<std::string> otherWindows = {"Tools > Notes"};
    static const std::regex mention(R"re(([A-Z][A-Za-z'-]*(?: [A-Z][A-Za-z'-]*)*) > )re");
    static const std::regex section(
        R"re(<h2>(?:<a [^>]*>)?The (\w+) menu(?:</a>)?</h2>([\s\S]*?)(?=<h2>|</body>))re");
    static const std::regex bold(R"re(<b>([^<]*)</b>)re");
    int mentions = 0, sectionNames = 0;
    for (const QString& file : QDir(kHelpFolder).entryList({"*.htm"}, QDir::Files)) {
        SCOPED_TRACE(file.toStdString());
        const std::string html = ReadText(kHelpFolder + "/" + file);
        const std::string words = Unescape(PageWords(html));
        for (auto it = std::sregex_iterator(words.begin(), words.end(), mention);
             it != std::sregex_iterator(); ++it) {
            // The menu is the longest run of words before " > " that names a popup ("Observing Log").
            const std::string before = (*it)[1];
            std::string popup;
            for (size_t start = 0; start != std::string::npos;
                 start = before.find(' ', start) == std::string::npos ? std::string::npos
                                                                      : before.find(' ', start) + 1) {
                if (items.count(before.substr(start))) {
                    popup = before.substr(start);
                    break;
                }
            }
            if (popup.empty()) continue;
            const std::string after = words.substr(static_cast<size_t>(it->position() + it->length()));
            bool other = false;
            for (const std::string& o : otherWindows)
                other = other || (popup + " > " + after).rfind(o, 0) == 0;
            if (other) continue;
            ++mentions;
            EXPECT_TRUE(StartsWithAName(after, items.at(popup)))
                << popup << " > " << after.substr(0, 40) << "... names no item of " << popup;
        }
        for (auto it = std::sregex_iterator(html.begin(), html.end(), section); it != std::sregex_iterator();
             ++it) {
            const std::string popup = (*it)[1];
            if (!items.count(popup)) continue;
            const std::string body = (*it)[2];
            for (auto b = std::sregex_iterator(body.begin(), body.end(), bold); b != std::sregex_iterator();
                 ++b) {
                ++sectionNames;
                const std::string name = MenuWords(Unescape((*b)[1]).c_str());
                EXPECT_TRUE(items.at(popup).count(name)) << "\"" << name << "\" in the " << popup << " menu";
            }
        }
    }
    // The pages do name menu commands: the checks above ran.
    EXPECT_GT(mentions, 30);
    EXPECT_GT(sectionNames, 10);
}

// View > Clean Up Map takes away more than its name says: where a page says what it removes, it
// names all of it, the annotations as the command's menu tip does, and the background images.
TEST(HelpPagesTest, EveryPageThatSaysWhatCleanUpMapRemovesNamesAllOfIt) {
    const CommandText* command = FindCommandText(cmd::MViewCleanUpMap);
    ASSERT_NE(command, nullptr);
    ASSERT_NE(std::string(command->prompt).find("annotations"), std::string::npos);
    int said = 0;
    for (const QString& file : QDir(kHelpFolder).entryList({"*.htm"}, QDir::Files)) {
        const std::string words = Unescape(PageWords(ReadText(kHelpFolder + "/" + file)));
        for (size_t at = words.find("Clean Up Map removes"); at != std::string::npos;
             at = words.find("Clean Up Map removes", at + 1)) {
            ++said;
            const std::string sentence = words.substr(at, words.find('.', at) - at);
            for (const char* removed :
                 {"annotations", "tracks", "search marker", "passes", "background images"})
                EXPECT_NE(sentence.find(removed), std::string::npos)
                    << file.toStdString() << ": \"" << sentence << "\" leaves out the " << removed;
        }
    }
    EXPECT_GE(said, 2);
}

// The getting-started page tells a newcomer how the place and time are kept from one chart and one
// start to the next, and which windows give local time and which UT, as their own pages say.
TEST(HelpPagesTest, GettingStartedSaysHowPlaceAndTimeAreKeptAndWhichTimeEachWindowShows) {
    const std::string html = ReadText(kHelpFolder + "/getting-started.htm");
    const PageFile page = ParsePage(html);
    ASSERT_TRUE(page.anchors.count("kept"));
    ASSERT_TRUE(page.anchors.count("times"));
    const std::string words = Unescape(PageWords(html));
    auto sectionOf = [&words](const std::string& heading) {
        const size_t start = words.find(heading);
        if (start == std::string::npos) return std::string();
        return words.substr(start, words.find(" Where next", start) - start);
    };
    const std::string kept = sectionOf("How your place and time are kept");
    ASSERT_FALSE(kept.empty());
    EXPECT_NE(kept.find("File > Save Defaults makes the active chart's place"), std::string::npos) << kept;
    EXPECT_NE(kept.find("a new chart always starts at the computer's clock"), std::string::npos) << kept;
    EXPECT_NE(kept.find("File > Save writes the chart to a file with its place, its date and time"),
              std::string::npos)
        << kept;

    const std::string times = sectionOf("Which time a window shows");
    ASSERT_FALSE(times.empty());
    const size_t local = times.find("Local time (");
    // (a bold name and its colon, with the tag between them become words)
    const size_t ut = times.find(" UT : ");
    const size_t chosen = times.find("As you choose :");
    ASSERT_TRUE(local != std::string::npos && ut != std::string::npos && chosen != std::string::npos)
        << times;
    ASSERT_LT(local, ut);
    ASSERT_LT(ut, chosen);
    const std::string localList = times.substr(local, ut - local);
    const std::string utList = times.substr(ut, chosen - ut);
    const std::string chosenList = times.substr(chosen);
    struct Window {
        const char* named;  // as the getting-started list names it
        const std::string* list;
        const char* page;       // the window's own page
        const char* pageWords;  // what that page says of its times
    };
    const Window windows[] = {
        {"the time dialog", &localList, "time-and-place.htm", "the local date and time"},
        {"daily events", &localList, "daily-events.htm", "Times are the chart's local time"},
        {"the Moon phases", &utList, "moon-phases.htm", "their dates and times in UT"},
        {"the Julian day converter", &utList, "calculators.htm", "calendar dates (UT"},
        {"the status bar (local time, UT or both", &chosenList, "time-and-place.htm",
         "The status bar can show the chart's local time, UT"},
        {"ephemeris tables", &chosenList, "ephemeris.htm", "local time (LMT), UT or dynamical time"},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.named);
        EXPECT_NE(w.list->find(w.named), std::string::npos) << *w.list;
        EXPECT_NE(PageWords(ReadText(kHelpFolder + "/" + w.page)).find(w.pageWords), std::string::npos);
    }
}

// The getting-started page says how a chart's time relates to the computer's clock: the clock's
// UT shown in the chart's own zone, the computer's zone playing no part, and which "LST:" pane is
// which.
TEST(HelpPagesTest, GettingStartedSaysHowTheChartsTimeRelatesToTheComputersClock) {
    const std::string html = ReadText(kHelpFolder + "/getting-started.htm");
    ASSERT_TRUE(ParsePage(html).anchors.count("computer"));
    const std::string words = Unescape(PageWords(html));
    const size_t start = words.find("The chart's time and the computer's clock");
    ASSERT_NE(start, std::string::npos);
    const std::string section = words.substr(start, words.find("Which time a window shows", start) - start);
    for (const char* said : {"take the present moment from the computer's clock as Universal Time",
                             "in the time zone and daylight saving of its own place",
                             "The time zone the computer itself is set to plays no part",
                             "the chart's UT is the computer's UT to the second",
                             "whether it is the chart's or the default site's"})
        EXPECT_NE(section.find(said), std::string::npos) << said << "\n" << section;
}

struct RequestCase {
    const char* name;
    int data;
    int command;
    const char* page;
};

class HelpRequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(HelpRequestTest, OpensItsPage) {
    EXPECT_EQ(HelpPageForRequest(GetParam().data, GetParam().command), GetParam().page);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, HelpRequestTest,
    ::testing::Values(
        RequestCase{"Finder", 0, HELP_FINDER, "index.htm"}, RequestCase{"Index", 0, HELP_INDEX, "index.htm"},
        RequestCase{"HelpOnHelp", 0, HELP_HELPONHELP, "index.htm#using"},
        RequestCase{"Keyboard", kHelpKeyboard, HELP_CONTEXT, "keyboard.htm"},
        RequestCase{"KeyboardAsPopup", kHelpKeyboard, HELP_CONTEXTPOPUP, "keyboard.htm"},
        RequestCase{"GettingStarted", kHelpGettingStarted, HELP_CONTEXT, "getting-started.htm"},
        RequestCase{"Command", kHelpIdCommand + cmd::TZoomIn, HELP_CONTEXTPOPUP, "chart.htm#zoom"},
        RequestCase{"Chart", kHelpIdResource + kHelpResourceChart, HELP_CONTEXT, "chart.htm"},
        RequestCase{"WorldMap", kHelpIdResource + kHelpResourceWorld, HELP_CONTEXT, "world-map.htm"},
        // An id without a page opens the contents rather than nothing.
        RequestCase{"UnknownCommand", kHelpIdCommand + 1, HELP_CONTEXT, "index.htm"},
        RequestCase{"UnknownId", 12345, HELP_CONTEXT, "index.htm"}, RequestCase{"Quit", 0, HELP_QUIT, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardHelpPageTest, ListsTheGivenShortcutsByKeyBetweenTheMarks) {
    const std::string stored =
        "<html><body><p>Before</p>\n<!--shortcuts-->\n<p>Placeholder</p>\n<!--/shortcuts-->\n<p>After</p></"
        "body></html>";
    // Out of key order, with a command the program does not know.
    const std::vector<ShortcutEntry> shortcuts = {
        {cmd::MFilePrint, 'P', 1, 0, 1},
        {cmd::TZoomIn, 113, 0, 0, 0},  // F2
        {4242, 'P', 0, 0, 0},
    };
    const std::string page = KeyboardHelpPage(stored, shortcuts);
    EXPECT_EQ(page.find("Placeholder"), std::string::npos);
    EXPECT_EQ(page.find("<!--shortcuts-->"), std::string::npos);
    EXPECT_NE(page.find("<p>Before</p>"), std::string::npos);
    EXPECT_NE(page.find("<p>After</p>"), std::string::npos);
    // P before Ctrl+Shift+P (same key, more modifiers later), both before F2 (key 113).
    const size_t plainP = page.find(">P </td>");
    const size_t ctrlShiftP = page.find(">Ctrl+Shift+P </td>");
    const size_t f2 = page.find(">F2 </td>");
    ASSERT_NE(plainP, std::string::npos);
    ASSERT_NE(ctrlShiftP, std::string::npos);
    ASSERT_NE(f2, std::string::npos);
    EXPECT_LT(plainP, ctrlShiftP);
    EXPECT_LT(ctrlShiftP, f2);
    // Each known command: its menu text linked to its page, and what it does.
    EXPECT_NE(page.find("<a href=\"printing.htm#print\">Print...</a>"), std::string::npos) << page;
    EXPECT_NE(page.find("<a href=\"chart.htm#zoom\">Zoom In</a>"), std::string::npos);
    EXPECT_NE(page.find("Halve the field of the chart"), std::string::npos);
    // An unknown command's name is escaped, never markup.
    EXPECT_NE(page.find("&lt;Unknown&gt;"), std::string::npos);
    EXPECT_EQ(page.find("<Unknown>"), std::string::npos);

    EXPECT_NE(KeyboardHelpPage(stored, {}).find("No keyboard shortcuts are set."), std::string::npos);
    // Without the marks the table goes before the end of the body.
    const std::string unmarked = KeyboardHelpPage("<html><body><p>Keys</p></body></html>", shortcuts);
    EXPECT_LT(unmarked.find("Ctrl+Shift+P"), unmarked.find("</body>"));
}

// ---- The help in the running program ----

class HelpWindowTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWithChart(view));
    }
    CHelpWindow* Help() const { return app->HelpWindow(); }
    std::string ShownText() const { return Help()->Browser().document()->toPlainText().toStdString(); }
    // A link of the shown page clicked: the viewer resolves it against the page shown.
    void Click(const QString& link) {
        Help()->Browser().OnBeforeNavigate2(Help()->Browser().source().resolved(QUrl(link)));
    }

    CMapView* view = nullptr;
};

TEST_F(HelpWindowTest, ThePagesAreFoundBesideTheProgramsFolder) {
    EXPECT_EQ(QDir(QString::fromStdString(app->HelpFolder())).canonicalPath(),
              QDir(kHelpFolder).canonicalPath());
}

struct CommandCase {
    const char* name;
    int command;
    const char* page;
    const char* title;
};

class HelpCommandTest : public HelpWindowTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(HelpCommandTest, OpensItsPageInTheHelpWindow) {
    ASSERT_TRUE(app->Commands().Dispatch(GetParam().command));
    ASSERT_NE(Help(), nullptr);
    EXPECT_TRUE(Help()->isVisible());
    EXPECT_EQ(Help()->CurrentPage(), GetParam().page);
    EXPECT_NE(ShownText().find(GetParam().title), std::string::npos) << ShownText();
    EXPECT_EQ(messages.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, HelpCommandTest,
    ::testing::Values(CommandCase{"HelpTopics", cmd::MHelpIndex, "index.htm", "Corvex help"},
                      CommandCase{"Keyboard", cmd::MHelpKeyboard, "keyboard.htm", "Keyboard shortcuts"},
                      CommandCase{"UsingHelp", cmd::MHelpUsing, "index.htm#using", "Using this help"},
                      CommandCase{"DefaultHelp", cmd::MHelpDefault, "index.htm", "Corvex help"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpWindowTest, TheKeyboardPageFollowsTheShortcutTable) {
    std::vector<ShortcutEntry> entries = Frame()->Shortcuts.Entries();
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MHelpKeyboard));
    EXPECT_NE(ShownText().find("F2"), std::string::npos);
    EXPECT_EQ(ShownText().find("Ctrl+Shift+Z"), std::string::npos);
    EXPECT_EQ(ShownText().find("list of your keys appears here"), std::string::npos);

    // The user moves Zoom In from F2 to Ctrl+Shift+Z.
    for (ShortcutEntry& e : entries)
        if (e.command == cmd::TZoomIn) e = {cmd::TZoomIn, 'Z', 1, 0, 1};
    Frame()->Shortcuts.SetEntries(entries);
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MHelpKeyboard));
    const std::string text = ShownText();
    EXPECT_NE(text.find("Ctrl+Shift+Z"), std::string::npos);
    EXPECT_EQ(text.find("F2"), std::string::npos) << "F2 is no longer bound";
    // The page's links lead into the help although the page is written elsewhere.
    Click("chart.htm#zoom");
    EXPECT_EQ(Help()->CurrentPage(), "chart.htm#zoom");
    // Reached through a link, the page is written afresh as well.
    Frame()->Shortcuts.SetEntries({});
    Click("keyboard.htm");
    EXPECT_EQ(Help()->CurrentPage(), "keyboard.htm");
    EXPECT_NE(ShownText().find("No keyboard shortcuts are set."), std::string::npos);
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(HelpWindowTest, LinksLeadFromPageToPageAndBack) {
    ASSERT_TRUE(app->ShowHelpPage("index.htm"));
    EXPECT_FALSE(Help()->BackButton()->isEnabled());
    Click("finding.htm");
    EXPECT_EQ(Help()->CurrentPage(), "finding.htm");
    Click("#advanced");  // within the page: the viewer scrolls, no new page
    EXPECT_EQ(Help()->CurrentPage(), "finding.htm");
    Click("index.htm");
    Click("catforge/index.htm");
    EXPECT_EQ(Help()->CurrentPage(), "catforge/index.htm");
    Click("symbols.htm#user");
    EXPECT_EQ(Help()->CurrentPage(), "catforge/symbols.htm#user");
    EXPECT_NE(ShownText().find("User-defined symbols"), std::string::npos);
    // A link that leads out of the help folder is not followed.
    Click("../../../../etc/passwd");
    EXPECT_EQ(Help()->CurrentPage(), "catforge/symbols.htm#user");

    Help()->GoBack();
    EXPECT_EQ(Help()->CurrentPage(), "catforge/index.htm");
    Help()->GoBack();
    EXPECT_EQ(Help()->CurrentPage(), "index.htm");
    EXPECT_TRUE(Help()->ForwardButton()->isEnabled());
    Help()->GoForward();
    EXPECT_EQ(Help()->CurrentPage(), "catforge/index.htm");
    // A new page drops the pages ahead.
    QTest::mouseClick(Help()->ContentsButton(), Qt::LeftButton);
    EXPECT_EQ(Help()->CurrentPage(), "index.htm");
    EXPECT_FALSE(Help()->ForwardButton()->isEnabled());
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(HelpWindowTest, ThePagesTakeTheColoursOfTheScheme) {
    // The colour of the page heading: the style sheet of the scheme in force, not the one shipped.
    auto headingColour = [this] {
        for (QTextBlock b = Help()->Browser().document()->begin(); b.isValid(); b = b.next())
            if (b.text() == "Corvex help") return b.charFormat().foreground().color();
        return QColor();
    };
    // As the program's start-up does.
    SetPageColourModeSource([this] { return app->ColourScheme; });
    ASSERT_TRUE(app->ShowHelpPage("index.htm"));
    EXPECT_EQ(headingColour(), QColor("#1f3864"));
    app->SetRedScheme();
    ASSERT_TRUE(app->ShowHelpPage("index.htm"));
    EXPECT_EQ(headingColour(), QColor("#ff0000"));
    app->SetNormalScheme();
    SetPageColourModeSource(nullptr);
}

TEST_F(HelpWindowTest, AMissingHelpFolderIsReported) {
    const std::string folder = MakeScratchFolder("nohelp");
    app->SetHelpFolder(folder);
    EXPECT_FALSE(app->Commands().Dispatch(cmd::MHelpIndex) && Help() && Help()->isVisible());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Unable to open file\n\"" + folder + "/index.htm\"");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
}

TEST_F(HelpWindowTest, F1OpensThePageOfWhatHasTheFocus) {
    ASSERT_TRUE(GiveFocus(view));
    QTest::keyClick(view, Qt::Key_F1);
    ASSERT_NE(Help(), nullptr);
    EXPECT_EQ(Help()->CurrentPage(), "chart.htm");

    // In an open menu, the highlighted command's page.
    QMenu* file = Frame()->Menu(MenuKind::Chart, "File");
    ASSERT_NE(file, nullptr);
    file->popup(view->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(WaitFor([file] { return QApplication::activePopupWidget() == file; }));
    file->setActiveAction(app->Commands().Action(cmd::MFilePrint));
    QTest::keyClick(file, Qt::Key_F1);
    EXPECT_EQ(Help()->CurrentPage(), "printing.htm#print");
    EXPECT_FALSE(file->isVisible());

    // In a modal dialog, the dialog's page, in a help window that the dialog lets the user reach.
    bool asked = false;
    WhenModalOf<CGeneralOptionsDlg>([&](CGeneralOptionsDlg* dialog) {
        QTest::keyClick(dialog, Qt::Key_F1);
        asked = Help()->CurrentPage() == "preferences.htm#general" && Help()->parentWidget() == dialog &&
                Help()->isVisible();
        dialog->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefGeneral));
    EXPECT_TRUE(asked);
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(HelpWindowTest, AKeyBoundInTheShortcutTableComesBeforeHelp) {
    std::vector<ShortcutEntry> entries = Frame()->Shortcuts.Entries();
    entries.push_back({cmd::TZoomIn, 112, 0, 0, 0});  // F1
    Frame()->Shortcuts.SetEntries(entries);
    std::vector<int> ran;
    view->OnCommand(cmd::TZoomIn, [&ran](int id) { ran.push_back(id); });
    ASSERT_TRUE(GiveFocus(view));
    QTest::keyClick(view, Qt::Key_F1);
    Flush();
    EXPECT_EQ(ran, std::vector<int>{cmd::TZoomIn});
    EXPECT_EQ(Help(), nullptr);
}

TEST_F(HelpWindowTest, WhatsThisAsksAboutTheNextClick) {
    // A toolbar button gives its command's page, and the command does not run.
    std::vector<int> ran;
    view->OnCommand(cmd::TZoomIn, [&ran](int id) { ran.push_back(id); });
    QToolButton* zoomIn = ToolButton(ctl::ModifyViewBar, cmd::TZoomIn);
    ASSERT_NE(zoomIn, nullptr);
    QToolButton* whatsThis = ToolButton(ctl::SearchBar, cmd::MHelpContext);
    ASSERT_NE(whatsThis, nullptr);
    QTest::mouseClick(whatsThis, Qt::LeftButton);
    ASSERT_TRUE(app->ContextHelp()->InHelpMode());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    Flush();
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(app->ContextHelp()->InHelpMode());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_NE(Help(), nullptr);
    EXPECT_EQ(Help()->CurrentPage(), "chart.htm#zoom");
    // Out of help mode the button works again.
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    Flush();
    EXPECT_EQ(ran, std::vector<int>{cmd::TZoomIn});

    // Shift+F1, then a click on the chart: the chart's page.
    ASSERT_TRUE(GiveFocus(view));
    QTest::keyClick(view, Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(app->ContextHelp()->InHelpMode());
    app->ShowHelpPage("index.htm");
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(Help()->CurrentPage(), "chart.htm");

    // A menu item under What's This? gives its command's page and does not run it.
    app->ContextHelp()->EnterHelpMode();
    QMenu* planning = Frame()->Menu(MenuKind::Chart, "Planning");
    ASSERT_NE(planning, nullptr);
    planning->popup(view->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(WaitFor([planning] { return QApplication::activePopupWidget() == planning; }));
    const QRect item = planning->actionGeometry(app->Commands().Action(cmd::MPlanningDarkness));
    QTest::mouseClick(planning, Qt::LeftButton, Qt::NoModifier, item.center());
    Flush();
    EXPECT_EQ(Help()->CurrentPage(), "darkness.htm");
    EXPECT_FALSE(planning->isVisible());
    EXPECT_FALSE(app->ContextHelp()->InHelpMode());
    // So does Enter on the highlighted item.
    view->OnCommand(cmd::MFilePrint, [&ran](int id) { ran.push_back(id); });
    app->ContextHelp()->EnterHelpMode();
    QMenu* file = Frame()->Menu(MenuKind::Chart, "File");
    ASSERT_NE(file, nullptr);
    file->popup(view->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(WaitFor([file] { return QApplication::activePopupWidget() == file; }));
    file->setActiveAction(app->Commands().Action(cmd::MFilePrint));
    QTest::keyClick(file, Qt::Key_Return);
    Flush();
    EXPECT_EQ(Help()->CurrentPage(), "printing.htm#print");
    EXPECT_EQ(ran, std::vector<int>{cmd::TZoomIn}) << "Print did not run";
    EXPECT_FALSE(app->ContextHelp()->InHelpMode());

    // Esc leaves the mode without asking anything.
    app->ContextHelp()->EnterHelpMode();
    ASSERT_TRUE(GiveFocus(view));
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(app->ContextHelp()->InHelpMode());
    EXPECT_EQ(Help()->CurrentPage(), "printing.htm#print");
    EXPECT_EQ(messages.Count(), 0u);
}

}  // namespace
