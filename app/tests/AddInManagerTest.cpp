// The add-in manager: its file, its menu, starting programs with exactly their arguments (through
// a helper program that writes them down), opening addresses and documents, and its two dialogs.
#include "AddInItemDlg.h"
#include "AddInListDlg.h"
#include "AddInManager.h"
#include "AppFixture.h"
#include "BinaryWriter.h"
#include "CommandTable.h"
#include "MapProjection.h"
#include "MessageRecorder.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr int kHelperWaitMs = 60000;  // generous: a loaded machine starts programs slowly

// A file that cannot be opened reads as an empty string, so a test sees it as a failed comparison
// and not as an exception.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The chart of the command-line example: centred at RA 180 degrees, Dec -30.5 degrees.
struct ExampleChart {
    CMapProjection projection{1, 0.0, 0.0, 22.5};
    CObserverDoc observer;
    AddInChart chart;
    ExampleChart() {
        // The projection keeps its centre in radians: 180 degrees is stored as about 3.14159 and
        // -30.5 degrees as about -0.53233. The tests expect the degrees back in the add-ins'
        // parameters.
        projection.m_RA2000 = 180.0 * kDegree;
        projection.m_Dec2000 = -30.5 * kDegree;
        // The chart is given the addresses of its two sibling members, so they have to live as
        // long as it is used; keeping the three in one struct sees to that.
        chart = {&projection, &observer, 1150};
    }
};

// An "AddIns.dat" written field by field, as another copy of the program would write it.
std::vector<uint8_t> AddInFile(int version, const std::vector<std::pair<std::string, std::string>>& entries) {
    // The file holds no count of its records: after 12 bytes of magic and 4 of version come
    // records of 64 + 1024 = 1088 bytes up to the end. The version is a parameter so that the
    // tests can also write files with 0 or 2 in it.
    CBinaryWriter w;
    w.WriteRawString("CorvexAddIns");
    w.WriteI32(version);
    for (const auto& [text, command] : entries) {
        w.WriteFixedString(text, 64);
        w.WriteFixedString(command, 1024);
    }
    return w.Bytes();
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before a test's next call loads it.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A Tools menu as the chart's menu holds it: Add-Ins with the ten commands, a separator and
// Configure, then something else.
struct ToolsMenu {
    QMenu tools{"&Tools"};
    QMenu* addIns = nullptr;
    ToolsMenu() {
        addIns = tools.addMenu("&Add-Ins");
        // The action's data carries the command id, and the text counts from 1: id 33123 becomes
        // "Add-In 1" and 33132 "Add-In 10".
        for (int id = 33123; id <= 33132; ++id)
            addIns->addAction(QString("Add-In %1").arg(id - 33122))->setData(id);
        addIns->addSeparator();
        addIns->addAction("&Configure...")->setData(33133);
        tools.addAction("Tables...")->setData(33038);
    }
    // Lists the submenu as it is now, in order. A separator reads as "-" with id 0, so that one
    // comparison checks texts, ids and the place of the separator together.
    std::vector<std::pair<QString, int>> Entries() const {
        std::vector<std::pair<QString, int>> out;
        for (QAction* a : addIns->actions())
            out.emplace_back(a->isSeparator() ? QString("-") : a->text(),
                             a->isSeparator() ? 0 : a->data().toInt());
        return out;
    }
};

// Waits for a file that another process writes. The helper renames its finished file into place,
// so once the path exists its content is whole. Events are processed between the checks to keep Qt
// running during the wait; false means the time ran out.
bool WaitForFile(const std::string& path) {
    QElapsedTimer timer;
    timer.start();
    while (!fs::exists(path)) {
        if (timer.elapsed() > kHelperWaitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Each NUL ends one argument, which keeps empty arguments visible: "a", NUL, NUL gives "a" and "".
// Bytes after the last NUL are dropped, and empty input gives an empty list.
std::vector<std::string> SplitNul(const std::string& bytes) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0') {
            out.push_back(bytes.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

// Catches what the add-ins hand to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by its slot name, so "open" here must match the slot below, and the
    // class needs Q_OBJECT. Addresses with one of these three schemes then end up in the list and
    // not in a browser.
    UrlCatcher() {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // The handlers hold a pointer to this object; left registered, they would send the next opened
    // address to a destroyed catcher.
    ~UrlCatcher() override {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    std::vector<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

}  // namespace

// ---- The file ----

TEST(AddInFileTest, SavedListReadsBackAndHasTheRecordLayout) {
    const std::string path = MakeScratchFolder("addin-save") + "/AddIns.dat";
    CAddInManager manager;
    // Windows-1252 texts: "Aladin \xE9toile" is "Aladin étoile".
    manager.SetEntries(
        {{"Aladin \xE9toile", "aladin -c <radeg> <decdeg>"}, {"Survey", "http://s/?r=<rarad>"}});
    ASSERT_TRUE(manager.Save(path));

    const std::string bytes = ReadFile(path);
    // A header of 16 bytes and two records of 1088 make 2192 bytes.
    ASSERT_EQ(bytes.size(), 16u + 2 * 1088u);
    EXPECT_EQ(bytes.substr(0, 12), "CorvexAddIns");
    // The length is given because the bytes contain NULs; without it the string would end after
    // the 01 and never equal four bytes.
    EXPECT_EQ(bytes.substr(12, 4), std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(bytes.substr(16, 13), "Aladin \xE9toile");
    // The text is 13 bytes long, since the accented letter takes one byte in Windows-1252, so its
    // NUL is at offset 29.
    EXPECT_EQ(bytes[16 + 13], '\0');
    // The command field follows the 64 bytes of the menu text, at offset 80; the second record
    // checked below starts at 16 + 1088 = 1104.
    EXPECT_EQ(bytes.substr(16 + 64, 26), "aladin -c <radeg> <decdeg>");
    EXPECT_EQ(bytes.substr(16 + 1088, 6), "Survey");

    CAddInManager read;
    ASSERT_TRUE(read.Load(path));
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Entries()[0].MenuText, "Aladin \xE9toile");
    EXPECT_EQ(read.Entries()[1].Command, "http://s/?r=<rarad>");
}

TEST(AddInFileTest, FilesThisVersionCannotTakeLeaveTheListAsItWas) {
    const std::string folder = MakeScratchFolder("addin-refuse");
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> wrongMagic = AddInFile(1, {{"A", "a"}});
    wrongMagic[0] = 'X';
    // Eleven bytes, one fewer than the magic needs.
    const std::vector<uint8_t> magicOnly(wrongMagic.begin() + 1, wrongMagic.begin() + 12);
    const std::vector<uint8_t> whole = AddInFile(1, {});
    // Fourteen bytes: the whole magic and two of the version's four bytes.
    const std::vector<uint8_t> cutVersion(whole.begin(), whole.begin() + 14);
    const Case cases[] = {
        {"version 2", AddInFile(2, {{"A", "a"}})},
        {"wrong magic", wrongMagic},
        {"cut in the magic", magicOnly},
        {"cut in the version", cutVersion},
    };
    // Each case overwrites the same file and starts with a fresh manager that already has an
    // entry. A loader that cleared its list before checking the file would lose "Kept" and fail
    // here, even if it returned false.
    for (const Case& c : cases) {
        const std::string path = folder + "/AddIns.dat";
        WriteBytes(path, c.bytes);
        CAddInManager manager;
        manager.SetEntries({{"Kept", "kept"}});
        EXPECT_FALSE(manager.Load(path)) << c.name;
        ASSERT_EQ(manager.Count(), 1) << c.name;
        EXPECT_EQ(manager.Entries()[0].MenuText, "Kept") << c.name;
    }
    // A missing file is a failed load as well, unlike a file with a valid header and no records,
    // which loads as an empty list.
    CAddInManager empty;
    EXPECT_FALSE(empty.Load(folder + "/missing.dat"));
    EXPECT_EQ(empty.Count(), 0);
}

TEST(AddInFileTest, ReaderTakesTenWholeTerminatedRecordsAtMost) {
    const std::string path = MakeScratchFolder("addin-limits") + "/AddIns.dat";
    std::vector<std::pair<std::string, std::string>> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.emplace_back("Add-in " + std::to_string(i), "prog" + std::to_string(i));
    WriteBytes(path, AddInFile(1, twelve));
    CAddInManager manager;
    ASSERT_TRUE(manager.Load(path));
    // The two records past the tenth are dropped without making the load fail.
    ASSERT_EQ(manager.Count(), 10);
    EXPECT_EQ(manager.Entries()[9].MenuText, "Add-in 10");

    // Fields that fill their whole width without a NUL end one byte short of it; an incomplete
    // last record ends the list; version 0 is read.
    std::vector<uint8_t> bytes = AddInFile(0, {{"x", "y"}, {"z", "w"}});
    // Covers the first record from offset 16 to 1103, so neither its text nor its command has a
    // NUL left.
    std::fill(bytes.begin() + 16, bytes.begin() + 16 + 1088, static_cast<uint8_t>('M'));
    // The second record keeps 1087 of its 1088 bytes, which makes it incomplete.
    bytes.resize(bytes.size() - 1);
    WriteBytes(path, bytes);
    ASSERT_TRUE(manager.Load(path));
    // The manager still held ten entries from the first load, so the count also shows that a load
    // replaces the list and does not add to it.
    ASSERT_EQ(manager.Count(), 1);
    EXPECT_EQ(manager.Entries()[0].MenuText, std::string(63, 'M'));
    EXPECT_EQ(manager.Entries()[0].Command, std::string(1023, 'M'));

    // Version 1 with no records is an empty list.
    WriteBytes(path, AddInFile(1, {}));
    // The result is true although the list ends up empty: the entry from the load before is gone,
    // where a refused file would have left it.
    ASSERT_TRUE(manager.Load(path));
    EXPECT_EQ(manager.Count(), 0);
}

// ---- The menu ----

TEST(AddInMenuTest, EntriesTakeTheFirstPlacesWithTheirCommandIds) {
    ToolsMenu menu;
    CAddInManager manager;
    manager.SetEntries({{"&Aladin", "a"}, {"Survey", "b"}, {"Notes", "c"}});
    manager.BuildMenu(&menu.tools);
    using E = std::vector<std::pair<QString, int>>;
    // Three entries leave seven places unused; those disappear, while the separator and Configure
    // stay at the end. The & of "&Aladin" is kept, so an entry can bring its own menu key.
    EXPECT_EQ(
        menu.Entries(),
        (E{{"&Aladin", 33123}, {"Survey", 33124}, {"Notes", 33125}, {"-", 0}, {"&Configure...", 33133}}));

    // Rebuilding after the list changed puts back what the menu needs, through the same actions.
    manager.SetEntries({{"One", "a"}});
    manager.BuildMenu(&menu.tools);
    EXPECT_EQ(menu.Entries(), (E{{"One", 33123}, {"-", 0}, {"&Configure...", 33133}}));
    // Place two was dropped by the rebuild with a single entry, and growing the list has to bring
    // it back with its id 33124.
    manager.SetEntries({{"One", "a"}, {"Two", "b"}});
    manager.BuildMenu(&menu.tools);
    EXPECT_EQ(menu.Entries(), (E{{"One", 33123}, {"Two", 33124}, {"-", 0}, {"&Configure...", 33133}}));

    // Found from a menu above Tools too, titles compared without regard to case.
    QMenu bar("root");
    QMenu* tools = bar.addMenu("TOOLS");
    QMenu* addIns = tools->addMenu("add-ins");
    addIns->addAction("Add-In 1")->setData(33123);
    CAddInManager other;
    other.SetEntries({{"Found", "x"}});
    other.BuildMenu(&bar);
    EXPECT_EQ(addIns->actions().front()->text(), "Found");
}

TEST(AddInMenuTest, WithoutToolsOrAddInsNothingChanges) {
    CAddInManager manager;
    manager.SetEntries({{"One", "a"}});
    QMenu view("&View");
    QMenu* sub = view.addMenu("&Add-Ins");
    sub->addAction("Add-In 1")->setData(33123);
    // This menu does have an Add-Ins submenu, but it is under View and not Tools, so its action
    // keeps its text.
    manager.BuildMenu(&view);
    EXPECT_EQ(sub->actions().front()->text(), "Add-In 1");
    QMenu tools("&Tools");
    tools.addAction("Tables...")->setData(33038);
    // With no Add-Ins submenu in Tools, none is created: the one action stays alone.
    manager.BuildMenu(&tools);
    EXPECT_EQ(tools.actions().size(), 1);
    // Has no expectation of its own; the test passes when a null menu is accepted and the call
    // returns.
    manager.BuildMenu(nullptr);
}

class AddInStartupTest : public AppFixture {};

TEST_F(AddInStartupTest, MainFrameLoadsTheListIntoTheChartMenu) {
    CAddInManager written;
    written.SetEntries({{"Planetarium", "planetarium <radeg>"}, {"Survey", "http://s/"}});
    // The list has to be on disk before Start, because the main frame reads it while it starts up.
    ASSERT_TRUE(written.Save());
    ASSERT_TRUE(Start());
    QMenu* tools = nullptr;
    ASSERT_TRUE(app->GetChartMenu(tools));
    QMenu* addIns = nullptr;
    // The title is stripped of its & before the comparison, so the search does not depend on which
    // letter is the menu key.
    for (QAction* a : tools->actions())
        if (a->menu() && a->menu()->title().remove('&') == "Add-Ins") addIns = a->menu();
    ASSERT_NE(addIns, nullptr);
    EXPECT_EQ(Frame()->AddIns.Count(), 2);
    EXPECT_EQ(addIns->actions()[0]->text(), "Planetarium");
    // The menu must show the very action that the command table holds for 33123. A replacement
    // with the same text would look right but would not be the table's action.
    EXPECT_EQ(addIns->actions()[0], app->Commands().Action(33123));
    EXPECT_EQ(addIns->actions()[1]->text(), "Survey");
    // Two entries put the separator at index 2, so the eight unused places are gone.
    EXPECT_TRUE(addIns->actions()[2]->isSeparator());
    // The file lies in the profile that other tests use too; left behind, it would give them a
    // list they did not write.
    fs::remove(CAddInManager::FilePath());
}

// ---- Running add-ins ----

class AddInRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter is shared by the tests of this class, so each gets a folder of its own and
        // cannot find an argv.out left by an earlier one.
        folder = MakeScratchFolder("run-" + std::to_string(++serial));
        output = folder + "/argv.out";
        // A started program inherits this environment, which is how the helper learns where to
        // write without an extra argument that would show up in the result.
        setenv("CORVEX_ARGV_OUT", output.c_str(), 1);
        // The helper under a path with a blank, as programs often are.
        fs::create_directories(folder + "/sky tools");
        program = folder + "/sky tools/argv helper";
        fs::copy_file(ADDIN_ARGV_HELPER, program);
    }
    void TearDown() override { unsetenv("CORVEX_ARGV_OUT"); }

    // Runs the command line as the first add-in and returns the arguments that the helper
    // received, without the program's own name. It uses EXPECT because ASSERT cannot be used in a
    // function that returns a value. Call it once in a test: a second call would find the first
    // output file and return at once with the old arguments.
    std::vector<std::string> RunAndRead(const std::string& command) {
        CAddInManager manager;
        manager.SetEntries({{"Helper", command}});
        EXPECT_TRUE(manager.Run(0, chart.chart));
        EXPECT_TRUE(WaitForFile(output)) << command;
        return SplitNul(ReadFile(output));
    }

    static inline int serial = 0;
    std::string folder, output, program;
    ExampleChart chart;
};

TEST_F(AddInRunTest, ProgramGetsTheExampleParameters) {
    // "viewer <radeg> <decdeg>" for a chart centred at 180 degrees, -30.5 degrees.
    const std::vector<std::string> args = RunAndRead("\"" + program + "\" <radeg> <decdeg>");
    // Degrees are written with eight decimals and a point, and the minus sign stays attached to
    // the number.
    EXPECT_EQ(args, (std::vector<std::string>{"180.00000000", "-30.50000000"}));
}

TEST_F(AddInRunTest, QuotedArgumentsWithBlanksAndQuotesArriveWhole) {
    // The blanks at both ends add no arguments, and a tab separates like a blank. Inside quotes a
    // doubled quote stands for one quote, while "" on its own is an empty argument. Placeholders
    // are also filled in within a longer word: 180 degrees is 12 hours and 0 minutes, so
    // <rah>h<ram>m arrives as 12h0m.
    const std::vector<std::string> args =
        RunAndRead("  \"" + program + "\" \"" + folder +
                   "/star charts/m31 field.fits\" --centre=<radeg>,<decdeg> "
                   "\"the \"\"best\"\" plate\" plain\ttabbed   \"\" <rah>h<ram>m  ");
    EXPECT_EQ(args, (std::vector<std::string>{folder + "/star charts/m31 field.fits",
                                              "--centre=180.00000000,-30.50000000", "the \"best\" plate",
                                              "plain", "tabbed", "", "12h0m"}));
}

TEST_F(AddInRunTest, NothingIsEverPassedThroughAShell) {
    // Shell syntax stays literal text in the arguments: nothing is run, nothing is redirected.
    const std::string marker = folder + "/should-not-exist";
    const std::vector<std::string> args =
        RunAndRead("\"" + program + "\" ; touch " + marker + " '$(id)' `id` > " + folder + "/redirected");
    // The single quotes arrive as part of the argument, so they do not group words as double
    // quotes do, and the semicolon, backquotes and > are ordinary characters.
    EXPECT_EQ(args, (std::vector<std::string>{";", "touch", marker, "'$(id)'", "`id`", ">",
                                              folder + "/redirected"}));
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_FALSE(fs::exists(folder + "/redirected"));
}

TEST_F(AddInRunTest, AddressesAndDocumentsGoToTheDesktop) {
    UrlCatcher catcher;
    const std::string document = folder + "/star charts.html";
    std::ofstream(document) << "<html></html>";
    CAddInManager manager;
    // The three entries take different paths: an address has its placeholders filled in, a quoted
    // document is opened without the words after it, and a folder is opened as it is.
    manager.SetEntries({{"Survey", "http://server/cgi?r=<radeg>&d=<decdeg>"},
                        {"Chart", "\"" + document + "\" ignored parameters"},
                        {"Folder", folder}});
    EXPECT_TRUE(manager.Run(0, chart.chart));
    EXPECT_TRUE(manager.Run(1, chart.chart));
    EXPECT_TRUE(manager.Run(2, chart.chart));
    ASSERT_EQ(catcher.opened.size(), 3u);
    // The decimal point, the minus sign and the & between the parameters reach the address
    // unchanged.
    EXPECT_EQ(catcher.opened[0].toString(), "http://server/cgi?r=180.00000000&d=-30.50000000");
    EXPECT_EQ(catcher.opened[1].toLocalFile().toStdString(), document);
    EXPECT_EQ(catcher.opened[2].toLocalFile().toStdString(), folder);
}

TEST_F(AddInRunTest, IndexOutsideTheListDoesNothing) {
    UrlCatcher catcher;
    CAddInManager manager;
    manager.SetEntries({{"Survey", "http://server/"}});
    // The list has one entry, so 1 is the first index past it; 9 is the last of the menu's ten
    // places, and -1 lies before the first.
    EXPECT_FALSE(manager.Run(1, chart.chart));
    EXPECT_FALSE(manager.Run(-1, chart.chart));
    EXPECT_FALSE(manager.Run(9, chart.chart));
    EXPECT_TRUE(catcher.opened.empty());
}

TEST_F(AddInRunTest, ChartViewCommandsRunTheAddInsForTheActiveChart) {
    UrlCatcher catcher;
    CCommandTarget view;
    CCommandTable table;
    // The table finds handlers through this route, so the view has to be in it for the commands
    // registered on it below to be reached.
    table.SetRoute([&] { return std::vector<CCommandTarget*>{&view}; });
    CAddInManager manager;
    manager.SetEntries({{"Survey", "http://server/?r=<radeg>"}});
    int charts = 0;
    int updates = 0;
    // The chart comes from a callback and not as a value, so that an add-in runs with the chart
    // that is active at that moment. The counters show when the callbacks are used.
    manager.RegisterCommands(
        view,
        [&] {
            ++charts;
            return chart.chart;
        },
        nullptr, [&](CCmdUI&) { ++updates; });
    EXPECT_TRUE(table.Dispatch(33123));
    // Asked once for the one command run so far, and not at registration.
    EXPECT_EQ(charts, 1);
    ASSERT_EQ(catcher.opened.size(), 1u);
    EXPECT_EQ(catcher.opened[0].toString(), "http://server/?r=180.00000000");
    // A command past the list runs and does nothing.
    EXPECT_TRUE(table.Dispatch(33132));
    EXPECT_EQ(catcher.opened.size(), 1u);
    // A minimum and not an exact number, so that the table stays free to ask for a command's state
    // more than once.
    EXPECT_GE(updates, 2);

    // The dialog runs its own event loop and blocks the Dispatch below until it closes. The
    // function is therefore queued first: it runs inside that loop, where the dialog is the active
    // modal widget, and closes it.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            auto* dialog = qobject_cast<CAddInListDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->List()->count(), 1);
            dialog->reject();
        },
        Qt::QueuedConnection);
    EXPECT_TRUE(table.Dispatch(33133));
}

// ---- The dialogs ----

class AddInDialogTest : public ::testing::Test {
protected:
    // Buttons are found by object name, "button" and the control's id, so the tests do not depend
    // on their captions. A missing button ends this function with a failure, but the calling test
    // goes on.
    static void Click(QWidget& dialog, int id) {
        auto* button = dialog.findChild<QPushButton*>(QString("button%1").arg(id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    // Reads the dialog's copy of the entries and not the texts of the list widget, since the
    // entries are what OK hands over.
    static std::vector<std::string> Texts(const CAddInListDlg& dialog) {
        std::vector<std::string> out;
        for (const AddInEntry& e : dialog.Entries())
            out.push_back(e.MenuText);
        return out;
    }
    CMessageRecorder messages;
};

TEST_F(AddInDialogTest, ListButtonsNeedASelection) {
    CAddInListDlg dialog({{"A", "a"}, {"B", "b"}});
    // EditItem stands in for the item dialog. Here a call to it is itself the failure, because
    // Edit must stop at its message when no row is selected.
    dialog.EditItem = [](AddInEntry&) {
        ADD_FAILURE() << "no item dialog without a selection";
        return false;
    };
    // In the order Edit, Delete, Move Up, Move Down, which the names below must follow, because
    // the messages are compared as a sequence.
    for (int id : {275, 276, 881, 882})
        Click(dialog, id);
    const char* format = "Please select an add-in from the list\nbefore clicking the \"%s\" button.";
    std::vector<std::string> expected;
    for (const char* name : {"Edit", "Delete", "Move Up", "Move Down"}) {
        char text[200];
        std::snprintf(text, sizeof text, format, name);
        expected.push_back(text);
    }
    EXPECT_EQ(messages.Texts(), expected);
    for (const MessageRequest& m : messages.Messages())
        EXPECT_EQ(m.icon, MsgIcon::Error);
}

TEST_F(AddInDialogTest, AddEditMoveAndDeleteWorkOnTheCopy) {
    CAddInListDlg dialog({{"A", "a"}, {"B", "b"}, {"C", "c"}});
    std::vector<AddInEntry> offered;
    dialog.EditItem = [&](AddInEntry& entry) {
        // The entry is recorded before it is changed, so offered shows what the dialog proposed;
        // the added + marks in the list which entries have been through the editor.
        offered.push_back(entry);
        entry.MenuText += "+";
        return true;
    };
    Click(dialog, 274);  // add
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].MenuText, "<New Item>");
    EXPECT_EQ(offered[0].Command, "");
    EXPECT_EQ(Texts(dialog), (std::vector<std::string>{"A", "B", "C", "<New Item>+"}));
    // The new entry goes to the end, row 3, and becomes the selected one.
    EXPECT_EQ(dialog.List()->currentRow(), 3);

    dialog.List()->setCurrentRow(1);
    Click(dialog, 275);  // edit keeps the place and the selection
    EXPECT_EQ(Texts(dialog), (std::vector<std::string>{"A", "B+", "C", "<New Item>+"}));
    EXPECT_EQ(dialog.List()->currentRow(), 1);

    Click(dialog, 881);  // up
    EXPECT_EQ(Texts(dialog), (std::vector<std::string>{"B+", "A", "C", "<New Item>+"}));
    EXPECT_EQ(dialog.List()->currentRow(), 0);
    Click(dialog, 881);  // at the top: only a beep
    EXPECT_EQ(Texts(dialog), (std::vector<std::string>{"B+", "A", "C", "<New Item>+"}));
    Click(dialog, 882);  // down
    EXPECT_EQ(Texts(dialog), (std::vector<std::string>{"A", "B+", "C", "<New Item>+"}));
    EXPECT_EQ(dialog.List()->currentRow(), 1);

    // The answer is set before the click, because the question is asked and answered within it.
    messages.Answer(MsgAnswer::No);
    Click(dialog, 276);  // delete, answered No
    EXPECT_EQ(dialog.Entries().size(), 4u);
    messages.Answer(MsgAnswer::Yes);
    Click(dialog, 276);
    EXPECT_EQ(messages.Texts().back(), "Do you really want to delete the selected add-in?");
    EXPECT_EQ(messages.Messages().back().buttons, MsgButtons::YesNo);
    EXPECT_EQ(Texts(dialog), (std::vector<std::string>{"A", "C", "<New Item>+"}));
    // B+ was in row 1. After its deletion the selection stays on row 1, which now holds C.
    EXPECT_EQ(dialog.List()->currentRow(), 1);
    dialog.List()->setCurrentRow(2);
    messages.Answer(MsgAnswer::Yes);
    Click(dialog, 276);  // the last one: the new last one is selected
    EXPECT_EQ(dialog.List()->currentRow(), 1);
    Click(dialog, 882);  // at the bottom: only a beep
    EXPECT_EQ(Texts(dialog), (std::vector<std::string>{"A", "C"}));
}

TEST_F(AddInDialogTest, ListHoldsTenAtMost) {
    std::vector<AddInEntry> ten(10, AddInEntry{"X", "x"});
    CAddInListDlg dialog(ten);
    // Returns true so that an eleventh entry would really be added if the limit were not checked
    // first.
    dialog.EditItem = [](AddInEntry&) { return true; };
    Click(dialog, 274);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "The list already contains the maximum allowed\nnumber of add-ins. You must delete one of the\n"
              "existing add-ins before adding a new one.");
    EXPECT_EQ(dialog.Entries().size(), 10u);
}

TEST_F(AddInDialogTest, ItemDialogChecksItsFieldsAndInsertsPlaceholders) {
    CAddInItemDlg dialog;
    dialog.Entry = {"Viewer", ""};
    // Queued so that it runs inside exec below; focus and selection can then be checked on the
    // open dialog, and the refused accept calls have to leave it open for the next steps.
    QMetaObject::invokeMethod(
        &dialog,
        [&] {
            // Opened with the menu text selected, ready to be typed over.
            EXPECT_EQ(dialog.focusWidget(), dialog.MenuTextEdit());
            EXPECT_EQ(dialog.MenuTextEdit()->selectedText(), "Viewer");

            Click(dialog, 890);  // insert without a selection
            // The menu text is already filled in, so the message is about the command; the later
            // accept with the text cleared gives the other one.
            dialog.accept();     // no command yet
            dialog.CommandEdit()->setText("viewer ");
            // Row 4 inserts <radeg> and row 9 <decdeg>, so the text grows from "viewer " to
            // "viewer <radeg>" and then to "viewer <radeg><decdeg>".
            dialog.Placeholders()->setCurrentRow(4);
            Click(dialog, 890);
            dialog.Placeholders()->setCurrentRow(9);
            Click(dialog, 890);
            // The cursor must end up behind the inserted text, or the next placeholder or typed
            // character would land in the wrong place.
            EXPECT_EQ(dialog.CommandEdit()->cursorPosition(), dialog.CommandEdit()->text().size());
            dialog.MenuTextEdit()->clear();
            dialog.accept();  // no menu text
            dialog.MenuTextEdit()->setText("Viewer \u00e9toile");
            dialog.accept();
        },
        Qt::QueuedConnection);
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{
                  "Please select an item from the list\nbefore clicking the \"Insert\" button.",
                  "Please enter the command line to be executed\nwhen this add-in is selected from the menu.",
                  "Please enter the text to be displayed\non the menu for this add-in."}));
    EXPECT_EQ(dialog.Entry.Command, "viewer <radeg><decdeg>");
    // The edit holds Unicode, and the entry gets Windows-1252: U+00E9 becomes the single byte E9.
    EXPECT_EQ(dialog.Entry.MenuText, "Viewer \xE9toile");
    // One less than the file's fields of 64 and 1024 bytes, which leaves room for the NUL, so
    // whatever can be typed here is saved without being cut.
    EXPECT_EQ(dialog.MenuTextEdit()->maxLength(), 63);
    EXPECT_EQ(dialog.CommandEdit()->maxLength(), 1023);
    ASSERT_EQ(dialog.Placeholders()->count(), 36);
    EXPECT_EQ(dialog.Placeholders()->item(35)->text(), "Star magnitude limit");
}

TEST_F(AddInDialogTest, BrowseQuotesAPathWithBlanksAndRemembersTheFolder) {
    // Cleared here and again at the end, so that neither this test nor a later one finds a
    // remembered folder it did not set.
    AppProfile().DeleteAll();
    WriteProfileString("Paths", "AddIn", "/usr/local/bin/");
    CAddInItemDlg dialog;
    QString startedIn;
    // Takes the place of the file chooser: it receives the folder to start in and gives back the
    // path picked.
    dialog.ChooseProgram = [&](const QString& folder, QString& path) {
        startedIn = folder;
        path = "/opt/sky tools/viewer";
        return true;
    };
    dialog.OnBrowse();
    EXPECT_EQ(startedIn, "/usr/local/bin/");
    // Without the quotes, the command line would be split at the blank and "/opt/sky" taken as the
    // program.
    EXPECT_EQ(dialog.CommandEdit()->text(), "\"/opt/sky tools/viewer\"");
    // The folder is kept with its closing slash and without the program's name.
    EXPECT_EQ(GetProfileString("Paths", "AddIn"), "/opt/sky tools/");
    dialog.ChooseProgram = [](const QString&, QString& path) {
        path = "/usr/bin/stellar";
        return true;
    };
    dialog.OnBrowse();
    // The second choice replaces the whole command and is not added to it, and a path without
    // blanks gets no quotes.
    EXPECT_EQ(dialog.CommandEdit()->text(), "/usr/bin/stellar");
    AppProfile().DeleteAll();
}

TEST_F(AddInDialogTest, ConfigureOkSavesTheListAndRebuildsTheMenu) {
    // A file left from before would defeat the check below that Cancel writes nothing.
    fs::remove(CAddInManager::FilePath());
    ToolsMenu menu;
    CAddInManager manager;
    manager.SetEntries({{"Old", "old"}});
    // Configure is not given a menu, so the manager has to rebuild the one it got here.
    manager.BuildMenu(&menu.tools);

    // Opens the dialog through Configure, adds one entry and closes it with OK or Cancel. The
    // function is queued before Configure, which does not return until the dialog closes.
    auto runDialog = [&](bool ok) {
        QMetaObject::invokeMethod(
            qApp,
            [ok] {
                auto* dialog = qobject_cast<CAddInListDlg*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                dialog->EditItem = [](AddInEntry& entry) {
                    entry = {"New", "new <radeg>"};
                    return true;
                };
                dialog->OnAdd();
                ok ? dialog->accept() : dialog->reject();
            },
            Qt::QueuedConnection);
        manager.Configure(nullptr);
    };
    runDialog(false);  // Cancel drops the copy
    EXPECT_EQ(manager.Count(), 1);
    EXPECT_FALSE(fs::exists(CAddInManager::FilePath()));

    runDialog(true);
    ASSERT_EQ(manager.Count(), 2);
    EXPECT_EQ(manager.Entries()[1].Command, "new <radeg>");
    // A second manager reads the file, so the check does not rest on what the first one has in
    // memory.
    CAddInManager reread;
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.Count(), 2);
    EXPECT_EQ(menu.addIns->actions()[1]->text(), "New");
    EXPECT_EQ(menu.addIns->actions()[1]->data().toInt(), 33124);
    fs::remove(CAddInManager::FilePath());
}

// Another copy of the program on the same profile saves its add-ins: the dialog opened here starts
// from them, and the menu shows them even when the dialog is cancelled. A merge of both copies'
// lists that would need more than the menu's ten places is not made: the other copy's list is kept
// beside the file, the user is told where, and the file takes this copy's list.
TEST_F(AddInDialogTest, ConfigureStartsFromAnotherCopysListAndMergesNoMoreThanTen) {
    fs::remove(CAddInManager::FilePath());
    const std::string beside =
        fs::path(CAddInManager::FilePath()).replace_filename("AddIns (1).dat").string();
    // The name must be free, since the test expects the other copy's list under exactly this one.
    fs::remove(beside);
    BeginListFilesOfRun();
    ToolsMenu menu;
    CAddInManager here, other;
    // The file was just removed, so this copy starts with an empty list and the result is of no
    // interest.
    here.Load();
    here.BuildMenu(&menu.tools);
    // Makes count entries numbered upwards from from: named(0, 9) gives Tool 0 to Tool 8.
    const auto named = [](int from, int count) {
        std::vector<AddInEntry> entries;
        for (int i = from; i < from + count; ++i)
            entries.push_back({"Tool " + std::to_string(i), "tool" + std::to_string(i)});
        return entries;
    };
    other.SetEntries(named(0, 9));
    ASSERT_TRUE(other.Save());

    std::vector<std::string> shown;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            auto* dialog = qobject_cast<CAddInListDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown = Texts(*dialog);
            dialog->reject();
        },
        Qt::QueuedConnection);
    here.Configure(nullptr);
    // This copy's list was empty, so the nine texts can only come from the file read as the dialog
    // opened. They stay in the manager and the menu although the dialog was cancelled.
    EXPECT_EQ(shown.size(), 9u);
    EXPECT_EQ(here.Count(), 9);
    ASSERT_GE(menu.addIns->actions().size(), 9);
    EXPECT_EQ(menu.addIns->actions()[8]->text(), "Tool 8");

    // While this copy's dialog is open, the other adds a tenth; this one adds another tenth.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            auto* dialog = qobject_cast<CAddInListDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Saved while this copy's dialog is open with nine entries. The nine in common, the
            // other's Tool 9 and this copy's Mine would make eleven, one more than the menu has
            // places for.
            other.SetEntries(named(0, 10));
            ASSERT_TRUE(other.Save());
            dialog->EditItem = [](AddInEntry& entry) {
                entry = {"Mine", "mine"};
                return true;
            };
            dialog->OnAdd();
            dialog->accept();
        },
        Qt::QueuedConnection);
    here.Configure(nullptr);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Texts()[0].find("kept in\n\"" + beside + "\""), std::string::npos)
        << messages.Texts()[0];
    CAddInManager file, kept;
    ASSERT_TRUE(file.Load(CAddInManager::FilePath()));
    ASSERT_TRUE(kept.Load(beside));
    EXPECT_EQ(file.Count(), 10);
    // The file ends with this copy's tenth entry, and the list kept beside it with the other's.
    EXPECT_EQ(file.Entries().back().MenuText, "Mine");
    EXPECT_EQ(kept.Count(), 10);
    EXPECT_EQ(kept.Entries().back().MenuText, "Tool 9");
    fs::remove(CAddInManager::FilePath());
    fs::remove(beside);
}

// The add-ins' order is the menu's. With this copy's dialog open, another copy moves an add-in up
// and presses OK; this copy presses OK without a change: the file and the menu keep the order the
// other chose, and nothing is said. Again, the other moves one back while this copy adds one: the
// order moved back, with this copy's add-in last.
TEST_F(AddInDialogTest, AnOrderThatAnotherCopyChoseStays) {
    fs::remove(CAddInManager::FilePath());
    BeginListFilesOfRun();
    CAddInManager start;
    start.SetEntries({{"A", "a"}, {"B", "b"}, {"C", "c"}});
    ASSERT_TRUE(start.Save());
    ToolsMenu menu;
    CAddInManager here, other;
    ASSERT_TRUE(here.Load());
    ASSERT_TRUE(other.Load());
    here.BuildMenu(&menu.tools);
    // Stands for a user of the other copy: opens that copy's dialog, moves one row up and presses
    // OK. When called from inside this copy's open dialog, its modal loop runs nested in the first
    // one and has ended before the call returns.
    const auto otherMovesUp = [&](int row) {
        WhenModalOf<CAddInListDlg>([row](CAddInListDlg* dialog) {
            dialog->List()->setCurrentRow(row);
            dialog->OnMoveUp();
            dialog->accept();
        });
        other.Configure(nullptr);
    };
    const auto menuTexts = [&] {
        std::vector<std::string> texts;
        for (int i = 0; i < here.Count(); ++i)
            texts.push_back(menu.addIns->actions()[i]->text().toStdString());
        return texts;
    };
    // Loads with a new manager on each call, so it shows what was saved and not what either copy
    // remembers.
    const auto inFile = [] {
        CAddInManager file;
        EXPECT_TRUE(file.Load());
        std::vector<std::string> texts;
        for (const AddInEntry& e : file.Entries())
            texts.push_back(e.MenuText);
        return texts;
    };

    WhenModalOf<CAddInListDlg>([&](CAddInListDlg* dialog) {
        // Row 2 is C, which moves above B. The other copy has saved A, C, B before this dialog is
        // accepted with its own A, B, C unchanged.
        otherMovesUp(2);
        dialog->accept();
    });
    here.Configure(nullptr);
    const std::vector<std::string> moved = {"A", "C", "B"};
    EXPECT_EQ(inFile(), moved);
    EXPECT_EQ(menuTexts(), moved);

    WhenModalOf<CAddInListDlg>([&](CAddInListDlg* dialog) {
        // The other copy's dialog now starts with A, C, B, so row 2 is B this time, and moving it
        // up gives A, B, C again.
        otherMovesUp(2);
        dialog->EditItem = [](AddInEntry& entry) {
            entry = {"Mine", "mine"};
            return true;
        };
        dialog->OnAdd();
        dialog->accept();
    });
    here.Configure(nullptr);
    const std::vector<std::string> back = {"A", "B", "C", "Mine"};
    EXPECT_EQ(inFile(), back);
    EXPECT_EQ(menuTexts(), back);
    // Neither merge is a conflict that the user has to hear about, so no message may have appeared
    // in either round.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    fs::remove(CAddInManager::FilePath());
}

#include "AddInManagerTest.moc"
