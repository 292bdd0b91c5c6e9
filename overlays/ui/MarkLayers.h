// The chart's two fixed marks, drawn last over everything: the scale bar (a bar of a whole number
// of degrees, minutes or seconds of arc, about a quarter of the chart wide, in a corner, with its
// length written above it) and the compass rose (a cross with the four direction letters in the
// top-left corner, turning with the chart's rotation and flips; the letters stay upright).
//
// Both are visible exactly when the view level lies in their level range (-1 never).
//
// Layer blocks of three i16 (visible flag written 0 or 1, LevelLow, LevelHigh): the compass from
// version 7; the scale bar from version 4, its levels from version 5 (it stands before the
// document block).
#pragma once

#include "ChartMarks.h"
#include "ColourTables.h"
#include "FontTables.h"

#include <QString>

#include <cstdint>

class CBinaryReader;
class CBinaryWriter;
class QPainter;
class QRect;
struct ChartComputeContext;
struct ChartPaintContext;
struct DeviceMetrics;
struct LevelDefinition;

// A visible flag and a level range, as the small layer blocks store them.
class CLevelledLayer {
public:
    // Reads "Visible", "LevelLow" and "LevelHigh" of the section (visibleKey false: the flag is
    // not kept in the profile and starts off).
    CLevelledLayer(const char* section, bool visibleKey, int visible, int low, int high);

    // Visible exactly within the level range.
    void SetViewLevel(int level);
    void SetViewLevel(int level, const LevelDefinition&) { SetViewLevel(level); }
    void SaveSettings() const;
    void WriteMapFile(CBinaryWriter& file) const;
    // Reads the block when the file has it: from firstVersion, the levels from levelsVersion.
    void ReadBlock(CBinaryReader& file, int version, int firstVersion, int levelsVersion);

    int16_t Visible = 0;
    int16_t LevelLow = -1, LevelHigh = -1;

protected:
    const char* m_Section;
    bool m_VisibleKey;
};

class CCompassLayer : public CLevelledLayer {
public:
    CCompassLayer();  // profile section "Compass"

    // In the top-left corner of the chart, turned and flipped with it.
    void Draw(const ChartPaintContext& pc) const;

    void Draw(QPainter& dc, const QRect& rect, double rotation, bool flipVertical, bool flipHorizontal,
              const ColourEntry& colour, const LogFont& font, int colourMode) const;
    void ReadMapFile(CBinaryReader& file, int version) { ReadBlock(file, version, 7, 7); }

    // The rose's layout for the painter's device, font and the chart rectangle.
    static CompassLayout Layout(QPainter& dc, const QRect& rect, double rotation, bool flipVertical,
                                bool flipHorizontal, const LogFont& font);
    // The letters North, South, West, East: the first letters of the program's words for them.
    static QString Letter(int letter);
};

class CScaleLineLayer : public CLevelledLayer {
public:
    CScaleLineLayer();  // profile section "ScaleLine"

    // The bar for the chart's field: on a printer by the print settings' fit mode printScale.
    int Compute(const ChartComputeContext& cx, int printScale);
    // In the bottom-right corner of the chart.
    void Draw(const ChartPaintContext& pc) const;

    // Chooses the bar for the current field (span in degrees; spanKind 0 for the window, the fit
    // mode when printing); returns its length in device pixels.
    int ChooseLength(const DeviceMetrics& dc, double span, const QRect& rect, int spanKind);
    void Draw(QPainter& dc, const QRect& rect, int corner, const ColourEntry& colour, const LogFont& font,
              int colourMode) const;
    void ReadMapFile(CBinaryReader& file, int version) { ReadBlock(file, version, 4, 5); }

    // The label of a bar length in arcseconds: seconds ("), minutes (') or degrees (°).
    static QString LabelText(int length);
    int Length() const { return m_Choice.length; }
    int PixelLength() const { return m_Choice.pixels; }
    bool HasBar() const { return m_Choice.drawn; }

private:
    ScaleBarChoice m_Choice;
};
