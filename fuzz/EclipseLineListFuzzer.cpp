// The eclipse-line lists of the world map (.EclipseLine): the stream reader and the file reader,
// with what a list read from a file must survive (item values, texts, writing it again).
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "EclipseLineList.h"
#include "FuzzSupport.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<EclipseLineEntry> lines;
    bool read = false;
    try {
        CBinaryReader reader(data, size);
        read = ReadEclipseLines(reader, lines);
    } catch (const CFileFormatError&) {
    }
    std::vector<EclipseLineEntry> fromFile;
    const std::string path = fuzz::WriteScratchFile("list.EclipseLine", {data, size});
    const bool fileRead = ReadEclipseLineFile(path, fromFile);
    if (!read) FUZZ_CHECK(lines.empty());
    if (!fileRead) FUZZ_CHECK(fromFile.empty());
    for (const EclipseLineEntry& entry : fromFile) {
        EclipseLineText(entry);
        EclipseLineFromItemValue(EclipseLineItemValue(entry));
    }
    if (fileRead) {
        // What was read is written back and reads the same.
        CBinaryWriter writer;
        WriteEclipseLines(writer, fromFile);
        std::vector<EclipseLineEntry> again;
        CBinaryReader reader(writer.Bytes());
        FUZZ_CHECK(ReadEclipseLines(reader, again));
        FUZZ_CHECK(again == fromFile);
    }
    return 0;
}
