// The view parts of the other overlay components of the chart: compass rose, scale bar and horizon
// (MarkLayers.h, HorizonLayer.h), annotations, overlay files, tracks and background images. Each
// keeps its display switch and level range; what the last four draw is built by the overlay
// subsystem and is nothing so far.
#pragma once

#include "CatalogLevelRow.h"
#include "ColourTables.h"
#include "FontTables.h"
#include "HorizonLayer.h"
#include "MarkLayers.h"

#include <cstdint>
#include <string>
#include <vector>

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

class CAnnotationLayer {
public:
    int BuildScreenShapes(const DeviceMetrics& dc, CAnnotationList& list, const CMapProjection& projection) {
        return 1;
    }
    void Reproject(const DeviceMetrics& dc, CAnnotationList& list, const CMapProjection& projection) {}
    void Draw(const CMapProjection& projection, QPainter& dc, int colourMode) const {}
    void SaveSettings() const {}
    // Files of versions 3 and earlier end their view block with an obsolete annotation block: i16
    // count, then 26 bytes per mark (three f64 and an i16). Read past; throws CFileFormatError when
    // it is cut short.
    static void SkipLegacyAnnotationBlock(CBinaryReader& file, int version);
};

class COverlayLayer {
public:
    int BuildScreenPoints(COverlaySet& set, const CMapProjection& projection) { return 1; }
    void Reproject(COverlaySet& set, const CMapProjection& projection) {}
    void Draw(const COverlaySet& set, QPainter& dc, int colourMode) const {}
    // After the catalogue levels dialog: the overlays' rows are taken back from the front (none yet).
    void ApplySelection(const CMapProjection& projection, COverlaySet& set, CObserverDoc& observer,
                        CSolarSystem* solarSystem, std::vector<CatalogLevelRow>& rows) {}
};

class CTrackLayer {
public:
    int BuildScreenPoints(CTrackList& list, const CMapProjection& projection) { return 1; }
    void Reproject(CTrackList& list, const CMapProjection& projection) {}
    void Draw(QPainter& dc, const CTrackList& list, const ColourEntry& lines, const ColourEntry& marks,
              const ColourEntry& labels, const LogFont& font, int colourMode) const {}
    void FreeScreenPoints() {}
    void SaveSettings() const {}
    // Files of versions 2 and 3 hold an obsolete track block in their view block: i16 track count,
    // 8 bytes, then per track a 56-byte header whose i16 at offset 50 is its point count, and that
    // many 14-byte points. Read past; throws CFileFormatError when it is cut short.
    static void SkipLegacyTrackBlock(CBinaryReader& file, int version);
    // The local Julian date of the track label under the point, negative when there is none.
    double HitTestLabel(const CTrackList& list, const DeviceMetrics& dc, int x, int y,
                        const CMapProjection& projection, std::string& text) const {
        return -1.0;
    }
};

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
