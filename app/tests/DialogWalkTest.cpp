// Every menu and every dialog of the program, opened offscreen as a person reaches them: each level
// of the frame's, a chart's and a world map's menus is looked at as it opens (every item with an
// Alt letter of its own in its menu), each command of those menus and of the toolbars is run, and
// every dialog that opens is walked as DialogWalk.h does (each page looked at, the buttons and menu
// items that promise a further dialog pressed, two levels deep, everything cancelled; message boxes
// get their safe answers). The walk runs in the night (red) scheme, and every text, enabled or disabled, must
// read against what it stands on at least as well as the scheme's dimmest red on its black faces.
//
// A cut title: the window, as it opens, is narrower than its title bar needs for the whole title
// in a bold face with the window manager's four buttons beside it (TitleBarWidthNeeded in
// WindowFit.h). A person who narrows a window accepts a shortened title.
//
// Every menu of the three menu bars (no window, a chart, a world map) is opened in the night
// scheme as well, and every item, greyed ones too, must read as well against the menu as drawn.
// In the night scheme every pixel of each window walked is red as well (NightPixels.h: no green or
// blue at all, not even a faint grey line), the print preview's included, and so is the main window
// with a chart in it; and every edge that shows where a control is (a field's or a group's frame, a
// sheet's tabs and page, a push button, a drop-down list, a scroll bar's or a slider's groove and
// handle, a slider's tick marks, the grip in a window's corner) reads at least as well as that
// dimmest red; so do the main window's toolbar grips and edge lines and its status bar's grip.
//
// With WALK_SCREENSHOT_DIR set, a picture of every window walked is saved there, named by its title.
// The walk runs again at QT_SCALE_FACTOR=2 (dialog_walk_tests_scale2).
#include "ChartTestFixture.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "DialogWalk.h"
#include "ObjectNotesDlg.h"
#include "ObservingLogWindowsQt.h"
#include "PageFiles.h"
#include "PrintOptionsDlg.h"
#include "ProgramMenus.h"
#include "SolarSystem.h"
#include "WorldChildFrame.h"
#include "WorldView.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QToolButton>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Takes the desktop's web and file openers away, so that no command starts a browser or viewer.
class SwallowUrls : public QObject {
    Q_OBJECT
public:
    SwallowUrls() {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~SwallowUrls() override {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
public slots:
    void Open(const QUrl&) {}

private:
    static constexpr const char* kSchemes[] = {"file", "http", "https", "ftp", "mailto"};
};

// Commands that leave the program, close or replace the windows the walk works in, print straight
// to a printer, or reach outside the machine: never run.
const std::set<int> kNeverRun = {
    cmd::MFileExit,
    cmd::MFileClose,
    cmd::MFileNew,
    cmd::MFileMru1,
    cmd::MFileMru1 + 1,
    cmd::MFileMru1 + 2,
    cmd::MFileMru4,
    cmd::MFileSendTo,
    cmd::MTelescopeOpen,
    cmd::MTelescopeClose,
    // (the walk keeps the night scheme it chose)
    cmd::MViewColourNormal,
    cmd::MViewColourRed,
    cmd::MViewColourMono,
};

class DialogWalkTest : public ChartFixtureTest {
protected:
    void SetUp() override {
        ChartFixtureTest::SetUp();
        // The observing log's windows and the notes dialog, and the colour scheme that pages and
        // the windows' own drawings follow, as the program installs them.
        InstallObservingLogWindows(app.get());
        InstallObjectNotesDialog();
        SetPageColourModeSource([this] { return app->ColourScheme; });
    }
    void TearDown() override {
        SetPageColourModeSource(nullptr);
        RemoveObservingLogWindows();
        ChartFixtureTest::TearDown();
    }

    // Every command of a menu bar, in menu order, then those only the toolbars hold.
    static std::vector<int> MenuCommands(MenuKind kind) {
        std::vector<int> ids;
        std::set<int> listed;
        auto add = [&](int id) {
            if (id > 0 && !kNeverRun.count(id) && listed.insert(id).second) ids.push_back(id);
        };
        for (const MenuEntry& e : MenuLayout(kind))
            add(e.id);
        for (const ToolBarLayout& bar : ToolBarLayouts())
            for (int id : bar.buttons)
                add(id);
        return ids;
    }

    // Runs every command of the menus of `kind`, with `ready` bringing back the window the
    // commands act on before each.
    void WalkMenus(DialogWalk& walk, MenuKind kind, const std::function<bool()>& ready) {
        for (int id : MenuCommands(kind)) {
            ASSERT_TRUE(ready()) << "the window for command " << id;
            if (!app->Commands().Update(id)) continue;
            walk.RunAndWalk([this, id] { app->Commands().Dispatch(id); }, 0);
            // A command that started the chart's clock running is stopped again.
            if (app->Commands().Update(cmd::TTimeStop)) app->Commands().Dispatch(cmd::TTimeStop);
        }
    }

    // Every level of the menu bar of `kind` as a person opens it, with the lists its menus fill as
    // they open (recent files, open windows): the Alt letters of each menu are its own.
    void InspectMenus(DialogWalk& walk, MenuKind kind, const QString& where) {
        Frame()->ShowMenu(kind);
        const std::function<void(QMenu*)> open = [&open](QMenu* menu) {
            emit menu->aboutToShow();
            for (QAction* item : menu->actions())
                if (item->menu()) open(item->menu());
        };
        for (QAction* title : Frame()->menuBar()->actions())
            if (title->menu()) open(title->menu());
        walk.InspectMenuBar(Frame()->menuBar(), where);
    }

    bool ChartReady() {
        if (qobject_cast<CMapChildFrame*>(Frame()->ActiveChild())) return true;
        CloseCharts();
        CMapView* view = SettledChart();
        return view != nullptr;
    }

    bool WorldReady() {
        if (qobject_cast<CWorldChildFrame*>(Frame()->ActiveChild())) return true;
        CloseCharts();
        app->NewWorldMap(' ', 0.0);
        auto* world = qobject_cast<CWorldChildFrame*>(Frame()->ActiveChild());
        return world && WaitFor([world] { return world->View().IsPictureCurrent(); });
    }

    SwallowUrls urls;
};

TEST_F(DialogWalkTest, EveryDialogReadsAsWritten) {
    StartupComplete = 1;
    // In the night scheme, as View > Colour Scheme > Red sets it: its texts are the hardest to read.
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewColourRed));
    // The contrast the scheme's dimmest red has against its black faces is the least any text
    // may have against what it stands on.
    const double readable = ContrastRatio(QColor::fromRgb(CCorvexApp::kDimmestReadableRed), Qt::black);
    ASSERT_GE(readable, CCorvexApp::kDimmestReadableContrast);
    DialogWalk walk(readable);
    // The menus: a chart's with two windows in the Window menu's list and the place of the recent
    // files while there are none; the others with a recent file whose name has an "&" of its own.
    ASSERT_TRUE(ChartReady());
    ASSERT_NE(NewChart(), nullptr);
    InspectMenus(walk, MenuKind::Chart, "Chart menu");
    app->AddToRecentFileList(folder + "/Orion & Taurus.cvp");
    ASSERT_TRUE(WorldReady());
    InspectMenus(walk, MenuKind::World, "World map menu");
    CloseCharts();
    InspectMenus(walk, MenuKind::Frame, "Menu without a window");
    // The information window that the chart's object menu opens for a planet.
    ASSERT_TRUE(ChartReady());
    auto* chart = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
    walk.RunAndWalk([chart] { chart->View().ShowPlanetInfo(kBodyJupiter, 1); }, 0);
    EXPECT_TRUE(walk.dialogsSeen.count("About Jupiter")) << "the information window was not walked";
    // The print preview, which opens once the print options are confirmed (the walk cancels
    // them): its bars, its ground around the page and its fields.
    ASSERT_TRUE(ChartReady());
    // (its greyed page buttons, where its bar has room for them: at twice the size they go into
    // the bar's menu of what does not fit)
    bool pageButtonsShown = false;
    WhenModalOf<CPrintOptionsSheet>([&walk, &pageButtonsShown](CPrintOptionsSheet* sheet) {
        WhenModalOf<QPrintPreviewDialog>([&walk, &pageButtonsShown](QPrintPreviewDialog* preview) {
            auto* pages = preview->findChild<QGraphicsView*>();
            if (WaitUntil([pages] { return pages && pages->scene() && !pages->scene()->items().isEmpty(); }))
                walk.WalkWindow(preview);
            for (const QToolButton* button : preview->findChildren<QToolButton*>())
                if (button->text() == "Next page" && button->isVisible() && !button->isEnabled())
                    pageButtonsShown = true;
            preview->reject();
        });
        sheet->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrintPreview));
    WalkMenus(walk, MenuKind::Chart, [this] { return ChartReady(); });
    WalkMenus(walk, MenuKind::World, [this] { return WorldReady(); });
    WalkMenus(walk, MenuKind::Frame, [this] {
        CloseCharts();
        return true;
    });
    // The walk reached the program's dialogs (not a few message boxes), the print preview among
    // them, and looked at the text cursors of many.
    EXPECT_GT(walk.dialogsSeen.size(), 80u);
    EXPECT_TRUE(walk.dialogsSeen.count("Print Preview")) << "the print preview was not walked";
    EXPECT_GT(walk.cursorsSeen.size(), 10u);
    // It read the marks and arrows: the dots of radio buttons (Solar Eclipses' range, Pass
    // Prediction's), the ticks of check boxes, the arrows of spin boxes and drop-down lists, and
    // the print preview's greyed page buttons.
    std::map<std::string, int> kinds;
    std::set<std::string> marked;
    for (const DialogWalk::MarkSeen& seen : walk.marksSeen) {
        ++kinds[seen.mark.what.toStdString()];
        marked.insert(seen.window + ": " + seen.mark.what.toStdString());
    }
    EXPECT_GT(kinds["dot"], 10);
    EXPECT_GT(kinds["tick"], 10);
    EXPECT_GT(kinds["arrow"], 10);
    // and what shows where a control is: the rings and boxes of radio buttons and check boxes that
    // are not ticked (the print options' among them), the handles of scroll bars (the information
    // window's, Find Star's lists) and the frames of fields; and the pictures of buttons.
    for (const char* kind : {"ring", "box", "handle", "frame", "picture"})
        EXPECT_GT(kinds[kind], 10) << kind;
    // and the edges that show where the rest is: the frames of groups (General Options'), the tabs
    // of sheets and the frames of their pages (the print options'), push buttons, drop-down lists
    // one cannot type in (the file dialogs') and the grooves of scroll bars; the grooves, handles
    // and tick marks of the background image's sliders and the grips in the corners of windows.
    for (const char* kind : {"group frame", "tab", "tab page", "button", "drop-down", "groove"})
        EXPECT_GT(kinds[kind], 10) << kind;
    EXPECT_GE(kinds["ticks"], 8) << "the four sliders of Background Image Display, enabled and greyed";
    EXPECT_GT(kinds["grip"], 2);
    for (const char* expected : {"Solar Eclipses: dot",
                                 "Pass Prediction: dot",
                                 "Pass Prediction: arrow",
                                 "Print Options: box",
                                 "Solar Eclipses: ring",
                                 "About Jupiter: handle",
                                 "Find Star: handle",
                                 "Print Options: frame",
                                 "General Options: group frame",
                                 "Print Options: tab",
                                 "Print Options: tab page",
                                 "Print Options: button",
                                 "Save As: drop-down",
                                 "About Jupiter: groove",
                                 "Find Star: groove",
                                 "Save As: arrow",
                                 "Save As: grip",
                                 "Background Image Display: handle",
                                 "Background Image Display: groove",
                                 "Background Image Display: ticks"})
        EXPECT_TRUE(marked.count(expected)) << expected << " not read";
    if (pageButtonsShown) {
        EXPECT_TRUE(marked.count("Print Preview: picture")) << "its page buttons not read";
    }
    EXPECT_TRUE(walk.findings.empty())
        << walk.findings.size() << " texts read wrongly:" << walk.FindingsText();
    std::string seen;
    for (const std::string& d : walk.dialogsSeen)
        seen += "\n  " + d;
    RecordProperty("dialogs", seen);
    // Every mark read, as "window | control | mark | contrast", for a person to compare; and the
    // faintest of each kind, with how many were read.
    std::string marks;
    std::map<std::string, std::pair<int, const DialogWalk::MarkSeen*>> faintest;
    for (const DialogWalk::MarkSeen& m : walk.marksSeen) {
        const std::string kind = (m.mark.greyed ? "greyed " : "") + m.mark.what.toStdString();
        marks += "\n  " + m.window + " | " + m.control + " | " + kind + " | " +
                 ContrastText(m.mark.contrast).toStdString();
        auto& [count, faintestSeen] = faintest[kind];
        ++count;
        if (!faintestSeen || m.mark.contrast.ratio < faintestSeen->mark.contrast.ratio) faintestSeen = &m;
    }
    RecordProperty("marks", marks);
    std::string kindsRead;
    for (const auto& [kind, read] : faintest)
        kindsRead += "\n  " + kind + " | " + std::to_string(read.first) + " | " +
                     ContrastText(read.second->mark.contrast).toStdString() + " | " + read.second->window +
                     ": " + read.second->control;
    RecordProperty("faintest", kindsRead);
}

// The main window in the night scheme, a chart in it maximised: every pixel red, the menu bar's
// line, the toolbars' edges and grips, the ticked buttons' frames and the chart's picture at the
// left of the menu bar (drawn before the scheme changed) included; and its marks read as a dialog's
// do: the toolbars' grips and edge lines, the status bar's grip and the arrows of the search box
// and of the time unit's drop-down list among them.
TEST_F(DialogWalkTest, TheMainWindowIsRedInTheNightScheme) {
    StartupComplete = 1;
    ASSERT_TRUE(ChartReady());
    auto* chart = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
    chart->showMaximized();
    ASSERT_TRUE(Settle(chart->View()));
    QWidget* picture = Frame()->menuBar()->cornerWidget(Qt::TopLeftCorner);
    ASSERT_TRUE(picture && picture->isVisible()) << "no chart picture at the left of the menu bar";
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewColourRed));
    ASSERT_TRUE(Settle(chart->View()));
    Flush();
    const QStringList faults = NotRedInWindow(Frame());
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    const double readable = ContrastRatio(QColor::fromRgb(CCorvexApp::kDimmestReadableRed), Qt::black);
    std::vector<std::pair<QString, MarkRead>> read;
    const QStringList faint = FaintMarks(Frame(), readable, &read);
    EXPECT_TRUE(faint.isEmpty()) << faint.join("\n").toStdString();
    std::map<std::string, int> kinds;
    for (const auto& [control, mark] : read)
        ++kinds[mark.what.toStdString()];
    // (each of the eight toolbars' grip and the status bar's, enabled and greyed; the edge lines of
    // the toolbars along the top; the search box's and the time unit's arrows)
    EXPECT_EQ(kinds["grip"], 18);
    EXPECT_GE(kinds["toolbar edge"], 2);
    EXPECT_GE(kinds["arrow"], 4);
}

TEST_F(DialogWalkTest, EveryMenuReadsInTheNightScheme) {
    StartupComplete = 1;
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewColourRed));
    const double readable = ContrastRatio(QColor::fromRgb(CCorvexApp::kDimmestReadableRed), Qt::black);
    DialogWalk walk(readable);
    ASSERT_TRUE(ChartReady());
    walk.InspectMenus(Frame()->menuBar(), "chart");
    ASSERT_TRUE(WorldReady());
    walk.InspectMenus(Frame()->menuBar(), "world map");
    CloseCharts();
    walk.InspectMenus(Frame()->menuBar(), "no window");
    // Every menu was read, greyed items among them (the chart's telescope commands while no
    // telescope is connected, the window commands with no window).
    EXPECT_GT(walk.menuItemsRead.items, 200);
    EXPECT_GT(walk.menuItemsRead.greyed, 10);
    // and their ticks, dots and submenu arrows (the colour schemes, the toolbars, the levels)
    EXPECT_GT(walk.menuItemsRead.marks, 10);
    EXPECT_TRUE(walk.findings.empty())
        << walk.findings.size() << " menu items read wrongly:" << walk.FindingsText();
}

}  // namespace

#include "DialogWalkTest.moc"
