#include "WorldGeographyView.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Codec.h"
#include "FontConvert.h"
#include "Profile.h"
#include "WorldGeography.h"
#include "WorldLayerPens.h"
#include "WorldProjection.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

namespace {
constexpr const char* kSection = "GeographyView";
}  // namespace

CWorldGeographyView::CWorldGeographyView() {
    PlaceNames = GetProfileInt(kSection, "PlaceVisible", 1) == 1;
}

void CWorldGeographyView::SaveSettings() const {
    WriteProfileInt(kSection, "PlaceVisible", PlaceNames ? 1 : 0);
}

void CWorldGeographyView::WriteMapFile(CBinaryWriter& file) const {
    file.WriteI16(PlaceNames ? 1 : 0);
}

void CWorldGeographyView::ReadMapFile(CBinaryReader& file) {
    PlaceNames = file.ReadI16() == 1;
}

void CWorldGeographyView::Reproject(const CWorldGeography& geography, const CWorldProjection& projection) {
    m_Points.resize(geography.m_Points.size());
    for (size_t i = 0; i < geography.m_Points.size(); ++i) {
        const GeographyPoint& p = geography.m_Points[i];
        GeographyPixel& q = m_Points[i];
        q.pen = p.pen;
        q.kind = p.kind;
        projection.PlaneToPixel(p.x, p.y, q.px, q.py);
    }
    m_Cities.resize(geography.m_Cities.size());
    for (size_t i = 0; i < geography.m_Cities.size(); ++i) {
        int px = 0, py = 0;
        projection.PlaneToPixel(geography.m_Cities[i].x, geography.m_Cities[i].y, px, py);
        m_Cities[i] = QPoint(px, py);
    }
}

void CWorldGeographyView::Draw(QPainter& painter, const CWorldGeography& geography, const DeviceMetrics& dc,
                               const ColourTable& colours, const FontTable& fonts, int colourMode) const {
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setBrush(Qt::NoBrush);
    // Coastlines, country borders and state borders, by their colour roles.
    const QPen pens[3] = {WorldLayerPen(colours[kColourWorldCoastlines], colourMode),
                          WorldLayerPen(colours[kColourWorldCountryBoundaries], colourMode),
                          WorldLayerPen(colours[kColourWorldStateBoundaries], colourMode)};
    QPolygon run;
    int runKind = -1, penKind = -1;
    auto flush = [&] {
        if (run.size() >= 2) {
            if (runKind != penKind && runKind >= 0 && runKind < 3) {
                painter.setPen(pens[runKind]);
                penKind = runKind;
            }
            painter.drawPolyline(run);
        }
    };
    for (const GeographyPixel& p : m_Points) {
        if (p.pen == 0) {
            flush();
            run.clear();
            runKind = p.kind;
        } else if (run.size() >= kMaxRun) {
            // A long run goes on as a new polyline from its last point.
            flush();
            const QPoint last = run.back();
            run.clear();
            run.append(last);
        }
        run.append(QPoint(p.px, p.py));
    }
    flush();

    if (PlaceNames && !m_Cities.empty()) {
        painter.setPen(WorldLayerPen(colours[kColourWorldPlaceMarkers], colourMode));
        const QColor text = WorldLayerColour(colours[kColourWorldPlaceLabels].colour, colourMode);
        const QFont font = FontFromLogFont(fonts[kFontWorldPlaceNames], dc.dpiY);
        painter.setFont(font);
        const QFontMetrics metrics(font, painter.device());
        const int a = dc.dpiY / 20;
        const int c = dc.dpiY > 0 ? a * dc.dpiX / dc.dpiY : a;
        for (size_t i = 0; i < m_Cities.size() && i < geography.m_Cities.size(); ++i) {
            const QPoint& p = m_Cities[i];
            painter.setPen(WorldLayerPen(colours[kColourWorldPlaceMarkers], colourMode));
            painter.drawEllipse(QRect(QPoint(p.x() - c, p.y() - a), QPoint(p.x() + c, p.y() + a)));
            painter.setPen(text);
            painter.drawText(QPoint(p.x() + c + 1, p.y() + metrics.ascent()),
                             FromCp1252(geography.m_Cities[i].name));
        }
    }
    painter.restore();
}
