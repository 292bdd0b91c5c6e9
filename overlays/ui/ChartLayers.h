// The view parts of the other overlay components of the chart: compass rose, scale bar, horizon,
// annotations, overlay files, tracks and background images. Each keeps its display switch and
// level range; what it draws is built by the overlay subsystem and is nothing so far.
//
// Layer blocks of three i16 (visible flag written 0 or 1, LevelLow, LevelHigh): the compass and the
// horizon from version 7; the scale bar from version 4, its levels from version 5 (it stands
// before the document block).
#pragma once

#include "BkImageLayer.h"
#include "ColourTables.h"
#include "FontTables.h"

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

// A visible flag and a level range, as the small layer blocks store them.
class CLevelledLayer {
public:
    void SetViewLevel(int level) { m_Level = level; }
    void SaveSettings() const {}
    void WriteMapFile(CBinaryWriter& file) const;
    // Reads the block when the file has it: from firstVersion, the levels from levelsVersion.
    void ReadBlock(CBinaryReader& file, int version, int firstVersion, int levelsVersion);

    int16_t Visible = 0;
    int16_t LevelLow = -1, LevelHigh = -1;

protected:
    int m_Level = 0;
};

class CCompassLayer : public CLevelledLayer {
public:
    void Draw(QPainter& dc, const QRect& rect, double rotation, bool flipVertical, bool flipHorizontal,
              const ColourEntry& colour, const LogFont& font, int colourMode) const {}
    void ReadMapFile(CBinaryReader& file, int version) { ReadBlock(file, version, 7, 7); }
};

class CScaleLineLayer : public CLevelledLayer {
public:
    void ChooseLength(const DeviceMetrics& dc, double fullFieldDegrees, const QRect& rect, int printSize) {}
    void Draw(QPainter& dc, const QRect& rect, int corner, const ColourEntry& colour, const LogFont& font,
              int colourMode) const {}
    void ReadMapFile(CBinaryReader& file, int version) { ReadBlock(file, version, 4, 5); }
};

class CHorizonLayer : public CLevelledLayer {
public:
    int BuildFromProfile(const CHorizonProfile& profile, const CMapProjection& projection) { return 1; }
    void Reproject(const CHorizonProfile& profile, const CMapProjection& projection) {}
    void Draw(QPainter& dc, const ColourEntry& colour, int colourMode) const {}
    void ReadMapFile(CBinaryReader& file, int version) { ReadBlock(file, version, 7, 7); }
};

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
