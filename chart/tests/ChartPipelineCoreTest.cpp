// The pure rules of the chart pipeline: the nearest object under the cursor, the tooltip's length,
// and the rows of a saved picture.
#include "HitCandidates.h"
#include "PictureWriter.h"
#include "TestEnvironment.h"

#include <FreeImage.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct NearestCase {
    const char* name;
    std::vector<HitCandidate> candidates;  // in the chart's order of kinds
    int expected;                          // index of the winner, -1 none
};

class NearestHit : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestHit, NearestWinsAndTheEarlierKindWinsATie) {
    const NearestCase& c = GetParam();
    EXPECT_EQ(NearestHitCandidate(c.candidates), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestHit,
    ::testing::Values(
        NearestCase{"none", {}, -1}, NearestCase{"one", {{5, kHitStar}}, 0},
        // A planet and a star at the same distance: the planet, gathered first, wins.
        NearestCase{"planet before star on a tie", {{4, kHitPlanet}, {4, kHitStar}}, 0},
        NearestCase{"nearer later kind wins", {{9, kHitPlanet}, {3, kHitDeepSky}, {7, kHitStar}}, 1},
        NearestCase{
            "tie between later kinds", {{9, kHitPlanet}, {2, kHitTargetList}, {2, kHitQuickCatalog}}, 1},
        NearestCase{"zero distance", {{3, kHitComet}, {0, kHitAsteroid}}, 1},
        // The scan starts at 9,999,999 with a strict test: that distance is no object.
        NearestCase{"at the start value", {{kNoHitDistance, kHitStar}}, -1},
        NearestCase{"just below the start value", {{kNoHitDistance - 1, kHitStar}}, 0}),
    [](const ::testing::TestParamInfo<NearestCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// A 3 x 2 picture whose top row is red, green, blue and whose bottom row is white, black, grey,
// as a chart image holds it (rows top to bottom, 0xAARRGGBB).
std::vector<uint32_t> TestPixels() {
    return {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF808080u};
}

TEST(PictureWriter, RowsAreStoredBottomUpInTheLibrarysOrder) {
    const std::vector<uint32_t> pixels = TestPixels();
    const std::string folder = MakeScratchFolder("pictures");
    // PNG and BMP are lossless: every pixel comes back exactly.
    for (const auto& [format, name] : {std::pair{FIF_BMP, "rows.bmp"}, std::pair{FIF_PNG, "rows.png"}}) {
        SCOPED_TRACE(name);
        const std::string path = folder + "/" + name;
        ASSERT_EQ(
            SavePictureFile(reinterpret_cast<const uint8_t*>(pixels.data()), 3, 2, 3 * 4, format, path, 0),
            PictureSaveResult::Saved);
        FIBITMAP* dib = FreeImage_Load(format, path.c_str(), 0);
        ASSERT_NE(dib, nullptr);
        ASSERT_EQ(FreeImage_GetWidth(dib), 3u);
        ASSERT_EQ(FreeImage_GetHeight(dib), 2u);
        // FreeImage's scan line 0 is the bottom of the picture.
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                RGBQUAD c{};
                ASSERT_TRUE(FreeImage_GetPixelColor(dib, x, 1 - y, &c));
                const uint32_t expected = pixels[y * 3 + x];
                EXPECT_EQ(c.rgbRed, (expected >> 16) & 0xFF) << x << "," << y;
                EXPECT_EQ(c.rgbGreen, (expected >> 8) & 0xFF) << x << "," << y;
                EXPECT_EQ(c.rgbBlue, expected & 0xFF) << x << "," << y;
            }
        }
        FreeImage_Unload(dib);
    }
}

TEST(PictureWriter, FailuresAreReported) {
    const std::vector<uint32_t> pixels = TestPixels();
    const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
    const std::string folder = MakeScratchFolder("picturefail");
    EXPECT_EQ(SavePictureFile(bytes, 3, 2, 12, FIF_BMP, folder + "/missing/x.bmp", 0),
              PictureSaveResult::NotSaved);
    EXPECT_FALSE(std::filesystem::exists(folder + "/missing"));
    EXPECT_EQ(SavePictureFile(bytes, 0, 2, 12, FIF_BMP, folder + "/empty.bmp", 0),
              PictureSaveResult::NoMemory);
    EXPECT_FALSE(std::filesystem::exists(folder + "/empty.bmp"));
}

}  // namespace
