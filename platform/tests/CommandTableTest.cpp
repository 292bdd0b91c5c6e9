#include "CommandTable.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QTest>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
constexpr int kZoomIn = 32775;
constexpr int kZoomOut = 32776;
constexpr int kLevelFirst = 10052, kLevelLast = 10061;
}  // namespace

class CommandRouting : public ::testing::Test {
protected:
    void SetUp() override {
        table.SetRoute([this] { return std::vector<CCommandTarget*>{activeView, &frame, &app}; });
    }
    CCommandTarget view, frame, app;
    CCommandTarget* activeView = &view;
    CCommandTable table;
};

TEST_F(CommandRouting, FirstTargetOnTheRouteHandlesIt) {
    std::vector<std::string> calls;
    view.OnCommand(kZoomIn, [&](int) { calls.push_back("view"); });
    app.OnCommand(kZoomIn, [&](int) { calls.push_back("app"); });
    app.OnCommand(kZoomOut, [&](int) { calls.push_back("app-out"); });
    EXPECT_TRUE(table.Dispatch(kZoomIn));
    EXPECT_TRUE(table.Dispatch(kZoomOut));
    activeView = nullptr;  // no chart open: the application's handler takes it
    EXPECT_TRUE(table.Dispatch(kZoomIn));
    EXPECT_EQ(calls, (std::vector<std::string>{"view", "app-out", "app"}));
}

TEST_F(CommandRouting, RangesAndCommandsWithoutHandlers) {
    int level = -1;
    view.OnCommandRange(kLevelFirst, kLevelLast, [&](int id) { level = id - kLevelFirst; });
    EXPECT_TRUE(table.Dispatch(10055));
    EXPECT_EQ(level, 3);
    // Nobody handles it: disabled, and dispatch refuses it.
    EXPECT_FALSE(table.Update(57600));
    EXPECT_FALSE(table.Dispatch(57600));
}

TEST_F(CommandRouting, DisabledCommandRunsFromNoTrigger) {
    int runs = 0;
    bool allowed = false;
    view.OnCommand(kZoomIn, [&](int) { ++runs; });
    view.OnUpdate(kZoomIn, [&](CCmdUI& ui) { ui.Enable(allowed); });

    QWidget window;
    QMenu menu("View", &window);
    QAction* action = table.Action(kZoomIn, "Zoom &In");
    menu.addAction(action);
    table.WatchMenu(&menu);
    QToolBar bar(&window);
    bar.addAction(action);
    action->setShortcut(QKeySequence(Qt::Key_F2));
    window.addAction(action);
    window.show();

    // The menu is about to show: the update disables the item.
    emit menu.aboutToShow();
    EXPECT_FALSE(action->isEnabled());
    // The toolbar button and the shortcut cannot run it; nor can a direct dispatch that bypasses
    // the widgets (a shortcut table lookup, a popup).
    action->trigger();
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_FALSE(table.Dispatch(kZoomIn));
    // Even an action left enabled by mistake is refused at dispatch time.
    action->setEnabled(true);
    action->trigger();
    EXPECT_EQ(runs, 0);

    allowed = true;
    table.UpdateAll();
    EXPECT_TRUE(action->isEnabled());
    action->trigger();
    EXPECT_TRUE(table.Dispatch(kZoomIn));
    EXPECT_EQ(runs, 2);
}

TEST_F(CommandRouting, UpdateSetsCheckAndMenuText) {
    app.OnCommand(kZoomOut, [](int) {});
    app.OnUpdate(kZoomOut, [](CCmdUI& ui) {
        ui.SetCheck(1);
        if (ui.FromMenu()) ui.SetText(ui.Text().section('\t', 0, 0) + "\tF3");
    });
    QAction* action = table.Action(kZoomOut, "Zoom &Out\told");
    QMenu menu;
    menu.addAction(action);
    table.UpdateMenu(&menu);
    EXPECT_TRUE(action->isChecked());
    EXPECT_EQ(action->text(), "Zoom &Out\tF3");
}
