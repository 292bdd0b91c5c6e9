// Data catalog files (.cvd) as the chart reads them: the header check of the catalog list, the
// full header, then every record through the hour index, with its name and field texts.
#include "DataCatalogFile.h"
#include "DataCatalogReader.h"
#include "DataCatalogSet.h"
#include "FuzzSupport.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DataCatalogHeader header;
    size_t firstRecord = 0;
    if (DecodeDataCatalogHeader({data, size}, header, firstRecord) == DataCatalogReadStatus::Ok) {
        FUZZ_CHECK(header.RecordCount >= 0);
        FUZZ_CHECK(firstRecord +
                       static_cast<uint64_t>(header.RecordCount) * static_cast<uint64_t>(header.RecordSize) <=
                   size);
    }

    const std::string path = fuzz::WriteScratchFile("catalog.cvd", {data, size});
    std::string name, description;
    ReadDataCatalogHeader(path, name, description, true);
    DataCatalogEntry entry;
    entry.Path = path;
    CDataCatalogSet::LoadCatalogHeader(entry);
    if (!entry.Loaded) return 0;
    CDataCatalogReader reader;
    if (!reader.Open(entry)) return 0;
    int visited = 0;
    reader.ReadRecords(0, 1 << 20,
                       [&](std::span<const uint8_t> record, const DataCatalogRecord&, int32_t offset) {
                           std::string text;
                           DataCatalogRecordName(entry, record, text);
                           for (int32_t field = -1; field <= entry.FieldCount; ++field)
                               GetFieldText(entry, record, field, text);
                           std::vector<uint8_t> again;
                           FUZZ_CHECK(reader.ReadRecordAt(offset, again));
                           FUZZ_CHECK(again.size() == record.size());
                           return ++visited < 64;
                       });
    return 0;
}
