// The program's two lists of outside files, kept by the main frame for the whole run: the user
// data catalogs (usercat.dat) and the overlay files (overlay.dat). Both files have one layout
// (in the user's data folder, little-endian):
//   int16  version (1; a reader accepts 0 or 1)
//   int32  count
//   count x 264 bytes: char[260] path, NUL-terminated (bytes after the NUL mean nothing),
//                      int16 LevelLow, int16 LevelHigh (view levels 0-9, -1 never automatic)
// A file is read whole and its count checked against its size before any record is taken; a file
// that is cut short, or holds a version above 1, gives no records. A list is written whole through
// a temporary file, so a failed write leaves the previous file as it was. A file that could not be
// read, or that a newer Corvex wrote, is told apart from one that is not there (LoadFileList), so
// that the list shown empty because of it is never written over it.
#pragma once

#include "AtomicSave.h"
#include "FileLoad.h"

#include <cstdint>
#include <string>
#include <vector>

// One overlay file of the overlay list.
struct ExternalFileEntry {
    std::string title;
    std::string path;
    int16_t LevelLow = -1;
    int16_t LevelHigh = -1;
};

// One user data catalog of the catalog list.
struct CatalogListEntry {
    std::string Name;         // the catalogue's title, read from its file
    std::string Description;  // its notes
    std::string Path;
    int16_t LevelLow = -1;
    int16_t LevelHigh = -1;
};

// One record of a list file.
struct FileListRecord {
    std::string path;
    int16_t LevelLow = -1;
    int16_t LevelHigh = -1;
};

inline constexpr size_t kFileListPathSize = 260;
inline constexpr size_t kFileListRecordSize = 264;

// How the list file at path was found (FileLoad.h): Read, with its records; Missing; Unreadable,
// with the system's reason; Newer when its version is above 1. A file that was read but is cut short
// or damaged gives no records, and damaged (when given) says so. Levels outside -1..9 are read as
// -1.
FileLoad LoadFileList(const std::string& path, std::vector<FileListRecord>& records, bool* damaged = nullptr);
// The records of a list file's bytes, as LoadFileList takes them: false, with no records, for bytes
// that are cut short or damaged, or that hold a version above 1 (then newer, when given, is set).
bool ParseFileList(const std::vector<uint8_t>& bytes, std::vector<FileListRecord>& records,
                   bool* newer = nullptr);
// The bytes a list file holds for one record: the path in its 260-byte field, then the two levels.
// Two records are the same entry of the list when these are equal.
std::string FileListRecordBytes(const FileListRecord& record);
// False, with no records, when the file cannot be read, is cut short or has a version above 1.
bool ReadFileList(const std::string& path, std::vector<FileListRecord>& records);
// Writes version 1, the count and the records; false (and the old file untouched) on failure.
bool WriteFileList(const std::string& path, const std::vector<FileListRecord>& records,
                   std::string* error = nullptr);
// The same; error says why a save failed, and after a save whether the system could not confirm it
// (AtomicSave.h).
bool WriteFileList(const std::string& path, const std::vector<FileListRecord>& records, FileSaveError* error);

// The full names of the two files in the user's data folder.
std::string UserCatalogListPath();
std::string OverlayListPath();
