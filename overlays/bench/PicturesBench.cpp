// The costs of the pictures' inner loops, against their goals: rendering a background tile that
// fills a 1920 x 1080 chart (15 ms), mapping a 1000 x 1000 plate to greys with its histogram
// (15 ms), decoding a 1024 x 1024 GIF picture (10 ms).
#include "BkImageRender.h"
#include "FitsImage.h"
#include "GifDecoder.h"
#include "MessageBox.h"
#include "PictureFixtures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

namespace {

std::string Scratch(const char* name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvex-pictures-bench";
    // Does nothing when the folder already exists, so every call may repeat it.
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// A sky of a survey plate: a background with noise and a few hundred stars.
std::vector<int16_t> SkyPixels(int width, int height) {
    // The fixed seed gives the same sky on each run, which keeps timings comparable.
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0, 40);
    std::vector<double> sky(size_t(width) * height);
    for (size_t i = 0; i < sky.size(); ++i)
        sky[i] = 3000 + noise(rng);
    std::uniform_real_distribution<double> at(0, 1);
    for (int s = 0; s < 400; ++s) {
        // The product of two uniform numbers makes faint stars far more common than bright ones:
        // the mean peak is 5000, the limit 20000.
        const double cx = at(rng) * width, cy = at(rng) * height, peak = 20000 * at(rng) * at(rng);
        // Only the pixels within about 6 of the centre are touched, cut at the picture's edges: a
        // centre at row 2 covers rows 0 to 8. Further out even the brightest star adds less than
        // 0.13.
        for (int y = std::max(0, int(cy) - 6); y < std::min(height, int(cy) + 7); ++y)
            for (int x = std::max(0, int(cx) - 6); x < std::min(width, int(cx) + 7); ++x)
                sky[size_t(y) * width + x] +=
                    peak * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / 3.0);
    }
    std::vector<int16_t> pixels(sky.size());
    // One star on the background stays near 23000, but overlapping ones can add up beyond int16_t,
    // hence the upper limit. The background lies 75 deviations above zero, so no lower one is
    // needed.
    for (size_t i = 0; i < sky.size(); ++i)
        pixels[i] = int16_t(std::min(32767.0, sky[i]));
    return pixels;
}

}  // namespace

static void BM_RenderTileFillingFullHdChart(benchmark::State& state) {
    const int w = 1000, h = 1000;
    std::vector<uint8_t> grey(size_t(w) * h);
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = uint8_t((i * 2654435761u >> 13) & 127);
    // Turned 20 degrees and large enough to cover the whole chart.
    const double a = 20 * 3.14159265358979 / 180, s = 3.0, cx = 960, cy = 540;
    // Takes a tile pixel to the chart: scaled by 3 about the tile's middle, turned, then moved to
    // the chart's centre. The tile's half side becomes 1500 pixels, more than the chart's half
    // diagonal of about 1102, so it covers the chart at any angle.
    auto at = [&](double u, double v) {
        const double x = (u - w / 2.0) * s, y = (v - h / 2.0) * s;
        return ChartPoint{cx + x * std::cos(a) - y * std::sin(a), cy + x * std::sin(a) + y * std::cos(a)};
    };
    // The corners go row by row, not round the outline: the two of the top row, then the two of
    // the bottom row.
    const ChartPoint corners[4] = {at(0, 0), at(w, 0), at(0, h), at(w, h)};
    DeviceRect rect;
    TileRectangle(corners, {0, 0, 1920, 1080}, rect);
    // Rows are padded to a multiple of 4 bytes: a width of 1918 gives 1920, and 1920 stays as it
    // is.
    const int pitch = (rect.Width() + 3) / 4 * 4;
    std::vector<uint8_t> bits(size_t(pitch) * rect.Height());
    for (auto _ : state) {
        RenderTile(grey.data(), w, h, corners, rect, false, false, bits.data(), pitch);
        benchmark::DoNotOptimize(bits.data());
    }
    state.counters["pixels"] = double(rect.Width()) * rect.Height();
}
BENCHMARK(BM_RenderTileFillingFullHdChart)->Unit(benchmark::kMillisecond);

static void BM_GreyMapPlateWithHistogram(benchmark::State& state) {
    FitsFixture plate;
    plate.axes = {1000, 1000};
    plate.cards = PlateSolutionCards(150.0, 20.0);
    plate.pixels = SkyPixels(1000, 1000);
    const std::string path = Scratch("plate.fits");
    // WriteFits returns an error text; an empty one means success.
    if (!WriteFits(path, plate).empty()) {
        state.SkipWithError("cfitsio could not write the plate");
        return;
    }
    for (auto _ : state) {
        // A new image for each pass, so opening, reading the header and closing are timed together
        // with the mapping.
        CFitsImage image;
        if (!image.Open(path) || !image.ReadHeader() || !image.MapPixels(10, 0, 0, 0)) {
            state.SkipWithError("the plate could not be read");
            return;
        }
        image.Close();
        benchmark::DoNotOptimize(image.GreyImage().data());
    }
}
BENCHMARK(BM_GreyMapPlateWithHistogram)->Unit(benchmark::kMillisecond);

static void BM_DecodeGif1024(benchmark::State& state) {
    const int size = 1024;
    const std::vector<int16_t> sky = SkyPixels(size, size);
    GifFixture g{size, size, {}, {}};
    // Index i stands for grey i, so the indices below are grey levels themselves.
    for (int i = 0; i < 256; ++i)
        g.globalPalette.insert(g.globalPalette.end(), {uint8_t(i), uint8_t(i), uint8_t(i)});
    g.indices.resize(sky.size());
    // Stretches the faint end: the background of 3000 becomes 12, and everything from 6880 up
    // becomes 255.
    for (size_t i = 0; i < sky.size(); ++i)
        g.indices[i] = uint8_t(std::clamp((sky[i] - 2800) / 16, 0, 255));
    const std::string path = Scratch("picture.gif");
    if (!WriteGif(path, g)) {
        state.SkipWithError("giflib could not write the picture");
        return;
    }
    // Read into memory once, so the loop times decoding without the disk.
    const std::vector<uint8_t> bytes = ReadBytes(path);
    for (auto _ : state) {
        CGifDecoder decoder;
        PackedDib dib;
        if (!decoder.DecodeToDib(bytes, dib)) {
            state.SkipWithError("the picture could not be decoded");
            return;
        }
        benchmark::DoNotOptimize(dib.data());
    }
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_DecodeGif1024)->Unit(benchmark::kMillisecond);
