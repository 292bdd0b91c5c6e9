// The user's instrument lists and the numbers the instrument dialogs compute from them.
//
// Telescopes and eyepieces ("Data\scope.dat", "Data\eyepiece.dat") are text files, one entry a
// line: the name in columns 1-31 (trailing blanks removed), the two values from column 33, read
// as two numbers separated by blanks. Lines beginning with ';' are comments; a line too short to
// reach its values, whose name is empty or whose values are not two numbers is skipped. The
// program ships starter lists in the data folder, which is read-only: the user's edited lists are
// saved in the per-user data folder under the same names and read before the shipped ones.
//
// Finders and camera frames ("Finder.dat", "Frame.dat" in the per-user data folder) are binary,
// little-endian, field by field: an int32 version, then records to the end of the file (a
// trailing part of a record is ignored). Names are char[32], NUL-terminated, at most 31 bytes.
//
//   FinderRecord, 40 bytes (version 1 or less):
//     0 name char[32] | 32 circles int16 (1..3) | 34, 36, 38 diameters int16, arcminutes, largest
//     first.
//   FrameRecord, 102 bytes (version 2 or less, above 1):
//     0 name char[32] | 32 width | 36 height | 40 guide width | 44 guide height | 48 guide
//     separation (int32, arcseconds) | 52 sensor width | 60 sensor height | 68 guide sensor width |
//     76 guide sensor height | 84 guide sensor separation | 92 focal length (f64, millimetres;
//     unaligned) | 100 rotation circles | 101 guide frame used (bytes, 1 = yes).
//   Frame record of version 1 or less, 92 bytes: the name, the five angles as uint16, the six
//     doubles (from offset 42), the two bytes; widened to the record above when read.
//
// Every read of a list gives one answer (FileLoad.h): read, no file, could not be read (with the
// system's reason) or, for the binary lists, written by a newer version (or damaged). A list whose
// file was not read is empty because of that; a file that could not be read is never written over,
// and one a newer version wrote is kept as it is beside it before a save replaces it. A list that went
// to a new file earlier in the run (its own could not be read, or refused a save) is read from that
// file for the rest of the run. Files are saved whole through a temporary file renamed over them,
// after what another copy of the program saved since the list was read is merged in (below).
#pragma once

#include "AtomicSave.h"
#include "FileLoad.h"
#include "InstrumentFields.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One line of the telescope or eyepiece list. Eyepiece: focal length (mm) and apparent field
// (degrees). Telescope: aperture (mm) and focal ratio; its focal length is their product.
struct OpticsEntry {
    std::string Name;  // at most 31 characters (Windows-1252)
    double Value1 = 0, Value2 = 0;
};

enum class OpticsKind { Eyepiece, Telescope };

// The relative name of a list ("Data\eyepiece.dat", "Data\scope.dat").
const char* OpticsFileName(OpticsKind kind);
// Parses a list file's text; the writer's text reads back as the same entries.
std::vector<OpticsEntry> ParseOpticsList(const std::string& text);
// One line per entry: the name padded with blanks to column 33, then the values ("%.1f %.0f" for
// eyepieces, "%.0f %.1f" for telescopes), in the C locale.
std::string FormatOpticsList(const std::vector<OpticsEntry>& entries, OpticsKind kind);
// The user's copy of a list, in the per-user data folder: the file every save writes.
std::string OpticsUserCopyPath(OpticsKind kind);
// Reads the list into entries (emptied unless a file was read): the user's copy (from the new file
// that holds it this run, when it went to one), else, when the user has none, the shipped one. The
// answer names the file read or looked for: the user's copy or the file that holds it this run
// (read, or could not be read), the shipped list (read, or could not be read) or, with neither
// there, the user's copy (missing). A user's copy that could not be read is not replaced by the
// shipped list: the list is empty, and the copy is never written over.
FileLoad ReadOpticsList(OpticsKind kind, std::vector<OpticsEntry>& entries);
// Saves the list as the user's copy, at its own name (the dialogs save through SaveUserList
// instead); false when it could not be written (path names the file).
// error, when given, says why, and after a save whether the system could not confirm it
// (AtomicSave.h).
bool SaveOpticsList(OpticsKind kind, const std::vector<OpticsEntry>& entries, std::string& path,
                    FileSaveError* error = nullptr);

// What the bytes of a binary list file hold.
enum class ListFileState {
    Missing,  // too short to hold a version: no list
    Read,     // a list (records that cannot be whole or valid are left out)
    Newer,    // a version this program does not know: an empty list
};

constexpr int32_t kFinderFileVersion = 1;
constexpr int32_t kFrameFileVersion = 2;
constexpr size_t kFinderRecordSize = 40;
constexpr size_t kFrameRecordSize = 102;
constexpr size_t kFrameRecordSizeV1 = 92;

// From bytes; a finder with a circle count outside 1..3 or a first diameter that is not positive is
// dropped (the dialog never writes one).
ListFileState ParseFinderFile(std::span<const uint8_t> bytes, std::vector<FinderRecord>& records);
std::vector<uint8_t> FormatFinderFile(const std::vector<FinderRecord>& records);
ListFileState ParseFrameFile(std::span<const uint8_t> bytes, std::vector<FrameRecord>& records);
std::vector<uint8_t> FormatFrameFile(const std::vector<FrameRecord>& records);

// "Finder.dat" and "Frame.dat" in the per-user data folder.
std::string FinderFilePath();
std::string FrameFilePath();
// Read, missing, could not be read, or Newer (a version this program does not know, or damage
// that reads as one); records are empty unless the file was read. The list is read from the file
// that holds it this run (ListFileOfRun), which the answer names.
FileLoad ReadFinderList(std::vector<FinderRecord>& records);
FileLoad ReadFrameList(std::vector<FrameRecord>& records);
// Write the list's own file (the dialogs save through SaveUserList instead). False when the file
// could not be written; the old file is then as it was (error, when given, says why, and after a
// save whether the system could not confirm it).
bool SaveFinderList(const std::vector<FinderRecord>& records, FileSaveError* error = nullptr);
bool SaveFrameList(const std::vector<FrameRecord>& records, FileSaveError* error = nullptr);

// ---- A list saved while another copy of the program may have saved it too ----
//
// Two copies of the program may run on one profile, each with a list's dialog open. A list is saved
// through SaveUserList (FileLoad.h) with a writer and a merge of its own: the writer writes the
// list as it is when the save writes it; the merge takes in what another copy saved since this copy
// read the list (its additions stay, its deletions go, this copy's changes on top: ListMerge.h),
// entries told apart by the bytes the file holds of each. A file that does not read as the list is
// not merged: the save keeps it beside. Both hold the list by reference, for one save.
ListWriter OpticsListWriter(OpticsKind kind, const std::vector<OpticsEntry>& entries);
// A list read from the shipped one (the user had none) is merged against the shipped one, as the
// save passes the bytes its load read: the other copy's list of its own began from it too.
ListMerge OpticsListMerge(OpticsKind kind, std::vector<OpticsEntry>& entries);
ListWriter FinderListWriter(const std::vector<FinderRecord>& records);
ListMerge FinderListMerge(std::vector<FinderRecord>& records);
ListWriter FrameListWriter(const std::vector<FrameRecord>& records);
ListMerge FrameListMerge(std::vector<FrameRecord>& records);

// ---- The eyepiece dialog's numbers ----

// The Barlow power typed in the dialog: a value below 0.1 or above 99 (or none) counts as 1.
double BarlowPower(double typed);
// The magnification and true field (degrees) of a telescope of focal length ft with an eyepiece
// of focal length fe and apparent field ae (degrees) behind a Barlow of power b; false (field -1)
// unless both focal lengths are positive.
bool ComputeTrueField(double ft, double fe, double ae, double barlow, double& magnification,
                      double& trueFieldDeg);
// The shown values: the magnification rounded to a whole number, the field in whole arcminutes.
int RoundedMagnification(double magnification);
int TrueFieldMinutes(double trueFieldDeg);

// ---- The frame calculator ----

// The angle a length (mm) subtends at a focal length (mm), in whole arcseconds:
// 2 atan(size / 2 / focal), rounded to the nearest.
int FrameAngleArcsec(double sizeMm, double focalMm);
// Whole arcseconds split into degrees, minutes and seconds, and joined again.
void SplitArcsec(int32_t arcsec, int& degrees, int& minutes, int& seconds);
int32_t JoinArcsec(int degrees, int minutes, int seconds);
