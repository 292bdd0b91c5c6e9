// The view parts of the other overlay components of the chart: compass rose, scale bar and horizon
// (MarkLayers.h, HorizonLayer.h), annotations, overlay files and tracks (AnnotationLayer.h,
// OverlayLayer.h, TrackLayer.h), and background images, whose drawing is built by the overlay
// subsystem and is nothing so far.
#pragma once

#include "AnnotationLayer.h"
#include "ColourTables.h"
#include "FontTables.h"
#include "HorizonLayer.h"
#include "MarkLayers.h"
#include "OverlayLayer.h"
#include "TrackLayer.h"

#include <cstdint>
#include <string>

class CAnnotationList;
class CBinaryReader;
class CBinaryWriter;
class CHorizonProfile;
class CMapProjection;
class CObserverDoc;
class COverlaySet;
class CSolarSystem;
class CTrackList;
class QPainter;
class QRect;
struct DeviceMetrics;

class CBkImageLayer {
public:
    void RenderTiles(const DeviceMetrics& dc, CObserverDoc& observer, CSolarSystem* solarSystem,
                     const CMapProjection& projection) {}
    void Draw(QPainter& dc) const {}
    void SaveSettings() const {}
    // Runs the display dialog; nonzero when the chart must be redrawn.
    int ConfigureDisplay() { return 0; }
    bool IsImageAvailableAt(int x, int y, const CMapProjection& projection) const { return false; }
    void RemoveAll() {}
};
