// Warping a grey image onto the chart's pixels: the affine maps, the clipping to the image and to
// the tile's rectangle, the fill and reverse video.
#include "BkImageRender.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An image whose value tells its pixel: (column + 5 row) mod 128.
std::vector<uint8_t> Numbered(int width, int height) {
    std::vector<uint8_t> g(size_t(width) * height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            g[size_t(r) * width + c] = uint8_t((c + 5 * r) % 128);
    return g;
}

struct Tile {
    DeviceRect rect;
    int pitch;
    std::vector<uint8_t> bits;
    uint8_t At(int x, int y) const { return bits[size_t(y - rect.top) * pitch + (x - rect.left)]; }
};

Tile Render(const std::vector<uint8_t>& grey, int w, int h, const ChartPoint corners[4],
            const DeviceRect& chart, bool reverse, bool fillWhite, bool* rendered = nullptr) {
    Tile t;
    EXPECT_TRUE(TileRectangle(corners, chart, t.rect));
    t.pitch = (t.rect.Width() + 3) / 4 * 4;
    t.bits.assign(size_t(t.pitch) * t.rect.Height(), 0xEE);
    const bool ok =
        RenderTile(grey.data(), w, h, corners, t.rect, reverse, fillWhite, t.bits.data(), t.pitch);
    if (rendered) *rendered = ok;
    return t;
}

TEST(BkImageRenderTest, AnImageTwiceItsSizeShowsEachPixelTwiceAcrossAndDown) {
    const int w = 10, h = 8;
    const std::vector<uint8_t> grey = Numbered(w, h);
    // Image (0,0) at chart (100, 50), scale 2, no rotation.
    const ChartPoint corners[4] = {{100, 50}, {120, 50}, {100, 66}, {120, 66}};
    const Tile t = Render(grey, w, h, corners, {0, 0, 400, 300}, false, false);
    EXPECT_EQ(t.rect.left, 100);
    EXPECT_EQ(t.rect.top, 50);
    EXPECT_EQ(t.rect.right, 120);
    EXPECT_EQ(t.rect.bottom, 66);
    for (int y = 50; y < 66; ++y)
        for (int x = 100; x < 120; ++x)
            ASSERT_EQ(t.At(x, y), grey[size_t((y - 50) / 2) * w + (x - 100) / 2]) << x << "," << y;
}

TEST(BkImageRenderTest, ARotatedAndMirroredImageLandsWhereItsCornersSay) {
    const int w = 16, h = 16;
    const std::vector<uint8_t> grey = Numbered(w, h);
    // Turned a quarter: image x runs down the chart, image y runs to the left.
    const ChartPoint corners[4] = {{200, 100}, {200, 132}, {168, 100}, {168, 132}};
    const Tile t = Render(grey, w, h, corners, {0, 0, 400, 300}, false, false);
    // Image pixel (c, r) covers chart x in (200 - 2r - 2, 200 - 2r], y in [100 + 2c, 100 + 2c + 2).
    for (int r = 1; r < h - 1; ++r)
        for (int c = 1; c < w - 1; ++c)
            ASSERT_EQ(t.At(200 - 2 * r - 1, 100 + 2 * c + 1), grey[size_t(r) * w + c]) << c << "," << r;
}

TEST(BkImageRenderTest, ATilePartlyOutsideTheChartIsCutToItAndFillsTheRest) {
    const int w = 20, h = 20;
    const std::vector<uint8_t> grey(size_t(w) * h, 90);
    // A square turned 45 degrees, its left half beyond the chart's left edge.
    const ChartPoint corners[4] = {{0, -20}, {20, 0}, {-20, 0}, {0, 20}};
    const Tile t = Render(grey, w, h, corners, {0, -100, 300, 300}, false, false);
    EXPECT_EQ(t.rect.left, 0) << "cut at the chart";
    EXPECT_EQ(t.rect.right, 20);
    EXPECT_EQ(t.At(2, 0), 90) << "inside the image";
    EXPECT_EQ(t.At(15, 15), 0) << "the tile's corner outside the diamond keeps the fill";
    // Printing in reverse: the fill is white (127) and the image reversed.
    const Tile printed = Render(grey, w, h, corners, {0, -100, 300, 300}, true, true);
    EXPECT_EQ(printed.At(2, 0), 127 - 90);
    EXPECT_EQ(printed.At(15, 15), 127);
    // Reverse video on the screen keeps a black fill.
    const Tile screen = Render(grey, w, h, corners, {0, -100, 300, 300}, true, false);
    EXPECT_EQ(screen.At(2, 0), 127 - 90);
    EXPECT_EQ(screen.At(15, 15), 0);
    // Entirely outside: no rectangle at all.
    DeviceRect none;
    const ChartPoint away[4] = {{500, 500}, {520, 500}, {500, 520}, {520, 520}};
    EXPECT_FALSE(TileRectangle(away, {0, 0, 300, 300}, none));
}

TEST(BkImageRenderTest, DegenerateCornersRenderNothingButTheFill) {
    const std::vector<uint8_t> grey(16, 100);
    // The three corners on one line: no area, no map.
    const ChartPoint line[4] = {{10, 10}, {20, 20}, {30, 30}, {40, 40}};
    bool rendered = true;
    const Tile t = Render(grey, 4, 4, line, {0, 0, 100, 100}, false, false, &rendered);
    EXPECT_FALSE(rendered);
    for (uint8_t b : t.bits)
        ASSERT_EQ(b, 0);
    CTileMapping map;
    EXPECT_FALSE(map.Set(4, 4, {0, 0}, {0, 0}, {0, 5}));
    EXPECT_TRUE(map.Set(4, 4, {0, 0}, {8, 0}, {0, 8}));
    // Far-off corners (the projection pulls them in to 1e8 pixels): the maps stay in doubles.
    const ChartPoint huge[4] = {{-1e8, -1e8}, {1e8, -1e8}, {-1e8, 1e8}, {1e8, 1e8}};
    const Tile big = Render(grey, 4, 4, huge, {0, 0, 50, 40}, false, false, &rendered);
    EXPECT_TRUE(rendered);
    EXPECT_EQ(big.rect.Width(), 50);
    EXPECT_EQ(big.At(25, 20), 100);
}

TEST(BkImageRenderTest, TheMapsAreInverseToEachOther) {
    CTileMapping map;
    ASSERT_TRUE(map.Set(300, 200, {512.5, 40.25}, {230.0, 310.75}, {700.0, 240.0}));
    for (const auto& [u, v] : {std::pair{0.0, 0.0}, std::pair{300.0, 0.0}, std::pair{17.5, 123.25}}) {
        const ChartPoint c = map.ImageToChart(u, v);
        const ChartPoint back = map.ChartToImage(c.x, c.y);
        EXPECT_NEAR(back.x, u, 1e-9);
        EXPECT_NEAR(back.y, v, 1e-9);
    }
    const ChartPoint corner = map.ImageToChart(300, 0);
    EXPECT_NEAR(corner.x, 230.0, 1e-9);
    EXPECT_NEAR(corner.y, 310.75, 1e-9);
}

}  // namespace
