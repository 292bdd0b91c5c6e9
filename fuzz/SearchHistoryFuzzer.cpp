// The search boxes' history files (SrchGen.dat, SrchDSCat.dat, SrchStar.dat): any bytes a file can
// hold, read as the boxes read them, added to as the boxes add, and written and read back.
#include "FuzzSupport.h"
#include "SearchHistory.h"

#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> entries =
        CSearchHistory::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(entries.size() <= CSearchHistory::kMaxEntries);
    CSearchHistory history;
    // Oldest first, so that the history the rule builds is the file's.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        FUZZ_CHECK(!it->empty());
        FUZZ_CHECK(it->find('\n') == std::string::npos);
        history.Add(*it);
    }
    // No entry twice, whatever its letter case: the rule built the same list.
    FUZZ_CHECK(history.Entries() == entries);
    // What is written reads back the same.
    FUZZ_CHECK(CSearchHistory::Parse(history.Serialise()) == entries);
    // A file of its own each run: a save takes in what another run left in a file it did not read.
    const std::string path = fuzz::ScratchFolder() + "/history.dat";
    std::filesystem::remove(path);
    FUZZ_CHECK(history.Save(path));
    CSearchHistory again;
    FUZZ_CHECK(again.Load(path));
    FUZZ_CHECK(again.Entries() == entries);
    // A text of the input added at the top stays one line of the file.
    history.Add(std::string(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(history.Entries().size() <= CSearchHistory::kMaxEntries);
    FUZZ_CHECK(CSearchHistory::Parse(history.Serialise()).size() <= history.Entries().size());
    return 0;
}
