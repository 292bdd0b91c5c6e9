/*
 * Turns the eclipse curves into pixel points and strokes them as polylines. Reproject stores the
 * pixels and Draw only reads them, so Reproject has to run again after the curves or the
 * projection change. The points form one flat list in which a pen value of 0 starts a new piece,
 * so their order matters.
 */
#include "EclipseCurvesView.h"

#include "EclipseCurveLayer.h"
#include "FontConvert.h"
#include "Format.h"
#include "SolarEclipse.h"
#include "WorldLayerPens.h"
#include "WorldProjection.h"

#include <QPainter>
#include <QPolygon>

namespace {
// The colour entry of each pen group, by curve kind 0..9.
int PenGroupOf(int kind) {
    // Kinds that share a group share a pen: kinds 1 and 2 both give group 1, kind 7 gives group 4.
    // A kind outside 0..9 gives -1.
    static constexpr int kGroups[10] = {0, 1, 1, 2, 2, 3, 3, 4, 5, 6};
    return kind >= 0 && kind < 10 ? kGroups[kind] : -1;
}
// Indexed by the group numbers of PenGroupOf, so the order here must match that table.
constexpr int kGroupColour[7] = {kColourEclipseCentreLine,       kColourEclipseTotalityLimits,
                                 kColourEclipsePartialityLimits, kColourEclipseContours,
                                 kColourEclipseMaxAtHorizon,     kColourEclipseRiseSet,
                                 kColourEclipseOutline};
}  // namespace

void CEclipseCurvesView::Reproject(const CEclipseCurves& curves, const CWorldProjection& projection) {
    m_Points.clear();
    m_Points.reserve(curves.m_Points.size());
    for (const CurvePlanePoint& p : curves.m_Points) {
        CurvePixelPoint q{p.kind, p.pen, p.label, 0, 0};
        int px = 0, py = 0;
        projection.PlaneToPixel(p.x, p.y, px, py);
        q.px = px;
        q.py = py;
        m_Points.push_back(q);
    }
}

void CEclipseCurvesView::Draw(QPainter& painter, const DeviceMetrics& dc, const ColourTable& colours,
                              const FontTable& fonts, int colourMode) const {
    if (m_Points.empty()) return;
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setBrush(Qt::NoBrush);
    QPen pens[7];
    for (int g = 0; g < 7; ++g)
        pens[g] = WorldLayerPen(colours[kGroupColour[g]], colourMode);
    const QColor magnitudeText = WorldLayerColour(colours[kColourEclipseContours].colour, colourMode);
    const QColor timeText = WorldLayerColour(colours[kColourEclipseOutline].colour, colourMode);
    painter.setFont(FontFromLogFont(fonts[kFontEclipseLineLabels], dc.dpiY));

    QPolygon run;
    int runGroup = 0, penGroup = -1;
    // Strokes the run but does not empty it; the caller does that. A single point draws nothing. A
    // penGroup of -1 means the painter holds no group's pen.
    auto flush = [&] {
        if (run.size() < 2) return;
        if (runGroup != penGroup) {
            painter.setPen(pens[runGroup]);
            penGroup = runGroup;
        }
        painter.drawPolyline(run);
    };
    for (const CurvePixelPoint& p : m_Points) {
        if (p.pen == 0) {
            // The finished piece is drawn before runGroup changes, or it would take the new
            // piece's pen.
            flush();
            run.clear();
            // A kind without a group keeps the pen of the run before.
            const int group = PenGroupOf(p.kind);
            if (group >= 0) runGroup = group;
            QString label;
            if (p.kind == kCurveMagnitudeNorth || p.kind == kCurveMagnitudeSouth) {
                label = QString::fromStdString(StrFormat("%1d%%", p.label));
                painter.setPen(magnitudeText);
            } else if (p.kind == kCurveOutline) {
                // The label counts minutes: 125 gives "2:05".
                label = QString::fromStdString(StrFormat("%1d:%02d", p.label / 60, p.label % 60));
                painter.setPen(timeText);
            }
            if (!label.isEmpty()) {
                // The text's bottom left corner at the point.
                const QFontMetrics metrics(painter.font(), painter.device());
                painter.drawText(QPoint(p.px, p.py - metrics.descent()), label);
                // The text colour replaced the line pen, so the next flush must set it again even
                // for the same group.
                penGroup = -1;
            }
        } else if (run.size() >= kMaxRun) {
            // The last point also opens the next run, which leaves no gap: a piece of 5000 points
            // is drawn as points 1 to 4000, then 4000 to 5000.
            flush();
            const QPoint last = run.back();
            run.clear();
            run.append(last);
        }
        run.append(QPoint(p.px, p.py));
    }
    // No new piece follows the last one to flush it.
    flush();
    painter.restore();
}
