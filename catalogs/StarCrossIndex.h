// Cross-identifications between Tycho-2 and the HD, HIP, PPM, SAO, BD, CD and CPD catalogues,
// the HR numbers of the Bright Star Catalogue, and the GCVS and WDS entries of Tycho-2 stars.
//
// How the files are indexed (folder "star\Tycho2", headerless little-endian arrays, count = file
// size / entry size; each lookup maps its file, searches it and closes it within the call):
// - Tycho-2 to catalogue, 12 bytes, sorted by Tycho2Id (signed 64-bit):
//     t2hd/t2hip/t2ppm/t2sao/t2bsc.idx  { int64 Tycho2Id, int32 number }
//     t2bd.idx                          { int64 Tycho2Id, uint8 zone, char suffix, int16 number }
//     t2cd.idx, t2cpd.idx               { int64 Tycho2Id, int16 zone, int16 number }
// - catalogue to Tycho-2, 12 bytes { int64 Tycho2Id, key fields as above }:
//     hd/hip/ppm/sao/bsc.idx sorted by the number (signed);
//     bd.idx sorted by the unsigned 32-bit key zone x 2^24 + number x 2^8 + suffix;
//     cd.idx, cpd.idx sorted by the unsigned 32-bit key zone x 2^16 + number.
// - by Tycho2.dat record index, 8 bytes:
//     gcvs.idx { int32 record index, uint8 GCVS constellation 1..88, char component (' ' = none),
//                int16 GCVS number code }, sorted by record index;
//     wds.idx  { int32 wds.dat record index, int32 Tycho2.dat record index }, sorted by the latter.
// DmZone: the Durchmusterung zone, 0..90 for zones +0..+90 and 128 + z for zone -z, so the
// southern zones sort after the northern ones.
#pragma once

#include "Tycho2Catalog.h"

#include <cstdint>

// The files these lookups open (the program's relative names): each catalogue's pair, Tycho-2 to
// the catalogue and back, and the two indexes by Tycho2.dat record.
struct CrossIndexFiles {
    const char* FromTycho2;  // t2<catalogue>.idx
    const char* ToTycho2;    // <catalogue>.idx
};
inline constexpr CrossIndexFiles kHdIndexFiles = {"star\\Tycho2\\t2hd.idx", "star\\Tycho2\\hd.idx"};
inline constexpr CrossIndexFiles kHipIndexFiles = {"star\\Tycho2\\t2hip.idx", "star\\Tycho2\\hip.idx"};
inline constexpr CrossIndexFiles kPpmIndexFiles = {"star\\Tycho2\\t2ppm.idx", "star\\Tycho2\\ppm.idx"};
inline constexpr CrossIndexFiles kSaoIndexFiles = {"star\\Tycho2\\t2sao.idx", "star\\Tycho2\\sao.idx"};
inline constexpr CrossIndexFiles kHrIndexFiles = {"star\\Tycho2\\t2bsc.idx", "star\\Tycho2\\bsc.idx"};
inline constexpr CrossIndexFiles kBdIndexFiles = {"star\\Tycho2\\t2bd.idx", "star\\Tycho2\\bd.idx"};
inline constexpr CrossIndexFiles kCdIndexFiles = {"star\\Tycho2\\t2cd.idx", "star\\Tycho2\\cd.idx"};
inline constexpr CrossIndexFiles kCpdIndexFiles = {"star\\Tycho2\\t2cpd.idx", "star\\Tycho2\\cpd.idx"};
inline constexpr const char* kTycho2GcvsIndexFile = "star\\Tycho2\\gcvs.idx";
inline constexpr const char* kTycho2WdsIndexFile = "star\\Tycho2\\wds.idx";

// A Durchmusterung zone as stored and exchanged (0..90 north, 128 + z for zone -z).
using DmZone = int;

constexpr size_t kCrossIndexEntrySize = 12;
constexpr size_t kRecordIndexEntrySize = 8;

// From a Tycho2.dat record index (>= 0; the star's Tycho2Id is taken from its record): the
// other catalogue's number, or -1.
int LookupHdNumber(int recordIndex);
int LookupHipNumber(int recordIndex);
int LookupPpmNumber(int recordIndex);
int LookupSaoNumber(int recordIndex);
int LookupHrNumber(int recordIndex);
bool LookupBdNumber(int recordIndex, int16_t& zone, int16_t& number, char& suffix);
bool LookupCdNumber(int recordIndex, int16_t& zone, int16_t& number);
bool LookupCpdNumber(int recordIndex, int16_t& zone, int16_t& number);
// The star's GCVS designation: constellation 1..88, component, number code.
bool LookupGcvsDesignation(int recordIndex, int& constellation, char& component, int16_t& numberCode);
// The wds.dat record index of the star, or -1.
int LookupWdsRecord(int recordIndex);

// From another catalogue to the Tycho2Id, or -1.
Tycho2Id FindTychoByHd(int number);
Tycho2Id FindTychoByHip(int number);
Tycho2Id FindTychoByPpm(int number);
Tycho2Id FindTychoBySao(int number);
Tycho2Id FindTychoByHr(int number);
Tycho2Id FindTychoByBd(DmZone zone, int number, char suffix);
Tycho2Id FindTychoByCd(DmZone zone, int number);
Tycho2Id FindTychoByCpd(DmZone zone, int number);
// The Tycho2.dat record index of the first gcvs.idx entry with that constellation (1..88) and
// number code (the component is not compared), or -1.
int FindTychoByGcvs(int constellation, int numberCode);

// The sort keys of bd.idx and of cd.idx/cpd.idx, in 32-bit arithmetic.
uint32_t BdSortKey(int zone, int number, char suffix);
uint32_t CdSortKey(int zone, int number);
