// The last-view stack of a chart or world-map view: where the chart was before each jump, zoom or
// recentring, so that the last-view command can go back. Not saved with the map file.
#pragma once

#include <vector>

struct ViewHistoryEntry {
    double ra = 0;     // centre, right ascension of date, radians
    double dec = 0;    // centre, declination of date, radians
    double field = 0;  // degrees, as CMapProjection::m_Field
};

class CViewHistory {
public:
    static constexpr int kMaxEntries = 100;

    CViewHistory() = default;
    ~CViewHistory();

    // Appends the entry unless it equals the last one in all three values; beyond 100 entries the
    // oldest is dropped.
    void Push(const ViewHistoryEntry& entry);
    // False when empty; otherwise takes the last entry off into `entry`.
    bool Pop(ViewHistoryEntry& entry);
    bool IsEmpty() const { return m_Entries.empty(); }
    int GetCount() const { return static_cast<int>(m_Entries.size()); }
    void RemoveAll() { m_Entries.clear(); }

private:
    std::vector<ViewHistoryEntry> m_Entries;  // oldest first
};
