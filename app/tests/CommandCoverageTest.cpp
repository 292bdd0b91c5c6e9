// Every command a window handles can be reached, and every item of its menu does something: for
// each kind of window (sky chart, world map), each command registered on its view or document is
// in its menu bar, on a toolbar, on a default key or in its context menu; and each item of its menu
// bar, each toolbar button and each default key has a handler somewhere on the command route with
// that window active.
#include "AppFixture.h"
#include "CommandIds.h"
#include "MapChildFrame.h"
#include "ObjectMenu.h"
#include "ProgramMenus.h"
#include "ShortcutTable.h"
#include "WorldChildFrame.h"
#include "WorldView.h"

#include <filesystem>
#include <set>
#include <string>

namespace {

enum class Window { Chart, WorldMap };

// Every command the chart's object menu can hold: all kinds hit and every option on (a planet,
// not the Moon, which has no orbit item), then nothing hit but the telescope, which gives the
// plain slew item.
std::set<int> ObjectMenuCommands() {
    ObjectMenuHits hits;
    for (MenuObject* o : {&hits.Star, &hits.Body, &hits.Comet, &hits.Asteroid, &hits.DeepSky,
                          &hits.TargetList, &hits.QuickCatalog})
        *o = {true, "X", true};
    hits.BodyIndex = 4;
    hits.TrackLabelTime = 2451545.0;
    hits.TrackLabelText = "X";
    hits.PassTime = 2451545.0;
    hits.PassSatellite = "X";
    hits.ImageAvailable = true;
    ObjectMenuSettings settings;
    settings.MenuPicture = settings.MenuTargetList = settings.MenuLog = settings.MenuQuery = 1;
    settings.BkImageLevel = 0;
    settings.LogLoaded = settings.CanSlew = true;
    std::set<int> ids;
    for (const ObjectMenuItem& item : BuildObjectMenu(hits, settings))
        ids.insert(item.Id);
    for (const ObjectMenuItem& item : BuildObjectMenu(ObjectMenuHits{}, settings))
        ids.insert(item.Id);
    return ids;
}

class CommandCoverage : public AppFixture, public ::testing::WithParamInterface<Window> {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        LinkShippedData();
        ASSERT_TRUE(Start());
        StartupComplete = 1;
        if (GetParam() == Window::WorldMap) {
            app->NewWorldMap(' ', 0.0);
            ASSERT_NE(qobject_cast<CWorldChildFrame*>(Frame()->ActiveChild()), nullptr);
        }
        child = Frame()->ActiveChild();
        ASSERT_NE(child, nullptr);
        ASSERT_EQ(child->DocumentName(), GetParam() == Window::Chart ? "Map" : "World Map");
    }

    MenuKind Kind() const { return GetParam() == Window::Chart ? MenuKind::Chart : MenuKind::World; }

    // The command ids of the window's menu bar, the recent-file list's entries among them.
    std::set<int> MenuCommands() const {
        std::set<int> ids;
        for (const MenuEntry& e : MenuLayout(Kind())) {
            if (e.id > 0) ids.insert(e.id);
            if (e.id == kMenuRecentFiles)
                for (int id = cmd::MFileMru1; id <= cmd::MFileMru4; ++id)
                    ids.insert(id);
        }
        return ids;
    }

    // What the user can reach in this kind of window.
    std::set<int> Reachable() const {
        std::set<int> ids = MenuCommands();
        for (const ToolBarLayout& bar : ToolBarLayouts())
            for (int id : bar.buttons)
                if (id > 0) ids.insert(id);
        for (const ShortcutEntry& key : DefaultShortcuts())
            ids.insert(key.command);
        const std::vector<int> popup =
            GetParam() == Window::Chart
                ? [] {
                      const std::set<int> items = ObjectMenuCommands();
                      return std::vector<int>(items.begin(), items.end());
                  }()
                : CWorldView::ContextMenuCommands();
        ids.insert(popup.begin(), popup.end());
        return ids;
    }

    CChildFrame* child = nullptr;
};

// Command ids are 16-bit.
constexpr int kLastCommandId = 0xFFFF;

TEST_P(CommandCoverage, EveryRegisteredCommandIsReachable) {
    const std::set<int> reachable = Reachable();
    std::vector<int> handled, unreachable;
    for (CCommandTarget* target : {child->ViewTarget(), child->DocumentTarget()}) {
        ASSERT_NE(target, nullptr);
        for (int id = 1; id <= kLastCommandId; ++id)
            if (target->FindHandler(id)) handled.push_back(id);
    }
    for (int id : handled)
        if (!reachable.count(id)) unreachable.push_back(id);
    EXPECT_GT(handled.size(), 20u);
    EXPECT_EQ(unreachable, std::vector<int>{}) << "commands with a handler but no menu item, button or key";
}

TEST_P(CommandCoverage, EveryMenuItemHasAHandlerOnItsRoute) {
    const std::vector<CCommandTarget*> route = app->CommandRoute();
    std::vector<int> unhandled;
    for (int id : MenuCommands()) {
        bool found = false;
        for (CCommandTarget* target : route)
            found = found || (target && target->FindHandler(id));
        if (!found) unhandled.push_back(id);
    }
    EXPECT_EQ(unhandled, std::vector<int>{}) << "menu items that are always grey";
}

// A button or key is grey when nothing on the route handles its command. In a chart every one of
// them works; a world map leaves only the chart's own commands (those a chart's view or document
// handles) grey, as it does their menu items.
TEST_P(CommandCoverage, EveryButtonAndKeyHasAHandlerOnItsRoute) {
    const std::vector<CCommandTarget*> route = app->CommandRoute();
    auto handled = [](const std::vector<CCommandTarget*>& targets, int id) {
        for (CCommandTarget* target : targets)
            if (target && target->FindHandler(id)) return true;
        return false;
    };
    std::vector<CCommandTarget*> chartTargets;
    if (GetParam() == Window::WorldMap) {
        for (QMdiSubWindow* window : Frame()->MdiArea()->subWindowList())
            if (auto* chart = qobject_cast<CMapChildFrame*>(window)) {
                chartTargets = {chart->ViewTarget(), chart->DocumentTarget()};
                break;
            }
        ASSERT_FALSE(chartTargets.empty()) << "the chart the program opened first";
    }
    auto works = [&](int id) { return handled(route, id) || handled(chartTargets, id); };

    std::vector<int> greyButtons;
    size_t buttons = 0;
    for (const ToolBarLayout& bar : ToolBarLayouts())
        for (int id : bar.buttons)
            if (id > 0) {
                ++buttons;
                if (!works(id)) greyButtons.push_back(id);
            }
    EXPECT_GT(buttons, 40u);
    EXPECT_EQ(greyButtons, std::vector<int>{}) << "toolbar buttons that are always grey";

    // Each default key is the frame's first entry for its key, so it reaches its own command.
    std::vector<int> deadKeys;
    const std::vector<ShortcutEntry> keys = DefaultShortcuts();
    EXPECT_GT(keys.size(), 60u);
    for (const ShortcutEntry& key : keys) {
        int command = 0;
        const bool bound = Frame()->Shortcuts.Lookup(key.key, key.ctrl, key.alt, key.shift, command);
        if (!bound || command != key.command || !works(key.command)) deadKeys.push_back(key.command);
    }
    EXPECT_EQ(deadKeys, std::vector<int>{}) << "default keys that do nothing";
}

INSTANTIATE_TEST_SUITE_P(BothKinds, CommandCoverage, ::testing::Values(Window::Chart, Window::WorldMap),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             return info.param == Window::Chart ? "Chart" : "WorldMap";
                         });

}  // namespace
