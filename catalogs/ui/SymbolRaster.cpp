#include "SymbolRaster.h"

#include "Codec.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CORVEX_RASTER_AVX2
#endif

namespace {

constexpr int kGlyphPad = 4;            // room for the parts of a glyph left of its pen position
constexpr int kMaxCachedEllipse = 256;  // larger ellipses are traced each time
constexpr int kMaxMaskWidth = 8192;     // wider labels are set glyph by glyph

}  // namespace

// The drawings of a font's characters, by Windows-1252 code, kept for the run: a chart draws with
// a handful of fonts.
struct SymbolGlyphTable {
    // A run of a glyph's pixels on one row: from x (from the pen position) on, with an alpha each.
    struct Span {
        int16_t Y = 0, X = 0;
        int32_t First = 0, Count = 0;  // into Alpha
    };
    struct Glyph {
        int Advance = 0;
        std::vector<Span> Spans;
        // The rectangle of the pixels the glyph covers (Left from the pen position), its alphas
        // row by row from Mask on, Chunks 8-byte words a row, uncovered pixels 0; Width 0 for a
        // glyph that covers nothing.
        int Left = 0, Top = 0, Width = 0, Rows = 0, Chunks = 0;
        int32_t Mask = 0;  // into Masks
    };
    std::array<Glyph, 256> Glyphs;
    std::vector<uint8_t> Alpha;
    std::vector<uint64_t> Masks;
    int Height = 0, Ascent = 0;
};

namespace {

using GlyphTable = SymbolGlyphTable;

const GlyphTable& GlyphsOf(const QFont& font) {
    static std::map<QString, GlyphTable> tables;
    const QString key = font.key();
    auto it = tables.find(key);
    if (it != tables.end()) return it->second;
    GlyphTable table;
    const QFontMetrics metrics(font);
    table.Height = metrics.height();
    table.Ascent = metrics.ascent();
    for (int c = 32; c < 256; ++c) {
        const std::string text(1, static_cast<char>(c));
        const QString ch = FromCp1252(text);
        GlyphTable::Glyph& glyph = table.Glyphs[static_cast<size_t>(c)];
        glyph.Advance = metrics.horizontalAdvance(ch);
        const int width = glyph.Advance + 2 * kGlyphPad;
        QImage drawing(width, table.Height, QImage::Format_ARGB32_Premultiplied);
        drawing.fill(Qt::transparent);
        QPainter p(&drawing);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(kGlyphPad, table.Ascent, ch);
        p.end();
        // The rectangle of the covered pixels, then the runs of them, row by row, without the
        // uncovered ones.
        int minX = width, maxX = -1, minY = table.Height, maxY = -1;
        for (int y = 0; y < drawing.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(drawing.constScanLine(y));
            for (int x = 0; x < width; ++x)
                if (qAlpha(row[x]) != 0) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        }
        if (maxX >= 0) {
            glyph.Left = minX - kGlyphPad;
            glyph.Top = minY;
            glyph.Width = maxX - minX + 1;
            glyph.Rows = maxY - minY + 1;
            glyph.Chunks = (glyph.Width + 7) / 8;
            glyph.Mask = static_cast<int32_t>(table.Masks.size());
            for (int y = minY; y <= maxY; ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(drawing.constScanLine(y));
                std::vector<uint8_t> bytes(static_cast<size_t>(glyph.Chunks) * 8, 0);
                for (int x = minX; x <= maxX; ++x)
                    bytes[static_cast<size_t>(x - minX)] = static_cast<uint8_t>(qAlpha(row[x]));
                for (int k = 0; k < glyph.Chunks; ++k) {
                    uint64_t word;
                    std::memcpy(&word, bytes.data() + 8 * k, 8);
                    table.Masks.push_back(word);
                }
            }
        }
        for (int y = 0; y < drawing.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(drawing.constScanLine(y));
            for (int x = 0; x < width;) {
                if (qAlpha(row[x]) == 0) {
                    ++x;
                    continue;
                }
                GlyphTable::Span span;
                span.Y = static_cast<int16_t>(y);
                span.X = static_cast<int16_t>(x - kGlyphPad);
                span.First = static_cast<int32_t>(table.Alpha.size());
                for (; x < width && qAlpha(row[x]) != 0; ++x)
                    table.Alpha.push_back(static_cast<uint8_t>(qAlpha(row[x])));
                span.Count = static_cast<int32_t>(table.Alpha.size()) - span.First;
                glyph.Spans.push_back(span);
            }
        }
    }
    return tables.emplace(key, std::move(table)).first->second;
}

// x a + y b over 255, channel by channel, for a + b = 255: source-over of premultiplied pixels.
inline uint Interpolate255(uint x, uint a, uint y, uint b) {
    uint t = (x & 0xff00ff) * a + (y & 0xff00ff) * b;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a + ((y >> 8) & 0xff00ff) * b;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

// Eight bytes of a mask, wherever they start.
inline uint64_t Word(const uint8_t* at) {
    uint64_t word;
    std::memcpy(&word, at, 8);
    return word;
}
inline void SetWord(uint8_t* at, uint64_t word) {
    std::memcpy(at, &word, 8);
}

// The high bit of each byte of the word that is not 0.
inline uint64_t NonZeroBytes(uint64_t word) {
    constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;
    return (((word & kLow7) + kLow7) | word) & ~kLow7;
}

// Source-over of the solid colour with the alphas a[i..n) on the pixels out[i..n): Interpolate255
// channel by channel, four pixels at a time where the processor allows. An alpha of 0 leaves
// the pixel as it is.
void BlendRowFrom(QRgb* out, const uint8_t* a, int i, int n, uint solid) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i source = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(solid)), zero);
    const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    auto mix = [&](__m128i pixels, __m128i alphas) {
        // x a + y (255 - a), then over 255 rounded as Interpolate255 does: (t + t / 256 + 128) / 256.
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(source, alphas),
                                  _mm_mullo_epi16(pixels, _mm_sub_epi16(full, alphas)));
        t = _mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half);
        return _mm_srli_epi16(t, 8);
    };
    for (; i + 4 <= n; i += 4) {
        uint32_t four;
        std::memcpy(&four, a + i, 4);
        if (four == 0) continue;
        __m128i alphas = _mm_cvtsi32_si128(static_cast<int>(four));
        alphas = _mm_unpacklo_epi8(alphas, alphas);
        alphas = _mm_unpacklo_epi16(alphas, alphas);  // each alpha four times
        auto* p = reinterpret_cast<__m128i*>(out + i);
        const __m128i pixels = _mm_loadu_si128(p);
        const __m128i low = mix(_mm_unpacklo_epi8(pixels, zero), _mm_unpacklo_epi8(alphas, zero));
        const __m128i high = mix(_mm_unpackhi_epi8(pixels, zero), _mm_unpackhi_epi8(alphas, zero));
        _mm_storeu_si128(p, _mm_packus_epi16(low, high));
    }
#endif
    for (; i < n; ++i)
        if (a[i] != 0) out[i] = Interpolate255(solid, a[i], out[i], 255u - a[i]);
}

#if defined(CORVEX_RASTER_AVX2)
// Interpolate255 of the source with the alphas on the pixels, channels as 16-bit numbers.
__attribute__((target("avx2"))) inline __m256i Mix(__m256i source, __m256i pixels, __m256i alphas) {
    const __m256i full = _mm256_set1_epi16(255), half = _mm256_set1_epi16(128);
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(source, alphas),
                                 _mm256_mullo_epi16(pixels, _mm256_sub_epi16(full, alphas)));
    t = _mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), half);
    return _mm256_srli_epi16(t, 8);
}

// BlendRowFrom eight pixels at a time, row after row: rows of n pixels (strides in bytes).
__attribute__((target("avx2"))) void BlendRowsAvx2(uchar* out, size_t outStride, const uint8_t* a,
                                                   size_t aStride, int rows, int n, uint solid) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i source = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(solid)), zero);
    // Each alpha as the four 16-bit channels of its pixel, in the order the unpacking of the
    // pixels gives: pixels 0, 1 | 4, 5 and 2, 3 | 6, 7 (the two 128-bit halves apart).
    constexpr char z = -128;                                                                    // a zero byte
    const __m256i spreadLow = _mm256_setr_epi8(0, z, 0, z, 0, z, 0, z, 1, z, 1, z, 1, z, 1, z,  //
                                               4, z, 4, z, 4, z, 4, z, 5, z, 5, z, 5, z, 5, z);
    const __m256i spreadHigh = _mm256_setr_epi8(2, z, 2, z, 2, z, 2, z, 3, z, 3, z, 3, z, 3, z,  //
                                                6, z, 6, z, 6, z, 6, z, 7, z, 7, z, 7, z, 7, z);
    const int whole = n / 8 * 8;
    for (int row = 0; row < rows; ++row, out += outStride, a += aStride) {
        auto* pixels = reinterpret_cast<QRgb*>(out);
        for (int i = 0; i < whole; i += 8) {
            int64_t eight;
            std::memcpy(&eight, a + i, 8);
            if (eight == 0) continue;
            const __m256i alphas = _mm256_set1_epi64x(eight);
            auto* p = reinterpret_cast<__m256i*>(pixels + i);
            const __m256i was = _mm256_loadu_si256(p);
            const __m256i low =
                Mix(source, _mm256_unpacklo_epi8(was, zero), _mm256_shuffle_epi8(alphas, spreadLow));
            const __m256i high =
                Mix(source, _mm256_unpackhi_epi8(was, zero), _mm256_shuffle_epi8(alphas, spreadHigh));
            _mm256_storeu_si256(p, _mm256_packus_epi16(low, high));
        }
        for (int i = whole; i < n; ++i)
            if (a[i] != 0) pixels[i] = Interpolate255(solid, a[i], pixels[i], 255u - a[i]);
    }
    // Leaving the wide registers clean: older instructions pay dearly for switching otherwise.
    _mm256_zeroupper();
}
#endif

#if defined(CORVEX_RASTER_AVX2)
std::atomic<bool> g_WideAllowed{true};
#endif

// Blends rows of n pixels with rows of alphas (strides in bytes).
void BlendRows(uchar* out, size_t outStride, const uint8_t* a, size_t aStride, int rows, int n, uint solid) {
#if defined(CORVEX_RASTER_AVX2)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && g_WideAllowed.load(std::memory_order_relaxed)) {
        BlendRowsAvx2(out, outStride, a, aStride, rows, n, solid);
        return;
    }
#endif
    for (int row = 0; row < rows; ++row, out += outStride, a += aStride)
        BlendRowFrom(reinterpret_cast<QRgb*>(out), a, 0, n, solid);
}

// Cuts the segment to the rectangle [0, w) x [0, h) widened by a pixel (Liang and Barsky); false
// when nothing of it is inside.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double w, double h) {
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 + 1, w - x1, y1 + 1, h - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = x1 + t0 * dx;
    y1 = y1 + t0 * dy;
    return true;
}

}  // namespace

bool CSymbolRaster::AllowWideInstructions(bool allow) {
#if defined(CORVEX_RASTER_AVX2)
    g_WideAllowed = allow;
    return allow && __builtin_cpu_supports("avx2");
#else
    (void)allow;
    return false;
#endif
}

QImage* CSymbolRaster::TargetOf(QPainter& painter) {
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied) return nullptr;
    if (!painter.deviceTransform().isIdentity() || painter.hasClipping() || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    return image;
}

CSymbolRaster::CSymbolRaster(QImage& target, QColor pen, QColor text, const QFont& font)
    : m_Target(target),
      m_Bits(target.bits()),
      m_Stride(static_cast<size_t>(target.bytesPerLine())),
      m_Width(static_cast<unsigned>(target.width())),
      m_HeightPixels(static_cast<unsigned>(target.height())),
      m_Pen(pen.rgb() | 0xFF000000u),
      m_TextColour(text),
      m_Glyphs(GlyphsOf(font)),
      m_Height(m_Glyphs.Height) {}

void CSymbolRaster::Line(int x1, int y1, int x2, int y2, bool dotted) {
    double fx1 = x1, fy1 = y1, fx2 = x2, fy2 = y2;
    // Long lines are cut to the picture first; the short ones of the symbols are drawn as they are.
    const bool inside = static_cast<unsigned>(x1) < m_Width && static_cast<unsigned>(y1) < m_HeightPixels &&
                        static_cast<unsigned>(x2) < m_Width && static_cast<unsigned>(y2) < m_HeightPixels;
    bool last = false;  // the last pixel is left out, unless the cut moved the end
    if (!inside) {
        if (!ClipSegment(fx1, fy1, fx2, fy2, m_Width, m_HeightPixels)) return;
        last = fx2 != x2 || fy2 != y2;
        x1 = static_cast<int>(std::lround(fx1));
        y1 = static_cast<int>(std::lround(fy1));
        x2 = static_cast<int>(std::lround(fx2));
        y2 = static_cast<int>(std::lround(fy2));
    }
    // Bresenham.
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy, x = x1, y = y1;
    bool on = true;
    while (x != x2 || y != y2) {
        if (on) Plot(x, y);
        if (dotted) on = !on;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    if (last && on) Plot(x, y);
}

void CSymbolRaster::Box(int left, int top, int right, int bottom, bool dotted) {
    const int r = right - 1, b = bottom - 1;
    if (r < left || b < top) return;
    if (r < 0 || b < 0 || left >= static_cast<int>(m_Width) || top >= static_cast<int>(m_HeightPixels))
        return;
    if (!dotted) {
        for (int x = left; x <= r; ++x) {
            Plot(x, top);
            Plot(x, b);
        }
        for (int y = top; y <= b; ++y) {
            Plot(left, y);
            Plot(r, y);
        }
        return;
    }
    // Round the box from its top-left corner, every other pixel.
    bool on = true;
    auto step = [&](int x, int y) {
        if (on) Plot(x, y);
        on = !on;
    };
    for (int x = left; x < r; ++x)
        step(x, top);
    for (int y = top; y < b; ++y)
        step(r, y);
    for (int x = r; x > left; --x)
        step(x, b);
    for (int y = b; y > top; --y)
        step(left, y);
}

const std::vector<std::pair<int16_t, int16_t>>& CSymbolRaster::EllipsePixels(int width, int height) {
    const uint32_t key = (static_cast<uint32_t>(width) << 16) | static_cast<uint32_t>(height);
    auto it = m_Ellipses.find(key);
    if (it != m_Ellipses.end()) return it->second;
    // The outline in order round the ellipse, from sample points close enough to touch every pixel.
    std::vector<std::pair<int16_t, int16_t>> pixels;
    const double a = (width - 1) / 2.0, b = (height - 1) / 2.0;
    const int steps = std::max(16, 8 * std::max(width, height));
    for (int i = 0; i < steps; ++i) {
        const double t = 2.0 * 3.14159265358979323846 * i / steps;
        const auto px = static_cast<int16_t>(std::lround(a + a * std::cos(t)));
        const auto py = static_cast<int16_t>(std::lround(b + b * std::sin(t)));
        if (pixels.empty() || pixels.back() != std::make_pair(px, py)) pixels.emplace_back(px, py);
    }
    while (pixels.size() > 1 && pixels.back() == pixels.front())
        pixels.pop_back();
    return m_Ellipses.emplace(key, std::move(pixels)).first->second;
}

void CSymbolRaster::Ellipse(int left, int top, int right, int bottom, bool dotted) {
    const int width = right - left, height = bottom - top;
    if (width <= 0 || height <= 0) return;
    if (right < 0 || bottom < 0 || left >= static_cast<int>(m_Width) ||
        top >= static_cast<int>(m_HeightPixels))
        return;
    if (width > kMaxCachedEllipse || height > kMaxCachedEllipse) {
        // Traced each time (rare: objects the size of a large part of the chart).
        const std::vector<std::pair<int16_t, int16_t>> pixels = EllipsePixels(width, height);
        m_Ellipses.erase((static_cast<uint32_t>(width) << 16) | static_cast<uint32_t>(height));
        for (size_t i = 0; i < pixels.size(); i += dotted ? 2 : 1)
            Plot(left + pixels[i].first, top + pixels[i].second);
        return;
    }
    const std::vector<std::pair<int16_t, int16_t>>& pixels = EllipsePixels(width, height);
    for (size_t i = 0; i < pixels.size(); i += dotted ? 2 : 1)
        Plot(left + pixels[i].first, top + pixels[i].second);
}

void CSymbolRaster::Symbol(const SymbolGeometry& symbol) {
    if (!symbol.Drawn) return;
    // Every pixel of a shape lies in the box of its corners or ends, every line's in its ends':
    // a symbol wholly off the picture (a wide field has many) has nothing to draw.
    int left = std::numeric_limits<int>::max(), right = std::numeric_limits<int>::min();
    int top = left, bottom = right;
    auto take = [&](int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    };
    for (int i = 0; i < symbol.ShapeCount; ++i) {
        const SymbolShape& s = symbol.Shapes[static_cast<size_t>(i)];
        take(s.X1, s.Y1);
        take(s.X2, s.Y2);
    }
    for (int i = 0; i < symbol.PointCount; ++i)
        take(symbol.Points[static_cast<size_t>(i)].X, symbol.Points[static_cast<size_t>(i)].Y);
    if (right < 0 || bottom < 0 || left >= static_cast<int>(m_Width) ||
        top >= static_cast<int>(m_HeightPixels))
        return;
    for (int i = 0; i < symbol.ShapeCount; ++i) {
        const SymbolShape& s = symbol.Shapes[static_cast<size_t>(i)];
        switch (s.Kind) {
            case SymbolShapeKind::Rectangle:
                Box(s.X1, s.Y1, s.X2, s.Y2, s.Dotted);
                break;
            case SymbolShapeKind::Ellipse:
                Ellipse(s.X1, s.Y1, s.X2, s.Y2, s.Dotted);
                break;
            case SymbolShapeKind::Line:
                Line(s.X1, s.Y1, s.X2, s.Y2, s.Dotted);
                break;
        }
    }
    // The polyline of a galaxy's ellipse: a chart has tens of thousands, mostly wholly on the
    // picture, where its lines need neither cutting nor a test at each pixel.
    const bool onPicture = left >= 0 && top >= 0 && right < static_cast<int>(m_Width) &&
                           bottom < static_cast<int>(m_HeightPixels);
    for (int i = 1; i < symbol.PointCount; ++i) {
        const SymbolPoint& a = symbol.Points[static_cast<size_t>(i - 1)];
        const SymbolPoint& b = symbol.Points[static_cast<size_t>(i)];
        if (onPicture)
            SolidLineOnPicture(a.X, a.Y, b.X, b.Y);
        else
            Line(a.X, a.Y, b.X, b.Y, false);
    }
}

void CSymbolRaster::SolidLineOnPicture(int x1, int y1, int x2, int y2) {
    // Line's Bresenham, its last pixel left out.
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const ptrdiff_t sy = y1 < y2 ? static_cast<ptrdiff_t>(m_Stride) : -static_cast<ptrdiff_t>(m_Stride);
    int err = dx + dy, x = x1, y = y1;
    const int ySteps = y1 < y2 ? 1 : -1;
    uchar* row = m_Bits + static_cast<size_t>(y1) * m_Stride;
    while (x != x2 || y != y2) {
        reinterpret_cast<QRgb*>(row)[x] = m_Pen;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += ySteps;
            row += sy;
        }
    }
}

int CSymbolRaster::TextWidth(const std::string& text) const {
    int width = 0;
    for (const char c : text)
        width += m_Glyphs.Glyphs[static_cast<unsigned char>(c)].Advance;
    return width;
}

void CSymbolRaster::Text(int left, int top, const std::string& text) {
    if (top >= static_cast<int>(m_HeightPixels) || top + m_Height <= 0 || left >= static_cast<int>(m_Width))
        return;
    // The glyphs set (those up to the one that takes the pen past the right edge) and the
    // rectangle of the pixels they cover.
    size_t count = 0;
    int inkLeft = std::numeric_limits<int>::max(), inkRight = std::numeric_limits<int>::min();
    int inkTop = m_Height, inkBottom = 0;
    for (int pen = left; count < text.size();) {
        const SymbolGlyphTable::Glyph& glyph = m_Glyphs.Glyphs[static_cast<unsigned char>(text[count++])];
        if (glyph.Width > 0) {
            inkLeft = std::min(inkLeft, pen + glyph.Left);
            inkRight = std::max(inkRight, pen + glyph.Left + glyph.Width);
            inkTop = std::min(inkTop, glyph.Top);
            inkBottom = std::max(inkBottom, glyph.Top + glyph.Rows);
        }
        pen += glyph.Advance;
        if (pen >= static_cast<int>(m_Width)) break;
    }
    if (inkLeft >= inkRight) return;
    // The part on the picture.
    const int x0 = std::max(inkLeft, 0), x1 = std::min(inkRight, static_cast<int>(m_Width));
    const int y0 = std::max(top + inkTop, 0),
              y1 = std::min(top + inkBottom, static_cast<int>(m_HeightPixels));
    if (x0 >= x1 || y0 >= y1) return;
    const int width = inkRight - inkLeft;
    if (width > kMaxMaskWidth) {
        TextByGlyph(left, top, text);
        return;
    }
    // The label's rows are fetched together, before they are needed: labels land all over a
    // picture far larger than the caches.
    for (int y = y0; y < y1; ++y) {
        const uchar* row = m_Bits + static_cast<size_t>(y) * m_Stride;
        for (int x = x0; x < x1; x += 16)
            __builtin_prefetch(row + 4 * x, 1);
        __builtin_prefetch(row + 4 * (x1 - 1), 1);
    }

    // The glyphs' alphas side by side in one mask of the label, blended row by row. Where a glyph
    // reaches into pixels an earlier one covers (overhangs, antialiased edges that touch), those
    // pixels take the earlier alphas first: each pixel takes its glyphs one after the other, as
    // glyph by glyph.
    const uint solid = m_TextColour.rgb() | 0xFF000000u;
    const int rows = inkBottom - inkTop;
    // Rows of whole words, with room for a glyph's last word past the label's right edge.
    const int stride = (width + 7) / 8 + 1;
    thread_local std::vector<uint64_t> mask;
    mask.assign(static_cast<size_t>(stride) * static_cast<size_t>(rows), 0);
    auto* bytes = reinterpret_cast<uint8_t*>(mask.data());
    const size_t rowBytes = 8 * static_cast<size_t>(stride);
    const uint64_t* masks = m_Glyphs.Masks.data();
    int covered = 0;  // the mask's pixels from this on are all uncovered
    int pen = left - inkLeft;
    for (size_t i = 0; i < count; ++i) {
        const SymbolGlyphTable::Glyph& glyph = m_Glyphs.Glyphs[static_cast<unsigned char>(text[i])];
        const int gx = pen + glyph.Left;
        pen += glyph.Advance;
        if (glyph.Width == 0) continue;
        const uint64_t* g = masks + glyph.Mask;
        uint8_t* m = bytes + static_cast<size_t>(glyph.Top - inkTop) * 8 * stride + gx;
        const int chunks = glyph.Chunks, glyphRows = glyph.Rows;
        if (gx < covered) {
            // Pixels covered by both: those columns of the glyph's rows take what the mask holds
            // first.
            uint64_t shared = 0;
            if (chunks == 1) {
                for (int r = 0; r < glyphRows; ++r)
                    shared |= NonZeroBytes(Word(m + r * rowBytes)) & NonZeroBytes(g[r]);
            } else {
                for (int r = 0; r < glyphRows; ++r)
                    for (int k = 0; k < chunks; ++k)
                        shared |=
                            NonZeroBytes(Word(m + r * rowBytes + 8 * k)) & NonZeroBytes(g[r * chunks + k]);
            }
            if (shared != 0) {
                // A few pixels: one by one.
                const int from = std::max(gx, x0 - inkLeft),
                          to = std::min({covered, gx + glyph.Width, x1 - inkLeft});
                const int rowFrom = std::max(glyph.Top, y0 - top),
                          rowTo = std::min(glyph.Top + glyphRows, y1 - top);
                for (int row = rowFrom; row < rowTo; ++row) {
                    uint8_t* a = bytes + static_cast<size_t>(row - inkTop) * rowBytes;
                    QRgb* out =
                        reinterpret_cast<QRgb*>(m_Bits + static_cast<size_t>(top + row) * m_Stride) + inkLeft;
                    for (int c = from; c < to; ++c)
                        if (a[c] != 0) {
                            out[c] = Interpolate255(solid, a[c], out[c], 255u - a[c]);
                            a[c] = 0;
                        }
                }
            }
        }
        if (chunks == 1) {
            for (int r = 0; r < glyphRows; ++r)
                SetWord(m + r * rowBytes, Word(m + r * rowBytes) | g[r]);
        } else {
            for (int r = 0; r < glyphRows; ++r)
                for (int k = 0; k < chunks; ++k) {
                    uint8_t* at = m + r * rowBytes + 8 * k;
                    SetWord(at, Word(at) | g[r * chunks + k]);
                }
        }
        covered = std::max(covered, gx + glyph.Width);
    }
    // The mask on the picture, in whole groups of eight pixels where the picture allows: the mask
    // is 0 right of the label, and the picture's pixels there stay as they are.
    const int n = std::min((x1 - x0 + 7) / 8 * 8, static_cast<int>(m_Width) - x0);
    BlendRows(m_Bits + static_cast<size_t>(y0) * m_Stride + 4 * static_cast<size_t>(x0), m_Stride,
              bytes + static_cast<size_t>(y0 - top - inkTop) * rowBytes + (x0 - inkLeft), rowBytes, y1 - y0,
              n, solid);
}

void CSymbolRaster::TextByGlyph(int left, int top, const std::string& text) {
    if (top >= static_cast<int>(m_HeightPixels) || top + m_Height <= 0 || left >= static_cast<int>(m_Width))
        return;
    const uint solid = m_TextColour.rgb() | 0xFF000000u;
    const uint8_t* alpha = m_Glyphs.Alpha.data();
    int pen = left;
    for (const char c : text) {
        const SymbolGlyphTable::Glyph& glyph = m_Glyphs.Glyphs[static_cast<unsigned char>(c)];
        for (const SymbolGlyphTable::Span& span : glyph.Spans) {
            const int y = top + span.Y;
            if (static_cast<unsigned>(y) >= m_HeightPixels) continue;
            // The part of the run on the picture.
            const int x0 = pen + span.X;
            const int from = std::max(0, -x0), to = std::min(span.Count, static_cast<int>(m_Width) - x0);
            QRgb* out = reinterpret_cast<QRgb*>(m_Bits + static_cast<size_t>(y) * m_Stride) + x0;
            const uint8_t* a = alpha + span.First;
            for (int i = from; i < to; ++i)
                out[i] = Interpolate255(solid, a[i], out[i], 255u - a[i]);
        }
        pen += glyph.Advance;
        if (pen >= static_cast<int>(m_Width)) break;
    }
}
