// Writers of the Tycho-2 files, the region boundary table and the star cross-indexes (layouts
// beside their readers: Tycho2Catalog.h, RegionBoundaries.h, StarCrossIndex.h).
#pragma once

#include "BinaryWriter.h"
#include "RegionBoundaries.h"
#include "StarCrossIndex.h"
#include "Tycho2Catalog.h"

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

void EncodeTycho2Record(const Tycho2Record& record, CBinaryWriter& out);

// "data\rgnbound.dat" from exactly 9537 boundaries.
bool WriteRegionBoundaries(const std::string& dataRoot, std::span<const RegionBoundary> boundaries,
                           std::string* error);

// Collects Tycho-2 stars in any order and writes Tycho2.dat (grouped by region, brightest first
// within a region), t2region.idx and T2Id.idx.
class CTycho2Writer {
public:
    void Add(const Tycho2Record& record) { m_records.push_back(record); }
    // Puts the records in file order; false when a region number is outside 1..9537, a TYC2 does
    // not fit the index's 16-bit field or an identifier appears twice.
    bool Build(std::string* error);
    // After Build: the records in file order and the record index of a star (-1 when absent).
    const std::vector<Tycho2Record>& Records() const { return m_records; }
    int RecordIndexOf(Tycho2Id id) const;

    std::vector<uint8_t> DataBytes() const;
    std::vector<uint8_t> RegionIndexBytes() const;
    std::vector<uint8_t> IdIndexBytes() const;
    // Builds when needed and writes the three files.
    bool Save(const std::string& dataRoot, std::string* error);

private:
    std::vector<Tycho2Record> m_records;
    std::unordered_map<Tycho2Id, int> m_indexOf;
    bool m_built = false;
};

// StarLabl.dat and StarProp.dat, sorted by identifier (names longer than 17 bytes are cut).
bool WriteStarLabels(const std::string& dataRoot, std::vector<StarLabelEntry> labels, std::string* error);
bool WriteStarNames(const std::string& dataRoot, std::vector<StarNameEntry> names, std::string* error);

// Catalogues whose cross-index holds one int32 number.
enum class StarNumberCatalog { Hd, Hip, Ppm, Sao, Hr };
struct StarNumberEntry {
    Tycho2Id Id;
    int32_t Number;
};
// Both directions: t2<cat>.idx sorted by identifier and <cat>.idx sorted by number.
bool WriteStarNumberIndex(const std::string& dataRoot, StarNumberCatalog catalog,
                          std::vector<StarNumberEntry> entries, std::string* error);

// Durchmusterung cross-indexes (zone as DmZone; the suffix is kept only for the BD).
enum class DurchmusterungCatalog { Bd, Cd, Cpd };
struct DurchmusterungEntry {
    Tycho2Id Id;
    int Zone;
    int Number;
    char Suffix = ' ';
};
bool WriteDurchmusterungIndex(const std::string& dataRoot, DurchmusterungCatalog catalog,
                              std::vector<DurchmusterungEntry> entries, std::string* error);

// gcvs.idx: a Tycho-2 star's GCVS designation, sorted by record index.
struct GcvsIndexEntry {
    int32_t TychoRecord;
    uint8_t Constellation;  // 1..88
    char Component = ' ';
    int16_t NumberCode;
};
bool WriteGcvsIndex(const std::string& dataRoot, std::vector<GcvsIndexEntry> entries, std::string* error);

// wds.idx: a Tycho-2 star's wds.dat record, sorted by Tycho2.dat record index.
struct WdsIndexEntry {
    int32_t WdsRecord;
    int32_t TychoRecord;
};
bool WriteWdsIndex(const std::string& dataRoot, std::vector<WdsIndexEntry> entries, std::string* error);
