// The quick catalog file (.qct): a small list of objects the user typed in by hand.
//
// Layout (little-endian; a string is an int32 length n and n bytes without terminator, and a
// length of 0 or less is followed by no bytes):
//   0   14 bytes  magic "CorvexQuickCat" (no terminator, no padding)
//   14  uint16    version, 1 (a reader refuses a version above 1)
//   16  int32     entry count N
//   then N entries:
//       uint16    show: 1 = drawn on the chart; any other value reads as hidden
//       string    name
//       string    notes
//       string    epoch of the position ("J2000.0", "B1950.0")
//       uint16    ObjectType 0-12 (read as int16)
//       uint16    symbol code 0-10 (read as int16)
//       int32     right ascension at the epoch, 1/100 arcsecond (0 up to 24 h)
//       int32     declination at the epoch, 1/100 arcsecond
//       int32     major size, arcseconds (both sizes 0: unknown)
//       int32     minor size, arcseconds
//       uint16    magnitude x 100, 9999 unknown (read as int16)
//       uint16    position angle, degrees 0-359, -1 unknown (read as int16)
// An entry takes at least 38 bytes, so a count that the bytes left cannot hold is refused before
// anything is read; a file that ends inside an entry is refused whole.
#pragma once

#include "AtomicSave.h"
#include "FileLoad.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr char kQuickCatalogMagic[] = "CorvexQuickCat";  // 14 bytes in the file
inline constexpr size_t kQuickCatalogMagicSize = 14;
inline constexpr uint16_t kQuickCatalogVersion = 1;

struct QuickCatalogEntry {
    uint8_t Show = 1;   // drawn on the chart
    std::string Name;   // Windows-1252
    std::string Notes;  // Windows-1252
    std::string Epoch = "J2000.0";
    int16_t Type = 0;    // ObjectType 0-12
    int16_t Symbol = 0;  // symbol code 0-10
    int32_t RA = 0;      // 1/100 arcsecond at the epoch
    int32_t Dec = 0;
    int32_t MajorSize = 0, MinorSize = 0;  // arcseconds
    int16_t Magnitude = 9999;              // x 100
    int16_t PositionAngle = -1;            // degrees
    bool operator==(const QuickCatalogEntry&) const = default;
};

// What a file held: a whole quick catalog; nothing, because it was not read (no file, or one that
// could not be read: its FileLoad says which); or bytes that are not a quick catalog this program
// reads.
enum class QuickCatalogStatus { Ok, NotRead, WrongMagic, TooNew, Damaged };

// Reads a whole file's bytes: entries is filled only when the result is Ok.
QuickCatalogStatus DecodeQuickCatalog(std::span<const uint8_t> bytes,
                                      std::vector<QuickCatalogEntry>& entries);
// The file's bytes: version 1, every entry, the show flag written as 0 or 1.
std::vector<uint8_t> EncodeQuickCatalog(const std::vector<QuickCatalogEntry>& entries);

// Reads the quick catalog at path, from the file that holds it this run (a new file beside it when
// the catalogue went there earlier in the run: ReadUserList). load, when given, says how the file
// was found, and names it: read, not there, could not be read with the system's reason, or a quick
// catalog this program cannot make sense of, of a version above 1 or damaged (Newer). A file of
// another kind (WrongMagic) counts as read: it was never a quick catalog.
QuickCatalogStatus ReadQuickCatalogFile(const std::string& path, std::vector<QuickCatalogEntry>& entries,
                                        FileLoad* load = nullptr);
// Writes the file through a temporary file beside it and a rename; false, the old file as it was,
// when that fails (error, when given, says why, and after a save whether the system could not
// confirm it: AtomicSave.h).
bool WriteQuickCatalogFile(const std::string& path, const std::vector<QuickCatalogEntry>& entries,
                           FileSaveError* error = nullptr);
