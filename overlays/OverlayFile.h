// Overlay files: text files of lines, labels and symbols drawn over the chart. The overlay list of
// the main frame names them; the chart's overlay set parses the active ones for its field into
// drawing items already on the chart's projection plane.
//
// An overlay file's title is on its first line that is neither empty nor a comment (";"), when that
// line's first word is "title" (any case); otherwise the title is the file's name without folder
// and extension.
//
// The file (.cvo) is plain text, read in pieces of at most 1022 characters (the rest of a longer
// line is read as a line of its own); a CR before the line end is dropped. Empty lines and lines
// starting with ";" are skipped; otherwise the first word (blanks and tabs end it, any case) is
// the keyword and the rest its arguments. Unknown keywords, lines with missing arguments and
// numbers that do not read are skipped line by line. Numbers are read in the C locale; texts stay
// Windows-1252 until they are drawn.
//
//   move RA, Dec                 starts a line at the position
//   draw RA, Dec                 continues it there, in steps of at most 0.017 rad of right
//                                ascension (declination changes linearly with it)
//   text RA, Dec, string         a label at the position, when it lies on the chart
//   epoch B1950.0 | J2000        the equinox of the coordinates that follow in the same file
//   define colour NAME R,G,B     (also "color") a named colour
//   define font NAME FACE, SIZE[, BOLD[, ITALIC[, COLOUR[, PRINTCOLOUR]]]]
//   define line NAME[ STYLE[, WIDTH[, COLOUR[, PRINTCOLOUR]]]]
//                                STYLE solid, dash, dot, dashdot, dashdotdot; WIDTH in 1/288 inch
//   select font NAME | select line NAME | select textalign H[, V]
//
// RA is decimal hours, "h m.m" or "h m s.s"; Dec decimal degrees, "d m.m" or "d m s.s" with an
// optional leading sign for the whole value. Each file starts in J2000; definitions and selections
// stay in force for the files parsed after it in the same computation.
#pragma once

#include "CatalogLevelRow.h"
#include "ColourTables.h"
#include "ExternalFileList.h"
#include "FileLoad.h"
#include "SkyPlane.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;

// The title of the overlay file at path: set when the file's first meaningful line gives one or
// names none (the file name), unchanged when there is no such line. The answer says how the file
// was found (FileLoad.h): the title is taken only from a file that was read whole, and one that is
// not there is told apart from one that could not be read.
FileLoad LoadOverlayTitle(const std::string& path, std::string& title);
// The same: false when the file could not be read (or is not there).
bool ReadOverlayTitle(const std::string& path, std::string& title);

// One overlay file of a chart.
struct OverlayEntry {
    std::string path;
    std::string title;
    int16_t LevelLow = -1;  // view levels 0..9; -1 never switched by the level
    int16_t LevelHigh = -1;
    bool active = false;
};

// What an overlay item does.
enum OverlayItemCode : int32_t {
    kOverlayMove = 0,   // a line starts at (x, y)
    kOverlayDraw = 1,   // the line goes on to (x, y)
    kOverlayText = 21,  // text number `index` at (x, y)
    kOverlayFont = 22,  // font definition `index` is selected
    kOverlayPen = 23,   // line definition `index` is selected
    kOverlayAlign = 24  // text alignment: index = horizontal x 16 + vertical
};

// Horizontal alignment 1 left, 2 centre, 3 right; vertical 1 top, 2 centre, 3 bottom.
enum : int { kAlignStart = 1, kAlignCentre = 2, kAlignEnd = 3 };

struct OverlayItem {
    double x = 0;  // projection plane
    double y = 0;
    int32_t code = kOverlayMove;
    int32_t index = 0;
};

struct OverlayFontDef {
    std::string name;  // lower case
    std::string face;
    int size = 0;    // points
    int bold = 0;    // non-zero: bold
    int italic = 0;  // the font's italic byte
    ColourRef screen = RGBColour(255, 255, 255);
    ColourRef printer = RGBColour(0, 0, 0);
};

struct OverlayLineDef {
    std::string name;  // lower case
    int style = kPenSolid;
    int width = 0;  // 1/288 inch (quarter points)
    ColourRef screen = RGBColour(255, 255, 255);
    ColourRef printer = RGBColour(0, 0, 0);
};

// The built-in colour names ("red", "dkgrey", ...); false when the (trimmed, lower-cased) name is
// not one of them.
bool OverlayBuiltInColour(std::string_view name, ColourRef& colour);

class COverlaySet {
public:
    COverlaySet() = default;
    // Every overlay file of the program's list, inactive.
    explicit COverlaySet(const std::vector<ExternalFileEntry>& list);
    ~COverlaySet();

    // Empties the items, texts and definitions.
    void ClearParsed();
    // Overlays with both levels set switch on exactly within their range; the others keep their
    // state.
    void SetViewLevel(int level);
    // Parses every active overlay file, in list order, for the projection's field (after clearing
    // what the last computation parsed).
    void Compute(CObserverDoc& observer, CSolarSystem* solarSystem, const CMapProjection& projection);
    // The projection constants of the next parse: the J2000 centre, the covering radius and the
    // window on the plane. Compute sets them.
    void SetProjection(const CMapProjection& projection);
    // Parses one file; a file that cannot be opened adds nothing, silently.
    void ParseFile(const std::string& path, CObserverDoc& observer);
    // Parses a file's text (the lines of one overlay file).
    void ParseText(std::string_view text, CObserverDoc& observer);
    // Plane position of a J2000 right ascension and declination (radians), returned in every case;
    // true when the point is on the chart (in front of the observer and inside the window).
    bool ProjectPoint(double ra, double dec, double& x, double& y) const;
    // The equinox (Julian date) of the coordinates that follow; J2000 itself switches precession off.
    void SetEpoch(double jd);

    // The rows of the levels dialog: one per overlay file, after what the list holds.
    void FillSelectionList(std::vector<CatalogLevelRow>& rows) const;
    // Takes the overlays' rows back from the front of the list, entry by entry, and removes them.
    void TakeSelection(std::vector<CatalogLevelRow>& rows);

    int ItemCount() const { return static_cast<int>(Items.size()); }

    std::vector<OverlayEntry> Entries;
    std::vector<OverlayItem> Items;
    std::vector<std::string> Texts;  // Windows-1252
    std::vector<std::pair<std::string, ColourRef>> ColourDefs;
    std::vector<OverlayFontDef> FontDefs;
    std::vector<OverlayLineDef> LineDefs;

private:
    void StartFile();
    void ParseLine(std::string_view line, CObserverDoc& observer);
    void MoveTo(double ra, double dec);
    void DrawTo(double ra, double dec);
    void AddPointItem(double ra, double dec, bool draw);
    bool ReadPosition(std::string_view raText, std::string_view decText, CObserverDoc& observer, double& ra,
                      double& dec) const;
    ColourRef ColourByName(std::string_view name, ColourRef fallback) const;

    std::optional<CSkyPlane> m_Plane;
    std::optional<CClippedPolyline> m_Clip;
    double m_Epoch = 2451545.0;
    bool m_Precess = false;
    double m_LastRA = 0, m_LastDec = 0;  // J2000, radians, of the last move or draw
};
