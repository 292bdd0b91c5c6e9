// usercat.dat and overlay.dat, the lists of the user's data catalogs and overlay files (one
// layout): the reader, and writing what it read again.
#include "ExternalFileList.h"
#include "FuzzSupport.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("usercat.dat", {data, size});
    std::vector<FileListRecord> records;
    if (!ReadFileList(path, records)) {
        FUZZ_CHECK(records.empty());
        return 0;
    }
    for (const FileListRecord& r : records) {
        FUZZ_CHECK(r.path.size() <= kFileListPathSize);  // a full field has no terminator
        FUZZ_CHECK(r.LevelLow >= -1 && r.LevelLow <= 9 && r.LevelHigh >= -1 && r.LevelHigh <= 9);
    }
    const std::string again = fuzz::ScratchFolder() + "/overlay.dat";
    FUZZ_CHECK(WriteFileList(again, records));
    std::vector<FileListRecord> reread;
    FUZZ_CHECK(ReadFileList(again, reread));
    FUZZ_CHECK(reread.size() == records.size());
    for (size_t i = 0; i < records.size(); ++i)  // the writer keeps 259 bytes of a path
        FUZZ_CHECK(reread[i].path == records[i].path.substr(0, kFileListPathSize - 1) &&
                   reread[i].LevelLow == records[i].LevelLow && reread[i].LevelHigh == records[i].LevelHigh);
    return 0;
}
