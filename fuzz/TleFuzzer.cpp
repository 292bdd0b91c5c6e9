// Two-line element files: the file reader and the column parser, then the propagator on every
// set the parser calls usable, around its epoch and a year either side.
#include "FuzzSupport.h"
#include "SatelliteElements.h"
#include "Sgp4Propagator.h"

#include <cmath>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("elements.tle", {data, size});
    std::vector<SatelliteElements> satellites;
    std::vector<std::string> names;
    FUZZ_CHECK(ReadTleFile(path, satellites, &names));
    FUZZ_CHECK(names.size() == satellites.size());
    // A few sets are enough to reach every path of the propagator.
    if (satellites.size() > 4) satellites.resize(4);
    for (const SatelliteElements& sat : satellites) {
        FUZZ_CHECK(sat.intlDesignator[sizeof sat.intlDesignator - 1] == '\0');
        if (!sat.usable) {
            FUZZ_CHECK(sat.period == 0.0);
            continue;
        }
        // A usable set has an epoch of the two-digit-year form, and so a date.
        FUZZ_CHECK(sat.epoch >= 0 && sat.epoch < 100000);
        FUZZ_CHECK(std::isfinite(sat.epochJD) && std::isfinite(sat.period) && sat.period > 0);
        CSgp4Propagator propagator;
        propagator.SetElements(sat);
        for (const double minutes : {0.0, 1440.0, -525960.0, 525960.0}) {
            EciVector position, velocity;
            propagator.Propagate(minutes, position, velocity);
        }
        EciVector position, velocity;
        propagator.PropagateAtJD(sat.epochJD + 0.5, position, velocity);
    }
    return 0;
}
