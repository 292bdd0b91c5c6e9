// Catforge's Compile command: a catalog definition (.cdd) and the text catalogue it describes,
// as two parts of one input. Whatever compiles must be written as a data catalog file that the
// chart then reads, with every record where its header says. Before that, the text catalogue is
// looked at as Catforge's General and Browse Data dialogs do: its first line's length and pages
// of whole records cut into the definition's fields.
#include "BinaryReader.h"
#include "CatalogDefinition.h"
#include "CatforgeDoc.h"
#include "DataCatalogCompiler.h"
#include "DataCatalogFile.h"
#include "DataCatalogSet.h"
#include "DataFileRecords.h"
#include "FuzzSupport.h"
#include "Utility.h"

#include <algorithm>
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

    // The record length found from the first line ends on a line end within reach.
    const int32_t detected = DetectRecordLength(parts[1]);
    FUZZ_CHECK(detected >= 0 && detected <= static_cast<int32_t>(kRecordLengthProbeBytes) + 1);
    if (detected > 0) {
        const uint8_t last = parts[1][static_cast<size_t>(detected) - 1];
        FUZZ_CHECK(last == '\n' || last == '\r');
    }
    // A page of the Browse Data dialog: whole records only, and field cells within them.
    const int32_t length = doc.m_Definition.RecordLength;
    int64_t total = 0;
    bool partialTail = false;
    if (CountDataFileRecords(doc.m_Definition.DataFilePath, length, total, partialTail)) {
        FUZZ_CHECK(total * length + (partialTail ? 1 : 0) <= static_cast<int64_t>(parts[1].size()));
        std::vector<std::string> page;
        bool reachedEnd = false;
        const int64_t first = total > 1 ? total / 2 : 0;
        FUZZ_CHECK(ReadDataFileRecords(doc.m_Definition.DataFilePath, length, first, 16, page, reachedEnd));
        FUZZ_CHECK(static_cast<int64_t>(page.size()) == std::min<int64_t>(16, total - first));
        FUZZ_CHECK(reachedEnd == (total - first < 16));
        for (const std::string& record : page) {
            FUZZ_CHECK(record.size() == static_cast<size_t>(length));
            for (const FieldDefinition& field : doc.m_Definition.Fields) {
                const std::string_view cell = FieldBytes(record, field);
                FUZZ_CHECK(cell.empty() || (cell.data() >= record.data() &&
                                            cell.data() + cell.size() <= record.data() + record.size()));
            }
        }
    }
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
