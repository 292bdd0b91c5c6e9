// The view parts of the four coordinate grids: pixel copies of their grid's lines and labels, the
// display state and two level ranges, and the drawing.
//
// Visible: 0 nothing; 1 only the reference circle (equator, horizon, ecliptic, galactic equator)
// with its labels, each under a small cross; 2 the whole grid. The view level sets it: 2 within
// the first level range, else 1 within the second, else 0 (a range of -1 never matches).
//
// The alt-azimuth layer also paints the solid horizon: the ground below the apparent horizon,
// filled as a path (the same on a window, a picture, a printer and a PDF), then the horizon line
// over its edge in the same colour.
//
// Labels are written as text whose top-left corner is placed by its kind: longitude-like labels
// (RA, azimuth, ecliptic and galactic longitude) to the left of and below their point,
// latitude-like ones to the right of and above it.
//
// Layer block: five i16 Visible, LevelLow, LevelHigh, LevelLow2, LevelHigh2. The RA/Dec layer
// reads Visible always, the first level pair from version 5, the second from version 6; the
// ecliptic and galactic layers all five from version 6. The alt-azimuth layer reads the first
// three from version 5 and the second pair from version 6, then has the solid-horizon flag and its
// level pair, read from version 10 (the flag is on when the value is 1).
#pragma once

#include "ChartLayerContext.h"
#include "ColourTables.h"
#include "FontTables.h"
#include "GridPoint.h"

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QStaticText>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CCoordGrid;
class CMapProjection;
class CObserverDoc;
class QFont;
class QFontMetrics;
class QPainter;
class QTransform;
struct LevelDefinition;

class CGridLayer {
public:
    enum Kind { kRADec, kAltAz, kEcliptic, kGalactic };
    // Reads the layer's settings from its profile section.
    explicit CGridLayer(Kind kind);
    virtual ~CGridLayer() = default;

    // ---- The chart's passes (ChartLayerContext.h) ----
    // The grid (CRADecGrid, CAltAzGrid, CEclipticGrid or CGalacticGrid) is computed for the
    // observer and the chart, then copied.
    template <class Grid>
    int Compute(const ChartComputeContext& cx, Grid& grid) {
        grid.Compute(cx.Observer, cx.Projection);
        return BuildFromGrid(grid, cx.Projection);
    }
    void Reproject(const ChartComputeContext& cx);
    // In the colour and font roles of the layer's kind.
    void Draw(const ChartPaintContext& pc, const CCoordGrid& grid) const;
    void SetViewLevel(int level, const LevelDefinition&) { SetViewLevel(level); }

    void SetViewLevel(int level);
    // Copies the grid's four arrays with their pixel positions; returns 1.
    int BuildFromGrid(const CCoordGrid& grid, const CMapProjection& projection);
    // New pixel positions from the stored plane positions (after a scroll, zoom, rotation or flip).
    void Reproject(const CMapProjection& projection);
    // Draws with the line, reference-circle and label colour entries and the label font.
    void Draw(QPainter& dc, const CCoordGrid& grid, const ColourEntry& lines, const ColourEntry& mainLine,
              const ColourEntry& labels, const LogFont& font, int colourMode) const;
    virtual void SaveSettings() const;

    virtual void WriteMapFile(CBinaryWriter& file) const;
    virtual void ReadMapFile(CBinaryReader& file, int version);

    // The text of a label: "%1dh" or "%1dh%02dm" for right ascension, "%1d°" for the rest.
    static QString LabelText(int kind, int value);
    // A drawn label: its text and where the text stands (top left and extent).
    struct LabelBox {
        QString text;
        QRect rect;
        QPoint anchor;        // the label's point
        int32_t code = 0;     // its kind and value
        bool second = false;  // a label of the reference circle
        bool cross = false;   // under a cross mark (the reference circle shown alone)
    };
    // The labels Draw writes, with the extents of the font's metrics, for a device of dpiX.
    std::vector<LabelBox> LabelBoxes(const QFontMetrics& metrics, int dpiX, int dpiY,
                                     bool labelVisible) const;

    std::vector<GridScreenPoint> Lines, SecondLines, Labels, SecondLabels;
    int16_t Visible = 0;  // 0 hidden, 1 reference circle only, 2 whole grid
    int16_t LevelLow = -1, LevelHigh = -1, LevelLow2 = -1, LevelHigh2 = -1;

protected:
    const char* Section() const;
    Kind m_Kind;

private:
    // A label text, its width and (for drawing) its layout, made once.
    struct LaidOutText {
        QString text;
        QStaticText laidOut;
        int width = 0;
    };
    std::vector<LabelBox> PlaceLabels(const std::function<const LaidOutText&(int32_t code)>& shape,
                                      int height, int dpiX, int dpiY, bool labelVisible) const;
    // Forgets the laid-out texts when the font differs from theirs.
    void UseTextFont(const QFont& font, const QFontMetrics& metrics) const;
    const LaidOutText& LayOut(int32_t code, const QFont& font, const QFontMetrics& metrics) const;
    mutable QHash<int32_t, LaidOutText> m_Texts;
    mutable QString m_TextFont;
};

class CRADecGridLayer : public CGridLayer {
public:
    CRADecGridLayer() : CGridLayer(kRADec) {}
};
class CEclipticGridLayer : public CGridLayer {
public:
    CEclipticGridLayer() : CGridLayer(kEcliptic) {}
};
class CGalacticGridLayer : public CGridLayer {
public:
    CGalacticGridLayer() : CGridLayer(kGalactic) {}
};

class CAltAzGridLayer : public CGridLayer {
public:
    CAltAzGridLayer();

    // The visibility rule, and the solid horizon on within its own level range.
    void SetViewLevel(int level);
    void SetViewLevel(int level, const LevelDefinition&) { SetViewLevel(level); }
    void DrawSolidHorizon(const ChartPaintContext& pc) const;
    // The ground below the horizon, filled when the solid horizon is on; the horizon line over it.
    void DrawSolidHorizon(QPainter& dc, CObserverDoc& observer, const CMapProjection& projection,
                          const ColourEntry& fill, int colourMode) const;
    // The ground's colour in a colour mode: the entry's colour, light grey in black and white,
    // dark red at night.
    static ColourRef GroundColour(const ColourEntry& fill, int colourMode);
    void SaveSettings() const override;

    void WriteMapFile(CBinaryWriter& file) const override;
    void ReadMapFile(CBinaryReader& file, int version) override;

    int16_t SolidHorizon = 0;  // not kept in the profile: the level, command 10066 or a file sets it
    int16_t SolidHorizonLevelLow = -1, SolidHorizonLevelHigh = -1;
};

// The plane-to-device mapping of the projection as a transform (without its truncation to whole
// pixels), for paths drawn in plane coordinates.
QTransform PlaneToDeviceTransform(const CMapProjection& projection);

// Files of versions 2 to 5 hold one obsolete i16 after the constellation block; read past.
void SkipLegacyMapFileField(CBinaryReader& file, int version);
