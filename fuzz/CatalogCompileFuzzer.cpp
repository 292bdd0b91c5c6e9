// Catforge's Compile command: a catalog definition (.cdd) and the text catalogue it describes,
// as two parts of one input. Whatever compiles must be written as a data catalog file that the
// chart then reads, with every record where its header says.
#include "BinaryReader.h"
#include "CatalogDefinition.h"
#include "CatforgeDoc.h"
#include "DataCatalogCompiler.h"
#include "DataCatalogFile.h"
#include "DataCatalogSet.h"
#include "FuzzSupport.h"
#include "Utility.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parts = fuzz::SplitParts(data, size, 2);
    CCatforgeDoc doc;
    if (DecodeCatalogDefinition(parts[0], doc.m_Definition) != DefinitionReadStatus::Ok) return 0;
    doc.m_Definition.DataFilePath = fuzz::WriteScratchFile("catalog.txt", parts[1]);
    CDataCatalogCompiler compiler;
    if (!compiler.CompileRecords(doc)) return 0;
    FUZZ_CHECK(doc.m_RecordCount > 0);
    FUZZ_CHECK(doc.m_Records.size() ==
               static_cast<size_t>(doc.m_RecordCount) * static_cast<size_t>(doc.m_RecordSize));

    const std::string path = fuzz::ScratchFolder() + "/catalog.cvd";
    if (!doc.WriteDataCatalogFile(path)) return 0;  // a user symbol whose numbers do not fit
    std::vector<uint8_t> bytes;
    FUZZ_CHECK(ReadWholeFile(path, bytes));
    DataCatalogHeader header;
    size_t firstRecord = 0;
    FUZZ_CHECK(DecodeDataCatalogHeader(bytes, header, firstRecord) == DataCatalogReadStatus::Ok);
    FUZZ_CHECK(header.RecordCount == doc.m_RecordCount);
    DataCatalogEntry entry;
    entry.Path = path;
    CDataCatalogSet::LoadCatalogHeader(entry);
    FUZZ_CHECK(entry.Loaded);
    return 0;
}
