// The star catalogue files, served from memory (starfiles::SetMemoryDataFiles): the first byte
// of an input chooses a family of files, the rest holds that family's files as parts. Tables
// that must have an exact size are filled out from the entries given (FillTable) unless the
// first byte's top bit asks for them as they stand. Each family's loaders, walks and lookups
// run, the Tycho-2 and GSC families also through a collection of a chart's field.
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

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A file of a family: its name, and for fixed-size tables the entry size and count.
struct FamilyFile {
    const char* path;
    size_t entrySize = 0;
    size_t entries = 0;
};

const std::vector<std::vector<FamilyFile>>& Families() {
    static const std::vector<std::vector<FamilyFile>> families = {
        // 0 Tycho-2
        {{"star\\Tycho2\\Tycho2.dat"},
         {"star\\Tycho2\\t2region.idx", kTycho2RegionEntrySize, 9538},
         {"star\\Tycho2\\T2Id.idx"},
         {"star\\Tycho2\\StarLabl.dat"},
         {"star\\Tycho2\\StarProp.dat"},
         {"data\\rgnbound.dat", kRegionBoundarySize, kStarRegionCount}},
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

std::vector<int16_t> AllRegions() {
    std::vector<int16_t> all(kStarRegionCount);
    for (int k = 0; k < kStarRegionCount; ++k)
        all[static_cast<size_t>(k)] = static_cast<int16_t>(k);
    return all;
}

void CollectFields() {
    for (const double field : {1.0, 30.0}) {
        const CMapProjection chart = fuzz::Chart(83.8, -5.4, field);
        CStarCatalog catalog;
        catalog.Collect(fuzz::Observer(), chart, nullptr, 1600, true);
        catalog.CollectGscStars(fuzz::Observer(), chart, nullptr);
    }
}

void Tycho2() {
    OpenTycho2Catalog();
    LoadStarNameTables();
    Tycho2RegionIterator walk;
    walk.Reset();
    const std::vector<int16_t> all = AllRegions();
    int n = 0;
    for (const uint8_t* record = walk.Next(3000, all); record && n < 200;
         record = walk.Next(3000, all), ++n) {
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
    CollectFields();
}

void Gsc() {
    if (!OpenGscCatalog()) return;
    GscRegionIterator walk;
    walk.Reset();
    const std::vector<int16_t> all = AllRegions();
    GscStarRef star;
    for (int n = 0; n < 200 && walk.Next(star, all); ++n) {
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
    CollectFields();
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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t family = data[0] % Families().size();
    const bool asGiven = (data[0] & 0x80) != 0;
    const std::vector<FamilyFile>& files = Families()[family];
    const auto parts = fuzz::SplitParts(data + 1, size - 1, files.size());
    static starfiles::MemoryDataFiles memory;
    std::vector<std::string> keys;
    bool regionsChanged = false;
    for (size_t i = 0; i < files.size(); ++i) {
        const FamilyFile& f = files[i];
        keys.push_back(starfiles::MemoryDataFileKey(f.path));
        const bool changed =
            fuzz::SetPart(memory, keys.back(), parts[i], f.entrySize, asGiven ? 0 : f.entries);
        if (keys.back() == starfiles::MemoryDataFileKey("data\\rgnbound.dat")) regionsChanged = changed;
    }
    fuzz::KeepOnly(memory, keys);
    starfiles::SetMemoryDataFiles(&memory);
    // The region table is read again only when its file changed: the same bytes give the same
    // table, and reading 9537 entries would take most of a run.
    FreeTycho2Tables();
    CloseGscCatalog();
    FreeGcvsZoneTable();
    if (regionsChanged || GscRegionTable().size() != kStarRegionCount) {
        FreeGscRegionTable();
        LoadGscRegionTable();
    }
    switch (family) {
        case 0:
            Tycho2();
            break;
        case 1:
            Gsc();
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
    FreeTycho2Tables();
    CloseGscCatalog();
    FreeGcvsZoneTable();
    starfiles::SetMemoryDataFiles(nullptr);
    return 0;
}
