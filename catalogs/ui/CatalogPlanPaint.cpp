#include "CatalogPlanPaint.h"

#include "Codec.h"
#include "DeviceMetricsQt.h"
#include "FontConvert.h"
#include "ObjectSymbolPaint.h"
#include "StarLayer.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

DeviceMetrics PainterMetrics(const QPainter& dc) {
    DeviceMetrics m;
    if (const QPaintDevice* device = dc.device()) {
        m = MetricsFromPaintDevice(*device);
        m.isPrinter = device->devType() == QInternal::Printer;
    }
    return m;
}

CCatalogPainter::CCatalogPainter(QPainter& dc, const CStarLayer& starLayer, const ColourTable& colours,
                                 const FontTable& fonts, int colourMode, ColourRef textColour)
    : m_Dc(dc), m_Stars(starLayer), m_Colours(colours), m_Fonts(fonts), m_Mode(colourMode) {
    m_Dc.save();
    const QPaintDevice* device = dc.device();
    m_DpiY = device ? device->logicalDpiY() : 96;
    m_Device = device ? QRect(0, 0, device->width(), device->height()) : QRect();
    if (dc.hasClipping()) m_Device &= dc.clipBoundingRect().toAlignedRect();
    m_Font = FontFromLogFont(fonts[kFontDeepSkyLabels], m_DpiY);
    m_Dc.setFont(m_Font);
    m_Text = QPen(ToQColor(textColour));
    m_Dc.setBrush(Qt::NoBrush);
    m_Dc.setBackgroundMode(Qt::TransparentMode);
    if (device && device->devType() == QInternal::Image) {
        auto* image = static_cast<QImage*>(const_cast<QPaintDevice*>(device));
        const QImage::Format f = image->format();
        if ((f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied) &&
            dc.deviceTransform().isIdentity() && !dc.hasClipping() && dc.opacity() == 1.0 &&
            dc.compositionMode() == QPainter::CompositionMode_SourceOver)
            m_Target = image;
    }
}

void CCatalogPainter::PrepareGlyphs() {
    m_GlyphsReady = true;
    m_Raw = QRawFont::fromFont(m_Font);
    const QFontMetricsF metrics(m_Font, m_Dc.device());
    m_Ascent = metrics.ascent();
    m_Height = metrics.height();
    if (!m_Raw.isValid()) return;
    for (int b = 0; b < 256; ++b) {
        const QString text = FromCp1252(std::string(1, static_cast<char>(b)));
        const QList<quint32> glyphs = m_Raw.glyphIndexesForString(text);
        if (text.size() != 1 || glyphs.size() != 1 || glyphs[0] == 0) continue;
        m_Glyphs[static_cast<size_t>(b)] = glyphs[0];
        const QList<QPointF> advances = m_Raw.advancesForGlyphIndexes(glyphs);
        m_Advances[static_cast<size_t>(b)] = advances.isEmpty() ? 0.0 : advances[0].x();
    }
}

CCatalogPainter::~CCatalogPainter() {
    m_Dc.restore();
}

void CCatalogPainter::Paint(const CatalogDrawItem& item) {
    if (!m_HavePens || item.NewPens || item.PenColour != m_PenColour) {
        m_PenColour = item.PenColour;
        m_Solid = QPen(ToQColor(m_PenColour), 0, Qt::SolidLine);
        m_Dotted = QPen(ToQColor(m_PenColour), 0, Qt::DotLine);
        m_HavePens = true;
    }
    switch (item.Symbol) {
        case CatalogDrawItem::Kind::BuiltIn:
            if (!StampSymbol(item.BuiltIn, item.X, item.Y))
                PaintSymbol(m_Dc, item.BuiltIn, m_Solid, m_Dotted);
            break;
        case CatalogDrawItem::Kind::Star:
            // The star carries its own label.
            m_Stars.DrawStarSymbol(m_Dc, item.X, item.Y, item.Magnitude, item.Label.c_str(), m_PenColour,
                                   m_Colours[kColourStarLabels], m_Fonts[kFontVariableStarLabels], m_Mode);
            // The star painted with its own pens and font.
            m_Dc.setFont(m_Font);
            m_Dc.setBrush(Qt::NoBrush);
            return;
        case CatalogDrawItem::Kind::User:
            m_Dc.setPen(m_Solid);
            for (const UserSymbolShape& s : item.User.Shapes) {
                if (s.Ellipse)
                    m_Dc.drawEllipse(GdiBoxRect(s.X1, s.Y1, s.X2, s.Y2));
                else
                    m_Dc.drawLine(s.X1, s.Y1, s.X2, s.Y2);
            }
            break;
    }
    if (item.LabelTop >= 0 && !item.Label.empty()) PaintLabel(item.X, item.LabelTop, item.Label);
}

void CCatalogPainter::PaintLabel(int x, int top, const std::string& label) {
    if (!m_GlyphsReady) PrepareGlyphs();
    // Nothing to set for a label below or above what can be seen.
    if (top > m_Device.bottom() || top + m_Height < m_Device.top()) return;
    double width = 0;
    bool glyphs = m_Raw.isValid();
    for (const char c : label) {
        const auto b = static_cast<uint8_t>(c);
        if (m_Glyphs[b] == 0) glyphs = false;
        width += m_Advances[b];
    }
    const double left = x - std::floor(width / 2);
    if (glyphs && (left > m_Device.right() || left + width < m_Device.left())) return;
    m_Dc.setPen(m_Text);
    if (!glyphs) {
        const QString text = FromCp1252(label);
        const int textWidth = QFontMetrics(m_Font, m_Dc.device()).horizontalAdvance(text);
        m_Dc.drawText(x - textWidth / 2, top + static_cast<int>(std::lround(m_Ascent)), text);
        return;
    }
    if (m_Target) {
        BlitLabel(left, top + std::round(m_Ascent), label);
        return;
    }
    m_RunGlyphs.resize(static_cast<qsizetype>(label.size()));
    m_RunPositions.resize(static_cast<qsizetype>(label.size()));
    double advance = 0;
    for (size_t i = 0; i < label.size(); ++i) {
        const auto b = static_cast<uint8_t>(label[i]);
        m_RunGlyphs[static_cast<qsizetype>(i)] = m_Glyphs[b];
        m_RunPositions[static_cast<qsizetype>(i)] = QPointF(advance, 0);
        advance += m_Advances[b];
    }
    QGlyphRun run;
    run.setRawFont(m_Raw);
    run.setGlyphIndexes(m_RunGlyphs);
    run.setPositions(m_RunPositions);
    run.setUnderline(m_Font.underline());
    run.setStrikeOut(m_Font.strikeOut());
    m_Dc.drawGlyphRun(QPointF(left, top + std::round(m_Ascent)), run);
}

bool CCatalogPainter::StampSymbol(const SymbolGeometry& symbol, int x, int y) {
    // Symbols drawn to an object's own size are as many as the objects: the painter draws them.
    if (!m_Target || !symbol.Drawn || symbol.SizeBased) return false;
    // The symbol relative to its object: the stamp's key and extent.
    int left = 0, top = 0, right = 0, bottom = 0;
    bool first = true;
    auto extend = [&](int px, int py) {
        if (first) {
            left = right = px;
            top = bottom = py;
            first = false;
        }
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
    };
    m_Key.clear();
    auto key = [this](int v) { m_Key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    key(static_cast<int>(m_PenColour));
    for (int i = 0; i < symbol.ShapeCount; ++i) {
        const SymbolShape& s = symbol.Shapes[static_cast<size_t>(i)];
        key(static_cast<int>(s.Kind) * 2 + (s.Dotted ? 1 : 0));
        key(s.X1 - x), key(s.Y1 - y), key(s.X2 - x), key(s.Y2 - y);
        extend(s.X1 - x, s.Y1 - y);
        extend(s.X2 - x, s.Y2 - y);
    }
    key(-1);
    for (int i = 0; i < symbol.PointCount; ++i) {
        const SymbolPoint& p = symbol.Points[static_cast<size_t>(i)];
        key(p.X - x), key(p.Y - y);
        extend(p.X - x, p.Y - y);
    }
    constexpr int kMaxStamp = 64;
    if (first || right - left > kMaxStamp || bottom - top > kMaxStamp) return false;
    auto it = m_Stamps.find(m_Key);
    if (it == m_Stamps.end()) {
        // Drawn once, by the painter's own routine, on a transparent picture one pixel larger.
        QImage stamp(right - left + 3, bottom - top + 3, QImage::Format_ARGB32_Premultiplied);
        stamp.fill(Qt::transparent);
        SymbolGeometry moved = symbol;
        const int dx = 1 - left - x, dy = 1 - top - y;
        for (int i = 0; i < moved.ShapeCount; ++i) {
            SymbolShape& s = moved.Shapes[static_cast<size_t>(i)];
            s.X1 += dx, s.X2 += dx, s.Y1 += dy, s.Y2 += dy;
        }
        for (int i = 0; i < moved.PointCount; ++i) {
            moved.Points[static_cast<size_t>(i)].X += dx;
            moved.Points[static_cast<size_t>(i)].Y += dy;
        }
        QPainter p(&stamp);
        PaintSymbol(p, moved, m_Solid, m_Dotted);
        p.end();
        it = m_Stamps.emplace(m_Key, std::move(stamp)).first;
    }
    Stamp(it->second, x + left - 1, y + top - 1);
    return true;
}

void CCatalogPainter::Stamp(const QImage& image, int x, int y) {
    const QRect area = QRect(x, y, image.width(), image.height()) & m_Target->rect();
    if (area.isEmpty()) return;
    for (int row = area.top(); row <= area.bottom(); ++row) {
        const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(row - y)) + (area.left() - x);
        QRgb* out = reinterpret_cast<QRgb*>(m_Target->scanLine(row)) + area.left();
        for (int i = 0; i < area.width(); ++i)
            if (qAlpha(in[i]) != 0) out[i] = in[i];
    }
}

void CCatalogPainter::BlitLabel(double left, double baseline, const std::string& label) {
    const QRgb colour = m_Text.color().rgb();
    const uint red = qRed(colour), green = qGreen(colour), blue = qBlue(colour);
    const QRect bounds = m_Target->rect();
    double advance = 0;
    for (const char c : label) {
        const auto b = static_cast<uint8_t>(c);
        const double originX = std::round(left + advance);
        advance += m_Advances[b];
        if (!m_GlyphImageReady[b]) {
            m_GlyphImageReady[b] = true;
            m_GlyphImages[b] = m_Raw.alphaMapForGlyph(m_Glyphs[b], QRawFont::PixelAntialiasing)
                                   .convertToFormat(QImage::Format_Alpha8);
            const QRectF box = m_Raw.boundingRect(m_Glyphs[b]);
            m_GlyphOffsets[b] =
                QPoint(static_cast<int>(std::floor(box.left())), static_cast<int>(std::floor(box.top())));
        }
        const QImage& glyph = m_GlyphImages[b];
        if (glyph.isNull()) continue;
        const int gx = static_cast<int>(originX) + m_GlyphOffsets[b].x();
        const int gy = static_cast<int>(baseline) + m_GlyphOffsets[b].y();
        const QRect area = QRect(gx, gy, glyph.width(), glyph.height()) & bounds;
        for (int row = area.top(); row <= area.bottom(); ++row) {
            const uchar* in = glyph.constScanLine(row - gy) + (area.left() - gx);
            QRgb* out = reinterpret_cast<QRgb*>(m_Target->scanLine(row)) + area.left();
            for (int i = 0; i < area.width(); ++i) {
                const uint a = in[i];
                if (a == 0) continue;
                if (a == 255) {
                    out[i] = colour;
                    continue;
                }
                const QRgb d = out[i];
                const uint keep = 255 - a;
                out[i] =
                    qRgb((red * a + qRed(d) * keep + 127) / 255, (green * a + qGreen(d) * keep + 127) / 255,
                         (blue * a + qBlue(d) * keep + 127) / 255);
            }
        }
    }
}

void PaintCatalogPlan(QPainter& dc, const CatalogDrawPlan& plan, const CStarLayer& starLayer,
                      const ColourTable& colours, const FontTable& fonts, int colourMode) {
    if (plan.Items.empty()) return;
    CCatalogPainter painter(dc, starLayer, colours, fonts, colourMode, plan.TextColour);
    for (const CatalogDrawItem& item : plan.Items)
        painter.Paint(item);
}
