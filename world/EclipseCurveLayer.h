// The eclipse's traced curves on the world map (document part): the curve points of the eclipse
// (CSolarEclipse::m_Points, in order) mapped into the projection plane and clipped to the square
// [-L, L]^2 that holds the view. A piece that leaves the square ends on its edge with the exit
// point; one that comes back starts a new piece (pen 0) at the entry point. There is no far-side
// test: the square alone decides.
#pragma once

#include <cstdint>
#include <vector>

class CSolarEclipse;
class CWorldProjection;

struct CurvePlanePoint {
    int16_t kind = 0;
    int16_t pen = 0;    // 0 starts a piece, 1 continues it
    int16_t label = 0;  // percent (kinds 5, 6), minute of the UT day (kind 9)
    double x = 0, y = 0;
};

class CEclipseCurves {
public:
    void Compute(const CSolarEclipse& eclipse, const CWorldProjection& projection);

    std::vector<CurvePlanePoint> m_Points;
    bool m_Computed = false;
};
