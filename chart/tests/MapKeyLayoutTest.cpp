// The map key's star scale and the places of its rows and symbols. Expected values are worked by
// hand from the key's rules: step by span (0.1 below 0.81 mag, 0.2 below 2.01, 0.5 below 4.01,
// else 1), disc size = faint radius + (limit - m) x (bright radius - faint radius) / span
// truncated, vertical radius = trunc(size x dpiY / 10000 + 0.5), horizontal = vertical x dpiX /
// dpiY; star disc at left + dpiX/6, text at left + dpiX/3, next column dpiX/2 further; symbols
// from the star block's end + dpiX/6 (labels + dpiX/3), each column moved by the widest label
// before it + dpiX/3; half-width dpiX/20.
#include "MapKeyLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every value here is an exact integer or text.
constexpr int kExact = 0;

std::vector<std::string> Texts(const std::vector<MapKeyScaleRow>& rows) {
    std::vector<std::string> out;
    for (const MapKeyScaleRow& r : rows)
        out.push_back(r.text);
    return out;
}

struct ScaleCase {
    const char* name;
    int bright, limit;
    std::vector<std::string> texts;
};

const ScaleCase kScaleCases[] = {
    // Limits 2.0 and 6.0 (span 400): steps of 0.5, the ends in whole-magnitude form.
    {"two to six", 200, 600, {"<2", "2.5", "3", "3.5", "4", "4.5", "5", "5.5", ">6"}},
    // A bright end of 2.3 has one decimal and is followed by 2.5.
    {"bright end 2.3", 230, 600, {"<2.3", "2.5", "3", "3.5", "4", "4.5", "5", "5.5", ">6"}},
    // Span 60: steps of 0.1.
    {"small span", 500, 560, {"<5", "5.1", "5.2", "5.3", "5.4", "5.5", ">5.6"}},
    // A negative bright end: the first row is the first multiple of the step above it (-1, not 0).
    {"negative bright end", -130, 300, {"<-1.3", "-1", "0", "1", "2", ">3"}},
    {"negative half step", -150, 100, {"<-1.5", "-1", "-0.5", "0", "0.5", ">1"}},
    // A bright end on a multiple of the step is not repeated.
    {"bright end on a step", -100, 150, {"<-1", "-0.5", "0", "0.5", "1", ">1.5"}},
    // No span: one row at the limit, every star drawn having the bright radius.
    {"limit equal to bright end", 600, 600, {"<6"}},
    {"limit brighter than bright end", 500, 400, {"<4"}},
};

TEST(MapKeyScaleTest, RowsFollowTheStepFromTheBrightEndToTheLimit) {
    for (const ScaleCase& c : kScaleCases) {
        SCOPED_TRACE(c.name);
        MapKeyStarSettings stars;
        stars.magBright = c.bright;
        stars.magLimit = c.limit;
        const std::vector<MapKeyScaleRow> rows = MapKeyScaleRows(stars);
        EXPECT_EQ(Texts(rows), c.texts);
    }
}

TEST(MapKeyScaleTest, StepGrowsWithTheSpan) {
    const std::pair<int, int> cases[] = {{1, 10},   {80, 10},  {81, 20},   {200, 20},
                                         {201, 50}, {400, 50}, {401, 100}, {30000, 100}};
    for (const auto& [span, step] : cases)
        EXPECT_EQ(MapKeyScaleStep(span), step) << "span " << span;
}

TEST(MapKeyScaleTest, NoSpanShowsTheLimitAtTheBrightRadius) {
    MapKeyStarSettings stars{500, 500, 625, 0};
    const std::vector<MapKeyScaleRow> rows = MapKeyScaleRows(stars);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].magnitude, 500);
    EXPECT_EQ(rows[0].size, 625);
}

// The rows of limits 2.0 and 6.0 with radii 0.0625 and 0 inch on a 96 dpi screen, in a 144 pixel
// high key with 16 pixel lines (text 13 pixels high).
MapKeyInput KeyAt96Dpi() {
    MapKeyInput in;
    in.dpiX = in.dpiY = 96;
    in.frame = {96 / 20, 96 / 20, 144 - 96 / 20};
    in.lineHeight = 16;
    in.textHeight = 13;
    in.stars = {600, 200, 625, 0};
    in.labelWidths = {70, 75, 40, 45, 80, 70, 90, 75, 95, 45, 75, 75, 70};
    return in;
}

TEST(MapKeyLayoutTest, StarRowsAt96Dpi) {
    const MapKeyLayout key = LayoutMapKey(KeyAt96Dpi());
    struct Row {
        const char* text;
        int size, radius, discX, discY, textX, textY;
    };
    // Sizes 625 - (m - 200) x 1.5625 truncated; rows every 16 pixels from y0 = 4 + 16 = 20 while a
    // row stays whole above 140; the eighth row starts the second column at y0.
    const Row expected[] = {
        {"<2", 625, 6, 20, 26, 36, 20},  {"2.5", 546, 5, 20, 42, 36, 36}, {"3", 468, 4, 20, 58, 36, 52},
        {"3.5", 390, 4, 20, 74, 36, 68}, {"4", 312, 3, 20, 90, 36, 84},   {"4.5", 234, 2, 20, 106, 36, 100},
        {"5", 156, 1, 20, 122, 36, 116}, {"5.5", 78, 1, 68, 26, 84, 20},  {">6", 0, 0, 68, 42, 84, 36},
    };
    ASSERT_EQ(key.stars.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Row& e = expected[i];
        const MapKeyStarRow& r = key.stars[i];
        SCOPED_TRACE(e.text);
        EXPECT_EQ(r.text, e.text);
        EXPECT_NEAR(r.size, e.size, kExact);
        EXPECT_NEAR(r.radiusY, e.radius, kExact);
        EXPECT_NEAR(r.radiusX, e.radius, kExact) << "square pixels";
        EXPECT_NEAR(r.discX, e.discX, kExact);
        EXPECT_NEAR(r.discY, e.discY, kExact);
        EXPECT_NEAR(r.textX, e.textX, kExact);
        EXPECT_NEAR(r.textY, e.textY, kExact);
    }
    // The faint end, with a zero faint radius, is a single pixel.
    EXPECT_LT(key.stars.back().radiusY, 1);
    // The star block ends half an inch after the last text; its heading is centred over it.
    EXPECT_NEAR(key.starEnd, 84 + 48, kExact);
    EXPECT_NEAR(key.starHeadingX, (4 + 132) / 2, kExact);
    EXPECT_NEAR(key.headingY, 4, kExact);
}

TEST(MapKeyLayoutTest, SymbolColumnsAt96Dpi) {
    const MapKeyLayout key = LayoutMapKey(KeyAt96Dpi());
    ASSERT_EQ(key.symbols.size(), static_cast<size_t>(kKeySymbolCount));
    EXPECT_NEAR(key.halfWidth, 4, kExact);
    EXPECT_NEAR(key.halfHeight, 4, kExact);
    // Column x (centre, label): 132 + 16, 132 + 32; then + widest (80) + 32; then + 95 + 32.
    const int centres[3] = {148, 260, 387};
    const int labels[3] = {164, 276, 403};
    int symbol = 0;
    for (int column = 0; column < kMapKeyColumnCount; ++column) {
        for (int row = 0; row < kMapKeyColumnRows[column]; ++row, ++symbol) {
            SCOPED_TRACE(symbol);
            const MapKeySymbolPlace& s = key.symbols[symbol];
            EXPECT_EQ(s.symbol, symbol);
            EXPECT_NEAR(s.x, centres[column], kExact);
            EXPECT_NEAR(s.labelX, labels[column], kExact);
            EXPECT_NEAR(s.labelY, 20 + 16 * row, kExact);
            EXPECT_NEAR(s.y, 20 + 16 * row + 13 / 2, kExact);
        }
    }
    // The last column's widest label (75) and a sixth of an inch close the block.
    EXPECT_NEAR(key.symbolEnd, 403 + 75 + 16, kExact);
    EXPECT_NEAR(key.symbolHeadingX, (132 + 494) / 2, kExact);
}

TEST(MapKeyLayoutTest, NonSquarePixelsWidenTheDiscsAndFlattenTheSymbols) {
    // 200 x 100 dpi: a pixel is half as wide as it is high.
    MapKeyInput in = KeyAt96Dpi();
    in.dpiX = 200;
    in.dpiY = 100;
    const MapKeyLayout key = LayoutMapKey(in);
    // 625 x 100 / 10000 + 0.5 = 6.75 -> 6 rows of pixels, 12 columns.
    EXPECT_NEAR(key.stars.front().radiusY, 6, kExact);
    EXPECT_NEAR(key.stars.front().radiusX, 12, kExact);
    EXPECT_NEAR(key.halfWidth, 10, kExact);
    EXPECT_NEAR(key.halfHeight, 5, kExact);
}

TEST(MapKeyLayoutTest, RowsWrapIntoFurtherColumnsWhenTheKeyIsShort) {
    // Room for one row only: every row starts a column of its own, half an inch apart.
    MapKeyInput in = KeyAt96Dpi();
    in.frame.bottomLimit = in.frame.headingY + 2 * in.lineHeight;
    const MapKeyLayout key = LayoutMapKey(in);
    ASSERT_EQ(key.stars.size(), 9u);
    for (size_t i = 0; i < key.stars.size(); ++i) {
        EXPECT_NEAR(key.stars[i].textY, 20, kExact);
        EXPECT_NEAR(key.stars[i].textX, 36 + 48 * static_cast<int>(i), kExact);
    }
}

}  // namespace
