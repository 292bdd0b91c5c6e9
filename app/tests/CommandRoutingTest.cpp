// The program's command table in the real main frame: the route from the chart to the
// application, update handlers that disable a command for every trigger, and the keyboard
// shortcuts of the frame.
#include "AppFixture.h"
#include "CommandIds.h"
#include "ContextHelp.h"
#include "HelpWindow.h"
#include "MapChildFrame.h"
#include "MapView.h"
#include "SearchBoxInput.h"
#include "SearchToolBar.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <set>

namespace {

class RoutingTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWithChart(view));
    }
    QAction* Action(int id) { return app->Commands().Action(id); }
    // A key typed into a widget, then the posted command is let run.
    void Type(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QApplication::setActiveWindow(widget->window());
        widget->setFocus();
        QTest::keyClick(widget, key, modifiers);
        Flush();
    }

    CMapView* view = nullptr;
};

TEST_F(RoutingTest, TheFirstTargetOnTheRouteHandlesACommand) {
    std::vector<std::string> calls;
    // The application opens files; a chart that handles the command itself comes first.
    view->OnCommand(cmd::MFileNew, [&](int) { calls.push_back("view"); });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFileNew));
    view->OnCommand(cmd::MFileNew, {});
    EXPECT_EQ(calls, (std::vector<std::string>{"view"}));
    // Without a chart the frame and the application remain: File > New opens a chart.
    Frame()->MdiArea()->closeAllSubWindows();
    Flush();
    ASSERT_EQ(ChildCount(), 0);
    EXPECT_EQ(Frame()->CurrentMenuKind(), MenuKind::Frame);
    // Chart commands with no handler anywhere on the route are disabled.
    EXPECT_FALSE(app->Commands().Update(cmd::TZoomIn));
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFileNew));
    EXPECT_EQ(ChildCount(), 1);
    EXPECT_TRUE(app->Commands().Update(cmd::TZoomIn)) << "the chart handles it";
}

TEST_F(RoutingTest, ADisabledCommandRunsFromNoTrigger) {
    // File > Print: a menu item, a button of the Misc toolbar and Ctrl+P.
    int runs = 0;
    bool allowed = false;
    view->OnCommand(cmd::MFilePrint, [&](int) { ++runs; });
    view->OnUpdate(cmd::MFilePrint, [&](CCmdUI& ui) {
        ui.Enable(allowed);
        Frame()->Shortcuts.UpdateMenuText(ui);
    });
    QAction* print = Action(cmd::MFilePrint);
    QMenu* file = Frame()->Menu(MenuKind::Chart, "File");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->actions().contains(print));
    QToolButton* button = ToolButton(ctl::SearchBar, cmd::MFilePrint);
    ASSERT_NE(button, nullptr);

    // The menu is about to show: the update handler disables the item.
    emit file->aboutToShow();
    EXPECT_FALSE(print->isEnabled());
    print->trigger();
    QTest::mouseClick(button, Qt::LeftButton);
    Type(view, Qt::Key_P, Qt::ControlModifier);
    // A trigger that slips past the widgets (an action enabled by mistake) is refused all the same.
    print->setEnabled(true);
    print->trigger();
    EXPECT_EQ(runs, 0);

    // Enabled again (the frame's tick runs the update handlers): every trigger runs it once.
    allowed = true;
    Frame()->OnTimer(CMainFrame::kFrameTimer);
    EXPECT_TRUE(print->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    emit file->aboutToShow();
    print->trigger();
    QTest::mouseClick(button, Qt::LeftButton);
    Type(view, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(runs, 3);
    // The menu shows the key bound to it.
    EXPECT_TRUE(print->text().endsWith("\tCtrl+P")) << print->text().toStdString();
}

TEST_F(RoutingTest, ShortcutsComeFromTheTableAndOnlyFromTheChartWindows) {
    std::vector<int> ran;
    for (int id : {cmd::TZoomIn, cmd::GSnapToForward, cmd::GSnapToBack, cmd::GLevel03, cmd::MPlanningLog})
        view->OnCommand(id, [&ran](int id) { ran.push_back(id); });
    Type(view, Qt::Key_F2);
    Type(view, Qt::Key_Tab);
    Type(view, Qt::Key_Backtab, Qt::ShiftModifier);
    Type(view, Qt::Key_3, Qt::KeypadModifier);
    Type(view, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ran, (std::vector<int>{cmd::TZoomIn, cmd::GSnapToForward, cmd::GSnapToBack, cmd::GLevel03,
                                     cmd::MPlanningLog}));

    // Keys typed into the search box are the box's; modifier keys and Esc alone are nobody's.
    ran.clear();
    QLineEdit* edit = Frame()->SearchBar->Edit();
    ASSERT_NE(edit, nullptr);
    QWidget* box = ClickIntoSearchBox(*Frame());
    ASSERT_NE(box, nullptr);
    Type(box, Qt::Key_F2);
    Type(box, Qt::Key_3);
    for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Escape})
        Type(view, key);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(edit->text(), "3");

    // Nor do keys typed in another window of the program (a dialog, the picture window).
    QWidget other;
    other.show();
    Type(&other, Qt::Key_F2);
    EXPECT_TRUE(ran.empty());

    // F6 puts the keyboard focus into the search box (a frame command).
    EXPECT_TRUE(Frame()->TranslateShortcut(Qt::Key_F6, Qt::NoModifier, view));
    Flush();
}

TEST_F(RoutingTest, HelpCommandsReachTheApplication) {
    // From a chart, the help commands travel to the application, which opens the help
    // (HelpTest shows which page each one opens).
    for (int id : {cmd::MHelpIndex, cmd::MHelpKeyboard, cmd::MHelpUsing, cmd::MHelpDefault, cmd::MHelp}) {
        ASSERT_TRUE(app->Commands().Dispatch(id)) << id;
        ASSERT_NE(app->HelpWindow(), nullptr) << id;
        EXPECT_TRUE(app->HelpWindow()->isVisible()) << id;
        app->HelpWindow()->close();
    }
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MHelpContext));
    EXPECT_TRUE(app->ContextHelp()->InHelpMode());
    app->ContextHelp()->LeaveHelpMode();
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(RoutingTest, MenusAndToolbarsCoverTheCommands) {
    // Every toolbar of the table, docked as the frame places them, with its buttons.
    const struct {
        int id;
        Qt::ToolBarArea area;
        const char* caption;
    } bars[] = {
        {ctl::ModifyViewBar, Qt::TopToolBarArea, "Modify View"},
        {ctl::SearchBar, Qt::TopToolBarArea, "Misc"},
        {ctl::SetViewBar, Qt::LeftToolBarArea, "Set View"},
        {ctl::ObjectsBar, Qt::RightToolBarArea, "Objects"},
        {ctl::LinesBar, Qt::RightToolBarArea, "Lines"},
        {ctl::TimeBar, Qt::TopToolBarArea, "Time"},
        {ctl::AnnotationBar, Qt::TopToolBarArea, "Annotation"},
        {ctl::ScrollToolBar, Qt::LeftToolBarArea, "Scroll"},
    };
    for (auto b : bars) {
        QToolBar* bar = Frame()->ToolBar(b.id);
        ASSERT_NE(bar, nullptr) << b.caption;
        EXPECT_EQ(bar->windowTitle(), b.caption);
        EXPECT_EQ(Frame()->toolBarArea(bar), b.area) << b.caption;
    }
    // Every M command is in the chart's or the world map's menus; every T command on a toolbar.
    std::set<int> inMenus, onBars;
    for (MenuKind kind : {MenuKind::Chart, MenuKind::World})
        for (const MenuEntry& e : MenuLayout(kind))
            inMenus.insert(e.id);
    for (const ToolBarLayout& t : ToolBarLayouts())
        for (int id : t.buttons)
            onBars.insert(id);
    for (const CommandName& c : AssignableCommands()) {
        if (c.name[0] == 'M') {
            EXPECT_TRUE(inMenus.count(c.id)) << c.name;
        }
        if (c.name[0] == 'T') {
            EXPECT_TRUE(onBars.count(c.id)) << c.name;
        }
    }
}

}  // namespace
