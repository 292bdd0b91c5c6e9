// Writers of the WDS, Hipparcos, Bright Star Catalogue and binary-orbit files (layouts beside
// the readers: WdsCatalog.h, HipparcosCatalog.h, Bsc5Catalog.h, BinaryOrbits.h).
#pragma once

#include "BinaryOrbits.h"
#include "BinaryWriter.h"
#include "HipparcosCatalog.h"
#include "Tycho2Catalog.h"
#include "WdsCatalog.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

void EncodeWdsRecord(const WdsRecord& record, CBinaryWriter& out);
void EncodeHipparcosRecord(const HipparcosRecord& record, CBinaryWriter& out);
void EncodeBinaryOrbitRecord(const BinaryOrbitRecord& record, CBinaryWriter& out);

struct WdsDiscoverer {
    std::string Code;
    std::string Name;
};

// wds.dat (records in the given order; a system's records must be adjacent), name.idx (one entry
// per system, naming its first record), discover.dat (sorted), Notes.idx and Notes.dat (note n is
// notes[n]) and notessn.dat (each line cut or blank-filled to 80 characters, then CR LF).
bool WriteWdsFiles(const std::string& dataRoot, const std::vector<WdsRecord>& records,
                   std::vector<WdsDiscoverer> discoverers, const std::vector<std::string>& notes,
                   const std::vector<std::string>& synonymLines, std::string* error);
// A synonym-note line: code in columns 15-17, number in 19-22 (blank code: a continuation), text
// from column 24.
std::string WdsSynonymLine(const std::string& code, int number, const std::string& text);

// Hip.dat in the given order and HipId.idx up to the largest HIP number (0 for the absent ones).
bool WriteHipparcosFiles(const std::string& dataRoot, const std::vector<HipparcosRecord>& records,
                         std::string* error);

// bsc5.dat with a record for every HR from 1 to the largest given (records blank-filled to 197
// characters, absent ones blank) and remarks.dat (lines blank-filled to 132 characters).
bool WriteBsc5Files(const std::string& dataRoot, const std::map<int, std::string>& records,
                    const std::vector<std::string>& remarkLines, std::string* error);

// BinOrbit.dat (records in the given order; a system's solutions adjacent), Notes.idx/Notes.dat
// (note n is notes[n]) and T2Id.idx (sorted by identifier).
bool WriteBinaryOrbitFiles(const std::string& dataRoot, const std::vector<BinaryOrbitRecord>& records,
                           const std::vector<std::string>& notes,
                           std::vector<std::pair<Tycho2Id, int32_t>> tychoIndex, std::string* error);
