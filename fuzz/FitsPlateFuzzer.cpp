// FITS plate extracts (background sky images): the header, the percentile table, the grey mapping,
// mapping again from the file, the plate model at the corners, and warping the image onto a chart.
#include "BkImageRender.h"
#include "FitsImage.h"
#include "FuzzSupport.h"

#include <cmath>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("plate.fits", {data, size});
    CFitsImage image;
    if (!image.Open(path)) return 0;
    if (!image.ReadHeader()) {
        image.Close();
        FUZZ_CHECK(image.GreyImage().empty());
        return 0;
    }
    // A header that was taken promises an image of a sane size whose every pixel is in the file.
    const int64_t w = image.Width(), h = image.Height();
    FUZZ_CHECK(w > 0 && h > 0 && w * h <= CFitsImage::kMaxPixels);
    FUZZ_CHECK(image.MapPixels(10, 0, 0, 0));
    image.Close();
    FUZZ_CHECK(int64_t(image.GreyImage().size()) == w * h);
    for (uint8_t g : image.GreyImage())
        FUZZ_CHECK(g <= 127);
    const int16_t* table = image.PercentileTable();
    if (!image.Header().HasContrast)
        for (int k = 1; k < 100; ++k)
            FUZZ_CHECK(table[k] >= table[k - 1]);
    FUZZ_CHECK(image.Remap(90, 30, -20, 20));
    for (uint8_t g : image.GreyImage())
        FUZZ_CHECK(g <= 127);

    double ra = 0, dec = 0;
    for (int i = 0; i < 4; ++i)
        image.Corner(i, ra, dec);
    image.PixelToSky(image.Header().CNPix1, image.Header().CNPix2, ra, dec);

    // On a small chart, as a tile turned and scaled.
    const ChartPoint corners[4] = {{3, 5}, {60, 20}, {-10, 48}, {47, 63}};
    const DeviceRect chart{0, 0, 64, 48};
    DeviceRect rect;
    if (TileRectangle(corners, chart, rect)) {
        const int pitch = (rect.Width() + 3) / 4 * 4;
        std::vector<uint8_t> bits(size_t(pitch) * rect.Height());
        RenderTile(image.GreyImage().data(), image.Width(), image.Height(), corners, rect, true, true,
                   bits.data(), pitch);
        for (uint8_t b : bits)
            FUZZ_CHECK(b <= 127);
    }
    return 0;
}
