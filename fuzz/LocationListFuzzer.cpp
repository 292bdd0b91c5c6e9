// Data\Location.dat, the places of the location dialog: the whole-file reader and its line parser.
#include "FuzzSupport.h"
#include "LocationList.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("Location.dat", {data, size});
    const LocationList list = ReadLocationList(path);
    FUZZ_CHECK(list.names.size() == list.entries.size());
    std::string name;
    LocationEntry entry;
    ParseLocationLine(std::string_view(reinterpret_cast<const char*>(data), size), name, entry);
    return 0;
}
