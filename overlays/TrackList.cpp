/*
 * Keeps the chart's tracks: stores them in the map file, turns their sky positions into line
 * pieces clipped to the chart window, and words their date and magnitude labels. A track's Built
 * flag ties these together: tracks read from a file arrive with it cleared, ComputeAll projects
 * those whose flag is clear and sets it, and clearing it again is what makes a later call project
 * them anew. Replacing and removing tracks advance an edit counter, while reading a map file
 * leaves it alone.
 */
#include "TrackList.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Format.h"
#include "Geometry.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "SkyPlane.h"

#include <algorithm>
#include <cmath>

namespace {

std::string ReadName(CBinaryReader& file) {
    // Terminated at its first NUL and never longer than the field leaves room for.
    std::string name = file.ReadFixedString(kTrackNameSize);
    if (name.size() > kTrackNameSize - 1) name.resize(kTrackNameSize - 1);
    return name;
}

// The count comes from the file, so it is checked for sign and handed to CheckCount before memory
// is taken for it.
void ReadPoints(CBinaryReader& file, int16_t count, std::vector<TrackPoint>& points) {
    if (count < 0) throw CFileFormatError("track point count");
    file.CheckCount(static_cast<uint64_t>(count), kTrackPointSize);
    points.resize(static_cast<size_t>(count));
    for (TrackPoint& p : points) {
        p.RA = file.ReadF64();
        p.Dec = file.ReadF64();
        p.Magnitude = file.ReadI16();
    }
}

// The order and widths of these reads must match WriteMapFile field by field. The point count
// comes before four fields that are passed over, so it is held until the points themselves follow.
TrackRecord ReadRecord(CBinaryReader& file) {
    TrackRecord t;
    t.Kind = file.ReadI16();
    t.Name = ReadName(file);
    t.StartJD = file.ReadF64();
    t.Interval = file.ReadF64();
    t.MarkInterval = file.ReadI16();
    t.LabelInterval = file.ReadI16();
    t.LabelDate = file.ReadI32();
    t.LabelMag = file.ReadI32();
    t.LabelFormatDate = file.ReadI32();
    t.LabelFormatTime = file.ReadI32();
    t.LabelFormatDateOnlyOnChange = file.ReadI32();
    t.LabelFormatNoMidnightTime = file.ReadI32();
    t.LabelFormatNoYear = file.ReadI32();
    t.LabelDir = file.ReadI16();
    const int16_t count = file.ReadI16();
    file.Skip(4);    // an address of the program that wrote the file
    file.ReadI32();  // built: the plane points are built again for this chart
    file.ReadI16();  // their count
    file.Skip(4);
    t.Built = 0;
    ReadPoints(file, count, t.Points);
    return t;
}

TrackRecord ReadOldRecord(CBinaryReader& file) {
    TrackRecord t;
    t.Kind = file.ReadI16();
    t.Name = ReadName(file);
    t.StartJD = file.ReadF64();
    t.Interval = file.ReadF64();
    t.MarkInterval = file.ReadI16();
    // Magnitude before date: the older record kept them in this order.
    t.LabelMag = file.ReadI32();
    t.LabelDate = file.ReadI32();
    t.LabelDir = file.ReadI16();
    const int16_t count = file.ReadI16();
    file.Skip(4);
    file.ReadI32();
    file.ReadI16();
    file.Skip(4);
    // The older record has no such settings, so they are filled in here: a label interval of 1 and
    // dates with the year but without a time.
    t.LabelInterval = 1;
    t.LabelFormatDate = 1;
    t.LabelFormatTime = 0;
    t.LabelFormatDateOnlyOnChange = 0;
    t.LabelFormatNoMidnightTime = 0;
    t.LabelFormatNoYear = 0;
    t.Built = 0;
    ReadPoints(file, count, t.Points);
    return t;
}

bool Finite(double x, double y) {
    return std::isfinite(x) && std::isfinite(y);
}

}  // namespace

// ---- The list ----

void CTrackList::ComputeAll(const CMapProjection& projection) {
    // One plane serves the whole list. A track already marked built keeps its plane points even
    // when this projection differs from the one they were made for, so the flags must be cleared
    // after the projection changes.
    const CSkyPlane plane(projection);
    for (TrackRecord& t : Tracks) {
        if (t.Built) continue;
        BuildTrackPlanePoints(plane, t.Points, t.PlanePoints);
        t.Built = 1;
    }
}

void CTrackList::SetBuiltFlags(int value) {
    for (TrackRecord& t : Tracks)
        t.Built = value;
}

// A track replaces the first one with the same kind and name, but goes to the end of the list
// rather than into the old place. The answer is the old index, or -1 when nothing was replaced;
// tracks behind it move down by one. Replacing index 0 of three returns 0 and leaves the new track
// at index 2.
int CTrackList::Add(TrackRecord track) {
    int removed = -1;
    for (size_t i = 0; i < Tracks.size(); ++i)
        if (Tracks[i].Kind == track.Kind && Tracks[i].Name == track.Name) {
            Tracks.erase(Tracks.begin() + static_cast<std::ptrdiff_t>(i));
            removed = static_cast<int>(i);
            break;
        }
    Tracks.push_back(std::move(track));
    ++m_Edits;
    return removed;
}

void CTrackList::RemoveAll() {
    // Clearing an empty list does not count as an edit.
    if (Tracks.empty()) return;
    Tracks.clear();
    ++m_Edits;
}

void CTrackList::WriteMapFile(CBinaryWriter& file) const {
    // The counts are int16: what does not fit them is not written, so that every count agrees with
    // what follows it.
    const size_t tracks = std::min<size_t>(Tracks.size(), 32767);
    file.WriteI16(static_cast<int16_t>(tracks));
    for (size_t i = 0; i < tracks; ++i) {
        const TrackRecord& t = Tracks[i];
        const size_t points = std::min<size_t>(t.Points.size(), 32767);
        file.WriteI16(t.Kind);
        file.WriteFixedString(t.Name, kTrackNameSize);
        file.WriteF64(t.StartJD);
        file.WriteF64(t.Interval);
        file.WriteI16(t.MarkInterval);
        file.WriteI16(t.LabelInterval);
        file.WriteI32(t.LabelDate);
        file.WriteI32(t.LabelMag);
        file.WriteI32(t.LabelFormatDate);
        file.WriteI32(t.LabelFormatTime);
        file.WriteI32(t.LabelFormatDateOnlyOnChange);
        file.WriteI32(t.LabelFormatNoMidnightTime);
        file.WriteI32(t.LabelFormatNoYear);
        file.WriteI16(t.LabelDir);
        file.WriteI16(static_cast<int16_t>(points));
        // Fills the four bytes that ReadRecord skips; the later zero does the same.
        file.WriteU32(0);
        file.WriteI32(t.Built);
        // Only the number of plane points is written, not the points; ReadRecord discards it
        // together with the built flag.
        file.WriteI16(static_cast<int16_t>(std::min<size_t>(t.PlanePoints.size(), 32767)));
        file.WriteU32(0);
        for (size_t k = 0; k < points; ++k) {
            file.WriteF64(t.Points[k].RA);
            file.WriteF64(t.Points[k].Dec);
            file.WriteI16(t.Points[k].Magnitude);
        }
    }
}

// Below version 2 nothing is read. Versions 2 and 3 are only skipped over, leaving the list as it
// was, while 4 to 9 use the older record and 10 upwards the current one.
void CTrackList::ReadMapFile(CBinaryReader& file, int version) {
    if (version < 2) return;
    const int16_t count = file.ReadI16();
    if (count < 0) throw CFileFormatError("track count");
    if (version < 4) {
        // The oldest tracks are read past.
        for (int16_t i = 0; i < count; ++i) {
            const int16_t points = file.ReadI16();
            if (points < 0) throw CFileFormatError("track point count");
            file.CheckCount(static_cast<uint64_t>(points), 14);
            file.Skip(static_cast<size_t>(points) * 14);
        }
        return;
    }
    // Records are gathered apart, so an exception in the middle of the file leaves the present
    // list untouched.
    std::vector<TrackRecord> read;
    for (int16_t i = 0; i < count; ++i)
        read.push_back(version >= 10 ? ReadRecord(file) : ReadOldRecord(file));
    Tracks = std::move(read);
}

// ---- Plane points ----

void BuildTrackPlanePoints(const CSkyPlane& plane, const std::vector<TrackPoint>& points,
                           std::vector<TrackPlanePoint>& out) {
    // Each output point either starts a piece (draw 0) or continues it (draw 1), and is a track
    // point (real 1) or a cut at the window edge (real 0). For A inside, B outside and C inside,
    // the output is A as a start, the exit cut drawn with index 1, the entry cut as a start with
    // index 2, and C drawn. runOpen says that the last point put out is where the next segment
    // begins.
    out.clear();
    const ClipBox& window = plane.Window();
    auto emit = [&out](double x, double y, int index, int magnitude, int draw, int real) {
        out.push_back({x, y, static_cast<int16_t>(index), static_cast<int16_t>(magnitude),
                       static_cast<uint8_t>(draw), static_cast<uint8_t>(real)});
    };
    bool first = true, havePrevious = false, runOpen = false;
    SkyPlanePoint previous;
    for (size_t i = 0; i < points.size(); ++i) {
        const TrackPoint& tp = points[i];
        const int index = static_cast<int>(i);
        const SkyPlanePoint p = plane.ProjectRADec(tp.RA, tp.Dec);
        if (!Finite(p.X, p.Y)) {
            // No place on the plane (a date no theory covers, or the antipode): the line breaks.
            havePrevious = runOpen = false;
            continue;
        }
        const bool inside = plane.InView(p);
        // The first point with a place on the plane is put out even outside the window. In that
        // case runOpen stays false, so a following segment that enters the field gets its own
        // start.
        if (first) {
            emit(p.X, p.Y, index, tp.Magnitude, 0, 1);
            first = false;
            runOpen = inside;
        } else {
            bool placed = false;
            bool open = false;
            if (havePrevious && previous.InFront() && p.InFront()) {
                double x1 = previous.X, y1 = previous.Y, x2 = p.X, y2 = p.Y;
                if (ClipLine(x1, y1, x2, y2, window)) {
                    // The line comes into the field here.
                    if (!runOpen) emit(x1, y1, index, 0, 0, 0);
                    // An exact comparison works here because it asks whether clipping left the far
                    // end unchanged. A moved end is a cut, which carries no magnitude and closes
                    // the run.
                    placed = x2 == p.X && y2 == p.Y;
                    if (placed)
                        emit(x2, y2, index, tp.Magnitude, 1, 1);
                    else
                        emit(x2, y2, index, 0, 1, 0);
                    open = placed;
                }
            }
            // Reached when no segment could be drawn to a visible point, for example after a break
            // or when the previous point was not in front. It starts a new piece there.
            if (inside && !placed) {
                emit(p.X, p.Y, index, tp.Magnitude, 0, 1);
                open = true;
            }
            runOpen = open;
        }
        // Kept for points outside the window too, since the next segment may cross back into it.
        previous = p;
        havePrevious = true;
    }
}

// ---- Labels ----

std::string FormatTrackLabelDate(const TrackRecord& track, double jdLocal, TrackLabelDate& last,
                                 const MonthAbbreviations& months) {
    int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
    CObserverDoc::CalendarDate(jdLocal, second, minute, hour, day, month, year);
    std::string text;
    if (track.LabelFormatDate) {
        const bool sameDate = day == last.Day && month == last.Month && year == last.Year;
        // The date is left out only when a time is shown as well; without a time, a repeated date
        // is still printed.
        if (!(track.LabelFormatDateOnlyOnChange && track.LabelFormatTime && sameDate)) {
            std::string yearText;
            // Years are counted with a year 0, so year 0 becomes "-1BC" and year -4 becomes
            // "-5BC".
            if (!track.LabelFormatNoYear)
                yearText = year > 0 ? StrFormat("-%1d", year) : StrFormat("-%1dBC", 1 - year);
            const std::string monthName = months && month >= 1 && month <= 12 ? months(month) : std::string();
            text = StrFormat("%1d-%s%s ", day, monthName.c_str(), yearText.c_str());
        }
    }
    // Seconds are ignored: 00:00:40 counts as midnight.
    if (track.LabelFormatTime && (!track.LabelFormatNoMidnightTime || hour != 0 || minute != 0))
        text += StrFormat(" %02d:%02d", hour, minute);
    // Remembered even when the date was not printed, so labels have to be made in track order with
    // the same last.
    last = {day, month, year};
    return text;
}

std::string TrackLabelText(const TrackRecord& track, int index, int magnitude, TrackLabelDate& last,
                           const MonthAbbreviations& months) {
    // The date follows from the point's index: a start of 2460000.5 with an interval of 0.5 gives
    // 2460002.0 for index 3. Magnitudes are in hundredths, so 1250 reads "Mag:12.5 ". With both
    // label kinds off, the text is empty.
    std::string text;
    if (track.LabelDate)
        text = FormatTrackLabelDate(track, track.StartJD + index * track.Interval, last, months);
    if (track.LabelMag) {
        if (!text.empty()) text += " ";
        text += StrFormat("Mag:%.1f ", magnitude / 100.0);
    }
    return text;
}
