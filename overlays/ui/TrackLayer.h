// The chart view's track layer: the settings of new tracks (profile section "Track"), the track
// dialog (dialog 171), the tracks' screen points, their drawing with tick marks and date and
// magnitude labels, and the hit test of a label.
//
// Profile "Track": Interval ["1.0" days, written "%g"], Points [31], MarkInterval [5],
// LabelInterval [1], LabelDate [1], LabelMag [0], LabelDir [1], LabelFormatDate [1],
// LabelFormatTime [0], LabelFormatDateOnlyOnChange [1], LabelFormatNoMidnightTime [1],
// LabelFormatNoYear [0]. The start time and the track type start at 0 and are not stored.
#pragma once

#include "ColourTables.h"
#include "DeviceMetrics.h"
#include "FontTables.h"
#include "TrackList.h"

#include <cstdint>
#include <string>
#include <vector>

class CBinaryReader;
class CMapProjection;
class CObserverDoc;
class QPainter;
class QWidget;
struct ChartComputeContext;
struct ChartPaintContext;

struct TrackScreenPoint {
    float PlaneX = 0, PlaneY = 0;
    int32_t X = 0, Y = 0;  // pixels
    int16_t Magnitude = 0;
    int16_t Index = 0;
    uint8_t Draw = 0;
    uint8_t Real = 0;
};

class CTrackLayer {
public:
    CTrackLayer();
    void SaveSettings() const;

    // The track dialog on the present settings; true on OK, the settings then changed. Without
    // magnitudes (planets, the Sun, the Moon) the magnitude label is off and cannot be chosen.
    bool EditSettings(CObserverDoc& observer, bool noMagnitude, QWidget* parent = nullptr);
    // A new track of the object (kind 1 body, 3 comet, 4 asteroid) from its positions and the
    // local Julian date of the first, with the layer's interval and label settings; it replaces a
    // track of the same kind and name. Nothing without positions.
    void AddTrack(CTrackList& list, const CMapProjection& projection, int kind, const std::string& name,
                  std::vector<TrackPoint> points, double startJD);

    // ---- The chart's passes (chart/ui/ChartLayerContext.h) ----
    // The list computes every track's places, then the screen points are built.
    int Compute(const ChartComputeContext& cx, CTrackList& list);
    void Reproject(const ChartComputeContext& cx, CTrackList& list);
    void Draw(const ChartPaintContext& pc, const CTrackList& list) const;

    int BuildScreenPoints(CTrackList& list, const CMapProjection& projection);
    void Reproject(CTrackList& list, const CMapProjection& projection) {
        BuildScreenPoints(list, projection);
    }
    void FreeScreenPoints() { m_Cache.clear(); }
    const std::vector<std::vector<TrackScreenPoint>>& ScreenPoints() const { return m_Cache; }

    void Draw(QPainter& dc, const CTrackList& list, const ColourEntry& lines, const ColourEntry& marks,
              const ColourEntry& labels, const LogFont& font, int colourMode) const;
    // The local Julian date of the computed position nearest to (x, y) within a tenth of an inch,
    // with its track's name; -1 when there is none.
    double HitTestLabel(const CTrackList& list, const DeviceMetrics& dc, int x, int y,
                        const CMapProjection& projection, std::string& text) const;
    // The date text of a label (the date of the previous one is remembered by the layer).
    std::string FormatLabelDate(const TrackRecord& track, double jdLocal);

    // Files of versions 2 and 3 hold an obsolete track block in their view block: i16 track count,
    // 8 bytes, then per track a 56-byte header whose i16 at offset 50 is its point count, and that
    // many 14-byte points. Read past; throws CFileFormatError when it is cut short.
    static void SkipLegacyTrackBlock(CBinaryReader& file, int version);

    // The abbreviated month names of the labels: the user's locale, unless a test puts its own in
    // (an empty function restores the locale's).
    static void SetMonthNames(MonthAbbreviations names);
    static std::string MonthName(int month);

    // ---- Settings (names as the program uses them) ----
    int32_t StartTime = 0;  // minutes after local midnight
    double Interval = 1.0;  // days
    int32_t Points = 31;
    int32_t MarkInterval = 5, LabelInterval = 1;
    int32_t LabelDate = 1, LabelMag = 0, LabelDir = 1;
    int32_t TrackType = 0;  // 0 RA/Dec, 1 altitude/azimuth
    int32_t LabelFormatDate = 1, LabelFormatTime = 0, LabelFormatDateOnlyOnChange = 1,
            LabelFormatNoMidnightTime = 1, LabelFormatNoYear = 0;

private:
    TrackLabelDate m_LastLabel;
    std::vector<std::vector<TrackScreenPoint>> m_Cache;
};
