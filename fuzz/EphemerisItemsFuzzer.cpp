// Ephemeris item files (.eph): the column ids of a stored selection, then what the program does
// with them: write them back (what was read reads the same) and show cells of those columns with
// any values, as the ephemeris display does.
#include "EphemerisFormat.h"
#include "EphemerisTable.h"
#include "FuzzSupport.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<int16_t> ids = ParseEphemerisItems(data, size);
    FUZZ_CHECK(ids.size() <= size / 2);
    for (const int16_t id : ids)
        FUZZ_CHECK(id >= 0 && id < kEphemerisColumnCount);

    const std::string path = fuzz::ScratchFolder() + "/items.eph";
    FUZZ_CHECK(WriteEphemerisItemFile(path, ids));
    std::vector<int16_t> again;
    FUZZ_CHECK(ReadEphemerisItemFile(path, again));
    FUZZ_CHECK(again == ids);

    // The same bytes as the cells' values: every number a theory or a rounding could give.
    for (size_t i = 0; i < ids.size(); ++i) {
        EphemerisCell cell;
        cell.id = ids[i];
        if (size >= 8) std::memcpy(&cell.value, data + (i * 8) % (size - 7), 8);
        if (size >= 4) std::memcpy(&cell.integer, data + (i * 4) % (size - 3), 4);
        for (int kind = 0; kind <= 2; ++kind)
            for (int body = 0; body < 10; ++body) {
                const std::string text = FormatEphemerisCell(cell, kind, body);
                // Values of the sizes a table holds give texts of a table's widths.
                if (std::fabs(cell.value) < 1e6) FUZZ_CHECK(text.size() < 40);
            }
    }
    return 0;
}
