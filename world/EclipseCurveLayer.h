// The eclipse's traced curves on the world map (document part): the curve points of the eclipse
// (CSolarEclipse::m_Points) mapped into the plane for the view. The curve layer is not drawn yet:
// it holds no point, and the map shows its geography, grid and annotations only.
#pragma once

#include <cstdint>
#include <vector>

class CSolarEclipse;
class CWorldProjection;

struct CurvePlanePoint {
    int16_t kind = 0;
    int16_t pen = 0;
    int16_t label = 0;
    double x = 0, y = 0;
};

class CEclipseCurves {
public:
    void Compute(const CSolarEclipse& eclipse, const CWorldProjection& projection) { m_Computed = true; }

    std::vector<CurvePlanePoint> m_Points;
    bool m_Computed = false;
};
