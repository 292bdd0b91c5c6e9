// The chart's object menu: what a right click on the chart offers for the objects under the
// cursor. The view gathers what its layers' hit tests found (ObjectMenuHits) and the settings that
// shape the menu (ObjectMenuSettings); BuildObjectMenu turns them into the menu's items, in order,
// each a command id and its text. Nothing here knows a window, so every group and condition can be
// checked on its own.
//
// The menu: Centre first; then one group per kind of object hit, in the order stars, the Sun,
// Moon and planets, comets, asteroids, a track label, deep-sky and user-catalogue objects,
// target-list entries, quick-catalogue entries, a satellite pass point; last, Slew Telescope when
// the telescope can slew and no group offered a slew of its own.
//
// Names and texts are Windows-1252 bytes, never cut: a long name gives a long item.
#pragma once

#include <string>
#include <vector>

// One kind of object under the cursor: whether one was hit, its name (the first hit's, for the
// kinds that list several), and whether a picture file of it exists (looked up by the view the
// way each kind looks its pictures up).
struct MenuObject {
    bool Hit = false;
    std::string Name;
    bool PictureFound = false;
};

struct ObjectMenuHits {
    MenuObject Star;
    MenuObject Body;     // the Sun, the Moon or a planet; BodyIndex says which
    int BodyIndex = -1;  // 0 Moon .. 9 Pluto
    MenuObject Comet;
    MenuObject Asteroid;  // Name: the asteroid's label (number and name)
    MenuObject DeepSky;   // deep-sky or user-catalogue object
    MenuObject TargetList;
    MenuObject QuickCatalog;
    // A label of an object track: its time (local Julian date; negative when none) and text.
    double TrackLabelTime = -1.0;
    std::string TrackLabelText;
    // A point of a satellite pass: its time (UT Julian date; negative when none) and satellite.
    double PassTime = -1.0;
    std::string PassSatellite;
    // A background sky image can be offered for the clicked point.
    bool ImageAvailable = false;
};

// The application's menu settings ("Preferences", "Download" and "BkImage" keys) and the state of
// the chart and the program that the items depend on.
struct ObjectMenuSettings {
    int MenuPicture = 1;
    int MenuTargetList = 0;
    int MenuLog = 0;
    int MenuQuery = 0;
    int DownloadPicture = 0;  // stars, deep sky, target-list and quick-catalogue pictures are fetched
    int BkImageLevel = 6;     // view level (0-based) from which background images are offered; -1 never
    int ViewLevel = 0;        // the chart's current view level, 0..9
    bool LogLoaded = false;   // the observing log is loaded
    bool CanSlew = false;     // the telescope is connected and can slew
};

struct ObjectMenuItem {
    int Id = 0;
    std::string Text;
};

std::vector<ObjectMenuItem> BuildObjectMenu(const ObjectMenuHits& hits, const ObjectMenuSettings& settings);

// The names in their order with exact duplicates left out (the first of each kept): an object
// known under several names is queried once per distinct name.
std::vector<std::string> DistinctNames(const std::vector<std::string>& names);

// The next magnitude limit (x 100) of a command that raises (+50) or lowers (-50) one by half a
// magnitude: the step stops at -2.00 and 20.00, and a limit already beyond the end it moves
// towards stays where it is.
inline constexpr int kCommandMagLimitBright = -200;
inline constexpr int kCommandMagLimitFaint = 2000;
int StepCommandMagLimit(int limit, int delta);

// The information windows of the star and deep-sky hits step through the hit list. After the
// window of hit `index` (of `count`) closed with OK and `result`: the hit to show next, or -1 to
// stop. -1 is the previous hit, 1 the next, 0 stops, and so does 2 from the star window; any other
// result shows the same hit again. Stepping off either end stops.
int NextInfoHit(int index, int count, int result, bool starWindow);
