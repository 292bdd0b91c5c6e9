// The constellation files, served from memory (starfiles::SetMemoryDataFiles) as the parts of
// one input: the figure table with the Tycho-2 files its stars point into, the boundaries and
// the name anchors. The figure table's loader, then the three computations of a chart's
// constellation part in a narrow field, a wide one and one about the pole, and the label lookup.
#include "FuzzSky.h"
#include "FuzzSupport.h"

#include "ChartCoreStrings.h"
#include "Constellations.h"
#include "StarCatalog.h"
#include "StarFileAccess.h"
#include "StringTable.h"
#include "Tycho2Catalog.h"

#include <cmath>

namespace {

const char* const kFiles[] = {"star\\Tycho2\\ConstFig.dat", "data\\conbound.dat", "data\\conname.dat",
                              "star\\Tycho2\\Tycho2.dat", "star\\Tycho2\\t2region.idx"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    AddStringTable(ChartCoreStringTable());
    fuzz::Observer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool asGiven = (data[0] & 0x80) != 0;
    const auto parts = fuzz::SplitParts(data + 1, size - 1, 5);
    static starfiles::MemoryDataFiles memory;
    for (size_t i = 0; i < 5; ++i)
        fuzz::SetPart(memory, starfiles::MemoryDataFileKey(kFiles[i]), parts[i], kTycho2RegionEntrySize,
                      i == 4 && !asGiven ? 9538 : 0);
    starfiles::SetMemoryDataFiles(&memory);
    FreeConstellationFigures();
    FreeTycho2Tables();

    if (!LoadConstellationFigures()) FUZZ_CHECK(ConstellationFigureTable.Lines.empty());
    for (const auto& [ra, dec, field] :
         {std::tuple{83.8, -5.4, 5.0}, {120.0, 20.0, 80.0}, {0.0, 89.0, 20.0}}) {
        const CMapProjection chart = fuzz::Chart(ra, dec, field);
        CStarCatalog stars;
        CConstellations constellations;
        constellations.Reset();
        constellations.ComputeFigures(fuzz::Observer(), stars, chart, nullptr, 1);
        constellations.ComputeNames(fuzz::Observer(), chart);
        constellations.ComputeBoundaries(fuzz::Observer(), chart);
        for (const ConstellationFigureSegment& s : constellations.Figures)
            FUZZ_CHECK(std::isfinite(s.X1) && std::isfinite(s.Y1) && std::isfinite(s.X2) &&
                       std::isfinite(s.Y2));
        for (int index : {0, 1, 87, 88, 255}) {
            double r = 0, d = 0;
            GetConstellationLabelPosition(constellations, index, fuzz::Observer(), r, d);
        }
    }
    FreeConstellationFigures();
    FreeTycho2Tables();
    starfiles::SetMemoryDataFiles(nullptr);
    return 0;
}
