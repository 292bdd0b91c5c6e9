// Stepping through the catalogue objects the chart shows, nearest to a point first: the chart
// gathers the plane points of the objects its deep-sky, data-catalog, quick-catalog and
// target-list layers show (each layer's GetDistances) around the mouse cursor, and the step
// commands then hop from one to the next, forward or back, wrapping at the ends and passing over
// the objects that lie outside the chart's rectangle. The order stays as gathered until the chart
// is computed again (Invalidate), however the mouse moves meanwhile.
#pragma once

#include "DeepSkyLayer.h"

#include <cstdint>
#include <vector>

class CMapProjection;

class CVisibleObjectCursor {
public:
    // The list no longer matches the chart: the next step gathers afresh.
    void Invalidate() { m_Valid = 0; }
    bool IsValid() const { return m_Valid != 0; }

    // Takes the gathered entries (in the layers' order) and sorts them by squared distance,
    // nearest first; equal distances keep their gathered order, so that the same chart steps the
    // same way every time. Before the first step the index is -1.
    void Gather(std::vector<PlaneDistanceEntry> entries);

    // The next (previous) entry whose pixel lies inside the projection's chart rectangle, after
    // the current one, wrapping past the end; its plane point. False when there are no entries,
    // when the walk comes back to where it started, or when no entry lies inside.
    bool StepForward(double& x, double& y, const CMapProjection& projection);
    bool StepBack(double& x, double& y, const CMapProjection& projection);

    int Index() const { return m_Index; }
    const std::vector<PlaneDistanceEntry>& Entries() const { return m_Entries; }

private:
    bool Step(int direction, double& x, double& y, const CMapProjection& projection);

    uint8_t m_Valid = 0;
    int32_t m_Index = -1;
    std::vector<PlaneDistanceEntry> m_Entries;
};
