// The predicted satellite passes drawn on the chart. Built by the satellite subsystem; empty so far.
#pragma once

#include "ColourTables.h"
#include "FontTables.h"

#include <string>

class CMapProjection;
class CObserverDoc;
class CSatelliteManager;
class QPainter;
struct DeviceMetrics;

class CSatellitePassLayer {
public:
    void Rebuild(const CSatelliteManager& manager, const CMapProjection& projection) {}
    void ClearTracks() {}
    void Project(const CSatelliteManager& manager, const CMapProjection& projection) {}
    void Draw(QPainter& dc, CObserverDoc& observer, const ColourEntry& lines, const ColourEntry& marks,
              const ColourEntry& labels, const LogFont& font, int colourMode) const {}
    bool HasTracks() const { return false; }
    // The UT Julian date of the pass point under the point, with its RA and Dec of date and the
    // satellite's name; -1 when there is none.
    double HitTest(const DeviceMetrics& dc, int x, int y, const CMapProjection& projection, double& ra,
                   double& dec, std::string& name) const {
        return -1.0;
    }
};
