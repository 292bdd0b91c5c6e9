// The star catalogue files, served from memory (starfiles::SetMemoryDataFiles): the first byte
// of an input chooses a family of files (its low six bits), the rest holds that family's files
// as parts. Each family's loaders, walks and lookups run, the Tycho-2 and GSC families also
// through a collection of a chart's field.
//
// The region tables (rgnbound.dat, t2region.idx, rgnstart.dat: thousands of entries each) are
// read once, from the fixed tables of FuzzSky.h, and stay loaded across runs, so that a run
// spends its time on the records, indexes and names it was given; without bit 6 of the first
// byte the region parts of an input are ignored. With bit 6 a Tycho-2 or GSC input brings the
// region tables of its parts instead (the Tycho-2 index, or the GSC boundaries and offsets):
// they are read from the parts, filled out from the entries given (FillTable) unless the top bit
// asks for them as they stand, and the next run without bit 6 has the fixed ones again. Such a
// run opens the family's catalogue against its own tables and walks its first few stars, no
// more: reading the tables costs several ordinary runs, and runs that reached further than the
// others would draw the fuzzer to spend its time there.
#include "FuzzSky.h"
#include "FuzzSupport.h"

#include "BinaryOrbits.h"
#include "Bsc5Catalog.h"
#include "ChartCoreStrings.h"
#include "GcvsCatalog.h"
#include "GscCatalog.h"
#include "HipparcosCatalog.h"
#include "MappedCatalog.h"
#include "RegionBoundaries.h"
#include "StarCatalog.h"
#include "StarCrossIndex.h"
#include "StarFileAccess.h"
#include "StringTable.h"
#include "Tycho2Catalog.h"
#include "WdsCatalog.h"

#include <array>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kAsGiven = 0x80;
constexpr uint8_t kOwnRegionTables = 0x40;
constexpr uint8_t kFamilyBits = 0x3F;

// A file of a family: its name, and for fixed-size tables the entry size and count. An ignored
// file keeps its part in the layout of the inputs but is never served.
struct FamilyFile {
    const char* path;
    size_t entrySize = 0;
    size_t entries = 0;
    bool ignored = false;
};

const std::vector<std::vector<FamilyFile>>& Families() {
    static const std::vector<std::vector<FamilyFile>> families = {
        // 0 Tycho-2
        {{"star\\Tycho2\\Tycho2.dat"},
         {"star\\Tycho2\\t2region.idx", kTycho2RegionEntrySize, 9538},
         {"star\\Tycho2\\T2Id.idx"},
         {"star\\Tycho2\\StarLabl.dat"},
         {"star\\Tycho2\\StarProp.dat"},
         // Only a chart's collection reads the boundaries, and a run with its own tables
         // collects nothing: the fixed table serves every Tycho-2 run.
         {.path = "data\\rgnbound.dat", .ignored = true}},
        // 1 Guide Star Catalog
        {{"data\\rgnbound.dat", kRegionBoundarySize, kStarRegionCount},
         {"star\\gsc\\rgnstart.dat", 4, kStarRegionCount + 1},
         {"star\\gsc\\gsc.dat"}},
        // 2 GCVS
        {{"star\\gcvs\\gcvsbnd.dat"},
         {"star\\gcvs\\gcvs.dat"},
         {"star\\gcvs\\gcvsname.dat"},
         {"star\\gcvs\\clasinfo.dat"}},
        // 3 WDS
        {{"star\\wds\\wds.dat"},
         {"star\\wds\\name.idx"},
         {"star\\wds\\discover.dat"},
         {"star\\wds\\Notes.idx"},
         {"star\\wds\\Notes.dat"},
         {"star\\wds\\notessn.dat"}},
        // 4 Hipparcos and the Bright Star Catalogue
        {{"star\\Hiparcos\\Hip.dat"},
         {"star\\Hiparcos\\HipId.idx"},
         {"star\\bsc5\\bsc5.dat"},
         {"star\\bsc5\\remarks.dat"}},
        // 5 binary orbits
        {{"star\\BinOrbit\\BinOrbit.dat"},
         {"star\\BinOrbit\\Notes.idx"},
         {"star\\BinOrbit\\Notes.dat"},
         {"star\\BinOrbit\\T2Id.idx"}},
        // 6 cross-indexes
        {{"star\\Tycho2\\t2hd.idx"},
         {"star\\Tycho2\\hd.idx"},
         {"star\\Tycho2\\t2hip.idx"},
         {"star\\Tycho2\\hip.idx"},
         {"star\\Tycho2\\t2ppm.idx"},
         {"star\\Tycho2\\ppm.idx"},
         {"star\\Tycho2\\t2sao.idx"},
         {"star\\Tycho2\\sao.idx"},
         {"star\\Tycho2\\t2bsc.idx"},
         {"star\\Tycho2\\bsc.idx"},
         {"star\\Tycho2\\t2bd.idx"},
         {"star\\Tycho2\\bd.idx"},
         {"star\\Tycho2\\t2cd.idx"},
         {"star\\Tycho2\\cd.idx"},
         {"star\\Tycho2\\t2cpd.idx"},
         {"star\\Tycho2\\cpd.idx"},
         {"star\\Tycho2\\gcvs.idx"},
         {"star\\Tycho2\\wds.idx"}},
    };
    return families;
}

// The region tables: their files, their readers and what frees each before it is read again
// (with whatever a run read beside it, which FreeRunTables has freed already). The boundary
// table's reader replaces the table itself, keeping its storage.
struct RegionTable {
    const char* path;
    bool (*load)();
    void (*free)();
};
constexpr size_t kRegionTableCount = 3;
constexpr RegionTable kRegionTables[kRegionTableCount] = {
    {"data\\rgnbound.dat", LoadGscRegionTable, nullptr},
    {"star\\Tycho2\\t2region.idx", LoadTycho2RegionIndex, FreeTycho2Tables},
    {"star\\gsc\\rgnstart.dat", LoadGscRegionStarts, CloseGscCatalog},
};

// Where a region table is read from: the fixed file, or the part of an input of family n (n).
constexpr int kFixed = -1;
constexpr int kNotLoaded = -2;
using RegionTableSources = std::array<int, kRegionTableCount>;

const starfiles::MemoryDataFiles& FixedRegionFiles() {
    static const starfiles::MemoryDataFiles files = {
        {starfiles::MemoryDataFileKey(kRegionTables[0].path), fuzz::sky_tables::RegionBoundaryFile()},
        {starfiles::MemoryDataFileKey(kRegionTables[1].path), fuzz::sky_tables::Tycho2RegionFile()},
        {starfiles::MemoryDataFileKey(kRegionTables[2].path), fuzz::sky_tables::GscRegionStartFile()},
    };
    return files;
}

// A family's files as a run looks them up: the key of each and which region table it is (-1 for
// none).
struct FamilyKeys {
    std::vector<std::string> keys;
    std::vector<int> regionTable;
    bool hasRegionTables = false;
};

const std::vector<FamilyKeys>& Keys() {
    static const std::vector<FamilyKeys> keys = [] {
        std::vector<FamilyKeys> all;
        for (const std::vector<FamilyFile>& files : Families()) {
            FamilyKeys& family = all.emplace_back();
            for (const FamilyFile& f : files) {
                family.keys.push_back(starfiles::MemoryDataFileKey(f.path));
                int table = -1;
                for (size_t t = 0; t < kRegionTableCount && !f.ignored; ++t)
                    if (starfiles::MemoryDataFileKey(kRegionTables[t].path) == family.keys.back())
                        table = static_cast<int>(t);
                family.regionTable.push_back(table);
                family.hasRegionTables = family.hasRegionTables || table >= 0;
            }
        }
        return all;
    }();
    return keys;
}

// What the boundary reader promises: a table it read holds 9537 possible boxes (RA 0..360
// degrees, Dec -90..+90, minimum not above maximum), one it refused is left empty.
void CheckRegionBoundaries(bool read) {
    constexpr int32_t circle = 360 * kRegionUnitsPerDegree, pole = 90 * kRegionUnitsPerDegree;
    const std::span<const RegionBoundary> table = GscRegionTable();
    FUZZ_CHECK(read ? table.size() == kStarRegionCount : table.empty());
    for (const RegionBoundary& r : table)
        FUZZ_CHECK(r.RAMin >= 0 && r.RAMin <= r.RAMax && r.RAMax <= circle && r.DecMin >= -pole &&
                   r.DecMin <= r.DecMax && r.DecMax <= pole);
}

// Makes each region table loaded from where a run wants it, own holding the family's files.
// Reading a table costs more than the rest of a run, so each stays from run to run while it is
// wanted from the same place: the fixed file, or an input's part that did not change (the same
// bytes give the same table, and nothing is mapped when it loads). An input's own table that its
// reader refuses stays unloaded, as in the program.
void UseRegionTables(const RegionTableSources& wanted, const std::array<bool, kRegionTableCount>& changed,
                     const starfiles::MemoryDataFiles& own) {
    static RegionTableSources loaded = {kNotLoaded, kNotLoaded, kNotLoaded};
    for (size_t t = 0; t < kRegionTableCount; ++t) {
        if (wanted[t] == loaded[t] && (wanted[t] == kFixed || !changed[t])) continue;
        if (kRegionTables[t].free) kRegionTables[t].free();
        starfiles::SetMemoryDataFiles(wanted[t] == kFixed ? &FixedRegionFiles() : &own);
        const bool read = kRegionTables[t].load();
        FUZZ_CHECK(read || wanted[t] != kFixed);
        if (t == 0 && wanted[t] != kFixed) CheckRegionBoundaries(read);
        loaded[t] = wanted[t];
    }
    starfiles::SetMemoryDataFiles(nullptr);
}

// Frees what a run read from its own files; the region tables stay.
void FreeRunTables() {
    UnmapTycho2Data();
    FreeStarNameTables();
    UnmapGscData();
    FreeGcvsZoneTable();
}

// The regions a walk visits: with the fixed tables only regions 0 and 1 hold stars, so the walk
// visits those and one empty region rather than 9535 empty ones; with a run's own tables, all.
const std::vector<int16_t>& WalkRegions(bool ownRegions) {
    static const std::vector<int16_t> fixed = {0, 1, 2};
    static const std::vector<int16_t> all = [] {
        std::vector<int16_t> regions(kStarRegionCount);
        for (int k = 0; k < kStarRegionCount; ++k)
            regions[static_cast<size_t>(k)] = static_cast<int16_t>(k);
        return regions;
    }();
    return ownRegions ? all : fixed;
}

// The profile's star settings and the two charts do not change between runs: made once, copied.
void CollectFields() {
    static const CStarCatalog settings;
    static const CMapProjection charts[] = {fuzz::Chart(83.8, -5.4, 1.0), fuzz::Chart(83.8, -5.4, 30.0)};
    for (const CMapProjection& chart : charts) {
        CStarCatalog catalog = settings;
        catalog.Collect(fuzz::Observer(), chart, nullptr, 1600, true);
        catalog.CollectGscStars(fuzz::Observer(), chart, nullptr);
    }
}

// Stars a walk looks at, and the few when the run brought its own region tables.
constexpr int kWalkStars = 200;
constexpr int kOwnRegionsWalkStars = 8;

// The walks and lookups of the family, then a chart's field collected; a run with its own region
// tables walks the first few stars only and collects nothing.
void Tycho2(bool ownRegions) {
    OpenTycho2Catalog();
    LoadStarNameTables();
    Tycho2RegionIterator walk;
    walk.Reset();
    const std::vector<int16_t>& regions = WalkRegions(ownRegions);
    int n = 0;
    const int stars = ownRegions ? kOwnRegionsWalkStars : kWalkStars;
    for (const uint8_t* record = walk.Next(3000, regions); record && n < stars;
         record = walk.Next(3000, regions), ++n) {
        const Tycho2Id id = Tycho2RecordId(record);
        const int index = Tycho2RecordIndex(record);
        FUZZ_CHECK(index >= 0 && index < Tycho2RecordCount());
        const int found = FindTycho2Record(id);
        FUZZ_CHECK(found < Tycho2RecordCount());
        std::string name;
        GetStarProperName(id, name);
        uint8_t letter, superscript, flamsteed, constellation;
        GetStarLabel(id, letter, superscript, flamsteed, constellation);
    }
    FindStarByBayer(0, 0, 0);
    FindStarByFlamsteed(1, 0);
    FindStarByProperName("Vega");
    Tycho2Record record;
    GetTycho2Record(0, record);
    if (!ownRegions) CollectFields();
}

void Gsc(bool ownRegions) {
    if (!OpenGscCatalog()) return;
    GscRegionIterator walk;
    walk.Reset();
    const std::vector<int16_t>& regions = WalkRegions(ownRegions);
    GscStarRef star;
    const int stars = ownRegions ? kOwnRegionsWalkStars : kWalkStars;
    for (int n = 0; n < stars && walk.Next(star, regions); ++n) {
        FUZZ_CHECK(star.Region >= 1 && star.Region <= kStarRegionCount);
        // Every plate of a star lies within a circle of its first (a wrapped sum would not).
        const std::vector<GscStarEntry> plates = FindGscStars(star.Region, star.Number);
        for (const GscStarEntry& entry : plates) {
            FUZZ_CHECK(entry.PlateId[4] == '\0');
            FUZZ_CHECK(std::llabs(static_cast<long long>(entry.RA) - plates.front().RA) < 36000000);
        }
        GscStarRef again;
        FindGscStar(star.Region, star.Number, again);
    }
    if (!ownRegions) CollectFields();
}

void Gcvs() {
    LoadGcvsZoneTable();
    CMappedCatalog catalog;
    if (catalog.Open()) {
        catalog.SelectZones(0, 6.2831853, -1.5707963, 1.5707963);
        catalog.ResetIteration();
        int n = 0;
        for (const uint8_t* record = catalog.NextRecord(); record && n < 500;
             record = catalog.NextRecord(), ++n) {
            const GcvsRecord r = GcvsRecord::FromBytes(record);
            GcvsRecord back;
            ReadGcvsRecord(r.Constellation(), r.NumberCode(), back);
        }
    }
    GcvsRecord record;
    ReadGcvsRecord(1, 1, record);
    std::string text;
    GetGcvsClassDescription("EA", text);
    GetGcvsClassDescription("", text);
}

void Wds() {
    for (int i = 0; i < 8; ++i) {
        std::vector<WdsRecord> records;
        ReadWdsRecords(i, records);
        for (const WdsRecord& r : records) {
            LookupWdsName(r.Discoverer, r.Number);
            std::string text;
            ReadWdsDiscoverer(r.Discoverer, text);
        }
        std::string text;
        ReadWdsNote(i, text);
    }
    std::string text;
    ReadWdsSynonymNote("STF 1", text);
    LookupWdsName("STF", 1);
}

void HipparcosAndBsc5() {
    for (const int n : {1, 2, 3, 100, 32767, 0, -1}) {
        HipparcosRecord hip;
        ReadHipparcosRecord(n, hip);
        std::string record, lines;
        bool remarks = false;
        int count = 0;
        ReadBsc5Record(n, record, remarks);
        ReadBsc5Remarks(n, lines, count);
        FUZZ_CHECK(lines.size() == static_cast<size_t>(count) * kBsc5RemarkLineSize || count == 0);
    }
}

void BinaryOrbits() {
    for (int i = -1; i < 8; ++i) {
        const int record = LookupBinaryOrbit(i);
        std::vector<BinaryOrbitRecord> records;
        std::string note;
        ReadBinaryOrbits(record, records, note);
        ReadBinaryOrbits(i, records, note);
    }
}

void CrossIndexes() {
    for (int i = -1; i < 8; ++i) {
        LookupHdNumber(i);
        LookupHipNumber(i);
        LookupPpmNumber(i);
        LookupSaoNumber(i);
        LookupHrNumber(i);
        int16_t zone = 0, number = 0;
        char suffix = ' ';
        LookupBdNumber(i, zone, number, suffix);
        LookupCdNumber(i, zone, number);
        LookupCpdNumber(i, zone, number);
        int constellation = 0;
        int16_t code = 0;
        LookupGcvsDesignation(i, constellation, suffix, code);
        LookupWdsRecord(i);
        FindTychoByHd(i);
        FindTychoByHip(i);
        FindTychoByPpm(i);
        FindTychoBySao(i);
        FindTychoByHr(i);
        FindTychoByBd(i, i, ' ');
        FindTychoByCd(129, i);
        FindTychoByCpd(i, i);
        FindTychoByGcvs(i, i);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    AddStringTable(ChartCoreStringTable());
    fuzz::Observer();
    UseRegionTables({kFixed, kFixed, kFixed}, {}, FixedRegionFiles());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t family = (data[0] & kFamilyBits) % Families().size();
    const bool asGiven = (data[0] & kAsGiven) != 0;
    const std::vector<FamilyFile>& files = Families()[family];
    const FamilyKeys& keys = Keys()[family];
    const bool ownRegions = (data[0] & kOwnRegionTables) != 0 && keys.hasRegionTables;
    const auto parts = fuzz::SplitParts(data + 1, size - 1, files.size());
    // A set of files per family, so that a family's files stay in memory while other families
    // run. A region part stays from the last input that brought it; nothing reads it while other
    // region tables are loaded.
    static std::vector<starfiles::MemoryDataFiles> memory(Families().size());
    RegionTableSources regionSources = {kFixed, kFixed, kFixed};
    std::array<bool, kRegionTableCount> regionPartChanged = {};
    for (size_t i = 0; i < files.size(); ++i) {
        const FamilyFile& f = files[i];
        const int table = keys.regionTable[i];
        if (f.ignored || (table >= 0 && !ownRegions)) continue;
        const bool changed =
            fuzz::SetPart(memory[family], keys.keys[i], parts[i], f.entrySize, asGiven ? 0 : f.entries);
        if (table >= 0) {
            regionSources[static_cast<size_t>(table)] = static_cast<int>(family);
            regionPartChanged[static_cast<size_t>(table)] = changed;
        }
    }
    FreeRunTables();
    UseRegionTables(regionSources, regionPartChanged, memory[family]);
    if (!ownRegions)
        FUZZ_CHECK(GscRegionTable().size() == kStarRegionCount &&
                   Tycho2RegionIndex().size() == kStarRegionCount + 1);
    starfiles::SetMemoryDataFiles(&memory[family]);
    switch (family) {
        case 0:
            Tycho2(ownRegions);
            break;
        case 1:
            Gsc(ownRegions);
            break;
        case 2:
            Gcvs();
            break;
        case 3:
            Wds();
            break;
        case 4:
            HipparcosAndBsc5();
            break;
        case 5:
            BinaryOrbits();
            break;
        default:
            CrossIndexes();
            break;
    }
    FreeRunTables();
    starfiles::SetMemoryDataFiles(nullptr);
    return 0;
}
