// Catalog definitions (.cdd) as Catforge opens them: the decoder, the document's open command,
// and writing a decoded definition again.
#include "CatalogDefinition.h"
#include "CatforgeDoc.h"
#include "FuzzSupport.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CatalogDefinition definition;
    if (DecodeCatalogDefinition({data, size}, definition) == DefinitionReadStatus::Ok) {
        const std::vector<uint8_t> bytes = EncodeCatalogDefinition(definition);
        CatalogDefinition again;
        FUZZ_CHECK(DecodeCatalogDefinition(bytes, again) == DefinitionReadStatus::Ok);
        again.DataFilePath = definition.DataFilePath;  // kept to the field's size when written
        FUZZ_CHECK(EncodeCatalogDefinition(again) == bytes);
        FirstFieldOutsideRecord(definition);
    }
    CCatforgeDoc doc;
    doc.OnOpenDocument(fuzz::WriteScratchFile("catalog.cdd", {data, size}));
    doc.ProposedDataCatalogName();
    return 0;
}
