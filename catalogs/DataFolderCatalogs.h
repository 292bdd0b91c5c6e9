// The catalogues a data folder may lack, and whether the one in use holds them.
//
// The data CDs hold every catalogue the program reads; a data folder built from public packages
// holds no Guide Star Catalog, no PPM or Durchmusterung numbers and no SAC, globular-cluster or
// planetary-nebula details, and its Tycho-2 stars carry keys of its own instead of their Tycho-2
// numbers. The windows that offer such a catalogue grey it out with kNotInDataFolder rather than
// let it be switched on, searched or typed in vain.
//
// A catalogue is there when its files are, the files its readers name (and a source of the
// deep-sky search when the database's records name it). Each answer is found once for the data
// folders in use: a new data root or data CD folder asks again.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// The words a greyed row, check box or page shows.
inline constexpr const char* kNotInDataFolder = "not in the data folder";

// True when every one of the data files (the program's relative names) is there.
bool DataFilesPresent(std::initializer_list<const char*> relativePaths);

// For tests and fuzzing harnesses that change the files under the same data folders, in place or
// by installing files in memory (starfiles::SetMemoryDataFiles): the answers found so far are
// forgotten.
void ForgetDataFolderCatalogs();

// The star catalogues the chart can switch on by view level.
bool GscInDataFolder();
bool GcvsInDataFolder();
bool WdsInDataFolder();

// The deep-sky Sources bits (kSourceSac, kSourceNgcIc ...) whose detail catalogue has both its
// index and its record file there: the details an information page can show.
uint32_t DeepSkySourcesInDataFolder();
// The Sources bits that at least one record of the deep-sky database carries: the sources the
// advanced search can find objects of (it matches the records' bits, not the detail files).
uint32_t DeepSkySourcesInDatabase();

// A kind of star designation the find-star dialog accepts, with an example of it.
struct StarDesignationKind {
    std::string Kind;     // "PPM number"
    std::string Example;  // "PPM 81558"
    bool InDataFolder = false;
};
// Every kind the star finder knows, in the order the dialog lists them: names and labels, the
// variable and double stars, then the catalogue numbers.
std::vector<StarDesignationKind> StarDesignationKinds();
