// The painting of the constellation layer: figures, boundaries, names at their anchors and the
// names under the chart's corners, on any painter (window, picture, printer, tests).
#include "Codec.h"
#include "Constellation.h"
#include "ConstellationLayer.h"
#include "FontConvert.h"
#include "MapProjection.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

namespace {

int DpiX(const QPainter& dc) {
    return dc.device() ? dc.device()->logicalDpiX() : 96;
}
int DpiY(const QPainter& dc) {
    return dc.device() ? dc.device()->logicalDpiY() : 96;
}

// A text with its top-left corner at (left, top).
void TextAt(QPainter& dc, const QFontMetrics& metrics, int left, int top, const QString& text) {
    dc.drawText(left, top + metrics.ascent(), text);
}

}  // namespace

void CConstellationLayer::DrawFigures(QPainter& dc, const ColourEntry& colour, int colourMode) const {
    if (m_Figures.empty()) return;
    dc.save();
    dc.setBackgroundMode(Qt::TransparentMode);
    const QColor c = ToQColor(ModeColour(colour, colourMode));
    const QPen solid(c, 0, Qt::SolidLine);
    const QPen dotted(c, 1, Qt::DotLine);
    bool solidSelected = true;
    dc.setPen(solid);
    for (const ProjectedFigureSegment& s : m_Figures) {
        const bool wantSolid = s.Type != 5;
        if (wantSolid != solidSelected) {
            dc.setPen(wantSolid ? solid : dotted);
            solidSelected = wantSolid;
        }
        dc.drawLine(s.PX1, s.PY1, s.PX2, s.PY2);
    }
    dc.restore();
}

void CConstellationLayer::DrawBoundaries(QPainter& dc, const ColourEntry& colour, int colourMode) const {
    if (m_Boundaries.empty()) return;
    ColourEntry entry = colour;
    entry.colour = ModeColour(colour, colourMode);
    if (colourMode == kColourModeMono) entry.penWidth = 0;
    dc.save();
    dc.setBackgroundMode(Qt::TransparentMode);
    dc.setPen(MakePen(entry));
    dc.setBrush(Qt::NoBrush);
    for (const std::vector<ScreenPoint>& run : BoundaryRuns()) {
        QPolygon polygon(static_cast<int>(run.size()));
        for (size_t i = 0; i < run.size(); ++i)
            polygon.setPoint(static_cast<int>(i), run[i].x, run[i].y);
        dc.drawPolyline(polygon);
    }
    dc.restore();
}

void CConstellationLayer::DrawNames(QPainter& dc, const ColourEntry& colour, const LogFont& font,
                                    int colourMode) const {
    if (m_Names.empty()) return;
    dc.save();
    dc.setBackgroundMode(Qt::TransparentMode);
    dc.setFont(FontFromLogFont(font, DpiY(dc)));
    dc.setPen(ToQColor(ModeColour(colour, colourMode)));
    const QFontMetrics metrics(dc.font(), dc.device());
    for (const ProjectedNameAnchor& a : m_Names) {
        const QString text = FromCp1252(NameText(a.Index, NamesAbbreviated != 0, ConstellationNames));
        if (text.isEmpty()) continue;
        const int width = metrics.horizontalAdvance(text), height = metrics.height();
        TextAt(dc, metrics, a.PX - width / 2, a.PY - height / 2, text);
    }
    dc.restore();
}

void CConstellationLayer::DrawCornerNames(const CMapProjection& projection, QPainter& dc,
                                          const ColourEntry& colour, const LogFont& font,
                                          int colourMode) const {
    const std::vector<CornerLabel> labels = CornerNames(projection, DpiX(dc), DpiY(dc));
    if (labels.empty()) return;
    dc.save();
    dc.setBackgroundMode(Qt::TransparentMode);
    dc.setFont(FontFromLogFont(font, DpiY(dc)));
    dc.setPen(ToQColor(ModeColour(colour, colourMode)));
    const QFontMetrics metrics(dc.font(), dc.device());
    for (const CornerLabel& label : labels) {
        const QString text = FromCp1252(NameText(label.Index, CornerNameAbbrev != 0, ConstellationNames));
        if (text.isEmpty()) continue;
        const int width = metrics.horizontalAdvance(text), height = metrics.height();
        // Inside the chart: the text's corner of the same name sits on the corner's point.
        const int left = (label.Corner == 1 || label.Corner == 3) ? label.X - width : label.X;
        const int top = (label.Corner == 2 || label.Corner == 3) ? label.Y - height : label.Y;
        TextAt(dc, metrics, left, top, text);
    }
    dc.restore();
}
