// A read-only memory-mapped view of the GCVS record file with a set of selected zones and an
// iterator over their records (zones and record layout: GcvsCatalog.h). One object maps the file
// for the duration of one collection or lookup.
#pragma once

#include "GcvsCatalog.h"
#include "StarFileAccess.h"

#include <cstdint>
#include <vector>

class CMappedCatalog {
public:
    CMappedCatalog() = default;
    ~CMappedCatalog() { Close(); }
    CMappedCatalog(const CMappedCatalog&) = delete;
    CMappedCatalog& operator=(const CMappedCatalog&) = delete;

    // Loads the zone table (once) and maps "star\gcvs\gcvs.dat"; false, with nothing left open,
    // when a file is missing or gcvs.dat holds fewer records than the zone table claims.
    bool Open();
    void Close();
    bool IsOpen() const { return m_open; }

    // Selects the zones overlapping the window (radians; RA low > RA high: the window wraps
    // through RA 0), limits inclusive.
    void SelectZones(double raLow, double raHigh, double decLow, double decHigh);
    const std::vector<int16_t>& SelectedZones() const { return m_zones; }

    void ResetIteration();
    // The next 120-byte record of the selected zones, or null at the end (or when not open).
    const uint8_t* NextRecord();

private:
    std::vector<int16_t> m_zones;
    CCatalogFile m_file;
    bool m_open = false;
    bool m_inZone = false;
    int m_cursor = -1;
    const uint8_t* m_current = nullptr;
    const uint8_t* m_end = nullptr;
};
