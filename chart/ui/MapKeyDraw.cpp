#include "MapKeyDraw.h"

#include "SphericalMath.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

// Sine and cosine of whole degrees, as the program's tables hold them.
double SinDeg(int degrees) {
    return std::sin(degrees * sphere::kDegToRad);
}
double CosDeg(int degrees) {
    return std::cos(degrees * sphere::kDegToRad);
}

QPen KeyPen(const QColor& colour, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, 1, style);
    pen.setCosmetic(true);
    return pen;
}

void Ellipse(QPainter& p, int x, int y, int rx, int ry) {
    p.drawEllipse(QPoint(x, y), rx, ry);
}

void Line(QPainter& p, int x1, int y1, int x2, int y2) {
    p.drawLine(x1, y1, x2, y2);
}

// One symbol centred at x, y; r and rh are the basic half-width and half-height, lpx the
// device's pixels per inch across (the fixed parts of a symbol are fractions of an inch).
void DrawSymbol(QPainter& p, int symbol, int x, int y, int r, int rh, const DeviceMetrics& dc,
                const QColor& colour) {
    const int lpx = dc.dpiX;
    // A length across, scaled to the same length down (x ASPECTX / ASPECTY).
    auto down = [&dc](int across) { return dc.dpiX > 0 ? across * dc.dpiY / dc.dpiX : across; };
    p.setPen(KeyPen(colour));
    p.setBrush(Qt::NoBrush);
    switch (symbol) {
        case kKeyMultipleStar:
            // The one filled symbol: a disc on a line.
            p.setBrush(colour);
            Ellipse(p, x, y, r, rh);
            Line(p, x - r * 3 / 2, y, x + r * 3 / 2, y);
            break;
        case kKeyVariableStar:
        case kKeyOtherObject:
            Ellipse(p, x, y, r, rh);
            break;
        case kKeyComet: {
            // A small head below and left of the centre with five rays to the upper right, from
            // its edge to five head radii at 15, 30, 45, 60 and 75 degrees.
            const int rc = lpx / 40, rcv = down(rc);
            const int hx = x - rc, hy = y + rcv * 3 / 2;
            Ellipse(p, hx, hy, rc, rcv);
            for (int i = 1; i <= 5; ++i) {
                const double c = CosDeg(15 * i), s = SinDeg(15 * i);
                Line(p, hx + static_cast<int>(rc * c), hy - static_cast<int>(rcv * s),
                     hx + static_cast<int>(5 * rc * c), hy - static_cast<int>(5 * rcv * s));
            }
            break;
        }
        case kKeyGalaxy:
            Ellipse(p, x, y, r, rh * 3 / 5);
            break;
        case kKeyBrightNebula:
            p.drawRect(QRect(QPoint(x - r, y - rh), QPoint(x + r, y + rh)));
            break;
        case kKeyDarkNebula:
            p.setPen(KeyPen(colour, Qt::DotLine));
            p.drawRect(QRect(QPoint(x - r, y - rh), QPoint(x + r, y + rh)));
            break;
        case kKeyGlobularCluster:
            Ellipse(p, x, y, r, rh);
            Line(p, x, y - rh, x, y + rh);
            Line(p, x - r, y, x + r, y);
            break;
        case kKeyOpenCluster:
            p.setPen(KeyPen(colour, Qt::DotLine));
            Ellipse(p, x, y, r, rh);
            break;
        case kKeyPlanetaryNebula: {
            const int rp = lpx / 30, rpv = down(rp);
            Ellipse(p, x, y, rp, rpv);
            Line(p, x, y - rpv, x, y - 2 * rpv);
            Line(p, x, y + rpv, x, y + 2 * rpv);
            Line(p, x - rp, y, x - 2 * rp, y);
            Line(p, x + rp, y, x + 2 * rp, y);
            break;
        }
        case kKeyQuasar:
            Ellipse(p, x, y, r, rh);
            Line(p, x - r, y - rh, x + r, y + rh);
            break;
        case kKeyRadioSource: {
            const int w = static_cast<int>(0.866 * r);
            const QPoint corners[3] = {{x, y - rh}, {x + w, y + rh / 2}, {x - w, y + rh / 2}};
            p.drawPolygon(corners, 3);
            break;
        }
        case kKeyXRaySource: {
            // From the corners of the box towards the centre, stopping short of the centre lines.
            const int gapX = lpx / 80, gapY = rh / 4;
            for (int sx : {-1, 1})
                for (int sy : {-1, 1})
                    Line(p, x + sx * r, y + sy * rh, x + sx * gapX, y + sy * gapY);
            break;
        }
        default:
            break;
    }
}

}  // namespace

QString MapKeyStarHeading() {
    return QStringLiteral("STARS");
}

QString MapKeySymbolHeading() {
    return QStringLiteral("SYMBOLS");
}

QString MapKeySymbolLabel(int symbol) {
    static const char* const kLabels[kKeySymbolCount] = {
        "Multiple star", "Variable star",    "Comet",        "Galaxy",           "Bright nebula",
        "Dark nebula",   "Globular cluster", "Open cluster", "Planetary nebula", "Quasar",
        "Radio source",  "X-ray source",     "Other object",
    };
    return symbol >= 0 && symbol < kKeySymbolCount ? QString::fromLatin1(kLabels[symbol]) : QString();
}

MapKeyLayout DrawMapKey(QPainter& painter, const DeviceMetrics& dc, const MapKeyFrame& frame,
                        const MapKeyStarSettings& stars, const QFont& font, const QColor& colour) {
    painter.save();
    painter.setFont(font);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics fm(font, painter.device());

    MapKeyInput in;
    in.dpiX = dc.dpiX;
    in.dpiY = dc.dpiY;
    in.frame = frame;
    in.textHeight = fm.height();
    in.lineHeight = fm.height() + std::max(0, fm.leading());
    in.stars = stars;
    for (int i = 0; i < kKeySymbolCount; ++i)
        in.labelWidths[i] = fm.horizontalAdvance(MapKeySymbolLabel(i));
    const MapKeyLayout key = LayoutMapKey(in);

    // Texts have their top at the given y, as the rows are laid out.
    auto text = [&](int x, int top, const QString& s) {
        painter.setPen(colour);
        painter.drawText(QPoint(x, top + fm.ascent()), s);
    };
    auto centred = [&](int centreX, int top, const QString& s) {
        text(centreX - fm.horizontalAdvance(s) / 2, top, s);
    };

    centred(key.starHeadingX, key.headingY, MapKeyStarHeading());
    for (const MapKeyStarRow& row : key.stars) {
        painter.setPen(KeyPen(colour));
        if (row.radiusY < 1) {
            painter.drawPoint(row.discX, row.discY);
        } else {
            painter.setBrush(colour);
            Ellipse(painter, row.discX, row.discY, row.radiusX, row.radiusY);
        }
        text(row.textX, row.textY, QString::fromStdString(row.text));
    }

    centred(key.symbolHeadingX, key.headingY, MapKeySymbolHeading());
    for (const MapKeySymbolPlace& s : key.symbols) {
        DrawSymbol(painter, s.symbol, s.x, s.y, key.halfWidth, key.halfHeight, dc, colour);
        text(s.labelX, s.labelY, MapKeySymbolLabel(s.symbol));
    }
    painter.restore();
    return key;
}
