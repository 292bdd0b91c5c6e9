// The deep-sky database, served from memory (starfiles::SetMemoryDataFiles) as the parts of one
// input: the record, zone, name, popular-name and outline files and the detail catalogues. The
// reader's walk, names and lookups, the detail readers, then the chart's collection of objects
// and outlines in a narrow and a wide field.
//
// The zone table is read once, from the fixed table of FuzzSky.h, and stays loaded across runs.
// An input whose first byte has bit 6 set brings its own instead: it is read from its part,
// filled out to its size from the entries given unless the top bit asks for it as it stands, and
// the fixed table is read again for the next run without bit 6. Without bit 6 the zone part is
// ignored.
#include "FuzzSky.h"
#include "FuzzSupport.h"

#include "ChartCoreStrings.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyDetails.h"
#include "DeepSkyReader.h"
#include "StarFileAccess.h"
#include "StringTable.h"

#include <string>
#include <vector>

namespace {

const char* const kFiles[] = {
    kDeepSkyRecordFile,
    kDeepSkyZoneFile,
    kDeepSkyNameFile,
    kDeepSkyNameIndexFile,
    kDeepSkyPopularIndexFile,
    kDeepSkyPopularNameFile,
    kDeepSkyShapeIndexFile,
    kDeepSkyShapeFile,
    "DeepSky\\NGCIC\\ngcic.idx",
    "DeepSky\\NGCIC\\ngcic.dat",
    "DeepSky\\SAC\\sac.idx",
    "DeepSky\\SAC\\sac.dat",
    "DeepSky\\LEDA\\leda.idx",
    "DeepSky\\LEDA\\leda.dat",
    "DeepSky\\LEDA\\ledaname.dat",
    "DeepSky\\Harris\\Harris.idx",
    "DeepSky\\Harris\\Harris.dat",
    "DeepSky\\PN\\pn.idx",
    "DeepSky\\PN\\pn.dat",
};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];
constexpr size_t kZonePart = 1;
constexpr uint8_t kAsGiven = 0x80;
constexpr uint8_t kOwnZoneTable = 0x40;

void LoadFixedZoneTable() {
    static const starfiles::MemoryDataFiles fixed = {
        {starfiles::MemoryDataFileKey(kDeepSkyZoneFile), fuzz::sky_tables::DeepSkyZoneFile()}};
    starfiles::SetMemoryDataFiles(&fixed);
    FUZZ_CHECK(LoadZoneTable());
    starfiles::SetMemoryDataFiles(nullptr);
}

// Makes the fixed zone table loaded, or frees it for an input's own, which the reader then loads
// on its first use. Either stays from run to run while it is wanted again (an input's own while
// its part is unchanged: the same bytes give the same table).
void UseZoneTable(bool own, bool partChanged) {
    static bool ownLoaded = false;
    if (own == ownLoaded && !partChanged) return;
    FreeDeepSkyTables();
    if (!own) LoadFixedZoneTable();
    ownLoaded = own;
}

void Details(int32_t n) {
    NgcIcRecord ngc;
    ReadNgcIcDetails(n, ngc);
    SacRecord sac;
    ReadSacDetails(n, sac);
    LedaRecord leda;
    if (ReadLedaDetails(n, leda)) {
        std::vector<std::string> names;
        ReadLedaNames(leda, names);
    }
    HarrisRecord harris;
    ReadHarrisDetails(n, harris);
    PnRecord pn;
    ReadPnDetails(n, pn);
}

void Walk() {
    CDeepSkyReader reader;
    if (!reader.Open()) return;
    reader.SelectZones(0, 6.2831853, -1.5707963, 1.5707963);
    int n = 0;
    for (const DeepSkyRecord* record = reader.Next(); record && n < 200; record = reader.Next(), ++n) {
        const int32_t number = reader.RecordNumber();
        FUZZ_CHECK(number >= 0 && number < reader.RecordCount());
        reader.GetNames(*record);
        const std::string name = reader.GetFirstName(*record);
        if (!name.empty()) CDeepSkyReader::FindRecord(name, record->Type);
        std::string popular;
        CDeepSkyReader::GetPopularName(number, popular);
        CDeepSkyReader::GetShapeOffset(number);
        DeepSkyRecord again;
        FUZZ_CHECK(CDeepSkyReader::ReadRecord(number, again));
        if (n < 8) Details(number);
    }
    // A wrapping window and a window that is not a number.
    reader.SelectZones(6.0, 0.5, -0.2, 0.2);
    for (int i = 0; i < 50 && reader.Next(); ++i) {
    }
    reader.SelectZones(0, 1e300, -1, 1);
    reader.Next();
    for (const char* name : {"M 31", "NGC 224", "Andromeda Galaxy", ""})
        CDeepSkyReader::FindRecord(name, 0);
    ResolveDeepSkyName("Andromeda Galaxy");
    Details(-1);
    Details(1 << 30);
}

// The profile's deep-sky settings and the two charts do not change between runs: made once,
// copied.
void Collect() {
    static const CDeepSkyCatalog settings;
    static const CMapProjection charts[] = {fuzz::Chart(10.7, 41.3, 2.0), fuzz::Chart(10.7, 41.3, 60.0)};
    for (const CMapProjection& chart : charts) {
        CDeepSkyCatalog catalog = settings;
        catalog.SetLevel(0, 2000, 0);
        catalog.Collect(fuzz::Observer(), chart, nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    AddStringTable(ChartCoreStringTable());
    fuzz::Observer();
    LoadFixedZoneTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool asGiven = (data[0] & kAsGiven) != 0;
    const bool ownZones = (data[0] & kOwnZoneTable) != 0;
    const auto parts = fuzz::SplitParts(data + 1, size - 1, kFileCount);
    // The zone part stays from the last input that brought it; nothing reads it while the fixed
    // table is loaded.
    static starfiles::MemoryDataFiles memory;
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all;
        for (const char* file : kFiles)
            all.push_back(starfiles::MemoryDataFileKey(file));
        return all;
    }();
    bool zonePartChanged = false;
    for (size_t i = 0; i < kFileCount; ++i) {
        if (i == kZonePart && !ownZones) continue;
        const bool changed = fuzz::SetPart(memory, keys[i], parts[i], 4,
                                           i == kZonePart && !asGiven ? kDeepSkyZoneCount + 1 : 0);
        zonePartChanged |= i == kZonePart && changed;
    }
    FreeDeepSkyIndexes();
    UseZoneTable(ownZones, zonePartChanged);
    if (!ownZones) FUZZ_CHECK(ZoneStartTable().size() == kDeepSkyZoneCount + 1);
    starfiles::SetMemoryDataFiles(&memory);
    Walk();
    Collect();
    FreeDeepSkyIndexes();
    starfiles::SetMemoryDataFiles(nullptr);
    return 0;
}
