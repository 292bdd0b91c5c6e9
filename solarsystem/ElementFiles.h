// The element files of the asteroid and comet catalogues: reading with the chart's selection,
// writing in the catalogues' own layouts, and the shipped default catalogues.
//
// Files:
// - asteroid.cat (the program's own asteroid catalogue): text lines; ';' begins a comment. Column
//   0 the selection flag ('A' selected), columns 1-6 the number, 8-38 the name, from column 40
//   epoch year, month, day, M, a, e, omega, Omega, i, H, G separated by white space.
// - astorb.dat (Lowell Observatory's layout): fixed-length records of 267 bytes (LF) or 268 (CR LF),
//   told apart by the end of the first record; fields at fixed offsets (AstorbLayout below).
// - mpcorb.dat (the Minor Planet Center's export layout): lines after the first one that begins
//   with "----"; fields in fixed columns, the epoch in the MPC's packed form.
// - comet.cat: text lines; ';' begins a comment. Columns 0-30 the name; from column 45 the flag
//   character, then perihelion year, month, day, q, e, omega, Omega, i, H, K.
// Lines are read up to 255 characters. Every element file is read whole in one call and only the
// selected records are kept: astorb.dat and mpcorb.dat, large and read-only, are mapped; the two
// catalogues the user edits are read (ReadUserList), so that a read that fails is told from a file
// that is not there and its reason is kept, and a catalogue whose changes went to a new file beside
// it earlier in the run is read from there, by the chart as by the dialogs (FileLoad.h).
//
// Records that give no orbit are skipped when read: a field that cannot be read as a number, a
// value that is not finite, e >= 1 or a <= 0 for an asteroid, q <= 0 or e < 0 for a comet. No
// record is kept with fields left unread.
#pragma once

#include "AtomicSave.h"
#include "FileLoad.h"
#include "SmallBodyElements.h"

#include <string>
#include <string_view>
#include <vector>

// Which asteroids a reader keeps (the catalogue's SelectionMethod and its parameters).
struct AsteroidSelection {
    int method = 1;         // 0 flagged (astorb, mpcorb: all), 1 up to the first number >= limit, 2 a range
    int numberLimit = 100;  // method 1
    double aLow = 0, aHigh = 99;  // method 2, AU, inclusive
};

// Which comets comet.cat's reader keeps.
struct CometSelection {
    int method = 1;      // 0 flagged, 1 within `interval` days of perihelion
    int interval = 180;  // days
    double jdTT = 0;     // the time the interval is counted from (TT)
};

// What a reader met in a file.
struct ElementFileSummary {
    FileLoad load;     // how the file was found: read, not there, or could not be read and why
    int records = 0;   // records that could be read (selected or not)
    int comments = 0;  // ';' lines
    int blank = 0;     // empty lines
    int foreign = 0;   // lines that are neither: unreadable records or anything else
};

// ---- asteroid.cat ----

// One line of the own catalogue; false for a comment, a short line or fields that do not give an
// orbit.
bool ParseAsteroidCatalogLine(std::string_view line, AsteroidElements& record);
// The line the catalogue page writes for a record, with its "\n".
std::string FormatAsteroidCatalogLine(const AsteroidElements& record);
// Reads the records of the file that pass the selection (every record when selection is null)
// into records (emptied first). False when the file was not read (records empty): summary's load
// says whether there was none or why it could not be read.
bool ReadAsteroidCatalog(const std::string& path, const AsteroidSelection* selection,
                         std::vector<AsteroidElements>& records, ElementFileSummary* summary = nullptr);
// Every record of the catalogue's bytes (a file as read) into records (emptied first), as
// ReadAsteroidCatalog takes them without a selection; summary counts the lines of each kind (its
// load is left as it is).
void ParseAsteroidCatalog(const std::vector<uint8_t>& bytes, std::vector<AsteroidElements>& records,
                          ElementFileSummary& summary);
// Writes every record in the writer layout, atomically; false with a reason when it failed (the
// file is then as it was). error says too, after a save, whether the system could not confirm it
// (AtomicSave.h).
bool WriteAsteroidCatalog(const std::string& path, const std::vector<AsteroidElements>& records,
                          FileSaveError* error = nullptr);

// ---- astorb.dat and mpcorb.dat ----

// Field offsets and lengths of an astorb.dat record (0-based bytes).
namespace AstorbLayout {
inline constexpr int kNumber = 0, kNumberLength = 5;
inline constexpr int kName = 6, kNameLength = 18;
inline constexpr int kH = 41, kHLength = 5;
inline constexpr int kG = 47, kGLength = 5;
inline constexpr int kYear = 105, kYearLength = 4;
inline constexpr int kMonth = 109, kMonthLength = 2;
inline constexpr int kDay = 111, kDayLength = 2;
inline constexpr int kM = 114, kMLength = 10;
inline constexpr int kOmega = 125, kOmegaLength = 10;
inline constexpr int kNode = 136, kNodeLength = 10;
inline constexpr int kI = 147, kILength = 9;
inline constexpr int kE = 157, kELength = 10;
inline constexpr int kA = 168, kALength = 12;
inline constexpr int kShortestRecord = 265;
}  // namespace AstorbLayout

bool ReadAstorb(const std::string& path, const AsteroidSelection& selection,
                std::vector<AsteroidElements>& records);
bool ReadMpcorb(const std::string& path, const AsteroidSelection& selection,
                std::vector<AsteroidElements>& records);
// One record line of mpcorb.dat (after the header); false when it gives no orbit.
bool ParseMpcorbLine(std::string_view line, AsteroidElements& record);
// The MPC's packed date (century letter, two year digits, month and day characters): "K07A1" is
// 2007 October 1. False for anything else.
bool UnpackMpcDate(std::string_view packed, int& year, int& month, int& day);

// ---- comet.cat ----

bool ParseCometCatalogLine(std::string_view line, CometElements& record);
std::string FormatCometCatalogLine(const CometElements& record);
bool ReadCometCatalog(const std::string& path, const CometSelection* selection,
                      std::vector<CometElements>& records, ElementFileSummary* summary = nullptr);
void ParseCometCatalog(const std::vector<uint8_t>& bytes, std::vector<CometElements>& records,
                       ElementFileSummary& summary);
bool WriteCometCatalog(const std::string& path, const std::vector<CometElements>& records,
                       FileSaveError* error = nullptr);

// ---- The default catalogues ----

// The per-user file of that name ("asteroid.cat", "comet.cat"). When the user has none yet, the
// file the program ships under the data root's "Data" folder is copied there first; an existing
// file is never replaced.
std::string DefaultElementFile(const char* name);
