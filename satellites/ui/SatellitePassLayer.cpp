/*
 * Keeps pixel copies of the manager's plot tracks, from which it paints the passes and finds the
 * position under the cursor. A full computation has the manager project its tracks first, because
 * the copying step reads the plane points held there. Rebuilding sets up the tracks, their names
 * and the mark interval, while projecting refills just the points, so it can run alone when the
 * view changes. Drawing and hit testing use the stored pixels and are right only for the
 * projection last used to fill them.
 */
#include "SatellitePassLayer.h"

#include "ChartLayerContext.h"
#include "Codec.h"
#include "DeviceMetrics.h"
#include "FontConvert.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "SatelliteManager.h"
#include "SatelliteTables.h"
#include "SatelliteUiSupport.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Without a device the painter counts as 96 dots per inch, so the font and mark sizes derived from
// this never become zero.
int Dpi(const QPainter& dc, bool vertical) {
    const QPaintDevice* device = dc.device();
    if (!device) return 96;
    return vertical ? device->logicalDpiY() : device->logicalDpiX();
}

// Works on a copy of the entry, so fields other than width and colour reach MakePen as they were.
// A mode that is neither normal nor mono gives red here.
QPen ModePen(const ColourEntry& entry, int colourMode) {
    if (colourMode == kColourModeNormal) return MakePen(entry);
    ColourEntry thin = entry;
    thin.penWidth = 0;
    thin.colour = colourMode == kColourModeMono ? RGBColour(0, 0, 0) : RGBColour(255, 0, 0);
    return MakePen(thin);
}

QColor ModeColour(ColourRef colour, int colourMode) {
    if (colourMode == kColourModeMono) return Qt::black;
    if (colourMode == kColourModeRed) return QColor(255, 0, 0);
    return ToQColor(colour);
}

}  // namespace

void CSatellitePassLayer::ClearTracks() {
    m_Tracks.clear();
    m_LargestCount = 0;
}

// Sets up the tracks without points. Project then pairs them with the manager's by index, so the
// order must stay that of m_PlotTracks.
void CSatellitePassLayer::Rebuild(const CSatelliteManager& manager, const CMapProjection& projection) {
    ClearTracks();
    for (const SatellitePlotTrack& plot : manager.m_PlotTracks) {
        SatellitePassTrack track;
        track.name = plot.name;
        track.positionInterval = plot.positionInterval;
        m_Tracks.push_back(std::move(track));
    }
    m_MarkInterval = manager.m_Settings.PassDisplayInterval;
    Project(manager, projection);
}

void CSatellitePassLayer::Project(const CSatelliteManager& manager, const CMapProjection& projection) {
    m_LargestCount = 0;
    // The manager's list may have changed length since Rebuild. The smaller count keeps both
    // indexes in range, and a track beyond it keeps its former points.
    const size_t n = std::min(m_Tracks.size(), manager.m_PlotTracks.size());
    for (size_t t = 0; t < n; ++t) {
        SatellitePassTrack& track = m_Tracks[t];
        track.points.clear();
        for (const SatellitePlanePoint& p : manager.m_PlotTracks[t].plane) {
            SatellitePassPoint q;
            q.jd = p.jd;
            q.x = p.x;
            q.y = p.y;
            q.pen = p.pen;
            q.realPoint = p.realPoint;
            int px = 0, py = 0;
            projection.PlaneToScreen(p.x, p.y, px, py);
            q.sx = px;
            q.sy = py;
            track.points.push_back(q);
        }
        m_LargestCount = std::max(m_LargestCount, static_cast<int32_t>(track.points.size()));
    }
}

void CSatellitePassLayer::Draw(QPainter& dc, CObserverDoc& observer, const ColourEntry& lines,
                               const ColourEntry& marks, const ColourEntry& labels, const LogFont& font,
                               int colourMode) const {
    if (m_Tracks.empty()) return;
    const int dpiX = Dpi(dc, false), dpiY = Dpi(dc, true);
    const QPen linePen = ModePen(lines, colourMode), markPen = ModePen(marks, colourMode);
    const QColor textColour = ModeColour(labels.colour, colourMode);
    const QFont textFont = FontFromLogFont(font, dpiY);
    const QFontMetrics metrics(textFont, dc.device());
    const int tx = dpiX / 20, ty = dpiY / 20;
    const double timeDifference = observer.TimeDifference();
    const MonthNames months = LocaleMonthNames();
    dc.save();
    dc.setBackgroundMode(Qt::TransparentMode);
    dc.setBrush(Qt::NoBrush);
    dc.setFont(textFont);
    // One buffer of the largest track's size serves every polyline.
    QPolygon run;
    run.reserve(m_LargestCount);
    for (const SatellitePassTrack& track : m_Tracks) {
        // A track with a single point gets no line, and no name, date or marks either.
        if (track.points.size() < 2) continue;
        dc.setPen(linePen);
        run.clear();
        for (const SatellitePassPoint& p : track.points) {
            // Pen 0 closes the run so far and begins the next with this same point: pens 0, 1, 1,
            // 0, 1 give one line of three points and one of two. A run of one point is dropped.
            if (p.pen == 0) {
                if (run.size() > 1) dc.drawPolyline(run);
                run.clear();
            }
            run << QPoint(p.sx, p.sy);
        }
        // No further pen 0 follows the last run, so it is drawn here.
        if (run.size() > 1) dc.drawPolyline(run);

        const SatellitePassPoint& first = track.points.front();
        dc.setPen(textColour);
        // drawText takes the baseline, so adding the ascent puts the top of the name level with
        // the first point; the date goes one line height lower.
        dc.drawText(first.sx, first.sy + metrics.ascent(), FromCp1252(track.name));
        dc.drawText(first.sx, first.sy + metrics.height() + metrics.ascent(),
                    QString::fromStdString(LocalDateText(first.jd, timeDifference, months)));

        if (m_MarkInterval <= 0) continue;
        std::vector<double> jds;
        jds.reserve(track.points.size());
        // Boundary points go in as -1 instead of being left out, so that mark.index below still
        // fits track.points.
        for (const SatellitePassPoint& p : track.points)
            jds.push_back(p.realPoint ? p.jd : -1.0);
        for (const TimeMark& mark : PassTimeMarks(jds, timeDifference, m_MarkInterval)) {
            const SatellitePassPoint& p = track.points[mark.index];
            dc.setPen(markPen);
            dc.drawLine(p.sx - tx, p.sy, p.sx + tx + 1, p.sy);
            dc.drawLine(p.sx, p.sy - ty, p.sx, p.sy + ty + 1);
            // The label reads upwards from beside the mark.
            dc.setPen(textColour);
            // The inner save confines the shift and the quarter turn to this label; the next mark
            // is drawn in chart pixels again.
            dc.save();
            dc.translate(p.sx + tx / 2, p.sy - ty / 2);
            dc.rotate(-90.0);
            dc.drawText(0, metrics.ascent(), QString::fromStdString(mark.label));
            dc.restore();
        }
    }
    dc.restore();
}

double CSatellitePassLayer::HitTest(const DeviceMetrics& dc, int x, int y, const CMapProjection& projection,
                                    double& ra, double& dec, std::string& name) const {
    name.clear();
    // A tenth of an inch in whole pixels: 96 / 10 gives a reach of 9.
    const int reachX = dc.dpiX / 10, reachY = dc.dpiY / 10;
    int best = 0;
    const SatellitePassPoint* hit = nullptr;
    const SatellitePassTrack* hitTrack = nullptr;
    for (const SatellitePassTrack& track : m_Tracks)
        for (const SatellitePassPoint& p : track.points) {
            if (!p.realPoint) continue;
            // 64-bit differences keep the subtraction and the squares from overflowing for points
            // projected far off the screen.
            const int64_t dx = static_cast<int64_t>(p.sx) - x, dy = static_cast<int64_t>(p.sy) - y;
            if (std::llabs(dx) > reachX || std::llabs(dy) > reachY) continue;
            const int distance = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
            // Distances are cut to whole pixels, so offsets (3, 3) and (4, 0) both count as 4. The
            // strict comparison then keeps the point met first.
            if (!hit || distance < best) {
                best = distance;
                hit = &p;
                hitTrack = &track;
            }
        }
    // The name was emptied at the start, but ra and dec are left as the caller had them.
    if (!hit) return -1.0;
    projection.PlaneToSkyOfDate(hit->x, hit->y, ra, dec);
    name = hitTrack->name;
    return hit->jd;
}

// ---- The chart's passes ----

int CSatellitePassLayer::Compute(const ChartComputeContext& cx, CSatelliteManager& manager) {
    manager.ProjectTracks(cx.Projection);
    Rebuild(manager, cx.Projection);
    return 1;
}

// Uses the plane points the manager already holds and does not ask it to project its tracks again.
void CSatellitePassLayer::Reproject(const ChartComputeContext& cx, const CSatelliteManager& manager) {
    Project(manager, cx.Projection);
}

// The context must have an observer: it is dereferenced here, before the other Draw can return for
// an empty layer.
void CSatellitePassLayer::Draw(const ChartPaintContext& pc) const {
    const ColourTable& c = pc.Colours;
    Draw(pc.Painter, *pc.Observer, c[kColourSatelliteTrackLines], c[kColourSatelliteTrackMarks],
         c[kColourSatelliteTrackLabels], pc.Fonts[kFontSatelliteTrackLabels], pc.ColourMode);
}
