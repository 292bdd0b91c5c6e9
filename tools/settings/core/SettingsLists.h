// The settings the two settings tools know by name: what Prefcarry copies from an older version
// into version 10, and what Cleanslate deletes to put a version back to its defaults.
//
// The lists name four sections the way the older versions named them ("Planet", "Comet",
// "Asteroid", "Constellation"); Corvex32 reads them as "Planets", "Comets", "Asteroids" and
// "Constellations", and keeps its whole toolbar layout in "ControlBar" where the older versions
// had "ControlBar-Bar0".."ControlBar-Bar11" and "ControlBar-Summary". ProgramSectionName gives the
// name the program reads.
//
// Some values too are read by Corvex32 under names of its own: the track settings ("Track":
// "TrackInterval" is read as "Interval", "TrackPoints" as "Points", "TrackLabelInt" as
// "MarkInterval", "TrackLabelDate", "TrackLabelMag" and "TrackLabelDir" as "LabelDate", "LabelMag"
// and "LabelDir") and the chart's real-time switch ("AreaMap" "RealTime", which the chart clock
// keeps as its mode "TimeMode"); ProgramValueName gives the name the program reads. The older
// versions' track records held one interval, the positions between labelled marks, and labelled
// every mark: the program reads old tracks' records the same way (that interval as the mark
// interval, a label on every mark), so "TrackLabelInt" is the mark interval.
//
// "GridType" is listed but not copied: nothing in Corvex32 reads it, and no grid has such
// settings. Its names are those of the observer's place, weather and clock, the asteroid
// catalogue and the star layer, which the program reads from "Observer", "Asteroids" and "Stars";
// the copy takes the observer's and the star layer's from those sections.
#pragma once

#include <string>
#include <vector>

struct SettingsCopyValue {
    const char* name;  // as the older versions name it
    bool text;         // copied as text; otherwise as a number
    // The name Corvex32 reads, where it differs from the older versions' name.
    const char* programName = nullptr;
    // An on/off switch of the older versions that Corvex32 keeps as a mode: 0 is copied as 0,
    // any other number as 1 ("RealTime" becomes the chart clock's mode, 0 fixed, 1 real time).
    bool onOff = false;
};

struct SettingsCopySection {
    std::string name;  // as the older versions name it
    std::vector<SettingsCopyValue> values;
    bool copied = true;  // false: listed, but read by nothing in Corvex32, so left alone
};

// The 37 sections listed for the copy, in copy order, with their values in copy order (329
// copies, 14 of them texts; "AreaMap" lists "PrintScale" twice); "GridType" is not copied.
const std::vector<SettingsCopySection>& SettingsCopyList();

// The 74 sections deleted by a reset, as the older versions name them.
const std::vector<std::string>& SettingsResetSections();
// The sections Corvex32 keeps under names of its own: deleted by a reset as well.
const std::vector<std::string>& ProgramOnlyResetSections();
// The 21 values of "Preferences" deleted by a reset; the section's other values (the data paths
// among them) stay.
const std::vector<std::string>& SettingsResetPreferences();

// The section name Corvex32 reads for a listed section.
std::string ProgramSectionName(const std::string& listedName);
// The value name Corvex32 reads for a listed value.
std::string ProgramValueName(const SettingsCopyValue& value);

// The settings of version N: the application name of its profile ("Corvex Pro vN").
std::string VersionProfileName(int version);
// Whether the settings file at path is there: 0 when it is, else the system's error number
// (ENOENT when it is missing, EACCES when its folder may not be opened).
int SettingsFileLookup(const std::string& path);
// What the tools say when the settings file of a version they are to read or change is missing.
std::string MissingSettingsMessage(const std::string& path);
// What they say when it cannot be looked for (error: SettingsFileLookup's), with the system's
// reason, closed by nothingDone ("Nothing has been reset.").
std::string UnreachableSettingsMessage(const std::string& path, int error, const std::string& nothingDone);
