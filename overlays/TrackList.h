// Object tracks: the paths of bodies, comets and asteroids over a span of time, kept in the
// chart's document with their computed positions and saved in the map settings file.
//
// Document block: i16 track count; per track a 100-byte record and its positions, 18 bytes each
// (f64 RA, f64 Dec, J2000 radians; i16 magnitude in hundredths, 0 for bodies). The record:
//    0 i16 kind: 1 planet, Sun or Moon; 3 comet; 4 asteroid
//    2 char[32] name, NUL-terminated
//   34 f64 Julian date of the first position, local civil time
//   42 f64 interval between positions, days
//   50 i16 MarkInterval: a tick mark every n-th position (0 none, and no labels)
//   52 i16 LabelInterval: a label every n-th mark
//   54 i32 LabelDate   58 i32 LabelMag   62 i32 LabelFormatDate   66 i32 LabelFormatTime
//   70 i32 LabelFormatDateOnlyOnChange   74 i32 LabelFormatNoMidnightTime   78 i32 LabelFormatNoYear
//   82 i16 LabelDir: 0 horizontal, 1 vertical labels
//   84 i16 number of positions
//   86 u32 no meaning (written 0, ignored)
//   90 i32 plane points built (1) or to be built (0); 0 after reading
//   94 i16 number of plane points (rebuilt after reading)
//   96 u32 no meaning (written 0, ignored)
// Versions 4 to 9 hold 78-byte records: i16 kind (0), name (2), f64 start (34), f64 interval (42),
// i16 mark interval (50), i32 label with magnitude (52), i32 label with date (56), i16 label
// direction (60), i16 number of positions (62), 4 bytes (64), i32 built (68), i16 plane points (72),
// 4 bytes (74); they become records with LabelInterval 1, LabelFormatDate 1 and the other format
// flags 0. Versions 2 and 3 hold an older block (per track an i16 count of 14-byte points), which
// is read past; version 1 has none.
//
// Everything read is bounded: a point count must fit the bytes that follow, a name is cut to 31
// characters. Values that could not be drawn (a kind outside 1..5, a position that is not a
// number, a label interval of 0) are kept as read and written back; the drawing leaves them out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CMapProjection;
class CSkyPlane;

enum TrackKind : int16_t { kTrackBody = 1, kTrackComet = 3, kTrackAsteroid = 4 };

struct TrackPoint {
    double RA = 0;  // J2000, radians
    double Dec = 0;
    int16_t Magnitude = 0;  // hundredths
};

// A track's line on the chart's projection plane: the positions inside the field and the points
// where the line crosses the field's edge.
struct TrackPlanePoint {
    double X = 0, Y = 0;
    int16_t Index = 0;  // the position's index (an edge point: the position after it)
    int16_t Magnitude = 0;
    uint8_t Draw = 0;  // 0 a new line starts here, 1 the line goes on to here
    uint8_t Real = 0;  // 1 a computed position, 0 an edge point
};

inline constexpr size_t kTrackNameSize = 32;
inline constexpr size_t kTrackRecordSize = 100;
inline constexpr size_t kOldTrackRecordSize = 78;
inline constexpr size_t kTrackPointSize = 18;

struct TrackRecord {
    int16_t Kind = kTrackBody;
    std::string Name;     // Windows-1252, at most 31 characters
    double StartJD = 0;   // local civil time
    double Interval = 1;  // days
    int16_t MarkInterval = 5;
    int16_t LabelInterval = 1;
    int32_t LabelDate = 1;
    int32_t LabelMag = 0;
    int32_t LabelFormatDate = 1;
    int32_t LabelFormatTime = 0;
    int32_t LabelFormatDateOnlyOnChange = 1;
    int32_t LabelFormatNoMidnightTime = 1;
    int32_t LabelFormatNoYear = 0;
    int16_t LabelDir = 1;
    int32_t Built = 0;
    std::vector<TrackPoint> Points;
    std::vector<TrackPlanePoint> PlanePoints;
};

class CTrackList {
public:
    int Count() const { return static_cast<int>(Tracks.size()); }
    // Builds the plane points of every track not built for the present field.
    void ComputeAll(const CMapProjection& projection);
    // Marks every track built (1) or to be built (0).
    void SetBuiltFlags(int value);
    // Every track is to be computed again (the time or the field changed).
    void Invalidate() { SetBuiltFlags(0); }
    // Removing nothing (an empty list) counts no edit.
    void RemoveAll();
    // Appends the track after removing one of the same kind and exactly the same name (case
    // counts); the index of the removed track, or -1.
    int Add(TrackRecord track);
    // How many tracks the user has added (or put in place of another) and removed through this
    // list so far: a document compares it with the count at its last save to know whether its
    // tracks changed since, as it does with its marks. Reading a file and computing the tracks
    // for a new time or field count nothing.
    uint64_t Edits() const { return m_Edits; }

    void WriteMapFile(CBinaryWriter& file) const;
    // Throws CFileFormatError when the block is cut short or a count does not fit the file.
    void ReadMapFile(CBinaryReader& file, int version);

    std::vector<TrackRecord> Tracks;

private:
    uint64_t m_Edits = 0;
};

// The plane points of a track (stereographic, about the chart's J2000 centre): a new line starts
// at the first position and wherever the line comes back into the field; a segment is kept over
// its part inside the field when both its ends lie in front of the observer; positions that are
// not numbers break the line and are left out.
void BuildTrackPlanePoints(const CSkyPlane& plane, const std::vector<TrackPoint>& points,
                           std::vector<TrackPlanePoint>& out);

// ---- Labels ----

// The date of the last label of a track (reset for each track).
struct TrackLabelDate {
    int Day = 0, Month = 0, Year = 0;
};
// The abbreviated name of a month 1..12 (the user's locale on the screen).
using MonthAbbreviations = std::function<std::string(int month)>;

// The date and time text of a label at the local Julian date: "%1d-%s%s " (day, month, year text
// "-%1d", "-%1dBC" for year 0 and earlier, none with LabelFormatNoYear) unless only changes of date
// are wanted and the date is that of the previous label; then " %02d:%02d" unless it is a
// midnight left out. The date is remembered in `last`.
std::string FormatTrackLabelDate(const TrackRecord& track, double jdLocal, TrackLabelDate& last,
                                 const MonthAbbreviations& months);
// The whole label of position `index` with magnitude `magnitude`: the date text (LabelDate) and
// "Mag:%.1f " (LabelMag), separated by a blank.
std::string TrackLabelText(const TrackRecord& track, int index, int magnitude, TrackLabelDate& last,
                           const MonthAbbreviations& months);
