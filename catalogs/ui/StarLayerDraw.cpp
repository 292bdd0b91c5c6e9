// The star layer's painting on a QPainter: a CStarCanvas over the painter, with the star fonts of
// the font table and the star bitmaps, through which the layer's drawing rules paint.
#include "Codec.h"
#include "DeviceMetricsQt.h"
#include "FontConvert.h"
#include "StarBitmaps.h"
#include "StarCanvas.h"
#include "StarLayer.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_map>

namespace {

class CQtStarCanvas final : public CStarCanvas {
public:
    CQtStarCanvas(QPainter& painter, const CStarBitmaps& bitmaps, std::array<const LogFont*, 7> fonts)
        : m_Painter(painter), m_Bitmaps(bitmaps), m_Fonts(fonts) {
        const QPaintDevice* device = painter.device();
        m_DpiX = device ? device->logicalDpiX() : 96;
        m_DpiY = device ? device->logicalDpiY() : 96;
        m_Raster =
            device && device->devType() != QInternal::Printer && device->devType() != QInternal::Picture;
        m_Visible = device ? QRect(0, 0, device->width(), device->height()) : QRect();
        if (painter.hasClipping()) m_Visible &= painter.clipBoundingRect().toAlignedRect();
        m_Painter.setBackgroundMode(Qt::TransparentMode);
        // A picture in memory, painted without transformation, clipping or opacity, takes the
        // small symbols and the bitmaps straight into its pixels.
        if (device && device->devType() == QInternal::Image) {
            auto* image = static_cast<QImage*>(const_cast<QPaintDevice*>(device));
            const QImage::Format f = image->format();
            if ((f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied) &&
                painter.deviceTransform().isIdentity() && !painter.hasClipping() &&
                painter.opacity() == 1.0 && painter.compositionMode() == QPainter::CompositionMode_SourceOver)
                m_Target = image;
        }
    }

    int DpiX() const override { return m_DpiX; }
    int DpiY() const override { return m_DpiY; }
    bool IsRasterDisplay() const override { return m_Raster; }

    StarFontMetrics FontMetrics(StarFont font) const override {
        const Font& f = Get(font);
        return f.metrics;
    }

    int Text(StarFont font, int x, int y, const std::string& text, ColourRef colour) override {
        if (text.empty()) return 0;
        const Font& f = Get(font);
        const QString q = font == StarFont::Bayer ? SymbolToGreek(text) : FromCp1252(text);
        const int width = TextWidth(f, q);
        if (!QRect(x, y, width, f.metrics.CellHeight).intersects(m_Visible)) return width;
        m_Painter.setFont(f.font);
        SetPen(colour);
        m_Painter.drawText(x, y + f.metrics.Ascent, q);
        return width;
    }

    void Pixel(int x, int y, ColourRef colour) override {
        if (!m_Visible.contains(x, y)) return;
        if (m_Target) {
            reinterpret_cast<QRgb*>(m_Target->scanLine(y))[x] = ToQColor(colour).rgb();
            return;
        }
        SetPen(colour);
        m_Painter.drawPoint(x, y);
    }

    void Ellipse(int left, int top, int right, int bottom, ColourRef pen, bool filled,
                 ColourRef fill) override {
        if (!QRect(QPoint(left, top), QPoint(right, bottom)).intersects(m_Visible)) return;
        const int width = right - left, height = bottom - top;
        if (m_Target && width >= 0 && height >= 0 && width <= kMaxSprite && height <= kMaxSprite) {
            // Small symbols, the most of a chart, are stamped from one antialiased drawing each.
            Stamp(Sprite(width, height, pen, filled, fill), left - 1, top - 1);
            return;
        }
        SetPen(pen);
        m_Painter.setBrush(filled ? QBrush(ToQColor(fill)) : QBrush(Qt::NoBrush));
        m_Painter.setRenderHint(QPainter::Antialiasing, true);
        m_Painter.drawEllipse(QRectF(left, top, width, height));
        m_Painter.setRenderHint(QPainter::Antialiasing, false);
    }

    void Line(int x1, int y1, int x2, int y2, const ColourEntry& pen) override {
        m_Painter.setPen(MakePen(pen));
        m_PenColour.reset();
        m_Painter.drawLine(x1, y1, x2, y2);
    }

    int BitmapCount() const override { return m_Bitmaps.Count(); }
    int BitmapWidth(int n) const override {
        int width = 0, height = 0;
        m_Bitmaps.GetSize(n, &width, &height);
        return width;
    }
    void Bitmap(int n, int x, int y, ColourRef tint, int colourMode) override {
        int width = 0, height = 0;
        m_Bitmaps.GetSize(n, &width, &height);
        if (!QRect(x - width / 2, y - height / 2, width, height).intersects(m_Visible)) return;
        if (m_Target)
            Stamp(m_Bitmaps.Painted(n, tint, colourMode), x - width / 2, y - height / 2);
        else
            m_Bitmaps.Draw(m_Painter, n, x, y, tint, colourMode);
    }

private:
    static constexpr int kMaxSprite = 32;
    static constexpr size_t kMaxSprites = 16384;

    // The ellipse of a width, height and colours, drawn once into a transparent image whose
    // top-left pixel lies one pixel up and left of the ellipse's rectangle.
    const QImage& Sprite(int width, int height, ColourRef pen, bool filled, ColourRef fill) {
        pen &= 0xFFFFFF;
        fill &= 0xFFFFFF;
        const uint64_t key = (static_cast<uint64_t>(width) << 56) | (static_cast<uint64_t>(height) << 48) |
                             (static_cast<uint64_t>(filled) << 47) | (static_cast<uint64_t>(pen) << 24) |
                             (filled ? fill : 0);
        // The drawings are kept from chart to chart (a chart has a few thousand sizes and colours).
        static std::unordered_map<uint64_t, QImage> sprites;
        auto it = sprites.find(key);
        if (it != sprites.end()) return it->second;
        if (sprites.size() >= kMaxSprites) sprites.clear();
        QImage sprite(width + 3, height + 3, QImage::Format_ARGB32_Premultiplied);
        sprite.fill(Qt::transparent);
        QPainter p(&sprite);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(ToQColor(pen), 0));
        p.setBrush(filled ? QBrush(ToQColor(fill)) : QBrush(Qt::NoBrush));
        p.drawEllipse(QRectF(1, 1, width, height));
        p.end();
        return sprites.emplace(key, std::move(sprite)).first->second;
    }

    // Draws a premultiplied image with its top-left at (x, y) over the target's pixels: each
    // channel becomes source + target (255 - alpha) / 255, as QPainter's source-over does.
    void Stamp(const QImage& image, int x, int y) {
        const QRect area = QRect(x, y, image.width(), image.height()) & m_Target->rect();
        if (area.isEmpty()) return;
        const bool opaqueTarget = m_Target->format() == QImage::Format_RGB32;
        for (int row = area.top(); row <= area.bottom(); ++row) {
            const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(row - y)) + (area.left() - x);
            QRgb* out = reinterpret_cast<QRgb*>(m_Target->scanLine(row)) + area.left();
            for (int i = 0; i < area.width(); ++i) {
                const QRgb s = in[i];
                const uint a = qAlpha(s);
                if (a == 0) continue;
                if (a == 255) {
                    out[i] = s;
                    continue;
                }
                const QRgb d = out[i];
                const uint keep = 255 - a;
                const auto blend = [keep](uint src, uint dst) { return src + (dst * keep + 127) / 255; };
                out[i] = qRgba(blend(qRed(s), qRed(d)), blend(qGreen(s), qGreen(d)),
                               blend(qBlue(s), qBlue(d)), opaqueTarget ? 255 : blend(a, qAlpha(d)));
            }
        }
    }

    struct Font {
        QFont font;
        StarFontMetrics metrics;
        QString key;  // the font and the device's resolution
    };

    // The width of a text in a font. Measuring shapes the text, which costs as much as drawing
    // it; a chart draws the same labels at every redraw, so the widths are kept from chart to
    // chart (a bounded number of them).
    int TextWidth(const Font& f, const QString& text) const {
        static constexpr qsizetype kMaxWidths = 1 << 17;
        thread_local QHash<QString, int> widths;
        QString key = f.key;
        key += QChar(0x1F);
        key += text;
        const auto it = widths.constFind(key);
        if (it != widths.constEnd()) return it.value();
        if (widths.size() >= kMaxWidths) widths.clear();
        const int width = QFontMetrics(f.font, m_Painter.device()).horizontalAdvance(text);
        widths.insert(key, width);
        return width;
    }

    // The font of a role, made on first use: its height on this device as the font table gives
    // it; the superscript font six tenths of the Bayer font's height in a plain sans-serif face.
    const Font& Get(StarFont role) const {
        const size_t i = static_cast<size_t>(role);
        std::optional<Font>& slot = m_Made[i];
        if (slot) return *slot;
        // Fonts are made alike from chart to chart, and for each star symbol another layer asks
        // for: they are kept by what makes them (a bounded number of them).
        const LogFont* source =
            m_Fonts[role == StarFont::Superscript ? static_cast<size_t>(StarFont::Bayer) : i];
        std::string key;
        auto put = [&key](int32_t value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
        put(role == StarFont::Superscript ? 1 : 0);
        put(m_Painter.device() ? m_Painter.device()->devType() : 0);
        put(m_DpiX);
        put(m_DpiY);
        if (source) {
            for (const int32_t value :
                 {source->height, source->width, source->escapement, source->orientation, source->weight})
                put(value);
            for (const uint8_t value :
                 {source->italic, source->underline, source->strikeOut, source->charSet, source->outPrecision,
                  source->clipPrecision, source->quality, source->pitchAndFamily})
                put(value);
            key += source->faceName;
        }
        static constexpr size_t kMaxFonts = 256;
        // One table per drawing thread, freed when the thread ends (a chart drawn on a worker
        // thread would otherwise leave its fonts behind). Fonts must not outlive the application
        // object: the main thread's table, freed at the end of the program, after it, is kept.
        struct FontTable {
            std::unordered_map<std::string, Font>* fonts = new std::unordered_map<std::string, Font>;
            ~FontTable() {
                if (QCoreApplication::instance()) delete fonts;
            }
        };
        thread_local FontTable table;
        auto& made = *table.fonts;
        if (const auto it = made.find(key); it != made.end()) {
            slot = it->second;
            return *slot;
        }
        Font f;
        if (role == StarFont::Superscript) {
            const LogFont* bayer = m_Fonts[static_cast<size_t>(StarFont::Bayer)];
            const int bayerHeight = bayer ? FontHeightForDevice(bayer->height, m_DpiY) : 0;
            f.metrics.Height = bayerHeight * 6 / 10;
            f.font = QFont("Sans Serif");
            f.font.setStyleHint(QFont::SansSerif);
            if (f.metrics.Height != 0) f.font.setPixelSize(std::abs(f.metrics.Height));
        } else if (const LogFont* log = m_Fonts[i]) {
            f.font = FontFromLogFont(*log, m_DpiY);
            f.metrics.Height = FontHeightForDevice(log->height, m_DpiY);
        }
        const QFontMetrics fm(f.font, m_Painter.device());
        f.key = f.font.key() + QChar(0x1F) + QString::number(m_DpiX) + QChar(',') + QString::number(m_DpiY);
        f.metrics.CellHeight = fm.height();
        f.metrics.Ascent = fm.ascent();
        if (f.metrics.Height == 0) f.metrics.Height = -fm.height();
        if (made.size() >= kMaxFonts) made.clear();
        made.emplace(std::move(key), f);
        slot = f;
        return *slot;
    }

    void SetPen(ColourRef colour) {
        colour &= 0xFFFFFF;
        if (m_PenColour == colour) return;
        m_Painter.setPen(QPen(ToQColor(colour), 0));
        m_PenColour = colour;
    }

    QPainter& m_Painter;
    const CStarBitmaps& m_Bitmaps;
    std::array<const LogFont*, 7> m_Fonts;
    mutable std::array<std::optional<Font>, 7> m_Made;
    int m_DpiX = 96, m_DpiY = 96;
    bool m_Raster = true;
    QRect m_Visible;
    std::optional<ColourRef> m_PenColour;
    QImage* m_Target = nullptr;
};

const CStarBitmaps& BitmapsOf(const CStarLayer& layer) {
    return layer.Bitmaps ? *layer.Bitmaps : ProgramStarBitmaps();
}

}  // namespace

void CStarLayer::Draw(QPainter& dc, const CMapProjection& projection, const CStarCatalog& catalog,
                      const ColourEntry& symbols, const ColourEntry& labels, const ColourEntry& properMotion,
                      const LogFont& nameFont, const LogFont& flamsteedFont, const LogFont& bayerFont,
                      const LogFont& variableFont, const LogFont& doubleFont, bool daylight,
                      int colourMode) const {
    if (!Visible) return;
    dc.save();
    {
        CQtStarCanvas canvas(
            dc, BitmapsOf(*this),
            {&nameFont, &flamsteedFont, &bayerFont, nullptr, &variableFont, &doubleFont, nullptr});
        DrawStars(canvas, projection, catalog, symbols, labels, properMotion, daylight, colourMode);
    }
    dc.restore();
}

void CStarLayer::DrawStarSymbol(QPainter& dc, int x, int y, int16_t magnitude, const char* label,
                                ColourRef symbolColour, const ColourEntry& labelColour,
                                const LogFont& labelFont, int colourMode) const {
    if (magnitude > MagLimit) return;
    dc.save();
    {
        CQtStarCanvas canvas(dc, BitmapsOf(*this),
                             {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &labelFont});
        DrawStarSymbol(canvas, x, y, magnitude, label, symbolColour, labelColour, colourMode);
    }
    dc.restore();
}

void CStarLayer::MagnitudeToRadius(QPainter& dc, int16_t magnitude, int* rx, int* ry) const {
    DeviceMetrics metrics;
    if (const QPaintDevice* device = dc.device()) metrics = MetricsFromPaintDevice(*device);
    MagnitudeToRadius(metrics, magnitude, rx, ry);
}
