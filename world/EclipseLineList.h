// Eclipse-line lists: which curves of a solar eclipse are traced on the world map, and the
// .EclipseLine file that stores such a list.
//
// File layout (little-endian, no gaps):
//   offset 0  uint32  magic 0x40A2943C
//   offset 4  uint16  version, 1 (written; read and ignored)
//   offset 6  EclipseLineEntry x n, to the end of the file (4 bytes each: int16 type, int16 parameter)
// A file with another magic holds no entries; trailing bytes short of a whole entry are ignored.
#pragma once

#include "AtomicSave.h"
#include "FileLoad.h"

#include <cstdint>
#include <string>
#include <vector>

class CBinaryReader;
class CBinaryWriter;

// Line types and what their parameter means.
enum EclipseLineType : int16_t {
    kLineCentral = 0,         // central line
    kLineTotalLimits = 1,     // northern and southern limits of the total (annular) eclipse
    kLinePartialLimits = 2,   // northern and southern limits of the partial eclipse
    kLineHorizonMaximum = 3,  // maximum eclipse on the horizon
    kLineRisingSetting = 4,   // rising and setting curves
    kLineMagnitude = 5,       // line of equal magnitude; parameter = magnitude in percent, 0..99
    kLineOutlines = 6,        // outlines of the shadow; parameter = interval in minutes, 0..99
};

struct EclipseLineEntry {
    int16_t type = 0;
    int16_t parameter = 0;
};

inline bool operator==(const EclipseLineEntry& a, const EclipseLineEntry& b) {
    return a.type == b.type && a.parameter == b.parameter;
}

inline constexpr uint32_t kEclipseLineMagic = 0x40A2943C;
inline constexpr uint16_t kEclipseLineVersion = 1;

// The list a world map starts from when "data\default.EclipseLine" is missing or foreign: central
// line, limits of total and of partial eclipse, maximum on the horizon, rising/setting curves and
// the lines of magnitude 75, 50 and 25 percent.
std::vector<EclipseLineEntry> DefaultEclipseLines();

// Writes the magic, the version and the entries in list order.
void WriteEclipseLines(CBinaryWriter& file, const std::vector<EclipseLineEntry>& lines);
// Appends the file's entries to lines. Returns false, appending nothing, when the magic is
// missing or foreign; a file of the header alone gives true and no entry.
bool ReadEclipseLines(CBinaryReader& file, std::vector<EclipseLineEntry>& lines);

// The same on a file by path. Reading: false when the file cannot be read or its magic is
// foreign (lines then unchanged); load, when given, says how the read went (a foreign file is
// read, but holds no list); a list that went to a new file beside its own earlier in the run is
// read from there (ReadUserList), and load names the file read. Writing: atomic; false (with the
// reason) when it failed.
bool ReadEclipseLineFile(const std::string& path, std::vector<EclipseLineEntry>& lines,
                         FileLoad* load = nullptr);
bool WriteEclipseLineFile(const std::string& path, const std::vector<EclipseLineEntry>& lines,
                          std::string* error = nullptr);
// The same; error says why a save failed, and after a save whether the system could not confirm it
// (AtomicSave.h).
bool WriteEclipseLineFile(const std::string& path, const std::vector<EclipseLineEntry>& lines,
                          FileSaveError* error);

// An entry as one item value of a list control: the type for types 0 to 4, 100 + percent for
// type 5, 200 + minutes for type 6; and back.
int EclipseLineItemValue(const EclipseLineEntry& entry);
EclipseLineEntry EclipseLineFromItemValue(int value);
// The text of the entry in the list of selected lines ("Central line", "Magnitude 50%",
// "Outline curves every 60 min"); empty for an unknown type.
std::string EclipseLineText(const EclipseLineEntry& entry);

// Whether a name typed for a stored list can be the list's file "<name>.EclipseLine" directly in
// the user data folder: not empty, not "." or "..", and without '/' (or a NUL).
bool IsEclipseLineListName(const std::string& name);
// Whether an entry is one the eclipse-line dialog can show and give back: types 0 to 4 (their
// parameter is not kept), and types 5 and 6 with a parameter of 0 to 99.
bool IsEclipseLineEntryValid(const EclipseLineEntry& entry);
