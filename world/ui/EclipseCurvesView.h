// The eclipse's curves on the world map (view part). The curve layer is not drawn yet: it has no
// point to convert and draws nothing.
#pragma once

#include "ColourTables.h"
#include "DeviceMetrics.h"
#include "FontTables.h"

class CEclipseCurves;
class CWorldProjection;
class QPainter;

class CEclipseCurvesView {
public:
    void Reproject(const CEclipseCurves& curves, const CWorldProjection& projection) {}
    void Draw(QPainter& painter, const DeviceMetrics& dc, const ColourTable& colours, const FontTable& fonts,
              int colourMode) const {}
};
