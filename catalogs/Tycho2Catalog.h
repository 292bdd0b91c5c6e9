// The Tycho-2 star catalogue: the chart's main stars, their 64-bit identifiers, the walk over
// the records of a set of sky regions, and the Bayer/Flamsteed labels and proper names.
//
// How the files are indexed (folder "star\Tycho2", little-endian, no header):
// - Tycho2.dat: 38-byte Tycho2Records grouped by region (the 9537 GSC regions; TYC1 is the
//   region number), regions in order, each region sorted by magnitude, brightest first. The
//   record index is the position in the file. Mapped read-only once and kept until exit.
// - t2region.idx: exactly 57,228 bytes, 9538 entries of 6 bytes { int32 first record of the
//   region, int16 magnitude x 100 of its brightest star }; entry k + 1's first record ends region
//   k, so entry 9537 holds the record count. Read whole once.
// - StarLabl.dat: 12-byte StarLabelEntries sorted by Tycho2Id, a star's label first and its other
//   designations (if any) in the entries after it; StarProp.dat: 26-byte name entries { int64
//   Tycho2Id, char[18] name } sorted by Tycho2Id. Both read whole once.
// - T2Id.idx: 10-byte entries { int16 TYC1, int16 TYC2, int16 TYC3, int32 record index } sorted
//   by Tycho2Id; mapped for each lookup.
// The region index, the mapping and the two name tables are process-wide, shared by every chart.
// A file that is shorter than its index claims, or that ends in a partial entry, is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The files this reader opens (the program's relative names).
inline constexpr const char* kTycho2DataFile = "star\\Tycho2\\Tycho2.dat";
inline constexpr const char* kTycho2RegionIndexFile = "star\\Tycho2\\t2region.idx";
inline constexpr const char* kTycho2IdIndexFile = "star\\Tycho2\\T2Id.idx";
inline constexpr const char* kStarLabelFile = "star\\Tycho2\\StarLabl.dat";
inline constexpr const char* kStarProperNameFile = "star\\Tycho2\\StarProp.dat";

// TYC1 x 1,000,000 + TYC2 x 10 + TYC3; -1 = no star.
using Tycho2Id = int64_t;
constexpr Tycho2Id kNoTycho2Id = -1;

inline Tycho2Id MakeTycho2Id(int tyc1, int tyc2, int tyc3) {
    return static_cast<int64_t>(tyc1) * 1000000 + static_cast<int64_t>(tyc2) * 10 + tyc3;
}

constexpr size_t kTycho2RecordSize = 38;
constexpr size_t kTycho2RegionEntrySize = 6;
constexpr size_t kTycho2RegionFileSize = 9538 * kTycho2RegionEntrySize;  // 57,228
constexpr size_t kStarLabelEntrySize = 12;
constexpr size_t kStarNameEntrySize = 26;
constexpr size_t kStarNameFieldSize = 18;
constexpr size_t kTycho2IdEntrySize = 10;

// Bits of Tycho2Record::Flags (bit 0 = least significant bit of byte 34).
enum Tycho2Flags : uint32_t {
    Tycho2FlagTyc3Mask = 0x7,          // bits 0-2: TYC3
    Tycho2FlagMagnitudeKindShift = 5,  // bits 5-6: 0 Johnson V, 1 Tycho VT, 2 Tycho BT
    Tycho2FlagLabel = 1u << 7,         // entry in StarLabl.dat
    Tycho2FlagProperName = 1u << 8,    // entry in StarProp.dat
    Tycho2FlagHipparcos = 1u << 9,     // entry in t2hip.idx
    Tycho2FlagGcvs = 1u << 10,         // entry in gcvs.idx
    Tycho2FlagBit11 = 1u << 11,        // carried into the visible star's flags
    Tycho2FlagBrightStar = 1u << 12,   // entry in t2bsc.idx
    Tycho2FlagWds = 1u << 13,          // entry in wds.idx
    Tycho2FlagPpm = 1u << 14,          // entry in t2ppm.idx
    Tycho2FlagSao = 1u << 15,          // entry in t2sao.idx
    Tycho2FlagHd = 1u << 16,           // entry in t2hd.idx
    Tycho2FlagBd = 1u << 17,           // entry in t2bd.idx
    Tycho2FlagCd = 1u << 18,           // entry in t2cd.idx
    Tycho2FlagBinaryOrbit = 1u << 20,  // entry in star\BinOrbit\T2Id.idx
};

// One 38-byte record of Tycho2.dat:
//   0 int16 TYC1 (region number 1..9537)    2 uint16 TYC2
//   4 int16 magnitude x 100 (kind in flag bits 5-6)
//   6 int16 B-V x 1000, -9999 = none
//   8 int32 RA J2000 (ICRS), mas             12 int32 Dec J2000, mas
//  16 float32 pm RA, mas of RA per year (the rate of the coordinate, not times cos Dec)
//  20 float32 pm Dec, mas/yr
//  24 float32 parallax, mas; 0 = none, below -1000 = none
//  28 float32 parallax standard error, mas; 0 = none
//  32 int16 radial velocity x 10, km/s; 0 = none
//  34 uint32 flags (Tycho2Flags)
struct Tycho2Record {
    int16_t Tyc1 = 0;
    uint16_t Tyc2 = 0;
    int16_t Magnitude = 0;
    int16_t ColourIndex = -9999;
    int32_t RA = 0;
    int32_t Dec = 0;
    float PmRA = 0;
    float PmDec = 0;
    float Parallax = 0;
    float ParallaxError = 0;
    int16_t RadialVelocity = 0;
    uint32_t Flags = 0;

    int Tyc3() const { return static_cast<int>(Flags & Tycho2FlagTyc3Mask); }
    int MagnitudeKind() const { return static_cast<int>((Flags >> Tycho2FlagMagnitudeKindShift) & 3); }
    Tycho2Id Id() const { return MakeTycho2Id(Tyc1, Tyc2, Tyc3()); }
};

// Reads the fields of a record from its 38 bytes.
Tycho2Record DecodeTycho2Record(const uint8_t* bytes);
// Reads only the magnitude (the region walk's hot path).
int16_t Tycho2RecordMagnitude(const uint8_t* bytes);
// The Tycho2Id of the record at those 38 bytes.
Tycho2Id Tycho2RecordId(const uint8_t* bytes);

// One entry of t2region.idx.
struct Tycho2Region {
    int32_t FirstRecord;
    int16_t BrightestMagnitude;
};

// One entry of StarLabl.dat: 0 int64 Tycho2Id, 8 uint8 constellation 0..87, 9 uint8 Flamsteed
// number (0 = none), 10 uint8 Bayer letter 0..23 (255 = none), 11 uint8 Bayer superscript (0 = none).
struct StarLabelEntry {
    Tycho2Id Id = kNoTycho2Id;
    uint8_t Constellation = 255;
    uint8_t Flamsteed = 0;
    uint8_t BayerLetter = 255;
    uint8_t BayerSuperscript = 0;
};

// One entry of T2Id.idx: 0 int16 TYC1, 2 int16 TYC2, 4 int16 TYC3, 6 int32 Tycho2.dat record index.
struct Tycho2IdEntry {
    int16_t Tyc1 = 0;
    int16_t Tyc2 = 0;
    int16_t Tyc3 = 0;
    int32_t RecordIndex = -1;

    Tycho2Id Id() const { return MakeTycho2Id(Tyc1, Tyc2, Tyc3); }
};

// One entry of StarProp.dat: 0 int64 Tycho2Id, 8 char[18] proper name, NUL-terminated.
struct StarNameEntry {
    Tycho2Id Id = kNoTycho2Id;
    std::string Name;
};

// Makes the tables available: OpenTycho2Data, then LoadStarNameTables. Cheap once loaded.
// True when the records can be walked (region index loaded and Tycho2.dat mapped).
bool OpenTycho2Catalog();
// The region index, then, when it is loaded, the mapping; true when both are there.
bool OpenTycho2Data();
// Reads t2region.idx whole (once); false unless it is exactly 57,228 bytes of ascending starts.
bool LoadTycho2RegionIndex();
// True when Tycho2.dat is mapped (already, or now). Refused when the file ends in a partial
// record or holds fewer records than the region index claims.
bool MapTycho2Data();
// Reads StarLabl.dat and then StarProp.dat (each once). False at once when StarLabl.dat cannot
// be read; otherwise whether StarProp.dat is loaded.
bool LoadStarNameTables();
void UnmapTycho2Data();
// Frees both name tables (the next LoadStarNameTables reads them again); the region index and
// the mapping stay.
void FreeStarNameTables();
// Program exit: unmaps Tycho2.dat and frees the region index and both name tables; lets go of the
// data files' mappings kept for the run (ReleaseMappedDataFiles).
void FreeTycho2Tables();

bool IsTycho2Mapped();
// Records in the mapped Tycho2.dat; 0 when it is not mapped.
int Tycho2RecordCount();
// The 38 bytes of record index, or null when it is not mapped or the index lies outside.
const uint8_t* Tycho2RecordBytes(int index);
// Decodes record index; false when it is not mapped or the index lies outside.
bool GetTycho2Record(int index, Tycho2Record& record);
// The record index of a pointer returned by the region walk.
int Tycho2RecordIndex(const uint8_t* record);
// The 9538 region index entries; empty while not loaded.
std::span<const Tycho2Region> Tycho2RegionIndex();

// Walks, region by region, the records not fainter than a magnitude limit. Because each region
// is sorted brightest first, the walk leaves a region at its first fainter star and skips a region
// whose brightest star is fainter than the limit without touching its records.
class Tycho2RegionIterator {
public:
    void Reset() {
        m_cursor = -1;
        m_inRegion = false;
    }
    // The next record (38 bytes in the mapping) with magnitude x 100 <= limit of the regions
    // (0-based indices) of the list; null at the end, or when the catalogue is not open.
    const uint8_t* Next(int limit, std::span<const int16_t> regions);

private:
    bool m_inRegion = false;
    int m_cursor = -1;
    const uint8_t* m_end = nullptr;
    const uint8_t* m_current = nullptr;
};

// Tycho2.dat record index of a star through T2Id.idx; -1 when absent, when the file cannot be
// opened, or when the index it gives lies outside the mapped Tycho2.dat.
int FindTycho2Record(Tycho2Id id);
// The first label entry in file order with that letter, superscript and constellation; -1.
Tycho2Id FindStarByBayer(int letter, int superscript, int constellation);
// The label entries of that letter and constellation that carry a superscript (alpha1, alpha2 of
// one constellation), in file order.
std::vector<StarLabelEntry> FindStarBayerComponents(int letter, int constellation);
// The first label entry with that Flamsteed number and constellation; -1.
Tycho2Id FindStarByFlamsteed(int number, int constellation);
// The first name entry whose name equals the text without regard to case; -1.
Tycho2Id FindStarByProperName(const std::string& text);
// Every star whose proper name equals the text without regard to case, in file order (the first
// is the one FindStarByProperName finds); several stars may carry one name ("Markab"). Reads
// StarProp.dat when it is not loaded yet.
std::vector<Tycho2Id> FindStarsByProperName(const std::string& text);
// Every proper name of StarProp.dat, in file order (read once, also without StarLabl.dat); empty
// when the file cannot be read.
std::vector<std::string> StarProperNames();
// The star's proper name, or an empty text; true when it has one.
bool GetStarProperName(Tycho2Id id, std::string& text);
// The star's label bytes (its first entry), or letter 255, superscript 0, Flamsteed 0,
// constellation 255 when it has no label entry; true when it has one.
bool GetStarLabel(Tycho2Id id, uint8_t& letter, uint8_t& superscript, uint8_t& flamsteed,
                  uint8_t& constellation);
