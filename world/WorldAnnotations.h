// The user's texts and lines on the world map (document part). A text is pinned to a place on the
// Earth (it moves with the map) or to a corner or the centre of the window; a line joins two
// places. They are MapAnnotation records (overlays), kept and written with the sky chart's block
// codec; the world map gives the record's fields these meanings:
//
//   field        text (kind 0)                          line (kind 1)
//   RA, Dec      longitude, latitude of the anchor      of the start (radians, west positive)
//   Sizes[0..1]  offset from the window edge or centre  the end in the plane (computed)
//                (1/720 inch), when pinned to the window
//   Sizes[2..3]  -                                      longitude, latitude of the end
//   Styles[0]    anchor: 0 top-left, 1 bottom-left,      thickness, quarter points
//                2 top-right, 3 bottom-right, 4 centre
//   Styles[1]    font height, 1/720 inch                arrows: 0 none, 1 at the end, 2 both ends
//   Styles[2..3] box width and height, 1/720 inch       -
//   Styles[4]    border around the box, points          -
//   Flags[0..1]  pinned to the window; transparent      -
//   Colours      screen, printer, screen background, printer background (the line: the first two)
//   Font, Text   the text's font and words              -
//
// Block of the world-map file: i16 count, then each record (152 bytes and the text, see
// MapAnnotation.h). The plane positions and the visible flags are not stored.
#pragma once

#include "MapAnnotation.h"

#include <cstdint>
#include <string>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CWorldProjection;

enum WorldAnnotationKind : int16_t { kWorldText = 0, kWorldLine = 1 };

// Indices into MapAnnotation's arrays as the world map uses them.
enum : int {
    kWorldOffsetX = 0,  // Sizes: text offsets, or the line's end in the plane
    kWorldOffsetY = 1,
    kWorldEndLongitude = 2,
    kWorldEndLatitude = 3,
    kWorldAnchor = 0,      // Styles: anchor, or the line's thickness
    kWorldFontHeight = 1,  // or the line's arrows
    kWorldBoxWidth = 2,
    kWorldBoxHeight = 3,
    kWorldBorder = 4,
    kWorldOnWindow = 0,  // Flags
    kWorldTransparent = 1,
    kWorldScreenColour = 0,  // Colours
    kWorldPrinterColour = 1,
    kWorldScreenBack = 2,
    kWorldPrinterBack = 3,
};

// What the document computes for each record: the anchor (or a line's start) in the plane, and
// whether it shows.
struct WorldAnnotationPlace {
    double x = 0, y = 0;
    bool visible = false;
};

class CWorldAnnotations {
public:
    // A text: when onWindow, (x, y) are its offsets (1/720 inch); otherwise the anchor's plane
    // place, and (longitude, latitude) its place on the Earth.
    void AddText(double x, double y, double longitude, double latitude, const std::string& text,
                 const LogFont& font, int anchor, int fontHeight, int boxWidth, int boxHeight, bool onWindow,
                 bool transparent, int border, int32_t screenColour, int32_t printerColour,
                 int32_t screenBack, int32_t printerBack);
    void AddLine(double x, double y, double longitude, double latitude, double endX, double endY,
                 double endLongitude, double endLatitude, int thickness, int arrows, int32_t screenColour,
                 int32_t printerColour);

    // The plane places and visibility for the view, unless computed. A text pinned to the window
    // shows; one pinned to the map, or a line's end, shows when it lies in the view's geographic
    // window and the square and on the near side (cos c >= -0.09); a line shows when either end does.
    void Compute(const CWorldProjection& projection);
    void RemoveAll();
    int Count() const { return static_cast<int>(m_List.Annotations.size()); }
    const MapAnnotation& At(int i) const { return m_List.Annotations[static_cast<size_t>(i)]; }
    const WorldAnnotationPlace& PlaceOf(int i) const { return m_Places[static_cast<size_t>(i)]; }

    void WriteMapFile(CBinaryWriter& file) const;
    // Throws CFileFormatError when the block is cut short or holds a negative count or length;
    // the annotations are then unchanged.
    void ReadMapFile(CBinaryReader& file);

    CAnnotationList m_List;
    std::vector<WorldAnnotationPlace> m_Places;
    bool m_Computed = false;
};
