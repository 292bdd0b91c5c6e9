// The screen form of the chart's annotations: one shape per visible mark, in device pixels, built
// after every computation, zoom, scroll or deletion and read by the annotation layer's drawing.
//
// Sizes: with F the chart's field (degrees), R the projection's reference size (pixels) and A the
// device's pixel aspect (height / width of a pixel), an angle d becomes the half-size
// v = trunc(R d / F / 4) and a circle of diameter d centred on (x, y) occupies the rectangle
// (x - trunc(v A), y - v, x + trunc(v A) + 1, y + v + 1). Frames get no aspect correction.
// Lengths a text mark keeps in 1/720 inch become pixels with the device's vertical resolution.
#pragma once

#include "DeviceMetrics.h"
#include "FontTables.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CAnnotationList;
class CMapProjection;
struct MapAnnotation;

struct AnnotationShape {
    int cx = 0, cy = 0;  // the mark's reference point on the device
    int16_t kind = 0;
    // By kind: 0, 1 p0 thickness; 2 p0, p1 frame half sizes, p2 rotation (hundredths of a degree,
    // relative to the sky), p3 thickness, p4, p5 guide half sizes, p6 guide separation; 3 p0 the
    // border in pixels; 4 p0 thickness, p1 arrow heads; 5 p0 thickness, p1 circle count.
    std::array<int32_t, 7> p{};
    uint8_t q0 = 0, q1 = 0;  // 2: guide frame, rotation circles; 3: q0 transparent
    // Circles (0, 1, 5), the text box (3), or the line from (left, top) to (right, bottom) (4).
    DeviceRect r1, r2, r3;
    std::string text;  // Windows-1252
    // The text's font; its height in device units (negative: the character height).
    LogFont font;
    int32_t colour = 0;      // screen colour on a display, printer colour on a printer
    int32_t background = 0;  // text background, the same way
};

// The rectangle of a circle of diameter d degrees about (x, y).
DeviceRect AnnotationCircleRect(const CMapProjection& projection, int x, int y, double diameterDeg);

// Appends the shapes of the list's visible marks for the device and the projection (the list's
// plane positions computed).
void BuildAnnotationShapes(const DeviceMetrics& dc, const CAnnotationList& list,
                           const CMapProjection& projection, std::vector<AnnotationShape>& shapes);
// The shape of one mark; false when the mark is not drawn (not visible, or of no known kind).
bool BuildAnnotationShape(const DeviceMetrics& dc, const MapAnnotation& mark,
                          const CMapProjection& projection, AnnotationShape& shape);
