// The settings the two settings tools know by name: what Prefcarry copies from an older version
// into version 10, and what Cleanslate deletes to put a version back to its defaults.
//
// The lists name four sections the way the older versions named them ("Planet", "Comet",
// "Asteroid", "Constellation"); Corvex32 reads them as "Planets", "Comets", "Asteroids" and
// "Constellations", and keeps its whole toolbar layout in "ControlBar" where the older versions
// had "ControlBar-Bar0".."ControlBar-Bar11" and "ControlBar-Summary". ProgramSectionName gives the
// name the program reads.
#pragma once

#include <string>
#include <vector>

struct SettingsCopyValue {
    const char* name;
    bool text;  // copied as text; otherwise as a number
};

struct SettingsCopySection {
    std::string name;  // as the older versions name it
    std::vector<SettingsCopyValue> values;
};

// The 37 sections copied, in copy order, with their values in copy order (329 copies, 14 of them
// texts; "AreaMap" lists "PrintScale" twice).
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

// The settings of version N: the application name of its profile ("Corvex Pro vN").
std::string VersionProfileName(int version);
// What the tools say when the settings file of a version they are to read or change is missing.
std::string MissingSettingsMessage(const std::string& path);
