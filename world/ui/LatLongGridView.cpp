#include "LatLongGridView.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "FontConvert.h"
#include "LatLongGrid.h"
#include "Profile.h"
#include "WorldLayerPens.h"
#include "WorldMapDialogs.h"
#include "WorldProjection.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

namespace {
constexpr const char* kSection = "LatLongGrid";

void ToPixels(const std::vector<GridPlanePoint>& plane, std::vector<GridScreenPoint>& screen,
              const CWorldProjection& projection) {
    screen.resize(plane.size());
    for (size_t i = 0; i < plane.size(); ++i) {
        GridScreenPoint& s = screen[i];
        s.code = plane[i].code;
        s.x = plane[i].x;
        s.y = plane[i].y;
        projection.PlaneToPixel(s.x, s.y, s.px, s.py);
    }
}
}  // namespace

CLatLongGridView::CLatLongGridView() {
    Visible = GetProfileInt(kSection, "Visible", 1) == 1;
    LevelLow = GetProfileInt(kSection, "LevelLow", 0);
    LevelHigh = GetProfileInt(kSection, "LevelHigh", 5);
}

void CLatLongGridView::SaveSettings() const {
    WriteProfileInt(kSection, "Visible", Visible ? 1 : 0);
    WriteProfileInt(kSection, "LevelLow", LevelLow);
    WriteProfileInt(kSection, "LevelHigh", LevelHigh);
}

void CLatLongGridView::WriteMapFile(CBinaryWriter& file) const {
    file.WriteI16(Visible ? 1 : 0);
    file.WriteI16(static_cast<int16_t>(LevelLow));
    file.WriteI16(static_cast<int16_t>(LevelHigh));
}

void CLatLongGridView::ReadMapFile(CBinaryReader& file) {
    const int16_t visible = file.ReadI16();
    const int16_t low = file.ReadI16();
    const int16_t high = file.ReadI16();
    Visible = visible == 1;
    LevelLow = low;
    LevelHigh = high;
}

void CLatLongGridView::Reproject(const CLatLongGrid& grid, const CWorldProjection& projection) {
    ToPixels(grid.m_Lines, m_Lines, projection);
    ToPixels(grid.m_Labels, m_Labels, projection);
}

void CLatLongGridView::Draw(QPainter& painter, const CLatLongGrid& grid, const DeviceMetrics& dc,
                            const ColourTable& colours, const FontTable& fonts, int colourMode) const {
    if (!Visible) return;
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(WorldLayerPen(colours[kColourWorldGridLines], colourMode));
    QPolygon run;
    for (const GridScreenPoint& p : m_Lines) {
        if (p.code == kPenMove) {
            if (run.size() >= 2) painter.drawPolyline(run);
            run.clear();
        }
        run.append(QPoint(p.px, p.py));
    }
    if (run.size() >= 2) painter.drawPolyline(run);

    if (grid.LabelVisible) {
        const QFont font = FontFromLogFont(fonts[kFontWorldGridLabels], dc.dpiY);
        painter.setFont(font);
        painter.setPen(WorldLayerColour(colours[kColourWorldGridLabels].colour, colourMode));
        const QFontMetrics metrics(font, painter.device());
        for (const GridScreenPoint& p : m_Labels) {
            const int kind = GridLabelKind(p.code);
            const QString text = QString::fromStdString(LatLongLabelText(kind, GridLabelValue(p.code)));
            // Longitude labels end at their point; latitude labels stand on it.
            const int left = kind == kLongitudeLabel ? p.px - metrics.horizontalAdvance(text) : p.px;
            const int top = kind == kLongitudeLabel ? p.py : p.py - metrics.height();
            painter.drawText(QPoint(left, top + metrics.ascent()), text);
        }
    }
    painter.restore();
}

bool CLatLongGridView::EditGrid(CLatLongGrid& grid, QWidget* parent) {
    CLatLongGridDlg dlg(parent);
    dlg.Visible = Visible;
    dlg.LabelVisible = grid.LabelVisible;
    dlg.Method = grid.Method;
    dlg.LatInterval = grid.LatInterval;
    dlg.LongInterval = grid.LongInterval;
    dlg.LevelLow = LevelLow;
    dlg.LevelHigh = LevelHigh;
    if (dlg.exec() != QDialog::Accepted) return false;
    Visible = dlg.Visible;
    grid.LabelVisible = dlg.LabelVisible;
    grid.Method = static_cast<int16_t>(dlg.Method);
    grid.LatInterval = static_cast<int16_t>(dlg.LatInterval);
    grid.LongInterval = static_cast<int16_t>(dlg.LongInterval);
    LevelLow = dlg.LevelLow;
    LevelHigh = dlg.LevelHigh;
    return true;
}
