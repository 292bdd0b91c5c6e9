/*
 * Keeps the settings for new tracks and turns the tracks of a list into lines, marks and labels on
 * the screen. EditSettings changes the settings and AddTrack copies them into a new record, which
 * is drawn with its own copies, so later changes leave existing tracks alone. Plane points held in
 * the list become pixels held in m_Cache, one slot per track in the list's order. Drawing and hit
 * testing read that cache, so it must be built again whenever the list or the projection changes.
 */
#include "TrackLayer.h"

#include "BinaryReader.h"
#include "ChartLayerContext.h"
#include "Codec.h"
#include "FontConvert.h"
#include "Format.h"
#include "MapProjection.h"
#include "Profile.h"
#include "SkyPlane.h"
#include "TrackDlg.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kSection = "Track";

// One function shared by every layer, made on first use; while it is empty, MonthName asks the
// locale.
MonthAbbreviations& MonthNames() {
    static MonthAbbreviations names;
    return names;
}

int Dpi(const QPainter& dc, bool vertical) {
    const QPaintDevice* device = dc.device();
    if (!device) return 96;
    return vertical ? device->logicalDpiY() : device->logicalDpiX();
}

QColor ModeColour(ColourRef colour, int colourMode) {
    switch (colourMode) {
        case kColourModeMono:
            return Qt::black;
        case kColourModeRed:
            return QColor(255, 0, 0);
        default:
            return ToQColor(colour);
    }
}

QPen ModePen(const ColourEntry& entry, int colourMode) {
    if (colourMode == kColourModeNormal) return MakePen(entry);
    ColourEntry thin = entry;
    thin.penWidth = 0;
    thin.colour = colourMode == kColourModeMono ? RGBColour(0, 0, 0) : RGBColour(255, 0, 0);
    return MakePen(thin);
}

// std::from_chars reads a decimal point whatever the locale, but does not skip blanks, hence the
// loop. Text after the number is ignored, so "1.5 d" gives 1.5. It also accepts "inf" and "nan",
// which isfinite turns into the fallback.
double ReadInterval(const std::string& text, double fallback) {
    double v = 0;
    const char* begin = text.data();
    while (begin < text.data() + text.size() && (*begin == ' ' || *begin == '\t'))
        ++begin;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), v);
    return error == std::errc() && end != begin && std::isfinite(v) ? v : fallback;
}

}  // namespace

// ---- Settings ----

CTrackLayer::CTrackLayer() {
    Interval = ReadInterval(GetProfileString(kSection, "Interval", "1.0"), 1.0);
    // The member's present value is the default of the read, so the initial values in the class
    // serve for keys the profile lacks.
    auto readInt = [](const char* key, int32_t& value) { value = GetProfileInt(kSection, key, value); };
    readInt("Points", Points);
    readInt("MarkInterval", MarkInterval);
    readInt("LabelInterval", LabelInterval);
    readInt("LabelDate", LabelDate);
    readInt("LabelMag", LabelMag);
    readInt("LabelDir", LabelDir);
    readInt("LabelFormatDate", LabelFormatDate);
    readInt("LabelFormatTime", LabelFormatTime);
    readInt("LabelFormatDateOnlyOnChange", LabelFormatDateOnlyOnChange);
    readInt("LabelFormatNoMidnightTime", LabelFormatNoMidnightTime);
    readInt("LabelFormatNoYear", LabelFormatNoYear);
}

void CTrackLayer::SaveSettings() const {
    // Six significant digits are enough for whole minutes: 99 days 23:59 is written as 99.9993,
    // which is 143998.992 minutes and rounds back to 143999 in the dialog.
    WriteProfileString(kSection, "Interval", StrFormat("%g", Interval));
    const std::pair<const char*, int> keys[] = {
        {"Points", Points},
        {"MarkInterval", MarkInterval},
        {"LabelInterval", LabelInterval},
        {"LabelDate", LabelDate},
        {"LabelMag", LabelMag},
        {"LabelDir", LabelDir},
        {"LabelFormatDate", LabelFormatDate},
        {"LabelFormatTime", LabelFormatTime},
        {"LabelFormatDateOnlyOnChange", LabelFormatDateOnlyOnChange},
        {"LabelFormatNoMidnightTime", LabelFormatNoMidnightTime},
        {"LabelFormatNoYear", LabelFormatNoYear},
    };
    for (const auto& [key, value] : keys)
        WriteProfileInt(kSection, key, value);
}

bool CTrackLayer::EditSettings(CObserverDoc& observer, bool noMagnitude, QWidget* parent) {
    CTrackDlg dlg(observer, noMagnitude, parent);
    dlg.StartTime = StartTime;
    dlg.Interval = Interval;
    dlg.Points = Points;
    dlg.MarkInterval = MarkInterval;
    dlg.LabelInterval = LabelInterval;
    dlg.LabelDate = LabelDate;
    dlg.LabelMag = LabelMag;
    dlg.LabelDir = LabelDir;
    dlg.TrackType = TrackType;
    dlg.LabelFormatDate = LabelFormatDate;
    dlg.LabelFormatTime = LabelFormatTime;
    dlg.LabelFormatDateOnlyOnChange = LabelFormatDateOnlyOnChange;
    dlg.LabelFormatNoMidnightTime = LabelFormatNoMidnightTime;
    dlg.LabelFormatNoYear = LabelFormatNoYear;
    // Cancel returns before the copying, so the layer's settings stay as they were. After OK with
    // noMagnitude set, the layer's LabelMag is 0 as well.
    if (dlg.exec() != QDialog::Accepted) return false;
    StartTime = dlg.StartTime;
    Interval = dlg.Interval;
    Points = dlg.Points;
    MarkInterval = dlg.MarkInterval;
    LabelInterval = dlg.LabelInterval;
    LabelDate = dlg.LabelDate;
    LabelMag = dlg.LabelMag;
    LabelDir = dlg.LabelDir;
    TrackType = dlg.TrackType;
    LabelFormatDate = dlg.LabelFormatDate;
    LabelFormatTime = dlg.LabelFormatTime;
    LabelFormatDateOnlyOnChange = dlg.LabelFormatDateOnlyOnChange;
    LabelFormatNoMidnightTime = dlg.LabelFormatNoMidnightTime;
    LabelFormatNoYear = dlg.LabelFormatNoYear;
    return true;
}

// ---- Tracks ----

void CTrackLayer::AddTrack(CTrackList& list, const CMapProjection& projection, int kind,
                           const std::string& name, std::vector<TrackPoint> points, double startJD) {
    if (points.empty()) return;
    TrackRecord t;
    t.Kind = static_cast<int16_t>(kind);
    // The record's name holds 31 characters; an asteroid's "number name" may be longer.
    t.Name = name.substr(0, kTrackNameSize - 1);
    t.StartJD = startJD;
    t.Interval = Interval;
    t.MarkInterval = static_cast<int16_t>(MarkInterval);
    t.LabelInterval = static_cast<int16_t>(LabelInterval);
    t.LabelDate = LabelDate;
    t.LabelMag = LabelMag;
    t.LabelFormatDate = LabelFormatDate;
    t.LabelFormatTime = LabelFormatTime;
    t.LabelFormatDateOnlyOnChange = LabelFormatDateOnlyOnChange;
    t.LabelFormatNoMidnightTime = LabelFormatNoMidnightTime;
    t.LabelFormatNoYear = LabelFormatNoYear;
    t.LabelDir = static_cast<int16_t>(LabelDir);
    t.Points = std::move(points);
    t.Built = 0;
    // The cache follows the list: one slot per track, in track order.
    m_Cache.resize(static_cast<size_t>(list.Count()));
    // Add returns the index of the track it replaced, or a negative number for none. Dropping that
    // slot and appending an empty one keeps the cache in step with the list, where the new track
    // stands last.
    const int removed = list.Add(std::move(t));
    if (removed >= 0) m_Cache.erase(m_Cache.begin() + removed);
    m_Cache.emplace_back();
    TrackRecord& added = list.Tracks.back();
    BuildTrackPlanePoints(CSkyPlane(projection), added.Points, added.PlanePoints);
    added.Built = 1;
    BuildScreenPoints(list, projection);
}

// Converts the plane points as they stand and computes none anew, so they must be up to date
// before the call.
int CTrackLayer::BuildScreenPoints(CTrackList& list, const CMapProjection& projection) {
    m_Cache.resize(static_cast<size_t>(list.Count()));
    for (size_t t = 0; t < list.Tracks.size(); ++t) {
        std::vector<TrackScreenPoint>& out = m_Cache[t];
        out.clear();
        for (const TrackPlanePoint& p : list.Tracks[t].PlanePoints) {
            TrackScreenPoint s;
            s.PlaneX = static_cast<float>(p.X);
            s.PlaneY = static_cast<float>(p.Y);
            projection.PlaneToScreen(p.X, p.Y, s.X, s.Y);
            s.Magnitude = p.Magnitude;
            s.Index = p.Index;
            s.Draw = p.Draw;
            s.Real = p.Real;
            out.push_back(s);
        }
    }
    return 1;
}

// ---- Drawing ----

void CTrackLayer::Draw(QPainter& dc, const CTrackList& list, const ColourEntry& lines,
                       const ColourEntry& marks, const ColourEntry& labels, const LogFont& font,
                       int colourMode) const {
    if (m_Cache.empty()) return;
    const int dpiX = Dpi(dc, false), dpiY = Dpi(dc, true);
    const QPen linePen = ModePen(lines, colourMode), markPen = ModePen(marks, colourMode);
    const QColor labelColour = ModeColour(labels.colour, colourMode);
    const QFont labelFont = FontFromLogFont(font, dpiY);
    const QFontMetrics metrics(labelFont, dc.device());
    const int tmHeight = metrics.height();
    // At 96 dpi each arm of a mark is 96 / 20 = 4 pixels long; a device of higher resolution gets
    // more pixels for the same size.
    const int dx = dpiX / 20, dy = dpiY / 20;
    dc.save();
    dc.setBackgroundMode(Qt::TransparentMode);
    dc.setBrush(Qt::NoBrush);
    dc.setFont(labelFont);
    const size_t tracks = std::min(m_Cache.size(), list.Tracks.size());
    for (size_t t = 0; t < tracks; ++t) {
        const TrackRecord& track = list.Tracks[t];
        const std::vector<TrackScreenPoint>& points = m_Cache[t];
        dc.setPen(linePen);
        QPolygon run;
        for (const TrackScreenPoint& p : points) {
            // Draw 0 marks a break: the line so far is drawn, and this point starts the next one.
            // Flags 0 1 1 0 1 give two lines, of three and two points; a lone point draws nothing.
            if (p.Draw == 0) {
                if (run.size() > 1) dc.drawPolyline(run);
                run.clear();
            }
            run << QPoint(p.X, p.Y);
        }
        if (run.size() > 1) dc.drawPolyline(run);

        if (track.MarkInterval <= 0) continue;
        // Both steps count positions from the start: MarkInterval 5 and LabelInterval 2 put marks
        // at 0, 5, 10 and 15, and labels at 0 and 10.
        const int markStep = track.MarkInterval;
        // No labels without a positive label interval (nor a divisor).
        const int labelStep = track.LabelInterval > 0 ? markStep * track.LabelInterval : 0;
        // New for each track, so that leaving out an unchanged date does not depend on the track
        // drawn before.
        TrackLabelDate last;
        for (const TrackScreenPoint& p : points) {
            if (!p.Real || p.Index % markStep != 0) continue;
            dc.setPen(markPen);
            dc.drawLine(p.X - dx, p.Y, p.X + dx, p.Y);
            dc.drawLine(p.X, p.Y - dy, p.X, p.Y + dy);
            if (labelStep <= 0 || p.Index % labelStep != 0) continue;
            const std::string label = TrackLabelText(track, p.Index, p.Magnitude, last, MonthName);
            if (label.empty()) continue;
            dc.setPen(labelColour);
            const QString text = FromCp1252(label);
            if (track.LabelDir == 0) {
                // drawText takes the baseline, so half the height up and the ascent down centre
                // the text on the mark. At 96 dpi it starts 3 * 4 / 2 = 6 pixels to the right,
                // clear of the 4-pixel arm.
                dc.drawText(p.X + 3 * dx / 2, p.Y - tmHeight / 2 + metrics.ascent(), text);
            } else {
                // Vertical labels read upwards from below the mark.
                dc.save();
                // The origin goes 3 * dy / 2 above the mark. After the turn the text's x axis runs
                // up the screen and its y axis to the right, so the ascent centres the line across
                // the mark.
                dc.translate(p.X - tmHeight / 2, p.Y - 3 * dy / 2);
                dc.rotate(-90.0);
                dc.drawText(0, metrics.ascent(), text);
                dc.restore();
            }
        }
    }
    dc.restore();
}

double CTrackLayer::HitTestLabel(const CTrackList& list, const DeviceMetrics& dc, int x, int y,
                                 const CMapProjection& /*projection*/, std::string& text) const {
    const int reachX = dc.dpiX / 10, reachY = dc.dpiY / 10;
    int best = 100000000;
    double jd = -1.0;
    const size_t tracks = std::min(m_Cache.size(), list.Tracks.size());
    for (size_t t = 0; t < tracks; ++t)
        for (const TrackScreenPoint& p : m_Cache[t]) {
            if (!p.Real) continue;
            // Widened to 64 bits, because the difference or the square of coordinates far off the
            // screen could overflow 32.
            const int64_t ddx = int64_t(p.X) - x, ddy = int64_t(p.Y) - y;
            if (std::llabs(ddx) > reachX || std::llabs(ddy) > reachY) continue;
            // Distances are cut to whole pixels and an equal one does not replace the best, so
            // among equals the earlier track or position is kept.
            const int distance = static_cast<int>(std::sqrt(double(ddx * ddx + ddy * ddy)));
            if (distance >= best) continue;
            best = distance;
            const TrackRecord& track = list.Tracks[t];
            // Index 5 with an interval of 0.5 days gives StartJD + 2.5. When nothing is in reach,
            // jd stays -1 and text is left untouched.
            jd = track.StartJD + p.Index * track.Interval;
            text = track.Name;
        }
    return jd;
}

// m_LastLabel lives on between calls, so the result may depend on the call before; Draw keeps a
// date of its own.
std::string CTrackLayer::FormatLabelDate(const TrackRecord& track, double jdLocal) {
    return FormatTrackLabelDate(track, jdLocal, m_LastLabel, MonthName);
}

void CTrackLayer::SetMonthNames(MonthAbbreviations names) {
    MonthNames() = std::move(names);
}

std::string CTrackLayer::MonthName(int month) {
    if (MonthNames()) return MonthNames()(month);
    // Month names are handed out in code page 1252 like the rest of the label, which Draw converts
    // back as a whole.
    return ToCp1252(QLocale().monthName(month, QLocale::ShortFormat));
}

void CTrackLayer::SkipLegacyTrackBlock(CBinaryReader& file, int version) {
    // For other versions nothing is read, and the place in the file does not move.
    if (version != 2 && version != 3) return;
    const int16_t count = file.ReadI16();
    if (count < 0) throw CFileFormatError("track count");
    file.Skip(8);
    for (int16_t i = 0; i < count; ++i) {
        const auto header = file.ReadSpan(56);
        int16_t points = 0;
        std::memcpy(&points, header.data() + 50, sizeof points);
        if (points < 0) throw CFileFormatError("track point count");
        // The count is checked before the skip; 31 points take 31 * 14 = 434 bytes after the 56 of
        // the header.
        file.CheckCount(static_cast<uint64_t>(points), 14);
        file.Skip(static_cast<size_t>(points) * 14);
    }
}

// ---- The chart's passes ----

int CTrackLayer::Compute(const ChartComputeContext& cx, CTrackList& list) {
    // The list goes first, because the screen points are made from the plane points it holds.
    list.ComputeAll(cx.Projection);
    return BuildScreenPoints(list, cx.Projection);
}

void CTrackLayer::Reproject(const ChartComputeContext& cx, CTrackList& list) {
    Reproject(list, cx.Projection);
}

void CTrackLayer::Draw(const ChartPaintContext& pc, const CTrackList& list) const {
    const ColourTable& c = pc.Colours;
    Draw(pc.Painter, list, c[kColourTrackLines], c[kColourTrackMarks], c[kColourTrackLabels],
         pc.Fonts[kFontTrackLabels], pc.ColourMode);
}
