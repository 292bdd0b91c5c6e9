// The eclipse search's results file ("EclipseSearch.dat") and the eclipse list files: the results
// decoder and the file reader, then what the results window does with a record (its cells); the
// list decoder and the list file read from the data folder, with the entries' dates and words.
#include "EclipseList.h"
#include "EclipseSearch.h"
#include "FuzzSupport.h"
#include "Utility.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    StoreDataRoot(fuzz::DataRoot().c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int start = 0, end = 0;
    std::vector<EclipseSearchResult> results;
    const bool decoded = DecodeEclipseSearchResults({data, size}, start, end, results);
    if (!decoded) FUZZ_CHECK(results.empty());
    if (decoded) {
        // The count is bounded by the file, and what was read writes back as it was read.
        FUZZ_CHECK(kEclipseSearchHeaderSize + results.size() * kEclipseSearchRecordSize <= size);
        std::vector<EclipseSearchResult> again;
        int s2 = 0, e2 = 0;
        const std::vector<uint8_t> bytes = EncodeEclipseSearchResults(start, end, results);
        FUZZ_CHECK(DecodeEclipseSearchResults(bytes, s2, e2, again));
        FUZZ_CHECK(again.size() == results.size() && s2 == start && e2 == end);
        for (const EclipseSearchResult& r : results)
            EclipseListDateText(r.entry.year, r.entry.month, r.entry.day);
    }
    const std::string path = fuzz::WriteScratchFile("EclipseSearch.dat", {data, size});
    std::vector<EclipseSearchResult> fromFile;
    FUZZ_CHECK(ReadEclipseSearchFile(path, start, end, fromFile) == decoded);

    // The same bytes as a list file.
    const std::vector<EclipseListEntry> entries = DecodeEclipseList({data, size});
    FUZZ_CHECK(entries.size() == size / kEclipseListEntrySize);
    fuzz::WriteDataFile("data/solar5.dat", {data, size});
    FUZZ_CHECK(ReadEclipseListFile(true, 5).size() == entries.size());
    for (const EclipseListEntry& e : entries) {
        EclipseListDateText(e.year, e.month, e.day);
        EclipseListTypeWord(false, e.type);
        EclipseListJulianDate(e);
    }
    return 0;
}
