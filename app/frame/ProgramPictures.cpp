#include "ProgramPictures.h"

#include "NightStyle.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdint>

namespace {

constexpr double kDegToRad = 0.017453292519943295;

// The bright stars of Corvus, J2000 (Hipparcos, rounded): right ascension in hours, declination
// in degrees, visual magnitude.
struct CrowStar {
    double raHours;
    double decDeg;
    double mag;
};
constexpr CrowStar kCrow[] = {
    {12.1402, -24.7289, 4.02},  // 0 alpha, Alchiba
    {12.5731, -23.3967, 2.65},  // 1 beta, Kraz
    {12.2635, -17.5419, 2.59},  // 2 gamma, Gienah
    {12.4977, -16.5156, 2.95},  // 3 delta, Algorab
    {12.1688, -22.6198, 3.00},  // 4 epsilon, Minkar
};
// The figure: alpha-epsilon, epsilon-gamma, gamma-delta, delta-beta, beta-epsilon.
constexpr int kFigure[][2] = {{0, 4}, {4, 2}, {2, 3}, {3, 1}, {1, 4}};

}  // namespace

QImage SplashPicture() {
    constexpr int kWidth = 400, kHeight = 240;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0.0, QColor(4, 8, 32));
    sky.setColorAt(1.0, QColor(16, 32, 80));
    p.fillRect(image.rect(), sky);

    // A sprinkle of faint stars from a fixed sequence, the same every time.
    uint32_t seed = 20241127u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < 140; ++i) {
        const int x = static_cast<int>(next() % kWidth), y = static_cast<int>(next() % kHeight);
        const int grey = 90 + static_cast<int>(next() % 120);
        p.setPen(QColor(grey, grey, std::min(255, grey + 30)));
        p.drawPoint(x, y);
    }

    // Corvus on the right half, east to the left as the sky is seen: a plane tangent at the
    // figure's centre, 18 pixels a degree.
    const double ra0 = 12.36, dec0 = -20.6, scale = 18.0;
    const double cx = 310, cy = 120;
    auto place = [&](const CrowStar& s) {
        const double dx = (ra0 - s.raHours) * 15.0 * std::cos(dec0 * kDegToRad);
        const double dy = s.decDeg - dec0;
        return QPointF(cx + dx * scale, cy - dy * scale);
    };
    p.setPen(QPen(QColor(90, 130, 200), 1.2));
    for (const auto& line : kFigure)
        p.drawLine(place(kCrow[line[0]]), place(kCrow[line[1]]));
    for (const CrowStar& s : kCrow) {
        const double radius = 1.5 + (4.5 - s.mag) * 1.4;
        QRadialGradient glow(place(s), radius * 2.5);
        glow.setColorAt(0.0, QColor(255, 255, 240));
        glow.setColorAt(0.35, QColor(220, 230, 255, 200));
        glow.setColorAt(1.0, QColor(120, 160, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(place(s), radius * 2.5, radius * 2.5);
    }

    QFont title("DejaVu Serif");
    title.setPixelSize(32);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(240, 240, 255));
    p.drawText(QRect(16, 60, 250, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Corvex Pro"));
    QFont subtitle("DejaVu Sans");
    subtitle.setPixelSize(14);
    p.setFont(subtitle);
    p.setPen(QColor(180, 200, 240));
    p.drawText(QRect(18, 110, 220, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Planetarium and star atlas"));
    return image;
}

QImage TipPicture() {
    constexpr int kSize = 32;
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Rays.
    p.setPen(QPen(QColor(230, 180, 0), 1.5));
    for (int k = 0; k < 5; ++k) {
        const double a = (200 + 35 * k) * kDegToRad;
        p.drawLine(QPointF(16 + 11 * std::cos(a), 12 + 11 * std::sin(a)),
                   QPointF(16 + 15 * std::cos(a), 12 + 15 * std::sin(a)));
    }
    // The glass and the cap.
    QRadialGradient glass(QPointF(14, 10), 9);
    glass.setColorAt(0.0, QColor(255, 255, 210));
    glass.setColorAt(1.0, QColor(250, 210, 40));
    p.setBrush(glass);
    p.setPen(QPen(QColor(150, 110, 0), 1));
    QPainterPath bulb;
    bulb.addEllipse(QPointF(16, 12), 8, 8);
    p.drawPath(bulb);
    p.setBrush(QColor(140, 140, 150));
    p.setPen(QPen(QColor(80, 80, 90), 1));
    p.drawRect(QRectF(12, 20, 8, 6));
    p.drawLine(QPointF(12, 22), QPointF(20, 22));
    p.drawLine(QPointF(12, 24), QPointF(20, 24));
    p.setBrush(QColor(80, 80, 90));
    p.drawEllipse(QPointF(16, 27.5), 2.5, 1.5);
    return image;
}

bool LoadBitmapWithPalette(QImage& bitmap) {
    bitmap = SplashPicture();
    return !bitmap.isNull();
}

void CPictureControl::SetPicture(const QImage& picture) {
    m_Picture = picture;
    updateGeometry();
    update();
}

void CPictureControl::paintEvent(QPaintEvent*) {
    if (m_Picture.isNull()) return;
    QPainter p(this);
    // In the night scheme in shades of red, as every picture of the program.
    const QImage shown = IsNightPalette(palette()) ? NightShaded(m_Picture) : m_Picture;
    p.drawImage(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}
