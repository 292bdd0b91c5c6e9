// Labels set straight into a picture's pixels: the label-at-a-time path (Text) against the glyph
// by glyph one (TextByGlyph) pixel for pixel, on labels cut by every edge of the picture, in
// Windows-1252 characters, overlapping one another, in fonts whose glyphs reach into their
// neighbours, over a background of every shade; and the symbols' polylines.
#include "FontConvert.h"
#include "FontTables.h"
#include "SymbolRaster.h"

#include <QFont>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 160, kHeight = 90;

// Pixels of all values, so that the blending's rounding is tried on each channel.
QImage Background(QImage::Format format) {
    QImage image(kWidth, kHeight, format);
    uint32_t state = 12345;
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            state = state * 1664525u + 1013904223u;
            const QRgb c = state >> 8;
            if (format == QImage::Format_RGB32) {
                row[x] = c | 0xFF000000u;
            } else {
                // Premultiplied: no channel above the alpha.
                const int a = static_cast<int>(state >> 24);
                row[x] = qRgba(qRed(c) * a / 255, qGreen(c) * a / 255, qBlue(c) * a / 255, a);
            }
        }
    }
    return image;
}

// "" when the pictures agree, else where they first differ.
std::string FirstDifference(const QImage& a, const QImage& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                char text[80];
                std::snprintf(text, sizeof text, "(%d, %d): %08x against %08x", x, y, a.pixel(x, y),
                              b.pixel(x, y));
                return text;
            }
    return {};
}

struct Label {
    int left, top;
    std::string text;
};

struct Font {
    const char* name;
    QFont font;
};

std::vector<Font> Fonts() {
    QFont italic("DejaVu Sans", 19);
    italic.setItalic(true);
    QFont bold("DejaVu Serif", 13);
    bold.setBold(true);
    return {{"label font", FontFromLogFont(DefaultScreenFonts()[kFontDeepSkyLabels], 96)},
            {"large italic", italic},
            {"bold serif", bold}};
}

void ExpectSamePixelsNow(const std::vector<Label>& labels) {
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (const Font& font : Fonts())
            for (const QColor text : {QColor(255, 255, 0), QColor(30, 60, 200), QColor(0, 0, 0)}) {
                SCOPED_TRACE(std::string(font.name) + ", format " + std::to_string(format) + ", colour " +
                             text.name().toStdString());
                QImage fast = Background(format), plain = fast;
                CSymbolRaster fastRaster(fast, Qt::green, text, font.font);
                CSymbolRaster plainRaster(plain, Qt::green, text, font.font);
                for (const Label& label : labels) {
                    fastRaster.Text(label.left, label.top, label.text);
                    plainRaster.TextByGlyph(label.left, label.top, label.text);
                    const std::string difference = FirstDifference(fast, plain);
                    ASSERT_EQ(difference, "")
                        << '"' << label.text << "\" at (" << label.left << ", " << label.top << ")";
                }
            }
}

// Sets the labels one after the other on two copies of the picture, one path each, comparing
// after every label; with the processor's wider instructions where it has them, and without.
void ExpectSamePixels(const std::vector<Label>& labels) {
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(CSymbolRaster::AllowWideInstructions(wide) ? "wide instructions"
                                                                : "narrow instructions");
        ExpectSamePixelsNow(labels);
        if (::testing::Test::HasFatalFailure()) break;
    }
    CSymbolRaster::AllowWideInstructions(true);
}

TEST(SymbolRasterText, EdgesCharactersAndOverlaps) {
    const std::string cp1252 = "\xc9t\xe9 \xe0 \xdf\xfc\xf1 \x80\x96\x85 \xbf\xa9\xb0\xd8";
    const std::string overhangs = "fjord ffi Tj AV/Wy \\|_";
    ExpectSamePixels({
        {10, 10, "12345"},
        {12, 12, "12345"},  // on the last one, a pixel apart
        {10, 10, "12345"},  // and on the same pixels again
        {5, 30, cp1252},
        {5, 50, overhangs},
        {7, 51, overhangs},
        // Cut by each edge, and just outside each.
        {-13, 20, "left edge"},
        {kWidth - 25, 40, "right edge"},
        {kWidth - 1, 60, "Wj"},  // the glyph left of its pen still reaches the picture
        {40, -6, "top edge"},
        {40, kHeight - 5, "bottom edge"},
        {-8, -7, "corner"},
        {kWidth - 15, kHeight - 6, "corner"},
        {-400, 10, "far to the left"},
        {kWidth, 10, "right of it"},
        {10, kHeight, "below it"},
        {10, -40, "above it"},
        // Wider than the picture, empty, blank, and the character codes below the printable ones.
        {-30, 70, std::string(40, 'W') + cp1252},
        {20, 20, ""},
        {20, 20, "   "},
        {20, 20,
         std::string("a\x01\x1f"
                     "b\x7f"
                     "c")},
    });
}

TEST(SymbolRasterText, ManyLabelsAcrossASmallPicture) {
    std::vector<Label> labels;
    uint32_t state = 99;
    auto next = [&state](int n) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
    };
    for (int i = 0; i < 300; ++i) {
        std::string text;
        const int length = 1 + next(12);
        for (int c = 0; c < length; ++c)
            text += static_cast<char>(32 + next(224));
        labels.push_back({next(kWidth + 60) - 50, next(kHeight + 30) - 20, text});
    }
    ExpectSamePixels(labels);
}

// A symbol's polyline (a galaxy's ellipse, a radio source's triangle) is set without the edge tests
// where the whole symbol is on the picture: the same pixels as its lines drawn one by one, for
// lines in every direction, on the picture, touching its edges and reaching past them.
TEST(SymbolRasterShapes, PolylineAsItsLinesOneByOne) {
    std::mt19937 random(7);
    const struct {
        const char* where;
        int centreX, centreY, radius;
    } places[] = {
        {"well inside", 80, 45, 30},       {"a pixel from every edge", 80, 45, 44},
        {"on the left edge", 20, 45, 20},  {"on the right edge", kWidth - 21, 45, 20},
        {"on the top edge", 80, 12, 12},   {"on the bottom edge", 80, kHeight - 13, 12},
        {"past the left edge", 5, 45, 20}, {"past the bottom right corner", kWidth - 3, kHeight - 2, 9},
        {"one pixel", 50, 50, 0},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        for (int round = 0; round < 20; ++round) {
            SymbolGeometry symbol;
            symbol.Drawn = true;
            symbol.PointCount = round % 2 ? 37 : 4;
            std::uniform_int_distribution<int> offset(-place.radius, place.radius);
            for (int i = 0; i < symbol.PointCount; ++i)
                symbol.Points[static_cast<size_t>(i)] = {place.centreX + offset(random),
                                                         place.centreY + offset(random)};
            symbol.Points[static_cast<size_t>(symbol.PointCount - 1)] = symbol.Points[0];
            QImage polyline = Background(QImage::Format_RGB32), lines = polyline;
            const QFont font = FontFromLogFont(DefaultScreenFonts()[kFontDeepSkyLabels], 96);
            CSymbolRaster(polyline, Qt::green, Qt::yellow, font).Symbol(symbol);
            CSymbolRaster one(lines, Qt::green, Qt::yellow, font);
            for (int i = 1; i < symbol.PointCount; ++i) {
                const SymbolPoint& a = symbol.Points[static_cast<size_t>(i - 1)];
                const SymbolPoint& b = symbol.Points[static_cast<size_t>(i)];
                one.Line(a.X, a.Y, b.X, b.Y, false);
            }
            ASSERT_EQ(FirstDifference(polyline, lines), "") << "round " << round;
        }
    }
}

}  // namespace
