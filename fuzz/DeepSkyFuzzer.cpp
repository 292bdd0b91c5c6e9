// The deep-sky database, served from memory (starfiles::SetMemoryDataFiles) as the parts of one
// input: the record, zone, name, popular-name and outline files and the detail catalogues. The
// zone table is filled out to its size from the entries given unless the first byte's top bit
// asks for it as it stands. The reader's walk, names and lookups, the detail readers, then the
// chart's collection of objects and outlines in a narrow and a wide field.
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

void Collect() {
    for (const double field : {2.0, 60.0}) {
        const CMapProjection chart = fuzz::Chart(10.7, 41.3, field);
        CDeepSkyCatalog catalog;
        catalog.SetLevel(0, 2000, 0);
        catalog.Collect(fuzz::Observer(), chart, nullptr);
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
    const bool asGiven = (data[0] & 0x80) != 0;
    const auto parts = fuzz::SplitParts(data + 1, size - 1, kFileCount);
    static starfiles::MemoryDataFiles memory;
    for (size_t i = 0; i < kFileCount; ++i)
        fuzz::SetPart(memory, starfiles::MemoryDataFileKey(kFiles[i]), parts[i], 4,
                      i == 1 && !asGiven ? kDeepSkyZoneCount + 1 : 0);
    starfiles::SetMemoryDataFiles(&memory);
    FreeDeepSkyTables();
    Walk();
    Collect();
    FreeDeepSkyTables();
    starfiles::SetMemoryDataFiles(nullptr);
    return 0;
}
