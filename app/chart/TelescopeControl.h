// Telescope control from the chart: the main frame's telescope commands. The chart view's part (cross-hair,
// auto-track, connection, site, slews) is in TelescopeControl.cpp with the rest, as members of CMapView.
#pragma once

#include <functional>

class CCmdUI;
class CCommandTarget;
class CTelescope;

// The frame's telescope commands: the settings dialog, the clock and synchronisation on the slew
// target. `menuText` adds the shortcut key to a menu item's text.
void RegisterFrameTelescopeCommands(CCommandTarget& frame, CTelescope& telescope,
                                    const std::function<void(CCmdUI&)>& menuText);
