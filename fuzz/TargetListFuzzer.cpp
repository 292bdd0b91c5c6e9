// Target lists (.tgl): reading a list, merging another into it, and the line format both use.
#include "FuzzSupport.h"
#include "Profile.h"
#include "TargetList.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("list.tgl", {data, size});
    WriteProfileString("TargetList", "Path", path);
    CTargetList list;
    list.LoadSettings();
    if (list.Load()) {
        // Each entry written as a line reads back as itself.
        for (const TargetListEntry& entry : list.GetEntries()) {
            TargetListEntry back;
            const std::string line = CTargetList::FormatLine(entry);
            if (CTargetList::ParseLine(line, back))
                FUZZ_CHECK(back.name == entry.name && back.type == entry.type);
        }
        std::string name;
        int type = 0, day = 0, month = 0, year = 0;
        bool observed = false;
        for (bool more = list.GetFirst(name, type, observed, day, month, year); more;
             more = list.GetNext(name, type, observed, day, month, year)) {
        }
    }
    CTargetList other;
    other.Reset();
    other.Merge(path, 0);
    other.Merge(path, 1);
    return 0;
}
