/*
 * Draws the night chart in whole device pixels, with margins, ticks and text scaled from the
 * resolution so that it keeps its proportions on other devices. Times run from 12 (noon) to 36
 * (noon of the next day). Painting goes from back to front: ground, twilight bands, axes, then the
 * Moon's symbol, the altitude curves and the markers, so a later layer covers an earlier one. The
 * frame class holds the inputs and passes them to the drawing function at each paint; without
 * night data just the ground and axes appear.
 */
#include "NightChart.h"

#include "ColourTables.h"
#include "DayNightChartDlg.h"
#include "DeviceMetricsQt.h"
#include "PageFiles.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The colours of one drawing: the Part's own, or red on black for night vision.
// The colours of one drawing (the twilight bands are the day-and-night chart's).
struct NightChartColours {
    QColor ground, axes, moon, target, marker;
};

NightChartColours ColoursFor(int colourMode) {
    if (colourMode == kColourModeRed)
        // The lines stand out from every band: the Moon in the dim red of the night scheme's grey
        // text, the target and the markers in full red.
        return {QColor(0, 0, 0), QColor(255, 0, 0), QColor(161, 0, 0), QColor(255, 0, 0), QColor(255, 0, 0)};
    return {QColor(255, 255, 255), QColor(0, 0, 0), QColor(255, 0, 0), QColor(255, 255, 0),
            QColor(0, 0, 255)};
}

}  // namespace

void DrawNightChart(QPainter& painter, const DeviceMetrics& metrics, double aspect,
                    const NightChartInputs& inputs, int colourMode) {
    const int dx = metrics.dpiX;
    const int dy = metrics.dpiY;
    const NightChartColours colours = ColoursFor(colourMode);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, metrics.widthPixels, metrics.heightPixels), colours.ground);

    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    // Six-point type: 8 pixels at 96 dpi. The lower bound matters because Qt rejects a pixel size
    // of 0.
    font.setPixelSize(std::max(1, dy * 6 / 72));
    painter.setFont(font);
    // A pen of width 0 is cosmetic in Qt: one pixel wide whatever the painter's scale.
    const QPen moonPen(colours.moon, 0);
    const QPen targetPen(colours.target, 0);
    const QPen markerPen(colours.marker, std::max(1, dx / 20));
    const QPen axesPen(colours.axes, 0);

    // The plot.
    const int left = dx / 5;
    const int top = dy / 20;
    const int right = metrics.widthPixels - dx / 15 + 1;
    const int bottom = metrics.heightPixels - dy / 5;
    // The columns inside the frame run from x0 to x0 + w. At 96 dpi and 300 pixels of width, left
    // is 19, right 295, w 274 and x0 20, so the last inner column is 294.
    const int w = right - left - 2;
    const int x0 = left + 1;
    // Qt draws a rectangle's outline one pixel beyond its right and bottom, so the frame's lines
    // fall on right and bottom, where the hour ticks start.
    const QRect plot(QPoint(left, top), QPoint(right - 1, bottom - 1));

    // Times outside the axis are held at its ends, so a band reaching past noon stops at the
    // frame. With w 274, midnight (24) lies 137 pixels right of x0.
    auto xAt = [&](double t) { return x0 + static_cast<int>((std::clamp(t, 12.0, 36.0) - 12) * w / 24); };
    // Pixel rows count downwards: altitude 0 gives bottom and 90 gives top. A negative altitude
    // falls below bottom.
    auto yAt = [&](double altitude) { return bottom - (bottom - top) * altitude / 90; };

    // Twilight bands.
    painter.setPen(Qt::NoPen);
    if (inputs.night) {
        for (const NightBand& band : NightChartBands(*inputs.night)) {
            painter.setBrush(DayNightBandColour(band.level, colourMode));
            const int x1 = xAt(band.start);
            // The extra pixel makes a band include the column of its end time, so a band starting
            // at that time leaves no gap of ground colour.
            const int x2 = xAt(band.end) + 1;
            painter.drawRect(QRect(x1, top + 1, x2 - x1, bottom - top - 1));
        }
    }
    // Without this the frame's rectangle would be filled with the last band's colour and hide them
    // all.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(axesPen);
    painter.drawRect(plot);

    // Hour axis: noon to noon.
    const int tick = dy / 20;
    for (int k = 0; k <= 24; ++k) {
        const int x = x0 + k * w / 24;
        painter.drawLine(x, bottom, x, bottom + tick);
        // Hours wrap at midnight: k = 11 gives 23, k = 12 gives 0 and k = 24 gives 12.
        const int hour = 12 + k >= 24 ? k - 12 : 12 + k;
        const QString label = QString::number(hour);
        const int textTop = bottom + tick * 5 / 4;
        painter.drawText(QRect(x - dx / 4, textTop, dx / 2, dy / 5), Qt::AlignHCenter | Qt::AlignTop, label);
    }
    // Altitude axis.
    for (int a = 0; a <= 90; a += 30) {
        const int y = static_cast<int>(yAt(a));
        painter.drawLine(left - dx / 20, y, left, y);
        painter.drawText(QRect(0, y - dy / 10, left - 2 * dx / 20, dy / 5), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(a));
    }

    if (inputs.night) {
        // The Moon's phase: the left half of the limb and the terminator.
        painter.setPen(moonPen);
        const double cx = left + dx / 8.0;
        const double cy = top + dy / 8.0;
        const double r = dy / 10.0;
        QPolygonF limb;
        for (int angle = 0; angle <= 180; angle += 10) {
            const double a = angle * kPi / 180;
            // Angle 0 is the bottom of the disc, 90 its left edge and 180 its top. Horizontal
            // offsets are multiplied by aspect so that the disc looks round where pixels are not
            // square.
            limb << QPointF(cx - r * std::sin(a) * aspect, cy + r * std::cos(a));
        }
        painter.drawPolyline(limb);
        const double k = inputs.night->moonFraction;
        // The terminator is half an ellipse as tall as the disc, its half width |2k - 1| of the
        // radius. For k = 0.25 it is r / 2 wide and bulges left, leaving a crescent against the
        // limb; for k = 0.75 it bulges right, and at 0.5 it is a straight line.
        const double half = k >= 0.5 ? (2 * k - 1) * r : (1 - 2 * k) * r;
        const int from = k >= 0.5 ? 180 : 0;
        QPolygonF terminator;
        for (int angle = from; angle <= from + 180; angle += 10) {
            const double a = angle * kPi / 180;
            terminator << QPointF(cx - half * std::sin(a) * aspect, cy + r * std::cos(a));
        }
        painter.drawPolyline(terminator);

        // The Moon's and the target's altitudes, clipped to the plot.
        painter.setClipRect(plot);
        // Element i is the altitude i hours after the first noon, so 25 values span the axis with
        // both ends included.
        auto curve = [&](const std::array<double, 25>& altitudes) {
            QPolygonF line;
            for (int i = 0; i <= 24; ++i)
                line << QPointF(x0 + static_cast<double>(i) * w / 24, yAt(altitudes[i]));
            painter.drawPolyline(line);
        };
        curve(inputs.night->moonAltitude);
        if (inputs.targetCurve) {
            painter.setPen(targetPen);
            curve(inputs.target);
        }
        // Markers, within the plot.
        painter.setPen(markerPen);
        for (double t : inputs.markers) {
            // A time that is NaN or infinite has no column, and converting it to int would be
            // undefined.
            if (!std::isfinite(t)) continue;
            // Not clamped as in xAt: a marker well outside the axis falls outside the clip and
            // vanishes instead of sticking to the edge.
            const int x = x0 + static_cast<int>((t - 12) / 24 * w);
            painter.drawLine(x, top, x, bottom);
        }
        painter.setClipping(false);
    }
    painter.restore();
}

CNightChartFrame::CNightChartFrame(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("ctl431"));
    setMinimumHeight(110);
    // The chart paints its whole area, its ground included.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CNightChartFrame::paintEvent(QPaintEvent* event) {
    {
        // The inner block ends this painter before the base class paints, since Qt allows one
        // active painter on a widget at a time.
        QPainter painter(this);
        DeviceMetrics metrics = MetricsFromPaintDevice(*this);
        // The painter works in the widget's own coordinates, so the size comes from the widget and
        // just the resolution from the metrics.
        metrics.widthPixels = width();
        metrics.heightPixels = height();
        const double aspect = static_cast<double>(logicalDpiX()) / std::max(1, logicalDpiY());
        DrawNightChart(painter, metrics, aspect, m_Inputs, PageColourMode());
    }
    QFrame::paintEvent(event);  // the frame's edge, over the chart
}
