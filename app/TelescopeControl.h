// Telescope control from the chart: the main frame's telescope commands and the ids of the object
// popup's slew commands. The chart view's part (cross-hair, auto-track, connection, site, slews) is
// in TelescopeControl.cpp with the rest, as members of CMapView.
#pragma once

#include <functional>

class CCmdUI;
class CCommandTarget;
class CTelescope;

namespace cmd {
// Slew items of the object popup: each sends the telescope to the object it names.
enum : int {
    PSlewStar = 10041,
    PSlewBody = 10042,
    PSlewDeepSky = 10043,
    PSlewComet = 10044,
    PSlewAsteroid = 10045,
    PSlewTargetList = 10032,
    PSlewQuickCatalog = 10021,
    PSlewPoint = 10015,  // the clicked point itself
};
}  // namespace cmd

// The frame's telescope commands: the settings dialog, the clock and synchronisation on the slew
// target. `menuText` adds the shortcut key to a menu item's text.
void RegisterFrameTelescopeCommands(CCommandTarget& frame, CTelescope& telescope,
                                    const std::function<void(CCmdUI&)>& menuText);
