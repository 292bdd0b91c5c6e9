#include "VisibleObjectCursor.h"

#include "MapProjection.h"

#include <algorithm>

void CVisibleObjectCursor::Gather(std::vector<PlaneDistanceEntry> entries) {
    m_Entries = std::move(entries);
    // Stable: objects at the same distance (a pair drawn at one point) always come in the same
    // order, so that stepping through a chart twice visits it the same way.
    std::stable_sort(
        m_Entries.begin(), m_Entries.end(),
        [](const PlaneDistanceEntry& a, const PlaneDistanceEntry& b) { return a.Distance2 < b.Distance2; });
    m_Index = -1;
    m_Valid = 1;
}

bool CVisibleObjectCursor::StepForward(double& x, double& y, const CMapProjection& projection) {
    return Step(+1, x, y, projection);
}

bool CVisibleObjectCursor::StepBack(double& x, double& y, const CMapProjection& projection) {
    return Step(-1, x, y, projection);
}

bool CVisibleObjectCursor::Step(int direction, double& x, double& y, const CMapProjection& projection) {
    const int count = static_cast<int>(m_Entries.size());
    if (count == 0) return false;
    const int start = m_Index;
    const DeviceRect& r = projection.m_Rect;
    for (int tries = 0; tries < count; ++tries) {
        m_Index += direction;
        if (m_Index >= count) m_Index = 0;
        if (m_Index < 0) m_Index = count - 1;
        // Back where the walk began: every other entry was tried.
        if (m_Index == start) return false;
        const PlaneDistanceEntry& e = m_Entries[static_cast<size_t>(m_Index)];
        int px = 0, py = 0;
        projection.PlaneToScreen(e.X, e.Y, px, py);
        if (px >= r.left && px < r.right && py >= r.top && py < r.bottom) {
            x = e.X;
            y = e.Y;
            return true;
        }
    }
    return false;
}
