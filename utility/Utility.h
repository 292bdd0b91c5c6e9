// The utility library: where the data, data CD and picture folders are, finding data and picture
// files in them, and a few numeric helpers shared by every part of the program.
//
// Paths are UTF-8. Callers name data files the way the program always has, relative to the data
// root with backslashes and any mix of case ("star\Tycho2\Tycho2.dat", "Data\Location.dat"):
// backslashes become '/', and each path component matches a file or folder of the same name
// without regard to case, first under the data root and then under the data CD folder.
// Files the program writes live in the per-user data folder, never in the read-only data root.
#pragma once

#include <string>

// ---- Data root and data CD ----

// Given the full path of the running program file at start-up. The data root becomes, in this
// order: the folder named by the environment variable CORVEX_DATA_ROOT; <program folder>/../share/corvex.
void StoreDataPath(const char* programPath);
// Sets the data root directly (the profile may name another one).
void StoreDataRoot(const char* folder);
// The data root, ending with '/'; empty before StoreDataPath.
const char* GetDataPath();
// The data CD folder (any folder standing for the CD); null or empty: none.
void StoreCDPath(const char* cdPath);
// The stored CD folder ending with '/', or null when none is stored.
const char* GetCDPath();

// ---- Picture folders: stored texts returned unchanged ----
void StoreImageDirectoryPath(const char* folders);  // one folder, or several separated by ';'
const char* GetImageDirectoryPath();
void StoreImageExtensions(const char* extensions);  // e.g. "JPG;BMP;TIF;PNG"
const char* GetImageExtensions();
void StoreImageCacheDirectory(const char* folder);
const char* GetImageCacheDirectory();
void StoreBGImageCacheDirectory(const char* folder);
const char* GetBGImageCacheDirectory();

// ---- Finding files ----

// True, with the full path of an existing file, when the relative path names one under the data
// root or else under the data CD; false when there is none (fullPath is then cleared).
bool LocateDataFile(const char* relativePath, std::string& fullPath);
// The full path of a file or folder the program keeps per user (it need not exist):
// $XDG_DATA_HOME/Corvex Software/Corvex Pro v10/<name>. The folders leading to it are created.
void GetDataFileName(const char* name, std::string& fullPath);
// The per-user data folder itself, ending with '/'.
std::string GetUserDataFolder();
// True, with the path, when a picture named key.<extension> exists (any case) in one of the
// picture folders or in the picture cache.
bool FindImageFile(const std::string& key, std::string& fullPath);
// True, with the path, when a background sky image of that name is stored.
bool FindBGImageFile(const char* name, std::string& fullPath);
// The path under which a new background image of that name is written; with an empty or null
// name, a new uniquely named file is created in the background-image folder.
void GetBGPath(const char* name, std::string& fullPath);
// Resolves a relative path under one base folder, matching each component without regard to
// case; true with the full path when an entry exists.
bool ResolvePathNoCase(const std::string& baseFolder, const std::string& relativePath, std::string& fullPath);
// Turns the program's backslashes into '/'.
std::string ToNativePath(std::string path);

// ---- Numeric helpers ----

// The nearest integer; halves round away from zero; values beyond the int range saturate and
// NaN gives 0.
int NearestInt(double value);
// The angle in degrees reduced into [0, 360); -0.0 and values that would round up to 360 give 0.
double mod360(double degrees);
// The angle in radians reduced into [0, 2 pi); -0.0 and values that would round up to 2 pi give 0.
double mod2pi(double radians);
// Great-circle distance between (ra1, dec1) and (ra2, dec2); radians in and out, accurate at
// every separation (atan2 of the cross and dot products of the unit vectors).
double AngularDistance(double ra1, double dec1, double ra2, double dec2);
// Fills row `row` of two 5 x 8 tables with sin(k angle) and cos(k angle), k = 1..count, in
// column k - 1. Returns false and writes nothing when the row is not 0..4 or the count not 1..8.
bool SinCosTable(int row, double angle, int count, double sinTable[5][8], double cosTable[5][8]);
