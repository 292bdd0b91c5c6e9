// Chart annotations: texts, lines and instrument fields placed on the chart, shared by the sky
// chart and the world map, and kept in the document block of the map settings file.
//
// Document block: int16 count, then per annotation
//   from version 6: f64 RA, f64 Dec, i16 kind, 4 x f64 sizes, 5 x i32, 2 bytes of flags,
//                   4 x i32 colours, the 60-byte font record, i32 text length, the text bytes;
//   versions 4 and 5: f64 first size, f64 RA, f64 Dec, i16 kind (26 bytes; the rest zero);
//   before version 4: no block.
// The plane position and the visible flag are computed, never stored.
//
// On the sky chart the kinds are (colour 1 the screen colour, colour 2 the printer colour):
//   0 eyepiece circle  size1 field diameter, degrees; int1 line thickness
//   1 TelRad rings     (4.0, 2.0 and 0.5 degrees); int1 line thickness
//   2 camera frame     size1 width, size2 height, size3 guide width, size4 guide height, degrees;
//                      int1 rotation in hundredths of a degree relative to the sky; int2 thickness;
//                      int3 guide separation, arcseconds; flag1 guide frame; flag2 rotation circles
//   3 text             with a device position size1, size2 = offsets in 1/720 inch; int1 anchor
//                      (0 top left, 1 bottom left, 2 top right, 3 bottom right, 4 centre); int2
//                      font height, int3 box width, int4 box height, in 1/720 inch; int5 border,
//                      points; flag1 device position; flag2 transparent; colours 3, 4 background
//   4 line             size1, size2 plane position of the end; size3, size4 its RA and Dec; int1
//                      thickness; int2 arrow heads (0 none, 1 at the end, 2 at both ends)
//   5 finder circles   size1..size3 diameters, arcminutes, largest first; int1 count 1..3; int2
//                      thickness
// Thicknesses are in 1/288 inch (0 the thinnest pen). A kind outside 0..5 is kept as read and
// written back, but never drawn.
#pragma once

#include "FontTables.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CMapProjection;

enum AnnotationKind : int16_t {
    kAnnotEyepiece = 0,
    kAnnotTelRad = 1,
    kAnnotFrame = 2,
    kAnnotText = 3,
    kAnnotLine = 4,
    kAnnotFinder = 5
};

struct MapAnnotation {
    double RA = 0;                  // J2000, radians (a line's start)
    double Dec = 0;                 // J2000, radians
    double PlaneX = 0, PlaneY = 0;  // computed
    int16_t Kind = 0;
    uint8_t Visible = 0;  // computed: the mark lies in the chart
    std::array<double, 4> Sizes{};
    std::array<int32_t, 5> Styles{};  // int1..int5
    std::array<uint8_t, 2> Flags{};
    std::array<int32_t, 4> Colours{};
    LogFont Font{};
    std::string Text;  // Windows-1252

    MapAnnotation() { Font = LogFont{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}}; }
};

class CAnnotationList {
public:
    std::vector<MapAnnotation> Annotations;

    // The plane positions and visible flags for the projection's field; done once until
    // Invalidate (the time, the place or the field changed).
    void Compute(const CMapProjection& projection);
    void Invalidate() { m_Computed = false; }
    bool IsComputed() const { return m_Computed; }
    int Count() const { return static_cast<int>(Annotations.size()); }
    // How many marks the user has added and removed through this list so far: a document compares
    // it with the count at its last save to know whether its marks changed since. Reading a file
    // counts nothing.
    uint64_t Edits() const { return m_Edits; }

    // Each appends one visible mark at the plane point (x, y) and J2000 position (ra, dec).
    void AddEyepiece(double x, double y, double ra, double dec, double fieldDeg, int thickness,
                     int32_t screen, int32_t printer);
    // Circle diameters in whole arcminutes, largest first.
    void AddFinder(double x, double y, double ra, double dec, int count, const int diametersArcmin[3],
                   int thickness, int32_t screen, int32_t printer);
    // Sizes in degrees; the rotation already in hundredths of a degree; the guide separation in
    // degrees (kept as whole arcseconds).
    void AddFrame(double x, double y, double ra, double dec, double widthDeg, double heightDeg,
                  double guideWidthDeg, double guideHeightDeg, double separationDeg, int rotationHundredths,
                  bool guideFrame, bool rotationCircles, int thickness, int32_t screen, int32_t printer);
    // The end's plane point and J2000 position.
    void AddLine(double x, double y, double ra, double dec, double endX, double endY, double endRA,
                 double endDec, int thickness, int arrows, int32_t screen, int32_t printer);
    // Everything of a text mark but the computed fields, as the caller filled it.
    void AddText(const MapAnnotation& text);

    // Removing nothing (an index out of range, an empty list) counts no edit.
    void RemoveAt(int index);
    void RemoveAll();

    void WriteMapFile(CBinaryWriter& file) const;
    // Throws CFileFormatError when the block is cut short or its counts cannot be.
    void ReadMapFile(CBinaryReader& file, int version);

private:
    void Append(MapAnnotation&& annotation);

    bool m_Computed = false;
    uint64_t m_Edits = 0;
};

// ---- Sizes on the chart ----

// The pixel half-size of an angle d (degrees) on a chart of field F (degrees) whose reference size
// is R pixels: trunc(R x d / F / 4), saturated so that a size from a file cannot overflow the
// pixel arithmetic (and 0 for a size that is not a number).
int AnnotationHalfSize(double referencePixels, double angleDeg, double fieldDeg);
// The same rule for a full length: trunc(R x d / F / 2).
int AnnotationFullSize(double referencePixels, double angleDeg, double fieldDeg);
// A double turned into an int, truncated toward zero and saturated at +-kMaxShapeCoordinate (NaN 0).
int SaturatedInt(double value);
inline constexpr int kMaxShapeCoordinate = 1 << 28;
