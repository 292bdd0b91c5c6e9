// Catforge's main window offscreen: its menus, toolbar and status bar, and the document handling
// of New, Open, Save and Save As with the save question, the recent files, the command line and
// dropped files.
//
// The main program has headers of the same names (its own frame and about box); these are
// Catforge's, named by their folder.
#include "../ui/AboutDlg.h"
#include "../ui/MainFrame.h"
#include "CatforgeApp.h"
#include "CatforgeCommands.h"
#include "CatforgeHelp.h"
#include "CatforgeTestSupport.h"
#include "CatforgeView.h"
#include "CommandTable.h"
#include "DialogWalk.h"
#include "GeneralDlg.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "TestEnvironment.h"

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The text of the File menu's recent file n, as the menu shows it ("2 /home/.../def4.cdd"): a long
// path is shortened in its middle, so a test never knows it from the path alone (the test folder
// lies in whatever temporary folder the tests were given). Empty when there is none.
QString RecentFileItem(QMenuBar* bar, int n) {
    for (QAction* a : bar->actions()) {
        if (!a->menu() || a->text().remove(QLatin1Char('&')) != "File") continue;
        for (QAction* item : a->menu()->actions()) {
            const QString text = item->text().remove(QLatin1Char('&'));
            if (item->isVisible() && text.startsWith(QString::number(n) + QLatin1Char(' '))) return text;
        }
    }
    return {};
}

class CatforgeAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        CProfile("Catforge").DeleteSection("Recent File List");
        folder = MakeScratchFolder("catforge-app");
    }
    // Starts the program; file dialogs are answered from `answers` (empty: Cancel).
    void Start(const QStringList& arguments = {"catforge"}) {
        ASSERT_TRUE(app.InitInstance(arguments));
        app.SetFileChooser([this](const ToolFileRequest& request, std::string& path) {
            requests.push_back(request);
            if (answers.empty()) return false;
            path = answers.front();
            answers.erase(answers.begin());
            return !path.empty();
        });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
    }
    CMainFrame* Frame() const { return app.MainFrame(); }
    void Menu(const QString& menu, const QString& item) { ClickMenuItem(Frame()->menuBar(), menu, item); }
    // Changes the title through the General dialog, as a user would.
    void EditTitle(const QString& title) {
        WithModal<CGeneralDlg>([&] { Menu("Operations", "General..."); },
                               [&](CGeneralDlg* dialog) {
                                   Type(dialog->TitleEdit(), title);
                                   Click(dialog->OkButton());
                               });
    }
    std::string SavedDefinition(const std::string& name, const std::string& title) {
        CCatforgeDoc doc;
        doc.m_Definition.Title = title;
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(doc.OnSaveDocument(path));
        return path;
    }

    CMessageRecorder messages;
    CCatforgeApp app;
    std::string folder;
    std::vector<ToolFileRequest> requests;
    std::vector<std::string> answers;
};

TEST_F(CatforgeAppTest, MenusToolbarAndStatusBar) {
    Start();
    EXPECT_EQ(Frame()->windowTitle(), "Untitled - Catforge");
    std::vector<std::string> menus;
    for (QAction* a : Frame()->menuBar()->actions())
        menus.push_back(a->text().remove('&').toStdString());
    EXPECT_EQ(menus, (std::vector<std::string>{"File", "View", "Operations", "Tools", "Help"}));
    std::vector<std::string> operations;
    for (QAction* a : Frame()->MenuNamed("Operations")->actions())
        operations.push_back(a->text().remove('&').toStdString());
    EXPECT_EQ(operations, (std::vector<std::string>{"General...", "Fields...", "User-defined symbols...",
                                                    "Object types and symbols...", "RA/Dec...", "Labels...",
                                                    "Size...", "Magnitudes..."}));
    CCommandTable& table = app.Commands();
    EXPECT_EQ(table.Action(catforge_cmd::Fields)->statusTip(), "Define the fields used in each record");
    EXPECT_EQ(table.Action(catforge_cmd::FileOpen)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));

    // The toolbar: the editing and printing buttons are there but have nothing to do.
    std::vector<std::string> buttons;
    for (QAction* a : Frame()->ToolBar()->actions())
        buttons.push_back(
            a->isSeparator() ? "|" : a->text().remove('&').toStdString() + (a->isEnabled() ? "" : " (off)"));
    EXPECT_EQ(buttons, (std::vector<std::string>{"New", "Open...", "Save", "|", "Cut (off)", "Copy (off)",
                                                 "Paste (off)", "|", "Print... (off)", "About Catforge..."}));
    EXPECT_FALSE(table.Dispatch(catforge_cmd::EditCopy));

    // The status bar: the message pane and three lock-key panes, blank where the window system
    // reports no lock state (as offscreen).
    EXPECT_EQ(Frame()->MessagePane()->text(), "Ready");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Frame()->LockPane(i)->text().isEmpty());

    // View switches the bars.
    Menu("View", "Toolbar");
    EXPECT_FALSE(Frame()->ToolBar()->isVisible());
    Menu("View", "Toolbar");
    EXPECT_TRUE(Frame()->ToolBar()->isVisible());
    EXPECT_TRUE(table.Action(catforge_cmd::ViewToolbar)->isChecked());

    // Help topics opens Catforge's help at its contents; F1 on the main window too (the
    // definition dialogs' own pages are CatforgeHelpTest's). About shows the name and version.
    Menu("Help", "Help topics");
    ASSERT_NE(app.CatforgeHelp().Browser(), nullptr);
    EXPECT_TRUE(app.CatforgeHelp().Window()->isVisible());
    EXPECT_EQ(app.CatforgeHelp().Browser()->source().fileName(), "index.htm");
    app.CatforgeHelp().Browser()->setSource(
        QUrl::fromLocalFile(QString::fromStdString(app.CatforgeHelp().Folder() + "/fields.htm")));
    ASSERT_TRUE(GiveFocus(Frame()));
    QTest::keyClick(Frame(), Qt::Key_F1);
    EXPECT_EQ(app.CatforgeHelp().Browser()->source().fileName(), "index.htm");
    EXPECT_TRUE(messages.Texts().empty());
    app.CatforgeHelp().Window()->close();
    QToolButton* about = nullptr;
    for (QToolButton* b : Frame()->ToolBar()->findChildren<QToolButton*>())
        if (b->defaultAction() == table.Action(catforge_cmd::AppAbout)) about = b;
    WithModal<CAboutDlg>([&] { Click(about); },
                         [](CAboutDlg* box) {
                             EXPECT_EQ(box->VersionLabel()->text(), "Catforge Version 2.1");
                             Click(box->OkButton());
                         });
}

// Catforge's window and every dialog its menus open, walked as a person opens them, with a
// definition whose data file has names longer than their fields' names: every title, column,
// tab and hint reads whole.
TEST_F(CatforgeAppTest, EveryWindowReadsWhole) {
    std::string data;
    for (const char* name : {"epsilon Andromedae  ", "Parthenope          ", "NGC 7000            "})
        data += std::string(name) + " 4.5\n";
    WriteTextFile(folder + "/names.dat", data);
    CCatforgeDoc doc;
    doc.m_Definition.Title = "Names";
    doc.m_Definition.DataFilePath = folder + "/names.dat";
    doc.m_Definition.RecordLength = 25;
    doc.m_Definition.Fields = {{"Name", "", 1, 20}, {"V", "", 22, 24}};
    const std::string path = folder + "/names.cdd";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    Start({"catforge", QString::fromStdString(path)});
    ASSERT_EQ(Frame()->windowTitle(), "names.cdd - Catforge");
    DialogWalk walk(0, QStringLiteral("Catforge"));
    walk.WalkWindow(Frame());
    EXPECT_TRUE(walk.dialogsSeen.count("Browse Data")) << "the walk reaches Tools > Browse data...";
    EXPECT_GE(walk.dialogsSeen.size(), 10u);
    EXPECT_TRUE(walk.findings.empty())
        << walk.findings.size() << " texts read wrongly:" << walk.FindingsText();
}

TEST_F(CatforgeAppTest, TheSaveQuestionGuardsAModifiedDefinition) {
    Start();
    EditTitle("Bright stars");
    ASSERT_TRUE(app.Document().IsModified());

    // New: Cancel keeps everything, No discards the changes.
    messages.Answer(MsgAnswer::Cancel);
    Menu("File", "New");
    EXPECT_EQ(app.Document().m_Definition.Title, "Bright stars");
    messages.Answer(MsgAnswer::No);
    Menu("File", "New");
    EXPECT_EQ(app.Document().m_Definition, CatalogDefinition());
    EXPECT_FALSE(app.Document().IsModified());
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Texts()[0], "Save changes to Untitled?");
    EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNoCancel);

    // Yes on an untitled definition asks for a name; cancelling that dialog stops New too.
    EditTitle("Bright stars");
    messages.Clear();
    messages.Answer(MsgAnswer::Yes);
    Menu("File", "New");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].initialPath, "Untitled.cdd");
    EXPECT_EQ(requests[0].defaultExtension, "cdd");
    EXPECT_EQ(app.Document().m_Definition.Title, "Bright stars");
    EXPECT_TRUE(app.Document().IsModified());

    // Yes with a name saves, and then New goes on.
    const std::string path = folder + "/bright.cdd";
    answers = {path};
    messages.Answer(MsgAnswer::Yes);
    Menu("File", "New");
    EXPECT_EQ(app.Document().m_Definition.Title, "");
    CCatforgeDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(path));
    EXPECT_EQ(saved.m_Definition.Title, "Bright stars");
    EXPECT_EQ(app.RecentFiles(), std::vector<std::string>{path});

    // Closing the window asks too: Cancel keeps it open, No closes it.
    EditTitle("Faint stars");
    messages.Answer(MsgAnswer::Cancel);
    Frame()->close();
    EXPECT_TRUE(Frame()->isVisible());
    messages.Answer(MsgAnswer::No);
    Frame()->close();
    EXPECT_FALSE(Frame()->isVisible());
}

TEST_F(CatforgeAppTest, OpenSaveAndSaveAs) {
    Start();
    const std::string first = SavedDefinition("first.cdd", "First");
    answers = {first};
    Menu("File", "Open...");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].save);
    EXPECT_EQ(app.Document().m_Definition.Title, "First");
    EXPECT_EQ(Frame()->windowTitle(), "first.cdd - Catforge");

    // Save writes to the definition's own file without asking.
    EditTitle("First, edited");
    ASSERT_TRUE(GiveFocus(Frame()));
    QTest::keyClick(Frame(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(app.Document().IsModified());
    EXPECT_EQ(requests.size(), 1u);
    CCatforgeDoc check;
    ASSERT_TRUE(check.OnOpenDocument(first));
    EXPECT_EQ(check.m_Definition.Title, "First, edited");

    // Save As proposes the file's own path and writes the new one.
    const std::string copy = folder + "/copy.cdd";
    answers = {copy};
    Menu("File", "Save As...");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].initialPath, first);
    EXPECT_EQ(app.Document().GetPathName(), copy);
    EXPECT_EQ(Frame()->windowTitle(), "copy.cdd - Catforge");
    EXPECT_EQ(ReadTextFile(copy), ReadTextFile(first));

    // A file that cannot be read leaves the definition as it was; one of another kind leaves a
    // new, untitled definition. Each says why.
    answers = {folder + "/missing.cdd"};
    Menu("File", "Open...");
    EXPECT_EQ(app.Document().m_Definition.Title, "First, edited");
    EXPECT_EQ(app.Document().GetPathName(), copy);
    WriteTextFile(folder + "/other.cdd", "cvd0Data....");
    answers = {folder + "/other.cdd"};
    Menu("File", "Open...");
    EXPECT_EQ(app.Document().m_Definition, CatalogDefinition());
    EXPECT_EQ(Frame()->windowTitle(), "Untitled - Catforge");
    EXPECT_EQ(
        messages.Texts(),
        (std::vector<std::string>{
            "Unable to open file \"" + folder + "/missing.cdd\"\nfor reading.\nNo such file or directory",
            "File \"" + folder + "/other.cdd\"\nis not a Catforge catalog definition file."}));
}

// The File menu keeps an Alt letter on every entry, the place of the recent files included while
// there are none, and a recent file whose name has an "&" shows it.
// A menu opened by its Alt letter closes at one Esc and leaves the menu bar: the view has the keys
// again, and Down moves in it instead of opening the menu once more.
TEST_F(CatforgeAppTest, OneEscLeavesTheMenuBar) {
    Start();
    ASSERT_TRUE(GiveFocus(Frame()->View()));
    QWidget* had = QApplication::focusWidget();
    ASSERT_NE(had, nullptr);
    const auto holder = [] {
        const QWidget* focus = QApplication::focusWidget();
        return std::string("the keyboard is with ") +
               (focus ? focus->metaObject()->className() + std::string(" \"") +
                            focus->objectName().toStdString() + "\""
                      : std::string("nobody"));
    };
    for (const Qt::Key letter : {Qt::Key_F, Qt::Key_O}) {
        SCOPED_TRACE("Alt+" + QKeySequence(letter).toString().toStdString());
        QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
        QMenu* menu = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->windowHandle() && QGuiApplication::focusWindow() == menu->windowHandle();
        })) << "Alt and the letter opened no menu";
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_TRUE(WaitUntil([&] {
            return QApplication::activePopupWidget() == nullptr && QApplication::focusWidget() == had;
        })) << "after Esc "
            << holder();
        QWidget* keys = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                          : QApplication::focusWidget();
        ASSERT_NE(keys, nullptr);
        QTest::keyClick(keys, Qt::Key_Down);
        FlushEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Down opened the menu again";
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        ASSERT_TRUE(GiveFocus(had));
    }
}

TEST_F(CatforgeAppTest, TheFileMenuHasItsLettersAndShowsTheNamesOfRecentFiles) {
    Start();
    QMenu* file = nullptr;
    for (QAction* a : Frame()->menuBar()->actions())
        if (a->menu() && ShownText(a->text()) == "File") file = a->menu();
    ASSERT_NE(file, nullptr);
    emit file->aboutToShow();
    EXPECT_EQ(MenuMnemonicFindings(file, "File").join("\n").toStdString(), "");
    ASSERT_TRUE(app.OpenDocumentFile(SavedDefinition("stars & nebulae.cdd", "Mixed")));
    emit file->aboutToShow();
    EXPECT_EQ(MenuMnemonicFindings(file, "File").join("\n").toStdString(), "");
    bool shown = false;
    for (QAction* a : file->actions())
        shown = shown || ShownText(a->text()).endsWith("stars & nebulae.cdd");
    EXPECT_TRUE(shown);
}

TEST_F(CatforgeAppTest, FourRecentFilesKeptInTheProfile) {
    Start();
    std::vector<std::string> paths;
    for (int i = 1; i <= 5; ++i)
        paths.push_back(
            SavedDefinition("def" + std::to_string(i) + ".cdd", "Definition " + std::to_string(i)));
    for (const std::string& p : paths)
        ASSERT_TRUE(app.OpenDocumentFile(p));
    EXPECT_EQ(app.RecentFiles(), (std::vector<std::string>{paths[4], paths[3], paths[2], paths[1]}));
    app.ExitInstance();
    CProfile profile("Catforge");
    EXPECT_EQ(profile.GetString("Recent File List", "File1"), paths[4]);
    EXPECT_EQ(profile.GetString("Recent File List", "File4"), paths[1]);
    EXPECT_FALSE(profile.HasKey("Recent File List", "File5"));

    // The next run offers them in the File menu; one that has gone since leaves the list.
    CCatforgeApp next;
    ASSERT_TRUE(next.InitInstance({"catforge"}));
    EXPECT_EQ(next.RecentFiles(), app.RecentFiles());
    std::filesystem::remove(paths[3]);
    const QString gone = RecentFileItem(next.MainFrame()->menuBar(), 2);
    EXPECT_TRUE(gone.endsWith("/def4.cdd")) << gone.toStdString();
    ClickMenuItem(next.MainFrame()->menuBar(), "File", gone);
    EXPECT_EQ(next.RecentFiles(), (std::vector<std::string>{paths[4], paths[2], paths[1]}));
    const QString second = RecentFileItem(next.MainFrame()->menuBar(), 3);
    EXPECT_TRUE(second.endsWith("/def2.cdd")) << second.toStdString();
    ClickMenuItem(next.MainFrame()->menuBar(), "File", second);
    EXPECT_EQ(next.Document().m_Definition.Title, "Definition 2");
    EXPECT_EQ(next.RecentFiles().front(), paths[1]);
}

TEST_F(CatforgeAppTest, TheCommandLineAndDroppedFilesOpenDefinitions) {
    const std::string path = SavedDefinition("cli.cdd", "From the command line");
    // A relative name is taken from the current folder and kept as a full path.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    Start({"catforge", "cli.cdd"});
    std::filesystem::current_path(previous);
    EXPECT_EQ(app.Document().GetPathName(), path);
    EXPECT_EQ(app.Document().m_Definition.Title, "From the command line");

    const std::string dropped = SavedDefinition("dropped.cdd", "Dropped");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dropped))});
    const QPoint at = Frame()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame(), &drop);
    EXPECT_EQ(app.Document().m_Definition.Title, "Dropped");

    // A file on the command line that cannot be opened ends the program after its message.
    CCatforgeApp refused;
    EXPECT_FALSE(refused.InitInstance({"catforge", QString::fromStdString(folder + "/missing.cdd")}));
    EXPECT_EQ(messages.Texts().back(),
              "Unable to open file \"" + folder + "/missing.cdd\"\nfor reading.\nNo such file or directory");
}

// The desktop learns the file type from installed files: the MIME type knows definitions by their
// name and by the file's magic, and the desktop entry opens them with the program.
TEST(CatforgeDesktopFiles, NameTheDefinitionFileType) {
    const std::string mime = ReadTextFile(SourceRoot() + "/tools/catforge/catforge-definition.xml");
    const std::string entry = ReadTextFile(SourceRoot() + "/tools/catforge/catforge.desktop");
    const std::string type = "application/x-catforge-definition";
    EXPECT_NE(mime.find("<mime-type type=\"" + type + "\">"), std::string::npos);
    EXPECT_NE(mime.find("<glob pattern=\"*.cdd\"/>"), std::string::npos);
    EXPECT_NE(mime.find("value=\"" + std::string(kDefinitionMagic) + "\""), std::string::npos);
    EXPECT_NE(entry.find("\nMimeType=" + type + ";\n"), std::string::npos);
    EXPECT_NE(entry.find("\nExec=catforge %f\n"), std::string::npos);
}

}  // namespace
