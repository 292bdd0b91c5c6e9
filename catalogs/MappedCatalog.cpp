#include "MappedCatalog.h"

#include "StarFileAccess.h"

#include <numbers>

bool CMappedCatalog::Open() {
    Close();
    if (!LoadGcvsZoneTable()) return false;
    if (!starfiles::MapDataFile(kGcvsRecordFile, m_file, true)) return false;
    const int64_t count = starfiles::EntryCount(m_file.Size(), kGcvsRecordSize);
    if (count < GcvsZoneStart(kGcvsZoneCount)) {
        m_file.Close();
        return false;
    }
    m_open = true;
    ResetIteration();
    return true;
}

void CMappedCatalog::Close() {
    m_file.Close();
    m_open = false;
    m_inZone = false;
    m_cursor = -1;
}

void CMappedCatalog::SelectZones(double raLow, double raHigh, double decLow, double decHigh) {
    const double toDegrees = 180.0 / std::numbers::pi;
    raLow *= toDegrees;
    raHigh *= toDegrees;
    decLow *= toDegrees;
    decHigh *= toDegrees;
    m_zones.clear();
    for (int j = 0; j < kGcvsZoneCount; ++j) {
        const int band = j / 12;
        const int sector = j % 12;
        const double decBottom = 80.0 - 10.0 * band;
        const double decTop = 90.0 - 10.0 * band;
        const double raStart = 30.0 * sector;
        const double raEnd = raStart + 30.0;
        if (decTop < decLow || decBottom > decHigh) continue;
        const bool raOverlaps =
            raLow <= raHigh ? (raEnd >= raLow && raStart <= raHigh) : (raEnd >= raLow || raStart <= raHigh);
        if (raOverlaps) m_zones.push_back(static_cast<int16_t>(j));
    }
}

void CMappedCatalog::ResetIteration() {
    m_cursor = -1;
    m_inZone = false;
}

const uint8_t* CMappedCatalog::NextRecord() {
    if (!m_open) return nullptr;
    while (!m_inZone) {
        ++m_cursor;
        if (m_cursor >= static_cast<int>(m_zones.size())) {
            m_cursor = static_cast<int>(m_zones.size());
            return nullptr;
        }
        const int j = m_zones[static_cast<size_t>(m_cursor)];
        if (j < 0 || j >= kGcvsZoneCount) continue;
        const int first = GcvsZoneStart(j);
        const int end = GcvsZoneStart(j + 1);
        if (first >= end) continue;  // an empty zone is passed over
        m_current = m_file.Data() + static_cast<size_t>(first) * kGcvsRecordSize;
        m_end = m_file.Data() + static_cast<size_t>(end) * kGcvsRecordSize;
        m_inZone = true;
    }
    const uint8_t* record = m_current;
    m_current += kGcvsRecordSize;
    if (m_current >= m_end) m_inZone = false;
    return record;
}
