// Orbits of visual binary stars (the Fifth Catalog of Orbits of Visual Binary Stars) and the position of
// the companion at a date.
//
// How the files are indexed (folder "star\BinOrbit", little-endian; opened within each call):
// - T2Id.idx: 12-byte entries { int64 Tycho2Id, int32 BinOrbit.dat record index }, sorted by
//   Tycho2Id.
// - BinOrbit.dat: 101-byte BinaryOrbitRecords; the solutions of one system are adjacent and begin
//   with the same designation text.
// - Notes.idx: 6-byte entries per note index { int32 offset in Notes.dat, int16 length };
//   Notes.dat: the note texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The files this reader opens (the program's relative names).
inline constexpr const char* kBinaryOrbitRecordFile = "star\\BinOrbit\\BinOrbit.dat";
inline constexpr const char* kBinaryOrbitIndexFile = "star\\BinOrbit\\T2Id.idx";
inline constexpr const char* kBinaryOrbitNotesIndexFile = "star\\BinOrbit\\Notes.idx";
inline constexpr const char* kBinaryOrbitNotesFile = "star\\BinOrbit\\Notes.dat";

constexpr size_t kBinaryOrbitRecordSize = 101;
constexpr size_t kBinaryOrbitIndexEntrySize = 12;
constexpr size_t kBinaryOrbitNoteEntrySize = 6;

// Bits of BinaryOrbitRecord::Flags.
enum BinaryOrbitFlags : uint8_t {
    BinaryOrbitFlagPrimaryVariable = 1u << 0,
    BinaryOrbitFlagSecondaryVariable = 1u << 1,
    BinaryOrbitFlagAscendingNode = 1u << 2,
};

// One 101-byte record of BinOrbit.dat; the element fields are NUL-terminated decimal texts:
//   0 char[14] WDS designation (the key)   14 int16 ADS, -1 none   16 int32 HD, -1 none
//  20 int32 HIP, -1 none   24 int16 primary magnitude x 100, 9999 none   26 int16 secondary x 100
//  28 char[12] period P, years   40 char[11] semi-major axis a, arcsec   51 char[9] inclination i, deg
//  60 char[8] node, deg   68 char[11] epoch of periastron T, years   79 char[8] eccentricity e
//  87 char[9] argument of periastron, deg   96 int8 grade 1..5, 8 or 9, 0 none
//  97 int16 note index, negative none   99 uint8 flags   100 uint8 not interpreted
struct BinaryOrbitRecord {
    std::string Designation;
    int16_t Ads = -1;
    int32_t Hd = -1;
    int32_t Hip = -1;
    int16_t PrimaryMagnitude = 9999;
    int16_t SecondaryMagnitude = 9999;
    std::string Period;
    std::string SemiMajorAxis;
    std::string Inclination;
    std::string Node;
    std::string PeriastronEpoch;
    std::string Eccentricity;
    std::string PeriastronArgument;
    int8_t Grade = 0;
    int16_t NoteIndex = -1;
    uint8_t Flags = 0;
    uint8_t Spare = 0;
};

BinaryOrbitRecord DecodeBinaryOrbitRecord(const uint8_t* bytes);

// The BinOrbit.dat record index of a Tycho-2 star (by Tycho2.dat record index >= 0), or -1.
int LookupBinaryOrbit(int tycho2RecordIndex);
// The orbit solutions of the system of record index (the adjacent records with the same
// designation) and, when the first of them has one, its note. The count; 0 when the index lies
// outside the file or the file is missing.
int ReadBinaryOrbits(int recordIndex, std::vector<BinaryOrbitRecord>& records, std::string& note);

// Separation (arcseconds) and position angle (degrees, 0..360, north through east) of the
// companion at Julian date jd (TT) from the record's elements (Meeus, Astronomical Algorithms,
// ch. 57): t = (jd - 2451545) / 365.25 + 2000 Julian years; M = 2 pi (t - T) / P; Kepler's
// equation by Newton iteration (from E = M, or Danby's start for e >= 0.8) to |dE| <= 1e-8, at
// most 100 steps; true anomaly v; u = v + omega;
// position angle = atan2(sin u cos i, cos u) + node; separation = a (1 - e cos E)
// sqrt(sin^2 u cos^2 i + cos^2 u).
// False, with the outputs untouched, for a period of 0, an eccentricity outside [0, 1), an
// element or date that is not finite, or a Kepler iteration that does not converge within its cap.
bool BinaryOrbitPosition(const BinaryOrbitRecord& record, double jd, double& separation,
                         double& positionAngle);
