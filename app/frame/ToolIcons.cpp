/*
 * Makes the icons for commands and for the program. ToolIcon looks up the command's drawing and
 * wraps it in an icon engine, or falls back to a box of characters painted in fixed colours. The
 * engine sends every pixmap and paint request through Render, which takes its ink from the
 * application palette and looks in the engine's own image cache before drawing the SVG. One-colour
 * drawings are filled with the ink; the program's picture keeps its colours unless the night
 * palette is on, when Shade turns it into tones of the ink.
 */
#include "ToolIcons.h"

#include "CommandIds.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>

#include <algorithm>
#include <map>
#include <tuple>

namespace {

struct IconName {
    int id;
    const char* name;
};

// The drawings of the toolbar commands, bar by bar.
constexpr IconName kIconNames[] = {
    // Modify View
    {cmd::TZoomIn, "zoom-in"},
    {cmd::TZoomOut, "zoom-out"},
    {cmd::TZoomLock, "zoom-lock"},
    {cmd::TFlipHorizontal, "flip-horizontal"},
    {cmd::TFlipVertical, "flip-vertical"},
    {cmd::TRotateClockwise, "rotate-clockwise"},
    {cmd::TRotateAnticlockwise, "rotate-anticlockwise"},
    // Misc
    {cmd::TMagLimitRaise, "stars-fainter"},
    {cmd::TMagLimitLower, "stars-brighter"},
    {cmd::MFilePrint, "print"},
    {cmd::MHelpContext, "whats-this"},
    // Set View
    {cmd::TViewNorth, "look-north"},
    {cmd::TViewEast, "look-east"},
    {cmd::TViewSouth, "look-south"},
    {cmd::TViewWest, "look-west"},
    {cmd::TViewZenith, "look-up"},
    {cmd::TViewObserver, "observer"},
    {cmd::TViewTime, "date-time"},
    {cmd::TViewField, "field"},
    {cmd::TViewUnlock, "unlock"},
    // Objects
    {cmd::TObjectStar, "stars"},
    {cmd::TObjectPlanet, "planets"},
    {cmd::TObjectConstellation, "constellations"},
    {cmd::TObjectComet, "comets"},
    {cmd::TObjectAsteroid, "asteroids"},
    {cmd::TObjectDeepSky, "deep-sky"},
    {cmd::TObjectCatalog, "catalogs"},
    {cmd::TObjectBkImage, "background-images"},
    {cmd::TObjectLighting, "sky-lighting"},
    {cmd::TObjectMisc, "miscellaneous"},
    // Lines
    {cmd::TGridAltAz, "grid-altaz"},
    {cmd::TGridRADec, "grid-radec"},
    {cmd::TGridEcliptic, "grid-ecliptic"},
    {cmd::TGridGalactic, "grid-galactic"},
    {cmd::TGridConfigure, "grids"},
    // Time
    {cmd::TTimeRealTime, "real-time"},
    {cmd::TTimeSetup, "time-step"},
    {cmd::TTimeAnimateBack, "animate-backward"},
    {cmd::TTimeBack, "step-backward"},
    {cmd::TTimeStop, "stop"},
    {cmd::TTimeForward, "step-forward"},
    {cmd::TTimeAnimateForward, "animate-forward"},
    // Annotation
    {cmd::TAnnotTelRad, "finder-circles"},
    {cmd::TAnnotEyepiece, "eyepiece-field"},
    {cmd::TAnnotFrame, "camera-frame"},
    {cmd::TAnnotText, "text"},
    {cmd::TAnnotLine, "line"},
    // Scroll
    {cmd::TScrollAltAz, "scroll-altaz"},
    {cmd::TScrollRADec, "scroll-radec"},
};

// How strongly a disabled button's picture is drawn.
constexpr double kDisabledOpacity = 0.4;

// The red night palette: red on black, nothing of any other hue.
bool NightPalette(const QPalette& palette) {
    // The match is exact: text of (180, 0, 0) on pure black counts as night, (180, 10, 0) does
    // not.
    const QColor text = palette.color(QPalette::Active, QPalette::ButtonText);
    return palette.color(QPalette::Active, QPalette::Window) == QColor(Qt::black) && text.red() > 0 &&
           text.green() == 0 && text.blue() == 0;
}

// A drawing painted in the palette's button text colour, or, for a coloured picture, in its own
// colours except under the night palette. The palette is read each time the picture is asked
// for, so a palette change (the red scheme) shows at the next repaint; the images already made
// are kept per size, mode and colour.
class CPaletteIconEngine : public QIconEngine {
public:
    enum Colours { OneColour, OwnColours };

    CPaletteIconEngine(const QString& path, Colours colours)
        : m_Path(path), m_Colours(colours), m_Renderer(path) {}

    // A QSvgRenderer cannot be copied, so the clone loads the drawing again from m_Path and starts
    // with an empty cache.
    QIconEngine* clone() const override { return new CPaletteIconEngine(m_Path, m_Colours); }
    QString key() const override { return QStringLiteral("CorvexPaletteIcon"); }
    bool isNull() override { return !m_Renderer.isValid(); }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // Any size can be drawn; these are offered to whoever asks (the window system's task bar).
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        return QPixmap::fromImage(Render(size, mode));
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // The size is taken as device pixels already, and only the ratio is stamped on: 48x48 at
        // scale 2 covers 24x24 on screen.
        QPixmap p = pixmap(size, mode, state);
        p.setDevicePixelRatio(scale);
        return p;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // Here the rectangle is in logical units, so a 24x24 button at ratio 2 is rendered at
        // 48x48 and stays sharp.
        QImage image = Render(rect.size() * ratio, mode);
        image.setDevicePixelRatio(ratio);
        painter->drawImage(rect, image);
    }

private:
    QImage Render(const QSize& size, QIcon::Mode mode) {
        // This is the application's palette, not a widget's: a palette set on one toolbar alone
        // has no effect here.
        const QPalette palette = QGuiApplication::palette();
        const bool recolour = m_Colours == OneColour || NightPalette(palette);
        // Without recolouring the ink is never painted. A fixed transparent value then keeps the
        // cache key the same under all ordinary palettes.
        QColor ink =
            recolour ? palette.color(QPalette::Active, QPalette::ButtonText) : QColor(Qt::transparent);
        // An opaque ink drops to 0.4 alpha, about 102 of 255.
        if (mode == QIcon::Disabled) ink.setAlphaF(static_cast<float>(ink.alphaF() * kDisabledOpacity));
        // The ink is part of the key, so an image made under the old palette is not returned after
        // a change of scheme.
        const auto cacheKey =
            std::make_tuple(size.width(), size.height(), static_cast<int>(mode), ink.rgba());
        auto it = m_Cache.find(cacheKey);
        if (it != m_Cache.end()) return it->second;

        // At least 1x1, because a painter cannot work on a null image. An empty size or an
        // unreadable drawing yields a transparent image.
        QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        if (m_Renderer.isValid() && !size.isEmpty()) {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            // A square drawing, centred in whatever box it is given.
            const int side = std::min(size.width(), size.height());
            // In a 30x20 box the side is 20, and the drawing starts 5 pixels from the left.
            const QRectF box((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side);
            m_Renderer.render(&painter, box);
            if (recolour && m_Colours == OneColour) {
                // Keep the drawing's coverage, take the palette's colour.
                painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
                // SourceIn multiplies the ink by the alpha already there: an edge pixel of alpha
                // 128 keeps 128 with opaque ink and gets about 51 when disabled. A plain fill
                // would cover the whole square.
                painter.fillRect(image.rect(), ink);
            }
            // Shade writes to the pixels directly, so the painter has to be finished first.
            painter.end();
            if (recolour && m_Colours == OwnColours) Shade(image, ink);
        }
        // The cache holds at most 33 images before it is emptied. Images handed out earlier stay
        // valid, as QImage shares its data by reference count.
        if (m_Cache.size() > 32) m_Cache.clear();
        m_Cache.emplace(cacheKey, image);
        return image;
    }

    // A coloured picture in shades of one colour: each pixel's brightness becomes that much of it.
    static void Shade(QImage& image, const QColor& ink) {
        // Works in place on the premultiplied image. Opaque white under ink (200, 0, 0) becomes
        // (200, 0, 0), while opaque black stays opaque black and does not turn transparent.
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = line[x];  // premultiplied
                // The channels already include the coverage, so the result is premultiplied too
                // and must not be multiplied by the pixel's alpha again. Half-covered white (128,
                // 128, 128, 128) gives 0.502 and becomes (100, 0, 0, 128), the same red at half
                // coverage.
                const double brightness = (0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p)) / 255.0;
                line[x] =
                    qRgba(qRound(ink.red() * brightness * ink.alphaF()),
                          qRound(ink.green() * brightness * ink.alphaF()),
                          qRound(ink.blue() * brightness * ink.alphaF()), qRound(qAlpha(p) * ink.alphaF()));
            }
        }
    }

    QString m_Path;
    Colours m_Colours;
    QSvgRenderer m_Renderer;
    std::map<std::tuple<int, int, int, QRgb>, QImage> m_Cache;
};

QString IconPath(const char* name) {
    return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name));
}

}  // namespace

const char* ToolIconName(int commandId) {
    // The first entry with the id wins. The name returned is a string literal, so callers need not
    // copy or free it.
    for (const IconName& entry : kIconNames)
        if (entry.id == commandId) return entry.name;
    return nullptr;
}

QIcon ToolIcon(int commandId, const QString& glyph) {
    const char* name = ToolIconName(commandId);
    // A name whose drawing is not in the resources falls through to the characters instead of
    // giving an empty icon. QIcon takes ownership of the engine.
    if (name && QFile::exists(IconPath(name)))
        return QIcon(new CPaletteIconEngine(IconPath(name), CPaletteIconEngine::OneColour));
    return MakeToolIcon(glyph);
}

QIcon MakeToolIcon(const QString& glyph) {
    QIcon icon;
    // Two pixmaps, 24 and 48 pixels wide. With the ratio set before the painter opens, the same
    // 24-unit coordinates serve both.
    for (int scale : {1, 2}) {
        QPixmap pixmap(kToolIconSize * scale, kToolIconSize * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The half-pixel inset puts the 1-wide outline on whole pixels: centred on 1.5, it covers
        // 1 to 2.
        const QRectF box(1.5, 1.5, kToolIconSize - 3, kToolIconSize - 3);
        painter.setPen(QPen(QColor(40, 60, 110), 1));
        painter.setBrush(QColor(225, 232, 245));
        painter.drawRoundedRect(box, 3, 3);
        QFont font("DejaVu Sans");
        // Longer texts get the smaller font to fit the box. The size counts UTF-16 units, so one
        // character outside the basic plane counts as two.
        font.setPixelSize(glyph.size() > 1 ? 9 : 12);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(20, 30, 80));
        painter.drawText(box, Qt::AlignCenter, glyph);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon ProgramIcon() {
    return QIcon(new CPaletteIconEngine(IconPath("program"), CPaletteIconEngine::OwnColours));
}
