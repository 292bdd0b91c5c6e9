/*
 * Paints a planet's disc with plain QPainter lines, sized from the width of the area.
 * PaintPlanetDiagram prepares the pens, the Frame and the radius, then takes one of three paths:
 * Saturn with its own scale, Jupiter as a flattened disc, or a phase disc for Mercury, Venus and
 * Mars. The curves are polylines whose points come from Frame, which turns position angles into
 * device points. The dialog's drawing area calls the same function on each paint event. Dialog and
 * area hold references to the PlanetInfo, so the caller must keep it alive while the window
 * exists.
 */
#include "PlanetDiagramDlg.h"

#include "PageFiles.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 1.0 / kDegToRad;
const char* const kDiagramFontFace = "DejaVu Sans";

// Where the diagram's sky lies on the device: north up, east to the left; x offsets scaled for
// the pixel aspect.
struct Frame {
    QPointF centre;
    double aspect = 1;  // horizontal pixels per vertical pixel of the same length

    // The point at position angle pa (degrees, from north through east) and distance d (pixels).
    QPointF At(double paDeg, double d) const {
        // Device y grows downwards and east is left, hence both minus signs. With the centre at
        // (200, 150) and aspect 1, distance 100 gives (200, 50) at angle 0 and (100, 150) at angle
        // 90.
        const double p = paDeg * kDegToRad;
        return {centre.x() - d * std::sin(p) * aspect, centre.y() - d * std::cos(p)};
    }
    // A point of the ellipse with semi-axes a (along position angle theta) and b (along theta + 90),
    // at the parameter t (whole degrees).
    QPointF Ellipse(double a, double b, double thetaDeg, int tDeg) const {
        const double t = tDeg * kDegToRad;
        // At returns a point, so the centre is taken off to leave an offset and is added back once
        // at the end. A negative b is allowed and mirrors the curve across the a axis, which the
        // terminator needs.
        const QPointF u = At(thetaDeg, a * std::cos(t)) - centre;
        const QPointF v = At(thetaDeg + 90, b * std::sin(t)) - centre;
        return centre + u + v;
    }
    // The polyline through the points every 10 degrees of t from t0 to t1.
    QPolygonF Arc(double a, double b, double thetaDeg, int t0, int t1) const {
        QPolygonF points;
        // The span should be a multiple of 10, or the curve ends short of t1. From 0 to 180 gives
        // 19 points.
        for (int t = t0; t <= t1; t += 10)
            points << Ellipse(a, b, thetaDeg, t);
        return points;
    }
};

QFont DiagramFont(double points, bool bold, double dpiY) {
    QFont font(QString::fromLatin1(kDiagramFontFace));
    font.setStyleHint(QFont::SansSerif, QFont::PreferQuality);
    // A point is 1/72 inch: 10 points at 96 dpi is 13.3, rounded to 13 pixels. The lower bound of
    // 1 is there because Qt needs a positive pixel size.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * dpiY / 72.0))));
    font.setBold(bold);
    return font;
}

struct Pens {
    QPen solid, dotted;
    QColor ink;
};

// The line starts at from times r, which lets the caller choose the gap between it and the limb.
void NorthMark(QPainter& p, const Frame& f, double r, double from, const Pens& pens, double dpiY) {
    p.setPen(pens.solid);
    p.drawLine(f.At(0, from * r), f.At(0, 1.3 * r));
    p.setFont(DiagramFont(6, false, dpiY));
    const QPointF base = f.At(0, 1.35 * r);
    const QFontMetricsF m(p.font());
    const double width = m.horizontalAdvance(QStringLiteral("N"));
    // Centred above the line, its lower edge at 1.35 r.
    p.drawText(QPointF(base.x() - width / 2, base.y() - m.descent()), QStringLiteral("N"));
}

void ScaleBar(QPainter& p, const Frame& f, double r, double x, double arcsec, const Pens& pens, double dpiX,
              double dpiY) {
    const double cy = f.centre.y();
    const double tick = dpiX / 20.0;
    p.setPen(pens.solid);
    p.drawLine(QPointF(x, cy - r), QPointF(x, cy + r));
    p.drawLine(QPointF(x - tick, cy - r), QPointF(x + tick, cy - r));
    p.drawLine(QPointF(x - tick, cy + r), QPointF(x + tick, cy + r));
    p.setFont(DiagramFont(10, false, dpiY));
    const QFontMetricsF m(p.font());
    const QString label = QString::asprintf("%.1f\"", arcsec);
    // drawText takes the baseline. With ascent 12 and descent 3 it lies 4.5 below the centre, so
    // the text reaches 7.5 to either side.
    p.drawText(QPointF(x + tick, cy + (m.ascent() - m.descent()) / 2), label);
}

// Theta is the bright limb's angle less 90, so t = 90 points at the bright limb: the solid half is
// lit and the dotted half dark. The terminator is drawn over the dark half with semi-axis (2 *
// phase - 1) * r. Phase 1 puts it on the dark limb, 0.5 makes it a straight line, and 0.25 gives
// -0.5 r, which bends it into the lit half and leaves a crescent.
void LimbAndTerminator(QPainter& p, const Frame& f, double r, double theta, double phase, const Pens& pens) {
    p.setPen(pens.solid);
    p.drawPolyline(f.Arc(r, r, theta, 0, 180));
    p.setPen(pens.dotted);
    p.drawPolyline(f.Arc(r, r, theta, 180, 360));
    p.setPen(pens.solid);
    p.drawPolyline(f.Arc(r, (2 * phase - 1) * r, theta, 180, 360));
}

void PolarAxis(QPainter& p, const Frame& f, double r, double poleDeg, const Pens& pens) {
    p.setPen(pens.dotted);
    p.drawLine(f.At(poleDeg, 1.1 * r), f.At(poleDeg, 1.4 * r));
    p.drawLine(f.At(poleDeg + 180, 1.1 * r), f.At(poleDeg + 180, 1.4 * r));
}

void Saturn(QPainter& p, const QRect& area, const PlanetInfo& info) {
    const double w = area.width();
    const double A = 2.3 * info.ringSemiMajor;
    const double V = std::max(2 * info.ringSemiMinor, 2 * info.polarSD);
    // Guards the divisions below; written as negations so that NaN stops here too.
    if (!(A > 0) || !(V > 0)) return;
    // The band is 1.3 times the height of the taller of rings and globe. With ring semi-axes 20
    // and 5, polar radius 8 and w = 460, A is 46 and V is 16, so the scale is 10 pixels per unit
    // and the band is 208 pixels high.
    const int band = static_cast<int>(w / (A / V) * 1.3);
    const QPointF centre = QRectF(area).center();
    p.fillRect(QRectF(area.left(), centre.y() - band / 2.0, w, band), Qt::black);
    const double s = w / A;
    // The rings' long axis lies across ringP, so t from 0 to 180 is the half towards ringP and 180
    // to 360 the half opposite.
    const double theta = info.ringP * kRadToDeg - 90;
    const Frame f{centre, 1};
    const QPen grey(QColor(192, 192, 192), 0);
    const bool north = info.ringB >= 0;
    // The sign of ringB decides which half passes behind the globe. The order of drawing does the
    // hiding: back halves, filled globe, front halves.
    const int back0 = north ? 0 : 180, front0 = north ? 180 : 0;
    const double a0 = s * info.ringSemiMajor, b0 = s * info.ringSemiMinor;
    // Each ring is filled by nested half ellipses, one pixel of the major semi-axis apart.
    auto ring = [&](double outer, double inner, int t0) {
        p.setPen(grey);
        // Scaling b with a keeps every curve the same shape. The steps rarely land on the inner
        // edge, so it is drawn separately afterwards.
        for (double a = a0 * outer; a > a0 * inner; a -= 1)
            p.drawPolyline(f.Arc(a, a / a0 * b0, theta, t0, t0 + 180));
        p.drawPolyline(f.Arc(a0 * inner, b0 * inner, theta, t0, t0 + 180));
    };
    ring(1.0, 0.8932, back0);
    ring(0.8596, 0.6726, back0);
    QPolygonF globe;
    for (int t = 0; t <= 340; t += 10)
        globe << f.Ellipse(s * info.equatorialSD, s * info.polarSD, theta, t);
    p.setPen(grey);
    p.setBrush(Qt::white);
    p.drawPolygon(globe);
    p.setBrush(Qt::NoBrush);
    ring(1.0, 0.8932, front0);
    ring(0.8596, 0.6726, front0);
}

}  // namespace

void PaintPlanetDiagram(QPainter& p, const QRect& area, const PlanetInfo& info, bool red, double dpiX,
                        double dpiY) {
    const int body = info.body;
    if (body != kBodyMercury && body != kBodyVenus && body != kBodyMars && body != kBodyJupiter &&
        body != kBodySaturn)
        return;
    // Paired with restore() at the end, so the caller gets its painter state back. Bodies without
    // a diagram have already returned.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);
    Pens pens;
    pens.ink = red ? QColor(255, 0, 0) : QColor(0, 0, 0);
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transform.
    pens.solid = QPen(pens.ink, 0, Qt::SolidLine);
    pens.dotted = QPen(pens.ink, 0, Qt::DotLine);
    const int w = area.width();
    const double aspect = dpiY > 0 ? dpiX / dpiY : 1;
    const Frame f{QRectF(area).center(), aspect};
    const double r = w / 4;  // integer division, as the disc's radius in pixels
    const double cx = f.centre.x();
    if (body == kBodySaturn) {
        Saturn(p, area, info);
    } else if (body == kBodyJupiter) {
        const double P = info.jupiterP * kRadToDeg;
        const double flat = info.equatorialSD > 0 ? info.polarSD / info.equatorialSD : 1;
        p.setPen(pens.solid);
        // The long axis is laid at P + 90, across the pole direction, so the flattening falls
        // along the polar axis.
        p.drawPolyline(f.Arc(r, r * flat, P + 90, 0, 360));
        PolarAxis(p, f, r, P, pens);
        p.setPen(pens.dotted);
        // The near half of the equator, an arc whose depth is the sine of the tilt. A tilt of 3
        // degrees and r = 73 bend it about 3.8 pixels away from P; a tilt of 0 gives a straight
        // line.
        p.drawPolyline(f.Arc(r, r * std::sin(info.jupiterDe), P + 90, 0, 180));
        NorthMark(p, f, r, 1.01, pens, dpiY);
        ScaleBar(p, f, r, cx + w / 2.7, 2 * info.polarSD, pens, dpiX, dpiY);
    } else {
        const double limb = info.brightLimb * kRadToDeg;
        LimbAndTerminator(p, f, r, limb - 90, info.fraction, pens);
        if (body == kBodyMars) {
            const double P = info.mars.P * kRadToDeg, D = info.mars.De;
            PolarAxis(p, f, r, P, pens);
            p.setPen(pens.solid);
            // Marks the pole turned towards the observer: the one at P for D of 0 or more, else
            // the opposite one. It lies r cos D from the centre, so 25 degrees puts it at about
            // 0.91 r.
            const QPointF pole = f.At(D >= 0 ? P : P + 180, r * std::cos(D));
            p.drawEllipse(pole, 2, 2);
            p.setPen(pens.dotted);
            p.drawPolyline(f.Arc(r, r * std::sin(D), P + 90, 0, 180));
        }
        NorthMark(p, f, r, 1.1, pens, dpiY);
        ScaleBar(p, f, r, cx + w / 2.5, 2 * info.equatorialSD, pens, dpiX, dpiY);
    }
    p.restore();
}

namespace {

class CDiagramArea : public QWidget {
public:
    CDiagramArea(const PlanetInfo& info, QWidget* parent) : QWidget(parent), m_Info(info) {
        setObjectName(QStringLiteral("ctl188"));
        setMinimumSize(292, 210);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The colour mode is read at each paint, so a change shows at the next repaint.
        PaintPlanetDiagram(painter, rect(), m_Info, PageColourMode() == 2, logicalDpiX(), logicalDpiY());
    }

private:
    const PlanetInfo& m_Info;
};

}  // namespace

CPlanetDiagramDlg::CPlanetDiagramDlg(const PlanetInfo& info, const std::string& bodyName, QWidget* parent)
    : QDialog(parent), m_Info(info) {
    setWindowTitle(QString::fromStdString(bodyName + " diagram"));
    auto* layout = new QVBoxLayout(this);
    m_Area = new CDiagramArea(m_Info, this);
    layout->addWidget(m_Area, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
