// The small coastline file of the ground-track map: the reader on the input as a WorldSmall.dat,
// then the builder on the input as a region's coastline file, whose result must read back whole.
#include "FuzzSupport.h"
#include "WorldSmall.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string small = fuzz::WriteScratchFile("WorldSmall.dat", {data, size});
    std::vector<WorldSmallPoint> points;
    FUZZ_CHECK(ReadWorldSmall(small, points));
    FUZZ_CHECK(points.size() == size / kWorldSmallRecord);

    const std::string cbd = fuzz::WriteScratchFile("cil.cbd", {data, size});
    const std::string out = small + ".built";
    std::remove(out.c_str());
    const bool built = BuildWorldSmall(out, [&cbd](const std::string& relative, std::string& full) {
        full = cbd;
        return relative == "World\\Europe\\cil.cbd";
    });
    FUZZ_CHECK(built == std::filesystem::exists(out));
    FUZZ_CHECK(!std::filesystem::exists(out + ".part"));
    if (built) {
        FUZZ_CHECK(std::filesystem::file_size(out) % kWorldSmallRecord == 0);
        FUZZ_CHECK(ReadWorldSmall(out, points));
        // Every segment starts a line.
        FUZZ_CHECK(points.empty() || points.front().pen == 0);
        for (const WorldSmallPoint& p : points)
            FUZZ_CHECK(p.pen == 0 || p.pen == 1);
    }
    return 0;
}
